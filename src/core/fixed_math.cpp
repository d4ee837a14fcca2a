// Fixed-point units, the trig tables, angle operations and hit tests.
// Every rounding here is part of the game's behaviour: replays hold only the input.
#include "core/fixed_math.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/game_session.h"

int32_t cos_table[1024];
int32_t sin_table[1024];

void build_trig_tables() {
    // The angle is accumulated step by step (not i * step), and entry i holds angle i + 1:
    // both quirks shape the table's last bits, and every trajectory with them.
    double theta = 0.0;
    for (int i = 0; i < kAngleTurn; ++i) {
        theta += 0.006135923151542559;
        sin_table[i] = static_cast<int32_t>(128.0 * std::sin(theta));
        cos_table[i] = static_cast<int32_t>(128.0 * std::cos(theta));
    }
}

int32_t angle_to(int32_t tx, int32_t ty, int32_t ox, int32_t oy) {
    const int64_t dx = static_cast<int64_t>(tx) - ox;
    const int64_t dy = static_cast<int64_t>(ty) - oy;
    // Straight down and straight up are exact; a target on the origin points right.
    if (dx == 0) return dy > 0 ? kAngleTurn / 4 : dy < 0 ? kAngleTurn * 3 / 4 : 0;
    // Truncated toward zero, as every aimed angle of the game is.
    const double g = std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * 162.974661726101;
    int32_t h = static_cast<int32_t>(g);
    if (dx < 0) h += 512;
    else if (dy < 0) h += 1024;
    return h % kAngleTurn;
}

int32_t turn_toward(int32_t max_step, int32_t target, int32_t current) {
    int32_t d = target - current;
    // Take the short way round.
    if (d < -512) d += 1024;
    else if (d > 512) d -= 1024;
    if (d == 0 || std::abs(d) <= max_step) current += d;
    else current += d < 0 ? -max_step : max_step;
    return wrap_angle(current);
}

// The offset is given as seen facing left (512); other headings turn it by (angle - 512).
int32_t rotate_x(int32_t angle, int32_t off_y, int32_t off_x, int32_t base_x) {
    int32_t a = wrap_angle(angle);
    return base_x + 8 * (off_y * sin_table[a] - off_x * cos_table[a]);
}

int32_t rotate_y(int32_t angle, int32_t off_y, int32_t off_x, int32_t base_y) {
    int32_t a = wrap_angle(angle);
    return base_y - 8 * (off_x * sin_table[a] + off_y * cos_table[a]);
}

int32_t screen_x(int32_t x) { return (x + px(game.half_width)) / kSubPixel; }
int32_t screen_y(int32_t y) { return (y - game.camera_y * kSubPixel + px(game.half_height)) / kSubPixel; }

// ---- Hit tests ----------------------------------------------------------------------------

