// The stage-5 boss: a long battleship that rises from below and works through four stations
// every 400 frames. Three turrets ride on its hull and can be shot off; an emitter at its stern
// spins out spirals (twice as thick once two turrets are gone); bays on its belly drop drones on
// a ship below them; a launcher opens at the low station, rear guns fire backwards at the two
// upper stations, and at the middle station it lines its nose up with the ship and fires a beam.
#include <algorithm>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"
#include "core/sound.h"
#include "player/player.h"

namespace {

// ---- The body ----------------------------------------------------------------------------
enum Boss5Phase : int32_t { ARRIVING = 0, MOVING = 1 };
// work[] of the boss.
enum Boss5Work { PHASE = 0, BOB = 1, BOB_STEP = 2, LAUNCHING = 3, BEAM_FRAMES = 4, BEAM_ON = 5, STATION = 6 };
enum Station : int32_t { LOW_STATION = 1, NOSE_STATION = 2, MIDDLE_STATION = 3, HIGH_STATION = 4 };
// Spare layers of the boss hold three of its values (their kinds stay 0, so nothing is drawn).
constexpr int kReadyLayer = 2;      // layer_angle: 1 once it has come up far enough to open fire
constexpr int kTurretLayer = 2;     // layer_frame: the turret counter, 2 with all three turrets on
constexpr int kNoseLayer = 3;       // layer_frame: frames spent at the nose station

constexpr int32_t kArrivalSpeed = 20;
constexpr int32_t kArrivalHeading = 768;   // straight up
constexpr int32_t kReadyDepth = px(210);   // turrets and launcher wait until it is above this
constexpr int32_t kStationFrames = 400;
constexpr int32_t kStationCount = 4;
constexpr int32_t kTurn = 8;
constexpr int32_t kSpeedDivisor = 30;      // wanted speed = distance / 30 + 6
constexpr int32_t kSpeedBase = 6;
constexpr int32_t kStationReach = px(360); // stations sit this far right of the ship
constexpr int32_t kStationDepthLimit = px(220);
constexpr int32_t kBobStep = 128;
constexpr int32_t kBobLimit = 3071;
constexpr int32_t kStartTurrets = 2;       // the counter goes 2, 1, 0 as turrets fall

// Where each station takes it: x follows the ship (capped) or is fixed; y is fixed or follows
// the ship (only the nose station, which is not kept within the depth limit).
struct StationRow {
    bool x_follows;
    int32_t x;   // pixels: the cap when following, else the place
    bool y_follows;
    int32_t y;   // pixels: the offset from the ship when following, else the place
};
constexpr StationRow kStations[kStationCount] = {
    {true, 120, false, 180},   // low: the launcher
    {true, 200, true, -83},    // nose lined up with the ship
    {false, 60, false, 0},     // middle: slow rear guns, bays
    {true, 120, false, -180},  // high: fast rear guns, bays
};

// The upper hull and the launcher, before the bob is added.
struct LayerRow { int32_t kind, frame, dx, dy; };
constexpr LayerRow kHull = {1, 0, px(67), px(-52)};
constexpr LayerRow kLauncher = {1, 1, px(94), px(-66)};
constexpr int32_t kLauncherShut = 1, kLauncherOpen = 4;
constexpr int32_t kLauncherPeriodBase = 60, kLauncherPeriodPerTurret = 40;
constexpr int32_t kLauncherMuzzleDx = px(-18), kLauncherMuzzleDy = px(-8);
constexpr uint32_t kLauncherShot = 22;

constexpr int32_t kRearGunDx = px(181);
constexpr int32_t kRearGunUpperDy = px(61), kRearGunLowerDy = px(89);
constexpr int32_t kRearGunSpeed = 36;
constexpr uint32_t kRearGunShot = 16;
constexpr int32_t kRearGunPeriodMiddle = 120, kRearGunPeriodHigh = 40;

constexpr int32_t kNoseDx = px(-218), kNoseDy = px(95);
constexpr int32_t kBeamStarts[2] = {50, 240};   // frames into the nose station
constexpr int32_t kBeamWarningFrames = 29;     // a thin sighting line first, then the beam
constexpr int32_t kBeamLastFrame = 119;
constexpr int32_t kBeamSpeed = 84;
constexpr uint32_t kBeamSighting = 51, kBeamShot = 36;

// Parts and tethered turrets (offsets in pixels). The bays carry their number as the angle.
struct Mount { int32_t dx, dy, angle; };
constexpr uint32_t kBayType = 3, kSpinnerType = 4;
constexpr Mount kBays[3] = {{-141, 98, 1}, {-107, 98, 2}, {-73, 98, 3}};
constexpr Mount kSpinner = {127, 38, 512};
constexpr uint32_t kTurretType = 17;
// An odd angle marks the turret on the stern that faces backwards.
constexpr Mount kTurrets[3] = {{-135, 1, 512}, {-56, -8, 512}, {133, -19, 511}};

int32_t& boss_ready(GameObject* b) { return b->layer_angle[kReadyLayer]; }
int32_t& turret_counter(GameObject* b) { return b->layer_frame[kTurretLayer]; }
int32_t& nose_frames(GameObject* b) { return b->layer_frame[kNoseLayer]; }

const StationRow& station_row(int32_t station) { return kStations[std::clamp(station, 1, kStationCount) - 1]; }

void set_layer(GameObject* b, int i, const LayerRow& row) {
    b->layer_kind[i] = row.kind;
    b->layer_frame[i] = row.frame;
    b->layer_angle[i] = 512;
    b->layer_dx[i] = row.dx;
    b->layer_dy[i] = row.dy;
}

void boss5_set_up(GameObject* b) {
    stage_boss_arrives();
    for (const Mount& m : kBays) spawn_boss_part(&boss_part_list, kBayType, m.dx, m.dy, m.angle, b);
    spawn_boss_part(&boss_part_list, kSpinnerType, kSpinner.dx, kSpinner.dy, kSpinner.angle, b);
    for (const Mount& m : kTurrets) {
        // the turrets are boss-list records so the ship's shots can reach them
        if (GameObject* t = spawn_boss(&boss_list, kTurretType, b->x, b->y, m.angle)) {
            t->parent = b;
            t->vx = m.dx;
            t->vy = m.dy;
        }
    }
    b->hp = b->score = kBossFullEnergy[5];
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->box1_hw = 30;
    b->box1_hh = 111;
    b->box1_dx = 68;
    b->box1_dy = 3;
    b->box2_hw = 204;
    b->box2_hh = 43;
    b->box2_dx = 15;
    b->box2_dy = 60;
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kArrivalSpeed;
    for (int32_t& w : b->work) w = 0;
    b->work[BOB_STEP] = kBobStep;
    b->angle = 512;
    b->angle2 = kArrivalHeading;
    set_layer(b, 0, kHull);
    set_layer(b, 1, kLauncher);
    boss_ready(b) = 0;
    turret_counter(b) = kStartTurrets;
    nose_frames(b) = 0;
}

void boss5_steer(GameObject* b) {
    if (b->y < kReadyDepth) boss_ready(b) = 1;
    const int32_t station = b->work[STATION];
    const StationRow& row = station_row(station);
    const int32_t tx = row.x_follows ? std::min(player.x + kStationReach, px(row.x)) : px(row.x);
    const int32_t ty = row.y_follows ? player.y + px(row.y)
                                     : std::clamp(px(row.y), -kStationDepthLimit, kStationDepthLimit);
    if (station == NOSE_STATION) nose_frames(b) += 1;
    else nose_frames(b) = 0;
    const int32_t wanted = pixel_distance_truncating_points(tx, ty, b->x, b->y) / kSpeedDivisor + kSpeedBase;
    if (b->ticks % 2 == 0) boss_speed_toward(b, wanted);
    b->angle2 = turn_toward(kTurn, angle_to(tx, ty, b->x, b->y), b->angle2);
}

// The hull and launcher bob together, a sub-pixel step a frame within three pixels.
void boss5_bob(GameObject* b) {
    b->layer_dy[0] = b->work[BOB] + kHull.dy;
    b->layer_dy[1] = b->work[BOB] + kLauncher.dy;
    b->work[BOB] += b->work[BOB_STEP];
    if (b->work[BOB] > kBobLimit) b->work[BOB_STEP] = -kBobStep;
    if (b->work[BOB] < -kBobLimit) b->work[BOB_STEP] = kBobStep;
}

// At the low station the launcher opens and fires; fewer turrets, quicker launches.
void boss5_launcher(GameObject* b) {
    int32_t& lid = b->layer_frame[1];
    const int32_t period = fire_period_d(turret_counter(b) * kLauncherPeriodPerTurret + kLauncherPeriodBase);
    if (b->work[STATION] == LOW_STATION && boss_ready(b) > 0 && b->ticks % period == 0) b->work[LAUNCHING] = 1;
    const bool step = b->ticks % 4 == 0;
    if (b->work[LAUNCHING] == 1) {
        if (step) lid = std::min(lid + 1, kLauncherOpen);
        if (lid == kLauncherOpen) {
            spawn_shot_free(512, 0, &enemy_shot_list, b->x + b->layer_dx[1] + kLauncherMuzzleDx,
                            b->y + b->layer_dy[1] + kLauncherMuzzleDy, kLauncherShot, 0);
            b->work[LAUNCHING] = 0;
        }
    } else if (step) {
        lid = std::max(lid - 1, kLauncherShut);
    }
}

void boss5_rear_guns(GameObject* b) {
    int32_t period = 0;
    if (b->work[STATION] == MIDDLE_STATION) period = fire_period_d(kRearGunPeriodMiddle);
    if (b->work[STATION] == HIGH_STATION) period = fire_period_d(kRearGunPeriodHigh);
    if (period == 0 || b->ticks % period != 0) return;
    for (int32_t dy : {kRearGunUpperDy, kRearGunLowerDy})
        spawn_shot_free(0, kRearGunSpeed, &enemy_shot_list, b->x + kRearGunDx, b->y + dy, kRearGunShot, 0);
}

void boss5_nose_beam(GameObject* b) {
    for (int32_t start : kBeamStarts) {
        if (nose_frames(b) == start) {
            b->work[BEAM_ON] = 1;
            b->work[BEAM_FRAMES] = 0;
        }
    }
    if (b->work[BEAM_ON] != 1) return;
    b->work[BEAM_FRAMES] += 1;
    if (b->work[BEAM_FRAMES] > kBeamLastFrame) {
        b->work[BEAM_ON] = 0;
        return;
    }
    const uint32_t type = b->work[BEAM_FRAMES] <= kBeamWarningFrames ? kBeamSighting : kBeamShot;
    if (b->ticks % 4 == 0)
        spawn_shot_free(512, kBeamSpeed, &enemy_shot_list, b->x + kNoseDx, b->y + kNoseDy, type, 0);
}

void boss5_act(GameObject* b) {
    b->state_timer = 1;
    if (b->work[PHASE] == ARRIVING) {
        b->speed = 0;
        b->work[PHASE] = MOVING;
        b->work[STATION] = LOW_STATION;
    }
    boss5_steer(b);
    boss_move_along_heading(b);
    boss5_bob(b);
    boss_tick(b);
    if (b->ticks % kStationFrames == 0) b->work[STATION] = b->work[STATION] % kStationCount + 1;
    turret_counter(b) = std::max(turret_counter(b), 0);
    boss5_launcher(b);
    boss5_rear_guns(b);
    boss5_nose_beam(b);
}

// ---- The death of the long hull ------------------------------------------------------------
constexpr int32_t kFlashType = 2, kFlashHeading = 256;
constexpr int32_t kDeathFlashFrame = 60, kDeathLastFrame = 80, kDeathBurstEvery = 20;
constexpr int32_t kSinkPerFrame = 512;
constexpr int32_t kShotClearFrames = 20;
constexpr int32_t kSquareSize = 128;   // pixels

struct Offset { int32_t dx, dy; };   // pixels
// Top-left corners of the squares the bursts fall in: the bridge, the bow, the midships; the
// stern square bursts once more at the very end.
constexpr Offset kDeathSquares[3] = {{-4, -124}, {-192, -8}, {-64, -8}};
constexpr Offset kSternSquare = {64, -8};
// The two flashes, in sub-pixels: the bow's sits half a pixel lower than the stern's.
constexpr int32_t kFlashAt[2][2] = {{px(-128), px(56) + 512}, {px(128), px(56)}};
constexpr Offset kHullBlasts[3] = {{-128, 56}, {0, 56}, {128, 56}};
constexpr Offset kBridgeBlast = {60, -60};

void big_blast(int32_t x, int32_t y) { spawn_explosion(&effect_list, x, y, 100, 2, 6); }

void square_burst(const GameObject* b, const Offset& corner) {
    struct Blast { int32_t size; uint32_t type; int32_t sparks; };
    constexpr Blast kBurst[3] = {{100, 2, 6}, {70, 0, 4}, {40, 0, 2}};
    for (const Blast& blast : kBurst) {
        // y drawn before x: replays depend on the order
        const int32_t oy = game_rand() % kSquareSize;
        const int32_t ox = game_rand() % kSquareSize;
        spawn_explosion(&effect_list, b->x + px(corner.dx + ox), b->y + px(corner.dy + oy), blast.size, blast.type,
                        blast.sparks);
    }
}

// One frame of the boss's death; true on the last, when it has blown apart.
bool boss5_dying(GameObject* b) {
    b->y += kSinkPerFrame;
    b->state_timer += 1;
    game.shot_clear_timer = kShotClearFrames;
    game.boss_phase = 0;
    if (b->state_timer == kDeathFlashFrame) {
        for (int i = 0; i < 2; ++i)
            spawn_flash(kFlashHeading, &flash_list, b->x + kFlashAt[i][0], b->y + kFlashAt[i][1], kFlashType);
        play_se(SE_BAK3);
    }
    if (b->state_timer > kDeathLastFrame) {
        big_blast(b->x + px(kBridgeBlast.dx), b->y + px(kBridgeBlast.dy));
        for (int i = 0; i < 3; ++i) {
            square_burst(b, kDeathSquares[i]);
            big_blast(b->x + px(kHullBlasts[i].dx), b->y + px(kHullBlasts[i].dy));
        }
        square_burst(b, kSternSquare);
        return true;
    }
    if (b->state_timer % kDeathBurstEvery == 1) {
        for (const Offset& sq : kDeathSquares) square_burst(b, sq);
        square_burst(b, kSternSquare);
    }
    return false;
}

// ---- The turrets ---------------------------------------------------------------------------
constexpr int32_t kTurretHp = 4800;
constexpr int32_t kTurretTurn = 4;
constexpr int32_t kTurretBarrel = 32;   // pixels from the pivot to the tip
constexpr int32_t kTurretShotSpeed = 31;
constexpr uint32_t kTurretShot = 5;
constexpr int32_t kTurretPeriod = 28;
// Firing windows: at the low station 200 of every 320 frames, elsewhere 90 of every 360.
struct FiringWindow { int32_t cycle, open; };
constexpr FiringWindow kLowStationWindow = {320, 200};
constexpr FiringWindow kOtherStationWindow = {360, 90};

// A turret faces forward (left) or, on the stern, backward (right); each way it sees the ship
// within a sector and keeps its barrel within a narrower one.
struct Facing {
    int32_t barrel_dx, barrel_frame, barrel_angle, base_frame;
    int32_t sees_lo, sees_hi;     // inclusive
    int32_t aim_lo, aim_hi;
};
constexpr Facing kFacings[2] = {
    {-20, 0, 512, 1, 449, 767, 512, 704},    // forward
    {20, 2, 1023, 3, 897, 1023, 960, 1023},  // backward: a ship straight behind or lower is not seen
};
constexpr int32_t kBarrelDy = px(-4);
constexpr int FACES_BACK = 0;   // work[] of a turret

void turret_set_up(GameObject* t) {
    const bool back = t->angle % 2 != 0;
    const Facing& f = kFacings[back ? 1 : 0];
    t->state = STATE_ACTIVE;
    t->hp = kTurretHp;
    t->delay = 0;
    t->box1_hw = 25;
    t->box1_hh = 20;
    t->box1_dx = 0;
    t->box1_dy = 8;
    t->box2_hw = t->box2_hh = t->box2_dx = t->box2_dy = 0;
    t->scale = 100;
    t->score = 0;   // the boss is the prize
    t->trail = t->anim_tick = t->anim_frame = t->ticks = t->state_timer = 0;
    t->speed = 0;
    for (int32_t& w : t->work) w = 0;
    t->work[FACES_BACK] = back ? 1 : 0;
    t->angle = 512;
    t->layer_kind[0] = kTurretType;
    t->layer_frame[0] = f.barrel_frame;
    t->layer_angle[0] = f.barrel_angle;
    t->layer_dx[0] = px(f.barrel_dx);
    t->layer_dy[0] = kBarrelDy;
    t->layer_kind[1] = kTurretType;
    t->layer_frame[1] = f.base_frame;
    t->layer_angle[1] = 512;
    t->layer_dx[1] = t->layer_dy[1] = 0;
}

bool in_firing_window(const GameObject* t, int32_t station) {
    const FiringWindow& w = station == LOW_STATION ? kLowStationWindow : kOtherStationWindow;
    return t->ticks % w.cycle < w.open;
}

void turret_act(GameObject* t) {
    const Facing& f = kFacings[t->work[FACES_BACK] != 0 ? 1 : 0];
    const int32_t gx = t->x + t->layer_dx[0], gy = t->y + t->layer_dy[0];
    const int32_t e = angle_to(player.x, player.y, gx, gy);
    const bool sees = f.sees_lo <= e && e <= f.sees_hi;
    t->layer_angle[0] = turn_toward(kTurretTurn, clamp_angle(e, f.aim_lo, f.aim_hi), t->layer_angle[0]);
    if (!boss_started(t)) return;
    boss_tick(t);
    GameObject* boss = t->parent;
    if (!boss || boss_ready(boss) <= 0 || !sees || !in_firing_window(t, boss->work[STATION])) return;
    if (t->ticks % fire_period(kTurretPeriod) != 0) return;
    const int32_t g = t->layer_angle[0];
    spawn_shot_free(g, kTurretShotSpeed, &enemy_shot_list, rotate_x(g, 0, -kTurretBarrel, gx),
                    rotate_y(g, 0, -kTurretBarrel, gy), kTurretShot, 0);
}

void turret_dying(GameObject* t) {
    spawn_explosion(&effect_list, t->x, t->y, 40, 0, 2);
    t->state_timer += 1;
    if (t->state_timer <= 1) return;
    // one turret fewer: the launcher and the emitter take up the slack
    if (t->parent) turret_counter(t->parent) -= 1;
    t->state = STATE_DEAD;
}

// ---- Bays, emitter, droppers ---------------------------------------------------------------
constexpr uint32_t kDropperType = 9;
constexpr int32_t kBayReleasePeriod = 80;
constexpr int32_t kBayReach = px(40);   // a ship this far above the bay still counts as below
constexpr int32_t kDoorOpen = 4;
constexpr int32_t kDoorHold = 20;
enum BayWork { BAY_NUMBER = 0, DOOR_HELD = 4, DOOR_OPENING = 5 };

void bay_door(GameObject* p) {
    if (p->work[DOOR_OPENING] == 1) {
        if (p->ticks % 5 != 0) p->anim_frame = std::min(p->anim_frame + 1, kDoorOpen);
        if (p->anim_frame == kDoorOpen) {
            p->work[DOOR_HELD] += 1;
            if (p->work[DOOR_HELD] > kDoorHold) p->work[DOOR_OPENING] = 0;
        }
    } else {
        p->work[DOOR_HELD] = 0;
        if (p->ticks % 6 != 0) p->anim_frame = std::max(p->anim_frame - 1, 0);
    }
}

// The emitter's turn rate by ticks mod 560: it winds up, runs, slows, rests, and the same the
// other way round, then rests long.
struct SpinRow { int32_t until, rate; };
constexpr SpinRow kSpinRates[] = {
    {40, 30}, {140, 60}, {180, 30}, {200, 0}, {240, -30}, {340, -60}, {380, -30}, {560, 0},
};
constexpr int32_t kSpinCycle = 560;
constexpr int32_t kSpinPeriod = 10;
constexpr uint32_t kSpinShot = 27;
constexpr int32_t kSpinSpeed = 24, kSpinExtraSpeed = 20;

int32_t spin_rate(int32_t ticks) {
    const int32_t r = ticks % kSpinCycle;
    for (const SpinRow& row : kSpinRates)
        if (r < row.until) return row.rate;
    return 0;
}

void spinner_volley(const GameObject* p, int32_t speed) {
    struct Arm { int32_t turn, off_x, off_y; };
    constexpr Arm kArms[4] = {{0, -20, 0}, {-512, 20, 0}, {256, 0, -20}, {-256, 0, 20}};
    const int32_t a = p->angle;
    for (const Arm& arm : kArms)
        spawn_shot(wrap_angle(a + arm.turn), speed, &player, &enemy_shot_list, rotate_x(a, arm.off_y, arm.off_x, p->x),
                   rotate_y(a, arm.off_y, arm.off_x, p->y), kSpinShot, 0);
}

// A dropper opens under the bay that released it, rides on the boss and lets its drone go.
constexpr uint32_t kDroneType = 25;
constexpr int32_t kDropFrame = 20;
enum DropperWork { DROP_DX = 0, DROP_DY = 1 };

}  // namespace

