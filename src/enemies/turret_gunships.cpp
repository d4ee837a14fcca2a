// Turret gunships: sturdy fliers that swing a separate gun turret (layer 0) toward the ship
// and fire from its muzzle, with an engine flame (layer 1) behind them.
#include <algorithm>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_common.h"

namespace {

enum GunshipPhase : int32_t { APPROACH = 0, HOLD_OFF = 1, LEAVE = 2 };

// Per-type design: constants, where turret and flame sit, how far the gun may swing.
struct GunshipRow {
    EnemySetup setup;
    int32_t layer_kind;
    int32_t turret_dx, turret_dy;   // pixels from the body
    int32_t flame_dx, flame_dy;
    int32_t gun_min, gun_max;       // the gun never points outside this arc
};

//                                    hp   score  box1 (hw, hh, dx, dy)   box2        scale speed delay
constexpr GunshipRow kGunshipA{{500, 500, 22, 44, 0, 0, 0, 0, 0, 0, 100, 0, 0}, 1, -10, -15, 27, 19, 256, 768};
constexpr GunshipRow kGunshipB{{500, 500, 22, 44, 0, 0, 0, 0, 0, 0, 100, 30, 0}, 1, -10, -15, 27, 19, 256, 768};
constexpr GunshipRow kGunshipC{{150, 150, 14, 25, -3, -8, 0, 0, 0, 0, 100, 50, 0}, 15, 5, -17, 0, 22, 448, 576};
constexpr EnemyExplosion kGunshipBoom{70, 0, 4};

constexpr int32_t kGunTurn = 4;           // the turret swings at most this far a frame

void set_up_gunship(GameObject* e, const GunshipRow& row, int32_t heading) {
    enemy_set_up(e, row.setup, heading);
    set_enemy_layer(e, 0, row.layer_kind, 0, 512, row.turret_dx, row.turret_dy);
    set_enemy_layer(e, 1, row.layer_kind, 1, 512, row.flame_dx, row.flame_dy);
}

// The gun swings toward `target` inside its arc.
void aim_turret(GameObject* e, const GunshipRow& row, int32_t target) {
    target = std::clamp(target, row.gun_min, row.gun_max);
    e->layer_angle[0] = turn_toward(kGunTurn, target, e->layer_angle[0]);
}

// Body frames 0..3 every 8 ticks; the flame flickers through 1..4 every 2 ticks.
void animate_gunship(GameObject* e) {
    enemy_cycle_frames(e, 8, 0, 3);
    if (e->ticks % 2 == 0) e->layer_frame[1] = e->layer_frame[1] >= 4 ? 1 : e->layer_frame[1] + 1;
}

// One shot along the gun from a muzzle turned about the turret pivot.
void fire_turret(GameObject* e, int32_t muzzle_off_x, int32_t speed, uint32_t shot_type) {
    const int32_t gun = e->layer_angle[0];
    const int32_t pivot_x = e->x + e->layer_dx[0];
    const int32_t pivot_y = e->y + e->layer_dy[0];
    spawn_shot(gun, speed, &player, &enemy_shot_list, rotate_x(gun, 0, muzzle_off_x, pivot_x),
               rotate_y(gun, 0, muzzle_off_x, pivot_y), shot_type, 0);
}

// Gunships A and B keep their guns quiet on the first stage at EASY.
bool gunship_ab_may_fire() { return !(game.stage == 1 && game.difficulty == EASY); }

// A and B: Q(32) while approaching, Q(25) while holding off, never while leaving.
void fire_gunship_ab(GameObject* e) {
    if (!gunship_ab_may_fire()) return;
    const int32_t phase = e->work[0];
    const bool due = (phase == APPROACH && e->ticks % fire_period_b(32) == 0) ||
                     (phase == HOLD_OFF && e->ticks % fire_period_b(25) == 0);
    if (due) fire_turret(e, -60, 40, 5);
}

void gunship_a_route(GameObject* e) {
    const int32_t to_player = aim_at_player(e);
    int32_t wanted = to_player;
    switch (e->work[0]) {
    case APPROACH:
        if (e->ticks % 2 == 0) e->speed = std::min(e->speed + 1, 24);
        if (player_distance(e) < 120 || e->x < px(200)) e->work[0] = HOLD_OFF;
        break;
    case HOLD_OFF:
        // backs away while still facing the ship
        if (e->ticks % 2 == 0) e->speed = std::max(e->speed - 1, -4);
        e->work[3] += 1;
        if (e->work[3] > 120) e->work[0] = LEAVE;
        e->work[2] = e->angle2;
        break;
    default:   // LEAVE: turn away from where it last faced
        wanted = e->work[2] + 512;
        if (e->ticks % 2 == 0) e->speed = std::min(e->speed + 1, 30);
        break;
    }
    e->angle2 = turn_toward(4, wanted, e->angle2);
}

// Gunship B swoops toward the ship's column from its side s (+1 upper half, -1 lower).
int32_t gunship_b_wanted_heading(GameObject* e) {
    const int32_t s = e->work[1];
    if (e->work[0] != APPROACH) {
        if (e->ticks % 4 == 0) e->speed = std::min(e->speed + 1, 45);
        return s > 0 ? 448 : 576;
    }
    const int32_t x_px = e->x / 1024;
    int32_t a;
    if (x_px >= 320) {
        a = s > 0 ? 448 : 576;
    } else if (x_px >= 280) {
        a = s > 0 ? 256 : 768;
    } else {
        const int32_t d = x_px - (player.x / 1024 + 80);
        if (d <= 0) a = 0;
        else if (s > 0) a = std::min(2 * d, 384);
        else a = std::max(1024 - 2 * d, 640);
    }
    if (e->ticks % 4 == 0) {
        if (a < 128 || a > 896) {
            e->speed = std::min(e->speed + 1, 32);
        } else {
            const int32_t dy_px = (e->y - player.y) / 1024;
            const int32_t floor = (dy_px > -60 && dy_px < 60) ? 8 : 16;
            e->speed = std::max(e->speed - 1, floor);
        }
    }
    const bool past = s > 0 ? (e->y > px(160) || e->y > player.y + px(160))
                            : (e->y < -px(160) || e->y < player.y - px(160));
    if (past) e->work[0] = HOLD_OFF;
    return a;
}

}  // namespace

