// Steering fliers: small enemies that home, brake and dash, curl through a fixed turn or
// circle. They differ in numbers (a row each) and in what they fire, not in structure.
#include <algorithm>
#include <cstdlib>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_common.h"
#include "enemies/enemy_family_kit.h"

using namespace family;

namespace {

// ---- Set-up rows -----------------------------------------------------------------------
//                                        hp    score  box1 hw,hh,dx,dy   box2 hw,hh,dx,dy  scale speed delay
constexpr EnemySetup kHomingDart{         240,  240,   38, 38, 0, 0,      0, 0, 0, 0,       100,  0,    0};
// The starting speed of 20 stays for the whole dive, since diver() only changes the heading.
constexpr EnemySetup kDiver{              60,   60,    14, 14, 0, 0,      0, 0, 0, 0,       100,  20,   0};
constexpr EnemySetup kHomingMissile{      32,   32,    12, 27, 0, 0,      0, 0, 0, 0,       100,  100,  0};
constexpr EnemySetup kCornerFlier{        30,   30,    16, 16, 0, 0,      0, 0, 0, 0,       100,  60,   0};
// The hit points come from whatever spawned it, as kFromSpawner in that column marks. The score of
// 0 is this row's own.
constexpr EnemySetup kFragileChaser{kFromSpawner, 0,   32, 10, 0, 0,      0, 0, 0, 0,       100,  0,    0};
// Scale 90 is below the near-full size at which enemies can be hit, so this one has to rise first.
// rising_spray_flier() grows it to 100.
constexpr EnemySetup kRisingSprayFlier{   30,   30,    15, 15, 0, 0,      0, 0, 0, 0,       90,   20,   0};
constexpr EnemySetup kSpinningChaser{     120,  120,   19, 19, 0, 0,      0, 0, 0, 0,       100,  40,   0};
constexpr EnemySetup kFragileHomer{kFromSpawner, 160,  16, 16, 0, 0,      0, 0, 0, 0,       100,  0,    0};
constexpr EnemySetup kLaneChaser{         720,  720,   30, 30, 0, 0,      0, 0, 0, 0,       100,  80,   0};
constexpr EnemySetup kCrossSpinner{       480,  480,   27, 27, 0, 0,      0, 0, 0, 0,       100,  80,   0};
constexpr EnemySetup kCurlingFlier{       40,   40,    14, 14, 0, 0,      0, 0, 0, 0,       100,  90,   0};
constexpr EnemySetup kRetreatingDart{     300,  300,   21, 21, 0, 0,      0, 0, 0, 0,       100,  72,   0};
constexpr EnemySetup kEscort{             240,  240,   16, 16, 0, 0,      0, 0, 0, 0,       100,  20,   0};
constexpr EnemySetup kHomingGunner{       30,   30,    16, 16, 0, 0,      0, 0, 0, 0,       100,  32,   0};
constexpr EnemySetup kTripleShotHomer{    180,  180,   27, 27, 0, 0,      0, 0, 0, 0,       100,  0,    0};
constexpr EnemySetup kLaunchedDrone{kFromSpawner, 0,   16, 16, 0, 0,      0, 0, 0, 0,       100,  0,    0};
// Both twin-box rows fill the second box, so the hit area is two small squares along the body
// instead of one large one.
constexpr EnemySetup kTwinBoxDroneA{      0,    120,   8, 8, -14, 0,      8, 8, 2, 0,       100,  40,   0};
constexpr EnemySetup kTwinBoxDroneB{      60,   0,     8, 8, -10, 0,      8, 8, 2, 0,       100,  40,   0};
constexpr EnemySetup kBrakingHomer{       240,  0,     16, 16, 0, 0,      0, 0, 0, 0,       100,  40,   0};
constexpr EnemySetup kTumblingGunner{     240,  240,   15, 15, 0, 0,      0, 0, 0, 0,       100,  60,   0};
constexpr EnemySetup kClimbingGunner{     160,  0,     11, 11, 0, 0,      0, 0, 0, 0,       100,  40,   0};
// Starts at half scale because it comes out of a hatch. launched_triple_gunner() grows it by 2 a
// frame, so it is full size after 25 frames.
constexpr EnemySetup kTripleGunner{       100,  100,   14, 14, 0, 0,      0, 0, 0, 0,       50,   28,   0};
// Scale and speed both start at 0, and orbiting_heavy() builds them up while it circles.
constexpr EnemySetup kOrbitingHeavy{      2000, 0,     50, 50, 0, 0,      0, 0, 0, 0,       0,    0,    0};

// Standard flier frame tail: move along the heading, advance ticks.
void fly(GameObject* e, int32_t heading) {
    // The move comes before the tick, so code placed after fly() sees the new tick count, while
    // phase tests placed before it still see the old one.
    enemy_move_along(e, heading);
    enemy_tick(e);
}

// Escorts and divers turn their heading by a step until a limit; the step doubles once the
// ship comes near.
void steer_by_step(GameObject* e, int32_t near_px) {
    // A reference into work[1], so the doubling lasts. It happens once: 4 becomes 8, which no
    // longer matches the test. A step of 0, set by the callers when the turn is complete, is left
    // alone.
    int32_t& step = e->work[1];
    if ((step == 4 || step == -4) && player_distance(e) < near_px) step *= 2;
}

// ---- Corner-turning flier routes (stage 2) ---------------------------------------------
struct CornerRoute {
    // The straight entry leg ends at this height. past_line() converts it with px(), so the rows
    // stay in pixels.
    int32_t first_end_y;     // pixels; the sign tells the direction of the test
    // Heading the first turn steers to, held through the leg that follows.
    int32_t first_target;
    int32_t second_end_y;
    // Heading for the way out. Row 0, for example, enters downward at 256, turns to 640 (up and
    // left) once y reaches 40, and turns to 512 (straight left) once y is above -120.
    int32_t second_target;
};
// Rows: spawned at 256, at 768, below 512, above 512.
constexpr CornerRoute kCornerRoutes[4] = {
    {40, 640, -120, 512},
    {-40, 384, 120, 512},
    {80, 768, -120, 640},
    {-80, 256, 120, 384},
};
// The route's y test: a positive limit waits for y >= limit, a negative one for y < limit.
bool past_line(const GameObject* e, int32_t limit_px) {
    // The limit itself counts as passed for a positive value but not for a negative one. Zero
    // would be taken as a negative limit, so a row cannot use it to wait for a downward crossing.
    return limit_px > 0 ? e->y >= px(limit_px) : e->y < px(limit_px);
}

// The order matters: a finished turn moves on by adding 1, so CORNER_LEG must directly follow
// CORNER_TURN1 and CORNER_OUT must directly follow CORNER_TURN2.
enum CornerPhase : int32_t { CORNER_STRAIGHT = 0, CORNER_TURN1 = 1, CORNER_LEG = 2, CORNER_TURN2 = 3, CORNER_OUT = 4 };

int32_t angle_gap(int32_t a, int32_t b) {
    // Folds the difference onto the shorter way round, so the result is 0 to 512 whichever angle
    // is larger. For 1000 and 20 the raw gap is 980, which becomes 44.
    int32_t d = wrap_angle(a - b);
    if (d > 512) d = 1024 - d;
    return d;
}

// ---- Orders of phases used by the homing members ---------------------------------------
enum { PH0 = 0, PH1 = 1, PH2 = 2, PH3 = 3 };

}  // namespace

