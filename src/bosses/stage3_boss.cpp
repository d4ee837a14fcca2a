// The stage-3 boss: a wide flying fortress that tours five stations around the ship, one every
// 300 frames. Two side turrets fire aimed bursts, a triple-barrelled centre turret swings or aims,
// four corner hatches open to drop fliers, and right above the ship the bay opens and pours a
// column of fast shots straight down.
#include <algorithm>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"
#include "player/player.h"

namespace {

// ---- The body ----------------------------------------------------------------------------
enum Boss3Phase : int32_t { ARRIVING = 0, TOURING = 1 };
// Body fields.
enum Boss3Work { PHASE = 0, BAY_OPEN_FRAMES = 4, BAY_ATTACK = 5, STATION = 6 };

constexpr int32_t kArrivalSpeed = 20;
constexpr int32_t kArrivalHeading = 256;
constexpr int32_t kTurnStep = 8;
constexpr int32_t kSpeedPerPixel = 22;          // target speed: distance / 22 + 8
constexpr int32_t kSpeedFloor = 8;
constexpr int32_t kStationFrames = 300;
constexpr int32_t kStationCount = 5;
constexpr int32_t kBayStation = 5;
constexpr int32_t kBayAttackEvery = 200;
constexpr int32_t kBayStepFrames = 16;          // the bay opens one step every 16 frames
constexpr int32_t kBayCloseFrames = 8;          // and closes one every 8
constexpr int32_t kBayOpen = 3;
constexpr int32_t kBayFireFirst = 5;            // frames since fully open: fires 5..85
constexpr int32_t kBayFireLast = 85;
constexpr int32_t kBayAttackFrames = 90;        // the attack ends after 90 open frames
constexpr int32_t kBayFireEvery = 4;
constexpr int32_t kBayShotSpeed = 84;
constexpr uint32_t kBayShotType = 35;
constexpr int32_t kBayMuzzleDx = px(-11), kBayMuzzleDy = px(94);
constexpr int32_t kReachX = 300, kReachY = 220;   // where a station may lie (pixels)

// The five stations (pixels). Stations that follow the ship are offsets from its x and are
// kept within reach; the others are fixed points at the right edge.
struct Station {
    bool follows_ship;
    int32_t tx;
    int32_t ty;
};
constexpr Station kStations[kStationCount] = {
    {true, 240, -kReachY},   // ahead of the ship, at the top
    {false, 300, 0},         // back at the right edge
    {true, 120, kReachY},    // ahead of the ship, at the bottom
    {false, 300, 0},
    {true, 0, -kReachY},     // right above the ship: the bay attack
};

// Parts at their mounting points (pixels), all facing 512, in the order they are bolted on.
struct Mount { uint32_t type; int32_t dx, dy; };
constexpr uint32_t kCentreTurret = 1, kSideTurret = 2, kBayDoors = 3;
constexpr uint32_t kHatchLowL = 13, kHatchLowR = 14, kHatchHighL = 15, kHatchHighR = 16;
constexpr Mount kBoss3Parts[8] = {
    {kCentreTurret, 2, -12}, {kSideTurret, -98, -11}, {kSideTurret, 106, -11}, {kBayDoors, -11, 54},
    {kHatchLowL, -122, 35},  {kHatchLowR, 125, 35},   {kHatchHighL, -121, -51}, {kHatchHighR, 126, -51},
};

// The four hatch lids drawn on the body; the hatches move their cells.
struct LayerRow { int32_t kind, frame, dx, dy; };
constexpr LayerRow kBoss3Layers[4] = {
    {1, 0, px(-121), px(34)},
    {1, 4, px(124), px(34)},
    {10, 0, px(-120), px(-51)},
    {10, 4, px(125), px(-51)},
};

// Where it blows up: three centres 128 pixels apart, flashes at the two wings.
constexpr BossDeathShape kBoss3Death = {3, {-128, 0, 128}, 2, {-128, 128, 0}};

bool every(const GameObject* r, int32_t period) { return r->ticks % period == 0; }

int32_t station_of(const GameObject* boss) { return boss ? boss->work[STATION] : 0; }

void boss3_set_up(GameObject* b) {
    stage_boss_arrives();
    for (const Mount& m : kBoss3Parts) spawn_boss_part(&boss_part_list, m.type, m.dx, m.dy, 512, b);
    b->hp = b->score = kBossFullEnergy[3];
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->box1_hw = 206;
    b->box1_hh = 25;
    b->box1_dx = -15;
    b->box1_dy = -3;
    b->box2_hw = 127;
    b->box2_hh = 42;
    b->box2_dx = -14;
    b->box2_dy = -3;
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kArrivalSpeed;
    for (int32_t& w : b->work) w = 0;
    b->angle = 512;
    b->angle2 = kArrivalHeading;
    for (int i = 0; i < 4; ++i) {
        b->layer_kind[i] = kBoss3Layers[i].kind;
        b->layer_frame[i] = kBoss3Layers[i].frame;
        b->layer_angle[i] = 512;
        b->layer_dx[i] = kBoss3Layers[i].dx;
        b->layer_dy[i] = kBoss3Layers[i].dy;
    }
    game.boss_scratch = 0;
}

// The station's point in pixels.
void station_point(int32_t station, int32_t* tx, int32_t* ty) {
    const Station& s = kStations[std::clamp(station, 1, kStationCount) - 1];
    if (!s.follows_ship) {
        *tx = s.tx;
        *ty = s.ty;
        return;
    }
    *tx = std::clamp(player.x / 1024 + s.tx, -kReachX, kReachX);
    *ty = std::clamp(s.ty, -kReachY, kReachY);
}

void boss3_steer(GameObject* b) {
    if (b->work[PHASE] == ARRIVING) {
        b->speed = 0;
        b->work[PHASE] = TOURING;
        b->work[STATION] = 1;
    }
    int32_t tx = 0, ty = 0;
    station_point(b->work[STATION], &tx, &ty);
    const int64_t dx = tx - b->x / 1024, dy = ty - b->y / 1024;
    const int32_t target_speed = isqrt(dx * dx + dy * dy) / kSpeedPerPixel + kSpeedFloor;
    if (b->ticks % 2 == 0) boss_speed_toward(b, target_speed);
    b->angle2 = turn_toward(kTurnStep, angle_to(px(tx), px(ty), b->x, b->y), b->angle2);
}

// Right above the ship the bay opens step by step, pours its column for 80 frames and closes;
// an attack once begun runs to its end, even past the station's change.
void boss3_bay(GameObject* b) {
    int32_t& open_frames = b->work[BAY_OPEN_FRAMES];
    int32_t& attack = b->work[BAY_ATTACK];
    int32_t& bay = game.boss_scratch;
    if (attack == 1) {
        if (every(b, kBayStepFrames)) bay = std::min(bay + 1, kBayOpen);
        if (bay == kBayOpen) open_frames += 1;
        if (open_frames >= kBayFireFirst && open_frames <= kBayFireLast && every(b, kBayFireEvery))
            spawn_shot_free(256, kBayShotSpeed, &enemy_shot_list, b->x + kBayMuzzleDx, b->y + kBayMuzzleDy,
                            kBayShotType, 0);
        if (open_frames >= kBayAttackFrames) attack = 0;
    } else {
        open_frames = 0;
        if (every(b, kBayCloseFrames)) bay = std::max(bay - 1, 0);
    }
}

void boss3_act(GameObject* b) {
    b->state_timer = 1;
    boss3_steer(b);
    boss_move_along_heading(b);
    boss_tick(b);
    if (every(b, kStationFrames)) b->work[STATION] = b->work[STATION] % kStationCount + 1;
    if (b->work[STATION] == kBayStation && every(b, kBayAttackEvery)) b->work[BAY_ATTACK] = 1;
    boss3_bay(b);
}

// ---- The turrets -------------------------------------------------------------------------
// Centre turret fields.
enum CentreWork { SWING = 3, SWING_STEP = 4 };
constexpr int32_t kCentreSwingStep = 6;
constexpr int32_t kCentreSwingReach = 256;      // the swing turns back at +256 and below -255
constexpr int32_t kCentreSettleStep = 4;
constexpr int32_t kCentreAimStep = 4;
constexpr int32_t kSwingStation = 2;
constexpr int32_t kCentreCycle = 360;           // away from the swing it fires in frames 201..359
constexpr int32_t kCentreQuiet = 200;
constexpr int32_t kCentreSwingPeriod = 12, kCentreAimPeriod = 24;
constexpr int32_t kCentreShotSpeed = 24;
constexpr uint32_t kTurretShot = 2;
struct Muzzle { int32_t dx, dy; };
constexpr Muzzle kCentreBarrels[3] = {{-14, -16}, {-16, 0}, {-14, 16}};

// The swing eases back to straight.
int32_t settle(int32_t swing) {
    if (swing > 0) return std::max(swing - kCentreSettleStep, 0);
    return std::min(swing + kCentreSettleStep, 0);
}

void centre_turret_act(GameObject* p) {
    const GameObject* boss = p->parent;
    p->angle2 = turn_toward(kCentreAimStep, angle_to(player.x, player.y, p->x, p->y), p->angle2);
    p->angle = wrap_angle(p->angle2 + p->work[SWING]);
    boss_tick(p);
    int32_t period = 0;
    if (station_of(boss) == kSwingStation) {
        p->work[SWING] += p->work[SWING_STEP];
        if (p->work[SWING] >= kCentreSwingReach || p->work[SWING] < -(kCentreSwingReach - 1))
            p->work[SWING_STEP] = -p->work[SWING_STEP];
        period = fire_period(kCentreSwingPeriod);
    } else {
        p->work[SWING] = settle(p->work[SWING]);
        if (p->ticks % kCentreCycle <= kCentreQuiet) return;
        period = fire_period(kCentreAimPeriod);
    }
    if (!every(p, period)) return;
    for (const Muzzle& m : kCentreBarrels)
        spawn_shot_free(p->angle, kCentreShotSpeed, &enemy_shot_list, rotate_x(p->angle, m.dy, m.dx, p->x),
                        rotate_y(p->angle, m.dy, m.dx, p->y), kTurretShot, 0);
}

// Side turret fields.
enum SideWork { BURST_SPEED = 3, BURST_PAIRS = 4, BURSTING = 5 };
constexpr int32_t kSideAimStep = 4;
constexpr int32_t kSideCycle = 400;             // away from station 2 it fires in frames 161..399
constexpr int32_t kSideQuiet = 160;
constexpr int32_t kBurstFirstSpeed = 16;
constexpr int32_t kBurstSpeedStep = 6;
constexpr int32_t kBurstPairs = 5;
constexpr int32_t kBurstGapEvery = 6;           // no pair on frames where ticks mod 6 is 0
constexpr Muzzle kSideBarrels[2] = {{-4, -6}, {-4, 6}};

// How each station triggers the side turrets' bursts: base period, and whether only in the
// firing window of every 400 frames (period 0: silent).
struct SideTrigger { int32_t period; bool windowed; };
constexpr SideTrigger kSideTriggers[kStationCount] = {
    {120, true}, {60, false}, {0, false}, {120, true}, {120, true},
};

bool side_triggers(const GameObject* p, int32_t station) {
    if (station < 1 || station > kStationCount) return false;
    const SideTrigger& t = kSideTriggers[station - 1];
    if (t.period == 0) return false;
    if (t.windowed && p->ticks % kSideCycle <= kSideQuiet) return false;
    return every(p, fire_period(t.period));
}

void side_turret_act(GameObject* p) {
    p->angle = turn_toward(kSideAimStep, angle_to(player.x, player.y, p->x, p->y), p->angle);
    boss_tick(p);
    if (side_triggers(p, station_of(p->parent))) {
        p->work[BURST_SPEED] = kBurstFirstSpeed;
        p->work[BURSTING] = 1;
    }
    if (p->work[BURSTING] != 1 || p->ticks % kBurstGapEvery == 0) return;
    for (const Muzzle& m : kSideBarrels)
        spawn_shot_free_plain(p->angle, p->work[BURST_SPEED], &enemy_shot_list, rotate_x(p->angle, m.dy, m.dx, p->x),
                              rotate_y(p->angle, m.dy, m.dx, p->y), kTurretShot);
    p->work[BURST_PAIRS] += 1;
    p->work[BURST_SPEED] += kBurstSpeedStep;
    if (p->work[BURST_PAIRS] >= kBurstPairs) {
        p->work[BURST_PAIRS] = 0;
        p->work[BURSTING] = 0;
    }
}

// ---- The hatches -------------------------------------------------------------------------
// Hatch fields.
enum HatchWork { OPEN_FRAMES = 4, OPENING = 5 };
constexpr int32_t kLidOpen = 3;
constexpr int32_t kLidStepGapEvery = 6;         // the lid holds on frames where ticks mod 6 is 0
constexpr int32_t kLidHeldOpen = 20;
constexpr uint32_t kDropperB = 13, kDropperC = 14;

// What a hatch drops, from which side, which body layer shows its lid, and how often it opens
// at each station (0: shut there).
struct HatchRow {
    uint32_t dropper;
    int32_t side;
    int layer;
    int32_t lid_cell;
    int32_t every_at[kStationCount];
};
constexpr HatchRow kHatches[4] = {
    {kDropperB, 0, 0, 0, {60, 0, 0, 120, 0}},
    {kDropperB, 1, 1, 4, {60, 0, 0, 120, 0}},
    {kDropperC, 0, 2, 0, {0, 0, 60, 0, 0}},
    {kDropperC, 1, 3, 4, {0, 0, 60, 0, 0}},
};

void move_lid(GameObject* p) {
    const bool step = p->ticks % kLidStepGapEvery != 0;
    if (p->work[OPENING] == 1) {
        if (step && p->anim_frame < kLidOpen) p->anim_frame += 1;
        if (p->anim_frame == kLidOpen) {
            p->work[OPEN_FRAMES] += 1;
            if (p->work[OPEN_FRAMES] > kLidHeldOpen) p->work[OPENING] = 0;
        }
    } else {
        p->work[OPEN_FRAMES] = 0;
        if (step && p->anim_frame > 0) p->anim_frame -= 1;
    }
}

void hatch(GameObject* p, const HatchRow& row) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    boss_tick(p);
    GameObject* boss = p->parent;
    const int32_t station = station_of(boss);
    if (station >= 1 && station <= kStationCount) {
        const int32_t period = row.every_at[station - 1];
        if (period > 0 && every(p, period)) {
            spawn_boss(&boss_list, row.dropper, p->x, p->y, row.side);
            p->work[OPENING] = 1;
        }
    }
    move_lid(p);
    if (boss) boss->layer_frame[row.layer] = p->anim_frame + row.lid_cell;
}

