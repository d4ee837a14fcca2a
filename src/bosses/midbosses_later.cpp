// The mid-bosses of the caverns, the desert convoy and the fortress.
//
// Caverns: a gun platform that slides sideways only, with a turret, a mine hatch and a cover;
// broken down to its core it sprouts a spike and a spinning gun and charges at the ship.
// Desert: a gun pod that fires rings and three-way spirals, then opens into a larger second form
// that adds aimed fans. Fortress: a long ship with swinging blades and deck guns that comes in
// from the left; destroyed, its bridge breaks away, loops out to the right and comes back to
// fight on its own with a wheel-throwing arm.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "bosses/midboss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"

using namespace mid;

namespace {

//                                hp     box1 hw,hh,dx,dy     box2 hw,hh,dx,dy    scale speed
constexpr BossSetup kMidboss3{    18000,  33, 33, 3, 5,        56, 18, 22, 19,     100,  20};
constexpr BossSetup kMidboss3B{    9000,  38, 38, 5, 5,        10, 55, 14, 15,     100,  60};
constexpr BossSetup kMidboss4{    16000,  16, 32, 0, 0,        59, 16, 0, 0,       100,  60};
constexpr BossSetup kMidboss4B{    9000,  16, 32, 8, -32,      59, 16, 8, -32,     100,  60};
constexpr BossSetup kMidboss5{    22000,  315, 41, -284, 33,   39, 69, 77, -55,    100,  -50};
constexpr BossSetup kMidboss5B{   20000,  27, 66, 26, -7,      39, 17, -36, 47,    100,  8};

//                           offset  tx limits  ty   speed /,+   turn  leave  turn cap  second
constexpr StationRow kStation3{ 320,  -80, 280,   0,  12, 5,     8,    0,     0,   32,  false};
constexpr StationRow kStation3B{380,  -80, 280, 150,  12, 10,    8,    512,   0,   45,  true};
constexpr StationRow kStation4{ 280,  -80, 280, 160,  12, 5,     8,    512,   0,   45,  false};
constexpr StationRow kStation4B{400,  -80, 280, 150,  18, 4,     8,    512,   0,   45,  true};
constexpr StationRow kStation5B{400,  -80, 280, 150,  18, 4,     8,    512,   0,   45,  true};

// The later forms adjust their speed every third tick.
constexpr int32_t kSteerEvery = 3;

// A ring of sixteen shots, one every 64 angle units.
void ring16(int32_t speed, int32_t x, int32_t y, uint32_t type) {
    for (int32_t a = 0; a < 1024; a += 64) shoot(a, speed, x, y, type);
}

// One step of `step` toward `target`, not past it.
int32_t step_toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// The common part start: set up on the first call, then wait out the delay; true when it acts.
bool part_ready(GameObject* p, int32_t scale) {
    if (p->state == STATE_NEW) init_part(p, scale);
    return p->state == STATE_ACTIVE && p->parent && boss_started(p);
}

// A part's bob: the offset swings between the bounds; the step's size follows the owner's
// phase (faster while the ship arrives) and takes effect at each turn.
struct BobRow {
    int32_t upper;        // turns down once the bob reaches this
    int32_t lower;        // turns up once the bob falls below this
    int32_t step_arrive;  // step size while the owner is in phase 0
    int32_t step_other;
};
constexpr BobRow kBladeBob{2048, -2047, 256, 128};
constexpr BobRow kMastBob{4096, -4095, 512, 256};

void bob(GameObject* p, const BobRow& r) {
    const int32_t mag = p->parent->work[0] == ARRIVE ? r.step_arrive : r.step_other;
    p->work[1] += p->work[2];
    if (p->work[1] >= r.upper) p->work[2] = -mag;
    else if (p->work[1] < r.lower) p->work[2] = mag;
}

// ==== Stage 3 ===============================================================================

constexpr int32_t kMidboss3Threshold = 9000;
enum Stage3Part : uint32_t {
    COVER3 = 5, SPIKE3 = 6, FIN3 = 7, FLAP3 = 8, STRUT3 = 9, TURRET3 = 10, HATCH3 = 11, SPINNER3 = 12,
};
// The first form's search offset and its gun pods' sway (sub-pixels).
constexpr int32_t kSearchHigh = 81919, kSearchLow = -40959, kSearchStep = 512;
constexpr int32_t kSwayLimit = 4095, kSwayStep = 128;
// The charge of the second form.
enum ChargeState : int32_t { CRUISE = 0, CHARGE = 1, BRAKE_CHARGE = 2 };
constexpr int32_t kCruiseFrames = 150;
constexpr int32_t kChargeTopSpeed = 80;
constexpr int32_t kChargeTurn = 20;
constexpr int32_t kChargeReach = 20;      // pixels: close enough, it brakes
constexpr int32_t kCoreRiseLimit = px(-44);   // the core layer rises to 44 pixels up

// The first form slides sideways toward a point that wanders ahead of the ship.
void midboss3_steer(GameObject* b, const StationRow& r) {
    const int32_t tx = std::clamp(player.x + b->work[3] + px(r.offset_x), px(r.tx_min), px(r.tx_max));
    const int32_t d = std::abs(tx / 1024 - b->x / 1024);
    if (b->ticks % kSteerEvery == 0) boss_speed_toward(b, d / r.speed_divisor + r.speed_add);
    b->angle2 = turn_toward(r.turn, angle_to(tx, b->y, b->x, b->y), b->angle2);
}

// The gun pods sway in and out while the search point wanders.
void midboss3_sway(GameObject* b) {
    b->work[3] += b->work[4];
    if (b->work[3] > kSearchHigh) b->work[4] = -kSearchStep;
    else if (b->work[3] < kSearchLow) b->work[4] = kSearchStep;
    b->work[1] += b->work[2];
    if (b->work[1] > kSwayLimit) b->work[2] = -kSwayStep;
    else if (b->work[1] < -kSwayLimit) b->work[2] = kSwayStep;
    const int32_t s = b->work[1];
    b->layer_dx[0] = px(63) + s;
    b->layer_dx[1] = px(-48) - s;
}

void midboss3_set_up(GameObject* b) {
    boss_set_up(b, kMidboss3);
    b->vy = 0;   // it only ever slides sideways
    b->work[4] = kSearchStep;
    b->work[2] = kSwayStep;
    set_layer(b, 0, 5, 0, 512, 63, 10);
    set_layer(b, 1, 5, 1, 512, -48, 31);
    spawn_boss_part(&boss_part_list, COVER3, 0, 0, 512, b);
    spawn_boss_part(&boss_part_list, TURRET3, 2, 8, 512, b);
    spawn_boss_part(&boss_part_list, HATCH3, -17, -29, 512, b);
}

// The core left when the platform is shot down: the spike, the flap, two plain pieces and the
// spinning gun go on.
void midboss3_b_parts(GameObject* b) {
    spawn_boss_part(&boss_part_list, SPIKE3, 8, 3, 512, b);
    spawn_boss_part(&boss_part_list, FLAP3, -4, 4, 512, b);
    spawn_boss_part(&boss_part_list, FIN3, 16, 50, 512, b);
    spawn_boss_part(&boss_part_list, STRUT3, 30, -3, 512, b);
    spawn_boss_part(&boss_part_list, SPINNER3, 4, 2, 512, b);
}

void midboss3_b_shape(GameObject* b) {
    b->box1_hw = b->box1_hh = kMidboss3B.box1_hw;
    b->box1_dx = kMidboss3B.box1_dx;
    b->box1_dy = kMidboss3B.box1_dy;
    b->box2_hw = kMidboss3B.box2_hw;
    b->box2_hh = kMidboss3B.box2_hh;
    b->box2_dx = kMidboss3B.box2_dx;
    b->box2_dy = kMidboss3B.box2_dy;
    b->angle = 512;
    b->angle2 = 896;   // it breaks away up and to the right
}

void midboss3_convert(GameObject* b) {
    const int32_t old_dx1 = b->layer_dx[1], old_dy1 = b->layer_dy[1];
    set_layer(b, 0, 6, 0, 512, 21, 6);
    b->layer_kind[1] = 0;
    midboss3_b_parts(b);
    explode(b->x, b->y, 100, 4, 6);
    explode(b->x + b->layer_dx[0], b->y + b->layer_dy[0], 40, 0, 2);
    explode(b->x + old_dx1, b->y + old_dy1, 40, 0, 2);
    midboss3_b_shape(b);
    become_second_form(b);   // the heading is not snapped: it keeps 896
}

// Cruise beside the ship, then charge at where it was, brake, and cruise again.
void midboss3_b_steer(GameObject* b, const StationRow& r) {
    if (b->work[6] == CRUISE) {
        steer_to_station(b, r, false, kSteerEvery);
        b->work[3] += 1;
        return;
    }
    const int32_t cx = std::clamp(b->work[4], -px(game.half_width), px(game.half_width));
    const int32_t cy = std::clamp(b->work[5], -px(game.half_height), px(game.half_height));
    if (b->work[6] == CHARGE) {
        b->speed = std::min(b->speed + 1, kChargeTopSpeed);
        b->angle2 = turn_toward(kChargeTurn, angle_to(cx, cy, b->x, b->y), b->angle2);
        if (pixel_distance_truncating_points(cx, cy, b->x, b->y) <= kChargeReach) b->work[6] = BRAKE_CHARGE;
    } else {
        b->speed -= 2;
        if (b->speed <= 0) {
            b->work[6] = CRUISE;
            b->work[3] = 0;
        }
    }
}

void midboss3_b_move(GameObject* b) {
    if (station_phases(b, &b->angle2, kStation3B, midboss3_b_steer)) b->work[6] = CRUISE;
    const int32_t phase_before = b->work[0];
    station_leave(b, kStation3B, kStationFrames);
    if (phase_before == STATION && b->work[0] == BRAKE) b->work[6] = CRUISE;   // leaving ends a charge
    move_along(b, b->angle2);
    if (b->work[0] < BRAKE) {
        // it may be pushed further out on the left than on the right
        b->x = std::clamp(b->x, -px(game.half_width + 320), px(game.half_width + 240));
        b->y = std::clamp(b->y, -px(game.half_height + 240), px(game.half_height + 240));
    }
    if (b->work[0] == STATION && b->work[6] == CRUISE && b->work[3] >= kCruiseFrames) {
        b->work[6] = CHARGE;
        b->work[4] = player.x;
        b->work[5] = player.y;
        b->work[3] = 0;
    }
    boss_tick(b);
}

// ---- Parts of the stage-3 mid-boss ---------------------------------------------------------

bool owner_converted(const GameObject* p) { return p->parent && p->parent->type != 5; }

enum TurretMode : int32_t { TRACK = 0, SWING_OUT = 1, SWING_BACK = 2 };
constexpr int32_t kTrackFrames = 120;

void midboss3_turret_volley(GameObject* p) {
    const int32_t mx = rotate_x(p->angle, 0, -23, p->x);
    const int32_t my = rotate_y(p->angle, 0, -23, p->y);
    shoot(p->angle, 40, mx, my, 15);
    struct Side { int32_t turn, speed; };
    constexpr Side kFan[4] = {{-96, 20}, {-48, 30}, {48, 30}, {96, 20}};
    for (const Side& s : kFan) shoot(p->angle + s.turn, s.speed, mx, my, 0);
}

// Mine hatch: shut for 120 frames at first (80 later), open for 40, dropping mines when wide open.
enum HatchMode : int32_t { SHUT = 0, OPEN = 1 };
constexpr int32_t kHatchFull = 11;
constexpr int32_t kHatchShutFrames = 120, kHatchOpenFrames = 40;

// The spinner's rate by r = ticks mod 360: speeding up, holding, reversing, holding, stopping.
int32_t spin_change(int32_t r, int32_t rate) {
    if (r < 40) return rate + 1;
    if (r < 120) return rate;
    if (r < 200) return rate - 1;
    if (r < 280) return rate;
    if (r < 320) return rate + 1;
    return 0;
}

// ==== Stage 4 ===============================================================================

constexpr int32_t kMidboss4Threshold = 9000;
constexpr int32_t kBonusMax = 10;
constexpr int32_t kGunOpen = 3;
constexpr int32_t kSpiralSpokes[3] = {0, 341, 682};

void midboss4_steer(GameObject* b, const StationRow& r) { steer_to_station(b, r, false, kSteerEvery); }

void bonus_step(GameObject* b, int32_t t) {
    if (t % 300 == 50) b->work[6] = std::min(b->work[6] + 1, kBonusMax);
}

void spiral3(GameObject* b, int32_t x, int32_t y) {
    for (int32_t spoke : kSpiralSpokes) shoot(b->work[5] + spoke, b->work[6] + 20, x, y, 24);
}

// Ring bursts: armed by work[4] = 1, one ring every third tick for 16 steps.
void ring_burst(GameObject* b, int32_t t, int32_t x, int32_t y) {
    if (b->work[4] <= 0 || t % 3 != 0) return;
    ring16(b->work[6] + 36, x, y, 12);
    b->work[4] += 1;
    if (b->work[4] > 16) b->work[4] = 0;
}

// The first form's gun counter (work[3]) opens the gun and gates the spiral; the rings and the
// spiral's turn follow the 300-frame cycle.
void midboss4_weapons(GameObject* b) {
    const int32_t t = b->ticks;
    const int32_t cycle = t % 300;
    bonus_step(b, t);
    if (cycle < 130) {
        if (b->work[3] < 26) b->work[5] += 5;
        if (on_period(b, fire_period(8)) && ++b->work[3] > 26) b->work[3] = 0;
        if (on_period(b, fire_period(50))) ring16(b->work[6] + 36, b->x - px(21), b->y + px(6), 12);
        b->work[4] = 0;
    }
    b->work[3] += 1;
    if (b->work[3] > 26) b->work[3] = 25;   // it rests at 25..26 until a period wraps it
    if (cycle > 169) {
        if (b->work[3] < 26) b->work[5] = wrap_angle(b->work[5] - 5);
        if (on_period(b, fire_period(8)) && ++b->work[3] > 26) b->work[3] = 0;
        if (on_period(b, fire_period(80))) b->work[4] = 1;
        ring_burst(b, t, b->x - px(21), b->y + px(6));
    }
    if (t % short_period() == 0 && b->work[3] <= 23 && b->layer_frame[0] == kGunOpen)
        spiral3(b, b->x + b->layer_dx[0], b->y + b->layer_dy[0]);
    if (b->work[3] < 24) {
        if (t % 3 == 0) b->layer_frame[0] = std::min(b->layer_frame[0] + 1, kGunOpen);
    } else if (t % 4 == 0) {
        b->layer_frame[0] = std::max(b->layer_frame[0] - 1, 0);
    }
}

void midboss4_convert(GameObject* b) {
    // the body moves; its boxes stay where they were on the screen
    b->x -= px(8);
    b->y += px(32);
    b->box1_dx = b->box2_dx = 8;
    b->box1_dy = b->box2_dy = -32;
    constexpr int32_t kCells[4] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) set_layer(b, i, 0, kCells[i], 512, 10, -5);
    b->anim_frame = 0;
    become_second_form(b);
    b->angle2 = snap_heading(b->angle2);
}