namespace {

// One hit box of a record, resolved to pixels.
struct Box {
    int32_t hw, hh;
    int32_t cx, cy;      // centre in pixels (rotated offset for circles)
    bool circle;
};

Box box_of(const GameObject* rec, int32_t hw, int32_t hh, int32_t dx, int32_t dy) {
    Box b{hw, hh, 0, 0, hw == hh};
    if (b.circle && (dx != 0 || dy != 0)) {
        // Circles follow the record's heading; rectangles never rotate (nor does a circle on
        // the record's own position, whatever the heading).
        b.cx = rotate_x(rec->angle, dy, dx, rec->x) / kSubPixel;
        b.cy = rotate_y(rec->angle, dy, dx, rec->y) / kSubPixel;
    } else {
        b.cx = rec->x / kSubPixel + dx;
        b.cy = rec->y / kSubPixel + dy;
    }
    return b;
}

Box box1(const GameObject* r) { return box_of(r, r->box1_hw, r->box1_hh, r->box1_dx, r->box1_dy); }
Box box2(const GameObject* r) { return box_of(r, r->box2_hw, r->box2_hh, r->box2_dx, r->box2_dy); }

// Squared distances in 64 bits: far-apart points must not overflow.
int64_t dist2(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    int64_t dx = static_cast<int64_t>(ax) - bx;
    int64_t dy = static_cast<int64_t>(ay) - by;
    return dx * dx + dy * dy;
}

int64_t sq(int64_t v) { return v * v; }

// Strictly inside the box grown by (gx, gy).
bool inside_grown(const Box& b, int32_t px, int32_t py, int32_t gx, int32_t gy) {
    return b.cx - b.hw - gx < px && px < b.cx + b.hw + gx && b.cy - b.hh - gy < py && py < b.cy + b.hh + gy;
}

// The box's centre lies on screen, allowing its half sizes beyond the edges.
bool on_screen(const Box& b) {
    return std::abs(b.cx) <= b.hw + game.half_width && std::abs(b.cy) <= b.hh + game.half_height;
}

bool body_box_hit(const Box& b, int32_t px, int32_t py, int32_t r) {
    if (b.circle) return dist2(b.cx, b.cy, px, py) < sq(static_cast<int64_t>(r) + b.hw);
    return inside_grown(b, px, py, 0, 0);   // the radius is not added to rectangles
}

// hit_test_reach also skips a box lying further up or down than it reaches (beyond_reach, in the
// header, skips one lying further across): a rectangle's centre is its offset from
// the record; a circle's turns with the heading, so it lies at most |dx| + |dy| pixels (and one
// of rounding) from the record's own. A sure miss only: whatever it lets through is tested whole.
bool beyond_reach_across(const GameObject* rec, int32_t hw, int32_t hh, int32_t dx, int32_t dy, int32_t py,
                         int32_t r) {
    if (std::abs(dx) > 4096 || std::abs(dy) > 4096) return false;   // far offsets: the whole test
    const int64_t across = int64_t{rec->y / kSubPixel} - py;
    if (hw != hh) return std::llabs(across + dy) >= int64_t{hh} + r;
    const int64_t turned = int64_t{std::abs(dx)} + std::abs(dy) + 1;
    return std::llabs(across) - turned >= std::llabs(int64_t{r} + hw);
}

bool rounded_rect_hit(const Box& b, int32_t px, int32_t py, int32_t r) {
    int32_t f = r * 8 / 10;
    int32_t g = r / 2;
    if (!on_screen(b)) return false;
    return inside_grown(b, px, py, f, f) || inside_grown(b, px, py, r, g) || inside_grown(b, px, py, g, r);
}

}  // namespace

int hit_test_body(const GameObject* rec, int32_t px, int32_t py, int32_t r) {
    px /= kSubPixel;
    py /= kSubPixel;
    if (body_box_hit(box1(rec), px, py, r)) return 1;
    if (rec->box2_hw > 0 && body_box_hit(box2(rec), px, py, r)) return 1;
    return 0;
}

int hit_test_shot_boxes(const GameObject* rec, int32_t px, int32_t py, int32_t r, int loose) {
    const int32_t hw = rec->box1_hw, hh = rec->box1_hh;
    const int64_t f = static_cast<int64_t>(r) + hw;
    if (hw == hh) {
        Box b = box1(rec);
        if (round_shot_box_hit(b.cx, b.cy, px, py, r, hw)) return 1;
        if (rec->box2_hw > 0) {
            // The second box of a round shot is always round, whatever its half height.
            int32_t cx = rotate_x(rec->angle, rec->box2_dy, rec->box2_dx, rec->x) / kSubPixel;
            int32_t cy = rotate_y(rec->angle, rec->box2_dy, rec->box2_dx, rec->y) / kSubPixel;
            if (round_shot_box_hit(cx, cy, px, py, r, rec->box2_hw)) return 1;
        }
        return 0;
    }
    if (!loose) {
        Box b = box1(rec);
        return b.cx - f < px && px < b.cx + f && b.cy - r - hh < py && py < b.cy + r + hh;
    }
    // Loose test of a long shot against a weapon: from the shot's own position, offsets ignored.
    int64_t dx = static_cast<int64_t>(rec->x / kSubPixel) - px;
    int64_t dy = static_cast<int64_t>(rec->y / kSubPixel) - py;
    int64_t d2 = dx * dx + dy * dy;
    note_shot_distance(d2);
    if (hw < hh) return std::llabs(dx) <= f && d2 < sq(static_cast<int64_t>(r) + hh);
    return std::llabs(dy) <= static_cast<int64_t>(r) + hh && d2 < sq(static_cast<int64_t>(r) + hw);
}

