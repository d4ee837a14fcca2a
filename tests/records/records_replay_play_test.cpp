// A whole play recorded through a game over, saved as the new best, loaded as the title's
// replay item does and played back: same score, same length, same state.
#include "app/app.h"
#include "app/frontend_fixture.h"
#include "core/checksum.h"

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

}  // namespace
}  // namespace frontend_test
