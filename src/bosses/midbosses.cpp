// The mid-bosses of the first two stages and what every mid-boss shares: each keeps station
// near the ship for a while and then gives up and leaves; at a hit-point threshold it turns
// into its second form in place; the destroyed second form leaves an escape craft that flies
// off the screen. While any form lives the stage script holds back everything but the
// mid-boss rows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "bosses/midboss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"

// ==== Shared by every form (declared in midboss_common.h) ====================================

namespace mid {

// Wrapping happens on a local copy, so a caller may pass a heading that has run past a full turn
// and its own field stays as it was.
void move_along(GameObject* b, int32_t heading) {
    const int32_t a = wrap_angle(heading);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->x += b->vx;
    b->y += b->vy;
}

void explode(int32_t x, int32_t y, int32_t size, uint32_t kind, int32_t sparks) {
    spawn_explosion(&effect_list, x, y, size, kind, sparks);
}

void shoot(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type) {
    spawn_shot(angle, speed, &player, &enemy_shot_list, x, y, type, 0);
}

// The layer offsets go through px(), the same scale as x and y, so gun code can add layer_dx and
// layer_dy straight to the position.
void set_layer(GameObject* b, int i, int32_t kind, int32_t frame, int32_t angle, int32_t dx_px, int32_t dy_px) {
    b->layer_kind[i] = kind;
    b->layer_frame[i] = frame;
    b->layer_angle[i] = angle;
    b->layer_dx[i] = px(dx_px);
    b->layer_dy[i] = px(dy_px);
}

// Exactly 512 counts as the upper half: 300 becomes 256, 512 becomes 768, and 900 is kept. Values
// outside one turn pass through unchanged, so the heading should already be wrapped.
int32_t snap_heading(int32_t h) {
    if (h >= 257 && h <= 511) return 256;
    if (h >= 512 && h <= 767) return 768;
    return h;
}

// Clearing work puts the form back in ARRIVE with its guns off, so it needs 60 frames to slow from
// speed 60 to station. Hit points, state and ticks are not touched here: the new form carries on
// with what the first had left, and its time limit keeps counting from the first form's ticks.
void become_second_form(GameObject* b) {
    b->type = kSecondFormType;
    b->speed = kSecondFormSpeed;
    for (int32_t& w : b->work) w = 0;
}

// ---- Station keeping --------------------------------------------------------------------

void steer_to_station(GameObject* b, const StationRow& r, bool mirror_y, int32_t every) {
    // With the kStation1 row and the ship at x = 0 the wish is 320 pixels, clamped to 280. At 120
    // pixels from the target the wanted speed is 120 / 6 + 10 = 30. The divisor and `every` must
    // not be zero.
    const int32_t tx = std::clamp(player.x + px(r.offset_x), px(r.tx_min), px(r.tx_max));
    const int32_t ty = std::clamp(mirror_y ? -player.y : player.y, -px(r.ty_limit), px(r.ty_limit));
    const int32_t d = pixel_distance_truncating_points(tx, ty, b->x, b->y);
    if (b->ticks % every == 0) boss_speed_toward(b, d / r.speed_divisor + r.speed_add);
    // The heading turns on every call, even on ticks where the speed is left alone.
    b->angle2 = turn_toward(r.turn, angle_to(tx, ty, b->x, b->y), b->angle2);
}

bool station_phases(GameObject* b, int32_t* heading, const StationRow& r, SteerFn steer) {
    switch (b->work[0]) {
    case ARRIVE:
        b->speed -= 1;
        if (b->speed <= 0) b->work[0] = STATION;
        break;
    case STATION:
        steer(b, r);
        break;
    case BRAKE:
        if (b->ticks % 4 == 0) {
            b->speed -= 1;
            // The test is below zero, so the form spends one more four-tick step at speed 0 before
            // it turns: from speed 10 it takes 11 steps. This branch runs once, so a row with
            // leave_turn 1 turns by a single step and flies off almost along its old heading.
            if (b->speed < 0) {
                b->speed = 0;
                b->work[0] = FLY_OFF;
                *heading = r.leave_turn ? turn_toward(r.leave_turn, r.leave_heading, *heading) : r.leave_heading;
                return true;
            }
        }
        break;
    default:
        // One unit every fourth tick: from rest to a cap of 45 takes about 180 ticks.
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, r.fly_off_cap);
        break;
    }
    return false;
}

