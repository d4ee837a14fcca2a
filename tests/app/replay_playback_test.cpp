// The steered playback: a recorded play watched at 1x, at 8x, and with a jump to stage 4 and
// back to stage 2 ends every stage in the same state as the play itself did.
#include <map>

#include "app/app.h"
#include "app/frontend_fixture.h"
#include "app/replay_playback.h"
#include "records/replay_sum.h"
#include "stage/stage.h"

namespace frontend_test {
namespace {

using SteeredPlayback = FrontEnd;

std::map<int, uint32_t>* stage_ends = nullptr;
void note_stage_end_checksum() {
    if (stage_ends) (*stage_ends)[game.loaded_stage] = play_sum().checksum;
}

// Held for one presented frame at `at`: the key with this name (a digit, ".").
struct KeyPress {
    int at;
    const char* name;
};

TEST_F(SteeredPlayback, SameStageEndsAtAnySpeedAndAfterJumps) {
    std::map<int, uint32_t> recorded, watched;
    stage_ends = &recorded;
    stage_end_hook = note_stage_end_checksum;
    set_drawing(0);

    // The recording: fire held, weaving, the ship unhurt (the sum says so), given up with Space
    // once stage 5 has run a little (as a kept replay of a given-up play is).
    game.difficulty = NORMAL;
    game.play_mode = PLAY_NORMAL;
    game.stage = 1;
    game.invulnerable_cheat = 1;
    script([](int n) {
        const int weave = (n / 70) % 3 == 0 ? IN_UP : (n / 70) % 3 == 1 ? IN_DOWN : 0;
        return Held{IN_A | weave, game.stage == 5 && game.stage_frame > 400 ? INJECT_SPACE : 0};
    }, 60 * 60 * 30);
    start_play();
    run_play_stages();
    ASSERT_EQ(game.stage, 0);
    ASSERT_EQ(game.window_closed, 0);
    for (int s = 1; s <= 5; s++) ASSERT_TRUE(recorded.count(s)) << "the recording must reach stage " << s;
    const std::vector<uint8_t> bytes(replay_buffer, replay_buffer + kReplaySize);
    ReplaySum sum = play_sum();
    sum.stopped = SUM_ABANDONED;
    set_drawing(1);

    struct Pass {
        const char* what;
        std::vector<int> right_presses;   // frames where Right (faster) is pressed
        std::vector<KeyPress> keys;
    };
    const Pass passes[] = {
        {"1x", {}, {}},
        {"8x", {3, 6, 9}, {}},
        {"8x with a jump to stage 4, then back to stage 2", {3, 6, 9}, {{20, "4"}, {400, "2"}}},
        {"paused and stepped a frame at a time, then 2x", {3}, {{30, "."}, {40, "."}, {50, "."}}},
    };
    std::vector<int> presented_by_pass;
    for (const Pass& pass : passes) {
        watched.clear();
        stage_ends = &watched;
        game = GameSession{};
        game.window_closed = 0;
        SteeredReplay r;
        prepare_steered_replay(r, bytes, &sum, NORMAL);
        const Pass* p = &pass;
        SteeredReplay* rp = &r;
        script([p, rp](int n) {
            int bits = 0;
            for (int at : p->right_presses)
                if (n == at) bits |= IN_RIGHT;
            return Held{bits, rp->over ? INJECT_SPACE : 0};
        }, 60 * 60 * 30);
        int stage4_frames = 0, back_at = -1;
        watch = [p, rp, &stage4_frames, &back_at](int n) {
            // The jump back comes once stage 4 has run a little.
            if (rp->stage == 4 && ++stage4_frames == 300 && back_at < 0) back_at = n;
            for (const KeyPress& k : p->keys) {
                const int when = std::string(k.name) == "2" ? back_at : k.at;
                inject_key(key_from_name(k.name), n == when ? 1 : 0);
            }
            // After the steps, fire resumes at the speed set (2x).
            if (std::string(p->what).find("stepped") != std::string::npos && n == 60) inject_key(key_from_name("P"), 1);
            if (n == 61) inject_key(key_from_name("P"), 0);
        };
        run_steered_playback(r);
        watch = nullptr;
        presented_by_pass.push_back(presented);
        if (!pass.keys.empty() && std::string(pass.keys.back().name) == "2") {
            EXPECT_GE(back_at, 0) << "stage 4 never ran";
        }
        EXPECT_EQ(r.first_desync, 0) << pass.what;
        for (int s = 1; s <= 5; s++) EXPECT_EQ(watched[s], recorded[s]) << pass.what << ", stage " << s;
        EXPECT_TRUE(r.over) << pass.what;
        EXPECT_EQ(game.play_mode, PLAY_NORMAL) << "the game is handed back as it was";
    }
    // 8x shows an eighth of the frames; the jump skips stage 2 and 3 once.
    EXPECT_LT(presented_by_pass[1] * 6, presented_by_pass[0]);
    EXPECT_LT(presented_by_pass[2], presented_by_pass[1]);
    std::printf("presented frames: 1x %d, 8x %d, 8x with jumps %d, stepped then 2x %d\n", presented_by_pass[0],
                presented_by_pass[1], presented_by_pass[2], presented_by_pass[3]);
    stage_end_hook = nullptr;
    stage_ends = nullptr;
}

}  // namespace
}  // namespace frontend_test