// The second form's pieces once it has opened: two plates, the gun and the engine.
struct LayerRow { int32_t kind, frame, dx, dy; };
constexpr LayerRow kMidboss4BLayers[4] = {{6, 0, 17, 41}, {6, 1, 8, -31}, {5, 0, -11, -4}, {6, 2, 1, 3}};
constexpr int32_t kOpenedFrame = 4;
constexpr int kGunLayer = 2;
// The pieces bob as one: heights by T mod 32, four ticks per row.
constexpr int32_t kBobHeights[8][4] = {
    {43, -33, -6, 1}, {42, -32, -5, 2}, {41, -31, -4, 3}, {40, -30, -3, 4},
    {39, -29, -2, 5}, {40, -30, -3, 4}, {41, -31, -4, 3}, {42, -32, -5, 2},
};

void midboss4_b_open(GameObject* b) {
    if (b->anim_frame >= kOpenedFrame || b->ticks % 8 != 0) return;
    b->anim_frame += 1;
    if (b->anim_frame < kOpenedFrame) return;
    for (int i = 0; i < 4; ++i) {
        const LayerRow& l = kMidboss4BLayers[i];
        set_layer(b, i, l.kind, l.frame, 512, l.dx, l.dy);
    }
    b->box1_hw = 53;
    b->box1_hh = 21;
    b->box1_dx = 5;
    b->box1_dy = -30;
    b->box2_hw = 21;
    b->box2_hh = 62;
    b->box2_dx = 17;
    b->box2_dy = 5;
}