void station_leave(GameObject* b, const StationRow& r, int32_t frames) {
    // A first form that runs out of time while arriving brakes at once. Once BRAKE is set neither
    // test holds again, so the phase cannot be pulled back from FLY_OFF.
    const bool may_leave = r.second_form ? b->work[0] == STATION : b->work[0] < BRAKE;
    if (may_leave && b->ticks > frames) b->work[0] = BRAKE;
}

void keep_station(GameObject* b, int32_t* heading, const StationRow& r, SteerFn steer) {
    // Steering is what sets work[6], and it runs only in STATION, so the flag keeps its last value
    // through BRAKE and the guns go on firing until this line clears it for good.
    if (station_phases(b, heading, r, steer)) b->work[6] = 0;   // guns fall silent as it turns away
    station_leave(b, r, kStationFrames);

    move_along(b, *heading);
    // Only forms that are arriving or on station are held within 240 pixels of the screen edges; a
    // leaving form must be free to go further.
    if (b->work[0] < BRAKE) {
        const int32_t lx = px(game.half_width + 240);
        const int32_t ly = px(game.half_height + 240);
        b->x = std::clamp(b->x, -lx, lx);
        b->y = std::clamp(b->y, -ly, ly);
    }
    // The tick comes last, so the phases above work with the old count while gun code called after
    // keep_station sees the new one.
    boss_tick(b);
}

void second_form_dies(GameObject* b) {
    explode(b->x, b->y, 100, 4, 6);
    // Counting from 0, the first call only explodes; the second explodes again, spawns the craft
    // at the same spot and ends the form.
    b->state_timer += 1;
    if (b->state_timer >= 2) {
        spawn_boss(&boss_list, kEscapeCraftType, b->x, b->y, 512);
        b->state = STATE_DEAD;
    }
}

}  // namespace mid

using namespace mid;

