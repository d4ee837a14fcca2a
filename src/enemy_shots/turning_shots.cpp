// Shots that change direction after they are fired: homing missiles, braking shots that
// re-aim and fire themselves again as another type, stop-and-go darts, curving and swerving
// shots, and the side-steppers that fan out before they dash.
#include <cstdint>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/spawn.h"
#include "enemy_shots/shot_common.h"

namespace {

constexpr SoundEffect T = SE_TEKITAMA;

// Braking shots: they brake from speed 60 to a stop, then turn to the ship and start again
// as their successor type.
struct BrakingShot {
    ShotSetup setup;
    // Type number written into the shot by become() once it has stopped; the heading aimed at that
    // moment carries over to it.
    uint32_t successor;
};
constexpr int32_t kBrakeStart = 60;
// Kept an exact divisor of kBrakeStart so the speed lands on zero: 60 falls to 57, 54 and so on,
// reaching 0 on the 20th active frame. A step that did not divide evenly would end on a negative
// speed and push the shot backwards for a frame.
constexpr int32_t kBrakeStep = 3;

constexpr BrakingShot kBrakingRound{{3, 3, 8, 8, 8, T, 0}, 7};
constexpr BrakingShot kBrakingLight{{3, 3, 4, 8, 8, T, 0}, 34};
constexpr BrakingShot kBrakingRound2{{3, 3, 8, 8, 8, T, 0}, 48};
constexpr BrakingShot kBrakingLarge{{14, 14, 10, 15, 15, T, 0}, 18};

const BrakingShot& braking_row(uint32_t type) {
    switch (type) {
    case 33: return kBrakingLight;
    case 47: return kBrakingRound2;
    case 24: return kBrakingLarge;
    // Any type without a case of its own gets this row, so a new braking type added without a case
    // turns into type 7.
    default: return kBrakingRound;
    }
}

// Turns the shot into another type that sets itself up again from the next frame.
void become(GameObject* s, uint32_t type) {
    s->type = type;
    // Setting the state back to new makes the next handler run its own set-up branch. Of the work
    // slots just work[0] is cleared here; the others, along with the angle, speed and tick count,
    // keep what the old type left in them.
    s->state = STATE_NEW;
    s->work[0] = 0;
}

constexpr ShotSetup kShortBurst{3, 3, 6, 0, 0, T, 0};
constexpr int32_t kShortBurstSpeed = 60;
constexpr int32_t kShortBurstFrames = 6;
constexpr ShotSetup kPausingDart{3, 3, 6, 0, 0, T, 0};
constexpr ShotSetup kBrakingTurnLeft{3, 3, 8, 0, 0, T, 0};
constexpr ShotSetup kCurving{3, 3, 8, 0, 0, T, 0};
constexpr ShotSetup kHomingMissile{3, 3, 8, 9, 9, SE_TEKITAMA2, 1};
constexpr ShotSetup kStopAndGo{5, 5, 8, 0, 0, T, 0};
constexpr ShotSetup kHomingLarge{14, 14, 10, 15, 15, T, 1};
constexpr ShotSetup kReturningWheel{70, 70, 10, 0, 0, T, 0};
constexpr ShotSetup kWaitingHomer{6, 6, 8, 0, 0, T, 0};
constexpr ShotSetup kSwerving{5, 5, 5, 0, 0, T, 0};
constexpr ShotSetup kSideStepper{5, 5, 10, 0, 0, SE_GUN, 0};

void drop_smoke(GameObject* s, uint32_t type, int32_t speed) {
    // The puff starts at the shot's current position and takes its current heading, so the trail
    // follows each turn.
    spawn_shot_free(s->angle, speed, &enemy_shot_list, s->x, s->y, type, 1);
}

}  // namespace

void braking_reaiming_shot(GameObject* s) {
    const BrakingShot& row = braking_row(s->type);
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = kBrakeStart;
        s->work[1] = kBrakeStep;
        shot_set_up(s, row.setup);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 4);
        if (s->work[0] > 0) {
            s->work[0] -= kBrakeStep;
            // The speed is lowered before the move, so the first active frame already travels at
            // 57. The re-aim comes one frame after the move at speed 0.
            shot_move_along(s, s->work[0], s->angle);
        } else {
            // Stopped: aim at where the ship is now and fire again as the successor.
            s->angle = shot_aim(s);
            become(s, row.successor);
        }
        break;
    default: break;
    }
}

