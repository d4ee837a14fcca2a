// The shot table: hits, kills, spent flashes, edges, the punch's return, areas and bursts.
#include <gtest/gtest.h>

#include "player_fixture.h"

using PlayerShots = PlayerState;

namespace {
// One frame of travel: 127 from the cosine table times a speed of 128 gives 16256 units, just
// short of 16 pixels. Targets placed this far ahead are met on the first update.
constexpr int32_t kStraightStep = 127 * 128;   // a 16-pixel shot at angle 0
}

// A type 1 shot takes 30 hp, and a target dies when its hp falls below 0, not when it reaches 0.
TEST_F(PlayerShots, StraightShotLeavesThirtyHpAtZeroAndTheSecondKills) {
    GameObject* e = add_target(kStraightStep, 0, 30);
    ASSERT_TRUE(fire_shot(0, 1, 0, 0, 0));
    update_shots();
    EXPECT_EQ(e->hp, 0);
    EXPECT_EQ(e->state, STATE_ACTIVE);   // 0 is still alive
    EXPECT_EQ(shot_table.state[0], 5);   // spent
    EXPECT_EQ(shot_table.frame[0], 5);
    // Row 0 still shows its spent flash and would refuse a new shot, so the second one goes into
    // row 1.
    ASSERT_TRUE(fire_shot(1, 1, 0, 0, 0));
    update_shots();
    EXPECT_EQ(e->hp, -30);
    EXPECT_EQ(e->state, STATE_DYING);
}

TEST_F(PlayerShots, SpentFlashLastsFifteenFrames) {
    add_target(kStraightStep, 0, 1000);
    fire_shot(0, 1, 0, 0, 0);
    update_shots();
    ASSERT_EQ(shot_table.state[0], 5);
    // The update that hit does not count toward the 15. After 14 more the row is still busy and on
    // picture 7, the last of 5 to 7; the next update frees it.
    for (int i = 0; i < 14; ++i) update_shots();
    EXPECT_EQ(shot_table.state[0], 5);
    EXPECT_EQ(shot_table.frame[0], 7);
    update_shots();
    EXPECT_EQ(shot_table.state[0], 0);
}

// A hit needs an active state, a scale of at least 99 and a state_timer other than 0. Each
// refusing row breaks one of these and leaves the others good.
TEST_F(PlayerShots, OnlyActiveFullScaleArmedTargetsAreHit) {
    struct Case {
        const char* what;
        int32_t state, scale, state_timer;
        bool hit;
    };
    const Case cases[] = {
        {"active, solid", STATE_ACTIVE, 100, 1, true},
        {"hit by shots but harmless to touch", STATE_ACTIVE, 99, 1, true},
        {"changing form", STATE_ACTIVE, 98, 1, false},
        {"not yet armed", STATE_ACTIVE, 100, 0, false},
        {"dying", STATE_DYING, 100, 1, false},
        {"new", STATE_NEW, 100, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&enemy_list);
        clear_shots();
        GameObject* e = add_target(kStraightStep, 0, 100);
        e->state = c.state;
        e->scale = c.scale;
        e->state_timer = c.state_timer;
        fire_shot(0, 1, 0, 0, 0);
        update_shots();
        EXPECT_EQ(e->hp, c.hit ? 70 : 100);
        // A miss leaves the shot in flight, state 2, while a hit turns it into the spent flash,
        // state 5.
        EXPECT_EQ(shot_table.state[0], c.hit ? 5 : 2);
    }
}

// Both targets sit on the same spot, so the order in which the lists are tried decides which one
// loses the 30 hp.
TEST_F(PlayerShots, BossesAreHitBeforeEnemies) {
    GameObject* boss = add_target(kStraightStep, 0, 500, 16, &boss_list);
    GameObject* e = add_target(kStraightStep, 0, 500);
    fire_shot(0, 1, 0, 0, 0);
    update_shots();
    EXPECT_EQ(boss->hp, 470);
    EXPECT_EQ(e->hp, 500);   // the shot stops at its first hit
}

