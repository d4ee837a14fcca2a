// The game flow: play start values, the stage loop with its dialogue and demo, the records
// and replay written only on a new best of a normal play, and the scenes after a play.
#include "app/app.h"
#include "app/install_check.h"
#include "app/frontend_fixture.h"
#include "scenes/scene_kit.h"
#include "stage/stage.h"

namespace frontend_test {
namespace {

using AppFlow = FrontEnd;

TEST_F(AppFlow, PlayStartValues) {
    struct Row { const char* what; int mode, stage, difficulty, rank, partner; int no_shots, expect_rank, expect_partner; };
    const Row rows[] = {
        {"EASY stage 1 opens without enemy fire", PLAY_NORMAL, 1, EASY, 0, 0, 1, 0, 0},
        {"NORMAL stage 1 fires", PLAY_NORMAL, 1, NORMAL, 0, 0, 0, 0, 0},
        {"stage select from stage 3 on EASY fires", PLAY_SELECT, 3, EASY, 40, 2, 0, 80, 2},
        {"stage select from stage 1 on EASY holds fire", PLAY_SELECT, 1, EASY, 100, 0, 1, 200, 0},
        {"a replay ignores the select values", PLAY_REPLAY, 1, HARD, 50, 3, 0, 0, 0},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.play_mode = r.mode;
        game.stage = r.stage;
        game.difficulty = r.difficulty;
        game.select_rank = r.rank;
        game.select_partner = r.partner;
        game.total_score = 999;
        game.replay_pos = 5000;
        game.boss_phase = 0;
        game.boss_hp_max[6] = 1;   // as an earlier play or a test could leave it
        start_play();
        EXPECT_EQ(game.boss_hp_max[6], 150000) << r.what;
        EXPECT_EQ(game.no_shots, r.no_shots) << r.what;
        EXPECT_EQ(game.rank, r.expect_rank) << r.what;
        EXPECT_EQ(game.docked_partner, r.expect_partner) << r.what;
        EXPECT_EQ(game.special_ready, r.expect_partner > 0 ? 1 : 0) << r.what;
        EXPECT_EQ(game.total_score, 0) << r.what;
        EXPECT_EQ(game.replay_pos, 32) << r.what;
        EXPECT_EQ(game.boss_phase, 10) << r.what;
    }
}

// A stand-in for the stage: each call plays out the next outcome.
enum Outcome { CLEAR, GAME_OVER, ABANDON, QUIT };
std::vector<Outcome> outcomes;
std::vector<int> stages_played;
void scripted_stage(int stage) {
    stages_played.push_back(stage);
    Outcome o = outcomes.empty() ? GAME_OVER : outcomes.front();
    if (!outcomes.empty()) outcomes.erase(outcomes.begin());
    switch (o) {
    case CLEAR:
        game.stage = stage + 1;
        if (game.stage > kStageCount) {
            game.stage = 0;
            game.result = RESULT_ALL_CLEAR;
        }
        break;
    case GAME_OVER:
        game.stage = 0;
        game.result = RESULT_GAME_OVER;
        break;
    case ABANDON:   // Space
        game.stage = 0;
        break;
    case QUIT:      // Escape
        game.stage = 0;
        game.escape_flag = 1;
        break;
    }
}

class AppStages : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        play_stage = scripted_stage;
        outcomes.clear();
        stages_played.clear();
    }
    void TearDown() override {
        play_stage = start_stage;
        FrontEnd::TearDown();
    }
};

