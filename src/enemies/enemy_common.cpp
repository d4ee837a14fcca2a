// The shared enemy skeleton and helpers used by every family.
#include "enemies/enemy_common.h"

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/spawn.h"

// Supplies the steps that enemy behaviours call in turn, keeping all progress in the GameObject
// itself. Set-up fills the record and makes it active, the start delay then gates each frame, and
// dying ends in STATE_DEAD, which the list loop acts on. Movement, aiming and muzzle helpers work
// in the object's fixed-point coordinates, while ticks paces animation and firing.
void enemy_set_up(GameObject* e, const EnemySetup& row, int32_t heading) {
    if (row.hp >= 0) e->hp = row.hp;
    e->score = row.score;
    e->box1_hw = row.box1_hw;
    e->box1_hh = row.box1_hh;
    e->box1_dx = row.box1_dx;
    e->box1_dy = row.box1_dy;
    e->box2_hw = row.box2_hw;
    e->box2_hh = row.box2_hh;
    e->box2_dx = row.box2_dx;
    e->box2_dy = row.box2_dy;
    e->scale = row.scale;
    e->speed = row.speed;
    e->angle2 = heading;
    e->angle = 512;
    e->delay = row.delay;
    e->ticks = 0;
    e->state_timer = 0;
    e->anim_tick = 0;
    e->anim_frame = 0;
    // Clears phase and counter slots, so a type's own starting values must be written after this
    // call.
    for (int32_t& w : e->work) w = 0;
    e->vx = 0;
    e->vy = 0;
    e->aux_x = 8;
    e->aux_y = 0;
    for (int i = 0; i < 4; ++i) {
        e->layer_kind[i] = 0;
        e->layer_frame[i] = 0;
        e->layer_angle[i] = 0;
        e->layer_dx[i] = 0;
        e->layer_dy[i] = 0;
    }
    e->state = STATE_ACTIVE;
}

bool enemy_started(GameObject* e) {
    if (e->state_timer != 0) return true;
    // Decrementing before the test makes delay 0 start on the first call, while delay 3 waits
    // three calls and acts on the fourth.
    e->delay -= 1;
    if (e->delay < 0) {
        e->state_timer = 1;
        return true;
    }
    return false;
}

void enemy_die(GameObject* e, const EnemyExplosion& boom) {
    spawn_explosion(&effect_list, e->x, e->y, boom.size, boom.kind, boom.sparks);
    // Two explosions need state_timer to be 0 on entry; the 1 left by enemy_started would end
    // dying after one.
    e->state_timer += 1;
    if (e->state_timer > 1) e->state = STATE_DEAD;
}

void enemy_tick(GameObject* e) { e->ticks = (e->ticks + 1) % 65535; }

void enemy_move_along(GameObject* e, int32_t heading) {
    const int32_t a = wrap_angle(heading);
    e->vx = e->speed * cos_table[a];
    e->vy = e->speed * sin_table[a];
    e->x += e->vx;
    e->y += e->vy;
}

void enemy_ride_scroll(GameObject* e) {
    if (!game.scroll_stopped) e->x -= game.scroll_speed;
}

int32_t aim_at_player(const GameObject* e) { return angle_to(player.x, player.y, e->x, e->y); }

int32_t aim_at_player_from(int32_t x, int32_t y) { return angle_to(player.x, player.y, x, y); }

int32_t lean_toward_player(const GameObject* e, int32_t divisor) {
    // With divisor 2, a ship direction of 640 gives (640 - 512) / 2 + 512 = 576.
    return (wrap_angle(aim_at_player(e)) - 512) / divisor + 512;
}

int32_t player_distance(const GameObject* e) { return pixel_distance_truncating_points(player.x, player.y, e->x, e->y); }

int32_t muzzle_x(const GameObject* e, int32_t angle, int32_t off_x, int32_t off_y) {
    return rotate_x(angle, off_y, off_x, e->x);
}

int32_t muzzle_y(const GameObject* e, int32_t angle, int32_t off_x, int32_t off_y) {
    return rotate_y(angle, off_y, off_x, e->y);
}

void set_enemy_layer(GameObject* e, int i, int32_t kind, int32_t frame, int32_t angle, int32_t dx_px,
                     int32_t dy_px) {
    if (i < 0 || i > 3) return;
    e->layer_kind[i] = kind;
    e->layer_frame[i] = frame;
    e->layer_angle[i] = angle;
    e->layer_dx[i] = px(dx_px);
    e->layer_dy[i] = px(dy_px);
}

void enemy_cycle_frames(GameObject* e, int32_t k, int32_t first, int32_t last) {
    // Testing k first also prevents a modulo by zero.
    if (k <= 0 || e->ticks % k != 0) return;
    e->anim_frame += 1;
    // For 4..7, frame 7 wraps to 4, and a frame of 0 left by set-up jumps to 4.
    if (e->anim_frame > last || e->anim_frame < first) e->anim_frame = first;
}
