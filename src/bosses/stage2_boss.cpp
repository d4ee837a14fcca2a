// The stage-2 boss: a flying warship that changes its shape three times. It climbs in from
// below, chases a point ahead of the ship, and each time its energy crosses a threshold it
// dives off the bottom, comes back from the same place with a new set of parts and fights on.
// In its second shape three parts break away as independent interceptors (the boss hurries
// once they are gone); in its last shape a launcher releases homing pods. The body never
// fires: its parts do.
#include <algorithm>
#include <cstdlib>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"
#include "player/player.h"

namespace {

// ==== The body ================================================================================

enum Boss2Phase : int32_t { ENTERING = 0, FIGHTING = 1, DIVING = 2 };
// Body fields.
enum Boss2Work { PHASE = 0, PARTS_ON = 2, HEIGHT = 3, FORM = 6 };

constexpr int32_t kLastForm = 4;
constexpr int32_t kEntrySpeed = 30;
constexpr int32_t kEntryHeading = 680;         // up and to the left
constexpr int32_t kBrakeDepth = px(112);       // below centre: it brakes to a halt from here
constexpr int32_t kChaseTurn = 8;
constexpr int32_t kDiveHeading = 256;          // straight down
constexpr int32_t kDiveSpeed = 60;
constexpr int32_t kDiveBottom = 507903;        // past this it re-enters
constexpr int32_t kReentryX = px(300);
constexpr int32_t kReentryY = 507904;
constexpr int32_t kHeightCycle = 450;          // the first shape changes height every 150 frames
constexpr int32_t kLayerBlink = 4;             // the exhaust toggles every 4 frames

struct Box { int32_t hw, hh, dx, dy; };       // pixels; hw == hh is a circle, hw 0 none
struct Mount { uint32_t type; int32_t dx, dy, angle; };

// One shape of the boss: when it begins, the parts it brings, its boxes and how it chases.
struct FormRow {
    int32_t begins_below;        // the boss's hp below this brings the shape on
    int part_count;
    Mount parts[3];
    Box box1, box2;
    bool full_horizontal_speed;  // else two thirds
    int32_t chase_x_cap;         // how far right of centre it chases (sub-pixels)
};

constexpr FormRow kForms[kLastForm + 1] = {
    {},
    {kBossFullEnergy[2] + 1, 1, {{1, 17, -20, 512}}, {102, 11, 13, 0}, {38, 39, 9, -13}, false, px(200)},
    {45000, 3, {{2, 88, 0, 0}, {3, -90, 1, 512}, {4, 35, 39, 0}}, {114, 8, 6, 4}, {44, 31, 11, 0}, true, 0},
    {37500, 1, {{7, 4, 15, 512}}, {78, 23, 6, 0}, {0, 0, 0, 0}, false, px(300)},
    {22500, 1, {{8, -8, 37, 512}}, {14, 93, 0, 40}, {51, 21, 7, 4}, false, px(300)},
};

// With a part of the first, third or last shape shot away, the boss is hit on its bare hull.
constexpr Box kBareHull1 = {35, 31, 9, 0};
constexpr Box kBareHull2 = {53, 21, 2, 5};

// Chase point limits.
constexpr int32_t kChaseAhead = px(360);
constexpr int32_t kChaseLeftLimit = -81920;
constexpr int32_t kChaseYLimit = 215040;
constexpr int32_t kHeightShift = 204800;
constexpr int32_t kForm2XLimit = 307200;
constexpr int32_t kForm2YLimit = 225280;
constexpr int32_t kSpeedPerDistance = 20;      // wanted speed = pixels / 20 + 10
constexpr int32_t kSpeedBase = 10;
constexpr int32_t kLostInterceptorBonus = 6;   // per interceptor gone, in the second shape

// The exhaust under the body and the launcher's rack (shown by the last shape).
constexpr int32_t kExhaustDy = px(36);
constexpr int32_t kRackDx = px(-45), kRackDy = px(-32);

void set_boxes(GameObject* b, const Box& one, const Box& two) {
    b->box1_hw = one.hw;
    b->box1_hh = one.hh;
    b->box1_dx = one.dx;
    b->box1_dy = one.dy;
    b->box2_hw = two.hw;
    b->box2_hh = two.hh;
    b->box2_dx = two.dx;
    b->box2_dy = two.dy;
}

void boss2_set_up(GameObject* b) {
    stage_boss_arrives();
    const Mount& gun = kForms[1].parts[0];
    spawn_boss_part(&boss_part_list, gun.type, gun.dx, gun.dy, gun.angle, b);
    b->hp = b->score = kBossFullEnergy[2];
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    set_boxes(b, kForms[1].box1, kForms[1].box2);
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = kEntrySpeed;
    for (int32_t& w : b->work) w = 0;
    b->work[FORM] = 1;
    b->angle = 512;
    b->angle2 = kEntryHeading;
    for (int i = 0; i < 4; ++i) {
        b->layer_kind[i] = b->layer_frame[i] = b->layer_dx[i] = b->layer_dy[i] = 0;
        b->layer_angle[i] = 512;
    }
    b->layer_kind[0] = 1;
    b->layer_dy[0] = kExhaustDy;
    b->layer_dx[1] = kRackDx;
    b->layer_dy[1] = kRackDy;
}

// At most one shape change a frame: a hit deep past two thresholds takes two frames.
void boss2_form_check(GameObject* b) {
    int32_t& form = b->work[FORM];
    if (form < 1 || form >= kLastForm || b->hp >= kForms[form + 1].begins_below) return;
    form += 1;
    b->work[PARTS_ON] = 0;
    b->work[PHASE] = DIVING;
    begin_form_change(b);
}

// Back from the dive: the new shape's parts go on and the boss is solid again.
void boss2_form_set_up(GameObject* b) {
    const int32_t form = b->work[FORM];
    if (form < 2 || form > kLastForm || b->work[PHASE] != ENTERING || b->work[PARTS_ON] != 0) return;
    const FormRow& row = kForms[form];
    for (int i = 0; i < row.part_count; ++i)
        spawn_boss_part(&boss_part_list, row.parts[i].type, row.parts[i].dx, row.parts[i].dy, row.parts[i].angle, b);
    set_boxes(b, row.box1, row.box2);
    b->work[PARTS_ON] = 1;
    b->scale = 100;
    b->layer_kind[0] = 1;
    b->anim_frame = 0;
}

// The point the boss chases and how fast it wants to go there.
void boss2_chase(GameObject* b) {
    const int32_t form = b->work[FORM];
    const FormRow& row = kForms[form];
    int32_t tx, ty;
    if (form == 2) {
        tx = std::clamp(player.x, -kForm2XLimit, kForm2XLimit);
        ty = std::clamp(player.y, -kForm2YLimit, kForm2YLimit);
    } else {
        tx = std::max(std::min(player.x + kChaseAhead, row.chase_x_cap), kChaseLeftLimit);
        ty = player.y;
        if (form == 1 && b->work[HEIGHT] == 1) ty -= kHeightShift;
        if (form == 1 && b->work[HEIGHT] == 2) ty += kHeightShift;
        ty = std::clamp(ty, -kChaseYLimit, kChaseYLimit);
    }
    int32_t want = pixel_distance_truncating_points(tx, ty, b->x, b->y) / kSpeedPerDistance + kSpeedBase;
    // the boss hurries for each interceptor that is gone (their gates run down), but only
    // once the rear gun has stopped holding the last gate
    if (form == 2 && game.spawn_gate[3] == 0)
        for (int i = 0; i < 3; ++i)
            if (game.spawn_gate[i] == 0) want += kLostInterceptorBonus;
    if (b->ticks % 2 == 0) boss_speed_toward(b, want);
    b->angle2 = turn_toward(kChaseTurn, angle_to(tx, ty, b->x, b->y), b->angle2);
}

void boss2_phase_step(GameObject* b) {
    int32_t& phase = b->work[PHASE];
    switch (phase) {
    case ENTERING:
        b->angle2 = kEntryHeading;
        if (b->y <= kBrakeDepth) {
            b->speed -= 1;
            if (b->speed < 0) {
                b->speed = 0;
                phase = FIGHTING;
            }
        }
        break;
    case FIGHTING:
        boss2_chase(b);
        break;
    case DIVING:
        b->angle2 = turn_toward(kChaseTurn, kDiveHeading, b->angle2);
        if (b->ticks % 2 == 0) boss_speed_toward(b, kDiveSpeed);
        if (b->y > kDiveBottom) {
            // it comes back in from where it first came
            phase = ENTERING;
            b->speed = kEntrySpeed;
            b->x = kReentryX;
            b->y = kReentryY;
        }
        break;
    default: break;
    }
}

int32_t height_selector(int32_t ticks) {
    const int32_t t = ticks % kHeightCycle;
    if (t <= 150) return 0;
    if (t <= 300) return 1;
    return 2;
}

void boss2_act(GameObject* b) {
    boss2_form_check(b);
    boss2_form_set_up(b);
    b->state_timer = 1;
    boss2_phase_step(b);
    b->work[HEIGHT] = height_selector(b->ticks);
    // the second shape flies sideways at full speed, the others at two thirds
    const int32_t sideways = kForms[b->work[FORM]].full_horizontal_speed ? b->speed : b->speed * 2 / 3;
    const int32_t h = wrap_angle(b->angle2);
    b->vx = sideways * cos_table[h];
    b->vy = b->speed * sin_table[h];
    b->x += b->vx;
    b->y += b->vy;
    boss_tick(b);
    if (b->ticks % kLayerBlink == 0) b->layer_frame[0] = b->layer_frame[0] == 0 ? 1 : 0;
}

// ==== Parts: what they share ===================================================================

// Shot types of the stage.
constexpr uint32_t kShotStream = 1;     // the nose gun's stream of five
constexpr uint32_t kShotShell = 16;     // the cannon's shells
constexpr uint32_t kShotTwin = 20;      // gun bursts of the rear gun and the interceptor
constexpr uint32_t kShotLob = 21;       // the fan gun's lobbed shots
constexpr uint32_t kShotSpecial = 22;   // the cannon's underslung shots (angle picks their kind)
constexpr uint32_t kShotNeedle = 27;    // the launcher's fans
constexpr uint32_t kShotFan = 31;       // the fan gun's fans

constexpr uint32_t kInterceptorType = 2;
constexpr uint32_t kInterceptorBType = 8;
constexpr uint32_t kInterceptorCType = 9;
constexpr uint32_t kHomingPodType = 11;

constexpr int32_t kBreakAwayHp = 41249;   // the second shape's parts leave at this energy or less

bool every(const GameObject* p, int32_t period) { return p->ticks % period == 0; }

void shoot(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type) {
    spawn_shot(angle, speed, &player, &enemy_shot_list, x, y, type, 0);
}

bool boss_gone(const GameObject* boss) {
    return boss->state == STATE_DEAD || boss->state == STATE_DYING || boss->state == STATE_HIDDEN;
}

// A part's first update. It is also put on the boss at once, so that a part that has to
// break off on that same frame does so where it sits, not at the screen's centre.
void part_first_update(GameObject* p, int32_t angle) {
    if (p->state != STATE_NEW) return;
    init_part(p, 100);
    p->angle = angle;
    place_on_owner(p);
}

// Parts that stay on the boss for a whole shape (the fan gun, the cannon, the launcher).
struct AttachedRow {
    int32_t ends_at;            // the boss's hp at or below which the part blows off
    int blasts;
    int32_t blast_at[3][2];     // pixels from the part
};
constexpr AttachedRow kFanGunRow = {44999, 3, {{-91, 13}, {-3, -26}, {73, 23}}};
constexpr AttachedRow kCannonRow = {22499, 3, {{-76, -11}, {-13, 28}, {69, -15}}};
constexpr AttachedRow kLauncherRow = {0, 2, {{6, -11}, {7, 43}}};

// The common frame of an attached part. Returns true when it is out and following the boss
// this frame (the part's ticks already advanced).
bool attached_part_frame(GameObject* p, const AttachedRow& row) {
    part_first_update(p, 512);
    GameObject* boss = p->parent;
    if (!boss) {
        p->state = STATE_DEAD;
        return false;
    }
    if (boss->hp <= row.ends_at || game.boss_phase == 0 || boss_gone(boss)) {
        set_boxes(boss, kBareHull1, kBareHull2);
        for (int i = 0; i < row.blasts; ++i)
            spawn_explosion(&effect_list, p->x + px(row.blast_at[i][0]), p->y + px(row.blast_at[i][1]), 70, 0, 4);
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

// Parts of the second shape that break away as interceptors (rear gun, nose gun, belly pod).
// Returns true when the part is out and following the boss this frame.
bool breakaway_part_frame(GameObject* p, int32_t angle, uint32_t interceptor_type) {
    part_first_update(p, angle);
    GameObject* boss = p->parent;
    if (!boss) {
        p->state = STATE_DEAD;
        return false;
    }
    if (boss->hp <= kBreakAwayHp || game.boss_phase == 0 || boss_gone(boss)) {
        // a boss that has fallen takes its parts with it; otherwise they fly on
        if (game.boss_phase != 0) spawn_boss(&boss_list, interceptor_type, p->x, p->y, p->angle);
        spawn_explosion(&effect_list, p->x, p->y, 70, 0, 4);
        p->state = STATE_DEAD;
        return false;
    }
    if (p->state != STATE_ACTIVE || !boss_started(p)) return false;
    place_on_owner(p);
    p->angle = angle;
    boss_tick(p);
    return true;
}

// ==== The fan gun (first shape) ================================================================

enum FanGunPhase : int32_t { FAN_SLOW = 0, FAN_BREATHER = 1, FAN_FAST = 2, FAN_REST = 3 };
enum FanGunWork { FG_PHASE = 0, FG_FRAMES = 1, FG_VOLLEY = 2, FG_ROUND = 3, FG_SET = 4, FG_SPARE = 5 };

struct FanVolleyRow {
    int32_t speed_base;
    int32_t fan_frames;      // fans fire while the volley's frame count is below this
    int32_t volley_length;   // a volley ends when its frame count passes this
    int32_t lob_dx, lob_dy;  // where the lobbed shots leave (pixels)
    int32_t sets;            // sets of three rounds before the pause
};
constexpr FanVolleyRow kFanSlow = {16, 16, 30, -76, 36, 8};
constexpr FanVolleyRow kFanFast = {24, 14, 28, -75, 35, 3};
constexpr int32_t kFanBreather = 40;
constexpr int32_t kFanRest = 80;
constexpr int32_t kFanMuzzleDx = px(69), kFanMuzzleDy = px(18);
constexpr int32_t kWideFan[5] = {384, 448, 512, 576, 640};
constexpr int32_t kNarrowFan[4] = {416, 480, 544, 608};

void fan_gun_clear(GameObject* p, int32_t volley) {
    p->work[FG_VOLLEY] = volley;
    p->work[FG_FRAMES] = p->work[FG_ROUND] = p->work[FG_SET] = p->work[FG_SPARE] = 0;
}

// One frame of the volleys. Each round is five volleys: wide and narrow fans alternate in the
// first four, lobbed shots come in the middle three; after three rounds a set ends with a
// volley's pause and holds the script's last gate a moment. Returns true when the row's sets
// are done.
bool fan_gun_volleys(GameObject* p, const FanVolleyRow& row) {
    int32_t* w = p->work;
    w[FG_FRAMES] += 1;
    if (w[FG_FRAMES] < row.fan_frames && every(p, fire_period(4))) {
        const int32_t speed = w[FG_ROUND] + w[FG_SET] + row.speed_base;
        const int32_t mx = p->x - kFanMuzzleDx, my = p->y - kFanMuzzleDy;
        const int32_t k = w[FG_VOLLEY];
        if (k == 0 || k == 2)
            for (int32_t a : kWideFan) shoot(a, speed, mx, my, kShotFan);
        else if (k == 1 || k == 3)
            for (int32_t a : kNarrowFan) shoot(a, speed, mx, my, kShotFan);
    }
    if (w[FG_FRAMES] > row.volley_length) {
        w[FG_VOLLEY] += 1;
        w[FG_FRAMES] = 0;
    }
    if (1 < w[FG_VOLLEY] && w[FG_VOLLEY] < 5 && every(p, fire_period(40)))
        shoot(512, 36, p->x + px(row.lob_dx), p->y + px(row.lob_dy), kShotLob);
    if (w[FG_VOLLEY] == 5) {
        w[FG_ROUND] += 1;
        w[FG_FRAMES] = 0;
        w[FG_VOLLEY] = 0;
    }
    if (w[FG_ROUND] > 2) {
        w[FG_SET] += 1;
        game.spawn_gate[3] = 2;
        w[FG_ROUND] = 0;
        w[FG_VOLLEY] = -1;
    }
    return w[FG_SET] >= row.sets;
}

void fan_gun_pattern(GameObject* p) {
    int32_t* w = p->work;
    switch (w[FG_PHASE]) {
    case FAN_SLOW:
        if (fan_gun_volleys(p, kFanSlow)) {
            w[FG_PHASE] = FAN_BREATHER;
            fan_gun_clear(p, 0);
        }
        break;
    case FAN_BREATHER:
        w[FG_ROUND] += 1;
        if (w[FG_ROUND] >= kFanBreather) {
            w[FG_PHASE] = FAN_FAST;
            w[FG_ROUND] = 0;
        }
        break;
    case FAN_FAST:
        if (fan_gun_volleys(p, kFanFast)) {
            w[FG_PHASE] = FAN_REST;
            fan_gun_clear(p, 0);
        }
        break;
    case FAN_REST:
        w[FG_ROUND] += 1;
        if (w[FG_ROUND] >= kFanRest) {
            // the slow volleys start again from the middle of a round
            w[FG_PHASE] = FAN_SLOW;
            fan_gun_clear(p, 2);
        }
        break;
    default: break;
    }
}

// ==== The cannon (third shape) =================================================================

enum CannonPhase : int32_t { CANNON_SHELLS = 0, CANNON_PAUSE = 1, CANNON_BARRAGE = 2, CANNON_REST = 3 };
enum CannonWork { CN_PHASE = 0, CN_RATE = 1, CN_SPARE = 2, CN_FRAMES = 3, CN_SELECT = 4, CN_SPARE2 = 5 };

constexpr int32_t kCannonGate = 200;   // any interceptor still out leaves
constexpr int32_t kCannonMuzzleDx = px(66), kCannonMuzzleDy = px(22);
constexpr int32_t kShellsFrames = 360;
constexpr int32_t kPauseFrames = 40;
constexpr int32_t kBarrageFrames = 240;
constexpr int32_t kRestFrames = 80;

// Three shells a cycle, at these points of the cycle and speeds.
struct Shell { int32_t at, speed; };
constexpr Shell kShellCycle[3] = {{0, 32}, {20, 28}, {40, 40}};
// The underslung shots of the shelling phase, by selector (3 is a silent beat).
struct SpecialShot { int32_t angle, speed; };
constexpr SpecialShot kSpecialCycle[3] = {{2, 26}, {3, 23}, {4, 20}};

void cannon_pattern(GameObject* p) {
    int32_t* w = p->work;
    const int32_t ax = p->x - kCannonMuzzleDx, ay = p->y - kCannonMuzzleDy;
    switch (w[CN_PHASE]) {
    case CANNON_SHELLS: {
        w[CN_FRAMES] += 1;
        if (w[CN_FRAMES] > kShellsFrames) {
            w[CN_PHASE] = CANNON_PAUSE;
            w[CN_FRAMES] = w[CN_SELECT] = 0;
        }
        const int32_t t = p->ticks % fire_period_c(160);
        for (const Shell& s : kShellCycle)
            if (t == s.at) shoot(512, s.speed, ax, ay, kShotShell);
        if (p->ticks > 120 && every(p, fire_period_c(40))) {
            if (w[CN_SELECT] < 3) {
                const SpecialShot& s = kSpecialCycle[w[CN_SELECT]];
                shoot(s.angle, s.speed, p->x - px(85), p->y + px(5), kShotSpecial);
            }
            w[CN_SELECT] += 1;
            if (w[CN_SELECT] > 3) w[CN_SELECT] = 0;
        }
        break;
    }
    case CANNON_PAUSE:
        w[CN_FRAMES] += 1;
        if (w[CN_FRAMES] > kPauseFrames) {
            w[CN_PHASE] = CANNON_BARRAGE;
            w[CN_RATE] = 60;
            w[CN_FRAMES] = w[CN_SELECT] = 0;
        }
        break;
    case CANNON_BARRAGE: {
        w[CN_FRAMES] += 1;
        if (w[CN_FRAMES] > kBarrageFrames) {
            w[CN_PHASE] = CANNON_REST;
            w[CN_FRAMES] = w[CN_SELECT] = 0;
        }
        if (every(p, fire_period_c(60))) {
            const int32_t aim = clamp_angle(angle_to(player.x, player.y, p->x - px(84), p->y - px(41)), 384, 640);
            shoot(aim, 32, ax, ay, kShotShell);
        }
        // the underslung gun winds up from slow to fast
        if (p->ticks % 4 == 0) w[CN_RATE] = std::max(w[CN_RATE] - 1, 8);
        const int32_t rate = w[CN_RATE] > 8 ? 40 : 8;
        if (every(p, fire_period_c(rate))) shoot(1, 40, p->x - px(86), p->y + px(5), kShotSpecial);
        break;
    }
    case CANNON_REST:
        w[CN_FRAMES] += 1;
        if (w[CN_FRAMES] > kRestFrames) {
            w[CN_PHASE] = CANNON_SHELLS;
            w[CN_RATE] = 0;
            w[CN_SPARE] = 2;
            w[CN_SPARE2] = 0;
            w[CN_FRAMES] = w[CN_SELECT] = 0;
        }
        break;
    default: break;
    }
}

// ==== The launcher (last shape) ================================================================

enum LauncherPhase : int32_t { LAUNCH_SPREAD = 0, LAUNCH_PAUSE = 1, LAUNCH_FANS = 2, LAUNCH_REST = 3 };
enum LauncherWork { LN_PHASE = 0, LN_SPREAD = 1, LN_WAVE = 2, LN_FRAMES = 3, LN_AIM = 5 };

constexpr int32_t kRackRow = 11;               // the boss's rack layer
constexpr int32_t kRackFull = 6;
constexpr int32_t kRackStepFrames = 10;
constexpr int32_t kPodPeriodFloor = 70;
constexpr int32_t kPodDx = px(33), kPodDy = px(58);
constexpr int32_t kLauncherMuzzleDx = px(4), kLauncherMuzzleDy = px(82);
constexpr int32_t kSpreadStep = 24;
constexpr int32_t kSpreadShotLimit = 192;
constexpr int32_t kSpreadEnd = 256;
constexpr int32_t kWavesPerPhase = 4;          // a phase ends once the wave count passes this
constexpr int32_t kLauncherPause = 40;
constexpr int32_t kLauncherRest = 80;

// The big fans: three rings of shots (speeds +40, +35, +30) in three shapes.
struct BigFan {
    int counts[3];
    int32_t offsets[3][5];
};
constexpr int32_t kRingSpeed[3] = {40, 35, 30};
constexpr BigFan kBigFans[3] = {
    {{3, 4, 5}, {{-90, 0, 90}, {-135, -45, 45, 135}, {-180, -90, 0, 90, 180}}},
    {{3, 4, 5}, {{-64, 0, 64}, {-96, -32, 32, 96}, {-128, -64, 0, 64, 128}}},
    {{3, 4, 5}, {{-12, 0, 12}, {-18, -6, 6, 18}, {-24, -12, 0, 12, 24}}},
};

void launcher_clear(GameObject* p) {
    for (int i = 1; i <= 5; ++i) p->work[i] = 0;
}

// Every eighth frame or so a shot at the held aim, opening out in pairs while the spread
// grows; once the spread passes its end a wave is counted and it starts again.
void launcher_spread(GameObject* p, bool pairs) {
    int32_t* w = p->work;
    if (!every(p, fire_period(8))) return;
    if (w[LN_SPREAD] <= kSpreadShotLimit) {
        const int32_t bx = p->x + kLauncherMuzzleDx, by = p->y - kLauncherMuzzleDy;
        const int32_t speed = w[LN_WAVE] + 30;
        shoot(w[LN_AIM], speed, bx, by, kShotNeedle);
        if (pairs && w[LN_SPREAD] > 0) {
            shoot(w[LN_AIM] + w[LN_SPREAD], speed, bx, by, kShotNeedle);
            shoot(w[LN_AIM] - w[LN_SPREAD], speed, bx, by, kShotNeedle);
        }
    }
    w[LN_SPREAD] += kSpreadStep;
    if (w[LN_SPREAD] > kSpreadEnd) {
        w[LN_WAVE] += 1;
        w[LN_SPREAD] = 0;
    }
}

void launcher_big_fan(GameObject* p) {
    const int32_t e = clamp_angle(angle_to(player.x, player.y, p->x - px(14), p->y - px(101)), 384, 640);
    const int32_t bx = p->x + kLauncherMuzzleDx, by = p->y - kLauncherMuzzleDy;
    int32_t& shape = p->layer_frame[0];
    const BigFan& fan = kBigFans[std::clamp(shape, 0, 2)];
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < fan.counts[ring]; ++i)
            shoot(e + fan.offsets[ring][i], p->work[LN_WAVE] + kRingSpeed[ring], bx, by, kShotNeedle);
    shape = shape >= 2 ? 0 : shape + 1;
}

void launcher_pattern(GameObject* p, GameObject* boss) {
    int32_t* w = p->work;
    if (every(p, std::max(fire_period_c(120), kPodPeriodFloor))) {
        spawn_boss(&boss_list, kHomingPodType, p->x - kPodDx, p->y - kPodDy, 512);
        boss->layer_frame[1] = 0;
    }
    const int32_t aim = clamp_angle(angle_to(player.x, player.y, p->x - px(18), p->y - px(19)), 384, 640);
    switch (w[LN_PHASE]) {
    case LAUNCH_SPREAD:
        w[LN_FRAMES] += 1;
        if (w[LN_WAVE] > kWavesPerPhase) {
            w[LN_PHASE] = LAUNCH_PAUSE;
            w[LN_FRAMES] = 0;
        }
        if (w[LN_SPREAD] == 0) w[LN_AIM] = aim;
        launcher_spread(p, true);
        break;
    case LAUNCH_PAUSE:
        w[LN_FRAMES] += 1;
        if (w[LN_FRAMES] > kLauncherPause) {
            w[LN_PHASE] = LAUNCH_FANS;
            launcher_clear(p);
        }
        break;
    case LAUNCH_FANS:
        w[LN_FRAMES] += 1;
        if (w[LN_WAVE] > kWavesPerPhase) {
            w[LN_PHASE] = LAUNCH_REST;
            w[LN_FRAMES] = 0;
        }
        if (w[LN_SPREAD] == 0) w[LN_AIM] = aim;
        launcher_spread(p, false);
        if (every(p, fire_period(48)) && w[LN_SPREAD] <= kSpreadShotLimit) launcher_big_fan(p);
        break;
    case LAUNCH_REST:
        w[LN_FRAMES] += 1;
        if (w[LN_FRAMES] > kLauncherRest) {
            w[LN_PHASE] = LAUNCH_SPREAD;
            launcher_clear(p);
        }
        break;
    default: break;
    }
}

// ==== Interceptors and homing pods =============================================================

enum InterceptorPhase : int32_t { LAUNCHING = 0, HUNTING = 1, BRAKING = 2, LEAVING = 3 };
enum InterceptorWork { IC_PHASE = 0, IC_SHOTS = 1 };
enum InterceptorGun { GUN_NONE, GUN_TWIN, GUN_STREAM };

struct InterceptorRow {
    int gate;                // the script gate it holds while alive
    Box box1, box2;
    int32_t launch_speed;    // it speeds up to this, then hunts
    int32_t hunt_cap;
    bool steers_by_facing;   // heading follows the facing (and speed follows the aim)
    InterceptorGun gun;
    bool body_blinks;        // else the blinking piece is a layer over the body
};
constexpr InterceptorRow kInterceptor = {0, {17, 17, -11, -2}, {17, 17, 22, 2}, 12, 12, false, GUN_TWIN, false};
constexpr InterceptorRow kInterceptorB = {1, {11, 11, -15, 0}, {16, 16, 18, 0}, 18, 18, false, GUN_STREAM, true};
constexpr InterceptorRow kInterceptorC = {2, {12, 12, -13, -5}, {17, 17, 15, 0}, 25, 0, true, GUN_NONE, true};

constexpr int32_t kInterceptorHp = 2400;
constexpr int32_t kLeaveGate = 50;            // the cannon's gate above this sends them away
constexpr int32_t kFacingTurn = 5;
constexpr int32_t kHeadingTurn = 3;
constexpr int32_t kHuntXLimit = 327680, kHuntYLimit = 245760;
constexpr int32_t kGunWarmUp = 120;
constexpr int32_t kBlinkFrames = 3;
constexpr int32_t kSkippedShot = 5;           // one shot in every eleven is held back
constexpr int32_t kShotCountWrap = 10;

void launched_set_up(GameObject* b, int32_t hp, int32_t score, const Box& one, const Box& two) {
    b->state = STATE_ACTIVE;
    b->hp = hp;
    b->score = score;
    b->delay = 0;
    b->aux_x = 8;
    b->vx = b->vy = b->aux_y = 0;
    set_boxes(b, one, two);
    b->scale = 100;
    b->trail = b->anim_tick = b->anim_frame = b->ticks = b->state_timer = 0;
    b->speed = 0;
    for (int32_t& w : b->work) w = 0;
    b->angle = wrap_angle(b->angle);
    b->angle2 = b->angle;   // it sets off the way it faces
}

// A small craft dies in two frames, a small blast each.
void small_craft_dying(GameObject* b) {
    spawn_explosion(&effect_list, b->x, b->y, 0, 0, 8);
    b->state_timer += 1;
    if (b->state_timer > 1) b->state = STATE_DEAD;
}

int32_t angle_gap(int32_t a, int32_t b) {
    const int32_t d = wrap_angle(a - b);
    return d > 512 ? 1024 - d : d;
}

// The third interceptor flies where it looks, at full speed only when it looks at the ship.
int32_t facing_speed(int32_t gap) {
    if (gap <= 32) return 30;
    if (gap <= 64) return 15;
    if (gap <= 256) return 12;
    return 0;
}

void interceptor_hunt(GameObject* b, const InterceptorRow& row) {
    const int32_t hx = std::clamp(player.x, -kHuntXLimit, kHuntXLimit);
    const int32_t hy = std::clamp(player.y, -kHuntYLimit, kHuntYLimit);
    const int32_t toward = angle_to(hx, hy, b->x, b->y);
    if (row.steers_by_facing) {
        b->angle = turn_toward(kFacingTurn, toward, b->angle);
        b->angle2 = b->angle;
        const int32_t want = facing_speed(angle_gap(toward, b->angle));
        if (b->speed < want) {
            if (b->ticks % 4 == 0) b->speed += 1;
        } else if (b->speed > want) {
            b->speed -= 1;
        }
        return;
    }
    b->angle = turn_toward(kFacingTurn, angle_to(player.x, player.y, b->x, b->y), b->angle);
    b->angle2 = turn_toward(kHeadingTurn, toward, b->angle2);
    if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, row.hunt_cap);
}

void interceptor_step(GameObject* b, const InterceptorRow& row) {
    int32_t& phase = b->work[IC_PHASE];
    if (game.spawn_gate[3] > kLeaveGate && phase < BRAKING) phase = BRAKING;
    switch (phase) {
    case LAUNCHING:
        if (b->ticks % 2 == 0) b->speed += 1;
        if (b->speed >= row.launch_speed) {
            b->speed = row.launch_speed;
            phase = HUNTING;
        }
        break;
    case HUNTING:
        interceptor_hunt(b, row);
        break;
    case BRAKING:
        if (row.steers_by_facing) {
            b->speed += 1;   // it simply flies on, faster and faster
            break;
        }
        b->speed -= 1;
        if (b->speed <= 0) {
            b->speed = 0;
            b->angle2 = b->angle;
            phase = LEAVING;
        }
        break;
    case LEAVING:
        b->speed += 1;
        break;
    default: break;
    }
}

// The first interceptor's twin gun: three shots a burst, the gun glowing around them.
void interceptor_twin_gun(GameObject* b) {
    const int32_t t = b->ticks % std::max(fire_period(48), 16);
    if (t == 3 || t == 4 || t == 13 || t == 14) b->anim_frame = 1;
    else if (t >= 5 && t <= 12) b->anim_frame = 2;
    else b->anim_frame = 0;
    if (t != 5 && t != 8 && t != 11) return;
    if (b->work[IC_SHOTS] != kSkippedShot)
        shoot(b->angle, 36, rotate_x(b->angle, -11, -7, b->x), rotate_y(b->angle, -11, -7, b->y), kShotTwin);
    b->work[IC_SHOTS] += 1;
    if (b->work[IC_SHOTS] > kShotCountWrap) b->work[IC_SHOTS] = 0;
}

// Five shots of falling speed from 36 pixels ahead, three times a cycle.
constexpr int32_t kStreamSpeeds[5] = {44, 36, 28, 20, 12};

void fire_stream(int32_t angle, int32_t x, int32_t y) {
    for (int32_t s : kStreamSpeeds) shoot(angle, s, x, y, kShotStream);
}

void interceptor_stream_gun(GameObject* b) {
    const int32_t t = b->ticks % fire_period(80);
    if (t == fire_period(20) || t == fire_period(40) || t == fire_period(60))
        fire_stream(b->angle, rotate_x(b->angle, 0, -36, b->x), rotate_y(b->angle, 0, -36, b->y));
}

void interceptor_behaviour(GameObject* b, const InterceptorRow& row) {
    game.spawn_gate[row.gate] = 2;   // the boss counts the interceptors by their gates
    switch (b->state) {
    case STATE_NEW:
        launched_set_up(b, kInterceptorHp, kInterceptorHp, row.box1, row.box2);
        if (!row.body_blinks) {
            b->layer_kind[0] = static_cast<int32_t>(kInterceptorType);
            b->layer_frame[0] = 0;
            b->layer_dx[0] = b->layer_dy[0] = 0;
            b->layer_angle[0] = b->angle;
        }
        break;
    case STATE_ACTIVE: {
        if (!boss_started(b)) return;
        interceptor_step(b, row);
        boss_move_along_heading(b);
        const bool blink = b->ticks % kBlinkFrames == 0;   // ticks before this frame's step
        boss_tick(b);
        if (row.body_blinks) {
            if (blink) b->anim_frame = b->anim_frame == 0 ? 1 : 0;
        } else {
            b->layer_angle[0] = b->angle;
            if (blink) b->layer_frame[0] = b->layer_frame[0] == 0 ? 1 : 0;
        }
        const bool firing = b->work[IC_PHASE] == HUNTING && b->ticks >= kGunWarmUp;
        if (row.gun == GUN_TWIN) {
            if (firing) interceptor_twin_gun(b);
            else b->anim_frame = 0;
        } else if (row.gun == GUN_STREAM && firing) {
            interceptor_stream_gun(b);
        }
        break;
    }
    case STATE_DYING: small_craft_dying(b); break;
    default: break;
    }
}

enum PodPhase : int32_t { POD_LAUNCH = 0, POD_HOME = 1, POD_FLEE = 2 };
constexpr int32_t kPodHp = 600;
constexpr int32_t kPodSpeed = 23;
constexpr int32_t kPodFleeSpeed = 50;
constexpr int32_t kPodHomingFrames = 600;
constexpr Box kPodBox1 = {16, 16, -25, 0};
constexpr Box kPodBox2 = {16, 16, 0, 0};

void homing_pod_step(GameObject* b) {
    int32_t& phase = b->work[0];
    switch (phase) {
    case POD_LAUNCH:
        if (b->ticks % 2 == 0) b->speed += 1;
        if (b->speed >= kPodSpeed) {
            b->speed = kPodSpeed;
            phase = POD_HOME;
        }
        break;
    case POD_HOME:
        b->angle = turn_toward(kFacingTurn, angle_to(player.x, player.y, b->x, b->y), b->angle);
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, kPodSpeed);
        break;
    default:
        if (b->ticks % 4 == 0) b->speed = std::min(b->speed + 1, kPodFleeSpeed);
        break;
    }
    if (b->ticks > kPodHomingFrames && phase < POD_FLEE) phase = POD_FLEE;
}

}  // namespace