// ---- Stage-1 homing missile ---------------------------------------------------------------

void homing_missile(GameObject* e) {
    // Three phases share one steering step below the inner switch. The launch and strike phases
    // steer at the ship itself, and only the wander phase replaces the target with a blurred one.
    switch (e->state) {
    case STATE_NEW: {
        // Kept as designed: the truncating remainder leaves a negative heading negative
        // until the first turn wraps it.
        const int32_t heading = (aim_at_player(e) + (game_rand() % 256 - 128)) % 1024;
        enemy_set_up(e, kHomingMissile, heading);
        e->work[3] = 8;   // swing step of the fin
        set_enemy_layer(e, 0, 13, 2, 512, 0, 0);
        set_enemy_layer(e, 1, 13, 0, 512, -5, -18);
        set_enemy_layer(e, 2, 13, 1, 512, -5, -18);
        return;
    }
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        int32_t target = aim_at_player(e);
        switch (e->work[0]) {
        case PH0:   // launch: bleed off the launch speed
            // From the launch speed of 100 this takes 21 frames: 20 steps reach exactly 20, and
            // the next one falls below it and is clamped.
            e->speed -= 4;
            if (e->speed < 20) {
                e->speed = 20;
                e->work[0] = PH1;
            }
            break;
        case PH1: {   // wander: a jittered aim leaning toward straight left
            // The jitter is redrawn each frame, from -64 to 63, so the heading trembles around the
            // aim instead of settling on it.
            const int32_t t = target + (game_rand() % 128 - 64);
            const int32_t r = t % 1024;
            // Halves the distance from straight left (512). An aim of 700 becomes 606 and an aim
            // of 200 becomes 356, so the missile leans toward the ship without pointing at it.
            target = (r - 512) / 2 + 512;
            if (per(e, 2)) speed_up(e, 1, 24);
            // The ticks of the launch count too, so the wander gets about 60 of these 80.
            if (e->ticks > 80) e->work[0] = PH2;
            break;
        }
        default:   // strike
            if (per(e, 2)) speed_up(e, 1, 60);
            break;
        }
        // Runs in every phase, so the strike keeps homing on the ship while it speeds up.
        e->angle2 = turn_toward(3, target, e->angle2);
        fly(e, e->angle2);
        if (e->ticks % 3 == 0) e->layer_frame[0] = e->layer_frame[0] == 2 ? 3 : 2;
        // Swings the fin between 448 and 768. From 512 the first sweep goes up by 8 a frame and
        // takes 32 frames. After that it falls by 32 in 10 frames and rises by 16 in 20, because
        // the step is replaced at each end.
        e->layer_angle[1] += e->work[3];
        if (e->layer_angle[1] >= 768) e->work[3] = -32;
        else if (e->layer_angle[1] <= 448) e->work[3] = 16;
        // The wander begins before tick 40 and ends just after tick 80, so the window of 40 to 79
        // opens only once for each missile.
        if (e->work[0] == PH1 && game.difficulty > EASY && e->ticks % 80 >= 40 &&
            e->ticks % fire_period(16) == 0)
            shoot(512, 35, e->x - px(21), e->y - px(21), 30);
        return;
    }
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

// ---- Homing dart (type 2) ---------------------------------------------------------------

void homing_dart(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        // Kept aside because the set-up turns every body to face left, which would lose the angle
        // given by the spawner.
        const int32_t a = e->angle;
        enemy_set_up(e, kHomingDart, a);
        e->angle = a;   // flies along its sprite's angle
        return;
    }
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        // With its own angle as the target the turn below changes nothing, so the dash holds the
        // last homing heading.
        int32_t target = e->angle;
        if (e->work[0] == PH0) {
            target = aim_at_player(e);
            if (per(e, 3)) speed_up(e, 1, 40);
            // Any one of these ends the homing: the ship within 120, the dart far enough to the
            // left, or 600 ticks gone. No path leads back to homing.
            if (player_distance(e) < 120 || e->x < -px(80) || e->ticks > 600) e->work[0] = PH1;
        } else {
            speed_up(e, 1, 80);
        }
        e->angle = turn_toward(5, target, e->angle);
        fly(e, e->angle);
        // Tested after the phase change above, so the frame that starts the dash no longer fires.
        if (e->work[0] == PH0 && e->ticks % fire_period(20) == 0) shoot_from_muzzle(e, e->angle, -14, 0, 45, 27);
        return;
    }
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

