// Wave and lane movers: cruisers that come in from the top or bottom edge, settle on a lane
// and sway on a sine wave; carriers and swingers that weave across the screen; lane holders
// that park on a lane, keep the script's lane closed and pour fire.
#include <algorithm>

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

// ==== The cruiser mechanism ===================================================================

enum CruiserPhase : int32_t { TO_LANE = 0, WORKING = 1, LEAVING = 2 };

// One sentinel serves two fields, band and return_angle, so neither may ever need -1 as a real
// value.
constexpr int32_t kBandFromAngle = -1;   // the lane band is the spawn angle

// One row drives the shared cruiser helpers. The set-up, move and death calls of a cruiser must
// all be given the same row, because the object keeps no pointer to it.
struct CruiserRow {
    EnemySetup setup;
    int32_t band;            // pixels each side of the centre row where it starts working
    int32_t amplitude;       // wave offset = amplitude x sin (sub-pixels)
    int32_t wave_every;      // the wave phase steps every this many ticks
    int32_t return_x;        // destroyed right of this (pixels), it comes back from the edge
    int32_t return_angle;    // spawn angle of the returning cruiser; kBandFromAngle: its band
    EnemyExplosion boom;
};

//                                hp    score  box1 hw,hh,dx,dy   box2 hw,hh,dx,dy  scale speed delay
constexpr CruiserRow kTwinGunCruiser{{240, 240, 45, 12, 0, 0, 0, 0, 0, 0, 100, 20, 40}, 140, 200, 2, 120, 512, kBigBoom};
constexpr CruiserRow kArmouredWagon{{2800, 2800, 37, 27, 0, -14, 86, 16, 0, -10, 100, 20, 100},
                                    kBandFromAngle, 40, 2, 60, kBandFromAngle, kSideBoom};
constexpr CruiserRow kScatteringCruiser{{240, 240, 19, 19, 0, 0, 0, 0, 0, 0, 100, 20, 60},
                                        kBandFromAngle, 200, 2, 200, kBandFromAngle, kBigBoom};
constexpr CruiserRow kLaunchingCruiser{{600, 600, 30, 30, 0, 0, 0, 0, 0, 0, 100, 20, 60}, 160, 200, 3, 140, 512, kBigBlueBoom};

// Work slots used by the cruiser helpers: 0 phase, 1 band in pixels, 2 wave offset, 3 wave phase,
// 4 base line. Slots 5 and 6 are free for the single cruiser. Slot 0 is not written here, so the
// first phase is TO_LANE only if the slot is zero on entry.
void cruiser_set_up(GameObject* e, const CruiserRow& row) {
    // Angle and height are copied before enemy_set_up, which is handed a new heading; the spawn
    // angle may be the lane band and must survive that call.
    const int32_t spawn_angle = e->angle;
    const int32_t spawn_y = e->y;
    // Angles run 1024 to a turn and y grows downward, so a spawn in the lower half heads up (768)
    // and one in the upper half heads down (256).
    enemy_set_up(e, row.setup, spawn_y >= 0 ? 768 : 256);
    e->work[1] = row.band == kBandFromAngle ? spawn_angle : row.band;
    e->work[4] = spawn_y;   // base line
}

// Phase changes, before moving.
void cruiser_phase(GameObject* e) {
    // WORKING is tested before TO_LANE, so a cruiser that enters its band this tick starts braking
    // on a later one. A speed of 20 is gone after 20 braking steps.
    if (e->work[0] == WORKING) {
        if (per(e, 2)) e->speed = std::max(e->speed - 1, 0);
        // it leaves only once the scroll has carried it left of the centre
        if (e->speed == 0 && e->x < 0) {
            e->work[0] = LEAVING;
            e->angle2 = 512;
        }
    } else if (e->work[0] == LEAVING) {
        // The speed was 0 when LEAVING began, so the exit to the left builds up by 1 a tick until
        // it reaches 40.
        e->speed = std::min(e->speed + 1, 40);
    }
    if (e->work[0] == TO_LANE) {
        // The test uses the base line, not y, so the sway cannot start the work early. Both
        // comparisons are strict: a band of 140 covers base lines between -140 and 140 pixels, and
        // a band of 0 can never be entered.
        const int32_t band = px(e->work[1]);
        if (-band < e->work[4] && e->work[4] < band) e->work[0] = WORKING;
    }
}

