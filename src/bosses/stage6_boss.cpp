// The final boss: a huge round machine that chases a point ahead of the ship. Each of its four
// forms shows a new glowing core that does most of the firing (spirals, rings, crosses and, last,
// a stream of orbiting heavies); four corner guns on the body fire aimed spreads. Every form
// change knocks it back, blasts the wall around it and clears the enemy shots. Destroyed, it
// levels the whole wall; left alive until the clock runs out, it bursts in a lethal ring.
#include <algorithm>
#include <initializer_list>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemies.h"
#include "core/sound.h"
#include "player/player.h"

namespace {

// ---- The body ----------------------------------------------------------------------------
enum Boss6Phase : int32_t { ENTERING = 0, FIGHTING = 1, KNOCKED_BACK = 2 };
// Body fields.
enum Boss6Work { PHASE = 0, FIGHT_FRAMES = 1, CORE_ON = 2, GUN_HEAT = 3, VOLLEY = 4, FORM = 6 };

constexpr int32_t kBodyRadius = 125;
constexpr int32_t kEntrySpeed = 30;
constexpr int32_t kFirstHeading = 680;
constexpr int32_t kEntryHeading = 512;
constexpr int32_t kBrakeLine = px(300);        // it brakes once this far in from the right
constexpr int32_t kKnockBackSpeed = 20;
constexpr int32_t kKnockBackHeading = 0;       // pushed back to the right
constexpr int32_t kShotClearFrames = 20;
constexpr int32_t kCoreOpeningFrames = 239;    // the new core's opening animation (gate 3)
constexpr int32_t kTurn = 8;

// Where it chases: a point ahead of the ship, kept within the right part of the screen.
constexpr int32_t kTargetAhead = px(380);
constexpr int32_t kTargetAheadLastForm = px(300);
constexpr int32_t kTargetMinX = -81920, kTargetMaxX = 196608;
constexpr int32_t kTargetReachY = 114688;
// A drill beam near that point scares it toward the centre, and it rushes there.
constexpr int32_t kBeamScareRadius = 120;      // pixels
constexpr int32_t kBeamDodge = px(100);

// The forms: the energy below which each begins, the wall blasted around the screen centre, the
// frames of fighting before the corner guns open up, and the core it shows.
struct FormRow {
    int32_t starts_below;
    int32_t blast_radius;
    int32_t gun_wait;
    uint32_t core_type;
};
constexpr int kLastForm = 4;
constexpr FormRow kForms[kLastForm + 1] = {
    {0, 0, 0, 0},                 // unused
    {kBossFullEnergy[6] + 1, 0, 75, 1},      // from the arrival
    {112500, 90, 75, 2},
    {75000, 180, 40, 3},
    {37500, 270, 40, 4},
};

// The last form adds four lights at the corners of the core.
constexpr uint32_t kCornerLightType = 5;
struct LightMount { int32_t dx, dy, angle; };
constexpr LightMount kCornerLights[4] = {{-71, -71, 512}, {71, -71, 768}, {71, 71, 0}, {-71, 71, 256}};

// Corner guns: the four muzzles and their spreads.
struct Muzzle { int32_t dx, dy; };
constexpr Muzzle kCornerMuzzles[4] = {{-114, -114}, {114, -114}, {-114, 114}, {114, 114}};
constexpr uint32_t kCornerShot = 43;
constexpr int32_t kCornerShotSpeed = 22;
constexpr int32_t kGunHeatMax = 100;
constexpr int32_t kGunPauseBase = 350;
constexpr int32_t kVolleys = 3;
struct Spread {
    int count;
    int32_t offsets[3];
};
constexpr Spread kWideSpread = {3, {-196, 0, 196}};          // forms 1 and 2, every volley
constexpr Spread kGrowingSpread[kVolleys + 1] = {            // forms 3 and 4, by volley
    {0, {0, 0, 0}}, {1, {0, 0, 0}}, {2, {-64, 64, 0}}, {3, {-128, 0, 128}},
};

// The death: blasts at random offsets every 10 frames, a flash at 60, the end after 80.
constexpr int32_t kSinkPerFrame = 512;
constexpr int32_t kDeathFlashFrame = 60;
constexpr int32_t kDeathLastFrame = 80;
constexpr int32_t kDeathBlastEvery = 10;
constexpr int32_t kDestroyedBlastRadius = 480;  // the whole wall goes with it
struct Blast { int32_t size; uint32_t type; int32_t sparks; };
constexpr Blast kDeathBlasts[3] = {{100, 8, 6}, {70, 9, 4}, {40, 9, 2}};

void boss6_set_up(GameObject* b) {
    stage_boss_arrives();
    b->state = STATE_ACTIVE;
    b->hp = b->score = kBossFullEnergy[6];
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->box1_hw = b->box1_hh = kBodyRadius;
    b->box1_dx = b->box1_dy = 0;
    b->box2_hw = b->box2_hh = b->box2_dx = b->box2_dy = 0;
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kEntrySpeed;
    for (int i = 0; i <= 4; ++i) b->work[i] = 0;
    b->work[5] = 128;
    b->work[FORM] = 1;
    b->angle = 512;
    b->angle2 = kFirstHeading;
    game.boss_scratch = 0;
}

// Crossing a form's threshold: knocked back, the wall around it blasted, the shots cleared.
// It stays solid throughout. At most one form per frame.
void boss6_form_check(GameObject* b) {
    int32_t& form = b->work[FORM];
    if (form >= kLastForm || b->hp >= kForms[form + 1].starts_below) return;
    form += 1;
    b->work[PHASE] = KNOCKED_BACK;
    game.scenery_blast_radius = kForms[form].blast_radius;
    b->work[CORE_ON] = 0;
    b->speed = kKnockBackSpeed;
    game.shot_clear_timer = kShotClearFrames;
    play_se(SE_BAKU5);
}

void boss6_spawn_core(GameObject* b) {
    const int32_t form = b->work[FORM];
    spawn_boss_part(&boss_part_list, kForms[form].core_type, 0, 0, 512, b);
    if (form == kLastForm)
        for (const LightMount& m : kCornerLights)
            spawn_boss_part(&boss_part_list, kCornerLightType, m.dx, m.dy, m.angle, b);
    b->work[CORE_ON] = 1;
    game.spawn_gate[3] = kCoreOpeningFrames;
}

void boss6_start_fighting(GameObject* b) {
    b->work[FIGHT_FRAMES] = b->work[GUN_HEAT] = b->work[VOLLEY] = 0;
    b->work[PHASE] = FIGHTING;
}

// Chases a point ahead of the ship; a drill beam near that point makes it veer toward the
// centre and rush.
void boss6_chase(GameObject* b) {
    const int32_t ahead = b->work[FORM] == kLastForm ? kTargetAheadLastForm : kTargetAhead;
    int32_t tx = std::clamp(player.x + ahead, kTargetMinX, kTargetMaxX);
    int32_t ty = std::clamp(player.y, -kTargetReachY, kTargetReachY);
    game.boss_scratch = 0;
    if (pixel_distance_truncating_difference(tx, ty, game.drill_beam_x, game.drill_beam_y) <= kBeamScareRadius) {
        game.boss_scratch = 1;
        ty += ty < 0 ? kBeamDodge : -kBeamDodge;
        tx += tx < 0 ? kBeamDodge : -kBeamDodge;
    }
    const int32_t d = pixel_distance_truncating_difference(tx, ty, b->x, b->y);
    const int32_t target_speed = game.boss_scratch ? (d / 40) * 4 + 8 : d / 40 + 2;
    if (b->ticks % 2 == 0) boss_speed_toward(b, target_speed);
    b->angle2 = turn_toward(kTurn, angle_to(tx, ty, b->x, b->y), b->angle2);
}

void boss6_phase_step(GameObject* b) {
    switch (b->work[PHASE]) {
    case ENTERING:
        b->angle2 = kEntryHeading;
        if (b->x <= kBrakeLine) b->speed -= 1;
        if (b->speed < 0) {
            b->speed = 0;
            boss6_start_fighting(b);
        }
        break;
    case FIGHTING: boss6_chase(b); break;
    case KNOCKED_BACK:
        b->angle2 = kKnockBackHeading;
        if (b->ticks % 2 == 0 && b->speed > 0) b->speed -= 1;
        if (b->speed <= 0) boss6_start_fighting(b);
        break;
    default: break;
    }
}

void corner_volley(const GameObject* b, const Spread& spread) {
    for (const Muzzle& m : kCornerMuzzles) {
        const int32_t mx = rotate_x(b->angle, m.dy, m.dx, b->x);
        const int32_t my = rotate_y(b->angle, m.dy, m.dx, b->y);
        const int32_t aim = angle_to(player.x, player.y, mx, my);
        for (int i = 0; i < spread.count; ++i)
            spawn_shot(wrap_angle(aim + spread.offsets[i]), kCornerShotSpeed, &player, &enemy_shot_list, mx, my,
                       kCornerShot, 0);
    }
}

// The corner guns heat up while it fights, which shortens the pause between their bursts of
// three volleys.
void boss6_corner_guns(GameObject* b) {
    int32_t& heat = b->work[GUN_HEAT];
    int32_t& volley = b->work[VOLLEY];
    if (b->ticks % 4 == 0) heat = std::min(heat + 1, kGunHeatMax);
    const int32_t form = b->work[FORM];
    if (b->work[PHASE] != FIGHTING || b->work[FIGHT_FRAMES] < kForms[form].gun_wait) return;
    if (volley == 0 && b->ticks % fire_period_e(kGunPauseBase - heat) == 0) volley = 1;
    if (volley < 1) return;
    if (b->ticks % 4 != 0) {
        if (volley > kVolleys) volley = 0;
        return;
    }
    corner_volley(b, form <= 2 ? kWideSpread : kGrowingSpread[std::min(volley, kVolleys)]);
    volley += 1;
    if (volley > kVolleys) volley = 0;
}

void boss6_act(GameObject* b) {
    boss6_form_check(b);
    if (b->work[PHASE] == FIGHTING && b->work[CORE_ON] == 0) boss6_spawn_core(b);
    b->state_timer = 1;
    boss6_phase_step(b);
    boss_move_along_heading(b);
    b->work[FIGHT_FRAMES] += 1;
    boss_tick(b);
    boss6_corner_guns(b);
}

void death_blasts(const GameObject* b) {
    for (const Blast& blast : kDeathBlasts) {
        // y offset drawn before x: replays depend on the order
        const int32_t oy = game_rand() % 256 - 128;
        const int32_t ox = game_rand() % 256 - 128;
        spawn_explosion(&effect_list, b->x + px(ox), b->y + px(oy), blast.size, blast.type, blast.sparks);
    }
}

void boss6_dying(GameObject* b) {
    game.shot_clear_timer = kShotClearFrames;
    b->scale = 100;
    if (b->hp > 0) {
        // the clock ran out: the machine bursts in a ring that grows from where it sinks
        game.lethal_ring_x = (b->x + px(320)) / kSubPixel;
        game.lethal_ring_y = (b->y - game.camera_y * kSubPixel + px(240)) / kSubPixel;
    } else {
        game.scenery_blast_radius = kDestroyedBlastRadius;
    }
    b->y += kSinkPerFrame;
    b->state_timer += 1;
    game.boss_phase = 0;
    if (b->state_timer == kDeathFlashFrame) {
        spawn_flash(256, &flash_list, b->x, b->y, 2);
        play_se(SE_BAK3);
    }
    if (b->state_timer % kDeathBlastEvery == 1) death_blasts(b);
    if (b->state_timer > kDeathLastFrame) {
        spawn_explosion(&effect_list, b->x, b->y, 100, 8, 6);
        death_blasts(b);
        b->state = STATE_DEAD;
    }
}

// ---- The cores ---------------------------------------------------------------------------
constexpr int32_t kCoreStartScale = 300;       // drawn three times as large, shrinking in
constexpr int32_t kPulseLow = 100, kPulseHigh = 200;
constexpr int32_t kCoreFlashKind = 5;
constexpr int32_t kCoreFlashFrames = 4;
constexpr int32_t kCoreFlashEnd = 16;
constexpr int32_t kCorePatternStart = 100;     // ticks at which the first pattern starts
constexpr int32_t kCoreRateOne = 200;          // ticks at which the second pattern starts
constexpr int32_t kCoreRateTwo = 300;          // ... and doubles its rate
constexpr int32_t kModeWait = 20;              // frames of a mode before it fires

// A core ends when the boss's energy falls below its form's limit, or when the fight ends.
constexpr int32_t kCoreEndsBelow[5] = {0, 112500, 75000, 37500, 1};

void core_set_up(GameObject* p) {
    init_part(p, kCoreStartScale);
    p->trail = -1;          // the pulse step
    p->angle = 512;
    p->layer_kind[0] = p->layer_frame[0] = 0;
    p->layer_dx[0] = p->layer_dy[0] = 0;
}

// Five blasts at the core and around it, and the core is gone.
bool core_ends(GameObject* p, int core) {
    const GameObject* boss = p->parent;
    if (boss && boss->hp >= kCoreEndsBelow[core] && game.boss_phase != 0 && !owner_gone(p)) return false;
    spawn_explosion(&effect_list, p->x, p->y, 70, 9, 4);
    for (int32_t sy : {-50, 50})
        for (int32_t sx : {-50, 50}) spawn_explosion(&effect_list, p->x + px(sx), p->y + px(sy), 70, 9, 4);
    p->state = STATE_DEAD;
    return true;
}

// Placement, glow, pulse, the opening animation and the flash as it opens. False while it waits.
bool core_step(GameObject* p, bool opening) {
    if (!boss_started(p)) return false;
    place_on_owner(p);
    p->angle = 512;
    boss_tick(p);
    int32_t& glow = p->score;
    if (p->ticks % 3 == 0) glow = (glow + 1) % 4;
    p->scale += p->trail;
    if (p->scale < kPulseLow) p->trail = 1;
    else if (p->scale > kPulseHigh) p->trail = -1;
    // the opening runs through the cell groups from the last to the first as gate 3 counts down
    const int32_t group = std::clamp(game.spawn_gate[3] / 60, 0, 3);
    p->anim_frame = glow + (opening ? group * 4 : 12);
    if (p->anim_frame < 4) {
        p->layer_kind[0] = p->layer_frame[0] < kCoreFlashFrames ? kCoreFlashKind : 0;
        if (p->ticks % 4 == 0 && p->layer_frame[0] < kCoreFlashEnd) p->layer_frame[0] += 1;
    }
    return true;
}

// The common frame of a core; true when its patterns should run this frame.
bool core_frame(GameObject* p, int core) {
    if (p->state == STATE_NEW) core_set_up(p);
    if (p->state != STATE_ACTIVE) return false;
    if (core_ends(p, core)) return false;
    return core_step(p, core != 4);
}

// Rate of the second pattern by the core's age: 0, then 1 from 200, 2 from 300.
void core_rate_step(const GameObject* p, int32_t& rate) {
    if (p->ticks == kCoreRateOne) rate = 1;
    if (p->ticks == kCoreRateTwo) rate = 2;
}

void ring(const GameObject* p, int count, int32_t start, int32_t speed, uint32_t type) {
    const int32_t step = 1024 / count;
    for (int i = 0; i < count; ++i)
        spawn_shot(wrap_angle(start + i * step), speed, &player, &enemy_shot_list, p->x, p->y, type, 0);
}

// Core 1: a double spiral of five-shot fans turning one way then the other, and rings.
enum Core1Work { C1_MODE = 0, C1_FRAMES = 1, C1_SPIRAL = 2, C1_RING_RATE = 3, C1_RING_COUNT = 4 };
struct FanShot { int32_t offset, speed; };
constexpr FanShot kSpiralFan[5] = {{-20, 32}, {-10, 28}, {0, 24}, {10, 20}, {20, 16}};
constexpr uint32_t kSpiralShot = 46;
constexpr int32_t kSpiralArms = 16;
constexpr int32_t kSpiralModeFrames = 220;
constexpr uint32_t kRingShot = 45;
constexpr int32_t kRingShotSpeed = 25;
constexpr int32_t kRingsPerRound = 20, kRingRoundEnd = 25;

void core1_spiral(GameObject* p) {
    int32_t* w = p->work;
    if (w[C1_MODE] == 0) return;
    const bool mode1 = w[C1_MODE] == 1;
    w[C1_FRAMES] += 1;
    w[C1_SPIRAL] += mode1 ? 2 : -2;
    if (w[C1_FRAMES] > kModeWait && p->ticks % fire_period_d(70) == 0) {
        // mode 2 mirrors the fan
        for (int arm = 0; arm < kSpiralArms; ++arm)
            for (const FanShot& f : kSpiralFan) {
                const int32_t a = w[C1_SPIRAL] + arm * 64 + (mode1 ? f.offset : -f.offset);
                spawn_shot_plain(wrap_angle(a), f.speed, &player, &enemy_shot_list, p->x, p->y, kSpiralShot);
            }
    }
    if (w[C1_FRAMES] > kSpiralModeFrames) {
        w[C1_FRAMES] = 0;
        if (mode1) {
            w[C1_MODE] = 2;
            w[C1_SPIRAL] = 0;
        } else {
            w[C1_MODE] = 1;
        }
    }
}

void core1_rings(GameObject* p) {
    int32_t* w = p->work;
    const int32_t rate = w[C1_RING_RATE];
    if (rate <= 0 || p->ticks % fire_period(80 / rate) != 0) return;
    w[C1_RING_COUNT] += 1;
    if (w[C1_RING_COUNT] < kRingsPerRound) ring(p, 32, 16 * (w[C1_RING_COUNT] % 2), kRingShotSpeed, kRingShot);
    if (w[C1_RING_COUNT] > kRingRoundEnd) w[C1_RING_COUNT] = 0;
}

// Core 2: widening fans of drifting shots straight ahead, and a five-pointed star.
enum Core2Work { C2_MODE = 0, C2_FRAMES = 1, C2_STEP = 2, C2_STAR_RATE = 3, C2_STAR_COUNT = 4, C2_STAR_DIR = 5 };
struct FanStep {
    int count;
    int32_t speeds[5];
};
constexpr FanStep kNone = {0, {}};
constexpr FanStep kFan2 = {2, {-6, 6}};
constexpr FanStep kFan3 = {3, {-12, 0, 12}};
constexpr FanStep kFan4 = {4, {-18, -6, 6, 18}};
constexpr FanStep kFan5 = {5, {-24, -12, 0, 12, 24}};
constexpr FanStep kFastFan2 = {2, {-2, 2}};
constexpr FanStep kFastFan3 = {3, {-8, 0, 8}};
constexpr FanStep kFastFan5 = {5, {-32, -16, 0, 16, 32}};
constexpr int kFanSteps = 12;
constexpr FanStep kFanMode1[kFanSteps] = {kFan2, kFan2, kNone, kFan3, kFan3, kNone,
                                          kFan4, kFan4, kNone, kFan5, kFan5, kNone};
constexpr FanStep kFanMode2[kFanSteps] = {kFastFan2, kFastFan2, kFastFan2, kFastFan3, kFastFan3, kFastFan3,
                                          kFan4, kFan4, kFan4, kFastFan5, kFastFan5, kFastFan5};
constexpr uint32_t kFanShot = 18;
constexpr int32_t kFanModeFrames = 120;
constexpr uint32_t kStarShot = 15;
constexpr int32_t kStarShotSpeed = 25;
constexpr int32_t kStarDirections[5] = {512, 768, 256, 640, 384};

void core2_fans(GameObject* p) {
    int32_t* w = p->work;
    if (w[C2_MODE] == 0) return;
    const bool mode1 = w[C2_MODE] == 1;
    w[C2_FRAMES] += 1;
    if (w[C2_FRAMES] > kModeWait && p->ticks % fire_period_d(mode1 ? 12 : 6) == 0) {
        const FanStep& s = (mode1 ? kFanMode1 : kFanMode2)[w[C2_STEP]];
        for (int i = 0; i < s.count; ++i)
            spawn_shot(512, s.speeds[i], &player, &enemy_shot_list, p->x, p->y, kFanShot, 0);
        w[C2_STEP] = (w[C2_STEP] + 1) % kFanSteps;
    }
    if (w[C2_FRAMES] > kFanModeFrames) {
        w[C2_FRAMES] = 0;
        w[C2_MODE] = mode1 ? 2 : 1;
    }
}

void core2_star(GameObject* p) {
    int32_t* w = p->work;
    const int32_t rate = w[C2_STAR_RATE];
    if (rate <= 0 || p->ticks % fire_period_d(40 / rate) != 0) return;
    w[C2_STAR_COUNT] += 1;
    if (w[C2_STAR_COUNT] < kRingsPerRound) {
        spawn_shot(kStarDirections[w[C2_STAR_DIR]], kStarShotSpeed, &player, &enemy_shot_list, p->x, p->y,
                   kStarShot, 0);
        w[C2_STAR_DIR] = (w[C2_STAR_DIR] + 1) % 5;
    }
    if (w[C2_STAR_COUNT] > kRingRoundEnd) w[C2_STAR_COUNT] = 0;
}

// Core 3: rotating rings that quicken, then turn the other way, and spinning crosses.
enum Core3Work { C3_MODE = 0, C3_FRAMES = 1, C3_ANGLE = 2, C3_BONUS = 3, C3_CROSS_RATE = 4, C3_CROSS_COUNT = 5 };
// The cross angle and its toggle live in two layers that are never shown.
constexpr int kCrossAngle = 1, kCrossToggle = 2;
struct RingMode { int32_t turn, wait, period, length; };
constexpr RingMode kRingModes[7] = {
    {0, 0, 1, 0},   // unused
    {2, 20, 72, 200}, {2, 20, 36, 170}, {2, 40, 12, 140},
    {-2, 20, 72, 200}, {-2, 20, 36, 170}, {-2, 40, 12, 140},
};
constexpr uint32_t kRotatingRingShot = 47;
constexpr int32_t kRotatingRingSpeed = 50;
constexpr int32_t kRingBonusMax = 14;
constexpr int32_t kCrossStep = 16;
constexpr int32_t kCrossesPerRound = 24;
constexpr int32_t kCrossSpeed = 25, kCrossSideSpeed = 22;

void core3_rings(GameObject* p) {
    int32_t* w = p->work;
    if (w[C3_MODE] == 0) return;
    const RingMode& m = kRingModes[w[C3_MODE]];
    w[C3_FRAMES] += 1;
    w[C3_ANGLE] = wrap_angle(w[C3_ANGLE] + m.turn);
    if (p->ticks % 8 == 0) w[C3_BONUS] = std::min(w[C3_BONUS] + 1, kRingBonusMax);
    if (w[C3_FRAMES] > m.wait && p->ticks % fire_period(m.period) == 0)
        ring(p, 32, w[C3_ANGLE], w[C3_BONUS] + kRotatingRingSpeed, kRotatingRingShot);
    if (w[C3_FRAMES] > m.length) {
        w[C3_FRAMES] = 0;
        w[C3_MODE] = w[C3_MODE] % 6 + 1;
    }
}

void core3_crosses(GameObject* p) {
    int32_t* w = p->work;
    const int32_t rate = w[C3_CROSS_RATE];
    if (rate <= 0 || p->ticks % fire_period_d(40 / rate) != 0) return;
    int32_t& c = p->layer_angle[kCrossAngle];
    int32_t& toggle = p->layer_angle[kCrossToggle];
    c += kCrossStep;
    if (c > 1024) c -= 1024;
    w[C3_CROSS_COUNT] += 1;
    toggle ^= 1;
    if (w[C3_CROSS_COUNT] < kCrossesPerRound) {
        for (int32_t o = 0; o < 1024; o += 256) {
            for (int32_t a : {o + c, o - c})
                spawn_shot(wrap_angle(a), kCrossSpeed, &player, &enemy_shot_list, p->x, p->y, kRingShot, 0);
            if (toggle == 0)   // every second firing thickens the arms
                for (int32_t a : {o + c - 16, o + c + 16, o - c - 16, o - c + 16})
                    spawn_shot(wrap_angle(a), kCrossSideSpeed, &player, &enemy_shot_list, p->x, p->y, kRingShot, 0);
        }
    }
    if (w[C3_CROSS_COUNT] > kRingRoundEnd) w[C3_CROSS_COUNT] = 0;
}

// Core 4: a stream of orbiting heavies launched in a turning pattern that quickens.
enum Core4Work { C4_MODE = 0, C4_FRAMES = 1, C4_A = 2, C4_B = 3, C4_BONUS = 4, C4_TOGGLE = 5 };
constexpr uint32_t kOrbitingHeavy = 31;
constexpr int32_t kLaunchModeFrames[4] = {0, 260, 260, 500};
constexpr int32_t kLaunchPeriod = 60;
constexpr int32_t kLaunchBonusMax = 20;

void core4_launches(GameObject* p) {
    int32_t* w = p->work;
    if (w[C4_MODE] == 0) return;
    w[C4_FRAMES] += 1;
    if (p->ticks % 12 == 0) w[C4_BONUS] = std::min(w[C4_BONUS] + 1, kLaunchBonusMax);
    if (w[C4_FRAMES] > kModeWait && p->ticks % (kLaunchPeriod - w[C4_BONUS]) == 0) {
        w[C4_A] = wrap_angle(w[C4_A] + 128);
        w[C4_B] = wrap_angle(w[C4_B] + 256);
        int32_t nudge = 0;
        if (w[C4_MODE] == 2) nudge = 1;
        if (w[C4_MODE] == 3) {
            nudge = w[C4_TOGGLE];
            w[C4_TOGGLE] ^= 1;
        }
        spawn_enemy(&enemy_list, kOrbitingHeavy, p->x, p->y, wrap_angle(w[C4_A] + w[C4_B] + nudge));
    }
    if (w[C4_FRAMES] > kLaunchModeFrames[w[C4_MODE]]) {
        w[C4_FRAMES] = 0;
        w[C4_MODE] = w[C4_MODE] % 3 + 1;
    }
}

// ---- The corner lights ---------------------------------------------------------------------
constexpr int32_t kLightScale = 150;
constexpr int32_t kLightLastCell = 7;

int32_t light_first_cell(int32_t angle) {
    switch (angle) {
    case 768: return 6;
    case 0: return 5;
    case 256: return 7;
    default: return 4;
    }
}

}  // namespace

