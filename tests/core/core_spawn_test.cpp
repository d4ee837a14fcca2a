// Spawners, effects, kill scoring and popups.
#include <gtest/gtest.h>

#include "core/spawn.h"
#include "core_fixture.h"

using CoreSpawn = CoreState;

TEST_F(CoreSpawn, EnemiesBossesAndPartsStopOnceTheBossFalls) {
    // A boss_phase of 0 means the fight is over, and each of the four spawners below has to check
    // it for itself.
    game.boss_phase = 0;
    GameObject boss{};
    EXPECT_EQ(spawn_enemy(&enemy_list, 3, 0, 0, 512), nullptr);
    EXPECT_EQ(spawn_enemy_hp(&enemy_list, 3, 0, 0, 512, 40), nullptr);
    EXPECT_EQ(spawn_boss(&boss_list, 3, 0, 0, 512), nullptr);
    EXPECT_EQ(spawn_boss_part(&boss_part_list, 3, 0, 0, 512, &boss), nullptr);
    // A null return does not prove that nothing was linked, so the list lengths are checked as
    // well.
    EXPECT_EQ(count(enemy_list) + count(boss_list) + count(boss_part_list), 0);
    // Effects are never refused.
    EXPECT_NE(spawn_explosion(&effect_list, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(count(effect_list), 1);
}

TEST_F(CoreSpawn, BossOfTypeZeroIsRefused) {
    // The refusal comes from the type alone: the next call, made in the same phase with type 4,
    // succeeds.
    EXPECT_EQ(spawn_boss(&boss_list, 0, 0, 0, 0), nullptr);
    GameObject* b = spawn_boss(&boss_list, 4, px(10), px(20), 512);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->state, STATE_NEW);
    EXPECT_EQ(b->x, px(10));
    EXPECT_EQ(b->angle, 512);
    EXPECT_EQ(b->multiplier, 16);
}

TEST_F(CoreSpawn, RecordsCarryTheirFields) {
    GameObject* boss = spawn_boss(&boss_list, 4, 0, 0, 512);
    GameObject* part = spawn_boss_part(&boss_part_list, 2, px(5), -px(7), 256, boss);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->vx, px(5)) << "the offset from the parent is kept in the velocity";
    EXPECT_EQ(part->vy, -px(7));
    EXPECT_EQ(part->parent, boss);

    GameObject* e = spawn_enemy_hp(&enemy_list, 7, px(1), px(2), 300, 55);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hp, 55);
    EXPECT_EQ(e->type, 7u);

    // The tether offset is stored twice, in x and y and again in work[4] and work[5]. The values
    // are the plain numbers -118 and 9, not scaled by px().
    GameObject* t = spawn_tethered_shot(&enemy_shot_list, boss);
    EXPECT_EQ(t->type, 9u);
    EXPECT_EQ(t->x, -118);
    EXPECT_EQ(t->work[4], -118);
    EXPECT_EQ(t->y, 9);
    EXPECT_EQ(t->work[5], 9);
    EXPECT_EQ(t->angle2, 512);
    EXPECT_EQ(t->box1_hh, 2);
    EXPECT_EQ(t->parent, boss);

    // The caller gives no y for a ground burst; the spawner puts it on the bottom edge, px(240).
    GameObject* g = spawn_ground_burst(&effect_list, px(3), 700);
    EXPECT_EQ(g->type, 7u);
    EXPECT_EQ(g->y, px(240));
    EXPECT_EQ(g->speed, 20);

    GameObject* d = spawn_drifter(&enemy_list, 0, 0, 12);
    EXPECT_EQ(d->vx, 64);
    EXPECT_EQ(d->vy, -256);
    EXPECT_EQ(d->box1_hw, 32);

    // Scenery and markers take no list argument. They go straight into the shared scenery_list and
    // marker_list, which is why the tail and head are compared with the returned pointers.
    SceneryPiece* s = spawn_scenery(px(1), px(2), 5);
    EXPECT_EQ(s->kind, 5);
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(s->ready, 0);
    EXPECT_EQ(scenery_list.tail, s);

    Marker* m = spawn_marker(px(4), px(5), 2);
    EXPECT_EQ(m->type, 2u);
    EXPECT_EQ(marker_list.head, m);
}

