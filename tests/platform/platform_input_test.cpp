// Input bits from the pad, keyboard and mouse; recording; latches; the end of a frame.
#include <gtest/gtest.h>

#include "core/frame.h"
#include "core/game_session.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/platform_fixtures.h"
#include "core/sound.h"
#include "records/records.h"

using namespace platform_test;

namespace {

class PlatformInput : public HeadlessKit {
protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        saved = game;
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
    }
    void TearDown() override {
        set_injected_input(0, 0);
        game = saved;
        HeadlessKit::TearDown();
    }
    GameSession saved;
};

constexpr int kCentred[4] = {-1, -1, -1, -1};

}  // namespace

// Hat angles in hundredths of a degree; the first hat that is not centred decides, hat 3 only
// standing in for hat 2; digital flags add their own direction; bits already set stay set.
TEST(PlatformPad, HatAndDigitalDirections) {
    struct Case {
        int r;
        int hats[4];
        PadDigital digital;
        int expect;
        const char* what;
    } cases[] = {
        {0, {-1, -1, -1, -1}, {}, 0, "centred"},
        {0, {0, -1, -1, -1}, {}, IN_UP, "up"},
        {0, {4500, -1, -1, -1}, {}, IN_UP | IN_RIGHT, "up-right diagonal"},
        {0, {13500, -1, -1, -1}, {}, IN_DOWN | IN_RIGHT, "down-right"},
        {0, {22500, -1, -1, -1}, {}, IN_DOWN | IN_LEFT, "down-left"},
        {0, {31500, -1, -1, -1}, {}, IN_UP | IN_LEFT, "up-left"},
        {0, {9000, 27000, -1, -1}, {}, IN_RIGHT, "hat 0 speaks first"},
        {0, {-1, 18000, 0, -1}, {}, IN_DOWN, "then hat 1"},
        {0, {-1, -1, 27000, 0}, {}, IN_LEFT, "hat 2 before hat 3"},
        {0, {-1, -1, -1, 9000}, {}, IN_RIGHT, "hat 3 when hat 2 is centred"},
        {0, {1000, -1, -1, -1}, {}, 0, "an angle between the eight is nothing"},
        {0, {-1, -1, -1, -1}, {1, 0, 1, 0}, IN_UP | IN_LEFT, "digital up and left"},
        {0, {18000, -1, -1, -1}, {1, 0, 0, 0}, IN_UP | IN_DOWN, "digital and hat together"},
        {IN_A | IN_RIGHT, {27000, -1, -1, -1}, {}, IN_A | IN_RIGHT | IN_LEFT, "keyboard bits kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(add_pad_directions(c.r, c.hats, c.digital), c.expect) << c.what;
    EXPECT_EQ(add_pad_directions(0, kCentred, PadDigital{}), 0);
}

// Buttons 3..8 are all the special during play, but keep their own bits in menus.
TEST_F(PlatformInput, PlayFoldsExtraButtonsIntoSpecial) {
    struct Case {
        int pad;
        int play, menu;
        const char* what;
    } cases[] = {
        {IN_A | IN_B, IN_A | IN_B, IN_A | IN_B, "Z and X together"},
        {IN_C, IN_C | IN_B, IN_C, "C alone"},
        {IN_D, IN_D | IN_B, IN_D, "A alone"},
        {256, 256 | IN_B, 256, "S (button 5)"},
        {2048 | IN_LEFT, 2048 | IN_B | IN_LEFT, 2048 | IN_LEFT, "W (button 8) while moving"},
        {IN_UP | IN_RIGHT, IN_UP | IN_RIGHT, IN_UP | IN_RIGHT, "directions only"},
    };
    game.play_mode = PLAY_SELECT;
    for (const auto& c : cases) {
        set_injected_input(c.pad, 0);
        EXPECT_EQ(read_play_input(), c.play) << c.what;
        EXPECT_EQ(read_menu_input(), c.menu) << c.what;
    }
}

// A menu acts once per press; a key held at start-up does nothing until let go.
TEST_F(PlatformInput, MenuPressIsEdgeTriggered) {
    std::vector<int> presses;
    const int held[] = {IN_A, IN_A, IN_A, 0, IN_A, IN_A | IN_B, IN_B, 0, IN_B};
    for (int bits : held) presses.push_back(menu_pressed(bits, IN_A) * 10 + menu_pressed(bits, IN_B));
    EXPECT_EQ(presses, (std::vector<int>{10, 0, 0, 0, 10, 1, 0, 0, 1}));

    latch_a = 0;
    set_injected_input(IN_A | IN_DOWN, 0);
    set_latches_from_held_input();
    EXPECT_EQ(latch_a, 1);
    EXPECT_EQ(latch_down, 1);
    EXPECT_EQ(latch_up, 0);
    EXPECT_EQ(menu_pressed(read_menu_input(), IN_A), 0) << "held since start-up";
    set_injected_input(0, 0);
    EXPECT_EQ(menu_pressed(read_menu_input(), IN_A), 0);
    set_injected_input(IN_A, 0);
    EXPECT_EQ(menu_pressed(read_menu_input(), IN_A), 1);
}

namespace {
std::vector<int> hook_frames;
void record_frame(int frame) { hook_frames.push_back(frame); }
}  // namespace

// Headless frames tick the virtual clock, the cool-downs and the frame hook; a closed window
// ends the frame with -1 and the session values that stop every loop.
TEST_F(PlatformInput, EndFrameClockHookAndClose) {
    hook_frames.clear();
    set_frame_hook(record_frame);
    se_wait[5] = 2;
    int start = now_ms();
    for (int f = 0; f < 60; f++) ASSERT_EQ(end_frame(), 0);
    EXPECT_EQ(now_ms() - start, 1000);
    EXPECT_EQ(last_frame_ms, now_ms());
    EXPECT_EQ(se_wait[5], 0);
    ASSERT_EQ(hook_frames.size(), 60u);
    EXPECT_EQ(hook_frames.front(), 1);
    EXPECT_EQ(hook_frames.back(), 60);

    set_injected_input(0, INJECT_ESCAPE | INJECT_PAUSE);
    EXPECT_EQ(key_down(KEY_ESCAPE), 1);
    EXPECT_EQ(key_down(KEY_SPACE), 0);
    EXPECT_EQ(pause_requested(), 1);
    EXPECT_EQ(pause_requested(), 0) << "once per press";
    set_injected_input(0, INJECT_PAUSE);
    EXPECT_EQ(pause_requested(), 0) << "still the same press";

    game.stage = 3;
    game.docked_partner = 2;
    game.special_ready = 1;
    game.death_timer = 0;
    inject_window_close();
    EXPECT_EQ(end_frame(), -1);
    EXPECT_EQ(end_frame(), -1) << "stays closed";
    EXPECT_EQ(hook_frames.size(), 60u) << "nothing presented after the close";
    EXPECT_EQ(game.window_closed, 1);
    EXPECT_EQ(game.stage_over, 1);
    EXPECT_EQ(game.quit_requested, 1);
    EXPECT_EQ(game.death_timer, 1);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.docked_partner, 0);
    EXPECT_EQ(game.special_ready, 0);
    set_frame_hook(nullptr);
}

namespace {
std::string hook_shot_path;
void shoot_frame(int) { save_screenshot(hook_shot_path.c_str()); }
}  // namespace

// The runner takes its screenshots from the frame hook: they must hold the frame just shown,
// not the cleared buffer of the next one.
TEST_F(PlatformInput, FrameHookSeesThePresentedPicture) {
    hook_shot_path = dir.file("hook.png");
    set_frame_hook(shoot_frame);
    draw_box(100, 100, 199, 199, make_color(0, 255, 0), 1);
    ASSERT_EQ(end_frame(), 0);
    set_frame_hook(nullptr);
    int w = 0, h = 0;
    std::vector<Rgba> pixels;
    ASSERT_TRUE(read_png(hook_shot_path, w, h, pixels));
    ASSERT_EQ(w, 640);
    const Rgba& p = pixels[size_t(150 * w + 150)];
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 0);
}

// Losing the window's focus asks for a pause, unless the player turned that off.
TEST_F(PlatformInput, FocusLossPausesUnlessTurnedOff) {
    pause_requested();
    inject_focus_loss();
    EXPECT_EQ(pause_requested(), PAUSE_FOCUS_LOST);
    set_pause_on_focus_loss(0);
    inject_focus_loss();
    EXPECT_EQ(pause_requested(), PAUSE_NONE);
    set_pause_on_focus_loss(1);
}
