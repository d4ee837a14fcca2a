// Mid-bosses that live in the enemy list: the stage-6 gunship in its two forms, which holds
// the stage script while it fights and leaves a falling wreck, and the stage-4 twin barges,
// which keep station right of the ship, charge across the screen and fire harder alone.
#include <algorithm>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_common.h"
#include "enemies/enemy_family_kit.h"

using namespace family;

namespace {

// ==== Stage-6 gunship =========================================================================

enum GunshipPhase : int32_t { ARRIVE = 0, STATION = 1, BRAKE_AWAY = 2, FLY_OFF = 3 };

constexpr int32_t kHoldScript = 40;          // script_hold written every frame while it lives
constexpr int32_t kTransformHp = 8000;       // the first form breaks into the second here
constexpr int32_t kStationFrames = 1280;     // then it gives up and flies off
constexpr int32_t kLeaveHeading = 578;
constexpr uint32_t kSecondFormType = 26;
constexpr uint32_t kWreckType = 32;

//                                         hp     score  box1 hw,hh,dx,dy  box2       scale speed delay
constexpr EnemySetup kGunshipFirstForm{   13000, 13000, 16, 16, -8, 0,    0, 0, 0, 0, 100,  60,   0};
constexpr EnemySetup kGunshipSecondForm{  13000, 13000, 29, 29, 0, 0,     0, 0, 0, 0, 100,  14,   0};

// What differs between the two forms' flying.
struct GunshipForm {
    int32_t station_dx;           // pixels right of the ship
    int32_t station_y_limit;      // the station row is kept within this many pixels of the centre
    int32_t speed_divisor;        // wanted speed = distance / divisor + add
    int32_t speed_add;
    int32_t fly_off_speed;
    bool aims_gun;                // the first form turns its whole body (and gun) to the ship
    bool leaves_from_arrival;     // the first form may also give up while still arriving
};
constexpr GunshipForm kFirstForm{300, 160, 10, 8, 60, true, true};
constexpr GunshipForm kSecondForm{480, 240, 8, 7, 90, false, false};

constexpr int32_t kArenaX = px(640);
constexpr int32_t kArenaY = px(480);

void step_speed_toward(GameObject* e, int32_t wanted, int32_t step) {
    if (e->speed < wanted) e->speed = std::min(e->speed + step, wanted);
    else if (e->speed > wanted) e->speed = std::max(e->speed - step, wanted);
}

// Phases and the move of either form; returns with ticks advanced.
void gunship_fly(GameObject* e, const GunshipForm& form) {
    switch (e->work[0]) {
    case ARRIVE:
        e->speed -= 1;
        if (e->speed <= 0) {
            e->speed = 0;
            e->work[0] = STATION;
        }
        break;
    case STATION: {
        const int32_t sx = limit(player.x + px(form.station_dx), -px(80), px(320));
        const int32_t sy = limit(player.y, -px(form.station_y_limit), px(form.station_y_limit));
        const int32_t d = pixel_distance_truncating_points(sx, sy, e->x, e->y);
        if (per(e, 3)) step_speed_toward(e, d / form.speed_divisor + form.speed_add, 1);
        e->angle2 = turn_toward(8, angle_to(sx, sy, e->x, e->y), e->angle2);
        if (form.aims_gun) e->angle = turn_toward(4, aim_at_player(e), e->angle);
        break;
    }
    case BRAKE_AWAY:
        e->speed -= 1;
        if (e->speed < 0) {
            e->speed = 0;
            e->angle2 = kLeaveHeading;
            e->work[0] = FLY_OFF;
        }
        break;
    default:
        speed_up(e, 1, form.fly_off_speed);
        break;
    }
    if (form.aims_gun && (e->work[0] == BRAKE_AWAY || e->work[0] == FLY_OFF))
        e->angle = turn_toward(6, kLeaveHeading, e->angle);
    const bool may_leave = e->work[0] == STATION || (form.leaves_from_arrival && e->work[0] == ARRIVE);
    if (may_leave && e->ticks > kStationFrames) {
        // it gives up: no longer a target, and the portraits come up
        e->work[0] = BRAKE_AWAY;
        e->scale = 98;
        put_up_wreck_portraits();
    }
    enemy_move_along(e, e->angle2);
    if (e->work[0] == ARRIVE || e->work[0] == STATION) {
        e->x = limit(e->x, -kArenaX, kArenaX);
        e->y = limit(e->y, -kArenaY, kArenaY);
    }
    enemy_tick(e);
}

// First form's guns: a five-way fan from the nose and pairs of triple-fire pods.
void first_form_fire(GameObject* e) {
    const int32_t a = e->angle;
    if (e->ticks % 200 > 120 && e->ticks % fire_period(24) == 0) {
        constexpr int32_t kSpread[5] = {-20, -10, 0, 10, 20};
        constexpr int32_t kSpeed[5] = {14, 15, 16, 15, 14};
        const int32_t mx = muzzle_x(e, a, -20, 0);
        const int32_t my = muzzle_y(e, a, -20, 0);
        for (int i = 0; i < 5; ++i) shoot(a + kSpread[i], kSpeed[i], mx, my, 2);
    }
    if (e->ticks % 300 < 280 && e->ticks % fire_period(54) == 0) {
        // the speed argument of a pod is its side flag
        shoot(a + 128, 1, muzzle_x(e, a, -18, -11), muzzle_y(e, a, -18, -11), 35);
        shoot(a - 128, 0, muzzle_x(e, a, -18, 11), muzzle_y(e, a, -18, 11), 35);
    }
}

void become_second_form(GameObject* e) {
    explode(e->x, e->y, kHugeBoom);
    e->type = kSecondFormType;
    e->box1_hw = e->box1_hh = 29;
    e->box1_dx = e->box1_dy = 0;
    e->box2_hw = e->box2_hh = e->box2_dx = e->box2_dy = 0;
    e->speed = 60;
    for (int32_t& w : e->work) w = 0;
    e->anim_frame = 4;
    e->angle = 512;
    if (e->angle2 >= 257 && e->angle2 <= 511) e->angle2 = 256;
    else if (e->angle2 >= 512 && e->angle2 <= 767) e->angle2 = 768;
    set_enemy_layer(e, 0, 26, 0, 512, 0, 0);
    e->layer_frame[1] = 0;
    e->layer_angle[1] = 0;
    e->layer_frame[2] = 8;
}

// Second form's gun: layer_frame[2] counts the gun's cycle; armed (work[2]) it fires once
// per arming; work[1] walks the volley pattern.
void second_form_gun(GameObject* e) {
    int32_t& counter = e->layer_frame[2];
    if (e->ticks % 500 < 475 && e->ticks % fire_period(48) == 0) {
        e->work[2] = 1;
        counter = 0;
    }
    if (e->work[2]) {
        if (e->ticks % 2 == 0) {
            const int32_t was = counter;
            counter += 1;
            if (was == 2) {
                const int32_t a = limit(wrap_angle(aim_at_player(e)), 320, 704);
                const int32_t v = e->work[1];
                const uint32_t type = (v == 3 || v == 6 || v == 7) ? 24 : 22;
                spawn_shot_free(a, 60, &enemy_shot_list, e->x - px(36), e->y, type, 0);
            }
        }
        if (counter > 10) {
            counter = 8;
            e->work[2] = 0;
            e->work[1] = (e->work[1] + 1) % 8;
        }
    } else if (e->ticks % 8 == 0) {
        counter += 1;
        if (counter > 10) counter = 8;
    }
}

// The body frame follows the gun's cycle; the hull layer flickers and shows the open gun
// bay (+4) for good once the gun has first come out.
void second_form_cells(GameObject* e) {
    const int32_t c = e->layer_frame[2];
    e->anim_frame = c <= 3 ? c : c <= 7 ? 3 : c - 4;
    if (e->anim_frame > 3) e->layer_angle[1] = 4;
    if (e->ticks % 4 == 0) e->layer_frame[1] = (e->layer_frame[1] + 1) % 4;
    e->layer_frame[0] = e->layer_frame[1] + e->layer_angle[1];
}

// ==== Stage-4 twins ===========================================================================

enum TwinPhase : int32_t { TWIN_APPROACH = 0, TWIN_STATION = 1 };
enum ChargeState : int32_t { DASH_OUT = 0, STOP_OUT = 1, DASH_BACK = 2, STOP_BACK = 3 };

constexpr int32_t kChargeStart = 20;   // the charge counter value at which the dash begins
constexpr int32_t kDashSpeed = 120;
constexpr int32_t kGunOut = 6;         // gun cell when deployed
constexpr int32_t kGunStowed = 4;

//                                  hp     score box1 hw,hh,dx,dy  box2 hw,hh,dx,dy scale speed delay
constexpr EnemySetup kTwinBarge{   15000, 0,    54, 7, 0, 0,       11, 20, 0, 0,    100,  40,   0};

struct TwinRow {
    int own_gate;            // spawn_gate entry it writes while alive
    int other_gate;          // the other twin's entry: 0 means it is gone
    int32_t sweep_step;      // initial step of the aim sweep
    int32_t station_dy;      // pixels below (+) or above (-) the ship
    int32_t sweep_on_flag;   // the sweep is added when the volley flag has this value
    int32_t (*period)(int32_t);
    int32_t ram_bonus;       // extra ram damage while charging
};
constexpr TwinRow kTwinLower{2, 3, 32, 200, 1, fire_period_c, 0};
constexpr TwinRow kTwinUpper{3, 2, -32, -200, 0, fire_period, 2};

bool charging(const GameObject* e) { return e->work[5] > 0; }

// The charge: a dash left to a point, a stop, a dash back to the centre and a stop.
void twin_charge(GameObject* e) {
    int32_t& c = e->work[5];
    int32_t& state = e->layer_frame[3];
    if (c == 0) {
        if (e->ticks % 160 == 0) {
            c = 1;
            state = DASH_OUT;
        }
        return;
    }
    c += 1;
    if (c == kChargeStart) {
        e->work[4] ^= 1;   // volley flag
        e->angle2 = 512;
        e->layer_dx[3] = -px(240);
        e->layer_dy[3] = e->y;
        e->layer_angle[3] = angle_to(e->layer_dx[3], e->layer_dy[3], e->x, e->y);
    }
    if (c < kChargeStart) return;
    switch (state) {
    case DASH_OUT:
        if (pixel_distance_truncating_points(e->layer_dx[3], e->layer_dy[3], e->x, e->y) < 20 || e->x < -px(300) ||
            e->y <= -px(260) || e->y >= px(260))
            state = STOP_OUT;
        break;
    case STOP_OUT:
        if (e->speed < 1) {
            state = DASH_BACK;
            e->angle2 = 0;
        }
        break;
    case DASH_BACK:
        if (e->x >= 0) state = STOP_BACK;
        break;
    default:
        if (e->speed < 1) {
            c = 0;
            state = DASH_OUT;
            e->angle2 = 0;
        }
        break;
    }
}

void twin_keep_station(GameObject* e, const TwinRow& row) {
    const int32_t c = e->work[5];
    const int32_t sx = limit(player.x + px(480), -px(240), px(240));
    const int32_t sy = limit(player.y + px(row.station_dy), -px(220), px(220));
    int32_t wanted_heading;
    int32_t wanted_speed;
    if (c < kChargeStart) {
        wanted_heading = angle_to(sx, sy, e->x, e->y);
        wanted_speed = c < 1 ? pixel_distance_truncating_points(sx, sy, e->x, e->y) / 20 + 10 : 0;
    } else {
        const int32_t state = e->layer_frame[3];
        const bool back = state == DASH_BACK || state == STOP_BACK;
        wanted_heading = back ? e->layer_angle[3] + 512 : e->layer_angle[3];
        wanted_speed = (state == DASH_OUT || state == DASH_BACK) ? kDashSpeed : 0;
    }
    step_speed_toward(e, wanted_speed, c < 1 ? 1 : 4);
    e->speed = std::max(e->speed, 0);
    e->angle2 = turn_toward(8, wanted_heading, e->angle2);
}

void twin_gun(GameObject* e, const TwinRow& row) {
    const bool busy = charging(e);
    if (e->ticks % 4 == 0) {
        e->work[3] = std::min(e->work[3] + 1, 100);   // fire-rate ramp
        int32_t& gun = e->layer_frame[2];
        if (busy) gun = std::max(gun - 1, kGunStowed);
        else gun = std::min(gun + 1, kGunOut);
    }
    if (e->ticks % 3 == 0) {
        e->layer_frame[1] = (e->layer_frame[1] + 1) % 4;
        if (busy) e->layer_frame[0] = (e->layer_frame[0] + 1) % 4;
    }
    e->aux_y = busy ? row.ram_bonus : 0;
}

void twin_fire(GameObject* e, const TwinRow& row) {
    if (e->work[0] != TWIN_STATION || e->layer_frame[2] != kGunOut) return;
    const int32_t n = (600 - 6 * e->work[3]) / 100 + 12;   // 18 falling to 12 as the ramp fills
    if (e->ticks % row.period(n) != 0) return;
    const int32_t flag = e->work[4];
    int32_t a = aim_at_player(e);
    if (flag == row.sweep_on_flag) a += e->work[1];
    if (e->work[6] == 0 || flag == row.sweep_on_flag) {
        const bool alone = game.spawn_gate[row.other_gate] == 0;   // the other twin is gone
        for (int32_t dy : {-9, 0, 9}) shoot(a, 32, e->x + px(41), e->y + px(dy), 1);
        if (alone)
            for (int32_t dy : {-9, 0, 9}) shoot(a, 28, e->x + px(41), e->y + px(dy), 1);
    }
    e->work[6] ^= 1;
    e->work[1] += e->work[2];
    if (e->work[1] > 63) e->work[2] = -32;
    else if (e->work[1] < -63) e->work[2] = 32;
}

void stage4_twin(GameObject* e, const TwinRow& row) {
    if (e->state == STATE_DEAD) return;
    game.spawn_gate[row.own_gate] = 20;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kTwinBarge, 512);
        e->work[2] = row.sweep_step;
        set_enemy_layer(e, 0, 28, 0, 512, 0, 0);
        set_enemy_layer(e, 1, 27, 0, 512, 56, 0);
        set_enemy_layer(e, 2, 27, kGunStowed, 512, 41, 0);
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == TWIN_APPROACH) {
            if (e->x < px(280) && per(e, 2)) {
                e->speed -= 1;
                if (e->speed < 0) {
                    e->speed = 0;
                    e->work[0] = TWIN_STATION;
                }
            }
            e->angle2 = turn_toward(2, lean_toward_player(e, 2), e->angle2);
        } else {
            twin_charge(e);
            twin_keep_station(e, row);
        }
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        twin_gun(e, row);
        twin_fire(e, row);
        return;
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

}  // namespace

