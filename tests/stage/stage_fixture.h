// A stage at its start for stage tests: session values and every list reset, the headless
// kit up (the draw runs the clear tally), no sound, and helpers to put the scroll on a row.
#pragma once
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "platform/media.h"
#include "player/player.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

class StageState : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        build_trig_tables();
        seed_random(1);
        set_headless(1);
        ASSERT_EQ(kit_init(), 0);
        game.sound_on = 0;
        game.play_mode = PLAY_REPLAY;   // no record files are touched
        reset_player_for_play();
        reset_stage_values(1);
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
        kit_end();
        game = saved_;
    }

    template <typename List>
    static int count(const List& l) {
        int n = 0;
        for (auto* r = l.head; r; r = r->next) ++n;
        return n;
    }

    // Index of the first row of the stage's timeline for which pick(row) holds; -1 if none.
    template <typename Pred>
    static int find_row(int stage, Pred pick) {
        const ScriptEntry* rows = stage_script(stage);
        for (int i = 0; i < kScriptRows && rows[i].code != 0; ++i)
            if (pick(rows[i])) return i;
        return -1;
    }

    // Puts the scroll one step short of the row's trigger, with the script waiting on it, so the
    // next advance_scroll_and_script reaches it. Scenery is laid out already (nine columns).
    static void arm_row(int stage, int index) {
        const ScriptEntry& row = stage_script(stage)[index];
        game.stage = stage;
        game.scroll_speed = 512;
        game.scroll_pos = row.trigger * 8 - 640 - 1;
        game.scroll_fraction = 512;   // + 512 reaches the next pixel
        game.script_index = index;
        game.scenery_columns_laid = 8;
        game.next_scenery_column = 1000;   // no column matches: the scenery stays out of the way
    }

private:
    GameSession saved_;
};
