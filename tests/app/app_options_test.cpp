// The options: the file and its broken lines, key choices that refuse clashes and take effect
// in play, and the rule that no option changes a play.
#include "app/app.h"
#include "app/frontend_fixture.h"
#include "records/options.h"
#include "stage/state_checksum.h"
#include "platform/virtual_pads.h"
#include "scenes/scenes.h"

namespace frontend_test {
namespace {

// Runs short real stage plays under chosen options and boils each down to one checksum, so that
// two plays can be compared with a single equality. play_until drives the play through the
// fixture's script and watch hooks; TearDown puts the shared options back so that the next test
// starts from the defaults.
class AppOptions : public FrontEnd {
protected:
    // A stage-select play of stage 1 hashed when its own clock reaches `until` (a pause adds
    // presented frames, not play frames). bits_at gets the play's clock, keys_at the presented
    // frame; `key` is held on the keyboard throughout.
    uint32_t play_until(int until, std::function<int(int)> bits_at, std::function<int(int)> keys_at, int key = 0) {
        game = GameSession{};
        game.play_mode = PLAY_SELECT;
        game.stage = 1;
        uint32_t sum = 0;
        // The sum == 0 test makes this fire once, so frames presented while the play winds down
        // don't replace the checksum. If the clock stops short of `until`, the result stays 0,
        // which callers can test for.
        watch = [&](int) {
            if (game.stage_frame >= until && sum == 0) {
                sum = state_checksum();
                game.stage_over = 1;   // the play ends here, as if given up
                game.stage = 0;
            }
        };
        // The two inputs run on different clocks: while a pause holds stage_frame still, the pad
        // bits stay the same, but keys_at goes on counting and can end the pause. The cap of 4000
        // presented frames closes the window on a play that hangs.
        script([&](int n) { return Held{bits_at(game.stage_frame), keys_at(n)}; }, 4000);
        if (key) inject_key(key, 1);
        start_play();
        run_play_stages();
        if (key) inject_key(key, 0);
        // The hook holds references to this call's locals, so it must be gone before they are.
        watch = nullptr;
        return sum;
    }
    static int no_keys(int) { return 0; }
    // Fire is held throughout while the direction flips every 40 play frames: down for 0 to 39, up
    // for 40 to 79, then down again.
    static int weave_and_fire(int f) { return IN_A | ((f / 40) % 2 ? IN_UP : IN_DOWN); }