// Wave, move along the base line, ride the scroll.
void cruiser_move(GameObject* e, const CruiserRow& row) {
    // 64 steps of 16 make one wave: 128 ticks when wave_every is 2, 192 when it is 3. The reset at
    // 1024 keeps the phase a valid table index.
    if (per(e, row.wave_every)) {
        e->work[3] += 16;
        if (e->work[3] >= 1024) e->work[3] = 0;
    }
    e->work[2] = row.amplitude * sin_table[e->work[3]];
    e->vx = e->speed * cos_table[e->angle2];
    e->vy = e->speed * sin_table[e->angle2];
    e->x += e->vx;
    // Vertical travel goes into the base line and y is rebuilt from it with the wave offset added.
    // Adding the offset to y directly would pile it up tick after tick, and a change made to y
    // alone is lost at the next move.
    e->work[4] += e->vy;
    e->y = e->work[4] + e->work[2];
    enemy_ride_scroll(e);
}

// A cruiser destroyed on the right side comes back from the edge it was nearer to.
void cruiser_return(const GameObject* e, const CruiserRow& row) {
    // The limit itself does not count: with return_x 120, a cruiser destroyed at exactly 120
    // pixels stays gone and one at 121 returns.
    if (e->x <= px(row.return_x)) return;
    // A cruiser whose band came from its spawn angle hands the band on as the new spawn angle, so
    // the returning one works in the same lane band.
    const int32_t angle = row.return_angle == kBandFromAngle ? e->work[1] : row.return_angle;
    // The new cruiser keeps the sign of y, 300 pixels from the centre row, and cruiser_set_up
    // turns that sign into a heading back toward the lanes. Nothing counts the returns, so each
    // one destroyed right of the limit comes back again.
    spawn_enemy(&enemy_list, e->type, e->x, e->y >= 0 ? px(300) : -px(300), angle);
}

// Standard cruiser death: an explosion on each of two frames, then perhaps a return.
void cruiser_die(GameObject* e, const CruiserRow& row) {
    enemy_die(e, row.boom);
    // Waiting for STATE_DEAD keeps the return to the frame that ends the death; without the test a
    // dying frame before it would spawn a cruiser too.
    if (e->state == STATE_DEAD) cruiser_return(e, row);
}

// ==== Swinging fliers =========================================================================

enum SwingPhase : int32_t { SWING = 0, VEER = 1 };
constexpr EnemySetup kSwingingFlier{20, 20, 14, 14, 0, 0, 0, 0, 0, 0, 100, 40, 0};
constexpr EnemySetup kSwingingFlierUnarmed{20, 20, 14, 14, 0, 0, 0, 0, 0, 0, 100, 60, 0};

void swinger_set_up(GameObject* e, const EnemySetup& row) {
    // Read before enemy_set_up, which is passed 512 for every swinger and so no longer tells the
    // two spawn kinds apart.
    const bool from_angle_512 = e->angle == 512;
    enemy_set_up(e, row, 512);
    // Positive is downward. The step has the opposite sign, so the flier starts at one extreme of
    // its swing and moves back from it.
    e->work[1] = from_angle_512 ? 30 : -30;   // vertical speed
    e->work[2] = from_angle_512 ? -2 : 2;     // swing step
}

// It veers away from the ship: down while the ship is above it, up while below.
int32_t veer_step(const GameObject* e) { return player.y < e->y ? 2 : -2; }

void swinger_move(GameObject* e) {
    e->vx = e->speed * cos_table[512];
    // cos_table[0] is the table's full positive value, so work[1] is a signed vertical speed in
    // the same units as speed.
    e->vy = e->work[1] * cos_table[0];
    e->x += e->vx;
    e->y += e->vy;
    enemy_tick(e);
    enemy_cycle_frames(e, 4, 0, 5);
}

// ==== Lane holders ============================================================================

enum LanePhase : int32_t { PARK = 0, HOLD = 1, CHASE = 2 };

// Picks the script lane by height and keeps it closed.
void hold_lane_by_height(const GameObject* e) {
    // Heights from -60 to 60 pixels, both included, belong to the middle lane.
    int entry = 1;
    if (e->y < -px(60)) entry = 0;
    else if (e->y > px(60)) entry = 2;
    // Written again on each call, so a holder that changes height closes the lane it is now in.
    // The value must stay above 5, the level at which lanes_crowded counts a lane as held. The
    // beam shots read entries 0 to 2 of this array as a boss's position, so the two uses must not
    // overlap.
    game.spawn_gate[entry] = 10;
}