// ==== Stage-6 gunship =========================================================================

void stage6_midboss_first_form(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    game.script_hold = kHoldScript;
    // Once it has its hit points (not on the set-up frame, where the spawner's 0 would
    // trigger it), a hit down to 8000 breaks it into the second form at once.
    if ((e->state == STATE_ACTIVE || e->state == STATE_DYING) && e->hp <= kTransformHp) {
        become_second_form(e);
        return;
    }
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kGunshipFirstForm, e->angle); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        gunship_fly(e, kFirstForm);
        if (e->work[0] == STATION) first_form_fire(e);
        return;
    case STATE_DYING: enemy_die(e, kHugeBoom); return;
    default: return;
    }
}

void stage6_midboss_second_form(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    game.script_hold = kHoldScript;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kGunshipSecondForm, e->angle);
        set_enemy_layer(e, 0, 26, 0, 512, 0, 0);
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        gunship_fly(e, kSecondForm);
        if (e->work[0] == STATION) second_form_gun(e);
        second_form_cells(e);
        return;
    case STATE_DYING:
        enemy_die(e, kHugeBoom);
        if (e->state == STATE_DEAD) spawn_enemy(&enemy_list, kWreckType, e->x, e->y, 512);
        return;
    default: return;
    }
}

// ==== Stage-4 twins ===========================================================================

void stage4_twin_lower(GameObject* e) { stage4_twin(e, kTwinLower); }
void stage4_twin_upper(GameObject* e) { stage4_twin(e, kTwinUpper); }