// ---- Behaviours ------------------------------------------------------------------------------

void stage5_boss(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: boss5_set_up(b); break;
    case STATE_ACTIVE: boss5_act(b); break;
    case STATE_DYING:
        if (boss5_dying(b)) {
            b->state_timer = 0;
            b->state = STATE_DEAD;
        }
        break;
    default: break;
    }
    // the droppers and other stage-5 objects ride on these
    game.spawn_gate[0] = b->x;
    game.spawn_gate[1] = b->y;
    game.spawn_gate[2] = b->y + kNoseDy;
}

void boss5_turret(GameObject* t) {
    t->multiplier = 1;
    place_on_owner(t);   // it rides on the boss in every state
    switch (t->state) {
    case STATE_NEW: turret_set_up(t); break;
    case STATE_ACTIVE: turret_act(t); break;
    case STATE_DYING: turret_dying(t); break;
    default: break;
    }
}

void boss5_bay(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->work[BAY_NUMBER] = p->angle;
        p->angle = 512;
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    boss_tick(p);
    const GameObject* boss = p->parent;
    if (boss && boss->work[STATION] > NOSE_STATION && player.y >= p->y - kBayReach &&
        p->ticks % kBayReleasePeriod == 0) {
        spawn_boss(&boss_list, kDropperType, p->x, p->y, p->work[BAY_NUMBER]);
        p->work[DOOR_OPENING] = 1;
    }
    bay_door(p);
}