// ---- Diver (type 6) -------------------------------------------------------------------------

void diver(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        // Picks the turn that leads to the middle of the screen. From 512, a diver in the upper
        // half steps down toward 256 (straight down), and one in the lower half steps up toward
        // 768 (straight up).
        const int32_t step = e->y < 0 ? -4 : 4;
        enemy_set_up(e, kDiver, 512);
        e->work[1] = step;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0 && e->x < px(320)) e->work[0] = PH1;
        if (e->work[0] == PH1) {
            // Called before the turn so that a doubled step already counts in this frame. The full
            // quarter turn takes 64 steps of 4, or 32 steps of 8 if the ship is near from the
            // start.
            steer_by_step(e, 120);
            if (per(e, 4)) {
                e->angle2 = wrap_angle(e->angle2 + e->work[1]);
                // Clearing the step at the vertical stops the turn for good, since steer_by_step()
                // only doubles 4 or -4.
                if (e->angle2 <= 256 || e->angle2 >= 768) e->work[1] = 0;
            }
        }
        fly(e, e->angle2);
        // A remainder of 2 puts the first shot two ticks into its flight rather than one full
        // period later. Shots stop once it has crossed x = 0.
        if (e->ticks % fire_period(32) == 2 && e->x >= 0) shoot_aimed(e, 24, 30);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Corner-turning flier (type 13, stage 2) ------------------------------------------------

void corner_turning_flier(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kCornerFlier, a);
        // route: 0 at 256, 1 at 768, 2 below 512, 3 above 512, -1 straight on
        e->work[1] = a == 256 ? 0 : a == 768 ? 1 : a < 512 ? 2 : a > 512 ? 3 : -1;
        return;
    }
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        const int32_t route_index = e->work[1];
        // A flier on route -1 skips all the phases. It stays in CORNER_STRAIGHT, so it holds its
        // heading and speed and keeps firing all the way across.
        if (route_index >= 0) {
            const CornerRoute& route = kCornerRoutes[route_index];
            switch (e->work[0]) {
            case CORNER_STRAIGHT:
                if (past_line(e, route.first_end_y)) e->work[0] = CORNER_TURN1;
                break;
            case CORNER_TURN1:
            case CORNER_TURN2: {
                const int32_t target = e->work[0] == CORNER_TURN1 ? route.first_target : route.second_target;
                e->angle2 = turn_toward(8, target, e->angle2);
                // Brakes to 40 for the turn, which keeps the corner tight. The legs bring the
                // speed back up to 60.
                slow_down(e, 1, 40);
                // The tolerance is half the turn step of 8, so a turning heading cannot jump over
                // the window around its target.
                if (angle_gap(e->angle2, target) <= 4) e->work[0] += 1;
                break;
            }
            case CORNER_LEG:
                speed_up(e, 1, 60);
                if (past_line(e, route.second_end_y)) e->work[0] = CORNER_TURN2;
                break;
            default:
                speed_up(e, 1, 60);
                break;
            }
        }
        fly(e, e->angle2);
        enemy_cycle_frames(e, 3, 0, 5);
        // Only the entry leg fires. From the first turn on, the flier is just passing through.
        if (e->work[0] == CORNER_STRAIGHT && e->ticks % fire_period(8) == 2) shoot_aimed(e, 30, 30);
        return;
    }
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Fragile chaser (type 13, stage 4) ------------------------------------------------------