    void TearDown() override {
        options = default_options();
        apply_options();   // keys, buttons and volumes are process-wide: leave them as found
        FrontEnd::TearDown();
    }
};

TEST(OptionsFile, BrokenLinesAreSkippedAndTheRestRoundTrips) {
    const std::string text =
        "# a comment\n"
        "music_volume = 3\n"
        "this line has no equals sign\n"
        "effects_volume = 11\n"      // out of range: the default stays
        "= 4\n"
        "fullscreen = on\n"
        "window_scale=2\r\n"         // no spaces, a Windows line end
        "hit_marker = off\n"
        "key_fire = K\n"
        "key_special = no such key\n"
        "button_pause = back\n"
        "renderer = software\n"
        "volume_of_everything = 7\n"
        "music_volume = 2x\n"        // not a number: the 3 above stays
        "stick_dead_zone = 40\n"
        "stick_dead_zone = 80\n"     // beyond 60: the 40 above stays
        "pause_on_focus_loss = off\n"
        "rumble = sometimes\n"       // neither on nor off: the default stays
        "button_fire = righttrigger\n";
    Options o = default_options();
    parse_options(text, o);
    const Options d = default_options();
    EXPECT_EQ(o.music_volume, 3);
    EXPECT_EQ(o.effects_volume, d.effects_volume);
    EXPECT_EQ(o.fullscreen, FULLSCREEN_ON);
    EXPECT_EQ(o.window_scale, 2);
    EXPECT_EQ(o.hit_marker, 0);
    EXPECT_EQ(o.keys[BIND_FIRE], key_from_name("K"));
    EXPECT_EQ(o.keys[BIND_SPECIAL], d.keys[BIND_SPECIAL]);
    EXPECT_EQ(o.buttons[BIND_PAUSE], button_from_name("back"));
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(o.stick_dead_zone, 40);
    EXPECT_EQ(o.pause_on_focus_loss, 0);
    EXPECT_EQ(o.rumble, 1);
    EXPECT_EQ(o.buttons[BIND_FIRE], PAD_RIGHT_TRIGGER) << "a trigger can fire";

    Options again = default_options();
    parse_options(format_options(o), again);
    EXPECT_EQ(format_options(again), format_options(o));
}

TEST(OptionsFile, BoardAddressAndPlayerName) {
    const Options d = default_options();
    EXPECT_EQ(d.board_address, "") << "no board unless one is set: the game stays off the network";
    const struct {
        const char* text;
        const char* address;
        const char* name;
    } cases[] = {
        {"board_address = http://127.0.0.1:8032\nplayer_name =  Ace  \n", "http://127.0.0.1:8032", "Ace"},
        {"board_address = ftp://x\nplayer_name = 12345678901234567\n", "", "PLAYER"},   // both refused
        {"board_address = http://a:1\nboard_address =\n", "", "PLAYER"},                 // emptied again
        {"player_name = a\tb\n", "", "PLAYER"},
    };
    for (const auto& c : cases) {
        Options o = default_options();
        parse_options(c.text, o);
        EXPECT_EQ(o.board_address, c.address) << c.text;
        EXPECT_EQ(o.player_name, c.name) << c.text;
        Options again = default_options();
        parse_options(format_options(o), again);
        EXPECT_EQ(format_options(again), format_options(o));
    }
}

// The hit marker's sizes, with the older on/off meaning the middle size, and the line that
// remembers the offer of the pages on how to play.
TEST(OptionsFile, MarkerSizesAndTheFirstPlayOffer) {
    struct Row { const char* text; int marker, offered; };
    const Row rows[] = {
        {"hit_marker = large\n", HIT_MARKER_LARGE, 0},
        {"hit_marker = SMALL\n", HIT_MARKER_SMALL, 0},
        {"hit_marker = on\n", HIT_MARKER_MEDIUM, 0},
        {"hit_marker = off\n", HIT_MARKER_OFF, 0},
        {"hit_marker = huge\n", HIT_MARKER_MEDIUM, 0},   // unknown: the default stays
        {"how_to_play_offered = yes\n", HIT_MARKER_MEDIUM, 1},
        {"how_to_play_offered = perhaps\n", HIT_MARKER_MEDIUM, 0},
    };
    for (const Row& r : rows) {
        Options o = default_options();
        parse_options(r.text, o);
        EXPECT_EQ(o.hit_marker, r.marker) << r.text;
        EXPECT_EQ(o.how_to_play_offered, r.offered) << r.text;
        Options again = default_options();
        parse_options(format_options(o), again);
        EXPECT_EQ(again.hit_marker, r.marker) << r.text;
        EXPECT_EQ(again.how_to_play_offered, r.offered) << r.text;
    }
}

TEST(OptionsFile, ClashingOrFixedKeysFallBackToTheDefaults) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"key_fire = X\n", "fire on the special key"},
        {"key_pause = Space\n", "a key with a fixed job"},
        {"key_special = Up\n", "a direction"},
        {"button_fire = b\n", "fire on the special button"},
        {"button_special = dpup\n", "a d-pad direction"},
    };
    const Options d = default_options();
    for (const auto& c : cases) {
        Options o = default_options();
        parse_options(c.text, o);
        // Comparing the whole formatted text also shows that the refused line didn't move the
        // other binding in the clash.
        EXPECT_EQ(format_options(o), format_options(d)) << c.why;
    }
}

