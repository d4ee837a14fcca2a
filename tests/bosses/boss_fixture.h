// A clean stage for the boss tests: every list empty, the fight not begun, the ship parked
// away from the action; the session and lists are restored afterwards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_session.h"
#include "bosses/boss_common.h"
#include "bosses/bosses.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"
#include "player/player.h"

class BossTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        clear_shots();
        build_trig_tables();
        seed_random(1);
        game.sound_on = 0;
        game.stage = 1;
        game.difficulty = NORMAL;
        game.boss_phase = 10;
        game.boss_time = 10000;
        game.boss_hp_max[1] = 50000;
        player.state = STATE_ACTIVE;
        player.hp = 90;
        player.box1_hw = player.box1_hh = 6;
        park_ship(-px(250), px(150));
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
        reap_retired_owners();
        game = saved_;
    }

    static void park_ship(int32_t x, int32_t y) {
        player.x = x;
        player.y = y;
    }

    // A record as a spawner leaves it.
    static GameObject* add(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle = 512) {
        GameObject* r = new_object();
        r->type = type;
        r->x = x;
        r->y = y;
        r->angle = angle;
        r->state = STATE_NEW;
        append_object(list, r);
        return r;
    }
    // A solid active record of a type with no behaviour, with a circle of this radius.
    static GameObject* add_body(uint32_t type, int32_t x, int32_t y, int32_t hp, int32_t radius = 16) {
        GameObject* r = add(&boss_list, type, x, y);
        r->state = STATE_ACTIVE;
        r->state_timer = 1;
        r->scale = 100;
        r->hp = hp;
        r->box1_hw = r->box1_hh = radius;
        return r;
    }

    // One frame of the boss updates, in the stage's order.
    static void frame() {
        update_boss_list();
        update_boss_part_list();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A stage frame of every updater the boss fight touches, with the gates counting down as
    // the ship's update does it.
    static void stage_frame() {
        for (int32_t& g : game.spawn_gate) g = std::max(g - 1, 0);
        update_boss_list();
        update_boss_part_list();
        update_enemies();
        update_enemy_shots();
        update_effects();
    }

    // One boss-list record spawned alone in an empty stage and run through 1500 frames, alone
    // or under steady fire, then 200 more: it must leave its set-up state and never crash or leak.
    struct SweepCase {
        uint32_t type;
        int32_t x, y;   // pixels
        int32_t angle;
    };
    static void sweep_record(const SweepCase& c, bool damage) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (damage ? " under fire" : " alone"));
        clear_all_lists();
        clear_shots();
        game.boss_phase = 10;
        game.boss_time = 10000;
        player.state = STATE_ACTIVE;
        player.hp = 90;
        player.box1_hw = player.box1_hh = 6;
        park_ship(px(-250), px(100));
        game.invulnerable_cheat = 1;
        add(&boss_list, c.type, px(c.x), px(c.y), c.angle);
        for (int f = 0; f < 1500; ++f) {
            stage_frame();
            if (!damage) continue;
            for (GameObject* r = boss_list.head; r; r = r->next) {
                if (r->state != STATE_ACTIVE || r->scale < 99) continue;
                r->hp -= 60;
                if (r->hp < 0) award_kill(&popup_list, r);
            }
        }
        for (const GameObject* r = boss_list.head; r; r = r->next) EXPECT_NE(r->state, STATE_NEW);
        for (int f = 0; f < 200; ++f) stage_frame();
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
    static bool contains(const ObjectList& l, const GameObject* rec) {
        for (const GameObject* r = l.head; r; r = r->next)
            if (r == rec) return true;
        return false;
    }
    static GameObject* find_type(const ObjectList& l, uint32_t type) {
        for (GameObject* r = l.head; r; r = r->next)
            if (r->type == type) return r;
        return nullptr;
    }

private:
    GameSession saved_;
};