void fragile_chaser(GameObject* e) {
    // Written on every call, before the state is looked at, so it also holds during set-up and
    // while dying.
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kFragileChaser, 512);
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        switch (e->work[0]) {
        case PH0:
            if (per(e, 2)) e->speed += 1;
            // Starting from 0 with one step every 2 ticks, the limit is passed at the 26th step,
            // after about 52 ticks, and the speed is set back to 25.
            if (e->speed > 25) {
                e->speed = 25;
                e->work[0] = PH1;
            }
            break;
        case PH1: break;
        default:
            if (per(e, 4)) speed_up(e, 1, 50);
            break;
        }
        // Overrides either earlier phase by age alone. The test for PH2 only avoids writing the
        // same value again.
        if (e->work[0] != PH2 && e->ticks > 320) e->work[0] = PH2;
        // Nothing in this function changes the angle after set-up, so it crosses in a straight
        // line and only the speed varies.
        fly(e, e->angle);
        return;
    // Each ring has eight shots, at 64, 192 and so on up to 960, so none of them runs exactly
    // along an axis. The ring comes before enemy_die(), so the frame that finishes the death fires
    // one too.
    case STATE_DYING:
        // it bursts into a ring of shots on each of its dying frames, however it died
        for (int32_t a = 64; a < 1024; a += 128) shoot_free(a, 12, e->x, e->y, 3);
        enemy_die(e, kSmallBoom);
        return;
    default: return;
    }
}

// ---- Rising spray flier (type 13, stage 6) --------------------------------------------------

void rising_spray_flier(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kRisingSprayFlier, 512); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0) {
            // From 90, one step every 2 ticks passes 100 at the 11th step, so the rise and its
            // spray last about 22 ticks.
            if (per(e, 2)) e->scale += 1;
            if (e->scale > 100) {
                e->scale = 100;
                e->work[0] = PH1;
            }
        } else {
            speed_up(e, 2, 60);
        }
        fly(e, e->angle2);
        if (e->work[0] == PH0 && e->ticks % 4 == 0) {
            // Gives 385 to 640, a fan around straight left. Angle and speed use the same
            // generator, so separate statements fix the order of the draws. As arguments of one
            // call their order would be up to the compiler, and the pattern could change.
            const int32_t angle = wrap_angle(640 - game_rand() % 256);   // angle drawn first
            const int32_t speed = 6 + game_rand() % 4;
            shoot(angle, speed, e->x, e->y, 36);
        }
        return;
    case STATE_DYING: enemy_die(e, kSmallBlueBoom); return;
    default: return;
    }
}

// ---- Spinning chaser (type 14, stage 6) -----------------------------------------------------

void spinning_chaser(GameObject* e) {
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kSpinningChaser, e->angle);
        e->work[1] = 16;   // spin
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        switch (e->work[0]) {
        case PH0:
            // From 40 this takes 41 steps, about 82 ticks, before it stands still and the spin-up
            // begins.
            if (per(e, 2)) e->speed -= 1;
            if (e->speed < 0) {
                e->speed = 0;
                e->work[0] = PH1;
            }
            e->angle2 = turn_toward(2, lean_toward_player(e, 2), e->angle2);
            break;
        case PH1:   // stopped, spinning up before the dash
            e->work[2] += 1;
            if (e->work[2] >= 40) {
                e->work[1] = 32;
                // Aimed once, at the moment the dash starts. PH2 never turns, so a ship that moves
                // away in time is missed.
                e->angle2 = wrap_angle(aim_at_player(e));
                e->work[0] = PH2;
            }
            break;
        default:
            speed_up(e, 4, 120);
            break;
        }
        // The sprite spins through angle while the flight follows angle2, so the spin does not
        // bend the path. A full turn takes 64 frames at 16 and 32 frames at 32.
        e->angle = wrap_angle(e->angle + e->work[1]);
        fly(e, e->angle2);
        // It shoots only while it stands still, during the 40 frames of spin-up.
        if (e->work[0] == PH1 && e->ticks % fire_period(16) == 0) shoot_aimed(e, 32, 43);
        return;
    case STATE_DYING: enemy_die(e, kSmallBlueBoom); return;
    default: return;
    }
}

// ---- Fragile homer (type 16, stage 4) -------------------------------------------------------

void fragile_homer(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kFragileHomer, 512); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        switch (e->work[0]) {
        case PH0:
            if (per(e, 2)) e->speed += 1;
            if (e->speed > 25) {
                e->speed = 25;
                e->work[0] = PH1;
            }
            break;
        case PH1:
            // Homing lasts until tick 320. After that PH2 leaves the angle alone, so the homer
            // runs straight on along its last heading while it speeds up.
            e->angle = turn_toward(6, aim_at_player(e), e->angle);
            if (per(e, 4)) speed_up(e, 1, 25);
            break;
        default:
            if (per(e, 4)) speed_up(e, 1, 50);
            break;
        }
        if (e->work[0] != PH2 && e->ticks > 320) e->work[0] = PH2;
        fly(e, e->angle);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Lane-holding chaser (type 16, stage 6) -------------------------------------------------

