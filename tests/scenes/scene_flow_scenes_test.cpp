// The opening, dialogue, score screen, ending and demo: their lengths, skip rules, latches and
// music.
#include "app/frontend_fixture.h"
#include "records/options.h"
#include "platform/platform_fixtures.h"
#include "records/board_upload.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace frontend_test {
namespace {

using SceneScenes = FrontEnd;

// Runs each scene against scripted input and checks how many frames it presents, which music it
// leaves set and what it does to the global session. A script maps a frame number to the buttons
// held and any injected key; the scene then runs to its own end, and the fixture's frame count is
// compared with the expected length. Where a skip moves the scene's clock, a per-frame watch
// records stage_frame so the jump itself can be checked. Tests that loop over rows of whole scenes
// reset the session for each row, since flags and counts would otherwise carry over.
std::function<Held(int)> tap_a_at(std::vector<int> frames) {
    // The frame list is captured by value because the returned function outlives the parameter.
    return [frames](int n) {
        for (int f : frames)
            if (n == f) return Held{IN_A, 0};
        return Held{};
    };
}
// A is down from the very first frame and never released, so a scene that asks for a fresh press
// must not react to it.
std::function<Held(int)> hold_a() { return [](int) { return Held{IN_A, 0}; }; }
// A and B stay held throughout, so an exit on the given frame has to come from the injected Escape
// and not from the buttons.
std::function<Held(int)> escape_at(int frame) {
    return [frame](int n) { return Held{IN_A | IN_B, n == frame ? INJECT_ESCAPE : 0}; };
}

// ---- opening ------------------------------------------------------------------------------

TEST_F(SceneScenes, OpeningLengthAndSkips) {
    // A skip adds no closing frames here: a press at frame 700 gives exactly 700 presented.
    struct Row { const char* what; std::function<Held(int)> input; int frames; bool escaped; };
    const Row rows[] = {
        {"untouched: 1500 frames", [](int) { return Held{}; }, 1500, false},
        {"A held from the last play does not skip", hold_a(), 1500, false},
        {"a fresh press skips at once", tap_a_at({700}), 700, false},
        {"a fresh press in the last section", tap_a_at({1450}), 1450, false},
        {"Escape leaves the program", escape_at(100), 100, true},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        script(r.input);
        run_opening();
        EXPECT_EQ(presented, r.frames) << r.what;
        EXPECT_EQ(game.escape_flag, r.escaped ? 1 : 0) << r.what;
        // The title music keeps playing into the title.
        EXPECT_EQ(scene_music_set, MUSIC_TITLE) << r.what;
        EXPECT_EQ(music_current, 0) << r.what;
    }
}

// ---- dialogue -----------------------------------------------------------------------------

TEST_F(SceneScenes, DialogueStripChoice) {
    // The pilot, speaker 0, chooses by partners alive, and a partner by the talk count. In the
    // final stage a pilot with 4 alive gets strips 9 and 10, with none 11 and 12, with 2 alive 13
    // and 14. A second value of 0 goes with the stages that expect a single strip.
    struct Row { const char* what; int stage, speaker, alive, count, first, second; };
    const Row rows[] = {
        {"pilot, stage 2, all alive", 2, 0, 4, 1, 0, 0},
        {"pilot, stage 2, a partner lost", 2, 0, 3, 1, 1, 0},
        {"pilot, stage 3", 3, 0, 0, 5, 2, 0},
        {"pilot, stage 4, all alive", 4, 0, 4, 1, 5, 0},
        {"pilot, stage 4, some lost", 4, 0, 2, 1, 6, 0},
        {"pilot, stage 5, all alive", 5, 0, 4, 1, 7, 0},
        {"pilot, stage 5, some lost", 5, 0, 1, 1, 8, 0},
        {"pilot, final stage, all alive", 6, 0, 4, 1, 9, 10},
        {"pilot, final stage, none alive", 6, 0, 0, 1, 11, 12},
        {"pilot, final stage, some alive", 6, 0, 2, 1, 13, 14},
        {"partner, stage 3, first talk", 3, 2, 4, 1, 2, 0},
        {"partner, stage 3, second talk", 3, 2, 4, 2, 1, 0},
        {"partner, final stage, c = 2", 6, 1, 4, 2, 6, 7},
        {"partner, final stage, c = 3", 6, 1, 4, 3, 8, 9},
        {"partner, final stage, c = 4", 6, 4, 4, 4, 8, 9},
        {"partner, final stage, c = 5", 6, 3, 4, 5, 10, 11},
        // Stages 2, 4 and 5: strips 0, 3, 4, 5 by the partner's talk count.
        {"partner, stage 2, first talk", 2, 1, 4, 1, 0, 0},
        {"partner, stage 4, second talk", 4, 1, 4, 2, 3, 0},
        {"partner, stage 5, third talk", 5, 1, 4, 3, 4, 0},
        {"partner, stage 5, many talks", 5, 1, 4, 40, 5, 0},
    };
    for (const Row& r : rows) {
        DialogueStrips s = choose_dialogue_strips(r.stage, r.speaker, r.alive, r.count);
        EXPECT_EQ(s.first, r.first) << r.what;
        EXPECT_EQ(s.second, r.second) << r.what;
    }
}

// Fills partners from number 1 upward: an argument of 2 gives 36, 36, 0, 0. Entry 0 is left as it
// was.
void set_partners_alive(int alive) {
    for (int p = 1; p <= 4; p++) game.partner_hp[p] = p <= alive ? 36 : 0;
}

TEST_F(SceneScenes, DialogueInStageSelectOnlyCountsTheTalk) {
    game.play_mode = PLAY_SELECT;
    game.stage = 4;
    game.docked_partner = PARTNER_THUNDER;
    script(hold_a());
    run_dialogue();
    // Not one frame is shown in this mode, yet the talk must still be counted, because the count
    // decides which strip a partner speaks next.
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(game.talk_count[PARTNER_THUNDER], 1);
}

TEST_F(SceneScenes, DialogueUntouchedRunsItsFullLength) {
    game.stage = 3;
    game.docked_partner = PARTNER_NONE;
    set_partners_alive(4);
    script([](int) { return Held{}; });
    run_dialogue();
    EXPECT_EQ(presented, 1801);   // 1800 frames and the closing black frame
    // A talk without a docked partner is counted too, under PARTNER_NONE, so that value must stay
    // a valid index into talk_count.
    EXPECT_EQ(game.talk_count[PARTNER_NONE], 1);
    EXPECT_EQ(scene_music_set, MUSIC_DIALOGUE0);
}

// Before the final stage: presses in the first 16 frames (and A held from the stage) are
// ignored; the first fresh press jumps to just before the second strip, which brings the
// warning music; the next closes the scene.
TEST_F(SceneScenes, DialogueSkipsOnlyAfterItsOpeningBars) {
    game.stage = 6;
    game.docked_partner = PARTNER_NONE;
    set_partners_alive(4);
    std::vector<int> clock;
    // Entry n - 1 holds the scene clock as seen on frame n, which is why the checks below index
    // one lower than the frame they speak of.
    watch = [&](int) { clock.push_back(game.stage_frame); };
    script([](int n) {
        // A is up on frames 12 and 14, which makes the presses at 13 and 15 truly fresh; they are
        // ignored for being early, not for being held.
        if (n < 12) return Held{IN_A, 0};               // held from the stage
        if (n == 13 || n == 15) return Held{IN_A, 0};   // fresh presses, still too early
        if (n == 30 || n == 40) return Held{IN_A, 0};
        return Held{};
    });
    run_dialogue();
    // Stops the test here if the scene ended too soon, since clock[40] below needs 41 entries.
    ASSERT_GE(clock.size(), 41u);
    for (int n = 1; n <= 30; n++) EXPECT_EQ(clock[n - 1], n) << "frame " << n;
    EXPECT_EQ(clock[30], 899);   // the press read after frame 30
    EXPECT_EQ(scene_music_set, MUSIC_DEMO);
    EXPECT_EQ(music_current, 1);   // the warning
    EXPECT_EQ(clock[40], 1784);    // the second press: the closing bars
    // Frame 41 shows clock 1784, 16 more frames bring it to 1800, and the closing black frame
    // makes 58.
    EXPECT_EQ(presented, 41 + 16 + 1);
}

TEST_F(SceneScenes, DialogueEscapeEndsThePlay) {
    game.stage = 2;
    script(escape_at(50));
    run_dialogue();
    EXPECT_EQ(game.escape_flag, 1);
    // Escape also clears the stage, and the scene stops on the frame of the key with no closing
    // bars or black frame.
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(presented, 50);
}

// ---- score screen -------------------------------------------------------------------------

TEST_F(SceneScenes, ScoreScreenLastsTwoHundredFramesWhateverIsPressed) {
    // The talk counts 6 and 5 sit on either side of the close and new partner cases, and both must
    // last equally long. A music value of -1 means that no piece was started, although the
    // game-over set is still the one selected.
    struct Row { const char* what; int result; int partner; int talks; int music; };
    const Row rows[] = {
        {"game over plays its music", RESULT_GAME_OVER, 0, 0, 0},
        {"all clear stays quiet", RESULT_ALL_CLEAR, 0, 0, -1},
        {"all clear with a close partner", RESULT_ALL_CLEAR, 2, 6, -1},
        {"all clear with a new partner", RESULT_ALL_CLEAR, 2, 5, -1},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        game.result = r.result;
        game.docked_partner = r.partner;
        game.talk_count[r.partner] = static_cast<int16_t>(r.talks);
        // The buttons are let go on every third frame, so fresh presses keep coming, and Space is
        // injected on every seventh. A screen that could be skipped by either would end early.
        script([](int n) { return Held{(n % 3) ? IN_A | IN_B | IN_UP : 0, n % 7 == 0 ? INJECT_SPACE : 0}; });
        run_score_screen();
        EXPECT_EQ(presented, 200) << r.what;
        EXPECT_EQ(scene_music_set, MUSIC_GAME_OVER) << r.what;
        EXPECT_EQ(music_current, r.music) << r.what;
    }
    game = GameSession{};
    game.result = RESULT_GAME_OVER;
    script(escape_at(20));
    run_score_screen();
    EXPECT_EQ(presented, 20);
    EXPECT_EQ(game.escape_flag, 1);
}

// With a score board set, fire on the score screen of a finished normal play uploads it and the
// screen waits for the verdict; without one, or for a replay, nothing is sent and it lasts 200
// frames. The board here refuses every connection (port 1), so the verdict is "not uploaded".
TEST_F(SceneScenes, ScoreScreenUploadsAFinishedPlayOnlyToASetBoard) {
    struct Row { const char* what; const char* board; int mode; bool uploads; };
    const Row rows[] = {
        {"no board: fire does nothing", "", PLAY_NORMAL, false},
        {"a replay is not uploaded", "http://127.0.0.1:1", PLAY_REPLAY, false},
        {"a stage-select play is not uploaded", "http://127.0.0.1:1", PLAY_SELECT, false},
        {"a normal play is", "http://127.0.0.1:1", PLAY_NORMAL, true},
    };
    // The options are global and each row overwrites the board address, so they are saved here and
    // restored after the loop.
    const Options saved = options;
    for (const Row& r : rows) {
        game = GameSession{};
        game.result = RESULT_GAME_OVER;
        game.play_mode = r.mode;
        options.board_address = r.board;
        // The upload status outlives a single screen, so rows that must send nothing compare with
        // the state found beforehand instead of a fixed value.
        const UploadStatus before = board_upload_status();
        script(tap_a_at({30}));
        run_score_screen();
        const UploadStatus after = board_upload_status();
        if (!r.uploads) {
            EXPECT_EQ(presented, 200) << r.what;
            EXPECT_EQ(after.state, before.state) << r.what;
            continue;
        }
        EXPECT_EQ(after.state, UPLOAD_FAILED) << r.what;
        EXPECT_NE(after.message.find("cannot reach"), std::string::npos) << after.message;
        // The press comes at frame 30 and the verdict stays for 300 more, five seconds at 60
        // frames a second. This is a lower bound because the time the connection takes to fail
        // varies.
        EXPECT_GE(presented, 30 + 300) << "the verdict stays five seconds";
    }
    options = saved;
}

// ---- ending -------------------------------------------------------------------------------

TEST_F(SceneScenes, EndingSkipNeedsAFreshPressAfterFrameThirty) {
    // A must have been seen released before it can count, and nothing counts until frame 31. A
    // button held from the stage therefore never skips, while one pressed at frame 25 and still
    // down takes effect at 31. A tap that ends by frame 30 is lost.
    struct Row { const char* what; std::function<Held(int)> input; int frames; };
    const Row rows[] = {
        {"untouched: 1300 frames", [](int) { return Held{}; }, 1300},
        {"A held from the last stage never skips", hold_a(), 1300},
        {"a press in the first 30 frames does nothing", tap_a_at({10, 20, 30}), 1300},
        {"a fresh press after frame 30 skips", tap_a_at({10, 45}), 45},
        {"pressed early and held on: skips at frame 31", [](int n) { return Held{n >= 25 && n < 60 ? IN_A : 0, 0}; }, 31},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        script(r.input);
        run_ending();
        EXPECT_EQ(presented, r.frames) << r.what;
        EXPECT_EQ(scene_music_set, MUSIC_TITLE) << r.what;
    }
}

// ---- demo ---------------------------------------------------------------------------------

// The cue is counted by its sound: a short WAV stands in for "data/gogohcome.wav".
class SceneDemo : public FrontEnd {
protected:
    // The base set-up comes first because it provides the directory, and the WAV must be written
    // before the catalogue is loaded or there would be no cue to detect.
    void SetUp() override {
        FrontEnd::SetUp();
        platform_test::write_bytes(dir + "/gogohcome.wav", platform_test::wav_bytes(50));
        load_sound_catalogue();
        watch = [this](int) {
            bool playing = sound_playing(se_handle[32]) != 0;
            // Counts the change from silent to playing, so a cue that sounds over many frames
            // still counts once.
            if (playing && !was_playing) cues++;
            was_playing = playing;
            clock.push_back(game.stage_frame);
        };
    }
    int cues = 0;
    bool was_playing = false;
    std::vector<int> clock;
};

TEST_F(SceneDemo, LengthCueAndSkips) {
    // A clock_after_press of -1 means there is no jump to check. The first-picture row adds up as
    // 101 frames up to the jump, 776 to take the clock from 474 to 1250, and one black frame, 878
    // in all. The later press gives 901 + 16 + 1 = 918, as 1234 is 16 short of 1250.
    struct Row { const char* what; std::function<Held(int)> input; int frames; int clock_after_press; };
    const Row rows[] = {
        {"untouched: 1250 frames and the last black one", [](int) { return Held{}; }, 1251, -1},
        {"presses near a section's start or the end are not taken", tap_a_at({5, 480, 495, 1240}), 1251, -1},
        // Read after frame 100 (clock 101): the first picture closes over its last 16 frames
        // and the demo goes on with the second.
        {"a press in the first picture", tap_a_at({100}), 101 + (1250 - 474) + 1, 474},
        // Read after frame 900: the demo closes within 16 frames.
        {"a press in a later picture", tap_a_at({900}), 901 + 16 + 1, 1234},
    };
    for (const Row& r : rows) {
        game = GameSession{};
        // One fixture object serves all the rows, so its counters and clock are cleared by hand;
        // otherwise the second row would see two cues.
        cues = 0;
        was_playing = false;
        clock.clear();
        // Starts from a different music set, so that finding MUSIC_DEMO afterwards proves this run
        // selected it and not the row before.
        scene_music_set = MUSIC_STAGE5;
        script(r.input);
        run_demo();
        EXPECT_EQ(presented, r.frames) << r.what;
        // The cue must sound exactly once even when a press jumps the clock from the first picture
        // to 474.
        EXPECT_EQ(cues, 1) << r.what;
        EXPECT_EQ(scene_music_set, MUSIC_DEMO) << r.what;
        EXPECT_EQ(music_current, 2) << r.what;
        if (r.clock_after_press >= 0) {
            // Picks the first frame shown after the press, 101 or 901, from the expected clock
            // value. A new row with a press at another frame needs its own case here.
            int pressed_frame = r.clock_after_press == 474 ? 101 : 901;
            EXPECT_EQ(clock[pressed_frame - 1], r.clock_after_press) << r.what;
        }
    }
}

}  // namespace
}  // namespace frontend_test