void short_burst_shot(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = kShortBurstSpeed;
        shot_set_up(s, kShortBurst);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 2);
        if (s->ticks > kShortBurstFrames) {
            become(s, 13);
            // become() leaves the tick count alone, so it is reset here to let type 13 count from
            // zero. The break then skips the move, and the shot holds still on the frame it
            // changes.
            s->ticks = 0;
            break;
        }
        shot_move_along(s, kShortBurstSpeed, s->angle);
        break;
    default: break;
    }
}

void pausing_reaimed_dart(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kPausingDart); break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->ticks == 8) s->angle = shot_aim(s);
        // Past tick 16 the ramp is cut short and the dart goes to full speed. This stands before
        // the increment below, which then finds nothing left to add.
        if (s->ticks > 16) s->work[0] = s->speed;
        shot_anim_a(s, 2);
        // Placed after shot_anim_a so that a dart with no speed yet shows frame 0 whatever the
        // animation picked.
        if (s->work[0] == 0) s->anim_frame = 0;
        if (s->work[0] < s->speed) s->work[0] += 1;
        shot_move_along(s, s->work[0], s->angle);
        break;
    default: break;
    }
}

void braking_shot_turning_left(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        // From here angle2 is the direction of travel, while angle stays at 512 for the shot's
        // whole life.
        s->angle2 = s->angle;
        s->angle = 512;
        s->work[0] = s->work[3];
        s->work[1] = 0;
        shot_set_up(s, kBrakingTurnLeft);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 4);
        // Speed changes on even ticks, so each unit takes two frames: a start speed of 20 needs
        // about 40 frames to brake, then about 80 more to reach the cap of 40.
        if (s->ticks % 2 == 0) {
            if (s->work[1] == 0) {
                s->work[0] -= 1;
                if (s->work[0] <= 0) {
                    s->work[1] = 1;
                    s->angle2 = 512;
                }
            } else if (s->work[0] < 40) {
                s->work[0] += 1;
            }
        }
        shot_move_along(s, s->work[0], s->angle2);
        break;
    default: break;
    }
}

void curving_shot(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        // even spawn angles curl one way, odd ones the other
        if (s->angle2 % 2 == 0) {
            // work[0] is the turn per frame and work[1] its change, with opposite signs so the
            // curve fades out.
            s->work[0] = 16;
            s->work[1] = -1;
        } else {
            s->work[0] = -16;
            s->work[1] = 1;
        }
        shot_set_up(s, kCurving);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 4);
        // Losing one unit every third tick, a turn of 16 reaches zero after about 48 frames and
        // the shot then flies straight. Without the zero test it would carry on through zero and
        // bend the other way.
        if (s->ticks % 3 == 0 && s->work[0] != 0) s->work[0] += s->work[1];
        s->angle = wrap_angle(s->angle + s->work[0]);
        shot_move_along(s, s->speed, s->angle);
        break;
    default: break;
    }
}

// On stage 2 the missile starts slowly and homes for two seconds; elsewhere it is launched
// fast, brakes to a stop, snaps toward the ship and accelerates again.
void homing_missile_with_smoke(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = game.stage == 2 ? 0 : 32;
        // The spawn speed is kept as the cruising speed that work[0] later climbs to, one unit per
        // frame.
        s->work[5] = s->speed;
        s->ticks = 0;
        shot_set_up(s, kHomingMissile);
        break;
    case STATE_ACTIVE: {
        shot_tick(s);
        if (s->ticks % 2 == 0) drop_smoke(s, 23, 10);
        if (game.stage == 2) {
            if (s->ticks <= 120) s->angle = shot_turn(s->angle, shot_aim(s), 4);
            if (s->work[0] < s->work[5]) s->work[0] += 1;
        } else {
            const int32_t d = shot_aim(s);
            // This homing window overlaps the braking phase, so the missile is already bending
            // toward the ship before it stops. After tick 120 it holds its heading.
            if (s->ticks >= 20 && s->ticks <= 120) s->angle = shot_turn(s->angle, d, 4);
            if (s->work[1] == 0) {
                s->work[0] -= 1;
                if (s->work[0] <= 0) {
                    s->work[0] = 0;
                    s->work[1] = 1;
                    // From 32 the speed reaches zero on the 32nd active frame. The full snap to d
                    // replaces the small turn made just above, and work[1] = 1 keeps it from
                    // happening again.
                    s->angle = d;
                }
            } else if (s->work[0] < s->work[5]) {
                s->work[0] += 1;
            }
        }
        s->anim_frame = 1;
        shot_move_along(s, s->work[0], s->angle);
        break;
    }
    default: break;
    }
}