TEST_F(AppOptions, SavedToTheRecordsFolderAndReadBack) {
    load_options();
    EXPECT_EQ(format_options(options), format_options(default_options())) << "no file: the defaults";
    options.music_volume = 6;
    options.keys[BIND_PAUSE] = key_from_name("Tab");
    ASSERT_EQ(save_options(), 0);
    const std::string written = read_file("options.txt");
    EXPECT_NE(written.find("music_volume = 6"), std::string::npos);
    EXPECT_NE(written.find("key_pause = Tab"), std::string::npos);
    // Junk after the good lines must not cost the values already read.
    write_file("options.txt", written + "garbage\n\x01\x02\n");
    load_options();
    EXPECT_EQ(options.music_volume, 6);
    EXPECT_EQ(options.keys[BIND_PAUSE], key_from_name("Tab"));

    set_records_folder(nullptr);
    options.music_volume = 1;
    EXPECT_EQ(save_options(), -1) << "records off: nothing is written";
    load_options();
    // 10 is the default. It differs from both the 1 just set in memory and the 6 still in the
    // file, so it shows that loading resets the options without reading that file.
    EXPECT_EQ(options.music_volume, 10) << "records off: nothing is read";
    set_records_folder(".");
}

// "gamecontrollerdb.txt" beside the options teaches SDL the joysticks it does not know.
TEST_F(AppOptions, ControllerMappingsBesideTheOptionsAreLoaded) {
    pad_test::VirtualPads pads;
    const int stick = pads.plug(VIRTUAL_JOYSTICK);
    load_controller_mappings_file();
    EXPECT_EQ(controllers_connected(), 0) << "no file: SDL's own mappings, which do not know it";
    write_file("gamecontrollerdb.txt", std::string(virtual_pad_guid(pads.ids[stick])) + ",Stick,a:b0,b:b1,platform:Linux,\n");
    load_controller_mappings_file();
    EXPECT_EQ(controllers_connected(), 1);
}

TEST(OptionsKeys, AChoiceIsRefusedWhenTakenOrFixed) {
    Options o = default_options();
    const int k = key_from_name("K"), x = key_from_name("X"), p = key_from_name("P");
    // assign_key returns 1 when it takes the key and 0 when it refuses.
    EXPECT_EQ(assign_key(o, BIND_FIRE, x), 0) << "X is the special key";
    EXPECT_EQ(assign_key(o, BIND_FIRE, key_from_name("Escape")), 0);
    EXPECT_EQ(assign_key(o, BIND_FIRE, key_from_name("O")), 0) << "O opens the options";
    EXPECT_EQ(o.keys[BIND_FIRE], key_from_name("Z")) << "a refused choice changes nothing";
    EXPECT_EQ(assign_key(o, BIND_FIRE, k), 1);
    EXPECT_EQ(assign_key(o, BIND_FIRE, k), 1) << "the same key again is no clash";
    // K is refused here because fire took it two steps earlier; the order of these calls matters.
    EXPECT_EQ(assign_key(o, BIND_SPECIAL, k), 0);
    EXPECT_EQ(assign_key(o, BIND_PAUSE, p), 1);
    EXPECT_EQ(assign_button(o, BIND_SPECIAL, button_from_name("a")), 0) << "A is the fire button";
    EXPECT_EQ(assign_button(o, BIND_PAUSE, button_from_name("back")), 1);
    default_keys_and_buttons(o);
    EXPECT_EQ(format_options(o), format_options(default_options()));
}

TEST_F(AppOptions, NoOptionChangesThePlay) {
    const int kUntil = 420;
    const uint32_t plain = play_until(kUntil, weave_and_fire, no_keys);
    ASSERT_NE(plain, 0u);
    const int plain_frames = presented;

    // Every option at its other setting.
    options.music_volume = 0;
    options.effects_volume = 0;
    options.window_scale = 3;
    options.hit_marker = 0;
    assign_key(options, BIND_FIRE, key_from_name("K"));
    assign_key(options, BIND_PAUSE, key_from_name("Tab"));
    assign_button(options, BIND_FIRE, button_from_name("y"));
    options.stick_dead_zone = kMaxDeadZone;
    options.pause_on_focus_loss = 0;
    options.rumble = 0;
    apply_options();
    EXPECT_EQ(play_until(kUntil, weave_and_fire, no_keys), plain);

    // The hit marker on, and a pause in the middle with the options opened and left again.
    options = default_options();
    apply_options();
    auto pause_with_options = [](int n) {
        if (n == 300 || n == 400) return (int)INJECT_PAUSE;
        if (n >= 320 && n < 324) return (int)INJECT_OPTIONS;
        if (n >= 340 && n < 344) return (int)INJECT_SPACE;   // back out of the options
        return 0;
    };
    EXPECT_EQ(play_until(kUntil, weave_and_fire, pause_with_options), plain);
    EXPECT_GT(presented, plain_frames + 50) << "the pause and the options took frames of their own";
}