void midboss4_b_animate(GameObject* b) {
    const int32_t t = b->ticks;
    if (t % 8 == 0) b->layer_frame[3] = b->layer_frame[3] >= 5 ? 2 : b->layer_frame[3] + 1;
    for (int i = 0; i < 4; ++i) b->layer_dy[i] = px(kBobHeights[(t % 32) / 4][i]);
}

void gun_step(GameObject* b, int32_t t, int32_t dir) {
    if (t % 4 == 0) b->layer_frame[kGunLayer] = std::clamp(b->layer_frame[kGunLayer] + dir, 0, kGunOpen);
}

// Aimed fans from the gun: three, then four, alternately.
void midboss4_b_fan(GameObject* b, int32_t gx, int32_t gy, int32_t aim) {
    const int32_t speed = b->work[6] + 18;
    if (b->work[3] == 0) {
        for (int32_t d : {0, -64, 64}) shoot(aim + d, speed, gx, gy, 18);
    } else {
        for (int32_t d : {-96, -32, 32, 96}) shoot(aim + d, speed, gx, gy, 18);
    }
    b->work[3] ^= 1;
}

void midboss4_b_weapons(GameObject* b) {
    const int32_t t = b->ticks;
    const int32_t cycle = t % 200;
    const int32_t gx = b->x + b->layer_dx[kGunLayer], gy = b->y + b->layer_dy[kGunLayer];
    const int32_t aim = angle_to(player.x, player.y, b->x - px(20), b->y - px(10));
    bonus_step(b, t);
    if (cycle < 80) {
        gun_step(b, t, +1);
        b->work[5] += 7;
        if (on_period(b, fire_period(10))) spiral3(b, gx, gy);
        if (on_period(b, fire_period(24))) shoot(aim - 8, b->work[6] + 36, gx, gy, 18);
        b->work[4] = 0;
    } else if (cycle <= 119) {
        gun_step(b, t, -1);
    } else {
        gun_step(b, t, +1);
        b->work[5] = wrap_angle(b->work[5] - 7);
        if (on_period(b, fire_period(10))) spiral3(b, gx, gy);
        if (on_period(b, fire_period(90))) b->work[4] = 1;
        ring_burst(b, t, b->x + b->layer_dx[1] - px(23), b->y + b->layer_dy[1] + px(8));
        if (on_period(b, fire_period(32))) midboss4_b_fan(b, gx, gy, aim);
    }
}