void boss5_spinner(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    boss_tick(p);
    if (p->ticks % 3 == 0) p->work[0] = spin_rate(p->ticks);
    const int32_t rate = p->work[0];
    if (rate == 0 || p->ticks % fire_period_d(kSpinPeriod) != 0) return;
    p->angle = wrap_angle(p->angle + rate);
    spinner_volley(p, kSpinSpeed);
    // with two turrets gone the emitter doubles up
    if (p->parent && p->parent->layer_frame[kTurretLayer] == 0) spinner_volley(p, kSpinExtraSpeed);
}

void dropper_a(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: {
        b->state = STATE_ACTIVE;
        b->hp = 0;
        b->delay = 0;
        b->vx = 0;
        b->vy = 2048;
        b->scale = 98;   // never hit, never harmful
        b->score = 0;
        b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
        // the bay's number picks its place under the hull; anything else sits at the boss's centre
        const bool known = b->angle >= 1 && b->angle <= 3;
        b->work[DROP_DX] = known ? kBays[b->angle - 1].dx : 0;
        b->work[DROP_DY] = known ? kBays[b->angle - 1].dy : 0;
        b->angle = 256;
        break;
    }
    case STATE_ACTIVE:
        b->x = game.spawn_gate[0] + px(b->work[DROP_DX]);
        b->y = game.spawn_gate[1] + px(b->work[DROP_DY]);
        if (!boss_started(b)) return;
        boss_tick(b);
        if (b->ticks == kDropFrame) {
            spawn_enemy(&enemy_list, kDroneType, b->x, b->y, 256);
            b->state = STATE_DEAD;
        }
        break;
    case STATE_DYING: b->state = STATE_DEAD; break;
    default: break;
    }
}
