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

// Without a saved replay there is nothing to play: a notice stands for two seconds and the
// main menu comes back (its logo building again); with one the playback starts at once.
TEST_F(SceneTitle, ReplayItemPlaysASavedReplayOrSaysThereIsNone) {
    for (bool saved : {true, false}) {   // the missing one last: only a closed window ends it
        game = GameSession{};
        std::filesystem::remove("replay_normal.dat");
        if (saved) write_file("replay_normal.dat", std::string(100, 'A'));
        script(taps({{kAwake + 1, IN_DOWN}, {kAwake + 3, IN_DOWN}, {kAwake + 5, IN_A}, {kAwake + 7, IN_A}}), 400);
        int left_at = -1;
        watch = [&](int n) { if (game.sub_screen == 0 && n > kAwake + 7 && left_at < 0) left_at = n; };
        run_title();
        watch = nullptr;
        if (saved) {
            EXPECT_EQ(game.play_mode, PLAY_REPLAY);
            EXPECT_EQ(game.stage, 1);
            EXPECT_EQ(presented, kAwake + 8);
            EXPECT_EQ(replay_read(40), 'A');
        } else {
            EXPECT_EQ(left_at, kAwake + 8 + 120) << "the notice, then the main menu";
            EXPECT_EQ(game.play_mode, PLAY_NORMAL) << "no play of nothing starts";
            EXPECT_EQ(game.quit_requested, 1) << "ended only by the closed window";
        }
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

// Taps a frame apart from the first awake frame: each entry one press, then a frame up.
std::map<int, int> in_turn(std::initializer_list<int> presses, int from = kAwake + 1) {
    std::map<int, int> at;
    int n = from;
    for (int bits : presses) {
        at[n] = bits;
        n += 2;
    }
    return at;
}

// The trainer item: its difficulty menu, then the set-up with the stage and the pace.
TEST_F(SceneTitle, TrainerItemSetsUpATrainerPlay) {
    struct Row { const char* what; std::initializer_list<int> setup; int stage, speed; };
    const Row rows[] = {
        {"start at once: stage 1, full speed", {IN_A}, 1, 100},
        {"stage left from 1 wraps to 6, half speed", {IN_UP, IN_UP, IN_LEFT, IN_DOWN, IN_LEFT, IN_A}, 6, 50},
        {"stage 3 at three quarters", {IN_UP, IN_UP, IN_RIGHT, IN_RIGHT, IN_DOWN, IN_RIGHT, IN_A}, 3, 75},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
        // trainer item (down four, past the replay list), EASY (up from NORMAL), then the set-up's
        std::vector<int> presses = {IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_A, IN_UP, IN_A};
        presses.insert(presses.end(), r.setup.begin(), r.setup.end());
        std::map<int, int> at;
        int n = kAwake + 1;
        for (int b : presses) at[n] = b, n += 2;
        script(taps(at), 300);
        run_title();
        EXPECT_EQ(game.trainer, 1) << r.what;
        EXPECT_EQ(game.play_mode, PLAY_NORMAL) << r.what;
        EXPECT_EQ(game.difficulty, EASY) << r.what;
        EXPECT_EQ(game.stage, r.stage) << r.what;
        EXPECT_EQ(game.trainer_speed, r.speed) << r.what;
        EXPECT_EQ(game.quit_requested, 0) << r.what;
    }
    // Back from the set-up: the main menu, and the next play is no trainer's.
    game = GameSession{};
    latch_a = latch_up = latch_down = latch_left = latch_right = 0;
    script(taps(in_turn({IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_A, IN_A, IN_DOWN, IN_A})), 200);
    run_title();
    EXPECT_EQ(game.sub_screen, 0);
    EXPECT_EQ(game.trainer, 0);
}

// The first play ever asks once whether to see how to play; the answer is kept in the
// options file, and the next first play does not ask.
TEST_F(SceneTitle, FirstPlayOffersThePagesOnce) {
    options = default_options();
    const int asked = kAwake + 4;                  // new game, NORMAL: the offer opens
    // "show me", then X closes the pages at once and the play starts
    script(taps({{kAwake + 1, IN_A}, {kAwake + 3, IN_A}, {asked + 4, IN_A}, {asked + 10, IN_B}}), 300);
    run_title();
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
    EXPECT_EQ(game.quit_requested, 0);
    EXPECT_GT(presented, asked + 10) << "the offer and the pages took their frames";
    EXPECT_EQ(options.how_to_play_offered, 1);
    EXPECT_NE(read_file("options.txt").find("how_to_play_offered = yes"), std::string::npos);

    game = GameSession{};
    latch_a = 0;
    script(taps({{kAwake + 1, IN_A}, {kAwake + 3, IN_A}}), 300);
    run_title();
    EXPECT_EQ(presented, kAwake + 4) << "asked once only";
    EXPECT_EQ(game.stage, 1);
    options = default_options();
}

// The item on the main menu opens the pages; X closes them and the main menu is back.
TEST_F(SceneTitle, HowToPlayItemOpensThePagesAndComesBack) {
    int pages_seen = 0;
    watch = [&](int n) { if (n == kAwake + 22) pages_seen = presented; };
    // down five times to the item (past the replay list), open, two pages on, close with X held (it must not
    // open the options once the pages are gone), then down to the exit
    std::map<int, int> at = in_turn({IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_A, IN_RIGHT, IN_RIGHT});
    for (int n = kAwake + 18; n < kAwake + 26; n++) at[n] = IN_B;
    at[kAwake + 32] = IN_DOWN;
    at[kAwake + 34] = IN_A;
    script(taps(at), 300);
    run_title();
    EXPECT_GT(pages_seen, 0);
    EXPECT_EQ(game.quit_requested, 1) << "the exit item after the pages";
    EXPECT_EQ(game.escape_flag, 1);
    EXPECT_EQ(game.window_closed, 0);
}

// In the options, Escape while a key is awaited cancels the wait like Space and quits nothing;
// once let go, Escape quits again as everywhere.
TEST_F(SceneTitle, EscapeCancelsTheKeyWaitOnly) {
    const int fire_before = key_binding(BIND_FIRE);
    // from MUSIC VOLUME down five rows to FIRE KEY, wait for a key, Escape for a while, let go
    std::map<int, int> at = in_turn({IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_DOWN, IN_A}, 3);
    script([at](int n) {
        Held h;
        auto it = at.find(n);
        if (it != at.end()) h.bits = it->second;
        if (n >= 20 && n < 40) h.keys = INJECT_ESCAPE;
        if (n >= 60) h.keys = INJECT_ESCAPE;
        return h;
    }, 300);
    const int r = run_options_screen(nullptr);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(presented, 60) << "not at the first Escape, which cancelled the wait";
    EXPECT_EQ(key_binding(BIND_FIRE), fire_before);
}

// The full-screen row steps through the start-up question as the file keeps it.
TEST_F(SceneTitle, FullScreenRowStepsAskOnOff) {
    options = default_options();
    std::vector<int> seen;
    std::map<int, int> at = in_turn({IN_DOWN, IN_DOWN, IN_RIGHT, IN_RIGHT, IN_RIGHT, IN_LEFT, IN_B}, 3);
    int last = -2;
    watch = [&](int) {
        if (options.fullscreen != last) seen.push_back(last = options.fullscreen);
    };
    script(taps(at), 100);
    EXPECT_EQ(run_options_screen(nullptr), 0);
    EXPECT_EQ(seen, (std::vector<int>{FULLSCREEN_ASK, FULLSCREEN_ON, FULLSCREEN_OFF, FULLSCREEN_ASK, FULLSCREEN_OFF}));
    EXPECT_NE(read_file("options.txt").find("fullscreen = off"), std::string::npos);
    options = default_options();
    apply_options();
}

}  // namespace
}  // namespace frontend_test
