// A clean play for player tests: session values, lists and the shot table reset, the ship at its
// stage start, the stage title already over, input fed through the replay buffer.
#pragma once
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "player/player.h"
#include "records/records.h"
#include "stage/stage.h"

class PlayerState : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        build_trig_tables();
        seed_random(1);
        game.sound_on = 0;
        reset_player_for_play();
        game.play_mode = PLAY_REPLAY;    // input comes from the replay buffer
        game.replay_pos = 32;
        game.scroll_speed = 0;           // keeps the stage script still
        game.stage_frame = kTitleOver;
        game.boss_phase = 10;
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
        game = saved_;
    }

    // One player update with this input byte (with the scroll and script between steering and firing, as in a stage frame).
    void step(int input) {
        replay_write(game.replay_pos + 1, input);
        update_ship_scroll_and_script();
    }
    // The player's part of a stage frame: the ship (and its firing), then the shots.
    void frame(int input) {
        step(input);
        update_shots();
    }
    void frames(int input, int n) {
        for (int i = 0; i < n; ++i) frame(input);
    }

    // An enemy that the shots can hit: active, full scale, circle box.
    static GameObject* add_target(int32_t x, int32_t y, int32_t hp, int32_t radius = 16,
                                  ObjectList* list = &enemy_list) {
        GameObject* r = new_object();
        r->state = STATE_ACTIVE;
        r->scale = 100;
        r->state_timer = 1;
        r->x = x;
        r->y = y;
        r->hp = hp;
        r->box1_hw = r->box1_hh = radius;
        append_object(list, r);
        return r;
    }
    static int count(const ObjectList& l) {
        int n = 0;
        for (const GameObject* r = l.head; r; r = r->next) ++n;
        return n;
    }
    static int busy_rows(int first, int last) {
        int n = 0;
        for (int r = first; r <= last; ++r) n += shot_table.state[r] != 0;
        return n;
    }

    static constexpr int kTitleOver = 149;   // the next update is the first that takes input

private:
    GameSession saved_;
};