// ==== Stage 5 ===============================================================================

constexpr int32_t kStation5Frames = 2560;
enum Stage5Part : uint32_t { BLADE_A = 6, DECK_GUN = 7, BLADE_B = 8, MAST = 9, BRIDGE = 10, TURRET5 = 11 };
constexpr int kDeckSlots = 9;
constexpr int32_t kSwayReach = 40959, kSwayStep5 = 512;   // the long ship's sway (sub-pixels)
constexpr int32_t kArrivalLine = 40;                       // pixels: it starts braking past here

// The long ship's row of blades and deck guns, its mast and its turret.
void midboss5_parts(GameObject* b) {
    for (int32_t k = 0; k < kDeckSlots; ++k)
        spawn_boss_part(&boss_part_list, BLADE_A, -687 + 80 * k, 28, k % 2 == 0 ? 512 : 768, b);
    for (int32_t k = 0; k < kDeckSlots; ++k)   // a deck gun carries its slot in its spawn angle
        spawn_boss_part(&boss_part_list, DECK_GUN, -688 + 80 * k, 14, k, b);
    for (int32_t k = 0; k < kDeckSlots; ++k)
        spawn_boss_part(&boss_part_list, BLADE_B, -687 + 80 * k, 28, k % 2 == 0 ? 768 : 512, b);
    spawn_boss_part(&boss_part_list, MAST, 0, 0, 512, b);
    spawn_boss_part(&boss_part_list, TURRET5, 61, -82, 512, b);
}

