// Firing: the ship's volley, the charge and its release, each partner's pattern and special.
#include <gtest/gtest.h>

#include "player_fixture.h"

using PlayerFiring = PlayerState;

namespace {
// Counts busy rows from first to last, both ends included. The state test is needed because type 0
// is a real shot type, so the type alone cannot tell a live shot from a free row that reads 0.
int rows_of_type(int first, int last, int32_t type) {
    int n = 0;
    for (int r = first; r <= last; ++r) n += shot_table.state[r] != 0 && shot_table.type[r] == type;
    return n;
}
}  // namespace

// The three streams start at rows 0, 4 and 8. Angles run 1024 to a turn, so 1008 is 16 to the
// other side and the two outer shots mirror each other.
TEST_F(PlayerFiring, ShipVolleyIsThreeShotsEveryFourFrames) {
    frame(IN_A);
    EXPECT_EQ(busy_rows(0, kShotRows - 1), 3);
    EXPECT_EQ(shot_table.type[0], 1);
    EXPECT_EQ(shot_table.angle[0], 0);
    EXPECT_EQ(shot_table.type[4], 0);
    EXPECT_EQ(shot_table.angle[4], 16);
    EXPECT_EQ(shot_table.type[8], 0);
    EXPECT_EQ(shot_table.angle[8], 1008);
    // Frames 2 to 4 add nothing; the fifth frame fires the second volley, taking the count from 3
    // to 6.
    frames(IN_A, 3);
    EXPECT_EQ(busy_rows(0, kShotRows - 1), 3);
    frame(IN_A);
    EXPECT_EQ(busy_rows(0, kShotRows - 1), 6);
    EXPECT_NE(shot_table.state[1], 0);   // the next row of each stream
    EXPECT_NE(shot_table.state[5], 0);
    EXPECT_NE(shot_table.state[9], 0);
}

TEST_F(PlayerFiring, ShotFiredThisFrameMovesThisFrame) {
    const int32_t x0 = player.x;
    frame(IN_A);
    EXPECT_EQ(shot_table.state[0], 2);
    // The sum comes to 24448 past the ship's x and includes the first frame's travel, so a shot
    // that waited a frame before moving would fall short.
    EXPECT_EQ(shot_table.x[0], x0 + 8192 + 127 * 128);
    EXPECT_EQ(shot_table.damage[0], 30);
    EXPECT_EQ(shot_table.damage[4], 40);
}

