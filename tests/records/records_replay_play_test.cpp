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

}  // namespace
}  // namespace frontend_test
