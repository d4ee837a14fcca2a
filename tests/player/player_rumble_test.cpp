// The pad in hand feels the ship's hits (a short pulse) and a stage boss's fall (a long one),
// never in a replay.
#include "core/rumble.h"
#include "platform/virtual_pads.h"
#include "player/player_fixture.h"

namespace {

class PlayerRumble : public PlayerState {
protected:
    void SetUp() override {
        PlayerState::SetUp();
        set_headless(1);
        ASSERT_EQ(kit_init(), 0);
        pad = pads.plug(STYLE_XBOX);
    }
    void TearDown() override {
        pads.unplug_all();
        kit_end();
        PlayerState::TearDown();
    }
    pad_test::VirtualPads pads;
    int pad = 0;
};

}  // namespace

TEST_F(PlayerRumble, AHitPulsesShortlyABossFallShakesLongNeverInAReplay) {
    struct Case {
        int mode;
        bool boss;   // a boss falls (else the ship is hit)
        int pulses, ms;
        const char* what;
    } cases[] = {
        {PLAY_NORMAL, false, 1, 150, "a hit in a play"},
        {PLAY_SELECT, false, 1, 150, "a hit in a stage-select play"},
        {PLAY_NORMAL, true, 1, 900, "a boss falls"},
        {PLAY_REPLAY, false, 0, 0, "a hit in a replay"},
        {PLAY_REPLAY, true, 0, 0, "a boss falling in a replay"},
    };
    for (const auto& c : cases) {
        game.play_mode = c.mode;
        player.hp = 90;
        game.invuln_timer = 0;
        int before = 0, after = 0, strength = 0, ms = 0;
        last_rumble(nullptr, nullptr, &before);
        if (c.boss) rumble_for(RUMBLE_BOSS_DOWN);
        else damage_player(10, &player, &effect_list);
        last_rumble(&strength, &ms, &after);
        EXPECT_EQ(after - before, c.pulses) << c.what;
        if (c.pulses) { EXPECT_EQ(ms, c.ms) << c.what; }
    }
    // SDL passes a pulse on to the pad itself (it only lengthens one already running).
    EXPECT_GE(pads.rumbles(pad), 1);
}