// What came with the trainer and the pages on how to play leaves a normal play alone: the same
// play hashes the same after the pages were looked through, after a trainer play, and with the
// new options at their other settings.
TEST_F(AppOptions, TrainerPagesAndNewOptionsLeaveANormalPlayAlone) {
    const int kUntil = 420;
    const uint32_t plain = play_until(kUntil, weave_and_fire, no_keys);
    ASSERT_NE(plain, 0u);

    // Every page turned (right six times), then closed with X.
    script([](int n) { return Held{n % 8 == 4 ? (n < 56 ? IN_RIGHT : IN_B) : 0, 0}; }, 200);
    ASSERT_EQ(run_how_to_play(nullptr), 0);
    EXPECT_LT(presented, 200) << "the pages closed";
    EXPECT_EQ(play_until(kUntil, weave_and_fire, no_keys), plain);

    // A trainer play taking hits before it.
    game = GameSession{};
    game.play_mode = PLAY_NORMAL;
    game.trainer = 1;
    game.trainer_speed = 50;
    game.stage = 1;
    watch = [](int) {
        if (game.stage_frame >= 2000) {
            game.stage_over = 1;
            game.stage = 0;
        }
    };
    script([](int) { return Held{}; }, 4000);
    start_play();
    run_play_stages();
    watch = nullptr;
    ASSERT_GT(game.trainer_hits, 0);
    EXPECT_EQ(play_until(kUntil, weave_and_fire, no_keys), plain);

    for (int marker : {HIT_MARKER_SMALL, HIT_MARKER_LARGE}) {
        options.hit_marker = marker;
        options.how_to_play_offered = 1;
        options.fullscreen = FULLSCREEN_ASK;
        apply_options();
        EXPECT_EQ(play_until(kUntil, weave_and_fire, no_keys), plain) << "marker " << marker;
    }
}

TEST_F(AppOptions, ARemappedFireKeyFiresInPlay) {
    const int kUntil = 240;
    // `bits` feeds the pad and `key` the keyboard, so the same action can be tried by either
    // route.
    auto play = [&](int bits, int key) { return play_until(kUntil, [bits](int) { return bits; }, no_keys, key); };
    const int k = key_from_name("K");
    const uint32_t by_pad = play(IN_A, 0);
    const uint32_t idle = play(0, 0);
    // If both sums were equal, the comparisons below could not tell firing from idling.
    ASSERT_NE(by_pad, idle) << "firing must show in the state";
    EXPECT_EQ(play(0, k), idle) << "K does nothing before it is the fire key";
    ASSERT_EQ(assign_key(options, BIND_FIRE, k), 1);
    // The new binding reaches the input code through this call; assign_key changes the options
    // alone.
    apply_options();
    EXPECT_EQ(play(0, k), by_pad) << "K fires once it is the fire key";
    EXPECT_EQ(play(0, key_from_name("Z")), idle) << "and Z no longer does";
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

TEST_F(AppOptions, ARemappedPauseKeyPauses) {
    const int p = key_from_name("P"), tab = key_from_name("Tab");
    // Reading a pause request also clears it, so this drops one left over from before the test.
    pause_requested();
    inject_key(p, 1);
    // The key is already up when the request is read: a press is remembered until then.
    inject_key(p, 0);
    EXPECT_EQ(pause_requested(), 1) << "P pauses by default";
    ASSERT_EQ(assign_key(options, BIND_PAUSE, tab), 1);
    apply_options();
    inject_key(p, 1);
    inject_key(p, 0);
    // The 1 read above was used up, so a 0 here speaks for this press of P alone.
    EXPECT_EQ(pause_requested(), 0) << "P no longer pauses";
    inject_key(tab, 1);
    inject_key(tab, 0);
    EXPECT_EQ(pause_requested(), 1) << "Tab does";
}

}  // namespace
}  // namespace frontend_test
