// Steering fliers: random launch headings, turn limits, homing fall-backs, the fragile
// chaser's dying rings, curling that never lines up, and the heavy that looms in.
#include "enemies/enemies.h"
#include "enemies/enemy_family_fixture.h"

namespace {

using EnemyFamilyFlier = EnemyFamilyTest;

int32_t angle_step(int32_t from, int32_t to) {
    int32_t d = wrap_angle(to - from);
    return d > 512 ? 1024 - d : d;
}

// Two missiles launched at the same point in the same frame take different headings: each
// set-up draws its own random offset of -128..127 from the aim.
TEST_F(EnemyFamilyFlier, MissilesFromOnePointSpreadByTheirOwnDraws) {
    place_ship(-px(200), px(40));
    GameObject* a = add(13, px(300), 0, 512);
    GameObject* b = add(13, px(300), 0, 512);
    const int32_t aim = angle_to(player.x, player.y, a->x, a->y);
    seed_random(1);
    const int32_t r1 = game_rand() % 256 - 128;
    const int32_t r2 = game_rand() % 256 - 128;
    seed_random(1);
    homing_missile(a);
    homing_missile(b);
    EXPECT_EQ(a->angle2, (aim + r1) % 1024);
    EXPECT_EQ(b->angle2, (aim + r2) % 1024);
    EXPECT_NE(a->angle2, b->angle2);
}

// In its wander phase the missile draws one random number per frame; a replay depends on it.
TEST_F(EnemyFamilyFlier, MissileWanderDrawsOncePerFrame) {
    GameObject* e = add(13, px(300), 0, 512);
    homing_missile(e);
    while (e->work[0] == 0) homing_missile(e);   // launch: no draws
    ASSERT_EQ(e->work[0], 1);
    for (int f = 0; f < 20 && e->work[0] == 1; ++f) {
        const uint32_t before = random_seed();
        game_rand();
        const uint32_t after_one = random_seed();
        seed_random(before);
        homing_missile(e);
        ASSERT_EQ(random_seed(), after_one) << "wander frame " << f;
    }
}

// The homing dart flies along its sprite's angle and turns at most 5 a frame toward the
// ship; once it dashes it stops turning.
TEST_F(EnemyFamilyFlier, HomingDartTurnLimitAndDash) {
    GameObject* e = add(2, px(300), -px(150), 512);
    place_ship(-px(200), px(150));
    homing_dart(e);
    int32_t angle = e->angle;
    bool dashed = false;
    for (int f = 0; f < 300 && e->x > -px(400); ++f) {
        homing_dart(e);
        ASSERT_LE(angle_step(angle, e->angle), 5) << "frame " << f;
        if (dashed) { ASSERT_EQ(e->angle, angle) << "a dashing dart flies straight"; }
        dashed = e->work[0] == 1;
        angle = e->angle;
    }
    EXPECT_TRUE(dashed);
}

// A homing gunner that was already dashing falls back to homing when the ship comes within
// 80 pixels, and dashes again once it is past 36.
TEST_F(EnemyFamilyFlier, HomingGunnerHomesAgainWhenTheShipComesClose) {
    GameObject* e = add(22, px(100), 0, 512);
    homing_gunner(e);
    e->work[0] = 2;
    e->speed = 50;
    place_ship(px(100) - px(60), 0);
    homing_gunner(e);
    EXPECT_EQ(e->work[0], 2) << "speed 50 is past 36: back to the dash at once";
    e->speed = 20;
    place_ship(e->x - px(60), e->y);
    homing_gunner(e);
    EXPECT_EQ(e->work[0], 1);
}

// A fragile chaser fires a ring of 8 free shots on each of its two dying frames, even when it
// is killed by the end of the boss fight's time.
TEST_F(EnemyFamilyFlier, FragileChaserBurstsOnEachDyingFrame) {
    game.stage = 4;
    add(13, px(100), 0, 512, 10);
    for (int f = 0; f < 5; ++f) update_enemies();
    ASSERT_EQ(count_type(enemy_shot_list, 3), 0);
    game.boss_time = 0;
    update_enemies();   // forced into dying, no score
    EXPECT_EQ(count_type(enemy_shot_list, 3), 0);
    update_enemies();
    EXPECT_EQ(count_type(enemy_shot_list, 3), 8);
    update_enemies();
    EXPECT_EQ(count_type(enemy_shot_list, 3), 16);
    EXPECT_EQ(count(enemy_list), 0);
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next) EXPECT_EQ(s->angle % 128, 64);
    EXPECT_EQ(game.total_score, 0);
}

// A curling flier leaves its curl only when the heading hits 512 exactly: spawn angles a
// multiple of 4 away from it do; others keep curling.
TEST_F(EnemyFamilyFlier, CurlingFlierNeedsAMultipleOfFour) {
    struct Case {
        int32_t angle;
        bool straightens;
    } cases[] = {{384, true}, {640, true}, {832, true}, {510, false}, {642, false}};
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add(18, px(200), 0, c.angle);
        for (int f = 0; f < 400; ++f) curling_flier(e);
        EXPECT_EQ(e->work[0] == 1, c.straightens) << "angle " << c.angle;
        TearDown();
    }
}

// The orbiting heavy looms in at +3 scale a frame: it cannot be hit for 32 frames after its
// set-up (scale below 99), can from the 33rd and rams from the 34th; it holds gate 3.
TEST_F(EnemyFamilyFlier, OrbitingHeavyGrowsIntoAContactTarget) {
    GameObject* e = add(31, px(200), 0, 513);
    orbiting_heavy(e);
    EXPECT_EQ(game.spawn_gate[3], 8);
    EXPECT_EQ(e->scale, 0);
    for (int f = 1; f <= 32; ++f) orbiting_heavy(e);
    EXPECT_EQ(e->scale, 96);
    orbiting_heavy(e);
    EXPECT_EQ(e->scale, 99);
    orbiting_heavy(e);
    EXPECT_EQ(e->scale, 100);
    EXPECT_EQ(e->work[1], 5) << "an odd spawn angle circles with +5";
    EXPECT_EQ(e->score, 0);
}

// The tumbling gunner, crippled below 150 hp, spins away; dying it shrinks over about 100
// frames with a single explosion instead of two.
TEST_F(EnemyFamilyFlier, TumblingGunnerShrinksAway) {
    game.stage = 6;
    GameObject* e = add(27, px(100), 0, 512);
    tumbling_gunner(e);
    tumbling_gunner(e);
    e->hp = 149;
    tumbling_gunner(e);
    EXPECT_EQ(e->work[0], 2);
    EXPECT_EQ(e->angle2, 0);
    e->state = STATE_DYING;
    e->state_timer = 0;
    int frames = 0;
    while (e->state != STATE_DEAD && frames < 500) {
        tumbling_gunner(e);
        ++frames;
    }
    EXPECT_EQ(frames, 100);
    // one main explosion record (type 9) and its two sparks
    EXPECT_EQ(count_type(effect_list, 9), 1);
}

}  // namespace
