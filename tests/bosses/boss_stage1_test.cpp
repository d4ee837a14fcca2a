// The stage-1 boss: its rise, swoop and throw, the guns' two pattern sets at half energy, the
// cover and the seed pods, the claw, the easy setting's silence and the death sequence.
#include <gtest/gtest.h>

#include <set>

#include "boss_fixture.h"
#include "core/rank.h"

namespace {
constexpr uint32_t kCover = 1, kFrontGun = 2, kRearGun = 3;
constexpr uint32_t kClaw = 8, kSeedPod = 9;
constexpr int kPhase = 0;     // work[0] of the boss
constexpr int kGunMode = 6;   // work[6] of a gun
constexpr int kGunSweep = 0, kGunStep = 5;
}  // namespace

using BossStage1 = BossTest;

namespace {

// By default where the stage script places it, below the screen.
GameObject* spawn_stage1_boss(int32_t x = px(-158), int32_t y = px(496)) {
    GameObject* b = new_object();
    b->type = 1;
    b->x = x;
    b->y = y;
    b->angle = 512;
    b->state = STATE_NEW;
    append_object(&boss_list, b);
    return b;
}

// Every shot type the boss has fired so far; the shot list is emptied on the way.
void collect_shot_types(std::set<uint32_t>& seen) {
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next) seen.insert(s->type);
    clear_list(&enemy_shot_list);
}

}  // namespace

TEST_F(BossStage1, SetUpSpawnsItsPartsAndStartsTheFight) {
    game.no_shots = 1;   // the easy first stage holds fire until the boss is out
    GameObject* b = spawn_stage1_boss();
    frame();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(game.no_shots, 0);
    EXPECT_EQ(b->hp, 50000);
    EXPECT_EQ(b->score, 50000);
    EXPECT_EQ(b->work[4], px(496));
    ASSERT_EQ(count(boss_part_list), 3);
    const uint32_t types[3] = {kCover, kFrontGun, kRearGun};
    const int32_t offsets[3][2] = {{-26, 45}, {-85, -120}, {67, -120}};
    int i = 0;
    for (const GameObject* p = boss_part_list.head; p; p = p->next, ++i) {
        EXPECT_EQ(p->type, types[i]);
        EXPECT_EQ(p->vx, offsets[i][0]);
        EXPECT_EQ(p->vy, offsets[i][1]);
        EXPECT_EQ(p->parent, b);
    }
}

TEST_F(BossStage1, EasyBossHasLessEnergy) {
    game.difficulty = EASY;
    game.boss_hp_max[1] = 35000;
    GameObject* b = spawn_stage1_boss();
    frame();
    EXPECT_EQ(b->hp, 35000);
}

TEST_F(BossStage1, RisesHoversSwoopsThrowsTheClawAndReturns) {
    GameObject* b = spawn_stage1_boss();
    std::set<uint32_t> shots;
    std::vector<int32_t> phases = {0};
    bool claw_seen = false, short_box_while_throwing = false;
    for (int f = 0; f < 3000; ++f) {
        frame();
        collect_shot_types(shots);
        const int32_t phase = b->work[kPhase];
        if (phase != phases.back()) phases.push_back(phase);
        if (phase == 3 && find_type(boss_list, kClaw)) {
            claw_seen = true;
            short_box_while_throwing = b->box2_hh == 76 && b->box2_dy == 54;
        }
        if (phases.size() == 6) break;
    }
    const std::vector<int32_t> expected = {0, 1, 2, 3, 4, 1};
    EXPECT_EQ(phases, expected);
    EXPECT_TRUE(claw_seen);
    EXPECT_TRUE(short_box_while_throwing);
    EXPECT_LE(b->work[4], px(120));   // back at its hover depth
    EXPECT_EQ(b->box2_hh, 93);        // the arm is back
    EXPECT_EQ(b->box2_dy, 36);
}

