// The enemy list: ramming, multiplier decay, culling, forced dying and how the player's
// shots bring an enemy down.
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemies.h"
#include "enemies/enemy_common.h"
#include "player/player.h"

namespace {

// Type 13 has no behaviour on stage 5, so the list's own rules act alone on it.
constexpr uint32_t kInertType = 13;
constexpr int32_t kInertStage = 5;

class EnemyListTest : public ::testing::Test {
protected:
    // The session is shared by every suite of the binary: leave it as it was found.
    EnemyListTest() : saved_(game) {}
    ~EnemyListTest() override { game = saved_; }

    void SetUp() override {
        build_trig_tables();
        clear_all_lists();
        clear_shots();
        seed_random(1);
        game.stage = kInertStage;
        game.difficulty = NORMAL;
        game.boss_phase = 10;
        game.boss_time = 10000;
        game.total_score = 0;
        game.death_timer = 0;
        game.invuln_timer = 0;
        game.invulnerable_cheat = 0;
        game.camera_y = 0;
        game.rank = 0;
        game.docked_partner = PARTNER_NONE;
        game.shot_clear_timer = 0;
        game.bomb_timer = 0;
        player.x = 0;
        player.y = 0;
        player.hp = 90;
        player.box1_hw = 3;
        player.box1_hh = 3;
        player.box1_dx = 0;
        player.box1_dy = 0;
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
    }

