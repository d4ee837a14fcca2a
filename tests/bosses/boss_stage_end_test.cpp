// The boss fight inside real stage frames: the boss's fall ends the stage 600 frames later, and
// a fight lost to the clock tallies nothing.
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "platform/media.h"
#include "player/player.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

class BossStageEnd : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        build_trig_tables();
        seed_random(1);
        set_headless(1);
        ASSERT_EQ(kit_init(), 0);
        game.sound_on = 0;
        game.play_mode = PLAY_REPLAY;   // no record files are touched; input bytes are all 0
        game.invulnerable_cheat = 1;     // the ship must live for the clear counter to run
        reset_player_for_play();
        reset_stage_values(1);
        game.scroll_speed = 0;
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
        reap_retired_owners();
        kit_end();
        game = saved_;
    }
    // The stage-1 boss where the script puts it, in its fight.
    GameObject* boss_arrives() {
        GameObject* b = spawn_boss(&boss_list, 1, px(-158), px(496), 0);
        for (int f = 0; f < 3; ++f) step_stage_frame();
        EXPECT_EQ(game.boss_phase, 9);
        return b;
    }
    // Frames until the stage ends (the frame that ends it counted), at most `limit`.
    static int frames_to_stage_end(int limit) {
        for (int f = 1; f <= limit; ++f) {
            step_stage_frame();
            if (stage_ended()) return f;
        }
        return -1;
    }

private:
    GameSession saved_;
};

TEST_F(BossStageEnd, StageEndsSixHundredFramesAfterTheBossFalls) {
    GameObject* b = boss_arrives();
    award_kill(&popup_list, b);
    step_stage_frame();   // the first dying frame: the fight is over
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.clear_counter, 1);
    EXPECT_EQ(frames_to_stage_end(1000), 600);
    EXPECT_EQ(game.stage, 2);
    EXPECT_GT(game.tally_time_bonus, 0);
}

TEST_F(BossStageEnd, FightLostToTheClockTalliesNothing) {
    game.boss_time = 4;
    boss_arrives();
    const int32_t score = game.total_score;
    // a frame for the clock to run out, one for the time-out, then the fall and its 600 frames
    EXPECT_EQ(frames_to_stage_end(1000), 600 + 3);
    EXPECT_EQ(game.boss_time, 0);
    EXPECT_EQ(game.total_score, score);
    EXPECT_EQ(game.tally_time_bonus, 0);
    EXPECT_EQ(game.tally_energy_bonus, 0);
}

}  // namespace