// Volleys of the stage-2 lane holder: angles and speed, in order; later volleys are silent.
struct LaneVolley {
    // Only the first count entries of angles are fired; the rest of the array is zero filler and
    // would shoot to the right if read.
    int32_t count;
    int32_t angles[5];
    int32_t speed;
};
// The first five volleys widen around 512, straight left, with 80 between neighbours, and each is
// 3 slower than the one before. The last four are single fast shots.
constexpr LaneVolley kLaneVolleys[] = {
    {1, {512}, 27},
    {2, {472, 552}, 24},
    {3, {432, 512, 592}, 21},
    {4, {392, 472, 552, 632}, 18},
    {5, {352, 432, 512, 592, 672}, 15},
    {1, {512}, 30},
    {1, {512}, 30},
    {1, {512}, 30},
    {1, {512}, 30},
};
constexpr int32_t kLaneVolleyCount = sizeof(kLaneVolleys) / sizeof(kLaneVolleys[0]);

constexpr EnemySetup kLaneHolder{560, 560, 40, 40, 0, 0, 0, 0, 0, 0, 100, 40, 0};
constexpr EnemySetup kPetalPod{2500, 2500, 72, 72, 0, 0, 0, 0, 0, 0, 100, 40, 0};

// Shared lane-holder route: in, brake to a slight backward drift, hold, then chase.
void lane_holder_route(GameObject* e, int32_t hold_frames, bool fast_chase) {
    switch (e->work[0]) {
    case PARK:
        // Braking takes 1 off per tick and ends when the speed would pass -4. From 40 that is 45
        // ticks: 44 to reach -4, and one more to be clamped there and enter HOLD. The negative
        // speed moves it backward along its heading.
        if (e->x < px(240)) {
            e->speed -= 1;
            if (e->speed < -4) {
                e->speed = -4;
                e->work[0] = HOLD;
            }
        }
        break;
    case HOLD:
        e->work[3] += 1;
        // The aim is taken once, on the tick the hold ends, so the chase is a straight run at
        // where the ship was and does not home. It starts from the drift of -4, so it first slows
        // to a stop.
        if (e->work[3] >= hold_frames) {
            e->work[0] = CHASE;
            e->angle2 = wrap_angle(aim_at_player(e));
        }
        break;
    default:
        if (fast_chase) e->speed = std::min(e->speed + 1, 80);
        else if (per(e, 2)) e->speed = std::min(e->speed + 1, 40);
        break;
    }
}

// ==== Swinging-arm cruiser ====================================================================

enum ArmPhase : int32_t { ARM_IN = 0, ARM_WORK = 1, ARM_BRAKE = 2, ARM_CHASE = 3 };
constexpr EnemySetup kSwingingArmCruiser{1000, 1000, 56, 21, -3, -5, 0, 0, 0, 0, 100, 6, 0};
constexpr int32_t kArmReach = 38;   // pixels from the hull to each arm

bool lanes_crowded() {
    int held = 0;
    // Only the three lane entries are counted; entry 3 is the arming signal of spinning_mine.
    for (int i = 0; i < 3; ++i)
        if (game.spawn_gate[i] > 5) ++held;
    return held >= 2;
}

// Starting from 0 with a step of 256, the offset reaches 8192 after 32 calls, passes the limit and
// turns round, so the arms swing 8 pixels each way. The step is reversed after the move, so a
// larger step overshoots further but comes back inside on the next call.
void swing_arms(GameObject* e) {
    e->work[3] += e->work[5];
    if (e->work[3] > 8191 || e->work[3] < -8191) e->work[5] = -e->work[5];
    // The two offsets mirror each other in sub-pixels, which puts each arm between 30 and 46
    // pixels from the hull at the normal step.
    e->layer_dx[0] = -(e->work[3] + px(kArmReach));
    e->layer_dx[1] = e->work[3] + px(kArmReach);
}

}  // namespace

// ==== Cruisers ================================================================================

