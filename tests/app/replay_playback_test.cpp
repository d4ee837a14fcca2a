// The steered playback: a recorded play watched at 1x, at 8x, and with a jump to stage 4 and
// back to stage 2 ends every stage in the same state as the play itself did.
#include <map>

#include "app/app.h"
#include "app/frontend_fixture.h"
#include "app/replay_playback.h"
#include "records/replay_library.h"
#include "records/replay_sum.h"
#include "scenes/scenes.h"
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

// A short kept play: HARD with fire held ends in a game over within half a minute.
std::string keep_a_short_play() {
    game.difficulty = HARD;
    game.play_mode = PLAY_NORMAL;
    game.stage = 1;
    start_play();
    run_play_stages();
    EXPECT_EQ(game.result, RESULT_GAME_OVER);
    end_play();
    const std::vector<ReplayEntry> kept = list_kept_replays();
    EXPECT_EQ(kept.size(), 1u);
    return kept.empty() ? std::string() : kept[0].path;
}

// The title's list: down to REPLAY LIST, fire on the play, fire on PLAY; the title leaves for
// the game flow to watch it. Watching it plays it through (at 8x) and changes no record.
TEST_F(SteeredPlayback, ChosenFromTheTitlesListAndWatched) {
    set_drawing(0);
    script([](int) { return Held{IN_A, 0}; }, 60 * 60 * 5);
    const std::string path = keep_a_short_play();
    ASSERT_FALSE(path.empty());
    const int32_t best = game.hiscore[HARD];
    const std::string best_file = read_file("score2.dat");

    game = GameSession{};
    game.hiscore[HARD] = best;
    std::map<int, int> at = {{71, IN_DOWN}, {73, IN_DOWN}, {75, IN_DOWN}, {77, IN_A}, {80, IN_A}, {83, IN_A}};
    script([at](int n) {
        auto it = at.find(n);
        return Held{it != at.end() ? it->second : 0, 0};
    }, 400);
    run_title();
    EXPECT_EQ(game.play_mode, PLAY_REPLAY);
    EXPECT_EQ(take_chosen_replay(), path);

    int stage_end_count = 0;
    static int* counter = nullptr;
    counter = &stage_end_count;
    stage_end_hook = [] { ++*counter; };
    const GameSession before = game;
    bool over = false;
    script([&over](int n) { return Held{n == 3 || n == 6 || n == 9 ? IN_RIGHT : 0, over ? INJECT_SPACE : 0}; },
           60 * 60 * 5);
    watch = [&over](int) { over = over || game.stage == 0; };
    EXPECT_TRUE(watch_replay_file(path));
    watch = nullptr;
    stage_end_hook = nullptr;
    EXPECT_EQ(stage_end_count, 1) << "the one stage of the play was watched to its end";
    EXPECT_EQ(game.play_mode, before.play_mode) << "the game is handed back as it was";
    EXPECT_EQ(game.total_score, before.total_score);
    EXPECT_EQ(list_kept_replays().size(), 1u) << "a replay watched is not kept again";
    EXPECT_EQ(read_file("score2.dat"), best_file);
    EXPECT_FALSE(watch_replay_file("no-such-replay.dat")) << "a missing file is said, not played";
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

// A trainer play's recording, watched: it begins on the stage the trainer began on, as a
// trainer play, and its stage ends as it did.
TEST_F(SteeredPlayback, ATrainerRecordingPlaysFromItsStage) {
    std::map<int, uint32_t> recorded, watched;
    stage_ends = &recorded;
    stage_end_hook = note_stage_end_checksum;
    set_drawing(0);
    game.difficulty = HARD;
    game.play_mode = PLAY_NORMAL;
    game.trainer = 1;
    game.stage = 3;
    script([](int n) {
        return Held{(n / 50) % 2 ? IN_UP : IN_DOWN, game.stage_frame > 1500 ? INJECT_SPACE : 0};
    }, 60 * 60 * 5);
    start_play();
    run_play_stages();
    ASSERT_TRUE(recorded.count(3));
    ASSERT_GT(game.trainer_hits, 0);
    const int hits = game.trainer_hits;
    const std::vector<uint8_t> bytes(replay_buffer, replay_buffer + kReplaySize);
    ReplaySum sum = play_sum();
    sum.stopped = SUM_ABANDONED;
    set_drawing(1);

    stage_ends = &watched;
    game = GameSession{};
    SteeredReplay r;
    prepare_steered_replay(r, bytes, &sum, NORMAL);
    SteeredReplay* rp = &r;
    int stage_seen = 0, trainer_seen = 0, hits_seen = 0;
    watch = [&](int) {
        if (game.play_mode == PLAY_REPLAY && !stage_seen) stage_seen = game.stage;
        if (game.play_mode == PLAY_REPLAY) trainer_seen = game.trainer, hits_seen = game.trainer_hits;
    };
    script([rp](int) { return Held{0, rp->over ? INJECT_SPACE : 0}; }, 60 * 60 * 5);
    run_steered_playback(r);
    watch = nullptr;
    EXPECT_EQ(stage_seen, 3);
    EXPECT_EQ(trainer_seen, 1);
    EXPECT_EQ(hits_seen, hits);
    EXPECT_EQ(r.first_desync, 0);
    EXPECT_EQ(watched[3], recorded[3]);
    stage_end_hook = nullptr;
    stage_ends = nullptr;
}

}  // namespace
}  // namespace frontend_test
