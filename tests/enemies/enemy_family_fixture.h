// A clean stage for the enemy-family tests: every list empty, the fight not begun, the ship
// parked far from the action; the session and lists are restored afterwards.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "player/player.h"

class EnemyFamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        clear_shots();
        build_trig_tables();
        seed_random(1);
        game.stage = 1;
        game.difficulty = NORMAL;
        game.boss_phase = 10;
        game.boss_time = 10000;
        game.scroll_speed = 512;
        game.rank = 0;
        player.state = STATE_ACTIVE;
        player.hp = 90;
        player.box1_hw = player.box1_hh = 6;
        place_ship(-px(250), px(150));
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
        clear_nodes(&marker_list);
        game = saved_;
    }

    static void place_ship(int32_t x, int32_t y) {
        player.x = x;
        player.y = y;
    }

    // A record as the stage script leaves it: state 1 with its position, angle and hp.
    static GameObject* add(uint32_t type, int32_t x, int32_t y, int32_t angle, int32_t hp = 0) {
        GameObject* e = new_object();
        e->type = type;
        e->x = x;
        e->y = y;
        e->angle = angle;
        e->hp = hp;
        e->state = STATE_NEW;
        append_object(&enemy_list, e);
        return e;
    }

    static int count(const ObjectList& l) {
        int n = 0;
        for (const GameObject* r = l.head; r; r = r->next) ++n;
        return n;
    }
    static int count_type(const ObjectList& l, uint32_t type) {
        int n = 0;
        for (const GameObject* r = l.head; r; r = r->next)
            if (r->type == type) ++n;
        return n;
    }
    template <typename Node>
    static int count(const NodeList<Node>& l) {
        int n = 0;
        for (const Node* r = l.head; r; r = r->next) ++n;
        return n;
    }
    static GameObject* last(const ObjectList& l) { return l.tail; }

    // Runs a behaviour frame by frame; returns how many enemy shots each frame added.
    template <typename Fn>
    static std::vector<int> run(Fn behaviour, GameObject* e, int frames) {
        std::vector<int> added;
        for (int i = 0; i < frames; ++i) {
            const int before = count(enemy_shot_list);
            behaviour(e);
            added.push_back(count(enemy_shot_list) - before);
        }
        return added;
    }

private:
    GameSession saved_;
};
