// What the shot families share: the set-up skeleton, the animation rules, motion helpers,
// and one function per shot behaviour (grouped one file per family).
#pragma once
#include <cstdint>
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/sound.h"

// A shot type's set-up constants: hit box half sizes (pixels; equal = a circle), damage,
// drawing half sizes (0, 0 = centred and rotated), spawn sound, piercing.
struct ShotSetup {
    int32_t box_hw, box_hh;
    int32_t dmg;
    int32_t draw_w, draw_h;
    SoundEffect sound;
    int32_t piercing;
};

// State 1: counts the delay down and sets the type's box, damage and drawing sizes; when the
// delay runs out the shot starts flying (state 2) and plays its sound. True in that frame.
bool shot_set_up(GameObject* s, const ShotSetup& row);
// The small steps below run for every shot every frame: inline, so a behaviour pays no call.
inline void shot_tick(GameObject* s) { s->ticks = (s->ticks + 1) % 65535; }

// Rule A(k): a new cell every 5 frames, cycling 1..k.
inline void shot_anim_a(GameObject* s, int32_t k) {
    s->anim_tick += 1;
    if (s->anim_tick > 4) {
        s->anim_frame += 1;
        s->anim_tick = 0;
    }
    if (s->anim_frame > k) s->anim_frame = 1;
}

// Rule B(k): a new cell on ticks that are multiples of 3, cycling 1..k.
inline void shot_anim_b(GameObject* s, int32_t k) {
    if (s->ticks % 3 != 0) return;
    s->anim_frame += 1;
    if (s->anim_frame > k) s->anim_frame = 1;
}

inline void shot_move_plain(GameObject* s) {   // x += vx, y += vy
    s->x += s->vx;
    s->y += s->vy;
}

// vx, vy from a speed along a heading, then the step.
inline void shot_move_along(GameObject* s, int32_t speed, int32_t heading) {
    const int32_t a = wrap_angle(heading);
    s->vx = speed * cos_table[a];
    s->vy = speed * sin_table[a];
    s->x += s->vx;
    s->y += s->vy;
}
int32_t shot_aim(const GameObject* s);           // toward the ship from the shot
int32_t shot_turn(int32_t heading, int32_t target, int32_t step);

// ---- Straight, accelerating and drifting shots (straight_shots.cpp) -----------------------
void accelerating_round_shot(GameObject* s);     // 0, 7, 48
void plain_shot_small(GameObject* s);            // 1, 44
void plain_shot_medium(GameObject* s);           // 2, 45
void plain_shot_large_upright(GameObject* s);    // 3, 46
void plain_shot_heavy(GameObject* s);            // 5, 49
void drifting_accelerating_shot(GameObject* s);  // 14
void fast_accelerating_shot(GameObject* s);      // 15, stage 3
void accelerating_large_shot(GameObject* s);     // 18, stage 3
void spinning_drifting_shot(GameObject* s);      // 18, stage 6
void tossed_pellet(GameObject* s);               // 22, stage 3
void fountain_pellet(GameObject* s);             // 24, stage 5
void accelerating_shot(GameObject* s);           // 25
void plain_shots(GameObject* s);                 // 26, 27
void plain_shot_upright(GameObject* s);          // 28
void accelerating_light_shot(GameObject* s);     // 29, 34
void plain_light_shots(GameObject* s);           // 30, 31
void plain_light_shot_upright(GameObject* s);    // 32
void spinning_disc(GameObject* s);               // 35, stage 1
void plain_light_shot(GameObject* s);            // 35, stage 4
void plain_shot(GameObject* s);                  // 36 stage 4, 37 stage 6
void accelerating_shot_medium(GameObject* s);    // 43

// ---- Turning, homing and re-aiming shots (turning_shots.cpp) ------------------------------
void braking_reaiming_shot(GameObject* s);       // 4, 33, 47, 24 on stage 3
void short_burst_shot(GameObject* s);            // 12, becomes 13
void pausing_reaimed_dart(GameObject* s);        // 13
void braking_shot_turning_left(GameObject* s);   // 15, stage 4
void curving_shot(GameObject* s);                // 15, stage 5
void homing_missile_with_smoke(GameObject* s);   // 16
void stop_and_go_dart(GameObject* s);            // 19
void homing_large_shot_with_smoke(GameObject* s);// 24, stage 2
void returning_wheel(GameObject* s);             // 35, stage 5
void waiting_homer(GameObject* s);               // 36, stage 3
void swerving_shot(GameObject* s);               // 37, stage 4
void side_step_then_dash(GameObject* s);         // 38, 39
void side_step_aim_dash(GameObject* s);          // 40, 41

// ---- Bursting and splitting shots (bursting_shots.cpp) ------------------------------------
void splitting_mine(GameObject* s);              // 8
void turning_mine(GameObject* s);                // 15, stage 6
void zigzag_carrier(GameObject* s);              // 17
void rising_mortar(GameObject* s);               // 18, stage 5
void braking_shell(GameObject* s);               // 20
void spinning_mine(GameObject* s);               // 21
void lobbed_shell(GameObject* s);                // 22, stage 5
void fan_launcher(GameObject* s);                // 22 and 24, stage 6
void triple_fire_pod(GameObject* s);             // 35, stage 6
void delayed_refire(GameObject* s);              // 36, stage 6

// ---- Beams, growing shots and hazards (beams_hazards.cpp) ---------------------------------
void tethered_beam_emitter(GameObject* s);       // 9
void beam_segment(GameObject* s);                // 10 aiming line, 11 beam
void wide_bar(GameObject* s);                    // 15, stage 1
void smoke_puff_hazard(GameObject* s);           // 18, stage 2
void growing_ball(GameObject* s);                // 18, stage 4
void growing_beam_segment(GameObject* s);        // 22, stage 2
void large_beam_ball(GameObject* s);             // 22, stage 4
void smoke_trail_puff(GameObject* s);            // 23
void growing_shot(GameObject* s);                // 24, stage 4
void column_beam(GameObject* s);                 // 35, stage 3
void row_beam(GameObject* s);                    // 36, stage 5
void growing_horizontal_beam(GameObject* s);     // 42
void beam_flash(GameObject* s);                  // 50
void row_marker(GameObject* s);                  // 51
