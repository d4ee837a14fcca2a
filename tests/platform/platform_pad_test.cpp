// Controllers, with SDL's virtual pads standing in for hardware: styles by maker, the stick's
// dead zone and hysteresis, the d-pad, two pads, plugging and unplugging, triggers, rumble and
// mappings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/game_session.h"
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
        {STYLE_PLAYSTATION, "CROSS", "CIRCLE", "OPTIONS BUTTON"},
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

// Two pads at once both steer and fire; pulling one out asks for a pause and leaves the other
// working, and the hints follow the pad still in hand.
TEST_F(PlatformPads, TwoPadsMergeAndOneUnpluggedAsksForAPause) {
    const int first = pads.plug(STYLE_XBOX);
    const int second = pads.plug(STYLE_PLAYSTATION);
    EXPECT_EQ(controllers_connected(), 2);
    EXPECT_EQ(pause_requested(), PAUSE_NONE) << "plugging in never pauses";
    pads.press(first, PAD_SOUTH);
    pads.press(second, PAD_DPAD_LEFT);
    EXPECT_EQ(pads.bits(), IN_A | IN_LEFT);
    pads.press(first, PAD_SOUTH, false);
    pads.press(first, PAD_NORTH);   // to make the first pad the one in hand
    pads.bits();
    EXPECT_EQ(input_style(), STYLE_XBOX);
    pads.unplug(first);
    EXPECT_EQ(pads.bits(), IN_LEFT) << "the other pad goes on steering";
    EXPECT_EQ(controllers_connected(), 1);
    EXPECT_EQ(pause_requested(), PAUSE_PAD_UNPLUGGED);
    EXPECT_EQ(pause_requested(), PAUSE_NONE) << "asked once";
    EXPECT_EQ(input_style(), STYLE_PLAYSTATION) << "the hints name the pad left";
    pads.unplug(second);
    EXPECT_EQ(pads.bits(), 0);
    EXPECT_EQ(pause_requested(), PAUSE_PAD_UNPLUGGED);
    EXPECT_EQ(input_style(), STYLE_KEYBOARD);
}

// The triggers are buttons once pressed past half way: the options screen learns them, and a
// trigger given fire or pause does that job.
TEST_F(PlatformPads, TriggersCountAsButtons) {
    const int pad = pads.plug(STYLE_XBOX);
    take_pressed_button();
    virtual_pad_axis(pads.ids[pad], 5, 12000);   // a light touch of the right trigger
    EXPECT_EQ(pads.bits(), 0);
    EXPECT_EQ(take_pressed_button(), 0);
    pads.press(pad, PAD_RIGHT_TRIGGER);
    pads.bits();
    EXPECT_EQ(take_pressed_button(), PAD_RIGHT_TRIGGER);
    EXPECT_EQ(button_name(PAD_RIGHT_TRIGGER), std::string("righttrigger"));
    EXPECT_EQ(pad_button_label(PAD_RIGHT_TRIGGER, STYLE_PLAYSTATION), "R2");
    EXPECT_EQ(pad_button_label(PAD_LEFT_TRIGGER, STYLE_NINTENDO), "ZL");
    set_button_binding(BIND_FIRE, PAD_RIGHT_TRIGGER);
    EXPECT_EQ(pads.bits(), IN_A);
    pads.release(pad, PAD_RIGHT_TRIGGER);
    EXPECT_EQ(pads.bits(), 0);
    set_button_binding(BIND_PAUSE, PAD_LEFT_TRIGGER);
    pause_requested();
    pads.press(pad, PAD_LEFT_TRIGGER);
    pads.bits();
    EXPECT_EQ(pause_requested(), PAUSE_ASKED);
}

// Rumble reaches every pad that has it, and nothing when turned off.
TEST_F(PlatformPads, RumbleReachesThePadsUnlessTurnedOff) {
    const int pad = pads.plug(STYLE_PLAYSTATION);
    int low = 0;
    EXPECT_EQ(rumble_pads(100, 200), 1);
    EXPECT_EQ(pads.rumbles(pad, &low), 1);
    EXPECT_EQ(low, 65535);
    EXPECT_EQ(rumble_pads(0, 200), 0) << "no strength, no rumble";
    set_rumble(0);
    EXPECT_EQ(rumble_pads(100, 200), 0);
    EXPECT_EQ(pads.rumbles(pad), 1);
}

// A joystick SDL knows no mapping for is no controller; a mapping line in a file or in
// SDL_GAMECONTROLLERCONFIG makes it one, with its buttons where the line puts them.
TEST_F(PlatformPads, MappingsFromAFileAndFromTheEnvironment) {
    // The line for the test stick: its button 3 fires, its button 0 is the special.
    auto mapping_of = [this](int stick) {
        return std::string(virtual_pad_guid(pads.ids[stick])) + ",Test stick,a:b3,b:b0,leftx:a0,lefty:a1,";
    };
    auto fires_by_button_3 = [this](int stick) {
        virtual_pad_button(pads.ids[stick], 3 + 1, 1);   // PadButton numbers are SDL's + 1
        const int bits = pads.bits();
        virtual_pad_button(pads.ids[stick], 3 + 1, 0);
        return bits == IN_A;
    };
    int stick = pads.plug(VIRTUAL_JOYSTICK);
    EXPECT_EQ(controllers_connected(), 0) << "unmapped, it is no controller";
    const std::string line = mapping_of(stick);
    const std::string path = dir.file("gamecontrollerdb.txt");
    std::ofstream(path) << "# a comment\n" << line << "platform:Linux,\n";
    EXPECT_EQ(load_controller_mappings(path.c_str()), 1);
    EXPECT_EQ(controllers_connected(), 1) << "the file's mapping makes it a controller at once";
    EXPECT_TRUE(fires_by_button_3(stick));
    EXPECT_EQ(load_controller_mappings(dir.file("missing.txt").c_str()), -1);

    // SDL reads the variable when its controller subsystem starts: a fresh kit.
    pads.unplug_all();
    kit_end();
    setenv("SDL_GAMECONTROLLERCONFIG", line.c_str(), 1);
    ASSERT_EQ(kit_init(), 0);
    stick = pads.plug(VIRTUAL_JOYSTICK);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_EQ(mapping_of(stick), line) << "the same stick, the same id";
    EXPECT_EQ(controllers_connected(), 1) << "the variable's mapping makes it a controller";
    EXPECT_TRUE(fires_by_button_3(stick));
}