void lane_holding_chaser(GameObject* e) {
    // Must come before the gate is written, or a dead chaser would go on holding its lane.
    if (e->state == STATE_DEAD) return;
    // Remembered before the set-up so that the first frame can fill in work[5], hold the gate with
    // it and still stop before the active code.
    const bool setting_up = e->state == STATE_NEW;
    if (setting_up) {
        // Read before the set-up overwrites the angle. Spawn values 1, 2 and 3 become gates 0, 1
        // and 2.
        const int32_t gate = e->angle - 1;   // spawned with 1, 2 or 3
        const int32_t circling = e->y <= 0 ? -6 : 6;
        enemy_set_up(e, kLaneChaser, 512);
        e->work[5] = gate;
        e->work[1] = circling;
        e->work[2] = 1024;   // leftward push that dies away
    }
    // holds its lane's script rows back while it lives
    if (e->work[5] >= 0 && e->work[5] <= 3) game.spawn_gate[e->work[5]] = 10;
    // The set-up frame ends only here, after the gate is held, so no script row can slip through
    // on the frame of its arrival.
    if (setting_up) return;
    switch (e->state) {
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        switch (e->work[0]) {
        case PH0:
            e->speed -= 4;
            if (e->speed < 0) {
                e->speed = 0;
                e->work[0] = PH1;
            }
            e->angle2 = turn_toward(2, lean_toward_player(e, 2), e->angle2);
            break;
        case PH1:
            if (per(e, 4)) speed_up(e, 1, 20);
            // Fades only in this phase. 1024 less 8 a frame is gone after 128 frames, so the first
            // circles are dragged to the left and the later ones close on themselves.
            e->work[2] = std::max(e->work[2] - 8, 0);
            // A step of 6 closes a circle in about 171 frames. The sign chosen at set-up makes
            // chasers from the upper and lower halves circle in opposite ways.
            e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            if (e->ticks > 640) e->work[0] = PH2;
            break;
        default:
            if (per(e, 4)) speed_up(e, 1, 60);
            e->angle2 = turn_toward(16, lean_toward_player(e, 3), e->angle2);
            break;
        }
        // it climbs or dives faster while heading for the ship's height
        if (heading_toward_ship_height(e, e->angle2)) e->work[4] = std::min(e->work[4] + 1, 30);
        else e->work[4] = std::max(e->work[4] - 1, 0);
        e->vx = e->speed * cos_table[e->angle2];
        // work[4] runs from 0 to 30 and scales the vertical speed from one to two times. The
        // product is formed before the division: speed 20 with work[4] at 15 gives 20 * 45 / 30 =
        // 30. Dividing first would give 1 right up to the last step.
        e->vy = sin_table[e->angle2] * (e->speed * (e->work[4] + 30) / 30);
        // The push moves the body but is left out of vx, which holds only the chaser's own motion.
        e->x += e->vx - e->work[2];
        e->y += e->vy;
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 3);
        if (e->work[0] == PH1 && e->ticks % 80 >= 40 && e->ticks % fire_period(16) == 0)
            spawn_enemy(&enemy_list, 13, e->x, e->y, 512);
        return;
    }
    case STATE_DYING: enemy_die(e, kBigBlueBoom); return;
    default: return;
    }
}

// ---- Cross-shot spinner (type 17, stage 6) --------------------------------------------------

void cross_shot_spinner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        // A step of 16 closes the circle in 64 frames, and the side of the screen it enters on
        // decides the direction.
        const int32_t circling = e->y <= 0 ? -16 : 16;
        enemy_set_up(e, kCrossSpinner, e->angle);
        e->work[1] = circling;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        switch (e->work[0]) {
        case PH0:
            e->speed -= 4;
            if (e->speed < 0) {
                e->speed = 0;
                e->work[0] = PH1;
            }
            e->angle2 = turn_toward(2, lean_toward_player(e, 2), e->angle2);
            break;
        case PH1:
            if (per(e, 4)) speed_up(e, 1, 30);
            e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            if (e->ticks > 240) e->work[0] = PH2;
            break;
        default:
            if (per(e, 4)) speed_up(e, 1, 60);
            // Steers to straight left instead of at the ship, so this phase is its way out.
            e->angle2 = turn_toward(2, 512, e->angle2);
            break;
        }
        enemy_move_along(e, e->angle2);
        // A steady drift of one pixel a frame on top of the heading, in all phases, so the circles
        // of PH1 wander to the left.
        e->x -= px(1);
        // 1024 is not a multiple of 17, so one turn of the sprite does not repeat the angles of
        // the turn before, and the arms of the cross keep shifting.
        e->angle = wrap_angle(e->angle + 17);
        enemy_tick(e);
        // a cross of shots turning with the sprite
        if (e->work[0] == PH1 && e->ticks % 80 >= 40 && e->ticks % fire_period_d(8) == 0) {
            for (int32_t turn : {-256, 0, 256, -512}) shoot(e->angle + turn, 50, e->x, e->y, 43);
        }
        return;
    case STATE_DYING: enemy_die(e, kBigBlueBoom); return;
    default: return;
    }
}

// ---- Curling flier (type 18) ----------------------------------------------------------------

