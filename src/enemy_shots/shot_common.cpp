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
    if (s->delay >= 0) return false;
    s->state = STATE_ACTIVE;
    if (row.sound != SE_NONE) play_se(row.sound);
    return true;
}

void shot_tick(GameObject* s) { s->ticks = (s->ticks + 1) % 65535; }

void shot_anim_a(GameObject* s, int32_t k) {
    s->anim_tick += 1;
    if (s->anim_tick > 4) {
        s->anim_frame += 1;
        s->anim_tick = 0;
    }
    if (s->anim_frame > k) s->anim_frame = 1;
}

void shot_anim_b(GameObject* s, int32_t k) {
    if (s->ticks % 3 != 0) return;
    s->anim_frame += 1;
    if (s->anim_frame > k) s->anim_frame = 1;
}

void shot_move_plain(GameObject* s) {
    s->x += s->vx;
    s->y += s->vy;
}

void shot_move_along(GameObject* s, int32_t speed, int32_t heading) {
    const int32_t a = wrap_angle(heading);
    s->vx = speed * cos_table[a];
    s->vy = speed * sin_table[a];
    s->x += s->vx;
    s->y += s->vy;
}

int32_t shot_aim(const GameObject* s) { return angle_to(player.x, player.y, s->x, s->y); }

int32_t shot_turn(int32_t heading, int32_t target, int32_t step) { return turn_toward(step, target, heading); }