// Flies, stops, re-aims and flies again, every 13 frames, until its sixth step.
void stop_and_go_dart(GameObject* s) {
    constexpr int32_t kStepFrames = 13;
    constexpr int32_t kLastStep = 6;
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kStopAndGo); break;
    case STATE_ACTIVE:
        shot_tick(s);
        s->work[2] += 1;
        // Even steps fly and odd steps stand. The step limit leaves the dart on step 6, an even
        // one, so after its third re-aim it flies on without stopping.
        if (s->work[2] >= kStepFrames && s->work[1] < kLastStep) {
            s->work[2] = 0;
            s->work[1] += 1;
            if (s->work[1] % 2 == 0) s->angle = shot_aim(s);
        }
        if (s->work[1] % 2 == 0) {
            s->scale = 0;
            s->anim_loops = 0;
            s->anim_frame = (s->ticks / 4) % 4 + 2;
            shot_move_along(s, s->speed, s->angle);
        } else {
            // standing: drawn upright, unrotated
            s->scale = 8;
            s->anim_loops = 8;
            s->anim_frame = (s->ticks / 4) % 2;
            // This branch makes no shot_move_along call, so the velocity of the last flight is
            // cleared by hand.
            s->vx = 0;
            s->vy = 0;
        }
        break;
    default: break;
    }
}

void homing_large_shot_with_smoke(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[5] = s->speed;
        s->work[0] = 0;
        shot_set_up(s, kHomingLarge);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        // Turning is confined to the first ticks, while the speed is still climbing from zero;
        // later the shot keeps its heading.
        if (s->ticks < 25) s->angle = shot_turn(s->angle, shot_aim(s), 12);
        if (s->ticks % 2 == 0) drop_smoke(s, 18, 0);
        s->anim_frame = 0;
        if (s->work[0] < s->work[5]) s->work[0] += 1;
        shot_move_along(s, s->work[0], s->angle);
        break;
    default: break;
    }
}

// A huge wheel rolls out to the left edge, slows to a halt, then comes back at the ship.
void returning_wheel(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 40;
        s->work[1] = 0;
        s->work[2] = 0;
        shot_set_up(s, kReturningWheel);
        s->anim_frame = 0;
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        // The spin is applied to angle alone. Travel follows angle2, so the rolling does not bend
        // the path.
        s->angle = wrap_angle(s->angle + 128);
        s->anim_frame = 0;
        switch (s->work[1]) {
        case 0:
            if (s->x < -px(290)) s->work[1] = 1;
            break;
        case 1:
            s->work[0] = s->work[0] > 2 ? s->work[0] - 2 : 0;
            s->work[2] += 1;
            // The count starts with the braking, not with the halt: 40 drops by 2 to zero in 20
            // frames, and the wheel then stands for about 40 more before it aims.
            if (s->work[2] > 60) {
                s->angle2 = shot_aim(s);
                s->work[1] = 2;
            }
            break;
        // No cap here: the wheel gains speed on every frame of its return.
        default: s->work[0] += 1; break;
        }
        shot_move_along(s, s->work[0], s->angle2);
        break;
    default: break;
    }
}

void waiting_homer(GameObject* s) {
    constexpr int32_t kWaitFrames = 60;
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 0;
        shot_set_up(s, kWaitingHomer);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->work[1] == 0) {
            if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame >= 4 ? 1 : s->anim_frame + 1;
            s->work[2] += 1;
            // During the wait work[0] stays 0, so the move below goes nowhere. The ship is aimed
            // at once, when the wait ends, and the heading is fixed from then on while the speed
            // grows without limit.
            if (s->work[2] >= kWaitFrames) {
                s->angle2 = shot_aim(s);
                s->work[1] = 1;
            }
        } else {
            s->work[0] += 1;
        }
        shot_move_along(s, s->work[0], s->angle2);
        break;
    default: break;
    }
}

