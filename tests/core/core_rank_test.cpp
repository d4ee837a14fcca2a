// The hidden rank and the firing-period scalers.
#include <gtest/gtest.h>

#include "core/rank.h"
#include "core_fixture.h"

using CoreRank = CoreState;

// A level spans 20 ranks, counted from 1: 179/20 + 1 = 9 and 180/20 + 1 = 10. Rank 200 would make
// 11 by that sum but stays at 10.
TEST_F(CoreRank, RankLevel) {
    const struct { int32_t rank, level; } rows[] = {
        {0, 1}, {19, 1}, {20, 2}, {179, 9}, {180, 10}, {199, 10}, {200, 10},
    };
    for (const auto& r : rows) {
        game.rank = r.rank;
        EXPECT_EQ(rank_level(), r.level) << "rank " << r.rank;
    }
}

// The base is scaled by rank, then difficulty, then stage, and each division truncates, so
// reordering the steps changes results. In the second row 60*72/64 = 67, 67*12/8 = 100, 100*33/6 =
// 550 and 550/4 = 137.
TEST_F(CoreRank, FirePeriods) {
    struct Row { int32_t (*fn)(int32_t); const char* name; int32_t rank, difficulty, stage, base, period; };
    const Row rows[] = {
        {fire_period, "a", 0, NORMAL, 3, 60, 100},        // 60*72/64 = 67, 67*12/8 = 100, stage 3 unchanged
        {fire_period, "a", 0, NORMAL, 1, 60, 137},        // 100*33/6/4
        {fire_period, "a", 0, EASY, 1, 60, 491},          // 67*16/4 = 268, 268*44/6/4
        {fire_period, "a", 0, EASY, 6, 60, 268},          // stage 6 on EASY unchanged
        {fire_period, "a", 200, NORMAL, 4, 60, 84},       // 60*72/77 = 56, 56*12/8
        {fire_period, "a", 0, SUPER_HARD, 2, 60, 42},     // 67*12/23 = 34, 34*30/6 = 170, 170/4
        {fire_period_b, "b", 0, EASY, 6, 60, 251},        // 67*12/4 = 201, 201*30/6/4
        {fire_period_b, "b", 0, HARD, 3, 60, 68},         // 67*12/16 = 50, 50*33/6 = 275, 275/4
        {fire_period_c, "c", 0, EASY, 3, 60, 201},        // EASY divides by 4 here, stage 3 unchanged
        {fire_period_d, "d", 0, HARD, 1, 60, 83},         // 67*12/13 = 61, 61*33/6/4 = 335/4
        {fire_period_e, "e", 0, SUPER_HARD, 2, 60, 71},   // 67*12/14 = 57, 57*30/6/4 = 285/4
        {fire_period_e, "e", 0, EASY, 5, 60, 312},        // 268*28/6/4 = 1250/4
    };
    for (const auto& r : rows) {
        // The scalers take only the base and read the rest from the session, so all three fields
        // must be set before the call.
        game.rank = r.rank;
        game.difficulty = r.difficulty;
        game.stage = r.stage;
        EXPECT_EQ(r.fn(r.base), r.period) << r.name << " rank " << r.rank << " difficulty " << r.difficulty
                                          << " stage " << r.stage;
    }
}

TEST_F(CoreRank, TinyPeriodsAreAtLeastThree) {
    // The floor of 3 holds everywhere; EASY and NORMAL multiply a period of 2 up past it
    // (EASY four times, NORMAL 12/8 and 33/24 in stages 1 and 2), the harder two never do.
    int32_t (*fns[])(int32_t) = {fire_period, fire_period_b, fire_period_c, fire_period_d, fire_period_e};
    for (auto fn : fns)
        for (int32_t rank : {0, 100, 200})
            for (int32_t d = EASY; d <= SUPER_HARD; ++d)
                for (int32_t stage = 1; stage <= 6; ++stage) {
                    game.rank = rank;
                    game.difficulty = d;
                    game.stage = stage;
                    EXPECT_EQ(fn(0), 3);
                    EXPECT_EQ(fn(-5), 3);
                    EXPECT_GE(fn(2), 3);
                    // The floor has to come after the stage step. For fire_period_b at rank 0 on
                    // HARD in stage 3, 2*72/64 = 2, 2*12/16 = 1 and 1*33/6/4 = 1, raised to 3;
                    // flooring before the stage step would give 3*33/6/4 = 4.
                    if (d >= HARD) { EXPECT_EQ(fn(2), 3) << "rank " << rank << " difficulty " << d << " stage " << stage; }
                }
    // The loops leave the session at rank 200, SUPER_HARD, stage 6, so the worked example sets its
    // own values.
    game.rank = 0;
    game.difficulty = EASY;
    game.stage = 1;
    EXPECT_EQ(fire_period(2), 14) << "2*72/64 = 2, 2*16/4 = 8, 8*44/6/4 = 14";
}

// The rows at ranks 119 and 120 pin the step where NORMAL drops from 6 to 5. SUPER_HARD is already
// at 3 and stays there.
TEST_F(CoreRank, ShortPeriod) {
    const struct { int32_t rank, difficulty, period; } rows[] = {
        {0, EASY, 9}, {0, NORMAL, 6}, {0, HARD, 4}, {0, SUPER_HARD, 3},
        {120, EASY, 7}, {120, NORMAL, 5}, {120, HARD, 3}, {120, SUPER_HARD, 3},
        {119, NORMAL, 6},
    };
    for (const auto& r : rows) {
        game.rank = r.rank;
        game.difficulty = r.difficulty;
        EXPECT_EQ(short_period(), r.period) << r.rank << " " << r.difficulty;
    }
}

// Rank rises by one when the stage frame is a multiple of N: 200 misses the beat of 400 alone but
// meets the beat of 200 with a partner.
TEST_F(CoreRank, RaiseRankOnItsBeatAndNeverPastTwoHundred) {
    GameObject ship{};
    ship.hp = 90;
    const struct { int32_t partner, frame, before, after; } rows[] = {
        {PARTNER_NONE, 400, 10, 11},     // N = 30*20*2/3 = 400
        {PARTNER_NONE, 401, 10, 10},
        {PARTNER_NONE, 200, 10, 10},
        {PARTNER_ROCKET, 200, 10, 11},   // N = 200 with a partner
        {PARTNER_NONE, 0, 200, 200},     // capped
    };
    for (const auto& r : rows) {
        game.docked_partner = r.partner;
        game.stage_frame = r.frame;
        // raise_rank changes the rank in place, so each row starts from its own value.
        game.rank = r.before;
        raise_rank(&ship);
        EXPECT_EQ(game.rank, r.after) << "partner " << r.partner << " frame " << r.frame;
    }
}