void midboss5_move(GameObject* b) {
    int32_t& base_x = b->work[3];
    switch (b->work[0]) {
    case ARRIVE:
        // it backs in along its heading and brakes once past the line
        if (b->x > px(kArrivalLine) && ++b->speed >= 0) {
            b->speed = 0;
            b->work[0] = STATION;
        }
        break;
    case STATION:
        b->speed = 0;
        b->work[4] += b->work[2];
        if (b->work[4] > kSwayReach) b->work[2] = -kSwayStep5;
        else if (b->work[4] < -kSwayReach) b->work[2] = kSwayStep5;
        break;
    default:
        base_x -= 4 * game.scroll_speed;   // left behind by the scroll
        break;
    }
    if (b->ticks > kStation5Frames && b->work[0] < BRAKE) b->work[0] = FLY_OFF;
    const int32_t a = wrap_angle(b->angle2);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    base_x += b->vx;
    b->y += b->vy;
    b->x = base_x + b->work[4];
    if (b->work[0] < BRAKE) {
        b->x = std::clamp(b->x, -px(game.half_width + 240), px(game.half_width + 240));
        b->y = std::clamp(b->y, -px(game.half_height + 240), px(game.half_height + 240));
    }
    boss_tick(b);
}

void midboss5_dies(GameObject* b) {
    b->state_timer += 1;
    if (b->state_timer == 2) {
        const int32_t bx = b->x + px(59), by = b->y - px(53);
        explode(bx, by, 100, 4, 6);
        for (int32_t i = 0; i < 5; ++i) explode(b->x - px(50) - i * px(110), b->y + px(29), 100, 4, 6);
        // the bridge breaks away and fights on; it keeps the ship's time
        if (GameObject* bridge = spawn_boss(&boss_list, kSecondFormType, bx, by, 512)) bridge->ticks = b->ticks;
    }
    if (b->state_timer == 3) b->state = STATE_DEAD;
}

// ---- The bridge (second form) ----------------------------------------------------------------

enum ArmState : int32_t { ARM_REST = 0, ARM_RAISE = 1, ARM_THROW = 2, ARM_RETURN = 3 };
constexpr int32_t kTurnLine = 450;      // pixels: past here it turns round
constexpr int32_t kReturnWait = 40;     // frames before it comes back
constexpr int32_t kReturnSpeed = 40;
constexpr int32_t kBrakeLine = 320;     // pixels: back on screen, it brakes

void midboss5_b_steer(GameObject* b, const StationRow& r) { steer_to_station(b, r, false, kSteerEvery); }

// Phase 0: a half loop out to the right, a wait, and the way back in.
void midboss5_b_arrive(GameObject* b) {
    if (b->work[1] == 0) {
        b->speed += 1;
        if (b->angle2 != 0) {
            b->angle2 += 8;
            if (b->angle2 >= 1024) b->angle2 = 0;
        }
        if (b->x > px(kTurnLine)) {
            b->work[1] = 1;
            b->angle2 = 512;
            b->speed = 0;
        }
        return;
    }
    if (b->work[2] < kReturnWait && ++b->work[2] == kReturnWait) b->speed = kReturnSpeed;
    if (b->work[2] >= kReturnWait && b->x < px(kBrakeLine) && --b->speed <= 0) b->work[0] = STATION;
}

void midboss5_b_move(GameObject* b) {
    if (b->work[0] == ARRIVE) midboss5_b_arrive(b);
    else station_phases(b, &b->angle2, kStation5B, midboss5_b_steer);   // work[6] is the arm here
    station_leave(b, kStation5B, kStation5Frames);
    move_along(b, b->angle2);
    if (b->work[0] == STATION) {
        b->x = std::clamp(b->x, -px(game.half_width + 240), px(game.half_width + 240));
        b->y = std::clamp(b->y, -px(game.half_height + 240), px(game.half_height + 240));
    }
    boss_tick(b);
}

// The arm (work[6] its angle, work[5] its state) winds up and throws a returning wheel.
void midboss5_b_arm(GameObject* b) {
    int32_t& angle = b->work[6];
    int32_t& state = b->work[5];
    if (b->work[0] != STATION) {
        angle = step_toward(angle, 512, 4);
        return;
    }
    if (b->ticks % fire_period(180) == 0) {
        state = ARM_RAISE;
        angle = 512;
        return;
    }
    switch (state) {
    case ARM_RAISE:
        angle += 16;
        if (angle > 768) state = ARM_THROW;
        break;
    case ARM_THROW:
        if (angle >= 512 && angle <= 576) shoot(512, 40, b->x - px(40), b->y, 35);
        angle -= 64;
        if (angle <= 256) state = ARM_RETURN;
        break;
    case ARM_RETURN:
        angle += 16;
        if (angle >= 512) {
            state = ARM_REST;
            angle = 512;
        }
        break;
    default:
        break;
    }
}

// Once round, it fits its turret and faces the other way (on the next call, once).
bool midboss5_b_fit_turret(GameObject* b) {
    if (b->work[1] != 1 || b->work[3] != 0) return false;
    b->work[3] = 1;
    spawn_boss_part(&boss_part_list, TURRET5, -12, -20, 512, b);
    b->box1_dx = -26;
    b->box2_dx = 36;
    return true;
}

// ---- Parts of the stage-5 mid-boss ---------------------------------------------------------

int32_t blade_rate(GameObject* p) {
    const GameObject* o = p->parent;
    int32_t mag;
    if (o->work[0] == ARRIVE) {
        p->work[4] = 36;
        mag = 36;
    } else if (o->work[0] == STATION) {
        p->work[4] = std::max(p->work[4] - 1, 18);
        mag = p->work[4];
    } else {
        return 0;
    }
    if (p->angle <= 512) return mag;
    if (p->angle >= 768) return -mag;
    return p->work[0];
}

