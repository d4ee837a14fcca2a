// Turret gunships: the gun's arc, the firing rhythm by phase, the stage-1 EASY silence and the
// hold-off timeline of gunship A.
#include "enemies/enemy_family_fixture.h"

namespace {

using EnemyFamilyGunship = EnemyFamilyTest;

int32_t angle_step(int32_t from, int32_t to) {
    int32_t d = wrap_angle(to - from);
    return d > 512 ? 1024 - d : d;
}

// The gun never swings past straight down (256) or straight up (768), even with the ship
// behind it; it turns at most 4 a frame.
TEST_F(EnemyFamilyGunship, GunStopsAtTheEdgeOfItsArc) {
    struct Case {
        uint32_t type;
        int32_t ship_dy_px;
        int32_t expected_gun;
        const char* note;
    } cases[] = {
        {1, 30, 256, "A: ship behind and below the pivot"},
        {1, -60, 768, "A: ship behind and above the pivot"},
        {4, 30, 256, "B shares the turret"},
        {15, 30, 448, "C's narrow arc stops at 448"},
        {15, -60, 576, "C's narrow arc stops at 576"},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add(c.type, px(100), 0, 512);
        place_ship(px(260), px(c.ship_dy_px));
        auto behaviour = c.type == 1 ? turret_gunship_a : c.type == 4 ? turret_gunship_b : turret_gunship_c;
        behaviour(e);   // set-up
        int32_t gun = e->layer_angle[0];
        for (int f = 0; f < 70; ++f) {
            // the ship stays right of the gun wherever the body drifts
            place_ship(e->x + px(160), e->y + px(c.ship_dy_px));
            behaviour(e);
            ASSERT_LE(angle_step(gun, e->layer_angle[0]), 4) << c.note;
            gun = e->layer_angle[0];
        }
        EXPECT_EQ(gun, c.expected_gun) << c.note;
        TearDown();
    }
}

// Gunship A fires type-5 shots along its gun from the muzzle 60 pixels out of the turret
// pivot, at Q(32) while approaching and Q(25) while holding off, never while leaving.
TEST_F(EnemyFamilyGunship, GunshipAFiresByPhaseFromTheTurretMuzzle) {
    game.stage = 2;
    game.difficulty = SUPER_HARD;
    const int32_t approach_period = fire_period_b(32);
    const int32_t hold_period = fire_period_b(25);
    ASSERT_NE(approach_period, hold_period);
    GameObject* e = add(1, px(300), 0, 512);
    place_ship(-px(250), px(100));
    turret_gunship_a(e);
    int fired_approach = 0, fired_hold = 0;
    for (int f = 0; f < 260; ++f) {
        const int before = count(enemy_shot_list);
        turret_gunship_a(e);
        const int added = count(enemy_shot_list) - before;
        const int32_t phase = e->work[0];
        const bool due = (phase == 0 && e->ticks % approach_period == 0) || (phase == 1 && e->ticks % hold_period == 0);
        ASSERT_LE(added, due ? 1 : 0) << "frame " << f << " phase " << phase;
        if (added == 0) continue;
        (phase == 0 ? fired_approach : fired_hold) += 1;
        const GameObject* s = last(enemy_shot_list);
        const int32_t gun = e->layer_angle[0];
        EXPECT_EQ(s->type, 5u);
        EXPECT_EQ(s->angle, gun);
        EXPECT_EQ(s->work[3], 40);   // the unscaled speed
        EXPECT_EQ(s->x, rotate_x(gun, 0, -60, e->x + e->layer_dx[0]));
        EXPECT_EQ(s->y, rotate_y(gun, 0, -60, e->y + e->layer_dy[0]));
    }
    EXPECT_EQ(e->work[0], 2) << "it should have left by now";
    EXPECT_GT(fired_approach, 0);
    EXPECT_GT(fired_hold, 0);
}

// On stage 1 at EASY gunships A and B fly but never fire; gunship C still does.
TEST_F(EnemyFamilyGunship, FirstStageEasySilencesOnlyAAndB) {
    struct Case {
        uint32_t type;
        int32_t stage, difficulty;
        bool fires;
    } cases[] = {
        {1, 1, EASY, false},
        {4, 1, EASY, false},
        {15, 1, EASY, true},
        {1, 1, NORMAL, true},
        {1, 2, HARD, true},
    };
    for (const Case& c : cases) {
        SetUp();
        game.stage = c.stage;
        game.difficulty = c.difficulty;
        GameObject* e = add(c.type, px(300), -px(100), 512);
        place_ship(-px(250), px(50));
        auto behaviour = c.type == 1 ? turret_gunship_a : c.type == 4 ? turret_gunship_b : turret_gunship_c;
        int shots = 0;
        for (int n : run(behaviour, e, 400)) shots += n;
        EXPECT_EQ(shots > 0, c.fires) << "type " << c.type << " stage " << c.stage << " difficulty " << c.difficulty;
        TearDown();
    }
}

// Entering the hold-off at speed 24 it slows to -4 over 56 frames and backs away; 121 frames
// after entering, it turns 512 away from its last heading and speeds up to 30.
TEST_F(EnemyFamilyGunship, GunshipAHoldOffTimeline) {
    GameObject* e = add(1, px(150), 0, 512);   // already left of 200 px: holds off at once
    place_ship(-px(250), 0);
    turret_gunship_a(e);
    e->speed = 24;
    turret_gunship_a(e);
    ASSERT_EQ(e->work[0], 1);
    for (int f = 0; f < 56; ++f) turret_gunship_a(e);
    EXPECT_EQ(e->speed, -4);
    for (int f = 56; f < 120; ++f) turret_gunship_a(e);
    EXPECT_EQ(e->work[0], 1);
    const int32_t last_heading = e->angle2;
    turret_gunship_a(e);
    EXPECT_EQ(e->work[0], 2);
    EXPECT_EQ(e->work[2], last_heading);
    for (int f = 0; f < 200; ++f) turret_gunship_a(e);
    EXPECT_EQ(e->speed, 30);
    EXPECT_EQ(e->angle2, wrap_angle(last_heading + 512));
}

}  // namespace
