// The stage-4 boss: a heavy gunship that keeps to the right of the ship and walls it in with
// volleys from its nose. Four forms; between them it leaves to the right and comes back with a
// new part: a missile rack (with capsule drops), twin fan guns, a cluster bay (with a beam
// cannon) and a drill with which it charges across the screen.
#include <algorithm>
#include <cstdint>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"
#include "core/sound.h"
#include "player/player.h"

namespace {

// ---- The body ----------------------------------------------------------------------------
enum Boss4Phase : int32_t { ENTERING = 0, FIGHTING = 1, LEAVING = 2 };
// Body fields.
enum Boss4Work { PHASE = 0, PARTS_ON = 2, RATE = 3, SELECTOR = 4, SPECIAL = 5, FORM = 6 };
// Charge stages of the drill form: out to the left, braking, back to the right, braking.
enum ChargeStage : int32_t { CHARGE_OUT = 0, CHARGE_OUT_BRAKE = 1, CHARGE_BACK = 2, CHARGE_BACK_BRAKE = 3 };

constexpr int32_t kEntrySpeed = 30;
constexpr int32_t kEntryHeading = 680;
constexpr int32_t kBrakeLine = px(280);          // entering, it brakes once this far right or less
constexpr int32_t kLeaveHeading = 128;
constexpr int32_t kLeaveSpeed = 60;
constexpr int32_t kLeftScreen = 491519;          // past 480 pixels it has left
constexpr int32_t kReentryX = px(480), kReentryY = px(120);
constexpr int32_t kTurnStep = 8;
constexpr int32_t kTargetLeft = px(-80), kTargetRight = px(280);
constexpr int32_t kTargetTopBottom = px(210);
constexpr int32_t kRateMax = 80;
constexpr int32_t kRateEvery = 5;
constexpr int32_t kLayerToggleEvery = 4;

// A form: where it starts, how far right of the ship it keeps, its target-speed rule, its part.
struct FormRow {
    int32_t ends_below;      // hp under which the next form begins
    int32_t keep_right;      // target x = ship x + this
    int32_t speed_div, speed_base;
    uint32_t part_type;
    int32_t part_dx, part_dy;
};
constexpr FormRow kForms[5] = {
    {0, 0, 1, 0, 0, 0, 0},                  // unused: forms count from 1
    {45000, px(380), 19, 14, 1, 0, 0},
    {30000, px(440), 19, 14, 2, -17, -8},
    {15000, px(380), 16, 20, 3, -29, -3},
    {-1, px(300), 16, 20, 9, -118, 3},      // the last form ends only with the boss
};
constexpr int32_t kLastForm = 4;
constexpr int32_t kDrillKeepRightTwins = px(480);   // while the twins are out it stands off

// The portraits put up when the fan guns come on.
struct MarkerRow { int32_t x, y; uint32_t type; };
constexpr MarkerRow kFanGunMarkers[3] = {{-100, -74, 3}, {5, -74, 4}, {-64, -101, 7}};

// The twins launched with the drill form, above and below the boss.
constexpr uint32_t kTwinUpper = 28, kTwinLower = 27;
constexpr int32_t kTwinX = px(380), kTwinDy = px(100);

// Boxes and layers as it arrives.
constexpr int32_t kLampDx = px(102), kLampDy = px(12);
constexpr int32_t kCannonDx = px(-117), kCannonDy = px(-1);
constexpr int32_t kCannonFirstCell = 4, kCannonLastCell = 7;

// ---- The nose guns -----------------------------------------------------------------------
constexpr int32_t kNoseColumn = px(53);
constexpr int32_t kNoseUpper = px(30), kNoseLower = px(15);
constexpr uint32_t kNoseShot = 2;
constexpr int32_t kSelectorWrapBase = 15;
struct Volley {
    int32_t speed;
    int upper_count;
    int32_t upper[3];
    int lower_count;
    int32_t lower[3];
};
// By selector 1..4; the others are the gaps in the wall.
constexpr Volley kNoseVolleys[5] = {
    {0, 0, {}, 0, {}},
    {35, 2, {496, 560}, 2, {464, 528}},
    {34, 3, {464, 528, 592}, 3, {432, 496, 560}},
    {33, 2, {496, 560}, 2, {464, 528}},
    {32, 1, {528}, 1, {496}},
};

// ---- Specials: capsules, the beam cannon and the drill charge ------------------------------
constexpr int32_t kSpecialFire = 20;             // the capsule drops, the beam and the charge start here
constexpr uint32_t kCapsuleType = 8;
constexpr int32_t kCapsuleDrop = 34816;          // 34 pixels below the body
constexpr int32_t kCapsuleEnd = 39;
constexpr int32_t kCannonEvery = 90;
constexpr int32_t kCannonShownUntil = 40;
constexpr int32_t kCannonEnd = 59;
constexpr int32_t kBeamAfter = 19, kBeamUntil = 60;
constexpr int32_t kBeamEvery = 4;
constexpr uint32_t kBeamShot = 22;
constexpr int32_t kBeamSpeed = 84;
constexpr int32_t kBeamDx = 119808, kBeamDy = 1024;
constexpr int32_t kChargeSpeed = 120;
constexpr int32_t kChargeX = px(-240);
constexpr int32_t kChargeNear = 20;              // pixels
constexpr int32_t kChargeLeftEdge = -286719;
constexpr int32_t kChargeTopBottom = 266239;
constexpr int32_t kChargeTurnBack = 184319;

int32_t& charge_stage(GameObject* b) { return b->layer_frame[3]; }
int32_t& cannon_cycle(GameObject* b) { return b->layer_frame[2]; }

bool every(const GameObject* r, int32_t period) { return r->ticks % period == 0; }

void boss4_set_up(GameObject* b) {
    stage_boss_arrives();
    spawn_boss_part(&boss_part_list, kForms[1].part_type, kForms[1].part_dx, kForms[1].part_dy, 512, b);
    b->hp = b->score = kBossFullEnergy[4];
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->box1_hw = 78;
    b->box1_hh = 26;
    b->box1_dx = 25;
    b->box1_dy = 7;
    b->box2_hw = 20;
    b->box2_hh = 37;
    b->box2_dx = -50;
    b->box2_dy = 2;
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kEntrySpeed;
    for (int i = 0; i <= 5; ++i) b->work[i] = 0;
    b->work[FORM] = 1;
    b->angle = 512;
    b->angle2 = kEntryHeading;
    for (int i = 0; i < 4; ++i) {
        b->layer_kind[i] = 0;
        b->layer_frame[i] = 0;
        b->layer_angle[i] = 512;
        b->layer_dx[i] = b->layer_dy[i] = 0;
    }
    b->layer_kind[0] = 1;
    b->layer_dx[0] = kLampDx;
    b->layer_dy[0] = kLampDy;
    b->layer_frame[1] = kCannonFirstCell;
    b->layer_dx[1] = kCannonDx;
    b->layer_dy[1] = kCannonDy;
}

// At most one form change a frame: the boss turns untouchable and leaves to the right.
void boss4_form_check(GameObject* b) {
    int32_t& form = b->work[FORM];
    if (form >= kLastForm || b->hp >= kForms[form].ends_below) return;
    form += 1;
    b->work[PARTS_ON] = 0;
    b->work[PHASE] = LEAVING;
    b->work[SPECIAL] = 0;
    begin_form_change(b);
}

// Back on screen after a change: the new form's part (and what comes with it), then solid again.
void boss4_form_set_up(GameObject* b) {
    if (b->work[PHASE] != ENTERING || b->work[PARTS_ON] != 0) return;
    const int32_t form = b->work[FORM];
    if (form >= 2 && form <= kLastForm) {
        const FormRow& row = kForms[form];
        spawn_boss_part(&boss_part_list, row.part_type, row.part_dx, row.part_dy, 512, b);
        if (form == 2)
            for (const MarkerRow& m : kFanGunMarkers) spawn_marker(px(m.x), px(m.y), m.type);
        if (form == kLastForm) {
            spawn_enemy(&enemy_list, kTwinUpper, kTwinX, b->y - kTwinDy, 512);
            spawn_enemy(&enemy_list, kTwinLower, kTwinX, b->y + kTwinDy, 512);
        }
    }
    b->work[PARTS_ON] = 1;
    b->work[RATE] = 0;
    b->work[SELECTOR] = 0;
    b->scale = 100;
    b->layer_kind[0] = 1;
    b->anim_frame = 0;
}

bool charging(const GameObject* b) { return b->work[FORM] == kLastForm && b->work[SPECIAL] >= kSpecialFire; }

// Where it wants to be, relative to the ship.
void fight_target(const GameObject* b, int32_t* tx, int32_t* ty) {
    const int32_t form = b->work[FORM];
    int32_t keep = kForms[form].keep_right;
    if (form == kLastForm && (game.spawn_gate[2] != 0 || game.spawn_gate[3] != 0)) keep = kDrillKeepRightTwins;
    *tx = std::clamp(player.x + keep, kTargetLeft, kTargetRight);
    *ty = std::clamp(player.y, -kTargetTopBottom, kTargetTopBottom);
}

int32_t fight_target_speed(const GameObject* b, int32_t tx, int32_t ty) {
    if (b->work[SPECIAL] > 0) {
        const int32_t stage = b->layer_frame[3];
        if (charging(b) && (stage == CHARGE_OUT || stage == CHARGE_BACK)) return kChargeSpeed;
        return 0;   // it brakes for a capsule drop, the cannon or the end of a charge run
    }
    const FormRow& row = kForms[b->work[FORM]];
    return pixel_distance_truncating_points(tx, ty, b->x, b->y) / row.speed_div + row.speed_base;
}

void charge_stage_step(GameObject* b) {
    int32_t& stage = charge_stage(b);
    switch (stage) {
    case CHARGE_OUT: {
        const bool near = pixel_distance_truncating_points(b->layer_dx[2], b->layer_dy[2], b->x, b->y) < kChargeNear;
        // a run that misses the point still turns at the screen's edges
        if (near || b->x < kChargeLeftEdge || b->y < -kChargeTopBottom || b->y > kChargeTopBottom)
            stage = CHARGE_OUT_BRAKE;
        break;
    }
    case CHARGE_OUT_BRAKE:
        if (b->speed < 1) {
            stage = CHARGE_BACK;
            b->angle2 = 0;
        }
        break;
    case CHARGE_BACK:
        if (b->x > kChargeTurnBack) stage = CHARGE_BACK_BRAKE;
        break;
    case CHARGE_BACK_BRAKE:
        if (b->speed < 1) {
            b->work[SPECIAL] = 0;
            stage = CHARGE_OUT;
            b->angle2 = 0;
        }
        break;
    default: break;
    }
}

void boss4_fight_moves(GameObject* b) {
    int32_t tx = 0, ty = 0;
    fight_target(b, &tx, &ty);
    const int32_t u = fight_target_speed(b, tx, ty);
    int32_t g = angle_to(tx, ty, b->x, b->y);
    if (charging(b)) {
        const int32_t stage = charge_stage(b);
        g = wrap_angle(stage == CHARGE_OUT || stage == CHARGE_OUT_BRAKE ? b->layer_angle[2] : b->layer_angle[2] + 512);
    }
    // the drill form speeds up and brakes harder around its charges
    const bool hard = b->work[FORM] == kLastForm && b->work[SPECIAL] > 0;
    if (b->speed < u) b->speed += hard ? 2 : 1;
    else if (b->speed > u) b->speed = std::max(b->speed - (hard ? 4 : 1), 0);
    b->angle2 = turn_toward(kTurnStep, g, b->angle2);
    if (charging(b)) charge_stage_step(b);
}

void boss4_phase_step(GameObject* b) {
    int32_t& phase = b->work[PHASE];
    switch (phase) {
    case ENTERING:
        b->angle2 = 512;
        if (b->x <= kBrakeLine) {
            b->speed -= 1;
            if (b->speed < 0) {
                b->speed = 0;
                phase = FIGHTING;
            }
        }
        break;
    case FIGHTING: boss4_fight_moves(b); break;
    case LEAVING:
        b->angle2 = turn_toward(kTurnStep, kLeaveHeading, b->angle2);
        if (b->ticks % 2 == 0) boss_speed_toward(b, kLeaveSpeed);
        if (b->x > kLeftScreen) {
            phase = ENTERING;
            b->speed = kEntrySpeed;
            b->x = kReentryX;
            b->y = kReentryY;
        }
        break;
    default: break;
    }
}

// The horizontal speed is two thirds in every form.
void boss4_move(GameObject* b) {
    const int32_t a = wrap_angle(b->angle2);
    b->vx = (b->speed * 2 / 3) * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->x += b->vx;
    b->y += b->vy;
}

// A wall of type-2 shots from the nose; the gaps between walls shrink as the fight goes on.
void nose_guns(GameObject* b) {
    if (!every(b, fire_period_d(24))) return;
    int32_t& sel = b->work[SELECTOR];
    if (sel >= 1 && sel <= 4) {
        const Volley& v = kNoseVolleys[sel];
        const int32_t mx = b->x - kNoseColumn, uy = b->y - kNoseUpper, wy = b->y + kNoseLower;
        for (int i = 0; i < v.upper_count; ++i)
            spawn_shot(v.upper[i], v.speed, &player, &enemy_shot_list, mx, uy, kNoseShot, 0);
        for (int i = 0; i < v.lower_count; ++i)
            spawn_shot(v.lower[i], v.speed, &player, &enemy_shot_list, mx, wy, kNoseShot, 0);
    }
    sel += 1;
    if (sel >= kSelectorWrapBase - b->work[RATE] / 10) sel = 0;
}

// Form 1: now and then it stops and drops a capsule.
void capsule_drops(GameObject* b) {
    int32_t& s = b->work[SPECIAL];
    if (s == 0) {
        if (every(b, fire_period(360))) s = 1;
        return;
    }
    s += 1;
    if (s == kSpecialFire) spawn_boss(&boss_list, kCapsuleType, b->x, b->y + kCapsuleDrop, 512);
    if (s > kCapsuleEnd) s = 0;
}

// Form 3: every 90 frames a cycle; one in three the cannon charges and fires a beam while the
// boss stands still, the other two the cluster bay works.
void beam_cannon(GameObject* b) {
    int32_t& s = b->work[SPECIAL];
    if (s == 0) {
        if (!every(b, kCannonEvery)) return;
        cannon_cycle(b) = (cannon_cycle(b) + 1) % 3;
        s = 1;
    } else {
        s += 1;
        if (s > kCannonEnd) {
            s = 0;
            return;
        }
    }
    if (cannon_cycle(b) != 0) return;
    if (s <= kCannonShownUntil) {
        b->layer_kind[1] = 1;
        if (every(b, kLayerToggleEvery)) {
            b->layer_frame[1] += 1;
            if (b->layer_frame[1] > kCannonLastCell) b->layer_frame[1] = kCannonFirstCell;
        }
    }
    if (s > kBeamAfter && s <= kBeamUntil && b->speed == 0 && every(b, kBeamEvery))
        spawn_shot_free(512, kBeamSpeed, &enemy_shot_list, b->x - kBeamDx, b->y - kBeamDy, kBeamShot, 0);
}

// Form 4: it stops, winds up the drill and charges to the left edge and back.
void drill_charge(GameObject* b) {
    int32_t& s = b->work[SPECIAL];
    if (s == 0) {
        if (every(b, fire_period(240))) {
            s = 1;
            charge_stage(b) = CHARGE_OUT;
        }
        return;
    }
    s += 1;
    if (s == kSpecialFire) {
        play_se(SE_BOSS_DRILL);
        b->angle2 = 512;
        b->layer_dx[2] = kChargeX;
        b->layer_dy[2] = b->y;
        b->layer_angle[2] = angle_to(kChargeX, b->y, b->x, b->y);
    }
}

void boss4_fire(GameObject* b) {
    if (b->ticks % kRateEvery == 0) b->work[RATE] = std::min(b->work[RATE] + 1, kRateMax);
    const int32_t form = b->work[FORM];
    if (form <= 3) nose_guns(b);
    switch (form) {
    case 1: capsule_drops(b); break;
    case 3: beam_cannon(b); break;
    case 4: drill_charge(b); break;
    default: break;
    }
}

void boss4_act(GameObject* b) {
    boss4_form_check(b);
    boss4_form_set_up(b);
    if (b->state_timer == 0) b->state_timer = 1;
    boss4_phase_step(b);
    boss4_move(b);
    boss_tick(b);
    if (b->ticks % kLayerToggleEvery == 0) b->layer_frame[0] ^= 1;
    b->layer_kind[1] = 0;
    if (b->work[PHASE] == FIGHTING) boss4_fire(b);
}

// ---- Parts -------------------------------------------------------------------------------
// Each part ends when the boss's energy falls to its limit, the fight ends or the boss goes.
struct PartEnd { uint32_t type; int32_t limit; };
constexpr PartEnd kPartLimits[4] = {{1, 44999}, {2, 29999}, {3, 14999}, {9, 0}};
struct Blast { int32_t dx, dy; };
constexpr Blast kPartBlasts[3] = {{-91, 13}, {-3, -26}, {73, 23}};

int32_t part_limit(uint32_t type) {
    for (const PartEnd& e : kPartLimits)
        if (e.type == type) return e.limit;
    return 0;
}

void boss4_part_set_up(GameObject* p) {
    init_part(p, 100);
    p->speed = 0;
    p->angle = 512;
}

bool boss4_part_over(const GameObject* p) {
    const GameObject* boss = p->parent;
    if (!boss || game.boss_phase == 0) return true;
    if (boss->state == STATE_DEAD || boss->state == STATE_DYING || boss->state == STATE_HIDDEN) return true;
    return boss->hp <= part_limit(p->type);
}

// The common frame of the four parts: set up, end, follow. True when the part acts this frame.
bool boss4_part_frame(GameObject* p) {
    if (p->state == STATE_NEW) boss4_part_set_up(p);
    if (boss4_part_over(p)) {
        for (const Blast& e : kPartBlasts) spawn_explosion(&effect_list, p->x + px(e.dx), p->y + px(e.dy), 70, 0, 4);
        p->state = STATE_DEAD;
        return false;
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return false;
    place_on_owner(p);
    p->angle = 512;
    boss_tick(p);
    return true;
}

bool boss_fighting(const GameObject* p) { return p->parent->work[PHASE] == FIGHTING; }

// A bouncing index: moves by its step after each use and turns at both ends.
void bounce(int32_t& index, int32_t& step, int32_t last) {
    index += step;
    if (index <= 0) step = 1;
    if (index >= last) step = -1;
}

// Missile rack fields.
enum RackWork { RACK_PHASE = 0, RACK_FRAMES = 1, RACK_TUBE = 2, RACK_STEP = 3, RACK_SHOTS = 4 };
enum RackPhase : int32_t { RACK_SALVOS = 0, RACK_PAUSE = 1, RACK_RIPPLE = 2, RACK_REST = 3 };
constexpr uint32_t kMissileShot = 15;
struct Tube { int32_t dx, dy, angle, speed; };
constexpr Tube kTubes[6] = {
    {22, -69, 896, 40}, {12, -59, 896, 30}, {2, -49, 896, 20},
    {2, 37, 128, 20},   {12, 47, 128, 30},  {22, 57, 128, 40},
};
constexpr int32_t kSalvoFrames = 320;
constexpr int32_t kRackPauseFrames = 60;
constexpr int32_t kRippleShots = 121;

void fire_tube(const GameObject* p, int i) {
    const Tube& t = kTubes[i];
    spawn_shot_free(t.angle, t.speed, &enemy_shot_list, p->x + px(t.dx), p->y + px(t.dy), kMissileShot, 0);
}

void rack_phase(GameObject* p, int32_t phase) {
    p->work[RACK_PHASE] = phase;
    p->work[RACK_FRAMES] = 0;
    p->work[RACK_TUBE] = 0;
    p->work[RACK_STEP] = 1;
    p->work[RACK_SHOTS] = 0;
}

void missile_rack_fire(GameObject* p) {
    int32_t* w = p->work;
    switch (w[RACK_PHASE]) {
    case RACK_SALVOS:
        if (every(p, fire_period_c(60)))
            for (int i = 0; i < 6; ++i) fire_tube(p, i);
        w[RACK_FRAMES] += 1;
        if (w[RACK_FRAMES] >= kSalvoFrames) rack_phase(p, RACK_PAUSE);
        break;
    case RACK_PAUSE:
    case RACK_REST:
        w[RACK_FRAMES] += 1;
        if (w[RACK_FRAMES] >= kRackPauseFrames) rack_phase(p, w[RACK_PHASE] == RACK_PAUSE ? RACK_RIPPLE : RACK_SALVOS);
        break;
    case RACK_RIPPLE:
        if (every(p, fire_period_c(8))) {
            fire_tube(p, w[RACK_TUBE]);
            bounce(w[RACK_TUBE], w[RACK_STEP], 5);
            w[RACK_SHOTS] += 1;
            if (w[RACK_SHOTS] >= kRippleShots) rack_phase(p, RACK_REST);
        }
        break;
    default: break;
    }
}

// Fan gun fields.
enum FanWork { FAN_PHASE = 0, FAN_FRAMES = 1, FAN_K = 2, FAN_STEP = 3, FAN_VOLLEYS = 4 };
enum FanPhase : int32_t { FAN_WAIT = 0, FAN_SPREAD = 1, FAN_WAIT2 = 2, FAN_BURST = 3 };
constexpr int32_t kFanWaitFrames = 40;
constexpr int32_t kFanFireFrames = 240;
constexpr int32_t kSpreadVolleys = 48, kBurstVolleys = 32;
constexpr int32_t kUpperDx = px(33), kUpperDy = px(37), kLowerDx = px(35), kLowerDy = px(39);

// Leaving a firing phase also starts the swing afresh; the very first swing starts with no step,
// so its first two volleys both go straight.
void fan_phase(GameObject* p, int32_t phase) {
    const bool was_firing = p->work[FAN_PHASE] == FAN_SPREAD || p->work[FAN_PHASE] == FAN_BURST;
    p->work[FAN_PHASE] = phase;
    p->work[FAN_FRAMES] = 0;
    p->work[FAN_VOLLEYS] = 0;
    if (was_firing) {
        p->work[FAN_K] = 0;
        p->work[FAN_STEP] = 1;
    }
}

void fan_guns_fire(GameObject* p) {
    int32_t* w = p->work;
    const int32_t ux = p->x - kUpperDx, uy = p->y - kUpperDy, lx = p->x - kLowerDx, ly = p->y + kLowerDy;
    const int32_t k = w[FAN_K];
    w[FAN_FRAMES] += 1;
    switch (w[FAN_PHASE]) {
    case FAN_WAIT:
    case FAN_WAIT2:
        if (w[FAN_FRAMES] >= kFanWaitFrames) fan_phase(p, w[FAN_PHASE] + 1);
        break;
    case FAN_SPREAD:
        if (every(p, fire_period_c(12))) {
            spawn_shot(wrap_angle(512 + 30 * k), 20, &player, &enemy_shot_list, ux, uy, 35, 0);
            spawn_shot(wrap_angle(512 - 30 * k), 20, &player, &enemy_shot_list, lx, ly, 35, 0);
            bounce(w[FAN_K], w[FAN_STEP], 5);
            w[FAN_VOLLEYS] += 1;
        }
        if (w[FAN_VOLLEYS] >= kSpreadVolleys || w[FAN_FRAMES] >= kFanFireFrames) fan_phase(p, FAN_WAIT2);
        break;
    case FAN_BURST:
        if (every(p, fire_period_d(34))) {
            for (int32_t m : {30, 20, 10, 0})
                spawn_shot(wrap_angle(512 + m * k), 36, &player, &enemy_shot_list, ux, uy, 36, 0);
            for (int32_t m : {0, 10, 20, 30})
                spawn_shot(wrap_angle(512 - m * k), 36, &player, &enemy_shot_list, lx, ly, 36, 0);
            bounce(w[FAN_K], w[FAN_STEP], 5);
            w[FAN_VOLLEYS] += 1;
        }
        if (w[FAN_VOLLEYS] >= kBurstVolleys || w[FAN_FRAMES] >= kFanFireFrames) fan_phase(p, FAN_WAIT);
        break;
    default: break;
    }
}

constexpr uint32_t kSpreaderType = 9;
constexpr int32_t kBayFirst = 20, kBayLast = 56;

void cluster_bay_fire(GameObject* p) {
    const GameObject* boss = p->parent;
    const int32_t cycle = boss->layer_frame[2], s = boss->work[SPECIAL];
    if (cycle < 1 || cycle > 2 || s < kBayFirst || s > kBayLast) return;
    if (!every(p, fire_period(20))) return;
    spawn_boss(&boss_list, kSpreaderType, p->x, p->y, p->work[0]);
    p->work[0] = (p->work[0] + 1) % 3;
}

constexpr uint32_t kDrillKind = 9;
constexpr int32_t kTipDx = px(72), kTipDy = px(7);
constexpr uint32_t kSparkShot = 50;
struct Spark { int32_t angle, speed; };
constexpr Spark kSparks[4] = {{100, -25}, {75, -5}, {50, 35}, {25, 55}};

void drill_set_up(GameObject* p) {
    for (int i = 0; i < 2; ++i) {
        p->layer_dx[i] = -kTipDx;
        p->layer_dy[i] = -kTipDy;
        p->layer_angle[i] = 512;
    }
    p->layer_kind[0] = kDrillKind;
    p->layer_frame[0] = 0;
    p->layer_kind[1] = 0;
    p->layer_frame[1] = 4;
}

void drill_spin(GameObject* p) {
    const GameObject* boss = p->parent;
    if (boss->work[SPECIAL] < kSpecialFire) return;
    if (every(p, 4)) {
        p->layer_frame[0] = (p->layer_frame[0] + 1) % 4;
        p->layer_frame[1] = 4 + (p->layer_frame[1] - 4 + 1) % 4;
    }
    if (p->ticks % 2 != 0) return;
    p->layer_kind[1] = kDrillKind;
    const int32_t tx = p->x - kTipDx, ty = p->y - kTipDy;
    for (const Spark& s : kSparks) spawn_shot_free(s.angle, s.speed, &enemy_shot_list, tx, ty, kSparkShot, 1);
}

// ---- What the boss launches ----------------------------------------------------------------
constexpr int32_t kCapsuleHp = 300;
constexpr int32_t kCapsuleSpeed = 12;
constexpr uint32_t kCapsuleEnemy = 13;

void capsule_a_set_up(GameObject* b) {
    b->state = STATE_ACTIVE;
    b->hp = kCapsuleHp;
    b->delay = 0;
    b->aux_x = 8;
    b->box1_hw = 32;
    b->box1_hh = 10;
    b->box1_dx = b->box1_dy = 0;
    b->box2_hw = b->box2_hh = b->box2_dx = b->box2_dy = 0;
    b->scale = 100;
    b->score = 0;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kCapsuleSpeed;
    b->angle = 512;
    b->angle2 = 256;
}

// It sinks, slowing down; if it is still whole when it stops it opens into a chaser that
// keeps the hit points it has left.
void capsule_a_flies(GameObject* b) {
    if (!boss_started(b)) return;
    boss_tick(b);
    if (b->ticks % 8 == 0) b->speed -= 1;
    if (b->speed < 0) {
        spawn_enemy_hp(&enemy_list, kCapsuleEnemy, b->x, b->y, 512, b->hp);
        b->state = STATE_DEAD;
        return;
    }
    boss_move_along_heading(b);
    if (b->ticks % 4 == 0) b->anim_frame = (b->anim_frame + 1) % 4;
}

// Destroyed, it bursts into a ring of shots on each of its two last frames.
void capsule_a_dying(GameObject* b) {
    spawn_explosion(&effect_list, b->x, b->y, 40, 0, 2);
    for (int32_t a = 64; a < 1024; a += 128) spawn_shot_free(a, 30, &enemy_shot_list, b->x, b->y, 3, 0);
    b->state_timer += 1;
    if (b->state_timer > 1) b->state = STATE_DEAD;
}

constexpr int32_t kSpreaderVolleys = 4;
constexpr uint32_t kSpreaderShot = 37;
constexpr int32_t kSpreaderShotSpeed = 38;
constexpr int32_t kSpreaderDx = px(22), kSpreaderUpperDy = px(36), kSpreaderLowerDy = px(13);

void spreader_set_up(GameObject* b) {
    b->state = STATE_ACTIVE;
    b->hp = 240;
    b->scale = 98;   // never hit, never harmful
    b->score = 0;
    b->speed = 7;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    for (int i = 0; i <= 3; ++i) b->work[i] = 0;
}

void spreader_fires(GameObject* b) {
    b->state_timer = 1;
    boss_tick(b);
    if (b->ticks % 8 == 0) b->scale -= 1;   // it fades as it spends itself
    if (b->ticks % 4 != 0) return;
    const int32_t n = b->angle;
    const int32_t x = b->x + kSpreaderDx, uy = b->y - kSpreaderUpperDy, ly = b->y + kSpreaderLowerDy;
    for (int32_t a : {896, 768, 640})
        spawn_shot(wrap_angle(n + a), kSpreaderShotSpeed, &player, &enemy_shot_list, x, uy, kSpreaderShot, 0);
    for (int32_t a : {384, 256, 128})
        spawn_shot(wrap_angle(n + a), kSpreaderShotSpeed, &player, &enemy_shot_list, x, ly, kSpreaderShot, 0);
    b->work[0] += 1;
    if (b->work[0] >= kSpreaderVolleys) b->state = STATE_DEAD;
}

}  // namespace

// ---- Behaviours ------------------------------------------------------------------------------

void stage4_boss(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: boss4_set_up(b); break;
    case STATE_ACTIVE: boss4_act(b); break;
    case STATE_DYING:
        if (stage_boss_dying(b, kSingleCentreDeath)) b->state = STATE_DEAD;
        break;
    default: break;
    }
}