// The turret's mode by r = ticks mod 600: up, hold, down, hold, up, then at rest.
int32_t turret_mode_change(int32_t r, int32_t mode) {
    if (r < 40) return mode + 1;
    if (r < 120) return mode;
    if (r < 200) return mode - 1;
    if (r < 280) return mode;
    if (r < 320) return mode + 1;
    return 0;
}

// Eight muzzles round the turret, the angle of each from the turret's own.
struct StarRay { int32_t turn, dx, dy, second_turn; };
constexpr StarRay kStar[8] = {
    {0, -16, 0, -1},     {-512, 16, 0, -1},  {256, 0, -16, -1},   {-256, 0, 16, -1},
    {128, -12, -12, 0},  {384, 12, -12, 0},  {-128, -12, 12, 0},  {-384, 12, 12, 0},
};

void star_volley(GameObject* p) {
    for (int shot = 0; shot < 2; ++shot) {
        const int32_t speed = 24 + shot;   // the second of each pair a touch faster
        for (const StarRay& r : kStar) {
            const int32_t a = p->angle + r.turn + (shot == 1 ? r.second_turn : 0);
            shoot(a, speed, rotate_x(p->angle, r.dy, r.dx, p->x), rotate_y(p->angle, r.dy, r.dx, p->y), 15);
        }
    }
    p->angle = wrap_angle(p->angle + 32);
}

}  // namespace

// ==== Behaviours =============================================================================

void midboss3(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        midboss3_set_up(b);
        return;
    }
    if (b->state == STATE_DEAD) return;
    if (b->hp <= kMidboss3Threshold) {
        midboss3_convert(b);
        return;
    }
    if (b->state == STATE_DYING) {
        b->state_timer += 1;
        if (b->state_timer == 2) explode(b->x, b->y, 100, 4, 6);
        if (b->state_timer == 3) b->state = STATE_DEAD;
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    station_phases(b, &b->angle2, kStation3, midboss3_steer);
    station_leave(b, kStation3, kStationFrames);
    // sideways only: the heading turns through up or down but the height never changes
    b->vx = b->speed * cos_table[wrap_angle(b->angle2)];
    b->vy = 0;
    b->x += b->vx;
    if (b->work[0] < BRAKE) b->x = std::clamp(b->x, -px(game.half_width + 240), px(game.half_width + 240));
    boss_tick(b);
    midboss3_sway(b);
}