TEST_F(PlayerFiring, FullChargeReleasesThePunch) {
    struct Case {
        const char* what;
        int32_t hp;
        int32_t type;
    };
    const Case cases[] = {{"healthy ship", 90, 7}, {"at 18 energy the punch hits harder", 18, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_shots();
        player.work[0] = player.work[1] = player.work[2] = 0;
        // The first case leaves this timer at 8. While it is above zero the charge does not build,
        // so without the reset the second case would miss its count of 39.
        game.charged_alive_timer = 0;
        player.hp = c.hp;
        frames(IN_A, 39);
        EXPECT_EQ(player.work[0], 39);
        EXPECT_EQ(player.work[1], 0);
        frame(IN_A);
        EXPECT_EQ(player.work[0], 40);   // full after 40 frames
        EXPECT_EQ(player.work[1], 10);   // the charge flash
        frame(IN_A);
        EXPECT_EQ(player.work[0], 40);   // held at full
        // Row 44 stays free however long the full charge is held; letting go of fire is what fills
        // it.
        EXPECT_EQ(shot_table.state[44], 0);
        frame(0);
        EXPECT_EQ(shot_table.type[44], c.type);
        EXPECT_EQ(shot_table.state[44], 6);
        EXPECT_EQ(player.work[0], 0);
        EXPECT_EQ(player.work[2], 0);
        EXPECT_EQ(game.charged_alive_timer, 8);
        EXPECT_EQ(game.punch_in_flight, 1);
    }
}

// Letting go before the charge is full neither fires nor clears it: 20 frames held and 5 released
// still read 20, and the next held frame makes 21.
TEST_F(PlayerFiring, EarlyReleaseKeepsThePartialCharge) {
    frames(IN_A, 20);
    frames(0, 5);
    EXPECT_EQ(shot_table.state[44], 0);
    EXPECT_EQ(player.work[0], 20);
    frame(IN_A);
    EXPECT_EQ(player.work[0], 21);
}

TEST_F(PlayerFiring, NeedleBurstLastsNinetyFramesAndBlocksTheVolley) {
    game.docked_partner = PARTNER_NEEDLE;
    frames(IN_A, 60);
    EXPECT_EQ(player.work[0], 60);
    clear_shots();   // free the rows and the streams the pattern was holding
    for (int32_t& cd : game.fire_cooldown) cd = 0;
    frame(0);        // release: 90 frames of needles
    EXPECT_EQ(player.work[2], 90);
    // The charge now drains beside the burst counter, one a frame and one lower: after 89 more
    // frames the counter reads 90 - 89 = 1 and the charge 89 - 89 = 0.
    EXPECT_EQ(player.work[0], 89);
    EXPECT_EQ(rows_of_type(4, 11, 17), 2);
    EXPECT_EQ(rows_of_type(12, 39, 5), 6);
    frames(IN_A, 89);   // holding fire during the burst neither charges nor fires the volley
    EXPECT_EQ(player.work[2], 1);
    EXPECT_EQ(player.work[0], 0);
    EXPECT_EQ(rows_of_type(0, 3, 1), 0);
    // The ordinary needles (type 4) and the burst's needles (type 5) share rows 12 to 39, so only
    // the type shows that the pattern stayed silent.
    EXPECT_EQ(rows_of_type(12, 39, 4), 0);
    frame(IN_A);        // the burst is over: the volley resumes, the charge waits for the burst to clear
    EXPECT_EQ(player.work[2], 0);
    EXPECT_EQ(rows_of_type(0, 3, 1), 1);
    EXPECT_EQ(player.work[0], 0);
    // This timer, still running from the burst, is why the charge stays at 0 although fire is held
    // and the volley is back.
    EXPECT_GT(game.charged_alive_timer, 0);
}

TEST_F(PlayerFiring, PartnerPatterns) {
    struct Case {
        const char* what;
        int32_t partner;
        int first, last;
        int32_t type;
        int rows;   // rows the first frame of fire takes
    };
    const Case cases[] = {
        {"rocket: eight missiles", PARTNER_ROCKET, 12, 43, 6, 8},
        {"needle: six needle streams", PARTNER_NEEDLE, 12, 39, 4, 6},
        {"thunder: the first step of six bolts", PARTNER_THUNDER, 12, 59, 8, 6},
        {"drill: one drill bit", PARTNER_DRILL, 12, 19, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a clean start: leftover rows would spoil the counts, and cooldowns
        // still running from the previous volley would hold back shots expected on this single
        // frame.
        clear_shots();
        for (int32_t& cd : game.fire_cooldown) cd = 0;
        game.thunder_step = 0;
        game.docked_partner = c.partner;
        frame(IN_A);
        EXPECT_EQ(rows_of_type(c.first, c.last, c.type), c.rows);
        EXPECT_EQ(rows_of_type(0, 11, 0) + rows_of_type(0, 11, 1), 3);   // the ship's own volley
    }
}

TEST_F(PlayerFiring, RocketMissilesFanOutThenTurnForward) {
    game.docked_partner = PARTNER_ROCKET;
    frame(IN_A);
    const int rows[8] = {12, 16, 20, 24, 28, 32, 36, 40};
    // Missile i takes row 12 + 4 * i. The headings pair up around straight ahead, each pair adding
    // up to 1024, as in 80 + 944 and 320 + 704.
    const int32_t headings[8] = {80, 160, 240, 320, 704, 784, 864, 944};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shot_table.heading[rows[i]], headings[i]);
        EXPECT_EQ(shot_table.angle[rows[i]], 0);   // drawn unrotated
    }
    // Ten falls leave 64 - 60 = 4 and the eleventh gives -2, so twelve frames are enough for the
    // missile to have turned forward.
    frames(0, 12);   // 64 falls by 6 every frame: below 0 on the 11th
    EXPECT_EQ(shot_table.heading[12], 0);
    EXPECT_EQ(shot_table.power[12], 1);
    EXPECT_GT(shot_table.speed[12], 0);
}

TEST_F(PlayerFiring, ThunderVolleyRunsEightStepsEvenAfterRelease) {
    game.docked_partner = PARTNER_THUNDER;
    frame(IN_A);
    EXPECT_EQ(game.thunder_step, 2);
    // The first frame fired step 1 and left the counter at 2. Fourteen frames at two a step cover
    // the other seven, and 8 steps of 6 bolts fill all 48 rows from 12 to 59.
    frames(0, 14);   // steps 2..8 every second frame, fire released
    EXPECT_EQ(rows_of_type(12, 59, 8), 48);
    EXPECT_EQ(game.thunder_step, 9);
    frames(0, 2);
    EXPECT_EQ(game.thunder_step, 0);
    EXPECT_EQ(rows_of_type(12, 59, 8), 48);
}

