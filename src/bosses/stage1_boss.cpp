// The stage-1 boss: a large walker that rises from below, hovers with a slow bob, swoops down to
// throw a homing claw and climbs back. Two guns on its back drive the fight; at half energy the
// cover on its front blows off and the bay behind it releases homing seed pods.
#include <algorithm>
#include <initializer_list>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "core/sound.h"
#include "player/player.h"

namespace {

// ---- The body ----------------------------------------------------------------------------
enum Boss1Phase : int32_t { RISING = 0, HOVERING = 1, SWOOPING = 2, THROWING = 3, RETURNING = 4 };

constexpr int32_t kHoverDepth = px(120);       // base y where it hovers (below centre)
constexpr int32_t kSwoopDepth = px(200);       // base y where it throws the claw
constexpr int32_t kRiseSpeed = 15;
// Headings run from 0 to 1023: 0 is right, 256 down, 512 left and 768 up, with y growing downward.
// So 896 is halfway between up and right.
constexpr int32_t kRiseHeading = 896;          // up and to the right
constexpr int32_t kSwoopSpeed = 20;
constexpr int32_t kSwoopHeading = 448;
// Exactly half a turn from kSwoopHeading (448 + 512 = 960). Swoop and return share kSwoopSpeed, so
// the boss climbs back along the line it came down. Change one heading and the other must follow,
// or the hover spot drifts sideways with each swoop.
constexpr int32_t kReturnHeading = 960;
constexpr int32_t kThrowFrame = 2;             // the claw leaves on the second frame of the throw
constexpr int32_t kThrowFrames = 60;
constexpr int32_t kBobStep = 16;
constexpr int32_t kBobAmplitude = 80;          // sin_table x 80: up to 10 pixels
// Counting the throw frame, the arm needs 122880 / 768 = 160 frames to come up to 0, where it is
// shown again, and 243 frames to reach kArmTop, where it is clamped.
constexpr int32_t kArmRegrowStep = 768;
constexpr int32_t kArmTop = -63488;            // the arm's place on the body (sub-pixels)
constexpr int32_t kArmDropped = 122880;        // after a throw the arm regrows from here
constexpr int32_t kCannonDx = px(18), kCannonDy = px(19);
constexpr int32_t kCannonAimFrames = 140;      // of every 180 it aims, the last 40 it fires
constexpr int32_t kCannonCycle = 180;
constexpr int32_t kCannonShotType = 35;
constexpr int32_t kCannonShotSpeed = 31;

constexpr uint32_t kClawType = 8;
constexpr uint32_t kSeedPodType = 9;

// Parts: cover, front gun, rear gun at their mounting points (pixels).
struct Mount { uint32_t type; int32_t dx, dy; };
constexpr Mount kBoss1Parts[3] = {{1, -26, 45}, {2, -85, -120}, {3, 67, -120}};

// The layers as the boss arrives: the arm with the claw, the fixed lower piece, the bay.
struct LayerRow { int32_t kind, frame, angle, dx, dy; };
// Kind 0 hides a layer. The bay in slot 2 therefore starts hidden, already on its resting frame 4,
// until boss1_cover sets its kind to 1. Slot 0 is the arm that boss1_act animates and the throw
// removes.
constexpr LayerRow kBoss1Layers[4] = {
    {1, 0, 512, -2048, -63488},
    {8, 0, 512, -3072, 45056},
    {0, 4, 512, -21504, 43008},
    {0, 0, 0, 0, 0},
};

// Box 2 is the tall arm while it is on, a shorter one while it regrows.
void arm_box(GameObject* b, bool arm_on) {
    b->box2_hw = 12;
    b->box2_dx = -4;
    b->box2_hh = arm_on ? 93 : 76;
    b->box2_dy = arm_on ? 36 : 54;
}

// Picks the bay's picture from the frame r of its release cycle: 10 frames on 4, 10 on 5, 20 on 6,
// 10 on 7, then 4 for the rest. The pod leaves at r == 20, the first frame of picture 6, so these
// limits and the release in boss1_cover have to move together.
int32_t bay_layer_frame(int32_t r) {
    if (r < 10) return 4;
    if (r < 20) return 5;
    if (r < 40) return 6;
    if (r < 50) return 7;
    return 4;
}

// Uses of the boss's work array: 0 is the phase, which the guns and the cover also read, 2 the bob
// offset, 3 the bob's place in its wave, 4 the height without the bob, 5 the throw counter and 6
// the cannon's angle.
void boss1_set_up(GameObject* b) {
    stage_boss_arrives();
    for (const Mount& m : kBoss1Parts) spawn_boss_part(&boss_part_list, m.type, m.dx, m.dy, 512, b);
    b->hp = b->score = boss_full_energy(1, game.difficulty);
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->box1_hw = b->box1_hh = 64;
    b->box1_dx = -8;
    b->box1_dy = 62;
    arm_box(b, true);
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kRiseSpeed;
    for (int32_t& w : b->work) w = 0;
    // This has to follow the loop that clears work. From here on the base height lives in work[4],
    // and y is rebuilt from it each active frame.
    b->work[4] = b->y;
    b->angle = 512;
    b->angle2 = kRiseHeading;
    for (int i = 0; i < 4; ++i) {
        b->layer_kind[i] = kBoss1Layers[i].kind;
        b->layer_frame[i] = kBoss1Layers[i].frame;
        b->layer_angle[i] = kBoss1Layers[i].angle;
        b->layer_dx[i] = kBoss1Layers[i].dx;
        b->layer_dy[i] = kBoss1Layers[i].dy;
    }
}

// Runs before the frame's move, and tests the base height rather than y so that the bob cannot
// trigger a change of phase. There is no way out of HOVERING here: the front gun starts the swoop
// by writing work[0] from gun_sweep.
void boss1_phase_step(GameObject* b) {
    int32_t& phase = b->work[0];
    int32_t& base_y = b->work[4];
    int32_t& throw_count = b->work[5];
    switch (phase) {
    case RISING:
        if (base_y <= kHoverDepth) {
            phase = HOVERING;
            b->speed = 0;
        }
        break;
    case HOVERING:
        b->speed = 0;
        break;
    case SWOOPING:
        b->angle2 = kSwoopHeading;
        b->speed = kSwoopSpeed;
        if (base_y >= kSwoopDepth) {
            phase = THROWING;
            throw_count = 0;
        }
        break;
    case THROWING:
        throw_count += 1;
        b->speed = 0;
        // The counter rises before this test, so the claw leaves on the second throwing frame. The
        // boss stays put until the counter reaches 61, then turns back.
        if (throw_count == kThrowFrame) {
            // the claw leaves from the arm's tip, where it was before this frame's move
            spawn_boss(&boss_list, kClawType, b->x + b->layer_dx[0], b->y + b->layer_dy[0], 768);
            b->layer_kind[0] = 0;
            b->layer_dy[0] = kArmDropped;
            arm_box(b, false);
        }
        if (throw_count > kThrowFrames) {
            throw_count = 0;
            phase = RETURNING;
        }
        break;
    case RETURNING:
        b->angle2 = kReturnHeading;
        b->speed = kSwoopSpeed;
        if (base_y <= kHoverDepth) {
            phase = HOVERING;
            throw_count = 0;
            // The tall box returns with the hover, not with the arm picture, which regrows on its
            // own schedule in boss1_act.
            arm_box(b, true);
        }
        break;
    default: break;
    }
}

// The main cannon aims for 140 frames of every 180 and fires the last 40 (never on EASY).
void boss1_cannon(GameObject* b) {
    const int32_t mx = b->x - kCannonDx, my = b->y - kCannonDy;
    // The angle follows the player only in this branch. For the last 40 frames of the cycle it
    // stays as last stored, so the volley goes where the player was when aiming stopped. The clamp
    // keeps it within 128 units (45 degrees) of straight left.
    if (b->work[0] == RISING || b->ticks % kCannonCycle < kCannonAimFrames) {
        b->work[6] = clamp_angle(angle_to(player.x, player.y, mx, my), 384, 640);
        return;
    }
    if (game.difficulty != EASY && b->ticks % fire_period(6) == 0)
        spawn_shot(b->work[6], kCannonShotSpeed, &player, &enemy_shot_list, mx, my, kCannonShotType, 0);
}

// The order matters: the phase step picks heading and speed, then the base position moves, then
// the bob is added to give y, and the cannon fires last from the finished position.
void boss1_act(GameObject* b) {
    if (!boss_started(b)) return;
    boss1_phase_step(b);
    // The tables are indexed without wrapping, which holds because angle2 is only ever given the
    // three heading constants, all within 0 to 1023.
    b->vx = b->speed * cos_table[b->angle2];
    b->vy = b->speed * sin_table[b->angle2];
    // the arm slides back up, hidden until it reaches the body
    b->layer_dy[0] -= kArmRegrowStep;
    if (b->layer_dy[0] <= 0) b->layer_kind[0] = 1;
    if (b->layer_dy[0] < kArmTop) b->layer_dy[0] = kArmTop;
    // bob, on every second frame
    if (b->ticks % 2 == 0) {
        b->work[3] += kBobStep;
        // 512 is a multiple of the step of 16, so the equality test is always met: 32 steps, or 64
        // frames a bob. Only the positive half of the sine is used, so the boss dips below its
        // base height and never rises above it. A step that does not divide 512 would run past the
        // test.
        if (b->work[3] == 512) b->work[3] = 0;
    }
    b->work[2] = sin_table[b->work[3]] * kBobAmplitude;
    b->x += b->vx;
    b->work[4] += b->vy;
    boss_tick(b);
    b->y = b->work[4] + b->work[2];
    if (b->ticks % 4 == 0) {
        b->layer_frame[0] += 1;
        if (b->layer_frame[0] > 3) b->layer_frame[0] = 0;
    }
    boss1_cannon(b);
}

// ---- The guns ----------------------------------------------------------------------------
// Gun fields.
enum GunWork { SWEEP = 0, PAUSE = 1, BURST_STEP = 2, BOOST = 3, BASE = 4, STEP = 5, MODE = 6 };
// In the aimed bursts (step 5) two fields change meaning.
constexpr int AIM = BOOST;
// The sharing works because the sweeps and fans, which read BOOST and BASE, run only in steps 0 to
// 3, while the bursts run only in step 5. gun_reset gives both fields their first meaning back
// before step 0 starts again.
constexpr int BURST_FRAMES = BASE;

enum GunMode : int32_t { GUN_IDLE = 0, GUN_FULL_STRENGTH = 1, GUN_HALF_STRENGTH = 2 };
constexpr int32_t kSweepStart = 128;
constexpr int32_t kSweepEnd = 16;
constexpr int32_t kAdvancePause = 50;
constexpr int32_t kFanPauseStart = 40;
constexpr int32_t kBurstStep = 5;
constexpr int32_t kLastSweepStep = 3;
constexpr int32_t kBurstShotFrames = 20;
constexpr int32_t kBurstLength = 30;
constexpr int32_t kBurstStepsDone = 10;
constexpr uint32_t kSweepShot = 30;
constexpr uint32_t kFanShot = 32;
constexpr uint32_t kHeavyShot = 8;

// The aimed bursts of a gun: a wide fan for bursts 1, 5 and 9, a narrow one for bursts 3 and 7.
struct Fan {
    int count;
    int32_t offsets[4];
};
struct GunShape {
    int32_t burst_speed;
    Fan wide_burst;
    Fan narrow_burst;
};
constexpr GunShape kFrontGun = {36, {3, {-96, 0, 96}}, {2, {-48, 48}}};
constexpr GunShape kRearGun = {32, {4, {-144, -48, 48, 144}}, {3, {-96, 0, 96}}};

// Counts on the gun's own ticks. The period is a divisor, so it must not be 0.
bool every(const GameObject* g, int32_t period) { return g->ticks % period == 0; }

bool easy() { return game.difficulty == EASY; }

void fire_fan(int32_t mx, int32_t my, int32_t base, std::initializer_list<int32_t> offsets, int32_t speed,
              uint32_t type) {
    // The sum can leave the circle, hence the wrap: a base of 900 with an offset of 200 gives
    // 1100, which becomes 76.
    for (int32_t off : offsets) spawn_shot(wrap_angle(base + off), speed, &player, &enemy_shot_list, mx, my, type, 0);
}

void fire_fan(int32_t mx, int32_t my, int32_t base, const Fan& fan, int32_t speed, uint32_t type) {
    for (int i = 0; i < fan.count; ++i)
        spawn_shot(wrap_angle(base + fan.offsets[i]), speed, &player, &enemy_shot_list, mx, my, type, 0);
}

// Restarts the whole cycle at step 0 with the speed boost gone. MODE is left alone on purpose of
// the cycle: the gun repeats at the strength it already has.
void gun_reset(GameObject* g, int32_t base) {
    g->work[SWEEP] = kSweepStart;
    g->work[PAUSE] = 0;
    g->work[BURST_STEP] = 0;
    g->work[BOOST] = 0;
    g->work[BASE] = base;
    g->work[STEP] = 0;
}

// Each finished sweep adds 4 to the boost, so sweep shots leave at speeds 20, 24, 28 and 32 over
// the four sweeps. The pause set here both delays the next sweep and times the fan between them.
void gun_advance(GameObject* g) {
    g->work[BOOST] += 4;
    g->work[PAUSE] = kAdvancePause;
    g->work[SWEEP] = kSweepStart;
    g->work[STEP] += 1;
    g->work[BURST_STEP] = 0;
    g->work[BASE] = 512;
}

// One sweep frame: the sweep closes; when it is done the gun moves to its next step. The front
// gun's last sweep sends the boss on its swoop. Returns true while the sweep runs.
bool gun_sweep(GameObject* g, GameObject* boss, bool front) {
    // Sweeping waits for the pause to run out, and the callers count it down once a frame.
    if (!(g->work[STEP] < 4 && g->work[PAUSE] == 0)) return false;
    g->work[SWEEP] -= 1;
    // The sweep runs from 128 down to 15, which takes 113 frames. On that last frame the function
    // still returns true, but gun_advance has already loaded the next step's values, so a shot
    // fired then uses those.
    if (g->work[SWEEP] < kSweepEnd) {
        const bool last = g->work[STEP] == kLastSweepStep;
        gun_advance(g);
        if (front && last) boss->work[0] = SWOOPING;
    }
    return true;
}

bool in_fan_pause(const GameObject* g) {
    // The pause starts at 50, so the first ten frames are silent and the fan window covers 40 down
    // to 2. After the fourth sweep the step is 4, so no fan follows it.
    return g->work[STEP] <= kLastSweepStep && 1 < g->work[PAUSE] && g->work[PAUSE] <= kFanPauseStart;
}

// Steps 4 and 5: after the sweeps, once the boss hovers again, five aimed bursts, then anew.
void gun_bursts(GameObject* g, const GameObject* boss, int32_t e, int32_t mx, int32_t my, const GunShape& shape) {
    // The front gun's last sweep sets the boss to SWOOPING earlier in the same call, so this test
    // fails at once and the gun waits in step 4 until the boss has swooped, thrown and come back.
    if (g->work[STEP] == 4 && boss->work[0] == HOVERING) g->work[STEP] = kBurstStep;
    if (g->work[STEP] != kBurstStep) return;
    int32_t& k = g->work[BURST_STEP];
    int32_t& counter = g->work[BURST_FRAMES];
    // An even k is the gap between bursts: the aim is taken once and held for the whole burst. k
    // runs 0 to 1, 2 to 3 and so on, giving wide, narrow, wide, narrow, wide. Each burst lasts 31
    // frames and may shoot only in the first 19, so the set takes 155 frames.
    if (k % 2 == 0) {
        g->work[AIM] = e;
        k += 1;
        counter = 0;
    }
    if (k == 1 || k == 5 || k == 9) {
        counter += 1;
        if (counter < kBurstShotFrames && !easy() && every(g, fire_period(6)))
            fire_fan(mx, my, g->work[AIM], shape.wide_burst, shape.burst_speed, kSweepShot);
        if (counter > kBurstLength) {
            k += 1;
            // The reset has to come in the same frame that k reaches 10. k and counter refer into
            // the work array, so they are reset with it, and the narrow test below then sees 0.
            if (k == kBurstStepsDone) gun_reset(g, e);
        }
    }
    if (k == 3 || k == 7) {
        counter += 1;
        if (counter < kBurstShotFrames && !easy() && every(g, fire_period(6)))
            fire_fan(mx, my, g->work[AIM], shape.narrow_burst, shape.burst_speed, kSweepShot);
        if (counter > kBurstLength) k += 1;
    }
}

void front_gun_full(GameObject* g, GameObject* boss, int32_t e, int32_t mx, int32_t my) {
    int32_t* w = g->work;
    w[PAUSE] = std::max(w[PAUSE] - 1, 0);
    if (gun_sweep(g, boss, true) && !easy() && every(g, fire_period(18))) {
        // a closing pair
        const int32_t s = w[BOOST] + 20;
        spawn_shot(wrap_angle(w[BASE] + w[SWEEP]), s, &player, &enemy_shot_list, mx, my, kSweepShot, 0);
        spawn_shot(wrap_angle(w[BASE] - w[SWEEP]), s, &player, &enemy_shot_list, mx, my, kSweepShot, 0);
    }
    if (in_fan_pause(g)) {
        // The aim is taken at 40 and held while the fan fires. Taking it again at 2 gives the next
        // sweep a fresh centre, which replaces the 512 that gun_advance stored.
        if (w[PAUSE] == kFanPauseStart) w[BASE] = e;
        if (!easy()) {
            if (w[PAUSE] <= 28 && every(g, fire_period(6)))
                fire_fan(mx, my, w[BASE], {-200, -100, 0, 100, 200}, 28, kFanShot);
        } else if (g->ticks % 8 == 0 && w[PAUSE] > 7) {
            fire_fan(mx, my, w[BASE], {-122, -118, -2, 2, 118, 122}, 22, kFanShot);
        }
        if (w[PAUSE] == 2) w[BASE] = e;
    }
    gun_bursts(g, boss, e, mx, my, kFrontGun);
}

void front_gun_half(GameObject* g, GameObject* boss, int32_t e, int32_t mx, int32_t my) {
    int32_t* w = g->work;
    w[PAUSE] = std::max(w[PAUSE] - 1, 0);
    // Sweeps and fans stand still away from the hover, but the pause above keeps running down, so
    // a fan's frames can pass unused while the boss is elsewhere.
    if (boss->work[0] == HOVERING) {
        if (gun_sweep(g, boss, true) && easy() && every(g, fire_period(28)))
            spawn_shot(wrap_angle(w[BASE]), w[BOOST] + 20, &player, &enemy_shot_list, mx, my, kHeavyShot, 0);
        if (in_fan_pause(g)) {
            if (w[PAUSE] == kFanPauseStart) w[BASE] = e;
            if (!easy() && w[PAUSE] <= 28 && every(g, fire_period(6))) {
                // The fan widens and quickens with each sweep done. After the first, boost 4 gives
                // offsets of 98 and 196 either side at speed 16; after the third, boost 12 gives
                // 114 and 228 at speed 24.
                const int32_t b4 = 4 * w[BOOST], b2 = 2 * w[BOOST];
                fire_fan(mx, my, w[BASE], {-b4 - 180, -b2 - 90, 0, b2 + 90, b4 + 180}, w[BOOST] + 12, kFanShot);
            }
            if (w[PAUSE] == 2) w[BASE] = e;
        }
    }
    gun_bursts(g, boss, e, mx, my, kFrontGun);
}

void rear_gun_full(GameObject* g, GameObject* boss, int32_t e, int32_t mx, int32_t my) {
    int32_t* w = g->work;
    w[PAUSE] = std::max(w[PAUSE] - 1, 0);
    if (gun_sweep(g, boss, false) && !easy()) {
        const int32_t s = w[BOOST] + 20;
        if (every(g, fire_period(12))) {
            spawn_shot(wrap_angle(w[BASE] + w[SWEEP]), s, &player, &enemy_shot_list, mx, my, kSweepShot, 0);
            spawn_shot(wrap_angle(w[BASE] - w[SWEEP]), s, &player, &enemy_shot_list, mx, my, kSweepShot, 0);
        }
        if (every(g, fire_period(24)))
            spawn_shot(wrap_angle(w[BASE]), s, &player, &enemy_shot_list, mx, my, kSweepShot, 0);
    }
    if (in_fan_pause(g)) {
        if (w[PAUSE] == kFanPauseStart) w[BASE] = e;
        if (!easy()) {
            if (w[PAUSE] <= 32 && every(g, fire_period(6)))
                fire_fan(mx, my, w[BASE], {-200, -120, -40, 40, 120, 200}, 18, kFanShot);
        } else if (g->ticks % 8 == 0 && w[PAUSE] <= 32) {
            fire_fan(mx, my, w[BASE], {-182, -178, -62, -58, 58, 62, 178, 182}, 22, kFanShot);
        }
        if (w[PAUSE] == 2) w[BASE] = e;
    }
    gun_bursts(g, boss, e, mx, my, kRearGun);
}

void rear_gun_half(GameObject* g, GameObject* boss, int32_t e, int32_t mx, int32_t my) {
    int32_t* w = g->work;
    w[PAUSE] = std::max(w[PAUSE] - 1, 0);
    if (boss->work[0] == HOVERING) {
        if (gun_sweep(g, boss, false)) {
            const int32_t s = w[BOOST] + 20;
            if (!easy()) {
                if (w[SWEEP] <= kSweepStart && every(g, fire_period(56)))
                    fire_fan(mx, my, w[BASE], {w[SWEEP], 0, -w[SWEEP]}, s, kHeavyShot);
            } else if (every(g, fire_period(28))) {
                // This pair opens while the sweep closes: at sweep 128 a third is 42 and the shots
                // go 86 either side of the base, at sweep 16 a third is 5 and they go 123 either
                // side.
                const int32_t third = w[SWEEP] / 3;
                fire_fan(mx, my, w[BASE], {-third + 128, third - 128}, s, kHeavyShot);
            }
        }
        if (in_fan_pause(g) && (w[PAUSE] == kFanPauseStart || w[PAUSE] == 2)) w[BASE] = e;
    }
    gun_bursts(g, boss, e, mx, my, kRearGun);
}

void boss1_gun(GameObject* g, bool front) {
    if (g->state == STATE_NEW) {
        init_part(g, 100);
        g->angle = 512;
    }
    GameObject* boss = g->parent;
    // the guns stay through the boss's death throes and blow up once it is removed
    if (!boss || boss->state == STATE_DEAD || boss->type != 1) {
        spawn_explosion(&effect_list, g->x, g->y, 70, 0, 4);
        g->state = STATE_DEAD;
        return;
    }
    g->anim_frame = 0;
    // The mode stays idle while the boss rises, which keeps the guns silent until the first hover.
    // It only moves upward: the drop below half energy restarts the cycle once, and a gun at half
    // strength does not go back.
    if (boss->work[0] > RISING) {
        const int32_t half = game.boss_hp_max[1] / 2;
        if (boss->hp >= half && g->work[MODE] <= GUN_IDLE) {
            gun_reset(g, 512);
            g->work[MODE] = GUN_FULL_STRENGTH;
        }
        if (boss->hp < half && g->work[MODE] < GUN_HALF_STRENGTH) {
            gun_reset(g, 512);
            g->work[MODE] = GUN_HALF_STRENGTH;
        }
    }
    if (g->state == STATE_ACTIVE) {
        if (!boss_started(g)) return;
        place_on_owner(g);
        boss_tick(g);
    }
    // While the boss is dying the guns still follow it, since that happens above, but they stop
    // aiming and firing.
    if (boss->state != STATE_ACTIVE) return;
    const int32_t mx = g->x + px(5), my = g->y + px(16);
    const int32_t e = angle_to(player.x, player.y, mx, my);
    // The middle picture covers 64 units either side of straight left, 448 to 576.
    g->anim_frame = e < 448 ? 0 : e <= 576 ? 1 : 2;
    switch (g->work[MODE]) {
    case GUN_FULL_STRENGTH:
        if (front) front_gun_full(g, boss, e, mx, my); else rear_gun_full(g, boss, e, mx, my);
        break;
    case GUN_HALF_STRENGTH:
        if (front) front_gun_half(g, boss, e, mx, my); else rear_gun_half(g, boss, e, mx, my);
        break;
    default: break;
    }
}

// ---- What the boss throws ----------------------------------------------------------------

void move_along_angle(GameObject* b) {
    b->vx = b->speed * cos_table[wrap_angle(b->angle)];
    b->vy = b->speed * sin_table[wrap_angle(b->angle)];
    b->x += b->vx;
    b->y += b->vy;
    boss_tick(b);
}

// Shared by the claw and the seed pod; the caller sets the boxes afterwards. Clearing work[0]
// starts either one in its first phase, so both phase enums must begin at 0.
void launched_set_up(GameObject* b, int32_t hp, int32_t angle) {
    b->state = STATE_ACTIVE;
    b->hp = hp;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    b->scale = 100;
    b->score = 0;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = 0;
    b->work[0] = b->work[1] = b->work[2] = 0;
    b->angle = angle;
}

// A launched record dies in two frames, one blast each.
void launched_dying(GameObject* b, int32_t size, int32_t sparks) {
    spawn_explosion(&effect_list, b->x, b->y, size, 0, sparks);
    b->state_timer += 1;
    if (b->state_timer > 1) b->state = STATE_DEAD;
}

enum ClawPhase : int32_t { CLAW_RISE = 0, CLAW_BRAKE = 1, CLAW_HUNT = 2, CLAW_STRAIGHT = 3 };
constexpr int32_t kClawRiseSpeed = 30;
constexpr int32_t kClawTopSpeed = 70;
constexpr int32_t kClawTurn = 6;

// The claw climbs for about 62 frames, gaining 1 speed every second tick, then brakes to a stop
// over about as many. It hunts while gaining 1 every fourth tick, so its homing lasts about 284
// frames, until the speed passes 70. After that the heading is frozen and it flies straight on.
void claw_step(GameObject* b) {
    int32_t& phase = b->work[0];
    const bool even = b->ticks % 2 == 0, fourth = b->ticks % 4 == 0;
    switch (phase) {
    case CLAW_RISE:
        if (even) b->speed += 1;
        if (b->speed > kClawRiseSpeed) {
            b->speed = kClawRiseSpeed;
            phase = CLAW_BRAKE;
        }
        break;
    case CLAW_BRAKE:
        if (even) b->speed -= 1;
        if (b->speed < 0) {
            b->speed = 0;
            phase = CLAW_HUNT;
        }
        break;
    case CLAW_HUNT:
        b->angle = turn_toward(kClawTurn, angle_to(player.x, player.y, b->x, b->y), b->angle);
        if (fourth) b->speed += 1;
        if (b->speed > kClawTopSpeed) {
            b->speed = kClawTopSpeed;
            phase = CLAW_STRAIGHT;
        }
        break;
    case CLAW_STRAIGHT:
        if (fourth) b->speed = std::min(b->speed + 1, kClawTopSpeed);
        break;
    default: break;
    }
}

enum SeedPhase : int32_t { SEED_LAUNCH = 0, SEED_HOME = 1, SEED_FLEE = 2 };
constexpr int32_t kSeedSpeed = 25;
constexpr int32_t kSeedFleeSpeed = 50;
constexpr int32_t kSeedHomingFrames = 600;

void seed_pod_step(GameObject* b) {
    int32_t& phase = b->work[0];
    switch (phase) {
    case SEED_LAUNCH:
        if (b->ticks % 2 == 0) b->speed += 1;
        if (b->speed > kSeedSpeed) {
            b->speed = kSeedSpeed;
            phase = SEED_HOME;
        }
        break;
    case SEED_HOME:
        b->angle = turn_toward(6, angle_to(player.x, player.y, b->x, b->y), b->angle);
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, kSeedSpeed);
        break;
    case SEED_FLEE:
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, kSeedFleeSpeed);
        break;
    default: break;
    }
    // Ticks count from the pod's set-up, so the launch is part of the 600. A fleeing pod stops
    // turning and speeds up from 25 to 50 over about 100 frames.
    if (b->ticks > kSeedHomingFrames && phase < SEED_FLEE) phase = SEED_FLEE;
}

}  // namespace