namespace {

//                                hp     box1 hw,hh,dx,dy  box2 hw,hh,dx,dy  scale speed
constexpr BossSetup kMidboss1{    12000,  59, 17, -5, 15,   0, 0, 0, 0,       100,  60};
// A conversion never applies this row; it serves only a form spawned directly. Its hit points
// equal the first form's threshold, so both ways start at about the same strength.
constexpr BossSetup kMidboss1B{    6000,  40, 40, -5, 15,   0, 0, 0, 0,       100,  60};
constexpr BossSetup kMidboss2{    14000,  38, 38, 8, 0,     29, 29, -54, 0,   100,  20};
constexpr BossSetup kMidboss2B{    7000,  40, 40, 8, 0,     29, 29, -54, 0,   100,  60};
constexpr BossSetup kEscapeCraft{   240,  45, 12, 0, 0,     0, 0, 0, 0,       98,   7};

constexpr StationRow kStation1{320, -80, 280, 200, 6, 10, 8, 512, 0, 45, false};
// The target stays at the right limit of 280 until the ship is left of -200 pixels, because 480 is
// added before the clamp.
constexpr StationRow kStation1B{480, -80, 280, 200, 6, 10, 8, 512, 0, 45, true};
// Only the three leave fields and the cap matter here, since midboss2_steer ignores its row.
constexpr StationRow kStation2{0, 0, 0, 0, 1, 0, 0, 512, 1, 45, false};   // it steers itself
constexpr StationRow kStation2B{480, -80, 200, 200, 6, 6, 8, 768, 0, 36, true};

// ==== Stage 1 ===============================================================================

constexpr int32_t kMidboss1Threshold = 6000;

// Both stage-1 forms steer with this, each with its own row. Setting work[6] on station is what
// allows the first form's guns and the second form's sweep.
void midboss1_steer(GameObject* b, const StationRow& r) {
    steer_to_station(b, r, false);
    b->work[6] = 1;
}

// Twin three-way bursts from the top and bottom guns, and a fan of drifting mines from the nose.
void midboss1_guns(GameObject* b) {
    if (b->work[6] != 1) return;
    const int32_t t = b->ticks;
    // The window of 51 ticks is not scaled, only the periods are. With periods of exactly 160 and
    // 9, the volleys of the first window fall on ticks 0, 9, 18, 27, 36 and 45.
    if (t % fire_period(160) <= 50 && on_period(b, fire_period(9))) {
        constexpr int32_t kUpper[3] = {216, 256, 296};
        constexpr int32_t kLower[3] = {808, 768, 728};
        constexpr int32_t kSpeed[3] = {40, 38, 36};
        for (int i = 0; i < 3; ++i) shoot(kUpper[i], kSpeed[i], b->x - px(17), b->y - px(8), 12);
        for (int i = 0; i < 3; ++i) shoot(kLower[i], kSpeed[i], b->x - px(17), b->y + px(33), 12);
    }
    // The pause at the end of each cycle resets the fan, so every cycle opens from its narrowest.
    if (t % fire_period(120) > 100) {
        b->work[5] = 0;
    } else if (on_period(b, fire_period(18))) {
        // a drifting shot's speed argument is its vertical drift: the fan opens volley by volley
        const int32_t w = b->work[5];
        // At w = 0 the drifts are -8, -4, 0, 4, 8; at w = 12 they are -32, -16, 0, 16, 32, after
        // which the fan starts over.
        const int32_t drift[5] = {-(2 * w + 8), -(w + 4), 0, w + 4, 2 * w + 8};
        for (int32_t v : drift) shoot(512, v, b->x - px(75), b->y + px(21), 14);
        b->work[5] += 2;
        if (b->work[5] > 12) b->work[5] = 0;
    }
}

void midboss1_convert(GameObject* b) {
    b->box1_hw = b->box1_hh = 40;   // offset kept
    // The layer starts with kind 0; midboss1_b_animate changes it to 5 once the body has opened.
    set_layer(b, 0, 0, 0, 512, 10, -5);
    b->anim_frame = 0;
    become_second_form(b);
    b->angle2 = snap_heading(b->angle2);
}

// Cannon: started by the sweep, it charges in steps of 4 ticks and fires three heavy rounds.
void midboss1_b_cannon(GameObject* b) {
    int32_t& c = b->work[2];
    // Zero means idle and the sweep starts a shot by writing 10. Steps 11 to 21 follow, firing on
    // 14, 17 and 20, so a full run takes 11 steps or about 44 ticks.
    if (c < 10 || b->ticks % 4 != 0) return;
    c += 1;
    if (c == 14 || c == 17 || c == 20) shoot(512, 60, b->x - px(37), b->y - px(13), 15);
    if (c > 20) {
        c = 0;
        b->anim_frame = 6;
    } else if (c >= 11) {
        // Cells 11 to 14 follow the counter, 14 is held through step 19, and step 20 shows 15.
        b->anim_frame = c <= 14 ? c : c < 20 ? 14 : 15;
    }
}

// The body opens once (cells 0..9) and then loops 6..9; its turret layer comes out with it.
void midboss1_b_animate(GameObject* b) {
    // The idle loop waits while the cannon counter is non-zero, because the cannon is then setting
    // anim_frame itself.
    if (b->work[2] == 0 && b->ticks % 8 == 0) {
        b->anim_frame += 1;
        if (b->anim_frame >= 10) b->anim_frame = 6;
    }
    if (b->anim_frame >= 6) b->layer_kind[0] = 5;
    if (b->layer_kind[0] == 5 && b->ticks % 2 == 0) b->layer_frame[0] = (b->layer_frame[0] + 1) % 6;
}

// Sweep cycle: a closing double fan, then two rotating curtains, then again.
void midboss1_b_sweep(GameObject* b) {
    // work[4] grows by 6 a call, so the double fan lasts 22 calls. After that work[5] is the
    // curtain position, moved 16 per volley, and work[3] trails it by 512.
    const int32_t w = b->work[4];
    if (w <= 128) {
        if (on_period(b, fire_period(8))) {
            // The two arms start on either side of 512 and close in: at w = 96 they are 512, 544,
            // 576 and 512, 480, 448, and beyond that they cross.
            const int32_t angles[6] = {608 - w, 640 - w, 672 - w, 416 + w, 384 + w, 352 + w};
            for (int32_t a : angles) shoot(a, 32, b->x - px(5), b->y - px(20), 30);
        }
        // The cannon is started only when idle, so a running charge is never set back to 10.
        if (b->ticks % fire_period(12) == 0 && b->work[2] == 0) b->work[2] = 10;
        b->work[5] = 0;
        b->work[3] = -512;
    } else if (on_period(b, fire_period(8))) {
        const int32_t mx = b->x + px(21), my = b->y + px(8);
        // The first curtain turns from a leading angle of 813 down to 301 as work[5] goes from 0
        // to 512. The second starts at 301 and turns back up to 813, and both fire on the volley
        // where work[5] is 512.
        if (b->work[5] >= 0 && b->work[5] <= 512) {
            for (int32_t i = 0; i < 7; ++i)
                spawn_shot_plain(813 - 15 * i - b->work[5], 24 - 2 * i, &player, &enemy_shot_list, mx, my, 28);
        }
        if (on_period(b, fire_period(8)) && b->work[3] >= 0 && b->work[3] <= 512) {
            for (int32_t i = 0; i < 7; ++i)
                spawn_shot_plain(b->work[3] + 301 - 15 * i, 12 + 2 * i, &player, &enemy_shot_list, mx, my, 28);
        }
        b->work[5] += 16;
        b->work[3] = b->work[5] - 512;
    }
    b->work[4] += 6;
    // Above 1024 neither curtain fires, which leaves eight silent volleys before the restart. The
    // next call takes the fan branch, which clears work[5] so that this reset does not repeat.
    if (b->work[5] > 1152) b->work[4] = 0;
}

// ==== Stage 2 ===============================================================================

constexpr int32_t kMidboss2Threshold = 7000;
constexpr uint32_t kUpperPodType = 5;
// Part types are numbered apart from boss types: 6 in boss_part_list is this pod, while 6 in
// boss_list is a second form.
constexpr uint32_t kLowerPodType = 6;

// The rammer's wish by how far it must turn to face the ship: firing flag, speed (normal, EASY).
struct RamRow {
    int32_t max_error;
    int32_t fire_flag;     // 0: unchanged
    int32_t speed, speed_easy;
};
// The first row whose max_error covers the error wins, so rows must stay in rising order. The
// error is at most 512, so the last row always matches. An error of 50 gives flag 2 and speed 24,
// or 18 on EASY; only flag 1 lets midboss2_guns fire.
constexpr RamRow kRamRows[] = {
    {32, 1, 48, 24},
    {64, 2, 24, 18},
    {256, 3, 12, 12},
    {512, 0, 10, 10},
};

// Faster means a wider turning circle.
int32_t ram_turn_step(int32_t speed) {
    if (game.difficulty == EASY) return speed >= 20 ? 2 : speed >= 10 ? 4 : 6;
    return speed >= 32 ? 3 : speed >= 16 ? 5 : 7;
}

void midboss2_steer(GameObject* b, const StationRow&) {
    const int32_t tx = std::clamp(player.x, -px(300), px(300));
    const int32_t ty = std::clamp(player.y, -px(220), px(220));
    const int32_t a = angle_to(tx, ty, b->x, b->y);
    // Folds the difference into the shorter way round: a target at 1000 and a heading of 20 differ
    // by 980, which becomes 44.
    int32_t e = std::abs(a - b->angle) % 1024;
    if (e > 512) e = 1024 - e;
    for (const RamRow& r : kRamRows) {
        if (e <= r.max_error) {
            if (r.fire_flag) b->work[6] = r.fire_flag;
            if (b->ticks % 2 == 0) boss_speed_toward(b, game.difficulty == EASY ? r.speed_easy : r.speed);
            break;
        }
    }
    b->angle = turn_toward(ram_turn_step(b->speed), a, b->angle);
}

// Rear fan while it charges, and twin guns once it has slowed and points at the ship.
void midboss2_guns(GameObject* b) {
    if (b->work[6] != 1) return;
    const int32_t a = b->angle;
    if (on_period(b, fire_period(18))) {
        constexpr int32_t kOffY[6] = {-25, -15, -5, 5, 15, 25};
        // Turns around 512 from the heading point backwards, and the muzzles rotate with the hull.
        constexpr int32_t kTurn[6] = {480, 496, 512, 512, 528, 544};
        constexpr int32_t kSpeed[6] = {40, 45, 50, 50, 45, 40};
        for (int i = 0; i < 6; ++i)
            shoot(a + kTurn[i], kSpeed[i], rotate_x(a, kOffY[i], 37, b->x), rotate_y(a, kOffY[i], 37, b->y), 19);
    }
    const int32_t gx = b->x + b->layer_dx[0], gy = b->y + b->layer_dy[0];
    const int32_t aim = angle_to(player.x, player.y, gx, gy);
    // The remainder 2 keeps the pair off the fan's beat: with periods of 6 and 18 it fires on 2,
    // 8, 14 while the fan fires on 0 and 18.
    if (b->speed < 36 && std::abs(aim - a) <= 63 && b->ticks % fire_period(6) == 2) {
        for (int32_t side : {-41, 41})
            spawn_shot_free(a, 38, &enemy_shot_list, rotate_x(a, side, -8, gx), rotate_y(a, side, -8, gy), 1, 0);
    }
}

void midboss2_convert(GameObject* b) {
    explode(b->x, b->y, 100, 4, 6);
    b->box1_hw = b->box1_hh = 40;
    b->box1_dx = 8;
    b->box1_dy = 0;
    // The first form moves along angle and the second along angle2, so the heading must be copied
    // before angle is overwritten.
    b->angle2 = b->angle;
    b->angle = 768;
    spawn_boss_part(&boss_part_list, kUpperPodType, -15, -65, 768, b);
    spawn_boss_part(&boss_part_list, kLowerPodType, -15, 65, 768, b);
    b->layer_kind[0] = 0;
    become_second_form(b);
    b->angle2 = snap_heading(b->angle2);
}

void midboss2_b_steer(GameObject* b, const StationRow& r) {
    // The feint covers ticks 141 to 199 of each 200. With the ship at y = 100 pixels the target is
    // then -100.
    b->work[3] = b->ticks % 200 > 140 ? 1 : 0;   // a feint: it mirrors the ship's height a while
    steer_to_station(b, r, b->work[3] == 1);
    b->work[6] = 1;
}

// The ring gun: one period in five fires, and the periods shorten as the rate climbs.
void midboss2_b_gun(GameObject* b) {
    if (b->work[6] != 1) return;
    // work[1] climbs from 0 to 32, so the base period falls from 44 to 12 and, with one beat in
    // five firing, the rings come about every 220 ticks at first and every 60 at the end.
    if (!on_period(b, fire_period(44 - b->work[1]))) return;
    if (b->work[2] == 0) {
        // Eight shots, from 64 to 960 in steps of 128, at speeds from 29 up to 45.
        for (int32_t a = 64; a < 1024; a += 128) shoot(a, b->work[1] / 2 + 29, b->x + px(14), b->y, 24);
    }
    b->work[2] = (b->work[2] + 1) % 5;
}

// ---- The pods of the stage-2 second form ------------------------------------------------

// Muzzle offsets of a pod by its cell (the pod swings round); the lower pod's x is mirrored.
constexpr int32_t kPodMuzzle[8][2] = {
    {-15, -30}, {-3, -24}, {15, -19}, {25, -5}, {35, 5}, {25, -5}, {15, -19}, {-3, -24},
};

using PodFire = void (*)(GameObject* p, const GameObject* owner, int32_t mx, int32_t my);

void pod_step(GameObject* p, PodFire fire, int32_t period, int32_t mirror) {
    const GameObject* owner = p->parent;
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !owner) return;
    if (!boss_started(p)) return;
    place_on_owner(p);
    if (p->ticks % 7 == 0) p->anim_frame = (p->anim_frame + 1) % 8;
    boss_tick(p);
    // The pods have no flag of their own: they fire while the owner's work[6] is 1, so they start
    // on its station and stop when it turns away. The fire pattern's step advances only on these
    // beats.
    if (owner->work[6] != 1 || !on_period(p, fire_period(period))) return;
    const int32_t* m = kPodMuzzle[p->anim_frame];
    fire(p, owner, p->x + px(mirror * m[0]), p->y + px(m[1]));
}

