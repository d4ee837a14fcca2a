// Large ships, capsules, tankers and wrecks: capsules opening into their enemies, tankers
// losing their turrets and breaking into wrecks, the right-hand wreck's double step on the
// tanker stages, capsules only from tankers above the centre line, the barge convoy, and a
// sweep that runs every mid-boss and carrier row through a whole life.
#include <gtest/gtest.h>

#include "boss_fixture.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kTanker = 13, kWreckL = 14, kWreckR = 15, kTurret = 16, kCapsuleF = 18;
constexpr uint32_t kBarge = 10;
}  // namespace

using BossCarrier = BossTest;

// A capsule flies its short course and opens into its enemy, which takes over the capsule's
// remaining hit points.
TEST_F(BossCarrier, CapsuleBecomesItsEnemyAfterItsFlight) {
    struct Case {
        const char* name;
        int32_t stage;
        uint32_t type;
        int32_t spawn_angle;
        int32_t x, y;               // spawn, pixels
        uint32_t enemy;
        bool at_own_place;          // else at the fixed rear entry point below
        int32_t enemy_x, enemy_y;   // pixels
        int32_t enemy_angle;
        int min_frames, max_frames;
    };
    const Case cases[] = {
        {"capsule_b", 3, 10, 700, 100, 0, 25, true, 0, 0, 640, 11, 14},
        {"capsule_c lane 0", 5, 10, 0, 300, 0, 16, false, -400, -232, 512, 81, 400},
        {"capsule_c lane 1", 5, 10, 1, 300, 0, 16, false, -400, -118, 512, 81, 400},
        {"capsule_e", 5, 11, 512, 300, 0, 17, false, -400, -232, 512, 81, 400},
        {"capsule_d", 4, 11, 512, 100, -100, 16, true, 0, 0, 512, 24, 28},
        {"capsule_f", 4, 18, 512, 100, -100, 24, true, 0, 0, 512, 30, 33},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        game.stage = c.stage;
        GameObject* cap = add(&boss_list, c.type, px(c.x), px(c.y), c.spawn_angle);
        frame();
        ASSERT_EQ(cap->state, STATE_ACTIVE);
        cap->hp -= 7;   // grazed once
        const int32_t left = cap->hp;
        int32_t last_x = cap->x, last_y = cap->y;
        int n = 1;
        while (count_type(boss_list, c.type) > 0 && n < 1000) {
            last_x = cap->x;
            last_y = cap->y;
            frame();
            ++n;
        }
        ASSERT_EQ(count_type(boss_list, c.type), 0);
        EXPECT_GE(n, c.min_frames);
        EXPECT_LE(n, c.max_frames);
        const GameObject* e = find_type(enemy_list, c.enemy);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->hp, left);
        EXPECT_EQ(e->angle, c.enemy_angle);
        EXPECT_EQ(e->x, c.at_own_place ? last_x : px(c.enemy_x));
        EXPECT_EQ(e->y, c.at_own_place ? last_y : px(c.enemy_y));
        TearDown();
    }
}

// Shot down before it opens, a capsule just bursts; it scores only before the boss fight.
TEST_F(BossCarrier, CapsuleShotDownBurstsAndScoresOnlyBeforeTheFight) {
    for (int32_t phase : {10, 9}) {
        SetUp();
        game.stage = 4;
        game.boss_phase = phase;
        GameObject* cap = add(&boss_list, kCapsuleF, 0, px(-100), 512);
        frame();
        cap->hp = -1;
        cap->multiplier = 16;
        award_kill(&popup_list, cap);
        frames(2);
        EXPECT_EQ(count_type(boss_list, kCapsuleF), 0);
        EXPECT_EQ(count(enemy_list), 0);
        EXPECT_NE(effect_list.head, nullptr);
        EXPECT_EQ(game.total_score, phase == 10 ? 30 * 16 : 0);
        TearDown();
    }
}