// ---- Behaviours ------------------------------------------------------------------------------

void stage1_boss(GameObject* b) {
    game.no_shots = 0;   // the shot ban of the easy first stage ends when the boss is out
    switch (b->state) {
    case STATE_NEW: boss1_set_up(b); break;
    case STATE_ACTIVE: boss1_act(b); break;
    case STATE_DYING:
        if (stage_boss_dying(b, kSingleCentreDeath)) b->state = STATE_SINKING;
        break;
    case STATE_SINKING:
        // The guns blow up only when the boss is DEAD, so they remain through this state too.
        b->state_timer += 1;
        if (b->state_timer > 1) b->state = STATE_DEAD;
        break;
    default: break;
    }
}

void boss1_cover(GameObject* p) {
    if (p->state == STATE_NEW) {
        init_part(p, 100);
        p->angle = 512;
    }
    GameObject* boss = p->parent;
    if (!boss) return;
    // at half energy the cover blows off and the bay shows
    if (p->anim_frame == 0 && boss->hp < game.boss_hp_max[1] / 2) {
        spawn_explosion(&effect_list, p->x, p->y, 70, 0, 4);
        boss->layer_kind[2] = 1;
        p->anim_frame = 1;
        play_se(SE_BAK3);
    }
    if (p->state == STATE_ACTIVE) {
        if (!boss_started(p)) return;
        place_on_owner(p);
        p->angle = 512;
    }
    if (p->anim_frame != 1 || boss->work[0] != HOVERING) return;
    // the bay opens, releases a seed pod, and closes once a period
    const int32_t period = std::max(fire_period(easy() ? 48 : 150), 60);
    // The cover's ticks advance only here, after the hover test above. The bay's cycle therefore
    // freezes during a swoop and goes on from the same frame afterwards.
    boss_tick(p);
    const int32_t r = p->ticks % period;
    boss->layer_frame[2] = bay_layer_frame(r);
    if (r == 20) spawn_boss(&boss_list, kSeedPodType, p->x, p->y, 512);
}

