// Every (type, stage) pair with a behaviour, spawned alone in an empty stage and run for 1200
// frames, first past an idle ship, then past an invulnerable ship holding fire. Each record
// must be set up on its first update, the lists must stay bounded, and once the boss falls
// every record must die and be removed (every death sequence ends).
#include <algorithm>
#include <iostream>
#include <sstream>

#include "enemies/enemies.h"
#include "enemies/enemy_common.h"
#include "enemies/enemy_family_fixture.h"
#include "enemy_shots/enemy_shots.h"

namespace {

constexpr int kFrames = 1200;
constexpr int kMaxRecords = 400;      // far more than any single enemy may put into play
constexpr int kMaxShots = 3000;
constexpr int kDyingFrames = 300;     // the longest death (the tumbler's shrink) is about 100

// Where and how the script (or a spawning enemy) would put this pair into play.
struct Plan {
    int32_t angle = 512;
    int32_t x = px(300);
    int32_t y = -px(80);
    int32_t hp = 0;
};

Plan plan_for(uint32_t type, int32_t stage) {
    Plan p;
    switch (type) {
    case 3: p.y = px(50); break;
    case 7:
    case 29: p.x = px(200); p.y = px(300); break;
    case 9: p.angle = 100; break;
    case 12: p.angle = stage == 5 ? 0 : 1; break;   // stage 5 has no type-13 flier
    case 18: p.angle = 384; break;
    case 24: p.hp = 30; break;
    case 26: p.y = 0; break;
    case 31: p.angle = 513; p.x = px(200); p.y = 0; break;
    case 32: p.x = 0; p.y = 0; break;
    case 33: p.angle = 1; p.x = 0; p.y = 0; break;
    default: break;
    }
    switch (type * 10 + stage) {
    case 132: p.angle = 300; break;                                      // corner-turning flier
    case 133: p.angle = 140; p.x = px(200); p.y = px(300); break;        // armoured wagon
    case 134:
    case 164: p.hp = 30; break;                                          // fragile fliers
    case 142: p.angle = 256; break;                                      // flier stream
    case 143: p.angle = 1; p.x = px(100); p.y = px(100); break;          // thrown debris
    case 165:
    case 175: p.angle = 0; p.x = -px(330); p.y = px(50); p.hp = 40; break;   // rear entries
    case 166: p.angle = 2; break;                                        // lane-holding chaser
    case 172: p.angle = 140; p.x = px(200); p.y = px(300); break;        // scattering cruiser
    case 193: p.angle = 0; break;                                        // curler stream
    case 195: p.x = 0; p.y = -px(100); break;                            // dropped bomb
    case 256: p.y = 0; break;                                            // stage-6 gunship
    case 274: p.y = px(100); break;                                      // twins
    case 284: p.y = -px(100); break;
    default: break;
    }
    return p;
}

struct SweepResult {
    bool killed = false;    // the first record went into its death while the fight ran
    bool removed = false;   // ... or was removed (left the screen, or finished)
};

// What update_player would do to the timers behaviours set.
void count_down_signals() {
    for (int32_t& g : game.spawn_gate) g = std::max(g - 1, 0);
    game.script_hold = std::max(game.script_hold - 1, 0);
}

bool in_list(const GameObject* rec) {
    for (const GameObject* r = enemy_list.head; r; r = r->next)
        if (r == rec) return true;
    return false;
}

int list_count(const ObjectList& l) {
    int n = 0;
    for (const GameObject* r = l.head; r; r = r->next) ++n;
    return n;
}

// Runs one pair; reports failures through gtest with the pair in the message.
SweepResult sweep_pair(uint32_t type, int32_t stage, bool firing_ship) {
    SweepResult result;
    const Plan p = plan_for(type, stage);
    game.stage = stage;
    game.invulnerable_cheat = firing_ship ? 1 : 0;
    game.input = firing_ship ? IN_A : 0;
    GameObject* first = new_object();
    first->type = type;
    first->x = p.x;
    first->y = p.y;
    first->angle = p.angle;
    first->hp = p.hp;
    first->state = STATE_NEW;
    append_object(&enemy_list, first);

    for (int f = 0; f < kFrames; ++f) {
        if (firing_ship) {
            // the ship keeps to the left and follows its target's height
            if (!result.removed && in_list(first)) player.y = std::clamp(first->y, -px(200), px(200));
            run_firing();
        }
        update_enemies();
        if (firing_ship) update_shots();
        update_enemy_shots();
        update_effects();
        count_down_signals();

        if (f == 0 && type != 9) {
            EXPECT_TRUE(in_list(first) && first->state == STATE_ACTIVE)
                << "type " << type << " stage " << stage << ": not set up by its first update";
            EXPECT_TRUE(first->x == p.x && first->y == p.y)
                << "type " << type << " stage " << stage << ": moved in its set-up frame";
        }
        if (!result.removed && !in_list(first)) result.removed = true;
        if (!result.removed && !result.killed && first->state == STATE_DYING) result.killed = true;
        for (const GameObject* r = enemy_list.head; r; r = r->next) {
            if (r->state == STATE_NEW) {
                ADD_FAILURE() << "type " << type << " stage " << stage << " frame " << f << ": a record of type "
                              << r->type << " was left unset";
                return result;
            }
        }
        const int records = list_count(enemy_list);
        const int shots = list_count(enemy_shot_list);
        if (records > kMaxRecords || shots > kMaxShots) {
            ADD_FAILURE() << "type " << type << " stage " << stage << ": runaway lists, " << records << " enemies, "
                          << shots << " shots";
            return result;
        }
    }

    // The boss falls: everything dies without score and nothing new comes.
    game.boss_phase = 0;
    int f = 0;
    for (; f < kDyingFrames && enemy_list.head; ++f) {
        update_enemies();
        update_enemy_shots();
        update_effects();
        count_down_signals();
    }
    EXPECT_EQ(enemy_list.head, nullptr) << "type " << type << " stage " << stage << ": "
                                        << list_count(enemy_list) << " records still alive " << f
                                        << " frames after the boss fell";
    return result;
}

class EnemyFamilySweep : public EnemyFamilyTest {
protected:
    // Runs every pair in a fresh stage; returns the number of pairs run.
    int run_sweep(bool firing) {
        int pairs = 0, killed = 0, removed = 0;
        std::ostringstream staying;
        for (uint32_t type = 1; type <= 33; ++type) {
            for (int32_t stage = 1; stage <= 6; ++stage) {
                if (!enemy_has_behaviour(type, stage)) continue;
                TearDown();
                SetUp();
                place_ship(-px(250), 0);
                const SweepResult r = sweep_pair(type, stage, firing);
                ++pairs;
                killed += r.killed;
                removed += r.removed && !r.killed;
                if (!r.killed && !r.removed) staying << " " << type << "/" << stage;
            }
        }
        std::cout << (firing ? "firing ship: " : "idle ship: ") << pairs << " pairs, " << killed
                  << " shot down or rammed, " << removed << " gone on their own; still in play after "
                  << kFrames << " frames:" << staying.str() << "\n";
        return pairs;
    }
};

TEST_F(EnemyFamilySweep, EveryPairPastAnIdleShip) { EXPECT_GT(run_sweep(false), 100); }

TEST_F(EnemyFamilySweep, EveryPairPastAnInvulnerableFiringShip) { EXPECT_GT(run_sweep(true), 100); }

}  // namespace