// The turrets ride on the tanker and vanish with it, scoring nothing; the hull breaks into a
// left and a right wreck.
TEST_F(BossCarrier, TankerTurretsDieWithIt) {
    struct Case {
        int32_t stage;
        int turrets, parts;
        int32_t wreck_l_dx, wreck_r_dx;
    };
    const Case cases[] = {{4, 2, 3, -118, 123}, {5, 3, 1, -130, 127}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.stage);
        game.stage = c.stage;
        GameObject* t = add(&boss_list, kTanker, px(200), px(-200), 512);
        frame();
        ASSERT_EQ(count_type(boss_list, kTurret), c.turrets);
        EXPECT_EQ(count(boss_part_list), c.parts);
        for (GameObject* r = boss_list.head; r; r = r->next) {
            if (r->type != kTurret) continue;
            EXPECT_EQ(r->state, STATE_ACTIVE);
            EXPECT_EQ(r->parent, t);
            EXPECT_EQ(r->score, 0);
            EXPECT_EQ(r->x, rotate_x(t->angle, r->vy, r->vx, t->x));   // the tether offset
            EXPECT_EQ(r->y, rotate_y(t->angle, r->vy, r->vx, t->y));
        }
        frames(30);
        t->multiplier = 1;
        t->hp = -1;
        award_kill(&popup_list, t);
        const int32_t score = game.total_score;
        EXPECT_EQ(score, 9600);
        const int32_t x = t->x;
        frame();
        EXPECT_EQ(count(boss_part_list), 0);
        frame();
        EXPECT_EQ(count_type(boss_list, kTurret), 0);
        const GameObject* l = find_type(boss_list, kWreckL);
        const GameObject* r = find_type(boss_list, kWreckR);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(l->x, x + px(c.wreck_l_dx));
        EXPECT_EQ(r->x + 256 * r->state_timer, x + px(c.wreck_r_dx));   // less its double step
        EXPECT_NE(flash_list.head, nullptr);   // the ring of the blast
        frame();
        EXPECT_EQ(count_type(boss_list, kTanker), 0);
        EXPECT_EQ(game.total_score, score) << "turrets score nothing";
        TearDown();
    }
}

// On the tanker stages the right-hand wreck runs two steps a frame; elsewhere one.
TEST_F(BossCarrier, RightWreckFallsTwiceAsFastOnTheTankerStages) {
    struct Case {
        int32_t stage;
        uint32_t type;
        int calls;
    };
    const Case cases[] = {{3, kWreckR, 1}, {4, kWreckR, 2}, {5, kWreckR, 2}, {4, kWreckL, 1}, {5, kWreckL, 1}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " type " << c.type);
        game.stage = c.stage;
        GameObject* w = add(&boss_list, c.type, 0, 0, 512);
        frames(10);
        // the first call only sets it up, straight into its fall
        const int32_t steps = 10 * c.calls - 1;
        EXPECT_EQ(w->state, STATE_DYING);
        EXPECT_EQ(w->scale, 98);
        EXPECT_EQ(w->state_timer, steps);
        EXPECT_EQ(w->y, 512 * steps);
        EXPECT_EQ(w->x, -256 * steps);
        EXPECT_EQ(w->angle, c.type == kWreckR ? 512 + steps : 512 - steps);
        int n = 10;
        while (count_type(boss_list, c.type) > 0 && n < 200) {
            frame();
            ++n;
        }
        // gone after its 81st step, with a last big blast
        EXPECT_EQ(n, (81 + c.calls) / c.calls);
        TearDown();
    }
}

// Only a tanker above the centre line drops capsules.
TEST_F(BossCarrier, OnlyTankersAboveTheCentreLineDropCapsules) {
    for (int32_t y : {-300, 300}) {
        SetUp();
        SCOPED_TRACE(y);
        game.stage = 4;
        add(&boss_list, kTanker, px(200), px(y), 512);
        int dropped = 0;
        for (int i = 0; i < 1000; ++i) {
            const int before = count_type(boss_list, kCapsuleF);
            frame();
            if (count_type(boss_list, kCapsuleF) > before) ++dropped;
        }
        if (y < 0) EXPECT_GT(dropped, 0);
        else EXPECT_EQ(dropped, 0);
        TearDown();
    }
}

// A barge going down on the right half is replaced by one from the same side with the same
// lane; one further left is not.
TEST_F(BossCarrier, BargeDestroyedOnTheRightIsReplaced) {
    struct Case {
        int32_t x, y;    // pixels
        bool replaced;
        int32_t new_y;   // pixels
    };
    const Case cases[] = {{250, -300, true, -300}, {250, 300, true, 300}, {100, -300, false, 0}, {160, -300, false, 0}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        game.stage = 2;
        GameObject* b = add(&boss_list, kBarge, px(c.x), px(c.y), 90);
        frames(2);
        ASSERT_EQ(b->delay, 99);   // still waiting to move
        b->hp = -1;
        award_kill(&popup_list, b);
        frames(20);
        ASSERT_EQ(b->state, STATE_DYING);   // sinking, cancelling the enemy fire
        EXPECT_EQ(game.shot_clear_timer, 20);
        frame();   // it breaks up and is removed
        ASSERT_EQ(count_type(boss_list, kBarge), c.replaced ? 1 : 0);
        if (c.replaced) {
            const GameObject* n = find_type(boss_list, kBarge);
            EXPECT_EQ(n->x, px(c.x));
            EXPECT_EQ(n->y, px(c.new_y));
            EXPECT_EQ(n->work[1], 90);   // the lane half-width carried over
            EXPECT_EQ(n->state, STATE_ACTIVE);
        }
        TearDown();
    }
}

