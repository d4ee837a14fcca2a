// The title: the logo's quiet frames, the latches, the menus and the stage-select screen.
#include <map>

#include "app/frontend_fixture.h"
#include "records/options.h"
#include "scenes/scenes.h"

namespace frontend_test {
namespace {

using SceneTitle = FrontEnd;

// One-frame taps: bits held for the reads after frame n only.
std::function<Held(int)> taps(std::map<int, int> at, int keys_from = -1, int keys = 0) {
    return [at, keys_from, keys](int n) {
        Held h;
        auto it = at.find(n);
        if (it != at.end()) h.bits = it->second;
        if (keys_from >= 0 && n == keys_from) h.keys = keys;
        return h;
    };
}

// The menus wake after 70 frames of logo; the first read is the one after frame 70.
constexpr int kAwake = 70;

TEST_F(SceneTitle, ButtonAIgnoredWhileTheLogoBuildsThenOpensTheDifficultyMenu) {
    std::map<int, int> at;
    for (int n = 2; n < kAwake; n += 4) at[n] = IN_A;   // fresh presses during the logo
    at[kAwake + 5] = IN_A;
    script(taps(at), 100);
    int opened_at = -1;
    watch = [&](int n) { if (game.sub_screen != 0 && opened_at < 0) opened_at = n; };
    run_title();
    EXPECT_EQ(opened_at, kAwake + 6);
    EXPECT_EQ(game.sub_screen, 1);
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
    EXPECT_EQ(game.difficulty, NORMAL);   // the cursor starts on NORMAL
}

TEST_F(SceneTitle, ButtonHeldFromTheLastScreenNeverConfirms) {
    script([](int) { return Held{IN_A, 0}; }, 200);
    run_title();
    EXPECT_EQ(game.sub_screen, 0);
    EXPECT_EQ(game.quit_requested, 1);   // ended only by the closed window
}

// A pause asked for on the title (P, or the window losing focus) must not freeze the first
// frame of the coming stage.
TEST_F(SceneTitle, PauseAskedOnTheTitleIsDropped) {
    script(taps({{kAwake + 1, IN_A}, {kAwake + 5, IN_A}}, 20, INJECT_PAUSE));
    run_title();
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(pause_requested(), 0);
}

TEST_F(SceneTitle, ExitItemQuits) {
    script(taps({{kAwake + 1, IN_UP}, {kAwake + 3, IN_A}}), 200);
    run_title();
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.quit_requested, 1);
    EXPECT_EQ(game.escape_flag, 1);
    EXPECT_EQ(game.window_closed, 0);
}

TEST_F(SceneTitle, DifficultyFollowsTheCursorAndStartsANormalPlay) {
    // New game, then down three times from NORMAL: past SUPER HARD round to EASY.
    script(taps({{kAwake + 1, IN_A}, {kAwake + 3, IN_DOWN}, {kAwake + 5, IN_DOWN}, {kAwake + 7, IN_DOWN},
                 {kAwake + 9, IN_A}}), 200);
    run_title();
    EXPECT_EQ(game.difficulty, EASY);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
    EXPECT_EQ(game.quit_requested, 0);
}

TEST_F(SceneTitle, ReplayItemWithoutAFilePlaysBackBothButtons) {
    script(taps({{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_DOWN}, {kAwake + 5, IN_A}, {kAwake + 7, IN_A}}), 200);
    run_title();
    EXPECT_EQ(game.play_mode, PLAY_REPLAY);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.difficulty, NORMAL);
    for (int pos : {0, 33, 1000, kReplaySize - 1}) EXPECT_EQ(replay_read(pos), IN_A | IN_B) << pos;
}

// Without a saved replay a notice stands for two seconds before the playback; with one the
// playback starts at once.
TEST_F(SceneTitle, ReplayNoticeOnlyWithoutASavedReplay) {
    for (bool saved : {false, true}) {
        game = GameSession{};
        if (saved) write_file("replay_normal.dat", std::string(100, 'A'));
        script(taps({{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_DOWN}, {kAwake + 5, IN_A}, {kAwake + 7, IN_A}}), 400);
        run_title();
        EXPECT_EQ(game.play_mode, PLAY_REPLAY);
        EXPECT_EQ(game.quit_requested, 0);
        EXPECT_EQ(presented, kAwake + 8 + (saved ? 0 : 120)) << (saved ? "saved" : "missing");
    }
}

// X goes back wherever Space does, and on the main menu opens the options: there left turns
// the music down (kept in the options file at once) and X leaves them again.
TEST_F(SceneTitle, XGoesBackAndOpensTheOptions) {
    const int main_again = 2 * kAwake + 4;   // the logo builds again after going back
    script(taps({{kAwake + 1, IN_A}, {kAwake + 3, IN_B}, {main_again + 2, IN_B}, {main_again + 6, IN_LEFT},
                 {main_again + 10, IN_B}, {main_again + 14, IN_A}}),
           main_again + 30);
    run_title();
    EXPECT_EQ(options.music_volume, 9);
    EXPECT_NE(read_file("options.txt").find("music_volume = 9"), std::string::npos);
    EXPECT_EQ(game.sub_screen, 1) << "back on the main menu after the options, fire opens the difficulty menu";
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
    options = default_options();
    apply_options();
}