// ---- Behaviours ------------------------------------------------------------------------------

void stage6_boss(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: boss6_set_up(b); break;
    case STATE_ACTIVE: boss6_act(b); break;
    case STATE_DYING: boss6_dying(b); break;
    default: break;
    }
}

void boss6_core1(GameObject* p) {
    if (!core_frame(p, 1)) return;
    if (p->ticks == kCorePatternStart) {
        p->work[C1_MODE] = 1;
        p->work[C1_FRAMES] = 0;
    }
    core_rate_step(p, p->work[C1_RING_RATE]);
    core1_spiral(p);
    core1_rings(p);
}

void boss6_core2(GameObject* p) {
    if (!core_frame(p, 2)) return;
    if (p->ticks == kCorePatternStart) {
        p->work[C2_MODE] = 1;
        p->work[C2_FRAMES] = p->work[C2_STEP] = 0;
    }
    if (p->ticks == kCoreRateOne) p->work[C2_STAR_DIR] = 0;
    core_rate_step(p, p->work[C2_STAR_RATE]);
    core2_fans(p);
    core2_star(p);
}

void boss6_core3(GameObject* p) {
    if (!core_frame(p, 3)) return;
    if (p->ticks == kCorePatternStart) {
        p->work[C3_MODE] = 1;
        p->work[C3_FRAMES] = p->work[C3_ANGLE] = p->work[C3_BONUS] = 0;
    }
    core_rate_step(p, p->work[C3_CROSS_RATE]);
    core3_rings(p);
    core3_crosses(p);
}

void boss6_core4(GameObject* p) {
    if (!core_frame(p, 4)) return;
    if (p->ticks == kCorePatternStart) {
        p->work[C4_MODE] = 1;
        p->work[C4_FRAMES] = p->work[C4_A] = p->work[C4_B] = p->work[C4_BONUS] = 0;
        p->work[C4_TOGGLE] = 1;
    }
    core4_launches(p);
}

void boss6_corner_light(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, kLightScale);
        p->trail = -1;
        p->anim_frame = light_first_cell(p->angle);
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    if (p->anim_frame == kLightLastCell) p->scale = kLightScale;
    place_on_owner(p);
    p->scale = std::max(p->scale + p->trail, 100);
    boss_tick(p);
    if (p->ticks % 4 == 0) p->anim_frame = p->anim_frame >= kLightLastCell ? 0 : p->anim_frame + 1;
}