// Large ships hold back the script rows of the band of the screen they fly in.
TEST_F(BossCarrier, ShipsGateTheScriptByTheirHeight) {
    struct Case {
        const char* name;
        uint32_t type;
        int32_t stage;
        int32_t y;   // pixels
        int gate;
        int32_t value;
    };
    const Case cases[] = {
        {"carrier high", 3, 1, -121, 0, 10},   {"carrier upper edge", 3, 1, -120, 1, 10},
        {"carrier centre", 3, 1, 0, 1, 10},     {"carrier just below", 3, 1, 1, 2, 10},
        {"carrier lower edge", 3, 1, 120, 2, 10}, {"carrier low", 3, 1, 121, 3, 10},
        {"cruiser high", 17, 4, -81, 0, 10},    {"cruiser upper edge", 17, 4, -80, 1, 10},
        {"cruiser lower edge", 17, 4, 80, 1, 10}, {"cruiser low", 17, 4, 81, 2, 10},
        {"tanker on the line", 13, 4, 0, 0, 20}, {"tanker below", 13, 5, 1, 2, 20},
        {"gunboat", 8, 3, -200, 3, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        game.stage = c.stage;
        add(&boss_list, c.type, px(200), px(c.y), 512);
        update_boss_list();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(game.spawn_gate[i], i == c.gate ? c.value : 0) << i;
        TearDown();
    }
}

// Every mid-boss and carrier row in an empty stage: set up, acting, and gone (by itself or
// shot down) within its life, with everything it releases running alongside.
TEST_F(BossCarrier, SweepEveryRowThroughItsLife) {
    struct Case {
        const char* name;
        uint32_t type;
        int32_t stage;
        int32_t angle;
        int32_t x, y;   // pixels
    };
    const Case cases[] = {
        {"midboss1", 5, 1, 512, 250, 0},
        {"midboss2", 5, 2, 512, 250, 0},
        {"midboss1_b spawned directly", 6, 1, 512, 250, 0},
        {"midboss2_b spawned directly", 6, 2, 512, 250, 0},
        {"escape_craft", 12, 1, 512, 0, 0},
        {"big_carrier stage 1", 3, 1, 0, -200, -100},
        {"big_carrier stage 3", 3, 3, 0, -200, 150},
        {"weaver", 4, 2, 512, 300, 0},
        {"mine", 7, 3, 512, 300, 40},
        {"gunboat", 8, 3, 512, 380, 100},
        {"hatch_ship", 9, 3, 512, 300, -60},
        {"barge", 10, 2, 100, 250, -300},
        {"capsule_b", 10, 3, 700, 0, 0},
        {"capsule_c", 10, 5, 0, 200, 0},
        {"capsule_d", 11, 4, 512, 0, -100},
        {"capsule_e", 11, 5, 512, 200, 0},
        {"tanker4 with spinner", 13, 4, 512, 200, -300},
        {"tanker4 with gun", 13, 4, 0, 200, 300},
        {"tanker5", 13, 5, 512, 200, -300},
        {"falling_wreck_l", 14, 4, 512, 0, 0},
        {"falling_wreck_r stage 1", 15, 1, 512, 0, 0},
        {"falling_wreck_r stage 5", 15, 5, 512, 0, 0},
        {"cruiser", 17, 4, 512, 300, 0},
        {"capsule_f", 18, 4, 512, 0, -100},
    };
    auto stage_frame = [] {
        update_boss_list();
        update_boss_part_list();
        update_enemies();
        update_enemy_shots();
        update_effects();
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        game.stage = c.stage;
        game.invulnerable_cheat = 1;
        GameObject* rec = add(&boss_list, c.type, px(c.x), px(c.y), c.angle);
        stage_frame();
        ASSERT_TRUE(contains(boss_list, rec));
        EXPECT_NE(rec->state, STATE_NEW) << "set up on its first update";
        const int32_t x0 = rec->x, y0 = rec->y, ticks0 = rec->ticks, state0 = rec->state;
        bool acted = false, gone = false;
        for (int i = 0; i < 1200 && !gone; ++i) {
            stage_frame();
            gone = !contains(boss_list, rec);
            if (!gone) acted = acted || rec->x != x0 || rec->y != y0 || rec->ticks != ticks0 || rec->state != state0;
        }
        acted = acted || gone;
        EXPECT_TRUE(acted);
        if (!gone) {
            // still out after 1200 frames: shoot it down
            if (rec->state == STATE_NEW || rec->state == STATE_ACTIVE) {
                rec->hp = -1;
                award_kill(&popup_list, rec);
            }
            for (int i = 0; i < 200 && !gone; ++i) {
                stage_frame();
                gone = !contains(boss_list, rec);
            }
        }
        EXPECT_TRUE(gone);
        // whatever it left behind keeps running safely for a while
        for (int i = 0; i < 300; ++i) stage_frame();
        TearDown();
    }
}