// The spawn angle picks the swerve; the speed is the spawner's argument, unscaled.
void swerving_shot(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: {
        const int32_t a = s->angle2;
        const bool from_below = a > 512;
        s->work[1] = from_below ? 1 : -1;
        // The remainder selects the final heading and turn rate, and the half the angle lies in
        // selects the side. An angle of 769 leaves 1 and is above 512, so it turns down to 448 by
        // 6 per frame.
        switch (a % 8) {
        case 1:
            s->work[2] = from_below ? 448 : 576;
            s->work[4] = 6;
            break;
        case 2:
            s->work[2] = from_below ? 576 : 448;
            s->work[4] = 4;
            break;
        default:
            s->work[2] = 512;
            s->work[4] = 5;
            break;
        }
        shot_set_up(s, kSwerving);
        break;
    }
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 4);
        if (s->work[1] == -1) {
            s->angle += s->work[4];
            // The target is reached by plain comparison and clamped, since steps of 4 to 6 can
            // overshoot it. Setting work[1] to 0 ends the swerve for good.
            if (s->angle >= s->work[2]) {
                s->angle = s->work[2];
                s->work[1] = 0;
            }
        } else if (s->work[1] == 1) {
            s->angle -= s->work[4];
            if (s->angle <= s->work[2]) {
                s->angle = s->work[2];
                s->work[1] = 0;
            }
        }
        shot_move_along(s, s->work[3], s->angle);
        break;
    default: break;
    }
}

// Side-steppers carry two speeds in their argument p: p / 1000 sideways, p mod 1000 for the
// dash (scaled by 4/3 for the plain dashers, 3/2 for the aiming ones).
namespace {
int32_t side_speed(const GameObject* s) { return s->work[3] / 1000; }
int32_t dash_speed(const GameObject* s) {
    const int32_t base = s->work[3] % 1000;
    // Multiplying before dividing keeps the fraction until the end. An argument of 12030 steps
    // aside at 12 and has a dash base of 30, giving 40 for types 38 and 39 and 45 for the rest.
    return (s->type == 38 || s->type == 39) ? base * 4 / 3 : base * 3 / 2;
}
void set_velocity(GameObject* s, int32_t speed, int32_t heading) {
    // Callers pass headings 256 above or below the shot's own, which can leave the table's range,
    // so the index is wrapped first.
    const int32_t a = wrap_angle(heading);
    s->vx = speed * cos_table[a];
    s->vy = speed * sin_table[a];
}
void side_step_set_up(GameObject* s) {
    s->angle = s->angle2;
    const bool step_up = s->type == 38 || s->type == 40;
    set_velocity(s, side_speed(s), step_up ? s->angle2 - 256 : s->angle2 + 256);
    s->ticks = 0;
    shot_set_up(s, kSideStepper);
}
void side_step_blink(GameObject* s) {
    // Swaps frames 1 and 2 on each call; frame 0 is left as it is.
    if (s->anim_frame > 0) s->anim_frame = 3 - s->anim_frame;
}
}  // namespace

void side_step_then_dash(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: side_step_set_up(s); break;
    case STATE_ACTIVE:
        shot_tick(s);
        side_step_blink(s);
        if (s->ticks >= 40 && s->ticks < 70) {
            s->vx = 0;
            s->vy = 0;
        } else if (s->ticks == 70) {
            // The dash velocity is set on this one tick and nothing here changes it afterwards, so
            // the shot keeps it for the rest of its flight.
            set_velocity(s, dash_speed(s), s->angle2);
        }
        shot_move_plain(s);
        break;
    default: break;
    }
}

void side_step_aim_dash(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: side_step_set_up(s); break;
    case STATE_ACTIVE:
        shot_tick(s);
        side_step_blink(s);
        if (s->ticks >= 40 && s->ticks < 90) {
            s->vx = 0;
            s->vy = 0;
            // The turn goes into angle2 because the dash at tick 90 reads its heading from there;
            // angle is copied from it to match. Once the dash starts the shot no longer follows
            // the ship.
            s->angle2 = shot_turn(s->angle2, shot_aim(s), 8);
            s->angle = s->angle2;
        } else if (s->ticks == 90) {
            set_velocity(s, dash_speed(s), s->angle2);
        }
        shot_move_plain(s);
        break;
    default: break;
    }
}