void twin_gun_cruiser(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: cruiser_set_up(e, kTwinGunCruiser); return;
    case STATE_ACTIVE:
        // Until enemy_started returns true nothing below runs, so neither the phase nor the wave
        // advances during the wait.
        if (!enemy_started(e)) return;
        cruiser_phase(e);
        cruiser_move(e, kTwinGunCruiser);
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 5);
        // Remainder 2 gives one pair of shots per period, and only in WORKING. One goes straight
        // up and one straight down, each from 22 pixels off the centre on its own side.
        if (e->work[0] == WORKING && e->ticks % fire_period(25) == 2) {
            shoot(768, 32, e->x, e->y - px(22), 12);
            shoot(256, 32, e->x, e->y + px(22), 12);
        }
        return;
    case STATE_DYING: cruiser_die(e, kTwinGunCruiser); return;
    default: return;
    }
}

void scattering_cruiser(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: cruiser_set_up(e, kScatteringCruiser); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        cruiser_phase(e);
        cruiser_move(e, kScatteringCruiser);
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 5);
        // For a non-negative random value the aim error runs from -16 to 15, less than 6 degrees
        // either way.
        if (e->work[0] == WORKING && e->ticks % fire_period(16) == 2)
            shoot(aim_at_player(e) + game_rand() % 32 - 16, 24, e->x, e->y, 28);
        return;
    case STATE_DYING: cruiser_die(e, kScatteringCruiser); return;
    default: return;
    }
}

void armoured_wagon(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: cruiser_set_up(e, kArmouredWagon); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        cruiser_phase(e);
        cruiser_move(e, kArmouredWagon);
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 5);
        if (e->work[0] == WORKING) {
            // a throwing cycle of 300 frames: a burst of light debris, then a heavy stream
            e->work[5] += 1;
            // The counter advances only while WORKING, runs from 0 to 300 and then restarts at 0.
            if (e->work[5] > 300) e->work[5] = 0;
            const int32_t count = e->work[5];
            // The light burst can throw only while the counter is 61 to 79. Accepting remainders 0
            // to 3 gives up to four throws on neighbouring frames in each period, not one.
            if (count >= 61 && count <= 79 && e->ticks % fire_period(10) <= 3)
                spawn_enemy(&enemy_list, 14, e->x, e->y - px(45), 1);
            // The heavy stream lasts from 101 to 300. Its shorter period with the same four
            // remainders leaves hardly any gap: with a period of 5, four frames in five throw.
            if (count > 100 && e->ticks % fire_period(5) <= 3)
                spawn_enemy(&enemy_list, 14, e->x, e->y - px(34), 2);
        }
        return;
    // The sinking changes y directly, which holds because cruiser_move no longer runs. At 512
    // sub-pixels a frame the wagon drops 10.5 pixels in 21 frames.
    case STATE_DYING:
        // it sinks for 21 frames, bursting along the hull, then blows apart
        e->y += 512;
        e->state_timer += 1;
        // Counting from a timer of 0, this bursts at 1, 5, 9, 13, 17 and 21, the last in the same
        // frame as the final explosions.
        if (e->state_timer % 4 == 1) explode_on_hull(e, kSideBoom);
        if (e->state_timer > 20) {
            explode(e->x - px(50), e->y, kHugeBoom);
            explode(e->x + px(50), e->y, kHugeBoom);
            e->state = STATE_DEAD;
            // This death does not go through cruiser_die, so the return has to be requested here,
            // once, in the frame the state becomes dead.
            cruiser_return(e, kArmouredWagon);
        }
        return;
    default: return;
    }
}

void launching_cruiser(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const bool lower = e->y >= 0;
        cruiser_set_up(e, kLaunchingCruiser);
        set_enemy_layer(e, 0, 29, 0, 512, 0, 0);
        // A launch direction visits the four diagonals in turn: from below 128, 896, 640, 384 and
        // back to 128; from above the same four the other way round.
        e->work[5] = lower ? 128 : 896;    // launch direction
        e->work[6] = lower ? -256 : 256;   // turn of the direction after each launch
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        cruiser_phase(e);
        cruiser_move(e, kLaunchingCruiser);
        enemy_tick(e);
        if (e->ticks % 4 == 0) e->layer_frame[0] = (e->layer_frame[0] + 1) % 4;
        if (e->work[0] == WORKING && e->ticks % fire_period_d(50) == 0) e->layer_frame[1] = 1;   // hatch opens
        // Here anim_frame is the hatch timer and not a drawing cycle. It steps on every fourth
        // tick and the launch comes at its fourth step. An open hatch finishes its launch even if
        // the cruiser stops WORKING meanwhile.
        if (e->layer_frame[1] == 1 && e->ticks % 4 == 0) {
            e->anim_frame += 1;
            if (e->anim_frame >= 4) {
                spawn_enemy(&enemy_list, 30, e->x, e->y - px(4), e->work[5]);
                e->work[5] = wrap_angle(e->work[5] + e->work[6]);
                e->anim_frame = 0;
                e->layer_frame[1] = 0;
            }
        }
        return;
    case STATE_DYING: cruiser_die(e, kLaunchingCruiser); return;
    default: return;
    }
}