// ==== Behaviours ===============================================================================

void stage2_boss(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: boss2_set_up(b); break;
    case STATE_ACTIVE: boss2_act(b); break;
    case STATE_DYING:
        b->scale = 100;
        b->layer_kind[0] = 1;
        if (stage_boss_dying(b, kSingleCentreDeath)) b->state = STATE_DEAD;
        break;
    default: break;
    }
}

void boss2_fan_gun(GameObject* p) {
    if (attached_part_frame(p, kFanGunRow) && boss_fighting(p)) fan_gun_pattern(p);
}

void boss2_rear_gun(GameObject* p) {
    game.spawn_gate[3] = 2;   // holds the boss's hurry back while the second shape is whole
    if (!breakaway_part_frame(p, 0, kInterceptorType) || p->ticks <= 300) return;
    const int32_t t = p->ticks % std::max(fire_period(80), 32);
    if ((t >= 5 && t <= 8) || (t >= 19 && t <= 22)) p->anim_frame = 1;
    else if (t >= 9 && t <= 18) p->anim_frame = 2;
    else p->anim_frame = 0;
    if (t != 9 && t != 12 && t != 15) return;
    if (p->work[0] != kSkippedShot) shoot(0, 36, p->x + px(7), p->y + px(11), kShotTwin);
    p->work[0] += 1;
    if (p->work[0] > kShotCountWrap) p->work[0] = 0;
}

