// The stage frame: its order, the docking freeze, the boss timer, the lethal ring, the clear
// tally with its bonuses and repairs, and the stage end.
#include "core/spawn.h"
#include "platform/input.h"
#include "records/records.h"
#include "stage_fixture.h"

namespace {

constexpr int kTitleOver = 149;   // the next update is the first that takes input

}  // namespace

// Steps the stage from the point where input first counts, with the scroll stopped, so that a test
// sees little beyond the change it sets up. StageState has chosen replay mode, which is why input
// for the ship goes through the replay buffer.
class StageFrame : public StageState {
protected:
    void SetUp() override {
        StageState::SetUp();
        game.stage_frame = kTitleOver;
        game.scroll_speed = 0;   // keeps the script still
        game.replay_pos = 32;
    }
    // One stage frame with this input byte read from the replay buffer.
    void frame(int input) {
        // The coming frame reads the byte one past the current position, so the input must be
        // there before it runs.
        replay_write(game.replay_pos + 1, input);
        run_stage_frames();
    }
};

TEST_F(StageFrame, ShotFiredThisFrameMovesThisFrame) {
    const int32_t x0 = player.x;
    frame(IN_A);
    EXPECT_EQ(shot_table.state[0], 2);
    // One frame adds both the starting offset of 8192 and a first move of 127 * 128 = 16256. If
    // the shots were updated before the ship, only the 8192 would show.
    EXPECT_EQ(shot_table.x[0], x0 + 8192 + 127 * 128) << "fired by the ship, then moved by the shots";
}

TEST_F(StageFrame, MarkerFromTheScriptTicksInItsFirstFrame) {
    // The script runs inside the player update; the markers are updated later in the frame.
    arm_row(1, 0);
    game.scroll_speed = 512;
    frame(0);
    ASSERT_NE(marker_list.head, nullptr);
    // A marker pass ahead of the player update would leave this at 0.
    EXPECT_EQ(marker_list.head->ticks, 1);
    EXPECT_EQ(marker_list.head->draw_dx, 30);
}

TEST_F(StageFrame, DockingCutInFreezesEverythingButTheDraw) {
    Marker* m = spawn_marker(0, 0, 1);
    game.dock_timer = 190;
    // The boss timer normally counts down in a fight phase, so an unchanged boss_time shows that
    // the freeze reaches it too.
    game.boss_phase = 3;
    const int32_t time = game.boss_time;
    int frozen = 0;
    while (game.dock_timer > 19) {
        frame(0);
        ++frozen;
        EXPECT_EQ(m->ticks, 0);
        EXPECT_EQ(game.boss_time, time);
    }
    EXPECT_EQ(frozen, 171);   // 190 down to 20
    EXPECT_EQ(game.shot_clear_timer, 10) << "enemy shots are cleared as the cut-in ends";
    // One more frame of the freeze's tail, then the stage moves again.
    frame(0);
    EXPECT_EQ(m->ticks, 0);
    frame(0);
    EXPECT_EQ(m->ticks, 1);
}

TEST_F(StageFrame, TallyFramesUpdateNothing) {
    Marker* m = spawn_marker(0, 0, 1);
    // At 201 the clear is in its tally, where the stage's frame counter stands still along with
    // the markers.
    game.clear_counter = 201;
    frame(0);
    EXPECT_EQ(m->ticks, 0);
    EXPECT_EQ(game.stage_frame, kTitleOver);
}

