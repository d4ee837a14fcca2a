// The shot skeleton and helpers shared by every shot family.
#include "enemy_shots/shot_common.h"

#include "core/fixed_math.h"
#include "core/sound.h"

bool shot_set_up(GameObject* s, const ShotSetup& row) {
    s->delay -= 1;
    s->box1_hw = row.box_hw;
    s->box1_hh = row.box_hh;
    s->hp = row.dmg;
    s->scale = row.draw_w;
    s->anim_loops = row.draw_h;
    s->layer_kind[0] = row.piercing;
    // The delay has already been lowered by one, so a delay of 0 starts the shot on its first call
    // and a delay of 3 on its fourth.
    if (s->delay >= 0) return false;
    s->state = STATE_ACTIVE;
    if (row.sound != SE_NONE) play_se(row.sound);
    return true;
}

int32_t shot_aim(const GameObject* s) { return angle_to(player.x, player.y, s->x, s->y); }

// turn_toward takes the same three integers in reverse order, so swapped arguments would still
// compile.
int32_t shot_turn(int32_t heading, int32_t target, int32_t step) { return turn_toward(step, target, heading); }
