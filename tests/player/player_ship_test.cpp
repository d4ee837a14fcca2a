// The ship: movement, bank, the title wait, damage, rank loss, partner loss and death.
#include <gtest/gtest.h>

#include "player_fixture.h"

using PlayerShip = PlayerState;

// The ship is put back at the origin for each case, so its position after one step equals the step
// itself and must match the velocity too. A diagonal takes 540000 / 141 on each axis, rounded down
// to 3829, which keeps the slanted path about as long as a straight step of 5400.
TEST_F(PlayerShip, StepsByInput) {
    struct Case {
        const char* what;
        int input;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {"right", IN_RIGHT, 5400, 0},
        {"left", IN_LEFT, -5400, 0},
        {"left and right: right wins", IN_LEFT | IN_RIGHT, 5400, 0},
        {"up and down: up wins", IN_UP | IN_DOWN, 0, -5400},
        {"down", IN_DOWN, 0, 5400},
        {"diagonal: 540000 / 141 per axis", IN_RIGHT | IN_DOWN, 3829, 3829},
        {"diagonal up-left", IN_LEFT | IN_UP, -3829, -3829},
        {"no direction", IN_A, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back to 149 so that the case runs on frame 150, the first one that takes input.
        game.stage_frame = kTitleOver;
        player.x = 0;
        player.y = 0;
        step(c.input);
        EXPECT_EQ(player.x, c.dx);
        EXPECT_EQ(player.y, c.dy);
        EXPECT_EQ(player.vx, c.dx);
        EXPECT_EQ(player.vy, c.dy);
    }
}

// The two axes are checked apart. On x the ship starts at 311196 and 3829 more would pass the
// bound of 311296, so x stays while y still moves. The velocity holds the attempted step, so it
// can't be used to tell whether the ship moved.
TEST_F(PlayerShip, BorderRefusesTheStepButKeepsTheVelocity) {
    const int32_t right_bound = (320 - 16) * 1024;
    player.x = right_bound - 100;
    player.y = 0;
    step(IN_RIGHT | IN_DOWN);
    EXPECT_EQ(player.x, right_bound - 100);   // refused: not pushed onto the border
    EXPECT_EQ(player.vx, 3829);
    EXPECT_EQ(player.y, 3829);                // the other axis still moves

    player.y = (16 - 240) * 1024 + 5400;      // exactly onto the top bound is refused too
    step(IN_UP);
    EXPECT_EQ(player.y, (16 - 240) * 1024 + 5400);
    // One unit further from the bound: -223975 - 5400 = -229375, just inside -229376, so the step
    // is taken.
    player.y = (16 - 240) * 1024 + 5401;
    step(IN_UP);
    EXPECT_EQ(player.y, (16 - 240) * 1024 + 1);
}

// The bank is held in player.type and moves one unit a frame within -20 to 20. The cast reads the
// field as a signed number, since an upward bank is negative.
TEST_F(PlayerShip, BankLeansAndSettles) {
    for (int i = 0; i < 25; ++i) step(IN_UP);
    EXPECT_EQ(static_cast<int32_t>(player.type), -20);   // clamped
    for (int i = 0; i < 5; ++i) step(0);
    EXPECT_EQ(static_cast<int32_t>(player.type), -15);   // back toward level, one a frame
    // From -15 the far limit is 35 frames away, so 40 frames also test the clamp at 20.
    for (int i = 0; i < 40; ++i) step(IN_DOWN);
    EXPECT_EQ(static_cast<int32_t>(player.type), 20);
    step(IN_UP | IN_DOWN);                                // up wins and banks upward
    EXPECT_EQ(static_cast<int32_t>(player.type), 19);
}

TEST_F(PlayerShip, IdlesDuringTheStageTitle) {
    game.stage_frame = 0;
    const int32_t x0 = player.x;
    for (int i = 0; i < 148; ++i) {
        // Written directly and not through step(), which would rewrite byte 33 each time because
        // replay_pos stands still during the title. Bytes 33 to 180 all hold a direction and a
        // button, so input taken early would show as movement, a shot or a moved replay_pos.
        replay_write(33 + i, IN_RIGHT | IN_A);
        update_ship_scroll_and_script();
        update_shots();
    }
    EXPECT_EQ(game.stage_frame, 148);
    EXPECT_EQ(game.replay_pos, 32);   // no input byte consumed
    EXPECT_EQ(player.x, x0);
    EXPECT_EQ(busy_rows(0, kShotRows - 1), 0);
    replay_write(33, IN_RIGHT);
    update_ship_scroll_and_script();                  // 149: still the title
    EXPECT_EQ(game.replay_pos, 32);
    update_ship_scroll_and_script();                  // 150: the first frame of play reads byte 33
    EXPECT_EQ(game.replay_pos, 33);
    EXPECT_EQ(player.x, x0 + 5400);
}

TEST_F(PlayerShip, HitWithoutPartnerTakesRankAndShowsTwoExplosions) {
    game.rank = 100;
    damage_player(10, &player, &effect_list);
    EXPECT_EQ(player.hp, 80);
    EXPECT_EQ(game.rank, (100 - 10 / 4) * 3 / 4);   // 98, then a quarter off: 73
    EXPECT_EQ(game.invuln_timer, 50);
    EXPECT_EQ(game.death_timer, 0);
    int explosions = 0;
    for (const GameObject* r = effect_list.head; r; r = r->next) explosions += r->type == 0;
    EXPECT_EQ(explosions, 2);
    EXPECT_EQ(game.lost_partner, 0);
}

TEST_F(PlayerShip, HitWithPartnerShieldsTheRank) {
    game.docked_partner = PARTNER_NEEDLE;
    game.special_ready = 1;
    game.rank = 100;
    // The second hit below lands while invuln_timer still runs from the first, so damage_player
    // itself doesn't hold back for that timer.
    player.hp = 50;
    damage_player(10, &player, &effect_list);
    EXPECT_EQ(player.hp, 40);
    EXPECT_EQ(game.partner_hp[PARTNER_NEEDLE], 26);
    // 50 / 4 rounds down to 12, leaving 88; without a partner the same hit brings a rank of 100
    // down to 73.
    EXPECT_EQ(game.rank, 100 - 50 / 4);
    EXPECT_EQ(game.docked_partner, PARTNER_NEEDLE);
    EXPECT_EQ(game.special_ready, 1);

    game.rank = 3;   // the loss never takes the rank below 0
    damage_player(10, &player, &effect_list);
    EXPECT_EQ(game.rank, 0);
}

// The loss takes two steps. damage_player undocks the partner and notes it in lost_partner,
// leaving enemy_list alone; the next ship update turns the note into a wreck and sets it to -1.
// With boss_phase at 0 the note is cleared without a wreck.
TEST_F(PlayerShip, LostPartnerDropsAWreckNextFrame) {
    struct Case {
        const char* what;
        int32_t boss_phase;
        int wrecks;
    };
    const Case cases[] = {{"before the boss", 10, 1}, {"during the fight", 3, 1}, {"boss beaten", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the wreck of the case before, so that the count and the list head speak of this
        // one.
        clear_list(&enemy_list);
        player.hp = 90;
        game.docked_partner = PARTNER_THUNDER;
        game.partner_hp[PARTNER_THUNDER] = 5;
        game.special_ready = 1;
        game.boss_phase = c.boss_phase;
        damage_player(10, &player, &effect_list);
        EXPECT_EQ(game.partner_hp[PARTNER_THUNDER], 0);
        EXPECT_EQ(game.docked_partner, PARTNER_NONE);
        EXPECT_EQ(game.special_ready, 0);
        EXPECT_EQ(game.lost_partner, PARTNER_THUNDER);
        EXPECT_EQ(count(enemy_list), 0);
        step(0);
        ASSERT_EQ(count(enemy_list), c.wrecks);
        if (c.wrecks) {
            EXPECT_EQ(enemy_list.head->type, 33u);
            // The wreck carries its partner in angle, counted from 0, hence one less than the
            // partner's number.
            EXPECT_EQ(enemy_list.head->angle, PARTNER_THUNDER - 1);
            EXPECT_EQ(enemy_list.head->state, 1);
        }
        EXPECT_EQ(game.lost_partner, -1);
    }
}

TEST_F(PlayerShip, LethalHitStartsTheDeathSequenceAndEndsThePlay) {
    game.docked_partner = PARTNER_ROCKET;
    player.work[0] = 30;
    damage_player(10000, &player, &effect_list);
    EXPECT_EQ(player.hp, 0);
    EXPECT_EQ(game.death_timer, 1);
    EXPECT_EQ(game.invuln_timer, 200);
    EXPECT_EQ(game.docked_partner, PARTNER_NONE);
    EXPECT_EQ(player.work[0], 0);

    damage_player(10, &player, &effect_list);   // a dead ship takes nothing more
    EXPECT_EQ(game.death_timer, 1);

    // A moving scroll is set on purpose, to see the death sequence stop it.
    game.scroll_speed = 512;
    // death_timer already stands at 1 after the hit, so 119 updates bring it to 120 with the play
    // still running, and the next one ends it. step() leaves out update_shots(), so a shot fired
    // on the way would still occupy its row at the check.
    for (int i = 0; i < 119; ++i) step(IN_A | IN_RIGHT);
    EXPECT_EQ(game.death_timer, 120);
    EXPECT_EQ(game.result, RESULT_PLAYING);
    EXPECT_EQ(game.scroll_speed, 0);
    EXPECT_EQ(game.scroll_stopped, 1);
    EXPECT_EQ(busy_rows(0, kShotRows - 1), 0);  // no firing while dying
    step(0);
    EXPECT_EQ(game.result, RESULT_GAME_OVER);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.stage_over, 1);
}

TEST_F(PlayerShip, TestSwitchMakesTheShipInvulnerable) {
    game.invulnerable_cheat = 1;
    damage_player(10000, &player, &effect_list);
    EXPECT_EQ(player.hp, 90);
    EXPECT_EQ(game.death_timer, 0);
    EXPECT_EQ(count(effect_list), 0);
}

// The trainer counts every hit and holds the energy at 1; the hit's other rules (the blink, the
// partner's loss, the rank's fall) stay as in play. The same hits end a normal play.
TEST_F(PlayerShip, TrainerCountsHitsAndNeverFalls) {
    // The same hit of 30 on 20 energy is run with and without the trainer: the trainer stops at 1
    // and counts it, while a normal play goes to 0, starts the death timer and counts nothing.
    struct Row { const char* what; int trainer, hp, amount, partner, hp_after, dead, hits; };
    const Row rows[] = {
        {"a light hit in the trainer", 1, 90, 10, PARTNER_NONE, 80, 0, 1},
        {"a hit that would empty the bar stops at 1", 1, 20, 30, PARTNER_NONE, 1, 0, 1},
        {"the lethal ring leaves 1 too", 1, 90, 10000, PARTNER_ROCKET, 1, 0, 1},
        {"at 1 a hit is still counted", 1, 1, 5, PARTNER_NONE, 1, 0, 1},
        {"the same hit in play destroys the ship", 0, 20, 30, PARTNER_NONE, 0, 1, 0},
    };
    for (const Row& r : rows) {
        // A fresh setup for each row, closed by TearDown() at its end, keeps energy, timers,
        // partner and the hit count from carrying over into the next.
        SetUp();
        game.trainer = r.trainer;
        player.hp = r.hp;
        game.rank = 80;
        if (r.partner) {
            game.docked_partner = r.partner;
            game.special_ready = 1;
        }
        damage_player(r.amount, &player, &effect_list);
        EXPECT_EQ(player.hp, r.hp_after) << r.what;
        EXPECT_EQ(game.death_timer, r.dead) << r.what;
        EXPECT_EQ(game.trainer_hits, r.hits) << r.what;
        EXPECT_LT(game.rank, 80) << r.what;
        if (!r.dead) {
            EXPECT_EQ(game.invuln_timer, 50) << r.what;   // the blink after a hit
        }
        if (r.partner && r.amount >= 36) {
            EXPECT_EQ(game.docked_partner, PARTNER_NONE) << r.what;
        }
        TearDown();
    }
}

// One update lowers each timer by one and also clears scroll_stopped, so whatever wants the scroll
// held must set it again each frame.
TEST_F(PlayerShip, WorldTimersRunDownEachFrame) {
    game.spawn_gate[0] = 2;
    game.spawn_gate[3] = 1;
    game.script_hold = 1;
    game.shot_clear_timer = 5;
    game.pod_timer = 20;
    game.scroll_stopped = 1;
    step(0);
    EXPECT_EQ(game.spawn_gate[0], 1);
    EXPECT_EQ(game.spawn_gate[3], 0);
    EXPECT_EQ(game.script_hold, 0);
    EXPECT_EQ(game.shot_clear_timer, 4);
    EXPECT_EQ(game.pod_timer, 19);
    EXPECT_EQ(game.scroll_stopped, 0);
    step(0);
    step(0);
    EXPECT_EQ(game.spawn_gate[0], 0);   // never below 0
}

// Sparkles come in threes on frames that divide by 4: three on 152, none on 153 to 155, three more
// on 156. The timer of 30 outlasts these five updates.
TEST_F(PlayerShip, InvulnerabilitySparklesEveryFourthFrame) {
    game.invuln_timer = 30;
    player.x = 0;
    player.y = 0;
    game.stage_frame = 151;   // the next frame, 152, is a multiple of 4
    step(0);
    EXPECT_EQ(count(flash_list), 3);
    for (int i = 0; i < 3; ++i) step(0);
    EXPECT_EQ(count(flash_list), 3);
    step(0);
    EXPECT_EQ(count(flash_list), 6);
}