// The limits lie 32 pixels outside the 640 by 480 screen: 320 + 32 across and 240 + 32 down. A
// shot exactly on a limit is kept, and one unit more frees it.
TEST_F(PlayerShots, ShotsAreFreedBeyondTheEdges) {
    struct Case {
        const char* what;
        int32_t x, y;   // position after this frame's move
        bool freed;
    };
    const Case cases[] = {
        {"352 pixels right: kept", 352 * 1024, 0, false},
        {"just past 352 right: freed", 352 * 1024 + 1, 0, true},
        {"353 pixels right: freed", 353 * 1024, 0, true},
        {"352 pixels left: kept", -352 * 1024, 0, false},
        {"past 352 left: freed", -352 * 1024 - 1, 0, true},
        {"272 pixels down: kept", 0, 272 * 1024, false},
        {"past 272 down: freed", 0, 272 * 1024 + 1, true},
        {"past 272 up: freed", 0, -272 * 1024 - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_shots();
        // Starts one step to the left, so that the move within this update ends exactly on the
        // position in the row.
        fire_shot(0, 1, 0, c.x - kStraightStep, c.y);
        update_shots();
        EXPECT_EQ(shot_table.state[0] == 0, c.freed);
    }
}

// Where other shots are freed, a punch changes to its return state with a new speed and damage. A
// full turn is 1024 angle steps, so 512 points it back to the left.
TEST_F(PlayerShots, PunchTurnsBackAtTheEdgeInsteadOfLeaving) {
    struct Case {
        const char* what;
        int32_t type, return_damage;
    };
    const Case cases[] = {{"punch", 7, 96}, {"low-energy punch", 18, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_shots();
        player.x = 0;
        player.y = 0;
        fire_shot(44, c.type, 0, 350 * 1024, 0);
        update_shots();
        EXPECT_EQ(shot_table.state[44], 6);
        EXPECT_EQ(shot_table.angle[44], 512);
        EXPECT_EQ(shot_table.speed[44], 96);
        EXPECT_EQ(shot_table.damage[44], c.return_damage);
        // Taken after the turn, so the check below measures one frame of the return alone: 96 *
        // 127 = 12192 units, about 12 pixels.
        const int32_t turned_at = shot_table.x[44];
        update_shots();
        EXPECT_EQ(shot_table.x[44], turned_at - 96 * 127);   // homing back on the ship
    }
}

TEST_F(PlayerShots, ReturningPunchIsCaughtWithin36Pixels) {
    player.x = 0;
    player.y = 0;
    fire_shot(44, 7, 0, 60 * 1024, 0);
    // The outward flight is skipped by setting the return fields by hand. The angle is still 0 as
    // fired, yet the punch moves left, because the update steers it toward the ship.
    shot_table.state[44] = 6;            // already on its way back
    shot_table.speed[44] = 96;
    shot_table.half_w[44] = shot_table.half_h[44] = 22;
    update_shots();                      // 60 -> 48.1 pixels
    EXPECT_EQ(shot_table.state[44], 6);
    update_shots();                      // -> 36.2 pixels: caught
    EXPECT_EQ(shot_table.state[44], 0);
    // The catch empties the row at once, so the next punch can be fired from it.
    EXPECT_TRUE(fire_shot(44, 7, 0, 0, 0));
}

// An area shot is not spent by a hit. It deals 80 on every even age, so six updates bring three
// hits and leave 9760.
TEST_F(PlayerShots, AreaDamagesTheSameEnemyEverySecondFrame) {
    GameObject* e = add_target(100 * 1024, 0, 10000);
    fire_shot(76, 13, 0, 100 * 1024, 0);   // the needle special's blast
    int32_t hp[6];
    for (int32_t& h : hp) {
        update_shots();
        h = e->hp;
    }
    EXPECT_EQ(hp[0], 10000);   // age 1
    EXPECT_EQ(hp[1], 9920);    // age 2
    EXPECT_EQ(hp[2], 9920);
    EXPECT_EQ(hp[3], 9840);
    EXPECT_EQ(hp[5], 9760);
    EXPECT_EQ(shot_table.state[76], 4);   // not used up
    // These bring the age from 6 to 80, the last one that does damage: 40 hits of 80 take 3200 hp
    // in all.
    for (int i = 0; i < 74; ++i) update_shots();
    EXPECT_EQ(e->hp, 10000 - 40 * 80);     // hits on every even age up to 80
    update_shots();
    EXPECT_EQ(shot_table.state[76], 0);   // gone after age 80
}

// A charge that runs out unused must free its row directly. The type and state are checked on each
// frame so that even a short-lived blast would be noticed.
TEST_F(PlayerShots, RocketChargeThatTouchesNothingLeavesNoBlast) {
    fire_shot(44, 2, 0, 0, 0);
    int frames = 0;
    while (shot_table.state[44] != 0 && frames < 200) {
        update_shots();
        ++frames;
        EXPECT_EQ(shot_table.type[44], 2);
        EXPECT_NE(shot_table.state[44], 4);
    }
    EXPECT_EQ(shot_table.state[44], 0);
    EXPECT_GT(frames, 1);
}

TEST_F(PlayerShots, RocketChargeBurstsIntoABlastOnContact) {
    GameObject* e = add_target(60 * 1024, 0, 10000, 20);
    fire_shot(44, 2, 0, 0, 0);
    int frames = 0;
    // States 1 and 3 both belong to the charge before it bursts. The loop ends at the first other
    // state, or after 50 frames if the charge never touches the target.
    while ((shot_table.state[44] == 1 || shot_table.state[44] == 3) && frames < 50) {
        update_shots();
        ++frames;
    }
    ASSERT_EQ(shot_table.state[44], 4);
    EXPECT_EQ(shot_table.type[44], 3);
    EXPECT_EQ(e->hp, 10000);   // the touch itself does no damage
    const int32_t x = shot_table.x[44];
    // The blast hits on every second frame like the other areas, so four updates bring two hits of
    // 80.
    for (int i = 0; i < 4; ++i) update_shots();
    EXPECT_EQ(e->hp, 10000 - 2 * 80);
    EXPECT_EQ(shot_table.x[44], x);   // the blast stays where it burst
    for (int i = 0; i < 40; ++i) update_shots();
    EXPECT_EQ(shot_table.state[44], 0);
}

TEST_F(PlayerShots, ThunderBoltsTravelWithTheShip) {
    player.x = 0;
    player.y = 0;
    fire_shot(12, 8, 0, 0, 0);
    update_shots();
    const int32_t x1 = shot_table.x[12];
    // The bolt keeps its place relative to the ship: a 10 pixel move down shifts it as much, on
    // top of its own step forward.
    player.y = 10 * 1024;   // the ship moves: the bolt moves with it
    update_shots();
    EXPECT_EQ(shot_table.y[12], 10 * 1024);
    EXPECT_EQ(shot_table.x[12], x1 + kStraightStep);
}

TEST_F(PlayerShots, SceneryIsHitOnlyOnScreen) {
    struct Case {
        const char* what;
        int32_t piece_x;
        int32_t energy_after;
    };
    // At 345 pixels the piece lies wholly off screen, yet the shot is still inside its own limit
    // of 352. The piece is therefore spared for being out of view, not because the shot was freed
    // first.
    const Case cases[] = {{"on screen", 100, 170}, {"beyond the right edge", 345, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_nodes(&scenery_list);
        clear_shots();
        SceneryPiece* s = new SceneryPiece{};
        s->x = c.piece_x * 1024;
        s->box_hw = s->box_hh = 18;
        s->energy = 200;
        s->kind = 1;
        append_node(&scenery_list, s);
        fire_shot(0, 1, 0, c.piece_x * 1024 - kStraightStep, 0);
        update_shots();
        EXPECT_EQ(s->energy, c.energy_after);
    }
}

// While bomb_timer runs with the thunder special, stage frames divisible by 8 take 4 from enemies
// and scenery without any shot: 2 becomes -2 and 3 becomes -1.
TEST_F(PlayerShots, ThunderStrikesHitEverythingEveryEighthFrame) {
    GameObject* e = add_target(0, 0, 2);
    SceneryPiece* s = new SceneryPiece{};
    s->energy = 3;
    s->box_hw = s->box_hh = 18;
    append_node(&scenery_list, s);
    game.bomb_timer = 10;
    game.special_kind = PARTNER_THUNDER;
    game.stage_frame = 7;
    update_shots();
    EXPECT_EQ(e->hp, 2);
    game.stage_frame = 8;
    update_shots();
    EXPECT_EQ(e->hp, -2);
    EXPECT_EQ(e->state, STATE_DYING);
    EXPECT_EQ(s->energy, -1);
    game.special_kind = PARTNER_NEEDLE;   // only the thunder special strikes
    // Also a multiple of 8, so the special's kind is the one thing that holds the strike back.
    game.stage_frame = 16;
    s->energy = 3;
    update_shots();
    EXPECT_EQ(s->energy, 3);
}

TEST_F(PlayerShots, DrillBeamPositionIsPublishedOnlyWhileItFlies) {
    update_shots();
    // With no beam in flight the position rests at -0x50000, which is 320 pixels left of the
    // centre, on the screen's edge.
    EXPECT_EQ(game.drill_beam_x, -0x50000);
    EXPECT_EQ(game.drill_beam_y, 0);
    game.docked_partner = PARTNER_DRILL;
    fire_shot(44, 11, 0, 25600, 0);
    update_shots();
    EXPECT_EQ(game.drill_beam_x, shot_table.x[44]);
    EXPECT_EQ(game.charged_alive_timer, 8);
}

// A refused call returns false and leaves the row's shot as it was. Row numbers outside 0 to
// kShotRows - 1 are refused in the same way.
TEST_F(PlayerShots, FireShotRefusesABusyRow) {
    EXPECT_TRUE(fire_shot(3, 1, -1, 10, 20));
    EXPECT_EQ(shot_table.angle[3], 1023);   // wrapped
    EXPECT_EQ(shot_table.scale[3], 10);
    EXPECT_EQ(shot_table.anchor_x[3], 10);
    EXPECT_FALSE(fire_shot(3, 7, 0, 0, 0));
    EXPECT_EQ(shot_table.type[3], 1);
    EXPECT_FALSE(fire_shot(kShotRows, 1, 0, 0, 0));
    EXPECT_FALSE(fire_shot(-1, 1, 0, 0, 0));
}