// ---- The droppers ------------------------------------------------------------------------
// A dropper is the open hatch itself: it rides on the boss by the position the boss publishes,
// lets its flier out after 20 frames and is gone.
enum DropperWork { RIDE_DX = 1, RIDE_DY = 2 };
constexpr int32_t kDropperFall = 2048;
constexpr int32_t kDropperFrames = 20;
constexpr int32_t kDropperAnimEvery = 4;
struct DropperRow {
    uint32_t flier;
    int32_t dx[2], dy[2];   // left (angle 0) and right (angle 1) hatch
};
constexpr DropperRow kDropperBRow = {27, {-123, 121}, {29, 29}};
constexpr DropperRow kDropperCRow = {28, {-106, 106}, {-51, -51}};

void dropper(GameObject* b, const DropperRow& row) {
    switch (b->state) {
    case STATE_NEW: {
        const int side = b->angle != 0 ? 1 : 0;
        b->state = STATE_ACTIVE;
        b->hp = 0;
        b->delay = 0;
        b->vy = kDropperFall;
        b->scale = 98;   // never hit, never harmful
        b->score = 0;
        b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
        b->work[RIDE_DX] = row.dx[side];
        b->work[RIDE_DY] = row.dy[side];
        b->angle = 512;
        break;
    }
    case STATE_ACTIVE:
        b->x = game.spawn_gate[0] + px(b->work[RIDE_DX]);
        b->y = game.spawn_gate[1] + px(b->work[RIDE_DY]);
        if (!boss_started(b)) return;
        boss_tick(b);
        if (every(b, kDropperAnimEvery)) b->anim_frame = b->anim_frame >= 3 ? 0 : b->anim_frame + 1;
        if (b->ticks == kDropperFrames) {
            spawn_enemy(&enemy_list, row.flier, b->x, b->y, 512);
            b->state = STATE_DEAD;
        }
        break;
    case STATE_DYING: b->state = STATE_DEAD; break;
    default: break;
    }
}

}  // namespace