void boss1_front_gun(GameObject* p) { boss1_gun(p, true); }

void boss1_rear_gun(GameObject* p) { boss1_gun(p, false); }

void claw(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        launched_set_up(b, 1000, 768);
        b->box1_hw = b->box1_hh = 17;
        b->box1_dx = 13;
        b->box1_dy = 0;
        b->box2_hw = b->box2_hh = 12;
        b->box2_dx = -16;
        b->box2_dy = 0;
        break;
    case STATE_ACTIVE:
        if (!boss_started(b)) return;
        // The step reads ticks before move_along_angle advances them, and sets the speed and angle
        // which that call then uses for this frame's move.
        claw_step(b);
        move_along_angle(b);
        if (b->ticks % 4 == 0) b->anim_frame = b->anim_frame >= 3 ? 0 : b->anim_frame + 1;
        break;
    case STATE_DYING: launched_dying(b, 70, 4); break;
    default: break;
    }
}

void seed_pod(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        launched_set_up(b, 150, 512);
        b->box1_hw = b->box1_hh = 7;
        b->box1_dx = -8;
        b->box1_dy = 0;
        b->box2_hw = b->box2_hh = 7;
        b->box2_dx = 8;
        b->box2_dy = 0;
        break;
    case STATE_ACTIVE:
        if (!boss_started(b)) return;
        seed_pod_step(b);
        move_along_angle(b);
        if (b->ticks % 4 == 0) b->anim_frame = b->anim_frame == 0 ? 1 : 0;
        break;
    case STATE_DYING: launched_dying(b, 0, 8); break;
    default: break;
    }
}
