// Trig tables, angle operations, the random generator and the hit tests.
#include <gtest/gtest.h>

#include "core_fixture.h"

using CoreMath = CoreState;

// Pins the integer maths to exact results: the random sequence, the trig tables, angle steering,
// offset rotation, hit tests and screen positions. A full turn is 1024 units, with 0 to the right
// and 256 straight down, and a pixel is 1024 position units. Results are cut toward zero, so many
// rows sit right at an edge where rounding, or a strict compare turned inclusive, would change the
// answer.
TEST(CoreRandom, SeedOneGivesTheKnownSequence) {
    seed_random(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t e : expected) EXPECT_EQ(game_rand(), e);
}

TEST(CoreRandom, StaysInRangeAndReseeds) {
    seed_random(12345);
    for (int i = 0; i < 100000; ++i) {
        int32_t v = game_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    // Seeding again restarts the sequence whatever was drawn before, so the first value is 41 once
    // more.
    seed_random(1);
    EXPECT_EQ(game_rand(), 41);
}

TEST_F(CoreMath, TrigTableSamples) {
    struct { const int32_t* table; int index; int32_t value; const char* note; } rows[] = {
        {cos_table, 0, 127, "entry 0 holds angle 1"},
        {sin_table, 0, 0, "sin of one unit truncates to 0"},
        {sin_table, 255, 128, "angle 256: straight down"},
        {cos_table, 511, -128, "angle 512: straight left"},
        {cos_table, 512, -127, "just past left"},
        {cos_table, 1023, 128, "a full turn"},
    };
    // Entry i holds angle i + 1, scaled by 128 and truncated. Entry 512 is therefore angle 513,
    // where the cosine is a hair short of -128 and is cut to -127.
    for (const auto& r : rows) EXPECT_EQ(r.table[r.index], r.value) << r.note;
}

TEST_F(CoreMath, TrigTablesQuarterTurnIdentitiesHoldForEveryAngle) {
    for (int a = 0; a < 1024; ++a) {
        // The index has to wrap, since a + 256 passes the table's end from a = 768 on. The match
        // is exact because truncation toward zero treats both signs alike.
        EXPECT_EQ(cos_table[(a + 256) % 1024], -sin_table[a]) << "angle " << a;
        EXPECT_EQ(sin_table[(a + 256) % 1024], cos_table[a]) << "angle " << a;
    }
}

TEST(CoreAngles, WrapAngle) {
    const struct { int32_t in, out; } rows[] = {
        {0, 0}, {1023, 1023}, {1024, 0}, {-1, 1023}, {-1024, 0}, {-1025, 1023}, {2049, 1}, {-3000, 72},
        {INT32_MAX, 1023}, {INT32_MIN, 0}, {INT32_MIN + 1, 1},   // the extremes wrap like the rest
    };
    for (const auto& r : rows) EXPECT_EQ(wrap_angle(r.in), r.out) << r.in;
}

TEST(CoreAngles, AngleTo) {
    const struct { int32_t dx, dy, angle; const char* note; } rows[] = {
        {0, 0, 0, "target on the origin"},
        {5000, 0, 0, "right"},
        {0, 5000, 256, "straight down"},
        {-5000, 0, 512, "left"},
        {0, -5000, 768, "straight up"},
        {1000, 1000, 128, "down-right"},
        {-1000, 1000, 384, "down-left"},
        {-1000, -1000, 640, "up-left"},
        {1000, -1000, 896, "up-right"},
        {100000, -1, 0, "a hair above right wraps to 0, never 1024"},
        // Truncated toward zero, not rounded: 4.89 units is 4, and -4.89 is -4 before the turn.
        {1000, 30, 4, "just below right"},
        {1000, -30, 1020, "just above right"},
        {-1000, 30, 508, "just below left"},
        {-1000, -30, 516, "just above left"},
        {1, 5000, 255, "a hair right of straight down"},
        {-1, 5000, 257, "a hair left of straight down"},
    };
    for (const auto& r : rows) {
        // The origin is not zero, so only the difference may count. For targets on the left the
        // cut comes before the half turn is added: (-1, 5000) gives -255.97, cut to -255, and 512
        // - 255 = 257. Cutting after the addition would give 256.
        EXPECT_EQ(angle_to(px(50) + r.dx, px(-20) + r.dy, px(50), px(-20)), r.angle) << r.note;
    }
}

TEST(CoreAngles, TurnToward) {
    const struct { int32_t step, target, current, out; const char* note; } rows[] = {
        {4, 10, 1020, 0, "the short way across 0, wrapped"},
        {20, 10, 1020, 10, "within the step: lands on the target"},
        {4, 1020, 10, 6, "the short way back across 0"},
        {10, 500, 0, 10, "limited by the step"},
        {1000, 512, 0, 512, "half a turn is not shortened"},
        {3, 100, 100, 100, "already there"},
        {0, 300, 100, 100, "zero step holds the heading"},
    };
    // From 1020 to 10 the plain difference is -1010, and adding a full turn makes it 14. A step of
    // 4 goes to 1024, which wraps to 0; a step of 20 covers the 14 and stops on the target instead
    // of passing it.
    for (const auto& r : rows) EXPECT_EQ(turn_toward(r.step, r.target, r.current), r.out) << r.note;
}

TEST(CoreRoots, IsqrtTruncates) {
    const struct { int64_t v; int32_t root; } rows[] = {
        {-5, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {24, 4}, {25, 5},
        {int64_t{46340} * 46340, 46340}, {int64_t{46341} * 46341 - 1, 46340},   // around 2^31
        {(int64_t{1} << 62) - 1, 2147483647},   // the largest root an int32_t holds
    };
    for (const auto& r : rows) EXPECT_EQ(isqrt(r.v), r.root) << r.v;
}

// The root is taken without branches from the highest power of four not above v: every v up to
// a million, and both sides of every power of four and of every square near 2^31 and 2^62.
TEST(CoreRoots, IsqrtIsTheLargestRootNotAbove) {
    auto check = [](int64_t v) {
        const int64_t r = isqrt(v);
        ASSERT_TRUE(r * r <= v && (r + 1) * (r + 1) > v) << v << " gave " << r;
    };
    for (int64_t v = 0; v <= 1 << 20; ++v) check(v);
    for (int shift = 0; shift < 62; shift += 2)
        for (int64_t d : {-1, 0, 1}) check((int64_t{1} << shift) + d);
    for (int64_t r : {int64_t{46340}, int64_t{46341}, int64_t{2147483646}})
        for (int64_t d : {-1, 0, 1}) check(r * r + d);
}

// The two pixel distances part where sub-pixels straddle a pixel edge; both are kept.
TEST(CoreRoots, PixelDistancesRoundTwoWays) {
    const struct { int32_t ax, ay, bx, by, points, difference; const char* what; } rows[] = {
        {1500, 0, 600, 0, 1, 0, "1.46 px and 0.59 px: one pixel apart, but less than one pixel between"},
        {3 * 1024, 4 * 1024, 0, 0, 5, 5, "whole pixels agree"},
        {-1500, 0, 0, 0, 1, 1, "truncation toward zero on both sides"},
        {-600, 0, 600, 0, 0, 1, "either side of zero: same pixel, but more than one pixel between"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pixel_distance_truncating_points(r.ax, r.ay, r.bx, r.by), r.points) << r.what;
        EXPECT_EQ(pixel_distance_truncating_difference(r.ax, r.ay, r.bx, r.by), r.difference) << r.what;
    }
}

TEST_F(CoreMath, RotateOffsets) {
    // Offsets are given for a body facing left, so heading 512 keeps their sign. The factor 127
    // matches the size of cos_table[512], and 10 * 8 * 127 = 10160 falls slightly short of px(10)
    // = 10240.
    EXPECT_EQ(rotate_x(512, 0, 10, 0), 10160);
    EXPECT_EQ(rotate_y(512, 5, 0, 0), 5080);
    // Facing right mirrors the offset through the body's centre.
    EXPECT_EQ(rotate_x(0, 0, 10, px(100)), px(100) - 10 * 8 * 127);
    EXPECT_EQ(rotate_y(0, 5, 0, 0), -5 * 8 * 127);
    // Angles outside 0..1023 are wrapped first.
    EXPECT_EQ(rotate_x(512 + 1024, 3, 7, 0), rotate_x(512, 3, 7, 0));
    EXPECT_EQ(rotate_y(-512, 3, 7, 0), rotate_y(512, 3, 7, 0));
}

// A rectangle box (half sizes differ) centred on the record.
static GameObject rect_record(int32_t x, int32_t y, int32_t hw, int32_t hh) {
    GameObject r;
    // The local record starts uninitialised; the reset also leaves the second box's sizes at 0,
    // which means there is none.
    reset_object(&r);
    r.x = x;
    r.y = y;
    r.box1_hw = hw;
    r.box1_hh = hh;
    // Facing left, box offsets set later by a test are not mirrored.
    r.angle = 512;
    return r;
}

TEST_F(CoreMath, RectangleEdgeIsNotInside) {
    GameObject r = rect_record(0, 0, 10, 5);
    const struct { int32_t x, y; int hit; const char* note; } rows[] = {
        {px(10), 0, 0, "right edge"},
        {px(9), 0, 1, "just inside the right edge"},
        {-px(10), 0, 0, "left edge"},
        {0, px(5), 0, "bottom edge"},
        {0, px(4), 1, "just inside the bottom edge"},
        {-px(10) - 512, 0, 0, "-10.5 px truncates to -10: on the edge"},
        {-px(10) + 100, 0, 1, "-9.9 px truncates to -9: inside"},
    };
    for (const auto& row : rows) {
        // The radius of 3 passed here must have no effect, as these rows expect the bare half
        // sizes 10 and 5.
        EXPECT_EQ(hit_test_body(&r, row.x, row.y, 3), row.hit) << "body: " << row.note;
        EXPECT_EQ(hit_test_rounded(&r, row.x, row.y, 0), row.hit) << "rounded, r 0: " << row.note;
    }
    // Shots grow the rectangle by the radius, strictly.
    EXPECT_EQ(hit_test_shot(&r, px(13), 0, 3, 0), 0);
    // The limit is 10 + 3 = 13, so 13 misses and 12 hits; in y it is 5 + 3 = 8.
    EXPECT_EQ(hit_test_shot(&r, px(12), 0, 3, 0), 1);
    EXPECT_EQ(hit_test_reach(&r, 0, px(8), 0, 3), 0);
    EXPECT_EQ(hit_test_reach(&r, 0, px(7), 0, 3), 1);
}

TEST_F(CoreMath, CircleBoxesAndSecondBox) {
    GameObject r = rect_record(0, 0, 4, 4);   // a circle of radius 4
    EXPECT_EQ(hit_test_body(&r, px(6), 0, 2), 0) << "distance equal to the radii: miss";
    EXPECT_EQ(hit_test_body(&r, px(5), 0, 2), 1);
    // A second rectangle box beside the first; the radius is not added to body rectangles.
    r.box2_hw = 6;
    r.box2_hh = 3;
    r.box2_dx = 30;
    // The box reaches from its centre at 30 to 30 + 6 = 36, and the edge itself is outside. The
    // first circle is far away, so a hit can only come from this box.
    EXPECT_EQ(hit_test_body(&r, px(35), 0, 2), 1);
    EXPECT_EQ(hit_test_body(&r, px(36), 0, 2), 0);
    r.box2_hw = 0;   // no second box
    EXPECT_EQ(hit_test_body(&r, px(35), 0, 2), 0);
}

TEST_F(CoreMath, CircleBoxFollowsTheHeading) {
    // A circle 20 px ahead of the body (facing left, offset x 20): at heading 0 it lies behind.
    GameObject r = rect_record(0, 0, 3, 3);
    r.box1_dx = 20;
    r.angle = 512;
    EXPECT_EQ(hit_test_body(&r, px(20), 0, 1), 1);
    r.angle = 0;
    EXPECT_EQ(hit_test_body(&r, px(20), 0, 1), 0);
    EXPECT_EQ(hit_test_body(&r, -px(20), 0, 1), 1);
}

TEST_F(CoreMath, ShotTestRecordsTheNearestDistance) {
    GameObject r = rect_record(0, 0, 2, 2);
    // Starts high so that the first shot lowers it. The 30, 40 offset makes a distance of exactly
    // 50, recorded although the shot misses.
    game.nearest_shot_distance = 640;
    EXPECT_EQ(hit_test_shot(&r, px(30), px(40), 1, 0), 0);
    EXPECT_EQ(game.nearest_shot_distance, 50);
    EXPECT_EQ(hit_test_shot(&r, px(100), 0, 1, 0), 0);
    EXPECT_EQ(game.nearest_shot_distance, 50) << "a farther shot does not raise it";
    EXPECT_EQ(hit_test_shot(&r, px(2), px(2), 1, 0), 1);
    EXPECT_EQ(game.nearest_shot_distance, 2) << "sqrt 8 truncates to 2";
}

TEST_F(CoreMath, LooseShotTests) {
    // Tall shot: |dx| <= r + hw (inclusive) and distance below r + hh.
    GameObject tall = rect_record(0, 0, 2, 20);
    // The last argument picks the loose test. Here |dx| may equal 3 + 2 = 5, which the strict test
    // refuses, while the distance must stay below 3 + 20 = 23.
    EXPECT_EQ(hit_test_shot(&tall, px(5), 0, 3, 1), 1) << "|dx| = r + hw is allowed";
    EXPECT_EQ(hit_test_shot(&tall, px(6), 0, 3, 1), 0);
    EXPECT_EQ(hit_test_shot(&tall, 0, px(22), 3, 1), 1);
    EXPECT_EQ(hit_test_shot(&tall, 0, px(23), 3, 1), 0);
    // Wide shot: |dy| <= r + hh and distance below r + hw.
    GameObject wide = rect_record(0, 0, 20, 2);
    EXPECT_EQ(hit_test_shot(&wide, 0, px(5), 3, 1), 1);
    EXPECT_EQ(hit_test_shot(&wide, 0, px(6), 3, 1), 0);
    EXPECT_EQ(hit_test_shot(&wide, px(22), 0, 3, 1), 1);
    EXPECT_EQ(hit_test_shot(&wide, px(23), 0, 3, 1), 0);
}

TEST_F(CoreMath, OnScreenHelpersIncludeTheirMargins) {
    const struct { int32_t cx, cy; int hit; const char* note; } rows[] = {
        {330, 0, 1, "cx = margin + 320"},
        {331, 0, 0, "one past"},
        {-330, 0, 1, "cx = -margin - 320"},
        {0, 250, 1, "cy = margin + 240"},
        {0, -251, 0, "one past the top"},
    };
    for (const auto& r : rows) {
        // The point lies on the centre, so the distance always passes and only the screen limit
        // decides: with a margin of 10, 330 is in and 331 is out.
        EXPECT_EQ(circle_hit_on_screen(r.cx, r.cy, r.cx, r.cy, 1, 10), r.hit) << "circle: " << r.note;
        EXPECT_EQ(box_hit_on_screen(10, r.cx, r.cy, r.cx, r.cy, 1, 1, 10), r.hit) << "box: " << r.note;
    }
    EXPECT_EQ(box_hit_on_screen(10, 0, 0, 5, 0, 5, 5, 10), 0) << "reach is strict";
    EXPECT_EQ(circle_hit_on_screen(5, 0, 0, 0, 5, 10), 0) << "limit is strict";
}

TEST_F(CoreMath, ReachAndRoundedTestsNeedTheBoxOnScreen) {
    // A circle far off to the right: close enough to the point, but off screen.
    GameObject r = rect_record(px(400), 0, 10, 10);
    // The gap is 5 px against 10 + 5 = 15, so nothing but the screen check can refuse it. The same
    // gap at x 300 hits.
    EXPECT_EQ(hit_test_reach(&r, px(395), 0, 0, 5), 0);
    EXPECT_EQ(hit_test_rounded(&r, px(395), 0, 5), 0);
    r.x = px(300);
    EXPECT_EQ(hit_test_reach(&r, px(295), 0, 0, 5), 1);
    EXPECT_EQ(hit_test_rounded(&r, px(295), 0, 5), 1);
}

TEST_F(CoreMath, RoundedTestCutsTheCorners) {
    // Rectangle 10 x 6 half sizes, weapon radius 10: f = 8, g = 5.
    GameObject r = rect_record(0, 0, 10, 6);
    EXPECT_EQ(hit_test_rounded(&r, px(19), 0, 10), 1) << "grown by r in x";
    EXPECT_EQ(hit_test_rounded(&r, 0, px(15), 10), 1) << "grown by r in y";
    // The point is 7 px past the corner both ways, about 9.9 away and within the radius of 10. It
    // also passes the stepped limits 10 + 8 = 18 and 6 + 8 = 14.
    EXPECT_EQ(hit_test_rounded(&r, px(17), px(13), 10), 1) << "inside the (f, f) corner";
    // This one is 9 and 6 px past the corner, about 10.8 away, although a plain rectangle grown by
    // 10 would still contain it.
    EXPECT_EQ(hit_test_rounded(&r, px(19), px(12), 10), 0) << "outside every rounded corner";
}

TEST_F(CoreMath, ReachRejectOnlyWhenTheReachCoversTheRadius) {
    // With a long reach a box beyond it is skipped; it could not have been hit anyway.
    GameObject r = rect_record(px(100), 0, 10, 5);
    // The gap is 30 and the box grown by the radius reaches 10 + 25 = 35, so it must hit.
    // Rejecting by the reach of 15 alone would lose it.
    EXPECT_EQ(hit_test_reach(&r, px(70), 0, 15, 25), 1) << "reach < radius: no reject, hit by radius";
    EXPECT_EQ(hit_test_reach(&r, px(70), 0, 30, 25), 1);
    // A gap of 50 is beyond the reach of 30 and also beyond 35, so the early reject does not
    // change the result.
    EXPECT_EQ(hit_test_reach(&r, px(50), 0, 30, 25), 0);
}

// A round shot on its own position is tested inline against the ship; the whole test must agree
// on the verdict and on the distance noted for the aura, at pixel edges and on either side of 0.
TEST_F(CoreMath, RoundShotShortcutAgreesWithTheWholeTest) {
    const struct { int32_t sx, sy, px, py, r, hw; } rows[] = {
        {0, 0, px(7), 0, 3, 4},                       // touching: distance equals the radii
        {0, 0, px(6), 0, 3, 4},                       // one pixel inside
        {-px(10) - 512, 0, px(-3), 0, 3, 4},          // -10.5 px truncates to -10
        {px(10) + 1023, -1, px(3), -1023, 3, 4},      // truncation toward zero on both
        {px(300), px(200), -px(300), -px(200), 8, 8}, // far: only the distance counts
        {px(5), px(5), px(5), px(5), 0, 0},           // on top of the point: distance 0
    };
    for (const auto& row : rows) {
        GameObject s = rect_record(row.sx, row.sy, row.hw, row.hw);
        for (int32_t nearest : {640, 3, 0}) {
            game.nearest_shot_distance = nearest;
            const int fast = hit_test_shot(&s, row.px, row.py, row.r, 0);
            const int32_t fast_nearest = game.nearest_shot_distance;
            game.nearest_shot_distance = nearest;
            EXPECT_EQ(fast, hit_test_shot_boxes(&s, row.px / kSubPixel, row.py / kSubPixel, row.r, 0)) << row.sx << "," << row.sy;
            EXPECT_EQ(fast_nearest, game.nearest_shot_distance) << row.sx << "," << row.sy << " from " << nearest;
        }
    }
}

// A weapon's test skips a box lying further up or down than it reaches, taking a circle's centre
// to lie within |dx| + |dy| pixels (and one of rounding) of its record's, whatever the heading.
// The skip must never drop a hit: offset circles on every heading, at the edge of their reach.
TEST_F(CoreMath, ReachSkipAcrossNeverDropsAHit) {
    const struct { int32_t dx, dy; } offsets[] = {{0, 0}, {12, 0}, {0, -12}, {7, 9}, {-30, 20}};
    for (const auto& o : offsets) {
        for (int32_t angle = 0; angle < kAngleTurn; angle += 1) {
            for (int32_t y : {0, px(37), -px(37) - 512, px(100) + 1023}) {
                GameObject r = rect_record(0, y, 6, 6);
                r.box1_dx = o.dx;
                r.box1_dy = o.dy;
                r.angle = angle;
                const int32_t cx = rotate_x(angle, o.dy, o.dx, 0) / kSubPixel;
                const int32_t cy = rotate_y(angle, o.dy, o.dx, y) / kSubPixel;
                ASSERT_LE(std::abs(cy - y / kSubPixel), std::abs(o.dx) + std::abs(o.dy) + 1) << angle;
                // Straight above and below the turned centre, one pixel inside the reach and on it.
                for (int32_t side : {-1, 1}) {
                    const int32_t in = cy + side * (6 + 4 - 1), on = cy + side * (6 + 4);
                    EXPECT_EQ(hit_test_reach(&r, px(cx), px(in), 0, 4), 1) << o.dx << "," << o.dy << " @" << angle;
                    EXPECT_EQ(hit_test_reach(&r, px(cx), px(on), 0, 4), 0) << o.dx << "," << o.dy << " @" << angle;
                }
            }
        }
    }
    // Rectangles do not turn: their offset alone moves them, and the second box is skipped alike.
    GameObject r = rect_record(0, px(20), 10, 5);
    r.box1_dy = -8;   // the box spans 7..17 across, grown by the radius 3: 4..20, exclusive
    EXPECT_EQ(hit_test_reach(&r, 0, px(5), 0, 3), 1);
    EXPECT_EQ(hit_test_reach(&r, 0, px(4), 0, 3), 0);
    EXPECT_EQ(hit_test_reach(&r, 0, px(19), 0, 3), 1);
    EXPECT_EQ(hit_test_reach(&r, 0, px(20), 0, 3), 0);
    r.box2_hw = 4;
    r.box2_hh = 2;
    r.box2_dy = 30;   // 48..52 across, grown: 45..55
    EXPECT_EQ(hit_test_reach(&r, 0, px(46), 0, 3), 1);
    EXPECT_EQ(hit_test_reach(&r, 0, px(45), 0, 3), 0);
}

TEST_F(CoreMath, ScreenPositions) {
    EXPECT_EQ(screen_x(0), 320);
    EXPECT_EQ(screen_x(-px(320)), 0);
    EXPECT_EQ(screen_x(-px(320) - 512), 0) << "half a pixel off screen truncates toward zero";
    EXPECT_EQ(screen_x(-px(321)), -1);
    EXPECT_EQ(screen_y(0), 240);
    game.camera_y = 16;
    // The camera is held in whole pixels, unlike positions: 16 + 240 - 16 = 240.
    EXPECT_EQ(screen_y(px(16)), 240);
}