// ==== Carrier =================================================================================

namespace {
// The phases start at 1, so a zeroed work[0] would count as CARRIER_OUT; set-up must store
// CARRIER_WEAVE explicitly.
enum CarrierPhase : int32_t { CARRIER_WEAVE = 1, CARRIER_OUT = 2 };
constexpr EnemySetup kCarrier{480, 480, 40, 40, 0, 0, 0, 0, 0, 0, 100, 20, 0};

// The weave widens as the carrier crosses the screen.
int32_t carrier_amplitude(const GameObject* e) {
    // Sub-pixels to pixels. At 300 pixels the amplitude is 90; it is 0 from 390 rightward and
    // stays at 350 from 40 leftward, with no jump at either end.
    const int32_t x_px = e->x / 1024;
    if (x_px > 390) return 0;
    if (x_px < 40) return 350;
    return 390 - x_px;
}
}  // namespace

void carrier(GameObject* e) {
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW: {
        const int32_t spawn_y = e->y;
        enemy_set_up(e, kCarrier, 512);
        e->work[0] = CARRIER_WEAVE;
        e->work[5] = spawn_y >= 0 ? 1 : -1;   // wave direction
        e->work[4] = spawn_y;                 // base line
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == CARRIER_WEAVE) {
            if (per(e, 4)) e->speed = std::max(e->speed - 1, 8);
            // Within 8 pixels of the ship's height the heading is left alone, so the carrier does
            // not jitter between two turns.
            if (e->y < player.y - px(8)) e->angle2 = turn_toward(6, 256, e->angle2);
            else if (e->y > player.y + px(8)) e->angle2 = turn_toward(6, 768, e->angle2);
            if (e->x < px(60)) {
                // The phase changes in the same frame, so this turn is applied once and the
                // heading it gives is kept for the whole way out.
                e->angle2 = turn_toward(8, 512, e->angle2);
                e->work[0] = CARRIER_OUT;
            }
        } else {
            e->speed = std::min(e->speed + 1, 40);
        }
        // The step can be negative, so wrap_angle is needed to keep the table index in range: from
        // 0 it goes to 1008, not -16.
        if (per(e, 2)) e->work[3] = wrap_angle(e->work[3] + 16 * e->work[5]);
        e->vx = e->speed * cos_table[e->angle2];
        e->vy = e->speed * sin_table[e->angle2];
        e->x += e->vx;
        e->work[4] += e->vy;
        e->y = e->work[4] + carrier_amplitude(e) * sin_table[e->work[3]];
        enemy_ride_scroll(e);
        enemy_tick(e);
        if (e->work[0] == CARRIER_WEAVE && e->ticks % fire_period(60) == 2) {
            // Taken after the move, so the shots leave from this frame's position.
            const int32_t mx = muzzle_x(e, 512, -20, 0);
            const int32_t my = muzzle_y(e, 512, -20, 0);
            for (int32_t a : {480, 512, 544}) shoot(a, 25, mx, my, 27);
        }
        return;
    case STATE_DYING:
        // no explosion: it breaks open and releases its crew
        e->state_timer += 1;
        // The crew is released on the second dying frame, and the state becomes dead with it, so
        // the three spawns happen once.
        if (e->state_timer > 1) {
            spawn_enemy(&enemy_list, 2, e->x - px(5), e->y, 512);
            spawn_enemy(&enemy_list, 20, e->x - px(13), e->y - px(15), 512);
            spawn_enemy(&enemy_list, 21, e->x - px(13), e->y + px(15), 512);
            e->state = STATE_DEAD;
        }
        return;
    default: return;
    }
}

// ==== Swinging fliers =========================================================================