void midboss3_b(GameObject* b) {
    game.script_hold = kHoldScript;
    // the core rises out of the wreck and stays up
    b->layer_dy[0] = std::max(b->layer_dy[0] - 1024, kCoreRiseLimit);
    if (b->state == STATE_NEW) {
        // only ever converted in place; a directly spawned one starts as the converted form would
        boss_set_up(b, kMidboss3B);
        set_layer(b, 0, 6, 0, 512, 21, 6);
        midboss3_b_shape(b);
        midboss3_b_parts(b);
        return;
    }
    if (b->state == STATE_DYING) {
        second_form_dies(b);
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    midboss3_b_move(b);
}

void midboss3_cover(GameObject* p) {
    if (owner_converted(p)) {
        p->state = STATE_DEAD;
        return;
    }
    if (!part_ready(p, 100)) return;
    place_on_owner(p);
    boss_tick(p);
}

void midboss3_turret(GameObject* p) {
    if (owner_converted(p)) {
        p->state = STATE_DEAD;
        return;
    }
    if (!part_ready(p, 100)) return;
    place_on_owner(p);
    boss_tick(p);
    const int32_t aim = angle_to(player.x, player.y, p->x, p->y);
    switch (p->work[6]) {
    case TRACK:
        p->angle = turn_toward(4, aim, p->angle);
        if (++p->work[2] > kTrackFrames) {
            p->work[6] = SWING_OUT;
            p->work[0] = wrap_angle(aim + 256);
            p->work[1] = wrap_angle(aim - 256);
            p->work[2] = 0;
        }
        break;
    case SWING_OUT:
        p->angle = turn_toward(8, p->work[0], p->angle);
        if (p->angle == p->work[0]) p->work[6] = SWING_BACK;
        break;
    default:
        p->angle = turn_toward(8, p->work[1], p->angle);
        if (p->angle == p->work[1]) p->work[6] = TRACK;
        break;
    }
    if (p->parent->work[0] != STATION) return;
    if (p->work[6] == TRACK && on_period(p, fire_period_d(25))) midboss3_turret_volley(p);
    if (p->work[6] == SWING_BACK && on_period(p, fire_period(15))) midboss3_turret_volley(p);
}

void midboss3_hatch(GameObject* p) {
    if (owner_converted(p)) {
        p->state = STATE_DEAD;
        return;
    }
    if (!part_ready(p, 100)) return;
    place_on_owner(p);
    boss_tick(p);
    int32_t& counter = p->work[0];
    int32_t& opening = p->work[1];
    if (p->work[2] == SHUT) {
        opening = std::max(opening - 1, 0);
        if (++counter > kHatchShutFrames) {
            counter = 0;
            opening = 0;
            p->work[2] = OPEN;
        }
    } else {
        opening = std::min(opening + 1, kHatchFull);
        if (++counter > kHatchOpenFrames) p->work[2] = SHUT;   // the counter runs on: later spells are shorter
    }
    p->anim_frame = opening / 4;
    if (opening > 10 && on_period(p, fire_period(8))) {
        shoot(0, 0, p->x + px(2), p->y + px(12), 22);
        shoot(0, 0, p->x + px(12), p->y + px(7), 22);
    }
}

void midboss3_spike(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 10);
    GameObject* o = p->parent;
    if (!o) return;
    p->angle = wrap_angle(p->angle + 32);
    // the spike is out, and cuts deeper, only while the core charges or brakes
    o->aux_y = 0;
    if (o->work[6] > 0) {
        p->scale = std::min(p->scale + 10, 100);
        o->aux_y = 2;
    } else {
        p->scale = std::max(p->scale - 10, 0);
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    p->anim_frame = (p->ticks + 1) % 4 < 2 ? 1 : 0;
    boss_tick(p);
}

void midboss3_flap(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    p->angle = std::max(p->angle - 64, 256);   // it folds down once and stays
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    place_on_owner(p);
    boss_tick(p);
}

void midboss3_spinner(GameObject* p) {
    if (!part_ready(p, 100)) return;
    place_on_owner(p);
    if (p->parent->work[0] != STATION) return;
    boss_tick(p);
    int32_t& rate = p->work[0];
    if (p->ticks % 2 == 0) rate = spin_change(p->ticks % 360, rate);
    p->angle = wrap_angle(p->angle + rate);
    if (rate == 0) {
        if (on_period(p, fire_period(5))) ring16(40, p->x, p->y, 4);
    } else if (on_period(p, fire_period(8))) {
        struct Arm { int32_t turn, dx, dy; };
        constexpr Arm kArms[4] = {{0, -8, 0}, {-512, 8, 0}, {256, 0, -8}, {-256, 0, 8}};
        for (const Arm& a : kArms)
            shoot(p->angle + a.turn, 15, rotate_x(p->angle, a.dy, a.dx, p->x), rotate_y(p->angle, a.dy, a.dx, p->y),
                  26);
    }
}

void midboss4(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        const int32_t spawn_angle = b->angle;
        boss_set_up(b, kMidboss4);
        b->angle2 = spawn_angle;
        set_layer(b, 0, 5, 0, 512, -19, 28);   // the gun; its cell is how far it has opened
        return;
    }
    if (b->state == STATE_DEAD) return;
    if (b->hp <= kMidboss4Threshold) {
        midboss4_convert(b);
        return;
    }
    if (b->state == STATE_DYING) {
        explode(b->x, b->y, 100, 4, 6);
        b->state_timer += 1;
        if (b->state_timer > 1) b->state = STATE_DEAD;
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    keep_station(b, &b->angle2, kStation4, midboss4_steer);
    if (b->work[0] == STATION) midboss4_weapons(b);
}

void midboss4_b(GameObject* b) {
    game.script_hold = kHoldScript;
    if (b->state == STATE_NEW) {
        // only ever converted in place; a directly spawned one starts as the converted form would
        const int32_t spawn_angle = b->angle;
        boss_set_up(b, kMidboss4B);
        for (int i = 0; i < 4; ++i) set_layer(b, i, 0, i == 0 ? 0 : i - 1, 512, 10, -5);
        b->angle2 = snap_heading(spawn_angle);
        return;
    }
    if (b->state == STATE_DYING) {
        second_form_dies(b);
        return;
    }
    if (b->state != STATE_ACTIVE || !boss_started(b)) return;
    if (b->work[0] == ARRIVE) {
        // it drifts to a stop and opens; only then does it take station
        b->speed = std::max(b->speed - 1, 0);
        if (b->speed == 0 && b->anim_frame >= kOpenedFrame) b->work[0] = STATION;
    } else {
        station_phases(b, &b->angle2, kStation4B, midboss4_steer);
    }
    station_leave(b, kStation4B, kStationFrames);
    move_along(b, b->angle2);
    if (b->work[0] < BRAKE) {
        b->x = std::clamp(b->x, -px(game.half_width + 240), px(game.half_width + 240));
        b->y = std::clamp(b->y, -px(game.half_height + 240), px(game.half_height + 240));
    }
    boss_tick(b);
    midboss4_b_open(b);
    if (b->work[0] >= STATION) midboss4_b_animate(b);
    if (b->work[0] == STATION) midboss4_b_weapons(b);
}

void midboss5(GameObject* b) {
    game.script_hold = kHoldScript;
    switch (b->state) {
    case STATE_NEW: {
        const int32_t spawn_angle = b->angle;
        if (game.boss_phase != 0) midboss5_parts(b);
        boss_set_up(b, kMidboss5);
        b->angle2 = spawn_angle;
        b->work[3] = b->x;           // the base x; the sway rides on it
        b->work[2] = -kSwayStep5;
        return;
    }
    case STATE_DYING:
        midboss5_dies(b);
        return;
    case STATE_ACTIVE:
        if (boss_started(b)) midboss5_move(b);
        return;
    default:
        return;
    }
}

void midboss5_b(GameObject* b) {
    game.script_hold = kHoldScript;
    if (midboss5_b_fit_turret(b)) return;
    switch (b->state) {
    case STATE_NEW: {
        const int32_t ticks = b->ticks;   // the broken-off bridge keeps the ship's time
        spawn_boss_part(&boss_part_list, BRIDGE, 0, 0, 512, b);
        boss_set_up(b, kMidboss5B);
        b->ticks = ticks;
        b->angle2 = 512;
        return;
    }
    case STATE_DYING:
        b->state_timer += 1;
        if (b->state_timer == 2) {
            spawn_boss(&boss_list, kEscapeCraftType, b->x, b->y, 512);
            explode(b->x, b->y, 100, 4, 6);
        }
        if (b->state_timer == 3) b->state = STATE_DEAD;
        return;
    case STATE_ACTIVE:
        if (!boss_started(b)) return;
        midboss5_b_move(b);
        midboss5_b_arm(b);
        return;
    default:
        return;
    }
}

void midboss5_blade(GameObject* p) {
    if (p->state == STATE_NEW) {
        const int32_t spawn_angle = p->angle;
        init_part(p, 100);
        const bool low = spawn_angle == 512;
        p->work[2] = (p->type == BLADE_A) == low ? -128 : 128;
    }
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    place_on_owner(p);
    bob(p, kBladeBob);
    p->y += p->work[1];
    p->work[0] = blade_rate(p);
    p->angle += p->work[0];   // not wrapped: it swings between about 512 and 768
    boss_tick(p);
}

void midboss5_deck_gun(GameObject* p) {
    if (p->state == STATE_NEW) {
        const int32_t slot = p->angle;
        init_part(p, 100);
        p->work[0] = slot;
        p->angle = 512;
        p->work[2] = slot % 2 == 1 ? 128 : -128;
    }
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    place_on_owner(p);
    bob(p, kBladeBob);
    p->y += p->work[1];
    boss_tick(p);
    if (p->parent->work[0] != STATION) return;
    const int32_t k = p->work[0];
    if (on_period(p, fire_period(72))) {
        // alternate guns fire their twin flak up, volley by volley
        if (p->work[6] < 5 && k % 2 == p->work[6] % 2) {
            spawn_shot_free(768, 16, &enemy_shot_list, p->x - px(9), p->y - px(15), 1, 0);
            spawn_shot_free(768, 16, &enemy_shot_list, p->x + px(9), p->y - px(15), 1, 0);
        }
        p->work[6] = (p->work[6] + 1) % 8;
    }
    if (on_period(p, fire_period(40))) {
        // one gun at a time down the deck fires a heavy round straight up
        if (k == p->work[5]) spawn_shot_free(768, 30, &enemy_shot_list, p->x, p->y - px(33), 18, 0);
        p->work[5] = (p->work[5] + 1) % 16;
    }
}

void midboss5_mast(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->work[2] = -256;
    }
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    place_on_owner(p);
    bob(p, kMastBob);
    const int32_t b = p->work[1];
    p->y += 3 * b / 4;
    set_layer(p, 0, 9, 0, 544, 60, -80);
    set_layer(p, 1, 9, 2, 512, 57, -59);
    set_layer(p, 2, 9, 4, 544, 60, -80);
    for (int i = 0; i < 3; ++i) p->layer_dx[i] += b / 3;
    boss_tick(p);
}

