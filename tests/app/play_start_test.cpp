// A play starts from the same state whatever ran before it in the process, and a live play acts
// on exactly the bytes its replay holds: the same replay gives the same checksums after any
// earlier play, and the same as the live play that recorded it.
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/frontend_fixture.h"
#include "core/game_object.h"
#include "records/replay_sum.h"

namespace frontend_test {
namespace {

using PlayStart = FrontEnd;

constexpr int kPlayFrames = 3000;   // presented frames before Space abandons the play

// Fire held and weaving, with runs of 255 (which a replay cannot hold) and of bit 7 alone.
Held recorded_input(int n) {
    if (n >= kPlayFrames) return {0, INJECT_SPACE};
    if ((n / 41) % 7 == 3) return {255, 0};
    if ((n / 53) % 9 == 5) return {IN_D, 0};
    return {IN_A | ((n / 90) % 2 ? IN_UP : IN_DOWN) | ((n / 300) % 2 ? IN_RIGHT : 0), 0};
}

struct PlayTrace {
    std::vector<uint32_t> windows;
    int32_t score = 0;
    int32_t frames = 0;
};

PlayTrace trace_of_play() {
    const ReplaySum& s = play_sum();
    return {s.windows, game.total_score, s.frames};
}

}  // namespace

TEST_F(PlayStart, AReplayPlaysAlikeWhateverRanBeforeIt) {
    auto play = [&](int mode, int difficulty, int stage, std::function<Held(int)> input) {
        game.play_mode = mode;
        game.difficulty = difficulty;
        game.stage = stage;
        script(std::move(input));
        start_play();
        run_play_stages();
        PlayTrace t = trace_of_play();
        clear_all_lists();
        return t;
    };
    const PlayTrace live = play(PLAY_NORMAL, NORMAL, 1, recorded_input);
    ASSERT_GE(live.windows.size(), 6u) << "the recorded play must run for a while, not " << live.frames;
    std::vector<uint8_t> recording(replay_buffer, replay_buffer + kReplaySize);
    auto replay = [&]() {
        std::memcpy(replay_buffer, recording.data(), recording.size());
        return play(PLAY_REPLAY, NORMAL, 1, [](int n) { return Held{n % 3 ? IN_B | IN_LEFT : 0, n >= kPlayFrames ? INJECT_SPACE : 0}; });
    };

    // What may run before the replay: plays that leave their own values behind, and the menus
    // (here: every session value scribbled over, as no scene would dare).
    auto weave = [](int n) { return Held{IN_A | ((n / 70) % 2 ? IN_UP : IN_DOWN) | (n % 400 < 20 ? IN_B : 0), n >= 2400 ? INJECT_SPACE : 0}; };
    struct Before {
        const char* what;
        std::function<void()> run;
    } befores[] = {
        {"nothing but the recording", [] {}},
        {"an EASY play (lower stage-1 boss, no enemy fire)", [&] { play(PLAY_NORMAL, EASY, 1, weave); }},
        {"a stage-select play of stage 6 with the drill", [&] {
             game.select_rank = 100;
             game.select_partner = PARTNER_DRILL;
             play(PLAY_SELECT, SUPER_HARD, 6, weave);
         }},
        {"a stage-select play of stage 2 with the rocket", [&] {
             game.select_rank = 16;
             game.select_partner = PARTNER_ROCKET;
             play(PLAY_SELECT, HARD, 2, weave);
         }},
        {"a session scribbled over", [&] {
             std::memset(static_cast<void*>(&game), 0x5a, sizeof game);
             game.window_closed = game.escape_flag = 0;
             game.quit_requested = 0;
             game.invulnerable_cheat = 0;
         }},
    };
    for (const Before& b : befores) {
        b.run();
        const PlayTrace t = replay();
        EXPECT_EQ(t.windows, live.windows) << "after " << b.what;
        EXPECT_EQ(t.score, live.score) << "after " << b.what;
        EXPECT_EQ(t.frames, live.frames) << "after " << b.what;
    }
}

}  // namespace frontend_test