TEST_F(CoreSpawn, FlashesOnlyOnScreenEdgesIncluded) {
    // Positions are measured from the screen centre, so the edges lie at 320 px across and 240 px
    // down, and a flash exactly on an edge is still made.
    const struct { int32_t x, y; bool made; } rows[] = {
        {px(320), 0, true}, {-px(320), 0, true}, {px(321), 0, false},
        {0, px(240), true}, {0, -px(241), false},
    };
    for (const auto& r : rows) {
        // An angle of -256 must be wrapped before it indexes the trigonometry tables: -256 + 1024
        // = 768.
        GameObject* f = spawn_flash(-256, &flash_list, r.x, r.y, 1);
        EXPECT_EQ(f != nullptr, r.made) << r.x / 1024 << "," << r.y / 1024;
        if (f) {
            EXPECT_EQ(f->angle, 768) << "angle wrapped";
            EXPECT_EQ(f->vx, cos_table[768]);
            EXPECT_EQ(f->speed, 1);
        }
    }
}

TEST_F(CoreSpawn, AimedShotRefusals) {
    // With the ship at the origin, a row's coordinates are also its distance from the ship. The
    // limit compares squares: 32 * 32 = 1024 is accepted, while 22 * 22 + 23 * 23 = 1013 is
    // refused.
    player.x = 0;
    player.y = 0;
    const struct { int32_t x, y; bool made; const char* note; } rows[] = {
        {px(32), 0, true, "exactly 32 px from the ship"},
        {px(31), 0, false, "just inside 32 px"},
        {px(22), px(23), false, "diagonal, squared distance 1013"},
        {px(20), px(26), true, "diagonal, squared distance 1076"},
        {-px(80), px(100), true, "80 px left of the centre column"},
        {-px(80) - 1, px(100), false, "further left"},
        {px(320), px(100), true, "right edge"},
        {px(320) + 1, px(100), false, "past the right edge"},
        {px(100), px(240), true, "bottom edge"},
        {px(100), px(240) + 1, false, "past the bottom edge"},
    };
    // Both aimed spawners must agree on every row. The side limits are uneven, -80 px on the left
    // against 320 px on the right, and a single raw unit beyond a limit is enough for a refusal.
    for (const auto& r : rows) {
        EXPECT_EQ(spawn_shot(0, 10, &player, &enemy_shot_list, r.x, r.y, 1, 0) != nullptr, r.made) << r.note;
        EXPECT_EQ(spawn_shot_plain(0, 10, &player, &enemy_shot_list, r.x, r.y, 1) != nullptr, r.made) << r.note;
    }
    // camera_y counts whole pixels, not px() units. It moves the bottom limit from 240 to 340 px,
    // so a shot at 330 px that would otherwise be refused is now made.
    game.camera_y = 100;
    EXPECT_NE(spawn_shot(0, 10, &player, &enemy_shot_list, px(100), px(330), 1, 0), nullptr)
        << "the camera moves the screen";
}

TEST_F(CoreSpawn, FreeShotsMayStartTwentyPixelsOffScreen) {
    // The limits are the screen half-sizes plus 20 px: 320 + 20 = 340 and 240 + 20 = 260. These
    // spawners are given no ship, so there is no minimum distance.
    const struct { int32_t x, y; bool made; } rows[] = {
        {-px(340), 0, true}, {-px(340) - 1, 0, false}, {px(340), 0, true}, {px(340) + 1, 0, false},
        {0, px(260), true}, {0, -px(260) - 1, false}, {0, 0, true},   // on the ship is fine
    };
    for (const auto& r : rows) {
        EXPECT_EQ(spawn_shot_free(0, 10, &enemy_shot_list, r.x, r.y, 1, 0) != nullptr, r.made);
        EXPECT_EQ(spawn_shot_free_plain(0, 10, &enemy_shot_list, r.x, r.y, 1) != nullptr, r.made);
    }
}