TEST_F(StageFrame, BossTimerRunsOnlyDuringTheFight) {
    struct Case {
        int32_t phase, clear, time, want;
        const char* note;
    } cases[] = {
        {10, 0, 10000, 10000, "before the boss"},
        {9, 0, 10000, 9999, "the boss arrives"},
        {1, 0, 500, 499, "during the fight"},
        {5, 0, 0, 0, "never below 0"},
        {5, 3, 500, 500, "the clear has begun"},
        {0, 0, 500, 500, "after the boss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // All three values are set again for each row because a frame can change them: phase 0
        // with a living ship, as in the last row, starts the clear counter.
        game.boss_phase = c.phase;
        game.clear_counter = c.clear;
        game.boss_time = c.time;
        run_stage_frames();
        EXPECT_EQ(game.boss_time, c.want);
    }
}

TEST_F(StageFrame, LethalRingGrowsAndDestroysTheShipInsideIt) {
    // The ship's position is in sub-pixels from the screen centre and the ring's in whole pixels
    // from the corner, hence the division and the added 320 and 240.
    const int sx = player.x / kSubPixel + 320, sy = player.y / kSubPixel + 240;
    // The ring's edge reaches the ship but does not enclose it: no damage.
    game.lethal_ring_x = sx + 48;
    game.lethal_ring_y = sy;
    game.lethal_ring_radius = 32;
    run_stage_frames();
    // The radius grows by 16 a frame. Here it only equals the ship's distance of 48, which does no
    // harm; the next frame's 64 exceeds it.
    EXPECT_EQ(game.lethal_ring_radius, 48);
    EXPECT_EQ(game.death_timer, 0);
    run_stage_frames();
    EXPECT_EQ(game.lethal_ring_radius, 64);
    EXPECT_EQ(game.death_timer, 1);
    EXPECT_EQ(player.hp, 0);
    // It stops growing at 800.
    game.lethal_ring_radius = 790;
    run_stage_frames();
    // An uncapped step would give 790 + 16 = 806.
    EXPECT_EQ(game.lethal_ring_radius, 800);
    // No ring: nothing grows.
    game.lethal_ring_x = 10000;
    game.lethal_ring_radius = 0;
    run_stage_frames();
    EXPECT_EQ(game.lethal_ring_radius, 0);
}

TEST_F(StageFrame, InvulnerabilityCountsDown) {
    game.invuln_timer = 2;
    run_stage_frames();
    EXPECT_EQ(game.invuln_timer, 1);
    run_stage_frames();
    // This frame starts from 0 and shows that the timer does not go negative.
    run_stage_frames();
    EXPECT_EQ(game.invuln_timer, 0);
}

TEST_F(StageFrame, ClearCounterStartsWhenTheBossFallsWithTheShipAlive) {
    game.boss_phase = 0;
    game.death_timer = 3;
    run_stage_frames();
    EXPECT_EQ(game.clear_counter, 0) << "a dying ship does not clear the stage";
    game.death_timer = 0;
    run_stage_frames();
    run_stage_frames();
    EXPECT_EQ(game.clear_counter, 2);
}

TEST_F(StageFrame, BackgroundEndStopsTheFinalStageOnly) {
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        game.stage = stage;
        game.stage_frame = 200;
        game.scroll_speed = 512;
        game.scroll_pos = 79 * 80;   // far past every stage's table: the loops wrap it
        game.scroll_half = game.scroll_pos / 2;
        stop_scroll_at_background_end();
        EXPECT_EQ(game.scroll_speed, stage == 6 ? 0 : 512);
    }
}

// Starts one frame before the bonuses are awarded, on a cleared stage with known energy, time and
// partners. The partners cover the cases that matter: 1 at full energy, 2 lost, 3 well below full
// and 4 one point short.
class StageTally : public StageFrame {
protected:
    void SetUp() override {
        StageFrame::SetUp();
        game.boss_phase = 0;
        game.difficulty = HARD;   // factor 15000
        // 23 full hundreds and one begun count as 24.
        game.boss_time = 2345;    // T = 24
        game.total_score = 1000;
        player.hp = 50;
        game.partner_hp[1] = 36;
        game.partner_hp[2] = 0;
        game.partner_hp[3] = 10;
        game.partner_hp[4] = 35;
        game.clear_counter = 201;
        // The tally reads fire from the injected input, not from the replay buffer, so a press
        // left by an earlier test has to be released here.
        set_injected_input(0, 0);
    }
    // Returns at once if the counter is already there, and relies on each frame advancing it. A
    // skip can carry the counter past the target.
    void tally_until(int32_t counter) {
        while (game.clear_counter < counter) run_stage_frames();
    }
};

TEST_F(StageTally, BonusesForTimeEnergyAndLivingPartners) {
    run_stage_frames();
    EXPECT_EQ(game.clear_counter, 202);
    EXPECT_EQ(game.tally_time_bonus, 24 * 10000);
    EXPECT_EQ(game.tally_energy_bonus, 50 * 15000 / 3);
    // A living partner earns a flat 36 on top of its remaining energy, so full energy gives 72 *
    // 5000 = 360000.
    EXPECT_EQ(game.tally_partner_bonus[1], (36 + 36) * 15000 / 3);
    EXPECT_EQ(game.tally_partner_bonus[2], 0) << "a lost partner earns nothing";
    EXPECT_EQ(game.tally_partner_bonus[3], (10 + 36) * 15000 / 3);
    EXPECT_EQ(game.tally_partner_bonus[4], (35 + 36) * 15000 / 3);
    EXPECT_EQ(game.total_score, 1000 + 240000 + 250000 + 360000 + 230000 + 355000);
    EXPECT_EQ(game.ship_repair_pool, 20);
    EXPECT_EQ(game.partner_repair_pool, 15);
    tally_until(300);
    EXPECT_EQ(game.total_score, 1000 + 240000 + 250000 + 360000 + 230000 + 355000) << "awarded once";
}