void upper_pod_fire(GameObject* p, const GameObject* owner, int32_t mx, int32_t my) {
    constexpr int32_t kAngles[6] = {704, 640, 576, 448, 384, 320};
    // Steps 0 to 5 fire one shot each, turning from 704 to 320 and skipping straight left; steps 6
    // and 7 are a rest.
    const int32_t step = p->work[0];
    if (step < 6) shoot(kAngles[step], owner->work[1] / 2 + 29, mx, my, 17);
    p->work[0] = (step + 1) % 8;
}

void lower_pod_fire(GameObject* p, const GameObject* owner, int32_t mx, int32_t my) {
    const int32_t step = p->work[0];
    const int32_t speed = owner->work[1] / 2 + 16;
    if (step == 0 || step == 2 || step == 4) {
        shoot(640, speed, mx, my, 19);
        shoot(384, speed, mx, my, 19);
    } else if (step == 1 || step == 3 || step == 5) {
        shoot(512, speed, mx, my, 19);
    }
    // Six firing beats alternate a pair with a single shot, then eleven beats stay silent.
    p->work[0] = (step + 1) % 17;
}

}  // namespace

// ==== Behaviours =============================================================================

void midboss1(GameObject* b) {
    game.script_hold = kHoldScript;
    game.no_shots = 0;   // on EASY enemy fire starts with the mid-boss's arrival
    if (b->state == STATE_NEW) {
        // Kept before set-up runs, because this form moves along angle2 and must start on the
        // heading it was spawned with.
        const int32_t spawn_angle = b->angle;
        boss_set_up(b, kMidboss1);
        b->angle2 = spawn_angle;
        return;
    }
    if (b->state == STATE_DEAD) return;
    // This comes before the dying test, so a form at or below the threshold converts instead of
    // dying here; the branch below is reached only with more hit points left. The call must end at
    // once, as type and work now belong to the second form.
    if (b->hp <= kMidboss1Threshold) {
        midboss1_convert(b);
        return;
    }
    if (b->state == STATE_DYING) {
        explode(b->x, b->y, 100, 4, 6);
        b->state_timer += 1;
        if (b->state_timer > 1) b->state = STATE_DEAD;
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    keep_station(b, &b->angle2, kStation1, midboss1_steer);
    if (b->ticks % 2 == 0) b->anim_frame = (b->anim_frame + 1) % 6;
    midboss1_guns(b);
}

void midboss1_b(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        // only ever converted in place; a directly spawned one starts as the converted form would
        boss_set_up(b, kMidboss1B);
        set_layer(b, 0, 0, 0, 512, 10, -5);
        b->angle2 = 768;
        return;
    }
    if (b->state == STATE_DYING) {
        second_form_dies(b);
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    keep_station(b, &b->angle2, kStation1B, midboss1_steer);
    midboss1_b_cannon(b);
    midboss1_b_animate(b);
    // The sweep needs both station and the turret layer, which appears when the body reaches cell
    // 6.
    if (b->work[6] == 1 && b->layer_kind[0] == 5) midboss1_b_sweep(b);
}

void midboss2(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        boss_set_up(b, kMidboss2);
        set_layer(b, 0, 5, 0, 512, 0, 0);   // the gun turret
        return;
    }
    if (b->state == STATE_DEAD) return;
    if (b->hp <= kMidboss2Threshold) {
        midboss2_convert(b);
        return;
    }
    if (b->state == STATE_DYING) {
        b->state_timer += 1;
        if (b->state_timer == 2) explode(b->x, b->y, 100, 4, 6);
        if (b->state_timer == 3) b->state = STATE_DEAD;
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    keep_station(b, &b->angle, kStation2, midboss2_steer);
    // Copied after keep_station so that the turret shows this frame's heading, not the last one.
    b->layer_angle[0] = b->angle;
    if (b->ticks % 8 == 0) b->anim_frame = (b->anim_frame + 1) % 6;
    midboss2_guns(b);
}

void midboss2_b(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        boss_set_up(b, kMidboss2B);
        b->angle = 768;
        b->angle2 = 768;
        // The conversion spawns the same two pods, so a form spawned directly must bring its own.
        spawn_boss_part(&boss_part_list, kUpperPodType, -15, -65, 768, b);
        spawn_boss_part(&boss_part_list, kLowerPodType, -15, 65, 768, b);
        return;
    }
    if (b->state == STATE_DYING) {
        second_form_dies(b);
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    if (b->work[0] == ARRIVE && b->ticks % 12 == 0) explode(b->x, b->y, 100, 4, 2);   // still smoking
    // The rate rises by one every ten ticks, arrival included, and is full after about 320. The
    // ring gun and both pods read it.
    if (b->ticks % 10 == 0) b->work[1] = std::min(b->work[1] + 1, 32);
    keep_station(b, &b->angle2, kStation2B, midboss2_b_steer);
    if (b->ticks % 8 == 0) b->anim_frame = (b->anim_frame + 1) % 6;
    midboss2_b_gun(b);
}

void midboss2_upper_pod(GameObject* p) { pod_step(p, upper_pod_fire, 22, 1); }
// The -1 mirrors the muzzle's x offset only; the height offset is shared with the upper pod.
void midboss2_lower_pod(GameObject* p) { pod_step(p, lower_pod_fire, 12, -1); }

void escape_craft(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        boss_set_up(b, kEscapeCraft);
        b->angle = b->angle2 = 512;
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        explode(b->x, b->y, 0, 0, 8);
        b->state_timer += 1;
        if (b->state_timer > 1) b->state = STATE_DEAD;
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    if (b->work[0] == 0) {
        // The increment sits behind the tick test, so speed rises only on even ticks: from 7 it
        // passes 25 after 19 steps and is set back to 25.
        if (b->ticks % 2 == 0 && ++b->speed > 25) {
            b->speed = 25;
            b->work[0] = 1;
        }
    } else if (b->work[0] == 1) {
        b->angle = turn_toward(6, 912, b->angle);   // it climbs away up and to the right
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, 100);
    } else if (b->ticks % 4 == 0) {
        b->speed = std::min(b->speed + 1, 200);
    }
    // After tick 400 the craft stops turning, whatever phase it was in, and its speed limit rises
    // from 100 to 200.
    if (b->ticks > 400 && b->work[0] < 2) b->work[0] = 2;
    move_along(b, b->angle);
    boss_tick(b);
    // From a scale of 98 it reaches zero after about 784 ticks, and the lower bound keeps it from
    // going negative.
    if (b->ticks % 8 == 0) b->scale = std::max(b->scale - 1, 0);   // shrinking into the distance
}