TEST_F(CoreSpawn, ShotSpeedScalesWithRankAndDifficulty) {
    // The scaled speed comes from two integer divisions in turn, each dropping its fraction.
    // Merging them changes results: 40 * 90 * 16 / (82 * 14) gives 50, not 49. The plain column is
    // an addition instead, 0, 2, 4 or 6 from EASY to SUPER_HARD in these rows, so -40 becomes -38
    // and 7 becomes 11.
    const struct { int32_t rank, difficulty, speed, scaled, plain; } rows[] = {
        {0, NORMAL, 40, 49, 42},        // 40*90/82 = 43, 16*43/14 = 49
        {0, EASY, 40, 45, 40},          // 16*43/15 = 45
        {200, SUPER_HARD, 40, 65, 46},  // 40*90/73 = 49, 16*49/12 = 65
        {0, NORMAL, -40, -49, -38},     // truncation toward zero
        {59, HARD, 7, 8, 11},           // level 3: 7*90/80 = 7, 16*7/13 = 8
    };
    for (const auto& r : rows) {
        game.rank = r.rank;
        game.difficulty = r.difficulty;
        const int32_t expect = r.scaled;
        GameObject* a = spawn_shot_free(-1, r.speed, &enemy_shot_list, 0, 0, 1, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->speed, expect) << "rank " << r.rank << " difficulty " << r.difficulty;
        EXPECT_EQ(a->angle, 1023);
        // The velocity is built from the scaled speed and the wrapped angle; work[3] alone still
        // holds the speed the caller asked for.
        EXPECT_EQ(a->vx, expect * cos_table[1023]);
        EXPECT_EQ(a->vy, expect * sin_table[1023]);
        EXPECT_EQ(a->work[3], r.speed) << "the unscaled speed is kept";
        GameObject* b = spawn_shot_free_plain(0, r.speed, &enemy_shot_list, 0, 0, 1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->speed, r.plain);
    }
}

