// Mid-bosses of the first two stages: the second form taking over in place, a kill past the
// threshold, holding the stage script, the leave time carried into the second form, the
// stage-2 feint, the pods' firing gate and the harmless escape craft.
#include <gtest/gtest.h>

#include <algorithm>

#include "boss_fixture.h"

namespace {
constexpr uint32_t kFirstForm = 5, kSecondForm = 6, kEscapeCraft = 12;
constexpr uint32_t kUpperPod = 5, kLowerPod = 6;
constexpr int kPhase = 0;   // work[0]

int count_shots(uint32_t type) {
    int n = 0;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
        if (s->type == type) ++n;
    return n;
}
}  // namespace

using BossMid = BossTest;

// Crossing the threshold turns the same record into the second form: type 6, speed 60, work
// cleared, heading snapped; energy, score, multiplier, place and ticks are kept.
TEST_F(BossMid, SecondFormTakesOverInPlace) {
    struct Case {
        int32_t stage;
        int32_t threshold;
        int32_t start_hp;
        int32_t heading_before;   // angle2 on stage 1, angle (the rammer's heading) on stage 2
        int32_t snapped;
        int32_t box1_dx;
        int pods;
    };
    const Case cases[] = {
        {1, 6000, 12000, 300, 256, -5, 0},   // 257..511 snaps to straight down
        {2, 7000, 14000, 600, 768, 8, 2},    // 512..767 snaps to straight up
        {1, 6000, 12000, 800, 800, -5, 0},   // outside both: kept
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.stage);
        game.stage = c.stage;
        GameObject* b = add(&boss_list, kFirstForm, px(200), px(-40), 600);
        frames(100);
        ASSERT_EQ(b->type, kFirstForm);
        ASSERT_EQ(b->score, c.start_hp);
        b->hp = c.threshold + 1;
        frame();
        ASSERT_EQ(b->type, kFirstForm) << "one above the threshold stays";
        b->hp = c.threshold;
        b->multiplier = 9;
        if (c.stage == 1) b->angle2 = c.heading_before;
        else b->angle = c.heading_before;
        const int32_t ticks = b->ticks, x = b->x, y = b->y;
        frame();
        EXPECT_EQ(b->type, kSecondForm);
        EXPECT_EQ(b->state, STATE_ACTIVE);
        EXPECT_EQ(b->speed, 60);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(b->work[i], 0) << i;
        EXPECT_EQ(b->hp, c.threshold);
        EXPECT_EQ(b->score, c.start_hp);
        EXPECT_EQ(b->multiplier, ticks % 10 == 0 ? 8 : 9);   // kept, less the list's own decay
        EXPECT_EQ(b->ticks, ticks);
        EXPECT_EQ(b->x, x);
        EXPECT_EQ(b->y, y);
        EXPECT_EQ(b->angle2, c.snapped);
        EXPECT_EQ(b->box1_hw, 40);
        EXPECT_EQ(b->box1_hh, 40);
        EXPECT_EQ(b->box1_dx, c.box1_dx);
        EXPECT_EQ(count_type(boss_part_list, kUpperPod) + count_type(boss_part_list, kLowerPod), c.pods);
        if (c.stage == 1) {
            // the turret layer waits hidden until the body has opened
            EXPECT_EQ(b->layer_kind[0], 0);
            EXPECT_EQ(b->layer_dx[0], px(10));
            EXPECT_EQ(b->layer_dy[0], px(-5));
            EXPECT_EQ(b->anim_frame, 0);
        } else {
            EXPECT_EQ(b->angle, 768);
            EXPECT_EQ(b->layer_kind[0], 0);
            EXPECT_NE(effect_list.head, nullptr);   // it blows its nose gun off
            for (GameObject* p = boss_part_list.head; p; p = p->next) {
                EXPECT_EQ(p->state, STATE_ACTIVE);   // set up and placed in the same frame
                EXPECT_EQ(p->angle, 768);
            }
        }
        frame();   // the second form's behaviour runs from now on: it arrives again
        EXPECT_EQ(b->speed, 59);
        EXPECT_EQ(b->work[kPhase], 0);
        TearDown();
    }
}