TEST_F(StageTally, DifficultyFactorScalesTheEnergyBonus) {
    const int32_t factors[4] = {5000, 10000, 15000, 20000};
    for (int d = EASY; d <= SUPER_HARD; ++d) {
        SCOPED_TRACE(d);
        game.difficulty = d;
        game.clear_counter = 201;
        run_stage_frames();
        // The product is taken before the division, which drops the remainder: on EASY 250000 / 3
        // gives 83333, while dividing first would give 83300.
        EXPECT_EQ(game.tally_energy_bonus, 50 * factors[d] / 3);
    }
}

TEST_F(StageTally, RepairsOnePointEveryFifthFrameWhileThePoolsLast) {
    tally_until(300);
    EXPECT_EQ(player.hp, 50);
    tally_until(301);
    // The frame that starts at 300 makes the repair and leaves the counter at 301. The next repair
    // is at 305, seen at 306.
    EXPECT_EQ(player.hp, 51) << "the first step at 300";
    EXPECT_EQ(game.partner_hp[3], 11);
    tally_until(306);
    EXPECT_EQ(player.hp, 52);
    tally_until(601);
    // Each step takes one from the pool, and the step that brings it to 0 repairs nothing: 20
    // gives 19 points, and the partners' 15 gives 14.
    EXPECT_EQ(player.hp, 50 + 19) << "a pool of 20 gives 19 points";
    EXPECT_EQ(game.partner_hp[3], 10 + 14);
    EXPECT_EQ(game.partner_hp[4], 36) << "never above 36";
    EXPECT_EQ(game.partner_hp[1], 36);
    EXPECT_EQ(game.partner_hp[2], 0) << "a lost partner stays lost";
}

TEST_F(StageTally, ShipEnergyStopsAtNinety) {
    player.hp = 85;
    tally_until(601);
    // The pool alone would have brought 85 to 104.
    EXPECT_EQ(player.hp, 90);
}

TEST_F(StageTally, FireSkipsOnlyAfterTheShipsRepairs) {
    tally_until(320);
    set_injected_input(IN_A, 0);   // pressed while the ship is still being repaired
    run_stage_frames();
    set_injected_input(0, 0);
    run_stage_frames();
    EXPECT_EQ(game.clear_counter, 322);
    tally_until(390);
    // The steps at 300 to 385 are 18, leaving 20 - 18 = 2, so the button goes down before the pool
    // is empty.
    EXPECT_EQ(game.ship_repair_pool, 2);
    set_injected_input(IN_A, 0);
    tally_until(410);
    // The pool goes on counting below zero: four more steps, at 390 to 405, take it from 2 to -2.
    EXPECT_EQ(game.ship_repair_pool, -2);
    EXPECT_LT(game.clear_counter, 598) << "held since before the pool emptied: no new press";
    set_injected_input(0, 0);
    run_stage_frames();
    set_injected_input(IN_A, 0);
    run_stage_frames();
    // A skip jumps the counter close to the end of the clear, so had the held button counted,
    // tally_until(410) would have come back with a far higher value.
    EXPECT_EQ(game.clear_counter, 599);
}

TEST_F(StageTally, TimeOverAwardsNothing) {
    game.boss_time = 0;
    run_stage_frames();
    EXPECT_EQ(game.total_score, 1000);
    EXPECT_EQ(game.clear_counter, 202);
    tally_until(601);
    EXPECT_EQ(game.total_score, 1000);
    // With the time at 0 the repairs are withheld as well as the score, although the counter still
    // runs to the end.
    EXPECT_EQ(player.hp, 50);
}

TEST_F(StageTally, StageEndsAfterSixHundredClearFrames) {
    game.stage = 2;
    game.clear_counter = 600;
    EXPECT_EQ(stage_ended(), 0);
    game.clear_counter = 601;
    EXPECT_EQ(stage_ended(), 1);
    EXPECT_EQ(game.stage, 3);
    EXPECT_EQ(game.result, RESULT_PLAYING);

    game.stage_over = 0;
    game.stage = 6;
    game.docked_partner = PARTNER_NEEDLE;
    game.talk_count[PARTNER_NEEDLE] = 4;
    // The counter is still 601, so the final stage ends on this call. It has no successor: the
    // stage returns to 0, and the partner docked at that moment gains one talk.
    EXPECT_EQ(stage_ended(), 1);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.result, RESULT_ALL_CLEAR);
    EXPECT_EQ(game.talk_count[PARTNER_NEEDLE], 5);
}