void boss4_missile_rack(GameObject* p) {
    if (boss4_part_frame(p) && boss_fighting(p)) missile_rack_fire(p);
}

void boss4_fan_guns(GameObject* p) {
    if (boss4_part_frame(p) && boss_fighting(p)) fan_guns_fire(p);
}

void boss4_cluster_bay(GameObject* p) {
    if (boss4_part_frame(p) && boss_fighting(p)) cluster_bay_fire(p);
}

void boss4_drill(GameObject* p) {
    if (p->state == STATE_NEW) {
        boss4_part_set_up(p);
        drill_set_up(p);
    }
    if (!boss4_part_frame(p)) return;
    // the tip is published for whatever follows the drill
    game.spawn_gate[0] = p->x - kTipDx;
    game.spawn_gate[1] = p->y - kTipDy;
    p->layer_kind[1] = 0;
    if (boss_fighting(p)) drill_spin(p);
}

void capsule_a(GameObject* b) {
    b->multiplier = 1;
    switch (b->state) {
    case STATE_NEW: capsule_a_set_up(b); break;
    case STATE_ACTIVE: capsule_a_flies(b); break;
    case STATE_DYING: capsule_a_dying(b); break;
    default: break;
    }
}

void spreader(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: spreader_set_up(b); break;
    case STATE_ACTIVE: spreader_fires(b); break;
    case STATE_DYING: b->state = STATE_DEAD; break;   // the fight ended: it simply goes
    default: break;
    }
}
