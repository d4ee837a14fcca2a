// A whole play recorded through a game over, saved as the new best, loaded as the title's
// replay item does and played back: same score, same length, same state.
#include "app/app.h"
#include "app/frontend_fixture.h"
#include "stage/state_checksum.h"

namespace frontend_test {
namespace {

using RecordsReplayPlay = FrontEnd;

struct PlayOutcome {
    int frames = 0;
    int32_t result = 0;
    int32_t score = 0;
    int32_t replay_pos = 0;
    uint32_t checksum = 0;
};

// The play's state as a normal play would hash it: the mode itself is the one difference.
uint32_t checksum_as_normal_play() {
    int32_t mode = game.play_mode;
    game.play_mode = PLAY_NORMAL;
    uint32_t h = state_checksum();
    game.play_mode = mode;
    return h;
}

// A normal play records (bits & 255) mod 255, so 255 goes down as 0, and acts on that very byte,
// widened as a replay widens it; a replay plays its byte; stage select records nothing.
TEST_F(RecordsReplayPlay, FrameInputIsTheByteTheReplayHolds) {
    struct Case {
        int mode, live, acted, stored;
        const char* what;
    } cases[] = {
        {PLAY_NORMAL, IN_A | IN_UP, IN_A | IN_UP, IN_A | IN_UP, "fire and up"},
        {PLAY_NORMAL, 255, 0, 0, "255 cannot be recorded: the live play acts on 0 too"},
        {PLAY_NORMAL, 127, 127, 127, "127 as is"},
        {PLAY_NORMAL, 0x1B0, -80, 0xB0, "bit 7 widens as a signed byte; bits above 7 are dropped"},
        {PLAY_SELECT, 255, 0, 77, "stage select: acts alike, buffer untouched"},
        {PLAY_REPLAY, IN_A, 77, 77, "replay: the recorded byte"},
    };
    for (const auto& c : cases) {
        replay_write(100, 77);
        EXPECT_EQ(frame_input_byte(100, c.mode, c.live), c.acted) << c.what;
        EXPECT_EQ(replay_buffer[100], c.stored) << c.what;
    }
}

TEST_F(RecordsReplayPlay, RecordedGameOverPlaysBackExactly) {
    // Recording: fire held, weaving up and down every second and a half, on HARD.
    game.difficulty = HARD;
    game.play_mode = PLAY_NORMAL;
    game.stage = 1;
    script([](int n) { return Held{IN_A | ((n / 90) % 2 ? IN_UP : IN_DOWN), 0}; }, 60 * 60 * 10);
    start_play();
    run_play_stages();
    PlayOutcome recorded{presented, game.result, game.total_score, game.replay_pos, checksum_as_normal_play()};
    ASSERT_EQ(recorded.result, RESULT_GAME_OVER) << "the scripted play must end in a game over";
    ASSERT_GT(recorded.score, 0);
    end_play();
    ASSERT_EQ(read_record_value("score2.dat"), recorded.score);
    ASSERT_TRUE(exists("replay_hard.dat"));

    // Playback from the file, with other buttons held live: only the recorded bytes count.
    game = GameSession{};
    std::memset(replay_buffer, 0x5a, sizeof replay_buffer);
    load_replay(HARD);
    game.difficulty = HARD;
    game.play_mode = PLAY_REPLAY;
    game.stage = 1;
    script([](int n) { return Held{n % 5 ? IN_LEFT | IN_B : IN_RIGHT, 0}; }, 60 * 60 * 10);
    start_play();
    run_play_stages();
    PlayOutcome played{presented, game.result, game.total_score, game.replay_pos, checksum_as_normal_play()};
    EXPECT_EQ(played.result, recorded.result);
    EXPECT_EQ(played.score, recorded.score);
    EXPECT_EQ(played.frames, recorded.frames);
    EXPECT_EQ(played.replay_pos, recorded.replay_pos);
    EXPECT_EQ(played.checksum, recorded.checksum);

    // A replay is not a new best: nothing is rewritten.
    end_play();
    EXPECT_EQ(read_record_value("score2.dat"), recorded.score);
}

// A trainer play's replay begins where the play did (its stage and difficulty are in the bytes
// playback never reads) and plays back to the same state, hits and all.
TEST_F(RecordsReplayPlay, TrainerReplayPlaysBackFromItsStage) {
    constexpr int kUntil = 1500;   // stage frames of the stage the trainer began on
    auto play_to_the_mark = [&](std::function<Held(int)> input) {
        uint32_t sum = 0;
        watch = [&](int) {
            if (game.stage_frame >= kUntil && sum == 0) {
                sum = checksum_as_normal_play();
                game.stage_over = 1;   // given up here
                game.stage = 0;
            }
        };
        script(std::move(input), 60 * 60 * 5);
        start_play();
        run_play_stages();
        watch = nullptr;
        return sum;
    };
    game.difficulty = HARD;
    game.play_mode = PLAY_NORMAL;
    game.trainer = 1;
    game.stage = 2;
    const uint32_t recorded = play_to_the_mark([](int n) { return Held{(n / 60) % 2 ? IN_UP : IN_DOWN, 0}; });
    const int hits = game.trainer_hits;
    ASSERT_NE(recorded, 0u);
    ASSERT_GT(hits, 0) << "the script must take hits for the test to mean something";
    end_play();
    ASSERT_FALSE(exists("replay_hard.dat")) << "never over a best play's replay";
    const std::string kept = read_file(trainer_replay_file_name());
    ASSERT_EQ(kept.size(), static_cast<size_t>(kReplaySize));

    game = GameSession{};
    std::memcpy(replay_buffer, kept.data(), kReplaySize);
    set_up_replay_play(NORMAL);   // the file's own mark wins over the difficulty asked for
    EXPECT_EQ(game.difficulty, HARD);
    EXPECT_EQ(game.stage, 2);
    EXPECT_EQ(game.trainer, 1);
    EXPECT_EQ(play_to_the_mark([](int) { return Held{IN_LEFT | IN_A, 0}; }), recorded);
    EXPECT_EQ(game.trainer_hits, hits);
}

TEST_F(RecordsReplayPlay, TrainerMarkAndWhereAReplayBegins) {
    struct Row { const char* what; const char* head; int trainer, stage, difficulty; };
    const Row rows[] = {
        {"a fresh buffer", "0000", 0, 1, -1},
        {"a trainer play from stage 4 on HARD", "TRAINER42", 1, 4, HARD},
        {"a mark naming no stage plays as a normal replay", "TRAINER92", 0, 1, -1},
        {"a mark naming no difficulty too", "TRAINER3x", 0, 1, -1},
        {"a missing file's '0' bytes", "000000000", 0, 1, -1},
    };
    for (const Row& r : rows) {
        std::memset(replay_buffer, 0, 16);
        std::memcpy(replay_buffer, r.head, std::strlen(r.head));
        const ReplayStart start = replay_start();
        EXPECT_EQ(start.trainer, r.trainer) << r.what;
        EXPECT_EQ(start.stage, r.stage) << r.what;
        EXPECT_EQ(start.difficulty, r.difficulty) << r.what;
    }
    // A normal play started after a trainer replay was loaded does not save itself as one.
    mark_replay_start(1, 5, EASY);
    EXPECT_EQ(replay_start().stage, 5);
    mark_replay_start(0, 1, EASY);
    EXPECT_EQ(replay_start().trainer, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay_buffer), 4), "0000");
}

}  // namespace
}  // namespace frontend_test
