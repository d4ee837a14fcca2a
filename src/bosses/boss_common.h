// What the boss-list records and their parts share: the start delay, the stage-boss template
// (arrival, form change, death sequence), part set-up and placement on the owner, and the
// safe hand-over when an owner is freed before the records that hang on it.
#pragma once
#include <cstdint>
#include "core/game_object.h"
#include "core/sound.h"   // the effects the bosses play

// Boss state numbers beyond the common ones: sinking after death, and "gone" for the parent rule.
constexpr int32_t STATE_SINKING = 4;
constexpr int32_t STATE_HIDDEN = 5;

// ---- Records ----------------------------------------------------------------------------
// The start delay at the head of state 2: while state_timer is 0 the delay counts down and the
// record waits; once it falls below 0 the record starts (state_timer 1) and acts at once.
bool boss_started(GameObject* b);
// ticks = (ticks + 1) mod 65535.
void boss_tick(GameObject* b);
// Velocity from speed along the heading (angle2), then the step is taken.
void boss_move_along_heading(GameObject* b);
// Speed one step toward target (callers do it on every second frame).
void boss_speed_toward(GameObject* b, int32_t target);
// An angle kept within lo..hi.
int32_t clamp_angle(int32_t a, int32_t lo, int32_t hi);

// Set-up constants of a record built from a row. Boxes in pixels; hw == hh is a circle;
// box2_hw 0 is no box.
struct BossSetup {
    int32_t hp;
    int32_t box1_hw, box1_hh, box1_dx, box1_dy;
    int32_t box2_hw, box2_hh, box2_dx, box2_dy;
    int32_t scale;      // below 99 it neither takes hits nor rams
    int32_t speed;
};
// The values every row-built record's first update writes (at rest, facing left, counters and
// work cleared), then the row's own: hit points (also its score), boxes, scale and speed.
void boss_set_up(GameObject* b, const BossSetup& row);

// ---- The stage-boss template --------------------------------------------------------------
// The fight begins: spawners keep working, kills stop scoring, the boss timer runs.
void stage_boss_arrives();
// A boss crossing a form threshold turns untouchable, drops its first layer, shows its broken
// cell and cries out; it comes back solid when the next form's parts are on.
void begin_form_change(GameObject* b);
// Three explosions at random offsets within 64 pixels of (cx, cy): big, middle, small.
void boss_explosion_burst(int32_t cx, int32_t cy);
// Where a dying boss blows up: burst centres and flash points as x offsets from the body (pixels).
struct BossDeathShape {
    int centres;
    int32_t centre_dx[3];
    int flashes;
    int32_t flash_dx[3];
};
constexpr BossDeathShape kSingleCentreDeath = {1, {0, 0, 0}, 1, {0, 0, 0}};
// One frame of a stage boss's death: it sinks, cancels the enemy shots, ends the fight, flashes
// at frame 60, bursts at 1, 21, 41 and 61, and blows up for good after 80 frames. Returns true
// on that last frame (state_timer then 0); the caller chooses what follows (state 4 or 0).
bool stage_boss_dying(GameObject* b, const BossDeathShape& shape);

// ---- Parts --------------------------------------------------------------------------------
// The common first update of a part: state 2, hp 20, 32 x 32 box, scale c, trail 2, speed 10,
// counters and work cleared.
void init_part(GameObject* p, int32_t c);
// The part rides on its owner: its offset (vx, vy pixels, in the owner's own frame) turned by
// the owner's angle.
void place_on_owner(GameObject* p);
// True when the record's owner is missing, removed, dying or hidden.
bool owner_gone(const GameObject* rec);

// ---- Freeing ------------------------------------------------------------------------------
// Call right before a boss-list or part record is freed. Its enemy shots let go of it, and any
// record that hangs on it is handed a frozen copy in state 0, so it sees a dead owner (and ends
// by the parent rule) instead of freed memory.
void retire_owner(GameObject* rec);
// Frees the frozen copies nothing refers to any more.
void reap_retired_owners();
// Number of frozen copies still kept (for tests).
int retired_owner_count();