void turret_gunship_a(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: set_up_gunship(e, kGunshipA, e->angle); return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        // the gun aims from the turret pivot before the body moves
        const int32_t gun_target = aim_at_player_from(e->x - px(10), e->y - px(15));
        gunship_a_route(e);
        aim_turret(e, kGunshipA, gun_target);
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        animate_gunship(e);
        fire_gunship_ab(e);
        return;
    }
    case STATE_DYING: enemy_die(e, kGunshipBoom); return;
    default: return;
    }
}

void turret_gunship_b(GameObject* e) {
    switch (e->state) {
    case STATE_NEW:
        set_up_gunship(e, kGunshipB, e->angle);
        e->work[1] = e->y < 0 ? 1 : -1;
        return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        const int32_t gun_target = aim_at_player_from(e->x - px(10), e->y - px(15));
        const int32_t wanted = gunship_b_wanted_heading(e);
        e->angle2 = turn_toward(4, wanted, e->angle2);
        aim_turret(e, kGunshipB, gun_target);
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        animate_gunship(e);
        fire_gunship_ab(e);
        return;
    }
    case STATE_DYING: enemy_die(e, kGunshipBoom); return;
    default: return;
    }
}

// Gunship C brakes, keeps station right of the ship and fires three-round bursts.
void turret_gunship_c(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: set_up_gunship(e, kGunshipC, e->angle); return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        int32_t wanted = 512;
        switch (e->work[0]) {
        case APPROACH:
            if (e->x <= px(120)) {
                e->speed -= 1;
                if (e->speed < 0) {
                    e->speed = 0;
                    e->work[0] = HOLD_OFF;
                    e->work[3] = 0;
                    e->angle2 = 0;
                }
            }
            break;
        case HOLD_OFF: {
            e->work[3] += 1;
            if (e->work[3] > 200) e->work[0] = LEAVE;
            wanted = angle_to(std::min(player.x + px(480), px(200)), player.y, e->x, e->y);
            // Kept as designed: the station speed compares its x with the ship's y.
            int32_t t = e->x - player.y;
            t = t / 1024 / 8;
            if (t < 0) t = -t;
            t = std::max(t, 36);
            if (e->x > px(320)) t = 12;
            if (e->ticks % 2 == 0) {
                if (e->speed < t) e->speed += 1;
                else if (e->speed > t) e->speed -= 1;
            }
            break;
        }
        default:
            if (e->ticks % 2 == 0) e->speed = std::min(e->speed + 1, 60);
            break;
        }
        e->angle2 = turn_toward(6, wanted, e->angle2);
        aim_turret(e, kGunshipC, aim_at_player_from(e->x - px(2), e->y - px(17)));
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        animate_gunship(e);
        if (e->work[0] == HOLD_OFF) {
            const int32_t t = e->ticks % fire_period_b(18);
            if (t == 2 || t == 4 || t == 6) fire_turret(e, -50, 29, 1);
        }
        return;
    }
    case STATE_DYING: enemy_die(e, kGunshipBoom); return;
    default: return;
    }
}