void boss2_nose_gun(GameObject* p) {
    if (!breakaway_part_frame(p, 512, kInterceptorBType) || p->ticks <= 120) return;
    const int32_t t = p->ticks % fire_period(120);
    if (t == fire_period(20) || t == fire_period(40) || t == fire_period(60) || t == fire_period(80))
        fire_stream(512, p->x - px(36), p->y);
}

void boss2_belly_pod(GameObject* p) { breakaway_part_frame(p, 0, kInterceptorCType); }

void boss2_cannon(GameObject* p) {
    game.spawn_gate[3] = kCannonGate;
    if (attached_part_frame(p, kCannonRow) && boss_fighting(p)) cannon_pattern(p);
}

void boss2_launcher(GameObject* p) {
    if (!attached_part_frame(p, kLauncherRow)) return;
    GameObject* boss = p->parent;
    // the rack on the boss's back fills up between launches
    boss->layer_kind[1] = kRackRow;
    if (p->ticks % kRackStepFrames == 0) boss->layer_frame[1] = std::min(boss->layer_frame[1] + 1, kRackFull);
    if (boss_fighting(p)) launcher_pattern(p, boss);
}

void interceptor(GameObject* b) { interceptor_behaviour(b, kInterceptor); }

void interceptor_b(GameObject* b) { interceptor_behaviour(b, kInterceptorB); }

void interceptor_c(GameObject* b) { interceptor_behaviour(b, kInterceptorC); }

void homing_pod(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        launched_set_up(b, kPodHp, 0, kPodBox1, kPodBox2);
        b->angle = b->angle2 = 512;
        break;
    case STATE_ACTIVE:
        if (!boss_started(b)) return;
        homing_pod_step(b);
        b->vx = b->speed * cos_table[wrap_angle(b->angle)];
        b->vy = b->speed * sin_table[wrap_angle(b->angle)];
        b->x += b->vx;
        b->y += b->vy;
        boss_tick(b);
        if (b->ticks % 4 == 0) b->anim_frame = b->anim_frame >= 2 ? 0 : b->anim_frame + 1;
        break;
    case STATE_DYING: small_craft_dying(b); break;
    default: break;
    }
}
