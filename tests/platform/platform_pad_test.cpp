// Controllers, with SDL's virtual pads standing in for hardware: styles by maker, the stick's
// dead zone and hysteresis, the d-pad, two pads, plugging and unplugging, triggers, rumble and
// mappings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game_session.h"
#include "core/prompts.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/platform_fixtures.h"
#include "platform/virtual_pads.h"

using namespace platform_test;
using pad_test::VirtualPads;

namespace {

class PlatformPads : public HeadlessKit {
protected:
    void TearDown() override {
        pads.unplug_all();
        set_stick_dead_zone(25);
        set_rumble(1);
        for (int a = 0; a < BIND_COUNT; a++) set_button_binding(a, default_button_binding(a));
        HeadlessKit::TearDown();
    }
    VirtualPads pads;
};

}  // namespace

// The stick's dead zone is a circle; beyond it the eight directions, each kept until the
// stick is well past the middle between it and the next (y grows downwards; 32767 is full).
TEST(PlatformStick, DeadZoneAndEightDirectionsWithHysteresis) {
    const int full = 32767;
    struct Case {
        int x, y, zone, previous, expect;
        const char* what;
    } cases[] = {
        {0, 0, 25, 0, 0, "centred"},
        {7000, 0, 25, 0, 0, "inside a quarter's dead zone"},
        {5000, 5000, 25, 0, 0, "a diagonal inside the circle (7071 from the middle, the zone 8191)"},
        {5000, 5000, 20, 0, IN_DOWN | IN_RIGHT, "the same diagonal past a fifth's circle (6553)"},
        {9000, 0, 25, 0, IN_RIGHT, "just past it"},
        {9000, 0, 30, 0, 0, "a wider zone swallows it"},
        {-full, 0, 25, 0, IN_LEFT, "full left"},
        {0, -full, 25, 0, IN_UP, "full up"},
        {0, full, 25, 0, IN_DOWN, "full down"},
        {full, full, 25, 0, IN_DOWN | IN_RIGHT, "full down-right"},
        {-full, -full, 25, 0, IN_UP | IN_LEFT, "full up-left"},
        // 25 degrees above right: past the middle (22.5) but within the held direction's reach
        {29697, -13848, 25, 0, IN_RIGHT | IN_UP, "25 degrees from nothing held: the diagonal"},
        {29697, -13848, 25, IN_RIGHT, IN_RIGHT, "25 degrees with right held: stays right"},
        {29697, -13848, 25, IN_RIGHT | IN_UP, IN_RIGHT | IN_UP, "25 degrees with the diagonal held: stays"},
        {31497, -9032, 25, IN_RIGHT | IN_UP, IN_RIGHT | IN_UP, "16 degrees: the diagonal still holds (29 off)"},
        {32667, -2856, 25, IN_RIGHT | IN_UP, IN_RIGHT, "5 degrees: the diagonal lets go"},
        {26509, -19260, 25, IN_RIGHT, IN_RIGHT | IN_UP, "36 degrees: right lets go"},
        {7800, 0, 25, IN_RIGHT, IN_RIGHT, "just inside the zone while held: kept"},
        {7000, 0, 25, IN_RIGHT, 0, "well inside: let go"},
    };
    for (const auto& c : cases) EXPECT_EQ(stick_directions(c.x, c.y, c.zone, c.previous), c.expect) << c.what;
}

// Each maker's pad is told apart by its ids, and the hints name its buttons as printed on it;
// the keyboard's names come back with the next key press.
TEST_F(PlatformPads, StyleByMakerNamesTheButtons) {
    struct Case {
        int style;
        const char* fire;
        const char* special;
        const char* pause;
    } cases[] = {
        {STYLE_XBOX, "A", "B", "MENU"},
        {STYLE_PLAYSTATION, "CROSS", "CIRCLE", "OPTIONS"},
        {STYLE_NINTENDO, "B", "A", "+"},
        {STYLE_OTHER_PAD, "A", "B", "START"},
    };
    for (const auto& c : cases) {
        const int pad = pads.plug(c.style);
        EXPECT_EQ(input_style(), c.style) << "a pad just plugged in names its buttons";
        EXPECT_EQ(prompt_label(PROMPT_FIRE), c.fire);
        EXPECT_EQ(prompt_label(PROMPT_SPECIAL), c.special);
        EXPECT_EQ(prompt_label(PROMPT_PAUSE), c.pause);
        inject_key(key_binding(BIND_FIRE), 1);
        inject_key(key_binding(BIND_FIRE), 0);
        EXPECT_EQ(input_style(), STYLE_KEYBOARD);
        EXPECT_EQ(prompt_label(PROMPT_FIRE), "Z");
        pads.press(pad, PAD_SOUTH);
        pump_messages();
        EXPECT_EQ(input_style(), c.style) << "a button press brings the pad's names back";
        pads.release(pad, PAD_SOUTH);
        pads.unplug(pad);
        pump_messages();
        EXPECT_EQ(input_style(), STYLE_KEYBOARD) << "no pad left";
        pause_requested();
    }
}

// The stick and the d-pad both steer, each alone and together; fire and special come from
// their bound buttons; a press is seen by the very next read after a pump.
TEST_F(PlatformPads, StickAndDpadBothSteer) {
    const int pad = pads.plug(STYLE_XBOX);
    struct Case {
        int dpad;           // PadButton held, or 0
        int x, y;           // the left stick
        int buttons;        // PadButtons held (one)
        int expect;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, 0, "nothing"},
        {PAD_DPAD_LEFT, 0, 0, 0, IN_LEFT, "d-pad left"},
        {0, 32767, 0, 0, IN_RIGHT, "stick right"},
        {0, -30000, -30000, 0, IN_LEFT | IN_UP, "stick up-left"},
        {PAD_DPAD_DOWN, 32767, 0, 0, IN_DOWN | IN_RIGHT, "d-pad down with the stick right"},
        {0, 4000, 3000, 0, 0, "stick resting inside its dead zone"},
        {0, 0, 0, PAD_SOUTH, IN_A, "fire"},
        {0, 0, 0, PAD_EAST, IN_B, "special"},
        {0, 0, 0, PAD_WEST, IN_C, "button 3"},
        {0, 0, 0, PAD_START, 0, "pause is no input bit"},
    };
    for (const auto& c : cases) {
        if (c.dpad) pads.press(pad, c.dpad);
        if (c.buttons) pads.press(pad, c.buttons);
        pads.stick(pad, c.x, c.y);
        EXPECT_EQ(pads.bits(), c.expect) << c.what;
        if (c.dpad) pads.release(pad, c.dpad);
        if (c.buttons) pads.release(pad, c.buttons);
        pads.stick(pad, 0, 0);
        EXPECT_EQ(pads.bits(), 0) << c.what << ", let go";
    }
    pause_requested();
}
