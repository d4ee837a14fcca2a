// Fixed-point units, the trig tables, angle operations and hit tests.
#pragma once
#include <cstdint>
#include <cstdlib>
#include "core/game_object.h"
#include "core/game_session.h"

constexpr int32_t kAngleTurn = 1024;   // angle units in a full turn; 0 right, 256 down
extern int32_t cos_table[1024];
extern int32_t sin_table[1024];

void build_trig_tables();
// Into 0..1023 (a negative angle counts back from a whole turn): the remainder made positive,
// which on two's complement integers is the low ten bits.
static_assert((kAngleTurn & (kAngleTurn - 1)) == 0, "a whole turn is a power of two");
inline int32_t wrap_angle(int32_t a) { return a & (kAngleTurn - 1); }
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

// An enemy shot against a point of radius r (hit_test_shot below; sub-pixels in; loose: a
// weapon's test of a long shot). Every distance from a round box to the point is noted for the
// ship's aura, which watches how near the closest shot came this frame. Inline, as most shots are
// one round box on their own position and every one is tested against the ship every frame.
inline void note_shot_distance(int64_t d2) {
    // isqrt(d2) < n exactly when d2 < n * n: the root is taken only for a new nearest shot.
    const int64_t n = game.nearest_shot_distance;
    if (n > 0 && d2 < n * n) game.nearest_shot_distance = isqrt(d2);
}
// A round box of half size hw centred on pixel (cx, cy), its distance noted.
inline bool round_shot_box_hit(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t r, int32_t hw) {
    const int64_t dx = int64_t{cx} - px, dy = int64_t{cy} - py;
    const int64_t d2 = dx * dx + dy * dy;
    note_shot_distance(d2);
    const int64_t f = int64_t{r} + hw;
    return d2 < f * f;
}
// The point in whole pixels (px / kSubPixel, py / kSubPixel): for testing many shots against
// one point, divided once.
int hit_test_shot_boxes(const GameObject* rec, int32_t px, int32_t py, int32_t r, int loose);   // the rest
inline int hit_test_shot_at_pixel(const GameObject* rec, int32_t px, int32_t py, int32_t r, int loose) {
    if (rec->box1_hw == rec->box1_hh && rec->box1_dx == 0 && rec->box1_dy == 0 && rec->box2_hw <= 0)
        return round_shot_box_hit(rec->x / kSubPixel, rec->y / kSubPixel, px, py, r, rec->box1_hw);
    return hit_test_shot_boxes(rec, px, py, r, loose);
}
inline int hit_test_shot(const GameObject* rec, int32_t px, int32_t py, int32_t r, int loose) {
    return hit_test_shot_at_pixel(rec, px / kSubPixel, py / kSubPixel, r, loose);
}

// A weapon of reach and radius r (sub-pixels in) against a record's boxes. A box lying further
// across than the weapon reaches is skipped (only when the reach covers the radius): inline, as
// every flying shot tries every target every frame and most lie far across.
inline bool beyond_reach(const GameObject* rec, int32_t dx, int32_t hw, int32_t px, int32_t reach, int32_t r) {
    if (reach < r) return false;   // a short reach turns the quick reject off
    return std::abs(rec->x / kSubPixel + dx - px) > reach + hw;
}
int hit_test_reach_boxes(const GameObject* rec, int32_t px, int32_t py, int32_t reach, int32_t r);   // the rest
inline int hit_test_reach(const GameObject* rec, int32_t px, int32_t py, int32_t reach, int32_t r) {
    const int32_t x = px / kSubPixel;
    if (beyond_reach(rec, rec->box1_dx, rec->box1_hw, x, reach, r) &&
        (rec->box2_hw <= 0 || beyond_reach(rec, rec->box2_dx, rec->box2_hw, x, reach, r)))
        return 0;
    return hit_test_reach_boxes(rec, px, py, reach, r);
}
int hit_test_rounded(const GameObject* rec, int32_t px, int32_t py, int32_t r);
int circle_hit_on_screen(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t limit, int32_t margin);
int box_hit_on_screen(int32_t margin_x, int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t reach_x,
                      int32_t reach_y, int32_t margin_y);

// Screen pixel of a position (camera offset applied to y).
int32_t screen_x(int32_t x);
int32_t screen_y(int32_t y);