void swinging_flier(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: swinger_set_up(e, kSwingingFlier); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        // VEER is final: nothing leads back to SWING, so a flier that came near the ship once
        // keeps veering and no longer fires.
        if (e->work[0] == SWING && (player_distance(e) < 120 || e->x < px(60))) e->work[0] = VEER;
        if (e->work[0] == SWING) {
            if (per(e, 2)) {
                e->speed = std::max(e->speed - 1, 10);
                e->work[1] += e->work[2];
                // Steps of 2 from 30 reach -30, the first value below -29, and turn there, so the
                // vertical speed swings between 30 and -30.
                if (e->work[1] >= 30) e->work[2] = -2;
                else if (e->work[1] < -29) e->work[2] = 2;
            }
        } else {
            // The side is chosen anew each tick, but the speed changes only on every fourth. The
            // vertical speed has no limit here and grows until the flier is gone.
            e->work[2] = veer_step(e);
            if (per(e, 4)) {
                e->speed = std::min(e->speed + 1, 29);
                e->work[1] += e->work[2];
            }
        }
        swinger_move(e);
        if (e->work[0] == SWING && e->ticks % fire_period(38) == 2) shoot(aim_at_player(e), 30, e->x, e->y, 30);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

void swinging_flier_unarmed(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: swinger_set_up(e, kSwingingFlierUnarmed); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == SWING && (player_distance(e) < 80 || e->x < 0)) e->work[0] = VEER;
        if (e->work[0] == SWING) {
            if (per(e, 2)) {
                e->speed = std::max(e->speed - 1, 24);
                // the swing leans toward the ship's side
                const int32_t bound = player.y < e->y ? 10 : 30;
                e->work[1] += e->work[2];
                if (e->work[1] >= bound) e->work[2] = -2;
                else if (e->work[1] <= bound - 40) e->work[2] = 2;
            }
        } else {
            e->work[2] = veer_step(e);
            if (per(e, 4)) e->speed = std::min(e->speed + 1, 30);
            if (per(e, 2)) e->work[1] += e->work[2];
        }
        swinger_move(e);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ==== Lane holders ============================================================================

void lane_holder(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    // Called before the switch, so the lane is also closed while the holder waits to start and
    // while it is dying. The early return for STATE_DEAD is what lets go of it.
    hold_lane_by_height(e);
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kLaneHolder, e->angle); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        lane_holder_route(e, 100, false);
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 4);
        if (e->work[0] == HOLD && e->ticks % fire_period(10) == 0) {
            const int32_t v = e->work[1];
            if (v >= 0 && v < kLaneVolleyCount) {
                const LaneVolley& volley = kLaneVolleys[v];
                for (int i = 0; i < volley.count; ++i) shoot(volley.angles[i], volley.speed, e->x, e->y, 28);
            }
            // The index stops at 9, one past the table, and the range check above then keeps the
            // remaining firing ticks silent.
            if (e->work[1] < kLaneVolleyCount) e->work[1] += 1;   // counts on, silent, past the last
        }
        return;
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

void petal_pod(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    hold_lane_by_height(e);
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kPetalPod, e->angle);
        for (int i = 0; i < 4; ++i) set_enemy_layer(e, i, 16, i, 512, -20, 0);
        return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        lane_holder_route(e, 200, true);
        // The petals already open during the braking in PARK, so they are normally open by the
        // time HOLD allows the first shot.
        const bool opening = e->work[0] == HOLD || (e->work[0] == PARK && e->x < px(240));
        for (int i = 0; i < 4; ++i) {
            int32_t& a = e->layer_angle[i];
            const bool even = i % 2 == 0;
            // From 512 the even petals need 7 steps of 16 to reach 612, the last one clamped, and
            // the odd ones 8 to reach 384. Petal 1 is therefore among the last to open and can
            // stand for all four in the firing test below.
            if (opening) a = even ? std::min(a + 16, 612) : std::max(a - 16, 384);
            else if (e->work[0] == CHASE) a = even ? std::max(a - 16, 512) : std::min(a + 16, 512);
        }
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        // fully open: five fast shots from the heart per visit
        if (e->work[0] == HOLD && e->layer_angle[1] <= 384 && e->ticks % fire_period(10) == 0) {
            if (e->work[1] >= 0 && e->work[1] <= 4) shoot(512, 100, e->x - px(38), e->y, 24);
            if (e->work[1] < 5) e->work[1] += 1;
        }
        return;
    }
    case STATE_DYING:
        explode(e->x, e->y, kHugeBoom);
        explode_on_hull(e, kSideBoom);
        e->state_timer += 1;
        if (e->state_timer > 1) e->state = STATE_DEAD;
        return;
    default: return;
    }
}