void curling_flier(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kCurlingFlier, a);
        // Chooses the sign that leads to 512 from the starting side, so the curl ends flying
        // straight left.
        e->work[1] = a < 512 ? 4 : -4;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0) {
            if (per(e, 2)) e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            slow_down(e, 4, 30);
            // An exact test, so the starting heading must be a multiple of 4 away from 512, or the
            // step passes it by. The headings from curler_stream_spawner() are: 672 needs 40 steps
            // of 4, which is about 80 ticks.
            if (e->angle2 == 512) e->work[0] = PH1;
        } else {
            speed_up(e, 1, 90);
        }
        fly(e, e->angle2);
        if (e->work[0] == PH0 && e->ticks % fire_period(20) == 2) shoot_aimed(e, 30, 26);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Retreating dart (type 19, stage 6) -----------------------------------------------------

void retreating_dart(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    // Renewed on every call until it is dead, so the gate is also held while it is dying.
    game.spawn_gate[3] = 8;
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kRetreatingDart, 512); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0 && e->hp < 180) e->work[0] = PH1;   // hurt: bolt at once
        switch (e->work[0]) {
        case PH0:
            // From 72 this reaches 2 after 35 steps, about 70 ticks, unless damage ends the
            // braking sooner.
            if (per(e, 2)) e->speed -= 2;
            if (e->speed <= 2) {
                e->speed = 2;
                e->work[0] = PH1;
            }
            break;
        case PH1:
            speed_up(e, 4, 90);
            break;
        case PH2:
            // At 9 a frame one loop takes about 114 frames. The speed stays at what the bolt had
            // reached, which sets the size of the loop.
            e->angle = wrap_angle(e->angle + e->work[1]);   // loops
            // It leaves along whatever heading the loop has at that tick, so the way out depends
            // on when the loop began.
            if (e->ticks > 320) e->work[0] = PH3;
            break;
        default:
            speed_up(e, 4, 90);
            break;
        }
        fly(e, e->angle);
        if (e->work[0] == PH1) {
            // Adds up the travel after fly(), when vx belongs to this frame. The sum is negative
            // because it bolts to the left, and the loop starts after 200 pixels.
            e->work[2] += e->vx;
            if (e->work[2] < -px(200)) {
                e->work[0] = PH2;
                // From 512 a falling angle bends downward, so -9 is right when the ship is below.
                e->work[1] = e->y < player.y ? -9 : 9;   // loop toward the ship's side
            }
        }
        return;
    case STATE_DYING: enemy_die(e, kSmallBlueBoom); return;
    default: return;
    }
}

// ---- Escorts (types 20 and 21) --------------------------------------------------------------

namespace {
void escort(GameObject* e, int32_t heading, int32_t step, bool upper) {
    // One body for two mirrored escorts. The upper one turns from 768 down to 640, the lower one
    // from 256 up to 384, each 128 units: 32 frames at a step of 4, or 16 at 8. The sign of the
    // step and the upper flag must agree, because the flag picks which side of the limit ends the
    // turn.
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kEscort, heading);
        e->work[1] = step;
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (per(e, 2)) speed_up(e, 1, 32);
        steer_by_step(e, 120);
        // Once the step is 0 this block is skipped for good and the escort flies straight on.
        if (e->work[1] != 0) {
            e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            if (upper ? e->angle2 <= 640 : e->angle2 >= 384) e->work[1] = 0;
        }
        fly(e, e->angle2);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}
}  // namespace

void escort_upper(GameObject* e) { escort(e, 768, -4, true); }
void escort_lower(GameObject* e) { escort(e, 256, 4, false); }

// ---- Homing gunner (type 22) ----------------------------------------------------------------

void homing_gunner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        // Spawned with 512 it enters straight left. With any other angle it starts aimed at the
        // ship.
        const int32_t a = e->angle == 512 ? 512 : wrap_angle(aim_at_player(e));
        enemy_set_up(e, kHomingGunner, a);
        e->angle = a;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        // homes again whenever the ship comes close, even out of a dash
        if (player_distance(e) < 80 || e->x < px(40)) e->work[0] = PH1;
        // PH0 has no branch: it cruises at its starting speed until the test above sends it
        // homing.
        if (e->work[0] == PH1) {
            if (per(e, 4)) e->speed += 1;
            // From 32 the first homing lasts 5 steps, about 20 ticks. When a dash above 36 is
            // called back, this returns it to PH2 in the same frame after a single turn of 4. The
            // test above repeats that on each frame while the ship stays close.
            if (e->speed > 36) e->work[0] = PH2;
            e->angle = turn_toward(4, aim_at_player(e), e->angle);
        } else if (e->work[0] == PH2) {
            if (per(e, 4)) speed_up(e, 1, 60);
        }
        fly(e, e->angle);
        if ((e->work[0] == PH0 && e->ticks % fire_period(20) == 2) ||
            (e->work[0] == PH1 && e->ticks % fire_period(30) == 2))
            shoot_from_muzzle(e, e->angle, -11, -5, 38, 30);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Triple-shot homer (type 23) ------------------------------------------------------------