// One hit from above the threshold to below zero kills the first form (scored); it still
// converts on its next call, so the second form starts dying, leaves the escape craft, and any
// parts of the conversion are gone on their first update.
TEST_F(BossMid, KilledPastTheThresholdLeavesTheEscapeCraft) {
    for (int32_t stage : {1, 2}) {
        SetUp();
        SCOPED_TRACE(stage);
        game.stage = stage;
        GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
        frames(70);
        b->multiplier = 3;
        b->hp = -20;
        award_kill(&popup_list, b);
        EXPECT_EQ(game.total_score, b->score * 3);
        frame();
        EXPECT_EQ(b->type, kSecondForm);
        EXPECT_EQ(b->state, STATE_DYING);
        EXPECT_EQ(count(boss_part_list), 0);
        EXPECT_EQ(count_type(boss_list, kEscapeCraft), 0);
        frames(2);
        EXPECT_EQ(count_type(boss_list, kFirstForm) + count_type(boss_list, kSecondForm), 0);
        const GameObject* craft = find_type(boss_list, kEscapeCraft);
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(craft->state, STATE_ACTIVE);
        EXPECT_EQ(craft->scale, 98);
        TearDown();
    }
}

// Every call holds the script for 20 frames; it is released 20 frames after the last form is
// gone. On EASY the first stage's enemy fire is unlocked by the mid-boss's arrival.
TEST_F(BossMid, HoldsTheScriptWhileItLives) {
    game.difficulty = EASY;
    game.no_shots = 1;
    GameObject* b = add(&boss_list, kFirstForm, px(250), px(20), 512);
    frame();
    EXPECT_EQ(game.no_shots, 0);
    int frames_alive = 0;
    bool left = false;
    while (count_type(boss_list, kFirstForm) > 0 && frames_alive < 3000) {
        game.script_hold = std::max(game.script_hold - 1, 0);   // the player update's countdown
        left = left || b->work[kPhase] == 3;
        frame();
        ++frames_alive;
        if (count_type(boss_list, kFirstForm) > 0) { ASSERT_EQ(game.script_hold, 20) << frames_alive; }
    }
    EXPECT_TRUE(left) << "it gives up and flies off after its station time";
    EXPECT_GT(frames_alive, 1280);
    EXPECT_LT(frames_alive, 3000);
    int released_after = 0;
    while (game.script_hold > 0) {
        game.script_hold -= 1;
        frame();
        ++released_after;
    }
    EXPECT_LE(released_after, 20);
}

// The second form keeps the first form's ticks: converted late, it leaves soon after arriving.
TEST_F(BossMid, LateConversionLeavesSoon) {
    GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
    while (b->ticks < 1250) frame();
    ASSERT_EQ(b->work[kPhase], 1);
    b->hp = 6000;
    frame();
    ASSERT_EQ(b->type, kSecondForm);
    frames(61);   // arrival: speed 60 down to 0
    EXPECT_GE(b->work[kPhase], 2);
}

// The stage-2 second form aims at the ship's mirrored height for 59 of every 200 frames.
TEST_F(BossMid, Stage2SecondFormFeintsForFiftyNineOfTwoHundredFrames) {
    game.stage = 2;
    GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
    frames(30);
    b->hp = 7000;
    frame();
    ASSERT_EQ(b->type, kSecondForm);
    while (b->work[kPhase] != 1) frame();
    int mirrored = 0;
    for (int i = 0; i < 200; ++i) {
        frame();
        ASSERT_EQ(b->work[kPhase], 1);
        if (b->work[3] == 1) ++mirrored;
    }
    EXPECT_EQ(mirrored, 59);
}

// The pods stay silent while the second form arrives and fire once it holds station.
TEST_F(BossMid, PodsFireOnlyWhileTheOwnerHoldsStation) {
    game.stage = 2;
    GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
    frames(30);
    b->hp = 7000;
    frame();
    while (b->work[kPhase] == 0) {
        frame();
        ASSERT_EQ(count_shots(17), 0);
        ASSERT_EQ(count_shots(19), 0);
    }
    frames(200);
    EXPECT_GT(count_shots(17), 0) << "upper pod";
    EXPECT_GT(count_shots(19), 0) << "lower pod";
}

// The escape craft can be neither hit nor rammed into, and dwindles as it flies off.
TEST_F(BossMid, EscapeCraftIsHarmlessAndDwindles) {
    GameObject* craft = add(&boss_list, kEscapeCraft, player.x, player.y, 512);
    frame();
    EXPECT_EQ(craft->scale, 98);
    frames(80);
    EXPECT_EQ(player.hp, 90);
    EXPECT_EQ(game.invuln_timer, 0);
    EXPECT_LT(craft->scale, 98);
    int n = 0;
    while (count_type(boss_list, kEscapeCraft) > 0 && n < 2000) {
        frame();
        ++n;
    }
    EXPECT_EQ(count_type(boss_list, kEscapeCraft), 0) << "it flies off the screen and is dropped";
}