// From stage 5 to the end: dialogue (1801 frames) before stage 6, and the demo (1251 frames)
// only outside stage select, where the dialogue shows nothing.
TEST_F(AppStages, DemoOnlyOutsideStageSelect) {
    struct Row { const char* what; int mode; int frames; };
    const Row rows[] = {
        {"normal play: dialogue and demo", PLAY_NORMAL, 1801 + 1251},
        {"replay: dialogue and demo", PLAY_REPLAY, 1801 + 1251},
        {"stage select: straight on to stage 6", PLAY_SELECT, 0},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.play_mode = r.mode;
        game.stage = 5;
        outcomes = {CLEAR, CLEAR};
        stages_played.clear();
        script([](int) { return Held{}; });
        run_play_stages();
        EXPECT_EQ(stages_played, (std::vector<int>{5, 6})) << r.what;
        EXPECT_EQ(presented, r.frames) << r.what;
        EXPECT_EQ(game.result, RESULT_ALL_CLEAR) << r.what;
        EXPECT_EQ(game.talk_count[PARTNER_NONE], 1) << r.what;   // counted in every mode
    }
}

TEST_F(AppStages, StageLoopStopsOnGameOverQuitOrSpace) {
    struct Row { const char* what; std::vector<Outcome> plan; std::vector<int> played; };
    const Row rows[] = {
        {"game over in stage 2", {CLEAR, GAME_OVER}, {1, 2}},
        {"Space in stage 1", {ABANDON}, {1}},
        {"Escape in stage 3", {CLEAR, CLEAR, QUIT}, {1, 2, 3}},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.play_mode = PLAY_SELECT;   // no dialogue frames to sit through
        game.stage = 1;
        outcomes = r.plan;
        stages_played.clear();
        script([](int) { return Held{}; });
        run_play_stages();
        EXPECT_EQ(stages_played, r.played) << r.what;
        EXPECT_EQ(game.stage, 0) << r.what;
    }
}

// The play end: a new best of a normal play writes the score, then the replay; the ending
// follows an all-clear normal play; every other play writes nothing.
TEST_F(AppStages, PlayEndRecordsAndScenes) {
    struct Row {
        const char* what;
        int mode, result, score;
        bool escaped;
        bool written;
        int frames;   // ending 1300, score screen 200
    };
    const Row rows[] = {
        {"game over with a new best", PLAY_NORMAL, RESULT_GAME_OVER, 1000, false, true, 200},
        {"game over equal to the best", PLAY_NORMAL, RESULT_GAME_OVER, 500, false, false, 200},
        {"game over below the best", PLAY_NORMAL, RESULT_GAME_OVER, 10, false, false, 200},
        {"all clear with a new best: ending too", PLAY_NORMAL, RESULT_ALL_CLEAR, 2000, false, true, 1500},
        {"replay above the best", PLAY_REPLAY, RESULT_GAME_OVER, 1000, false, false, 200},
        {"all-clear replay: no ending", PLAY_REPLAY, RESULT_ALL_CLEAR, 1000, false, false, 200},
        {"stage-select all clear", PLAY_SELECT, RESULT_ALL_CLEAR, 1000, false, false, 200},
        {"abandoned with Space", PLAY_NORMAL, RESULT_PLAYING, 1000, false, false, 0},
        {"left with Escape", PLAY_NORMAL, RESULT_GAME_OVER, 1000, true, false, 0},
    };
    for (const Row& r : rows) {
        // The stored best carries a trailing blank so that any rewrite would show.
        write_file("score1.dat", "500 \n");
        std::filesystem::remove("replay_normal.dat");
        game = GameSession{};
        load_records();
        game.difficulty = NORMAL;
        game.play_mode = r.mode;
        game.result = r.result;
        game.total_score = r.score;
        game.escape_flag = r.escaped;
        script([](int) { return Held{}; });
        end_play();
        EXPECT_EQ(presented, r.frames) << r.what;
        if (r.written) {
            EXPECT_EQ(read_file("score1.dat"), std::to_string(r.score) + "\n") << r.what;
            EXPECT_EQ(game.hiscore[NORMAL], r.score) << r.what;
            EXPECT_EQ(read_file("replay_normal.dat").size(), static_cast<size_t>(kReplaySize)) << r.what;
        } else {
            EXPECT_EQ(read_file("score1.dat"), "500 \n") << r.what;
            EXPECT_EQ(game.hiscore[NORMAL], 500) << r.what;
            EXPECT_FALSE(exists("replay_normal.dat")) << r.what;
        }
    }
}