void midboss5_bridge(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->work[2] = -256;
    }
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    const GameObject* o = p->parent;
    place_on_owner(p);
    bob(p, kMastBob);
    const int32_t b = p->work[1];
    const int32_t blink = (p->ticks / 4) % 2;
    if (o->work[1] != 1) {
        set_layer(p, 0, 10, blink, 512, -60, 58);
        set_layer(p, 1, 9, 0, 512, 11, -21);
        set_layer(p, 2, 9, 2, 512, 0, 0);
        set_layer(p, 3, 9, 4, 512, 11, -21);
        p->layer_dx[0] += b / 3;
    } else {
        // turned round: the pieces face the other way and the arm follows the owner
        set_layer(p, 0, 10, 2 + blink, 512, 60, 58);
        set_layer(p, 1, 9, 1, 512, -11, -21);
        set_layer(p, 2, 9, 3, 512, 0, 0);
        set_layer(p, 3, 9, 5, o->work[6], -11, -21);
        p->layer_dx[0] += b / 3;
    }
    boss_tick(p);
}

void midboss5_turret(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->work[5] = 800;
        p->work[2] = -256;
    }
    if (p->state != STATE_ACTIVE || !p->parent || !boss_started(p)) return;
    const GameObject* o = p->parent;
    const bool on_long_ship = o->type == 5;
    p->work[5] = std::max(p->work[5] - 1, 0);
    place_on_owner(p);
    bob(p, kMastBob);
    if (on_long_ship) {
        p->x += p->work[1] / 3;
        p->y += 3 * p->work[1] / 4;
    }
    boss_tick(p);
    if (o->work[0] != STATION) return;
    if (p->ticks % 2 == 0) p->work[0] = turret_mode_change(p->ticks % 600, p->work[0]);
    if (p->work[0] == 0) {
        // aimed single shots, coming faster as the turret warms up
        if (on_period(p, fire_period_d(p->work[5] / 100 + 10))) {
            const int32_t scatter = game_rand() % 128 - 64;
            shoot(angle_to(player.x, player.y, p->x, p->y) + scatter, 24, p->x, p->y, 0);
        }
    } else if (on_period(p, fire_period(on_long_ship ? 36 : 24))) {
        star_volley(p);
    }
}
