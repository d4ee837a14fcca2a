// The words of the hints: every job named for the keyboard as bound and for each maker's pad,
// with the keys and buttons moved away from their defaults.
#include <gtest/gtest.h>

#include "core/prompts.h"
#include "platform/media.h"

namespace {

// Binds fire, special and pause to non-default inputs, so a label taken from the defaults instead
// of the current binding fails the table. The bindings outlive a test, which is why TearDown has
// to put them back.
struct CorePrompts : ::testing::Test {
    void SetUp() override {
        set_key_binding(BIND_FIRE, key_from_name("Left Shift"));
        set_key_binding(BIND_SPECIAL, key_from_name("C"));
        set_key_binding(BIND_PAUSE, key_from_name("Tab"));
        set_button_binding(BIND_FIRE, PAD_RIGHT_TRIGGER);
        // The pad's pause button is not rebound here: the MENU, + and START rows rely on its
        // default.
        set_button_binding(BIND_SPECIAL, PAD_WEST);
    }
    void TearDown() override {
        // Restores every action, not just those SetUp changed, because the test body also moves
        // pause on the pad.
        for (int a = 0; a < BIND_COUNT; a++) {
            set_key_binding(a, default_key_binding(a));
            set_button_binding(a, default_button_binding(a));
        }
    }
};

}  // namespace

TEST_F(CorePrompts, EveryJobNamedForEachDevice) {
    struct Case {
        int action, style;
        const char* label;
    } cases[] = {
        {PROMPT_FIRE, STYLE_KEYBOARD, "LEFT SHIFT"},
        {PROMPT_CONFIRM, STYLE_KEYBOARD, "LEFT SHIFT"},
        {PROMPT_SPECIAL, STYLE_KEYBOARD, "C"},
        {PROMPT_BACK, STYLE_KEYBOARD, "C/SPACE"},
        {PROMPT_OPTIONS, STYLE_KEYBOARD, "C OR O"},
        {PROMPT_PAUSE, STYLE_KEYBOARD, "TAB"},
        {PROMPT_MOVE, STYLE_KEYBOARD, "ARROWS"},
        {PROMPT_FIRE, STYLE_XBOX, "RT"},
        {PROMPT_BACK, STYLE_XBOX, "X"},
        {PROMPT_OPTIONS, STYLE_XBOX, "X"},
        {PROMPT_PAUSE, STYLE_XBOX, "MENU"},
        {PROMPT_MOVE, STYLE_XBOX, "STICK/D-PAD"},
        {PROMPT_FIRE, STYLE_PLAYSTATION, "R2"},
        {PROMPT_SPECIAL, STYLE_PLAYSTATION, "SQUARE"},
        {PROMPT_FIRE, STYLE_NINTENDO, "ZR"},
        {PROMPT_SPECIAL, STYLE_NINTENDO, "Y"},
        {PROMPT_PAUSE, STYLE_NINTENDO, "+"},
        {PROMPT_SPECIAL, STYLE_OTHER_PAD, "X"},
        {PROMPT_PAUSE, STYLE_OTHER_PAD, "START"},
        {PROMPT_GIVE_UP, STYLE_KEYBOARD, "SPACE"},
        {PROMPT_GIVE_UP, STYLE_XBOX, "VIEW"},
        {PROMPT_GIVE_UP, STYLE_PLAYSTATION, "SHARE"},
        {PROMPT_QUIT, STYLE_XBOX, "ESC"},   // the keyboard's alone, whatever is in hand
    };
    // Confirm follows the fire binding and back follows special, so moving one binding changes
    // several rows.
    for (const auto& c : cases) EXPECT_EQ(prompt_label_for(c.action, c.style), c.label) << c.action << "/" << c.style;
    EXPECT_EQ(prompt_hint_for(PROMPT_CONFIRM, "SKIP", STYLE_PLAYSTATION), "R2: SKIP");
    // This has to come after the table, whose VIEW and SHARE rows need Back still free to give up.
    // Once pause takes it, give_up_button() returns 0 and the label falls back to the keyboard's
    // SPACE even in the Xbox style.
    set_button_binding(BIND_PAUSE, PAD_BACK);
    EXPECT_EQ(give_up_button(), 0) << "Back pauses now: it gives up nothing";
    EXPECT_EQ(prompt_label_for(PROMPT_GIVE_UP, STYLE_XBOX), "SPACE");
    EXPECT_EQ(prompt_label_for(PROMPT_ACTION_COUNT, STYLE_KEYBOARD), "") << "no such job";
    EXPECT_EQ(pad_button_label(PAD_BUTTON_END, STYLE_XBOX), "") << "no such button";
}