// A trainer play writes no best score, no ten-best row and no best play's replay, however it
// ends: only its own replay, marked with where it began, and its sum.
TEST_F(AppStages, TrainerPlayEndKeepsOnlyItsReplay) {
    struct Row { const char* what; int result; int frames; };
    const Row rows[] = {
        {"all clear far above the best: ending and score screen", RESULT_ALL_CLEAR, 1500},
        {"given up with Space", RESULT_PLAYING, 0},
    };
    for (const Row& r : rows) {
        write_file("score1.dat", "500 \n");
        for (const char* f : {"replay_normal.dat", "replay_trainer.dat", "replay_trainer.dat.sum", "scores.txt"})
            std::filesystem::remove(f);
        game = GameSession{};
        load_records();
        game.difficulty = NORMAL;
        game.play_mode = PLAY_NORMAL;
        game.trainer = 1;
        game.stage = 3;
        mark_replay_start(1, 3, NORMAL);   // as the trainer's play start does
        game.result = r.result;
        game.total_score = 900000;
        script([](int) { return Held{}; });
        end_play();
        EXPECT_EQ(presented, r.frames) << r.what;
        EXPECT_EQ(read_file("score1.dat"), "500 \n") << r.what;
        EXPECT_EQ(game.hiscore[NORMAL], 500) << r.what;
        EXPECT_FALSE(exists("replay_normal.dat")) << r.what;
        EXPECT_FALSE(exists("scores.txt")) << r.what;
        const std::string kept = read_file("replay_trainer.dat");
        ASSERT_EQ(kept.size(), static_cast<size_t>(kReplaySize)) << r.what;
        EXPECT_EQ(kept.substr(0, 9), "TRAINER31") << r.what;
        EXPECT_TRUE(exists("replay_trainer.dat.sum")) << r.what;
    }
}

// Space in a stage goes back to the opening and writes nothing; the second pass ends with
// Escape in its stage.
TEST_F(AppStages, SpaceReturnsToTheOpeningWithoutWritingAnything) {
    outcomes = {ABANDON, QUIT};
    // A tapped every other frame: skips the opening, wakes through the title's logo, starts a
    // normal play on NORMAL.
    script([](int n) { return Held{n % 2 ? IN_A : 0, 0}; }, 5000);
    run_game();
    EXPECT_EQ(stages_played, (std::vector<int>{1, 1}));
    EXPECT_EQ(game.window_closed, 0);
    EXPECT_EQ(game.escape_flag, 1);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("score", 0) == 0 || name.rfind("start", 0) == 0 || name.rfind("replay", 0) == 0) files++;
    }
    EXPECT_EQ(files, 0);
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

using AppStartUp = FrontEnd;

TEST_F(AppStartUp, ReadsRecordsSetsValuesAndLatchesHeldKeys) {
    write_file("score3.dat", "4321\r\n");
    write_file("start1.dat", "5\n");
    write_file("soundon.txt", "0\n");
    set_data_dir(ZENTRIGON_DATA_DIR);   // start-up checks the install first
    set_install_check_depth(INSTALL_CHECK_HEADERS);
    game.difficulty = HARD;
    set_injected_input(IN_A | IN_UP, 0);   // held while the program starts
    ASSERT_EQ(start_up(), 0);
    EXPECT_EQ(game.hiscore[SUPER_HARD], 4321);
    EXPECT_EQ(game.reached_stage[NORMAL], 5);
    EXPECT_EQ(game.difficulty, NORMAL);
    EXPECT_EQ(latch_a, 1);
    EXPECT_EQ(latch_up, 1);
    EXPECT_EQ(latch_down, 0);
    EXPECT_EQ(game.sound_on, 0);
    EXPECT_EQ(presented, 1);   // the loading picture, shown once
    set_install_check_depth(INSTALL_CHECK_WHOLE);   // the game's own again
}

}  // namespace
}  // namespace frontend_test