TEST_F(BossStage1, GunsSwitchPatternsBelowHalfOfTheBossEnergy) {
    struct Case {
        const char* what;
        int32_t difficulty, hp_max, hp;
        int32_t mode;
        bool cover_off;
    };
    const Case cases[] = {
        {"EASY, exactly half", EASY, 35000, 17500, 1, false},
        {"EASY, just below half", EASY, 35000, 17499, 2, true},
        {"NORMAL, exactly half", NORMAL, 50000, 25000, 1, false},
        {"NORMAL, just below half", NORMAL, 50000, 24999, 2, true},
        {"HARD, full energy", HARD, 50000, 50000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        game.difficulty = c.difficulty;
        game.boss_hp_max[1] = c.hp_max;
        GameObject* b = spawn_stage1_boss();
        frame();
        EXPECT_EQ(b->hp, c.hp_max);
        b->work[kPhase] = 1;   // arrived
        b->hp = c.hp;
        frame();
        for (uint32_t t : {kFrontGun, kRearGun}) EXPECT_EQ(find_type(boss_part_list, t)->work[kGunMode], c.mode);
        EXPECT_EQ(find_type(boss_part_list, kCover)->anim_frame, c.cover_off ? 1 : 0);
        EXPECT_EQ(b->layer_kind[2], c.cover_off ? 1 : 0);
    }
}

TEST_F(BossStage1, DroppingBelowHalfRestartsTheGunCycles) {
    GameObject* b = spawn_stage1_boss();
    frame();
    b->work[kPhase] = 1;
    frames(60);
    GameObject* front = find_type(boss_part_list, kFrontGun);
    ASSERT_EQ(front->work[kGunMode], 1);
    ASSERT_LT(front->work[kGunSweep], 128);   // mid-sweep
    b->hp = 24999;
    frame();
    EXPECT_EQ(front->work[kGunMode], 2);
    EXPECT_EQ(front->work[kGunStep], 0);
    EXPECT_EQ(front->work[kGunSweep], 127);   // restarted, and one sweep step taken while hovering
}

TEST_F(BossStage1, GunsWaitForTheBossToArrive) {
    GameObject* b = spawn_stage1_boss();
    frames(30);
    ASSERT_EQ(b->work[kPhase], 0);
    EXPECT_EQ(find_type(boss_part_list, kFrontGun)->work[kGunMode], 0);
    b->hp = 100;   // below half while still rising: the cover goes anyway
    frame();
    EXPECT_EQ(find_type(boss_part_list, kCover)->anim_frame, 1);
    EXPECT_EQ(find_type(boss_part_list, kRearGun)->work[kGunMode], 0);
}

TEST_F(BossStage1, BayReleasesSeedPodsOnlyWhileTheBossHovers) {
    GameObject* b = spawn_stage1_boss(px(150), px(120));   // at its hover depth
    frame();
    b->hp = 20000;
    b->work[kPhase] = 3;   // busy throwing: the bay stays shut
    b->work[5] = 100;      // (and keeps from throwing a claw this frame)
    const int32_t period = std::max(fire_period(150), 60);
    for (int f = 0; f < period + 5; ++f) {
        b->work[kPhase] = 3;
        b->work[5] = 100;
        frame();
    }
    EXPECT_EQ(count_type(boss_list, kSeedPod), 0);
    b->work[kPhase] = 1;
    frames(period);
    EXPECT_GE(count_type(boss_list, kSeedPod), 1);
}

TEST_F(BossStage1, EasyNeverFiresTheCannonOrTheSweeps) {
    struct Case {
        int32_t difficulty;
        bool sweeps_and_cannon;
    };
    for (const Case c : {Case{EASY, false}, Case{NORMAL, true}}) {
        SCOPED_TRACE(c.difficulty);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        clear_list(&enemy_shot_list);
        game.difficulty = c.difficulty;
        game.boss_hp_max[1] = c.difficulty == EASY ? 35000 : 50000;
        game.boss_phase = 10;
        park_ship(-px(200), px(20));
        GameObject* b = spawn_stage1_boss();
        std::set<uint32_t> full, half;
        for (int f = 0; f < 2500; ++f) {
            frame();
            collect_shot_types(full);
        }
        b->hp = game.boss_hp_max[1] / 2 - 1;
        for (int f = 0; f < 2500; ++f) {
            frame();
            collect_shot_types(half);
        }
        EXPECT_EQ(full.count(35), c.sweeps_and_cannon ? 1u : 0u);   // the cannon
        EXPECT_EQ(full.count(30), c.sweeps_and_cannon ? 1u : 0u);   // sweep pairs and bursts
        EXPECT_EQ(full.count(32), 1u);                               // the fans in the pauses
        EXPECT_EQ(half.count(8), 1u);                                // heavy shots at half energy
        EXPECT_EQ(half.count(30), c.sweeps_and_cannon ? 1u : 0u);
    }
}

TEST_F(BossStage1, ClawRisesFirstThenTurnsOnTheShip) {
    park_ship(-px(200), -px(200));   // up and to the left
    GameObject* claw = add(&boss_list, kClaw, 0, px(100), 768);
    frame();
    ASSERT_EQ(claw->state, STATE_ACTIVE);
    ASSERT_EQ(claw->hp, 1000);
    int32_t last_y = claw->y;
    for (int f = 0; f < 120; ++f) {
        frame();
        EXPECT_EQ(claw->angle, 768);
        EXPECT_LE(claw->y, last_y);
        last_y = claw->y;
    }
    EXPECT_LT(claw->y, px(100) - px(100));   // well up by now
    frames(10);
    EXPECT_NE(claw->angle, 768);   // hunting
    for (int f = 0; f < 1000 && contains(boss_list, claw); ++f) frame();
    EXPECT_FALSE(contains(boss_list, claw));   // flew off and was dropped
}

TEST_F(BossStage1, SeedPodHomesThenSpeedsOff) {
    park_ship(-px(250), px(150));
    GameObject* pod = add(&boss_list, kSeedPod, px(100), 0, 512);
    frame();
    ASSERT_EQ(pod->hp, 150);
    frames(100);
    EXPECT_EQ(pod->work[0], 1);   // homing at 25
    EXPECT_EQ(pod->speed, 25);
    pod->ticks = 601;              // past its homing time
    frame();
    EXPECT_EQ(pod->work[0], 2);
    frames(40);
    EXPECT_EQ(pod->speed, 35);   // one step every fourth frame toward 50
}

TEST_F(BossStage1, DeathSequenceEndsTheFightAndTheGunsGoLast) {
    GameObject* b = spawn_stage1_boss();
    frames(5);
    award_kill(&popup_list, b);
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.shot_clear_timer, 20);
    EXPECT_EQ(count_type(boss_part_list, kCover), 0);   // the cover goes with the boss's fall
    EXPECT_EQ(count_type(boss_part_list, kFrontGun), 1);
    EXPECT_EQ(count_type(boss_part_list, kRearGun), 1);
    const int32_t y0 = b->y;
    frames(79);
    EXPECT_EQ(b->state, STATE_DYING);
    EXPECT_EQ(b->state_timer, 80);
    EXPECT_EQ(b->y, y0 + 79 * 512);   // sinking half a pixel a frame
    frame();
    EXPECT_EQ(b->state, STATE_SINKING);
    frame();
    ASSERT_TRUE(contains(boss_list, b));
    EXPECT_EQ(count(boss_part_list), 2);   // guns still on
    const int effects_before = count(effect_list);
    frame();                                 // the boss is removed; the guns blow up
    EXPECT_EQ(count(boss_list), 0);
    EXPECT_EQ(count(boss_part_list), 0);
    EXPECT_GT(count(effect_list), effects_before);
    frame();
    EXPECT_EQ(retired_owner_count(), 0);
}