TEST_F(SceneTitle, SpaceGoesBackToTheMainMenuAndTheLogoReplays) {
    // Difficulty menu, Space, then a press while the logo builds again (ignored).
    script(taps({{kAwake + 1, IN_A}, {kAwake + 30, IN_A}}, kAwake + 5, INJECT_SPACE), kAwake + 60);
    run_title();
    EXPECT_EQ(game.sub_screen, 0);
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
}

// Stage select: into the menu, NORMAL, then the given left/right taps on the stage row.
std::map<int, int> stage_select_taps(int rights, int lefts) {
    std::map<int, int> at = {{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_A}, {kAwake + 5, IN_A}};
    int n = kAwake + 7;
    for (int i = 0; i < rights; i++, n += 2) at[n] = IN_RIGHT;
    for (int i = 0; i < lefts; i++, n += 2) at[n] = IN_LEFT;
    at[n] = IN_A;
    return at;
}

TEST_F(SceneTitle, StageSelectOffersOnlyReachedStages) {
    struct Row { const char* what; int reached, rights, lefts, stage; };
    const Row rows[] = {
        {"no start file: stage 1 whatever right does", 0, 3, 0, 1},
        {"no start file: stage 1 whatever left does", 0, 0, 2, 1},
        {"damaged negative value", -4, 1, 0, 1},
        {"three reached: right twice", 3, 2, 0, 3},
        {"three reached: wraps past the last", 3, 3, 0, 1},
        {"three reached: left wraps to the last", 3, 0, 1, 3},
        {"a damaged huge value offers the six stages", 999, 0, 1, 6},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.reached_stage[NORMAL] = r.reached;
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
        script(taps(stage_select_taps(r.rights, r.lefts)), 300);
        run_title();
        EXPECT_EQ(game.play_mode, PLAY_SELECT) << r.what;
        EXPECT_EQ(game.stage, r.stage) << r.what;
        EXPECT_EQ(game.window_closed, 0) << r.what;
    }
}

TEST_F(SceneTitle, RankRowHeldMovesOnePerFrameWithinZeroToHundred) {
    struct Row { const char* what; int start, bits, expected; };
    const Row rows[] = {
        {"two seconds of right stop at 100", 30, IN_RIGHT, 100},
        {"two seconds of left stop at 0", 70, IN_LEFT, 0},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.select_rank = r.start;
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
        const int hold_from = kAwake + 9, hold_to = hold_from + 120;
        std::map<int, int> at = {{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_A}, {kAwake + 5, IN_A}, {kAwake + 7, IN_DOWN}};
        for (int n = hold_from; n < hold_to; n++) at[n] = r.bits;
        at[hold_to + 1] = IN_A;
        int lowest = 1000, highest = -1000, after_ten = -1;
        watch = [&](int n) {
            lowest = std::min(lowest, game.select_rank);
            highest = std::max(highest, game.select_rank);
            if (n == hold_from + 10) after_ten = game.select_rank;
        };
        script(taps(at), 400);
        run_title();
        EXPECT_EQ(game.select_rank, r.expected) << r.what;
        EXPECT_GE(lowest, 0) << r.what;
        EXPECT_LE(highest, 100) << r.what;
        EXPECT_EQ(after_ten, r.start + (r.bits == IN_RIGHT ? 10 : -10)) << r.what;   // one step a frame
        EXPECT_EQ(game.stage, 1) << r.what;
        EXPECT_EQ(game.play_mode, PLAY_SELECT) << r.what;
    }
}

TEST_F(SceneTitle, PartnerRowStepsWithoutWrapping) {
    struct Row { const char* what; int start, rights, lefts, expected; };
    const Row rows[] = {
        {"right from none to rocket", 0, 1, 0, 1},
        {"stops at the drill", 3, 4, 0, 4},
        {"stops at none", 1, 0, 3, 0},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.select_partner = r.start;
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
        std::map<int, int> at = {{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_A}, {kAwake + 5, IN_A},
                                 {kAwake + 7, IN_UP}, {kAwake + 9, IN_UP}};   // rows wrap: back, partner
        int n = kAwake + 11;
        for (int i = 0; i < r.rights; i++, n += 2) at[n] = IN_RIGHT;
        for (int i = 0; i < r.lefts; i++, n += 2) at[n] = IN_LEFT;
        at[n] = IN_A;
        script(taps(at), 300);
        run_title();
        EXPECT_EQ(game.select_partner, r.expected) << r.what;
        EXPECT_EQ(game.play_mode, PLAY_SELECT) << r.what;
    }
}

}  // namespace
}  // namespace frontend_test