// ==== Swinging-arm cruiser (stage 6) ==========================================================

void swinging_arm_cruiser(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    // it does not join a screen where two lanes are already held
    if (lanes_crowded()) {
        // The check runs on each update in every state but dead, so a cruiser already in flight
        // also disappears, with no explosion, as soon as a second lane is held.
        e->state = STATE_DEAD;
        return;
    }
    switch (e->state) {
    case STATE_NEW: {
        const int32_t turn = e->y < 0 ? 8 : -8;
        enemy_set_up(e, kSwingingArmCruiser, e->angle);
        e->work[1] = turn;
        // The push is one pixel a frame. It stays whole during ARM_IN, then loses 16 a tick and is
        // spent after 64 ticks.
        e->work[2] = 1024;   // push to the left that fades once it works
        e->work[5] = 256;    // arm swing step
        set_enemy_layer(e, 0, 28, 0, 512, -kArmReach, 0);
        set_enemy_layer(e, 1, 28, 1, 512, kArmReach, 0);
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == ARM_IN || e->work[0] == ARM_WORK) {
            // Turning 8 a tick closes a circle in 128 ticks; the spawn side decides the direction
            // of the loop.
            e->angle2 = wrap_angle(e->angle2 + e->work[1]);
            e->vx = cos_table[e->angle2] * e->speed / 4;
            if (heading_toward_ship_height(e, e->angle2)) e->work[4] = std::min(e->work[4] + 2, 60);
            else e->work[4] = std::max(e->work[4] - 2, 0);
            // work[4] runs from 0 to 60 and scales the vertical speed from one to three times: at
            // speed 6, from 6 to 18. Multiplying before dividing keeps the small steps from being
            // rounded away.
            e->vy = sin_table[e->angle2] * ((e->work[4] + 30) * e->speed / 30);
            e->x += e->vx - e->work[2];
            e->y += e->vy;
            if (e->work[0] == ARM_IN) {
                if (e->x < px(280)) e->work[0] = ARM_WORK;
            } else {
                e->work[2] = std::max(e->work[2] - 16, 0);
                // Measured on the object's own tick count, not from the start of ARM_WORK, so a
                // slow approach shortens the working phase.
                if (e->ticks > 360) e->work[0] = ARM_BRAKE;
            }
        } else if (e->work[0] == ARM_BRAKE) {
            if (per(e, 2)) e->speed = std::max(e->speed - 1, 0);
            e->angle2 = turn_toward(4, lean_toward_player(e, 4), e->angle2);
            enemy_move_along(e, e->angle2);
            if (e->speed == 0) e->work[0] = ARM_CHASE;
        } else {
            if (per(e, 2)) e->speed = std::min(e->speed + 1, 30);
            e->angle2 = turn_toward(8, lean_toward_player(e, 4), e->angle2);
            enemy_move_along(e, e->angle2);
        }
        // The arms move before the shot below, whose muzzle is placed from layer_dx[0], so it
        // leaves from where the left arm now is.
        swing_arms(e);
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 3);
        if ((e->work[0] == ARM_IN || e->work[0] == ARM_WORK) && e->ticks % fire_period(16) == 0)
            shoot(512, 48, e->x + e->layer_dx[0] - px(26), e->y + e->layer_dy[0] - px(20), 49);
        return;
    case STATE_DYING:
        // The timer is 0 only on the first dying frame, so the step is multiplied once, from 256
        // to 2048 with its sign kept; repeated, it would throw the arms off the hull.
        if (e->state_timer == 0) e->work[5] *= 8;   // the arms flail as it goes down
        swing_arms(e);
        e->anim_frame = (e->anim_frame + 1) % 4;
        e->y += 512;
        e->state_timer += 1;
        // Small bursts come at 1, 9, 17 and 25, and the two large ones at 31, after a fall of 15.5
        // pixels.
        if (e->state_timer % 8 == 1) explode(e->x, e->y, kSmallBlueBoom);
        if (e->state_timer > 30) {
            explode(e->x - px(36), e->y, kBigBlueBoom);
            explode(e->x + px(36), e->y, kBigBlueBoom);
            e->state = STATE_DEAD;
        }
        return;
    default: return;
    }
}
