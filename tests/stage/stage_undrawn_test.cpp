// Drawing only reads the game: a frame simulated without its picture leaves exactly the state of
// the same frame drawn, and drawing a frame again (as the pause does) changes nothing.
#include "stage/state_checksum.h"
#include "core/spawn.h"
#include "records/records.h"
#include "stage/stage_fixture.h"

namespace {

// Fire held, the ship weaving up and down: enough to shoot, spawn and be shot at.
void fill_weaving_input() {
    for (int i = 0; i < kReplaySize; ++i) {
        const int phase = (i / 60) % 4;
        replay_buffer[i] = uint8_t(IN_A | (phase == 0 ? IN_UP : phase == 2 ? IN_DOWN : 0));
    }
}

}  // namespace

class StageUndrawn : public StageState {
protected:
    void TearDown() override {
        set_drawing(1);
        StageState::TearDown();
    }
    // The checksums after every 50 frames of a stage played from its start with the weaving input.
    std::vector<uint32_t> play(int stage, int frames, bool drawn) {
        game = GameSession{};
        game.sound_on = 0;
        game.play_mode = PLAY_REPLAY;
        game.difficulty = SUPER_HARD;
        game.replay_pos = 32;
        clear_all_lists();
        seed_random(1);
        reset_player_for_play();
        reset_stage_values(stage);
        set_drawing(drawn ? 1 : 0);
        std::vector<uint32_t> sums;
        for (int f = 1; f <= frames; ++f) {
            step_stage_frame();
            if (f % 50 == 0) sums.push_back(state_checksum());
        }
        return sums;
    }
};

TEST_F(StageUndrawn, EveryStageDrawnAndUndrawnAlike) {
    fill_weaving_input();
    for (int stage = 1; stage <= kStageCount; ++stage) {
        SCOPED_TRACE(stage);
        const std::vector<uint32_t> drawn = play(stage, 500, true);
        const std::vector<uint32_t> undrawn = play(stage, 500, false);
        EXPECT_EQ(drawn, undrawn);
        EXPECT_GT(game.scroll_pos, 0) << "the stage got going";
    }
}

// Every moment whose picture once moved the game along: drawing it again must not.
TEST_F(StageUndrawn, DrawingChangesNothing) {
    struct Case {
        const char* note;
        void (*set_up)();
    } cases[] = {
        {"the aura pulses in the first stage's lesson", [] { game.stage_frame = 200; }},
        {"the aura near a shot", [] { game.nearest_shot_distance = 30; }},
        {"a shot just fired", [] { fire_shot(0, 0, 0, 0, 0); }},
        {"the docking cut-in as the partner arrives", [] { game.dock_timer = 150; }},
        {"the docking cut-in sliding its panels", [] { game.dock_timer = 160; }},
        {"a white flash", [] { game.white_flash = 200; }},
        {"the final stage at its background's end",
         [] {
             game.stage = kStageCount;
             game.scroll_pos = 79 * 80;
             game.scroll_half = game.scroll_pos / 2;
         }},
        {"the boss is down", [] { game.boss_phase = 0; }},
        {"the tally", [] {
             game.boss_phase = 0;
             game.clear_counter = 260;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        game.stage = 1;
        game.stage_frame = 400;
        c.set_up();
        const uint32_t before = state_checksum();
        for (int i = 0; i < 3; ++i) draw_stage();
        EXPECT_EQ(state_checksum(), before);
    }
}