// The drill is fully charged after 2 frames, against 40 for the ship alone. Its release uses row
// 44, as the punch does, and drill_beam_x must match that shot's x once the frame is done.
TEST_F(PlayerFiring, DrillChargesInTwoFramesSoATapFiresIt) {
    game.docked_partner = PARTNER_DRILL;
    frames(IN_A, 2);
    EXPECT_EQ(player.work[0], 2);
    EXPECT_EQ(game.drill_fire_flag, 1);
    frame(0);
    EXPECT_EQ(shot_table.type[44], 11);
    EXPECT_EQ(game.drill_beam_x, shot_table.x[44]);
}

TEST_F(PlayerFiring, SpecialOncePerDocking) {
    game.docked_partner = PARTNER_ROCKET;
    game.special_ready = 1;
    frame(IN_B);
    EXPECT_EQ(game.special_ready, 0);
    EXPECT_EQ(game.special_kind, PARTNER_ROCKET);
    EXPECT_EQ(game.special_timer, 150);
    EXPECT_EQ(rows_of_type(76, 115, 14), 4);
    // Waiting 160 frames outlasts the 150 of the special, so the second press is refused because
    // special_ready is spent, not because a special is still running.
    frames(0, 160);
    EXPECT_EQ(game.special_timer, 0);
    const int32_t kind = game.special_kind;
    frame(IN_B);   // used up until the next docking
    EXPECT_EQ(game.special_timer, 0);
    EXPECT_EQ(game.special_kind, kind);
}

TEST_F(PlayerFiring, SpecialWaitsForTheBombTimer) {
    game.docked_partner = PARTNER_NEEDLE;
    game.special_ready = 1;
    game.bomb_timer = 5;
    frame(IN_B);
    // A press refused by the bomb timer must not use up the special; the same one fires once the
    // timer has run out.
    EXPECT_EQ(game.special_ready, 1);
    EXPECT_EQ(shot_table.state[76], 0);
    frames(0, 5);
    frame(IN_B);
    EXPECT_EQ(game.special_ready, 0);
    EXPECT_EQ(shot_table.type[76], 13);
    EXPECT_EQ(shot_table.state[76], 4);
    EXPECT_EQ(game.bomb_timer, 2);   // held while the blast lives
}

TEST_F(PlayerFiring, RocketAndDrillPatternsPauseDuringTheirSpecial) {
    struct Case {
        const char* what;
        int32_t partner;
        int32_t pattern_type;
    };
    const Case cases[] = {{"rocket", PARTNER_ROCKET, 6}, {"drill", PARTNER_DRILL, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_shots();
        for (int32_t& cd : game.fire_cooldown) cd = 0;
        // The first case's special is still running here, so both timers are cleared and
        // special_ready is set again before the second partner is tried.
        game.special_timer = 0;
        game.bomb_timer = 0;
        game.docked_partner = c.partner;
        game.special_ready = 1;
        frames(IN_A | IN_B, 8);
        EXPECT_GT(game.special_timer, 0);
        // Fire and special are pressed on the same first frame, so a count of 0 also shows that
        // the special takes hold before the pattern can fire once.
        EXPECT_EQ(rows_of_type(12, 43, c.pattern_type), 0);
        // Eight frames hold two volleys, on frames 1 and 5, and each puts one type 1 shot in rows
        // 0 to 3.
        EXPECT_EQ(rows_of_type(0, 3, 1), 2);   // the ship keeps firing
    }
}

TEST_F(PlayerFiring, ThunderSpecialStrikesEveryEighthFrame) {
    game.docked_partner = PARTNER_THUNDER;
    game.special_ready = 1;
    GameObject* e = add_target(200 * 1024, 100 * 1024, 100);
    GameObject* shielded = add_target(100 * 1024, 0, 100);
    shielded->scale = 98;   // out of reach while changing form
    // Strikes fall where stage_frame is a multiple of 8. Starting at 155 puts the press on 156,
    // between 152 and 160, so the first strike comes four frames after it and the next on 168,
    // each taking 4 energy: 100, 96, 92.
    game.stage_frame = 155;
    frame(IN_B);            // 156
    EXPECT_EQ(game.bomb_timer, 50);
    frames(0, 3);           // 157..159: no strike
    EXPECT_EQ(e->hp, 100);
    frame(0);               // 160
    EXPECT_EQ(e->hp, 96);
    frames(0, 8);
    EXPECT_EQ(e->hp, 92);
    EXPECT_EQ(shielded->hp, 100);
}
