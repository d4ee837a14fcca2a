// The front end from a controller alone: the opening skipped, the title's menus walked, a
// button (a trigger) given to fire on the options screen, every hint in the pad's words.
#include <map>
#include <utility>

#include "app/frontend_fixture.h"
#include "records/options.h"
#include "core/prompts.h"
#include "platform/virtual_pads.h"
#include "scenes/scenes.h"

namespace frontend_test {
namespace {

using pad_test::VirtualPads;

class ScenePads : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        pad = pads.plug(STYLE_PLAYSTATION);
        watch = [this](int n) { press_due(n); };
    }
    void TearDown() override {
        pads.unplug_all();
        options = default_options();
        apply_options();
        FrontEnd::TearDown();
    }
    // Taps: the button goes down after frame n and up after frame n + 1.
    void tap(int n, int button) { taps.insert({n, button}); }
    void press_due(int n) {
        for (auto [at, button] : taps) {
            if (at == n) pads.press(pad, button);
            if (at + 1 == n) pads.release(pad, button);
        }
        pump_messages();
    }
    VirtualPads pads;
    int pad = 0;
    std::multimap<int, int> taps;
};

constexpr int kAwake = 70;   // the title's menus wake after the logo

TEST_F(ScenePads, OpeningSkippedAndTitleWalkedByPad) {
    tap(100, PAD_SOUTH);   // skips the opening once it has run a moment
    script([](int) { return Held{}; }, 5000);
    run_opening();
    EXPECT_EQ(presented, 100) << "the pad's fire button skipped the opening";

    taps.clear();
    pads.release(pad, PAD_SOUTH);
    // New game, down from NORMAL to HARD on the d-pad, then the stick down once more (SUPER
    // HARD), and confirm.
    tap(kAwake + 2, PAD_SOUTH);
    tap(kAwake + 5, PAD_DPAD_DOWN);
    watch = [this](int n) {
        press_due(n);
        if (n == kAwake + 8) pads.stick(pad, 0, 32767);
        if (n == kAwake + 9) pads.stick(pad, 0, 0);
    };
    tap(kAwake + 12, PAD_SOUTH);
    script([](int) { return Held{}; }, 400);
    run_title();
    EXPECT_EQ(game.difficulty, SUPER_HARD);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.play_mode, PLAY_NORMAL);
    EXPECT_EQ(game.quit_requested, 0);
    EXPECT_EQ(prompt_hint(PROMPT_CONFIRM, "SELECT"), "CROSS: SELECT") << "the hints speak PlayStation";
    EXPECT_EQ(prompt_hint(PROMPT_BACK, "BACK"), "CIRCLE: BACK");
}

// Down to FIRE BUTTON, confirm, pull the right trigger: fire is the trigger from then on, in
// the options file too; the special button backs out.
TEST_F(ScenePads, ATriggerGivenToFireOnTheOptionsScreen) {
    for (int i = 0; i < 8; i++) tap(2 + 2 * i, PAD_DPAD_DOWN);
    tap(20, PAD_SOUTH);
    tap(24, PAD_RIGHT_TRIGGER);
    tap(30, PAD_EAST);
    script([](int) { return Held{}; }, 200);
    EXPECT_EQ(run_options_screen(nullptr), 0);
    EXPECT_LT(presented, 200) << "the special button left the screen";
    EXPECT_EQ(options.buttons[BIND_FIRE], PAD_RIGHT_TRIGGER);
    EXPECT_EQ(button_binding(BIND_FIRE), PAD_RIGHT_TRIGGER);
    EXPECT_NE(read_file("options.txt").find("button_fire = righttrigger"), std::string::npos);
    EXPECT_EQ(prompt_label(PROMPT_FIRE), "R2");
    pads.press(pad, PAD_RIGHT_TRIGGER);
    EXPECT_EQ(pads.bits() & IN_A, IN_A) << "the trigger fires";
}

}  // namespace
}  // namespace frontend_test