void triple_shot_homer(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kTripleShotHomer, a);
        e->angle = a;
        return;
    }
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        int32_t target = e->angle;
        if (e->work[0] == PH0) {
            target = aim_at_player(e);
            if (per(e, 3)) speed_up(e, 1, 24);
            // Age alone ends the homing here, not distance. From then on the target is its own
            // angle and it flies straight.
            if (e->ticks > 150) e->work[0] = PH1;
        } else {
            speed_up(e, 1, 50);
        }
        e->angle = turn_toward(5, target, e->angle);
        fly(e, e->angle);
        if (e->work[0] == PH0 && e->ticks % fire_period(25) == 0) {
            // Three shots from one muzzle, 8 units apart. All of them use the sprite's angle, so
            // the fan points where the body flies rather than exactly at the ship.
            for (int32_t spread : {-8, 0, 8}) {
                shoot(e->angle + spread, 27, muzzle_x(e, e->angle, -14, 0), muzzle_y(e, e->angle, -14, 0), 27);
            }
        }
        return;
    }
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

// ---- Launched drone (type 24) ---------------------------------------------------------------

void launched_drone(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kLaunchedDrone, a);
        // Has to follow enemy_set_up(), because the row carries a score of 0.
        e->score = e->hp;   // worth what its launcher gave it
        e->angle = a;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0) {
            e->angle = turn_toward(4, aim_at_player(e), e->angle);
            if (per(e, 4)) e->speed += 1;
            // From rest, 33 steps at one every 4 ticks give about 132 ticks of homing before it
            // goes straight.
            if (e->speed > 32) e->work[0] = PH1;
        } else if (per(e, 4)) {
            speed_up(e, 1, 60);
        }
        fly(e, e->angle);
        if (e->work[0] == PH0 && e->ticks % fire_period(36) == 0) shoot_from_muzzle(e, e->angle, -11, -5, 38, 30);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Twin-box drones (type 25, stages 3 and 5) ----------------------------------------------

namespace {
// Both drones coast along the start angle for 10 ticks, home at a constant speed until tick 280,
// then run straight and speed up to top_speed.
void twin_box_drone(GameObject* e, const EnemySetup& row, int32_t start_angle, int32_t top_speed, bool unit_multiplier) {
    if (unit_multiplier) e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, row, start_angle);
        // The flight follows angle, which the set-up has turned to the left, so the start angle is
        // put back here.
        e->angle = start_angle;
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0 && e->ticks > 10) e->work[0] = PH1;
        if (e->work[0] == PH1 && e->ticks > 280) e->work[0] = PH2;
        if (e->work[0] == PH1) e->angle = turn_toward(6, aim_at_player(e), e->angle);
        else if (e->work[0] == PH2 && per(e, 4)) speed_up(e, 1, top_speed);
        fly(e, e->angle);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}
}  // namespace

void twin_box_drone_a(GameObject* e) { twin_box_drone(e, kTwinBoxDroneA, 640, 80, false); }
void twin_box_drone_b(GameObject* e) { twin_box_drone(e, kTwinBoxDroneB, 256, 60, true); }

// ---- Braking homer (type 27, stage 3) -------------------------------------------------------

void braking_homer(GameObject* e) {
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kBrakingHomer, 256); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0) {
            if (per(e, 3)) e->speed -= 1;
            if (e->speed <= 0) {
                e->speed = 0;
                e->work[0] = PH1;
                // Aimed once, while it stands still, so the dash goes to where the ship was at
                // that moment.
                e->angle2 = wrap_angle(aim_at_player(e));
            }
        } else if (per(e, 2)) {
            e->speed += 1;   // no limit: it is gone long before it matters
        }
        fly(e, e->angle2);
        return;
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

// ---- Tumbling gunner (type 27, stage 6) -----------------------------------------------------

void tumbling_gunner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kTumblingGunner, e->angle); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        // The test for PH2 lets these resets run only once. Without it the speed would go back to
        // 0 on each frame and it would never move off.
        if (e->work[0] != PH2 && e->hp < 150) {   // crippled: it tumbles away
            e->work[0] = PH2;
            e->angle2 = 0;
            e->work[1] = 16;
            e->speed = 0;
        }
        switch (e->work[0]) {
        case PH0:
            if (per(e, 2)) slow_down(e, 1, 2);
            e->angle2 = turn_toward(2, lean_toward_player(e, 4), e->angle2);
            if (e->ticks > 160) e->work[0] = PH1;
            break;
        case PH1:
            if (per(e, 4)) speed_up(e, 1, 60);
            break;
        default:
            // The speed restarts from 0 and grows by 1 a frame, so the limit of 7 in the firing
            // test below lets it shoot only in the first seven frames of the tumble.
            speed_up(e, 1, 60);
            e->angle = wrap_angle(e->angle + e->work[1]);
            if (e->ticks % 3 == 0) e->work[1] += 1;
            break;
        }
        fly(e, e->angle2);
        enemy_cycle_frames(e, 4, 0, 3);
        if ((e->work[0] == PH0 && e->ticks % fire_period(40) == 0) ||
            (e->work[0] == PH2 && e->speed <= 7 && e->ticks % fire_period(8) == 0))
            shoot_aimed(e, 21, 44);
        return;
    case STATE_DYING:
        // it shrinks away spinning instead of exploding twice
        if (e->state_timer == 0) spawn_explosion(&effect_list, e->x, e->y, kSmallBlueBoom.size, kSmallBlueBoom.kind, kSmallBlueBoom.sparks);
        // The spin carries on with the step it had in flight, and the line below moves the body to
        // the right by one pixel a frame.
        e->angle = wrap_angle(e->angle + e->work[1]);
        e->x += px(1);
        e->state_timer += 1;
        if (e->state_timer % 2 == 0) {
            e->anim_frame = (e->anim_frame + 1) % 4;
            // From full scale this takes 50 steps, one every second frame, so it fades over about
            // 100 frames.
            e->scale -= 2;
        }
        if (e->scale <= 0) {
            e->scale = 0;
            // enemy_die() is not used in this state, so the object has to be marked dead here or
            // it would never be removed.
            e->state = STATE_DEAD;
        }
        return;
    default: return;
    }
}

