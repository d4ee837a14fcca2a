// What every enemy shares: the state skeleton (set-up, start delay, acting, dying), the
// constants row a type is set up from, moving along a heading, aiming at the ship, muzzles,
// the attached layer sprites and the common death.
#pragma once
#include <cstdint>
#include "core/game_object.h"

// One enemy type's set-up constants (a row of its family's table). Boxes are in pixels;
// a box whose half width equals its half height is a circle.
struct EnemySetup {
    int32_t hp;
    int32_t score;
    int32_t box1_hw, box1_hh, box1_dx, box1_dy;
    int32_t box2_hw, box2_hh, box2_dx, box2_dy;
    int32_t scale;         // 100: full size, shootable and ramming; lower values grow in
    int32_t speed;
    int32_t delay;         // start delay in frames (0 for most types)
};

// The explosion a type shows while it dies: spawn_explosion(size, kind, sparks).
struct EnemyExplosion {
    int32_t size;
    uint32_t kind;
    int32_t sparks;
};

// ---- The skeleton ----------------------------------------------------------------------
// State 1: sets the type's constants, heading = angle2, angle 512 (facing left), counters,
// work, velocity and layers to 0, aux_x 8, aux_y 0, then state 2. Nothing moves this frame.
// hp < 0 in the row keeps the hit points the spawner gave.
void enemy_set_up(GameObject* e, const EnemySetup& row, int32_t heading);
// State 2 start delay: true when the enemy acts this frame. While state_timer is 0 the delay
// counts down; when it goes below 0 the enemy starts (state_timer 1) and acts at once.
bool enemy_started(GameObject* e);
// State 3: one explosion per frame; removed (state 0) at the end of the second dying frame.
void enemy_die(GameObject* e, const EnemyExplosion& boom);
// ticks = (ticks + 1) mod 65535.
void enemy_tick(GameObject* e);

// ---- Motion ----------------------------------------------------------------------------
// vx, vy from speed along the heading, then the step is taken.
void enemy_move_along(GameObject* e, int32_t heading);
// Scroll-bound enemies ride on the ground: x -= scroll speed unless the scroll has stopped.
void enemy_ride_scroll(GameObject* e);

// ---- Aiming at the ship -----------------------------------------------------------------
// Angle from the enemy (or from a point) to the ship's position.
int32_t aim_at_player(const GameObject* e);
int32_t aim_at_player_from(int32_t x, int32_t y);
// "half toward P" and friends: (toward P - 512) / divisor + 512 (truncating), a direction
// between straight left and the ship.
int32_t lean_toward_player(const GameObject* e, int32_t divisor);
// Whole-pixel distance to the ship: truncated square root of dx^2 + dy^2 in pixels.
int32_t player_distance(const GameObject* e);

// ---- Muzzles ----------------------------------------------------------------------------
// A muzzle given as a body-frame offset (pixels, at facing 512) turned by `angle`.
int32_t muzzle_x(const GameObject* e, int32_t angle, int32_t off_x, int32_t off_y);
int32_t muzzle_y(const GameObject* e, int32_t angle, int32_t off_x, int32_t off_y);

// ---- Layers -------------------------------------------------------------------------------
// Attaches layer i: sprite kind (0 = none), cell, rotation, offset in pixels.
void set_enemy_layer(GameObject* e, int i, int32_t kind, int32_t frame, int32_t angle, int32_t dx_px,
                     int32_t dy_px);

// ---- Animation -------------------------------------------------------------------------
// anim_frame steps every k ticks (ticks mod k = 0) through first..last.
void enemy_cycle_frames(GameObject* e, int32_t k, int32_t first, int32_t last);

// ---- The list's per-row values ----------------------------------------------------------
// The margin beyond the screen (pixels) where an enemy of this type on this stage is culled.
int32_t enemy_offscreen_margin(uint32_t type, int32_t stage);
// True when (type, stage) names a behaviour.
bool enemy_has_behaviour(uint32_t type, int32_t stage);