// ---- Behaviours ------------------------------------------------------------------------------

void stage3_boss(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: boss3_set_up(b); break;
    case STATE_ACTIVE: boss3_act(b); break;
    case STATE_DYING:
        if (stage_boss_dying(b, kBoss3Death)) b->state = STATE_DEAD;
        break;
    default: break;
    }
    // its droppers and the bay's column ride on these
    game.spawn_gate[0] = b->x;
    game.spawn_gate[1] = b->y;
}

void boss3_centre_turret(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->work[SWING_STEP] = kCentreSwingStep;
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    centre_turret_act(p);
}

void boss3_side_turret(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    side_turret_act(p);
}

void boss3_bay_doors(GameObject* p) {
    if (p->state == STATE_NEW) {
        p->state = STATE_ACTIVE;
        p->scale = 100;
        p->trail = 2;
        p->anim_tick = p->anim_frame = p->ticks = p->state_timer = 0;
        p->speed = 0;
        p->angle = 512;
    }
    // the doors go the moment the boss is spent
    if (p->parent && p->parent->hp <= 0) {
        p->state = STATE_DEAD;
        return;
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    p->angle = 512;
    boss_tick(p);
    p->anim_frame = game.boss_scratch;
}

void boss3_hatch_low_l(GameObject* p) { hatch(p, kHatches[0]); }
void boss3_hatch_low_r(GameObject* p) { hatch(p, kHatches[1]); }
void boss3_hatch_high_l(GameObject* p) { hatch(p, kHatches[2]); }
void boss3_hatch_high_r(GameObject* p) { hatch(p, kHatches[3]); }

void dropper_b(GameObject* b) { dropper(b, kDropperBRow); }
void dropper_c(GameObject* b) { dropper(b, kDropperCRow); }
