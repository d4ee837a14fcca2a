// Fixed-point units, the trig tables, angle operations and hit tests.
#pragma once
#include <cstdint>
#include "core/game_object.h"

constexpr int32_t kAngleTurn = 1024;   // angle units in a full turn; 0 right, 256 down
extern int32_t cos_table[1024];
extern int32_t sin_table[1024];

void build_trig_tables();
// Into 0..1023 (a negative angle counts back from a whole turn).
inline int32_t wrap_angle(int32_t a) {
    const int32_t m = a % kAngleTurn;
    return m < 0 ? m + kAngleTurn : m;
}
int32_t angle_to(int32_t tx, int32_t ty, int32_t ox, int32_t oy);
int32_t turn_toward(int32_t max_step, int32_t target, int32_t current);
int32_t rotate_x(int32_t angle, int32_t off_y, int32_t off_x, int32_t base_x);
int32_t rotate_y(int32_t angle, int32_t off_y, int32_t off_x, int32_t base_y);

// Integer square root, truncated: the largest r with r * r <= v (0 for v <= 0), for v below
// 2^62 (the root then fits; squared pixel distances stay far below).
int32_t isqrt(int64_t v);
// Whole-pixel distances between two sub-pixel points, in the two roundings the game keeps on
// purpose (replays depend on each; never merge them): the enemies and most bosses truncate each
// coordinate to whole pixels before subtracting; the final boss truncates the difference.
int32_t pixel_distance_truncating_points(int32_t ax, int32_t ay, int32_t bx, int32_t by);
int32_t pixel_distance_truncating_difference(int32_t ax, int32_t ay, int32_t bx, int32_t by);

int hit_test_body(const GameObject* rec, int32_t px, int32_t py, int32_t r);
int hit_test_shot(const GameObject* rec, int32_t px, int32_t py, int32_t r, int loose);
int hit_test_reach(const GameObject* rec, int32_t px, int32_t py, int32_t reach, int32_t r);
int hit_test_rounded(const GameObject* rec, int32_t px, int32_t py, int32_t r);
int circle_hit_on_screen(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t limit, int32_t margin);
int box_hit_on_screen(int32_t margin_x, int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t reach_x,
                      int32_t reach_y, int32_t margin_y);

// Screen pixel of a position (camera offset applied to y).
int32_t screen_x(int32_t x);
int32_t screen_y(int32_t y);