TEST_F(CoreSpawn, ExemptShotTypesIgnoreRankDifficultyAndEdges) {
    game.rank = 200;
    game.difficulty = SUPER_HARD;
    player.x = player.y = 0;
    // These types skip the edge limits, the 32 px distance rule and the speed scaling, so 30 stays
    // 30 even at the highest difficulty.
    for (uint32_t type : {9u, 10u, 11u}) {
        GameObject* s = spawn_shot(0, 30, &player, &enemy_shot_list, -px(900), px(700), type, 0);
        ASSERT_NE(s, nullptr) << type;
        EXPECT_EQ(s->speed, 30);
        EXPECT_NE(spawn_shot(0, 30, &player, &enemy_shot_list, 0, 0, type, 0), nullptr) << "on the ship";
        EXPECT_NE(spawn_shot_free_plain(0, 30, &enemy_shot_list, px(2000), 0, type), nullptr);
    }
    // This switch outranks the exemption: type 10, accepted by the loop above, is now refused too.
    // The other three calls use type 1 at positions that are otherwise allowed.
    game.no_shots = 1;
    EXPECT_EQ(spawn_shot(0, 30, &player, &enemy_shot_list, px(100), 0, 10, 0), nullptr)
        << "no shots at all while shots are off";
    EXPECT_EQ(spawn_shot_plain(0, 30, &player, &enemy_shot_list, px(100), 0, 1), nullptr);
    EXPECT_EQ(spawn_shot_free(0, 30, &enemy_shot_list, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(spawn_shot_free_plain(0, 30, &enemy_shot_list, 0, 0, 1), nullptr);
}

TEST_F(CoreSpawn, ShotSpawnFlash) {
    // The trail length is 3 by default and 6 for types 6 and 8, and no_flash brings it to 0. The
    // plain spawner has no such argument and gives type 6 the default 3.
    const struct { bool plain; uint32_t type; int no_flash; int32_t trail; } rows[] = {
        {false, 1, 0, 3}, {false, 6, 0, 6}, {false, 8, 0, 6}, {false, 6, 1, 0}, {true, 6, 0, 3},
    };
    for (const auto& r : rows) {
        GameObject* s = r.plain ? spawn_shot_free_plain(0, 5, &enemy_shot_list, px(5), px(6), r.type)
                                : spawn_shot_free(0, 5, &enemy_shot_list, px(5), px(6), r.type, r.no_flash);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->trail, r.trail) << "type " << r.type;
        // The flash remembers where the shot started; without a flash, aux_x and aux_y stay 0.
        EXPECT_EQ(s->aux_x, r.trail ? px(5) : 0);
        EXPECT_EQ(s->aux_y, r.trail ? px(6) : 0);
        EXPECT_EQ(s->anim_frame, 1);
        EXPECT_EQ(s->box1_hw, 2);
    }
}

TEST_F(CoreSpawn, ExplosionOfSizeZeroDrawsNoRandomNumbers) {
    seed_random(1);
    // Size 0 overrides the requested count of 5: only the main record is made. The seed must stay
    // untouched, because an extra draw would shift every later random result.
    GameObject* e = spawn_explosion(&effect_list, px(1), px(2), 0, 0, 5);
    EXPECT_EQ(count(effect_list), 1);
    EXPECT_EQ(random_seed(), 1u);
    EXPECT_EQ(e->delay, 4);
    EXPECT_EQ(e->angle, 256);
}

TEST_F(CoreSpawn, ExplosionSparksDrawDelayThenAngle) {
    seed_random(1);
    // One main record comes first, then the two sparks. The main record draws nothing, so the
    // first number after seeding, 41, already belongs to the first spark.
    spawn_explosion(&effect_list, 0, 0, 15, 8, 2);
    ASSERT_EQ(count(effect_list), 3);
    const GameObject* s = effect_list.head->next;
    EXPECT_EQ(s->delay, 41 % 4);
    // 18467 % 1024 = 35, which is the table index used for this spark's position and velocity
    // below.
    EXPECT_EQ(s->angle, 18467 % 1024);
    EXPECT_EQ(s->type, 102u);
    EXPECT_EQ(s->speed, 4);   // 4 * 15 / 15
    // A spark starts away from the centre, pushed out along its own heading in proportion to the
    // explosion size.
    EXPECT_EQ(s->x, 15 * cos_table[35] * 4);
    EXPECT_EQ(s->vy, 4 * sin_table[35]);
    EXPECT_EQ(s->next->delay, 6334 % 4);
    EXPECT_EQ(s->next->angle, 26500 % 1024);

    spawn_explosion(&effect_list, 0, 0, 15, 9, 1);
    EXPECT_EQ(effect_list.tail->type, 103u);
    spawn_explosion(&effect_list, 0, 0, 15, 0, 1);
    EXPECT_EQ(effect_list.tail->type, 101u);
}

TEST_F(CoreSpawn, DebrisFlyOutInFour) {
    seed_random(1);
    spawn_debris(&effect_list, px(1), px(1));
    ASSERT_EQ(count(effect_list), 4);
    // Debris draws its angle before its speed. Seed 1 gives 41 + 300 = 341 for the angle and 18467
    // % 32 + 4 = 7 for the speed; swapping the draws changes both.
    EXPECT_EQ(effect_list.head->angle, 41 % 600 + 300);
    EXPECT_EQ(effect_list.head->speed, 18467 % 32 + 4);
    for (const GameObject* d = effect_list.head; d; d = d->next) {
        EXPECT_EQ(d->type, 3u);
        EXPECT_GE(d->angle, 300);
        EXPECT_LE(d->angle, 899);
        EXPECT_EQ(d->vx, d->speed * cos_table[d->angle]);
    }
}

TEST_F(CoreSpawn, ExplosionWaitsItsDelayThenPlaysOutAndIsFreed) {
    spawn_explosion(&effect_list, 0, 0, 0, 0, 0);   // delay 4; 10 steps of 4 frames
    for (int f = 1; f <= 4; ++f) {
        update_effects();
        EXPECT_EQ(effect_list.head->state, STATE_NEW) << "frame " << f;
    }
    update_effects();
    EXPECT_EQ(effect_list.head->state, STATE_ACTIVE);
    EXPECT_EQ(effect_list.head->box1_hw, 40);
    // The record turns active on update 5 and lives for 40 updates, so 43 is the last count at
    // which it still exists and 44 removes it.
    for (int f = 6; f <= 43; ++f) update_effects();
    EXPECT_EQ(count(effect_list), 1);
    EXPECT_EQ(effect_list.head->anim_loops, 9);
    update_effects();
    EXPECT_EQ(count(effect_list), 0);
}

TEST_F(CoreSpawn, FlyingSparksLeaveATrailUpdatedInTheSameFrame) {
    GameObject* s = spawn_spark(&effect_list, 0, 0, 101);
    s->speed = 3;
    for (int f = 1; f <= 7; ++f) update_effects();
    EXPECT_EQ(count(effect_list), 1);
    // The new trail record is appended at the tail while the list is being walked. The same walk
    // must still reach it, which its active state and age of 1 confirm.
    update_effects();   // ticks reaches 8
    ASSERT_EQ(count(effect_list), 2);
    EXPECT_EQ(effect_list.tail->type, 1u);
    EXPECT_EQ(effect_list.tail->state, STATE_ACTIVE);
    EXPECT_EQ(effect_list.tail->age, 1);
    EXPECT_EQ(s->speed, 2) << "slowed one step per animation step, not below 2";
}

TEST_F(CoreSpawn, KillScoresOnlyBeforeTheBossFight) {
    // Points are score times multiplier. A popup needs points and a multiplier above 1, and it
    // turns big from 12 upward. Outside phase 10 the enemy still dies, but nothing is scored.
    const struct { int32_t phase, score, multiplier, total, popups, big; } rows[] = {
        {10, 100, 12, 1200, 1, 1},
        {10, 100, 11, 1100, 1, 0},
        {10, 100, 1, 100, 0, 0},
        {10, 0, 16, 0, 0, 0},
        {5, 100, 16, 0, 0, 0},    // during the boss fight
        {0, 100, 16, 0, 0, 0},    // after it
    };
    for (const auto& r : rows) {
        clear_all_lists();
        game.total_score = 0;
        game.boss_phase = r.phase;
        GameObject* e = new_object();
        append_object(&enemy_list, e);
        e->x = px(7);
        e->y = px(8);
        e->state = STATE_ACTIVE;
        // A nonzero timer makes the reset to 0 visible.
        e->state_timer = 33;
        e->score = r.score;
        e->multiplier = r.multiplier;
        award_kill(&popup_list, e);
        EXPECT_EQ(e->state, STATE_DYING);
        EXPECT_EQ(e->state_timer, 0);
        EXPECT_EQ(game.total_score, r.total) << "phase " << r.phase;
        ASSERT_EQ(count(popup_list), r.popups);
        if (r.popups) {
            // The popup shows the multiplier, not the points won.
            EXPECT_EQ(popup_list.head->value, r.multiplier);
            EXPECT_EQ(popup_list.head->big, r.big);
            EXPECT_EQ(popup_list.head->x, px(7));
        }
    }
}

TEST_F(CoreSpawn, ExplodeAtOffset) {
    GameObject r{};
    r.x = px(10);
    r.y = px(20);
    // The offset is in whole pixels: 10 - 3 = 7 and 20 + 4 = 24.
    r.aux_x = -3;
    r.aux_y = 4;
    explode_at_offset(&r, &effect_list);
    ASSERT_EQ(count(effect_list), 3);
    EXPECT_EQ(effect_list.head->x, px(7));
    EXPECT_EQ(effect_list.head->y, px(24));
}

TEST_F(CoreSpawn, PopupLife) {
    spawn_popup(0, 0, 5, 2);
    EXPECT_EQ(popup_list.head->big, 0) << "only 1 means big";
    const struct { int frames, phase; } rows[] = {{50, 0}, {51, 1}, {55, 1}, {56, 2}, {60, 2}};
    // The update count carries over between rows, so each row's frames is a total since the spawn.
    // Update 61 removes the popup.
    int done = 0;
    for (const auto& r : rows) {
        for (; done < r.frames; ++done) update_popups();
        ASSERT_NE(popup_list.head, nullptr);
        EXPECT_EQ(popup_list.head->phase, r.phase) << r.frames;
    }
    update_popups();
    EXPECT_EQ(popup_list.head, nullptr);
    // The tail must be cleared along with the head, or it would still point at the removed record.
    EXPECT_EQ(popup_list.tail, nullptr);
}

TEST(CorePopupNumber, RowStaysOnScreen) {
    // Here coordinates run from the top left of a 640 by 480 screen. Big cells are 18 by 24 and
    // small ones 14 by 16. The row is one cell wider than its digits, so 12 takes 3 * 18 = 54
    // pixels and can start no further right than 640 - 54 = 586.
    const struct { int32_t value; int x, y, big, left, top; const char* note; } rows[] = {
        {12, 320, 240, 1, 293, 228, "centred: 320 - 36/2 - 9"},
        {12, 0, 240, 1, 0, 228, "pushed right"},
        {12, 640, 240, 1, 586, 228, "pushed left: three cells end at 640"},
        {12, 320, 5, 1, 293, 0, "top clamped"},
        {12, 320, 478, 1, 293, 456, "bottom clamped"},
        {7, 320, 240, 0, 320 - 7 - 7, 232, "small cells"},
        {0, 320, 240, 0, 313, 232, "zero has no digits"},
    };
    for (const auto& r : rows) {
        // No expected value is negative, so an output that was never written fails the check.
        int left = -1, top = -1;
        popup_number_layout(r.value, r.x, r.y, r.big, &left, &top);
        EXPECT_EQ(left, r.left) << r.note;
        EXPECT_EQ(top, r.top) << r.note;
    }
}