// ---- Climbing gunner (type 28, stage 3) -----------------------------------------------------

void climbing_gunner(GameObject* e) {
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kClimbingGunner, 768); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == PH0) {
            // It rises from 40 to a stop in 40 steps, about 120 ticks. Only then does it begin to
            // fire and climb again.
            if (per(e, 3)) e->speed -= 1;
            if (e->speed <= 0) {
                e->speed = 0;
                e->work[0] = PH1;
            }
        } else if (per(e, 3)) {
            e->speed += 1;   // climbs on without limit
        }
        fly(e, e->angle2);
        if (e->work[0] == PH1 && e->ticks % fire_period(36) == 0) shoot_free(512, 30, e->x, e->y + px(12), 36);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ---- Launched triple gunner (type 30) -------------------------------------------------------

void launched_triple_gunner(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    game.spawn_gate[3] = 8;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kTripleGunner, e->angle);
        e->work[3] = 160;   // spread of the fan
        return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        const int32_t to_player = aim_at_player(e);
        switch (e->work[0]) {
        case PH0:   // the sprite turns to the ship while the body still coasts out of the hatch
            e->angle = turn_toward(8, to_player, e->angle);
            e->scale = std::min(e->scale + 2, 100);
            e->speed -= 1;
            // From 28 the speed falls below 0 at the 29th frame, by which time the sprite has
            // reached full scale.
            if (e->speed < 0) {
                e->speed = 0;
                e->work[0] = PH1;
            }
            break;
        case PH1:
            e->angle = turn_toward(8, to_player, e->angle);
            // Now the heading turns as well as the sprite, so that the final run starts toward the
            // ship. PH2 turns neither of them any more.
            e->angle2 = turn_toward(8, to_player, e->angle2);
            // Closing from 160 to 16 takes 18 frames. The fan narrows before the shot is made, so
            // the widest one fired is 152 and the narrowest 24.
            e->work[3] -= 8;
            if (e->work[3] <= 16) e->work[0] = PH2;
            break;
        default:
            e->speed += 1;
            break;
        }
        fly(e, e->angle2);
        if (e->work[0] == PH1 && e->ticks % fire_period_d(8) == 0) {
            const int32_t spread = e->work[3];
            // At a spread of 152 this gives 5568 / 160 = 34, and at 24 it gives 2496 / 160 = 15,
            // both cut to whole numbers.
            const int32_t speed = (spread * 24 + 1920) / 160;   // slower as the fan closes
            const int32_t mx = muzzle_x(e, e->angle, -13, 0);
            const int32_t my = muzzle_y(e, e->angle, -13, 0);
            for (int32_t a : {e->angle + spread, e->angle, e->angle - spread}) shoot(a, speed, mx, my, 44);
        }
        return;
    }
    case STATE_DYING: enemy_die(e, kSmallBlueBoom); return;
    default: return;
    }
}

// ---- Orbiting heavy (type 31) ---------------------------------------------------------------

void orbiting_heavy(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    game.spawn_gate[3] = 8;
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kOrbitingHeavy, a);
        // The spawn angle does two jobs: its value is the starting heading, and whether it is odd
        // or even picks the way it circles.
        e->work[1] = (a % 2 != 0) ? 5 : -5;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        // it looms in from the background: untouchable until nearly full size
        e->scale = std::min(e->scale + 3, 100);
        if (e->work[0] == PH0) {
            // 5 units every 2 ticks make about 500 units by tick 200, close to half a circle.
            // After that the same step comes only every 6 ticks, so the path opens into a wide
            // arc.
            if (per(e, 2)) e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            if (per(e, 3)) speed_up(e, 1, 30);
            if (e->ticks >= 200) e->work[0] = PH1;
        } else if (per(e, 6)) {
            e->angle2 = wrap_angle(e->angle2 + e->work[1]);
        }
        fly(e, e->angle2);
        if (e->work[0] == PH0 && e->ticks % fire_period(28) == 0) {
            // The shot leaves 4 pixels below the centre, and the aim is taken from that same
            // point, so the offset does not throw it off line.
            const int32_t my = e->y + px(4);
            shoot(aim_at_player_from(e->x, my), 12, e->x, my, 43);
        }
        return;
    case STATE_DYING: enemy_die(e, kHeavyBoom); return;
    default: return;
    }
}