    // An active, started enemy at full size with a 16-pixel circle.
    GameObject* add_enemy(int32_t x, int32_t y, int32_t hp) {
        GameObject* e = new_object();
        e->type = kInertType;
        e->x = x;
        e->y = y;
        e->state = STATE_ACTIVE;
        e->state_timer = 1;
        e->scale = 100;
        e->hp = hp;
        e->score = 100;
        e->box1_hw = e->box1_hh = 16;
        e->angle = 512;
        append_object(&enemy_list, e);
        return e;
    }

private:
    GameSession saved_;
};

// The twentieth of the enemy's hit points is clamped to 5..10 and the ram bonus is added at
// the clamps; only enemies with 100 hp or less break on the ship.
TEST_F(EnemyListTest, RammingDamageClampsAndKills) {
    struct Case {
        int32_t hp, bonus, expected_damage;
        bool dies;
        const char* note;
    } cases[] = {
        {101, 0, 5, false, "101/20 = 5 stays 5, the enemy survives"},
        {100, 0, 5, true, "100 hp breaks on the ship"},
        {300, 0, 10, false, "300/20 = 15 clamps to 10"},
        {300, 4, 14, false, "the ram bonus is added at the upper clamp"},
        {60, 4, 9, true, "60/20 = 3 clamps to 5 plus the bonus"},
        {180, 4, 9, false, "inside the clamps the bonus is not added"},
        {0, 0, 5, true, "0 hp still costs the minimum"},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add_enemy(0, 0, c.hp);
        e->aux_y = c.bonus;
        update_enemies();
        EXPECT_EQ(player.hp, 90 - c.expected_damage) << c.note;
        EXPECT_EQ(e->state, c.dies ? STATE_DYING : STATE_ACTIVE) << c.note;
        TearDown();
    }
}

TEST_F(EnemyListTest, RammingNeedsFullScaleAndAVulnerableShip) {
    struct Case {
        int32_t scale, death_timer, invuln_timer;
        const char* note;
    } cases[] = {
        {99, 0, 0, "99 can be shot but never rams"},
        {101, 0, 0, "only exactly 100 rams"},
        {10, 0, 0, "a spawner that must not be hit"},
        {100, 1, 0, "the ship is dying"},
        {100, 0, 5, "the ship is invulnerable"},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add_enemy(0, 0, 50);
        e->scale = c.scale;
        game.death_timer = c.death_timer;
        game.invuln_timer = c.invuln_timer;
        update_enemies();
        EXPECT_EQ(player.hp, 90) << c.note;
        EXPECT_EQ(e->state, STATE_ACTIVE) << c.note;
        TearDown();
    }
}

// A sturdy enemy rams again once the invulnerability from the first hit has run out.
TEST_F(EnemyListTest, SturdyEnemyRamsAgainAfterInvulnerability) {
    add_enemy(0, 0, 400);
    update_enemies();
    EXPECT_EQ(player.hp, 80);
    ASSERT_GT(game.invuln_timer, 0);
    update_enemies();
    EXPECT_EQ(player.hp, 80);
    game.invuln_timer = 0;
    update_enemies();
    EXPECT_EQ(player.hp, 70);
}

// The worked example: no start delay, full scale: one step lost in the set-up frame (ticks 0)
// and one each at ticks 10, 20, 30; shot down then, it scores 12 times its score.
TEST_F(EnemyListTest, MultiplierDecayWorkedExample) {
    GameObject* e = add_enemy(px(200), 0, 50);
    e->score = 100;
    for (int32_t t = 0; t <= 30; ++t) {
        e->ticks = t;   // as the behaviour advances it
        update_enemies();
    }
    EXPECT_EQ(e->multiplier, 12);
    award_kill(&popup_list, e);
    EXPECT_EQ(game.total_score, 1200);
    ASSERT_NE(popup_list.head, nullptr);
    EXPECT_EQ(popup_list.head->value, 12);
    EXPECT_EQ(popup_list.head->big, 1);
}

TEST_F(EnemyListTest, MultiplierHoldsWhileNotFullyOut) {
    struct Case {
        int32_t scale, delay, state;
        const char* note;
    } cases[] = {
        {99, 0, STATE_ACTIVE, "scale 99 never decays"},
        {100, 3, STATE_ACTIVE, "still waiting out its start delay"},
        {100, 0, STATE_DYING, "dying"},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add_enemy(px(200), 0, 50);
        e->scale = c.scale;
        e->delay = c.delay;
        e->state = c.state;
        e->ticks = 0;
        update_enemies();
        EXPECT_EQ(e->multiplier, 16) << c.note;
        TearDown();
    }
}

TEST_F(EnemyListTest, MultiplierNeverFallsBelowOne) {
    GameObject* e = add_enemy(px(200), 0, 50);
    e->multiplier = 1;
    e->ticks = 0;
    update_enemies();
    EXPECT_EQ(e->multiplier, 1);
}

TEST_F(EnemyListTest, KillDuringTheBossFightScoresNothing) {
    GameObject* e = add_enemy(px(200), 0, 50);
    e->multiplier = 16;
    game.boss_phase = 3;
    award_kill(&popup_list, e);
    EXPECT_EQ(e->state, STATE_DYING);
    EXPECT_EQ(game.total_score, 0);
    EXPECT_EQ(popup_list.head, nullptr);
}

TEST_F(EnemyListTest, MarginsFollowTheDispatchRows) {
    struct Case {
        uint32_t type;
        int32_t stage, margin;
    } cases[] = {
        {1, 3, 120},  {13, 1, 240}, {13, 2, 120}, {19, 6, 320}, {25, 6, 320}, {26, 2, 320},
        {27, 4, 9000}, {28, 4, 9000}, {27, 3, 120}, {31, 5, 320}, {13, 5, 120}, {99, 1, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enemy_offscreen_margin(c.type, c.stage), c.margin) << c.type << "/" << c.stage;
}

TEST_F(EnemyListTest, EveryNamedPairHasABehaviourAndOthersNone) {
    for (uint32_t t : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 18u, 20u, 21u, 22u, 23u, 24u,
                       26u, 29u, 30u, 31u, 32u, 33u})
        for (int32_t stage = 1; stage <= 6; ++stage) EXPECT_TRUE(enemy_has_behaviour(t, stage)) << t;
    struct Pair {
        uint32_t type;
        int32_t stage;
    } unnamed[] = {{13, 5}, {14, 1}, {14, 4}, {16, 1}, {17, 1}, {17, 3}, {19, 1}, {25, 1}, {27, 5}, {28, 2},
                   {0, 1}, {34, 1}};
    for (const Pair& p : unnamed) EXPECT_FALSE(enemy_has_behaviour(p.type, p.stage)) << p.type << "/" << p.stage;
}

// Past the margin the record is marked dead, updated once more, then freed.
TEST_F(EnemyListTest, LeavingTheMarginRemovesOneFrameLater) {
    struct Case {
        int32_t x, y;
        bool culled;
    } cases[] = {
        {px(440), 0, false},       // exactly on the edge of 120 + 320
        {px(440) + 1, 0, true},    // one sub-pixel further
        {-px(440) - 1, 0, true},
        {0, px(360), false},
        {0, px(360) + 1, true},
        {0, -px(360) - 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add_enemy(c.x, c.y, 50);
        e->scale = 99;   // no ramming
        update_enemies();
        ASSERT_EQ(enemy_list.head, e);
        EXPECT_EQ(e->state, c.culled ? STATE_DEAD : STATE_ACTIVE);
        update_enemies();
        EXPECT_EQ(enemy_list.head == nullptr, c.culled);
        TearDown();
    }
}

// The stage-4 twins roam freely: margin 9000 never culls, however far out they are.
TEST_F(EnemyListTest, MarginNineThousandNeverCulls) {
    game.stage = 4;
    GameObject* e = add_enemy(px(9000), px(-9000), 50);
    e->type = 27;
    e->scale = 99;
    for (int i = 0; i < 3; ++i) update_enemies();
    ASSERT_EQ(enemy_list.head, e);
    EXPECT_NE(e->state, STATE_DEAD);
}

TEST_F(EnemyListTest, CullingUsesPositionWithoutCamera) {
    game.camera_y = 100;
    GameObject* e = add_enemy(0, px(300), 50);
    e->scale = 99;
    update_enemies();
    EXPECT_EQ(e->state, STATE_ACTIVE);
}

// Once the boss is beaten, or its time is up, every live enemy dies without score.
TEST_F(EnemyListTest, ForcedDyingWithoutScore) {
    struct Case {
        int32_t boss_phase, boss_time;
        bool forced;
    } cases[] = {{0, 10000, true}, {4, 0, true}, {10, 10000, false}, {4, 1, false}};
    for (const Case& c : cases) {
        SetUp();
        game.boss_phase = c.boss_phase;
        game.boss_time = c.boss_time;
        GameObject* fresh = add_enemy(px(100), 0, 50);
        fresh->state = STATE_NEW;
        GameObject* active = add_enemy(px(-100), 0, 50);
        update_enemies();
        EXPECT_EQ(fresh->state == STATE_DYING, c.forced);
        EXPECT_EQ(active->state == STATE_DYING, c.forced);
        EXPECT_EQ(game.total_score, 0);
        TearDown();
    }
}

// A record its behaviour ends in this frame goes at once; the rest keep their order.
TEST_F(EnemyListTest, DeadRecordsAreFreedInPlace) {
    GameObject* a = add_enemy(px(100), 0, 50);
    GameObject* b = add_enemy(px(120), 0, 50);
    GameObject* c = add_enemy(px(140), 0, 50);
    b->state = STATE_DEAD;
    update_enemies();
    EXPECT_EQ(enemy_list.head, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(enemy_list.tail, c);
}

// The player's shots take hit points; an enemy dies only when they fall below 0.
TEST_F(EnemyListTest, HitPointsZeroDiesOnFirstHitFiveHundredSurvivesFiveHundred) {
    // type 5 (the needle's charged burst) does 50 a hit
    auto hit = [](GameObject* e) {
        clear_shots();
        ASSERT_TRUE(fire_shot(4, 5, 0, e->x - px(20), e->y));
        update_shots();
    };
    player.x = px(-250);
    GameObject* weak = add_enemy(0, 0, 0);
    hit(weak);
    EXPECT_EQ(weak->state, STATE_DYING);

    SetUp();
    player.x = px(-250);
    GameObject* tough = add_enemy(0, 0, 500);
    for (int i = 0; i < 10; ++i) hit(tough);
    EXPECT_EQ(tough->hp, 0);
    EXPECT_EQ(tough->state, STATE_ACTIVE);
    hit(tough);
    EXPECT_EQ(tough->state, STATE_DYING);
}

// The skeleton helpers the families share.
TEST_F(EnemyListTest, StartDelayThenActInTheSameFrame) {
    GameObject e{};
    const EnemySetup row{40, 10, 8, 8, 0, 0, 0, 0, 0, 0, 100, 12, 2};
    e.state = STATE_NEW;
    e.hp = 7;
    enemy_set_up(&e, row, 300);
    EXPECT_EQ(e.state, STATE_ACTIVE);
    EXPECT_EQ(e.hp, 40);
    EXPECT_EQ(e.angle2, 300);
    EXPECT_EQ(e.angle, 512);
    EXPECT_EQ(e.aux_x, 8);
    EXPECT_FALSE(enemy_started(&e));   // delay 2 -> 1
    EXPECT_FALSE(enemy_started(&e));   // 1 -> 0
    EXPECT_TRUE(enemy_started(&e));    // below 0: starts and acts now
    EXPECT_EQ(e.state_timer, 1);
    EXPECT_TRUE(enemy_started(&e));
}

TEST_F(EnemyListTest, DeathShowsTwoExplosionsThenEnds) {
    GameObject* e = add_enemy(0, 0, 10);
    e->state = STATE_DYING;
    e->state_timer = 0;
    enemy_die(e, {40, 0, 0});
    EXPECT_EQ(e->state, STATE_DYING);
    enemy_die(e, {40, 0, 0});
    EXPECT_EQ(e->state, STATE_DEAD);
    int explosions = 0;
    for (GameObject* fx = effect_list.head; fx; fx = fx->next) ++explosions;
    EXPECT_EQ(explosions, 2);
}

TEST_F(EnemyListTest, LeaningAndDistanceUseWholePixels) {
    GameObject e{};
    e.x = px(100);
    e.y = 0;
    player.x = 0;
    player.y = 0;
    EXPECT_EQ(lean_toward_player(&e, 2), 512);   // straight left stays left
    player.x = px(100);
    player.y = px(-100);   // straight up from the enemy: 768
    EXPECT_EQ(lean_toward_player(&e, 2), 640);
    player.x = px(103) + 1023;
    player.y = px(4);
    EXPECT_EQ(player_distance(&e), 5);
    EXPECT_EQ(isqrt(24), 4);
    EXPECT_EQ(isqrt(25), 5);
}

}  // namespace