int hit_test_reach_boxes(const GameObject* rec, int32_t px, int32_t py, int32_t reach, int32_t r) {
    px /= kSubPixel;
    py /= kSubPixel;
    if (!beyond_reach(rec, rec->box1_dx, rec->box1_hw, px, reach, r) &&
        !beyond_reach_across(rec, rec->box1_hw, rec->box1_hh, rec->box1_dx, rec->box1_dy, py, r)) {
        Box b = box1(rec);
        if (b.circle) {
            if (on_screen(b) && dist2(b.cx, b.cy, px, py) < sq(static_cast<int64_t>(r) + b.hw)) return 1;
        } else if (on_screen(b) && inside_grown(b, px, py, r, r)) {
            return 1;
        }
    }
    if (rec->box2_hw > 0 && !beyond_reach(rec, rec->box2_dx, rec->box2_hw, px, reach, r) &&
        !beyond_reach_across(rec, rec->box2_hw, rec->box2_hh, rec->box2_dx, rec->box2_dy, py, r)) {
        Box b = box2(rec);
        if (b.circle) return circle_hit_on_screen(px, py, b.cx, b.cy, r + b.hw, b.hw);
        return box_hit_on_screen(b.hw, b.cx, b.cy, px, py, b.hw + r, b.hh + r, b.hh);
    }
    return 0;
}

int hit_test_rounded(const GameObject* rec, int32_t px, int32_t py, int32_t r) {
    px /= kSubPixel;
    py /= kSubPixel;
    Box b = box1(rec);
    if (b.circle) {
        if (on_screen(b) && dist2(b.cx, b.cy, px, py) < sq(static_cast<int64_t>(r) + b.hw)) return 1;
    } else if (rounded_rect_hit(b, px, py, r)) {
        return 1;
    }
    if (rec->box2_hw > 0) {
        Box c = box2(rec);
        if (c.circle) return circle_hit_on_screen(px, py, c.cx, c.cy, r + c.hw, c.hw);
        return rounded_rect_hit(c, px, py, r);
    }
    return 0;
}

int circle_hit_on_screen(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t limit, int32_t margin) {
    if (cx < -margin - game.half_width || cx > margin + game.half_width) return 0;
    if (cy < -margin - game.half_height || cy > margin + game.half_height) return 0;
    return dist2(px, py, cx, cy) < sq(limit);
}

int box_hit_on_screen(int32_t margin_x, int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t reach_x,
                      int32_t reach_y, int32_t margin_y) {
    return -margin_x - game.half_width <= cx && cx <= margin_x + game.half_width &&
           -margin_y - game.half_height <= cy && cy <= margin_y + game.half_height &&
           cx - reach_x < px && px < cx + reach_x && cy - reach_y < py && py < cy + reach_y;
}

int32_t isqrt(int64_t v) {
    if (v <= 0) return 0;
    // Bit by bit, from the highest even power of two not above v down: exact, and no floating
    // point. Each step picks its sum without a branch (the nearest shot takes a root most frames).
    uint64_t n = static_cast<uint64_t>(v), r = 0;
    uint64_t bit = uint64_t{1} << ((std::bit_width(n) - 1) & ~1);
    while (bit != 0) {
        const uint64_t t = r + bit;
        const uint64_t take = n >= t ? ~uint64_t{0} : 0;
        n -= t & take;
        r = (r >> 1) + (bit & take);
        bit >>= 2;
    }
    return static_cast<int32_t>(r);
}

// Both roundings are kept on purpose: each family of recorded plays depends on its own.
int32_t pixel_distance_truncating_points(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int64_t dx = ax / kSubPixel - bx / kSubPixel;
    const int64_t dy = ay / kSubPixel - by / kSubPixel;
    return isqrt(dx * dx + dy * dy);
}

int32_t pixel_distance_truncating_difference(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int64_t dx = (int64_t{ax} - bx) / kSubPixel, dy = (int64_t{ay} - by) / kSubPixel;
    return isqrt(dx * dx + dy * dy);
}
