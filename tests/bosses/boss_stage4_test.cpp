// The stage-4 boss: arrival, the four forms and their parts, the nose-gun walls, the capsule
// drops, the beam cannon and the cluster bay, the drill charge, the death sequence, and a sweep
// of every record through a long life.
#include <gtest/gtest.h>

#include <vector>

#include "boss_fixture.h"
#include "core/rank.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kRack = 1, kFanGuns = 2, kBay = 3, kDrill = 9;
constexpr uint32_t kCapsule = 8, kSpreader = 9;
constexpr int kPhase = 0, kRate = 3, kSpecial = 5, kForm = 6;
constexpr int32_t kFighting = 1, kLeaving = 2;
constexpr uint32_t kNoseShot = 2, kBeamShot = 22, kMissileShot = 15, kSparkShot = 50;

GameObject* spawn_stage4_boss() {
    GameObject* b = new_object();
    b->type = 1;
    b->x = px(480);
    b->y = 0;
    b->angle = 512;
    b->state = STATE_NEW;
    append_object(&boss_list, b);
    return b;
}

int count_shots(uint32_t type) {
    int n = 0;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
        if (s->type == type) ++n;
    return n;
}

}  // namespace

class BossStage4 : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 4;
    }

    // Runs the boss until it fights; false if it never gets there.
    static bool run_until_fighting(GameObject* b, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            frame();
            clear_list(&enemy_shot_list);
            if (b->work[kPhase] == kFighting) return true;
        }
        return false;
    }
    // Takes an arrived boss into a form by its energy, one form change at a time, and runs it
    // until that form's part is on and it fights again.
    static bool reach_form(GameObject* b, int32_t form) {
        constexpr int32_t kEnergyOf[5] = {0, 60000, 44000, 29000, 14000};
        while (b->work[kForm] < form) {
            b->hp = kEnergyOf[b->work[kForm] + 1];
            frame();
            if (b->work[kPhase] != kLeaving) return false;
            if (!run_until_fighting(b)) return false;
        }
        return b->work[kForm] == form;
    }
    // A still owner that fights, to watch a part's own rhythm.
    static GameObject* still_owner(int32_t hp = 60000) {
        GameObject* o = add_body(99, px(100), 0, hp);
        o->work[kPhase] = kFighting;
        return o;
    }
};

TEST_F(BossStage4, ArrivesWithItsRackAndBrakesIntoTheFight) {
    GameObject* b = spawn_stage4_boss();
    frame();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(b->hp, 60000);
    EXPECT_EQ(b->score, 60000);
    EXPECT_EQ(b->work[kForm], 1);
    ASSERT_EQ(count(boss_part_list), 1);
    const GameObject* rack = boss_part_list.head;
    EXPECT_EQ(rack->type, kRack);
    EXPECT_EQ(rack->x, b->x);
    EXPECT_EQ(rack->y, b->y);
    EXPECT_EQ(b->layer_kind[0], 1);
    // it slows only once it is 280 pixels right of centre or less, and fights once stopped
    int32_t last_speed = b->speed;
    bool slowed_early = false;
    for (int i = 0; i < 400 && b->work[kPhase] == 0; ++i) {
        const int32_t x_before = b->x;
        frame();
        if (b->speed < last_speed && x_before > px(280)) slowed_early = true;
        last_speed = b->speed;
    }
    EXPECT_FALSE(slowed_early);
    EXPECT_EQ(b->work[kPhase], kFighting);
    EXPECT_EQ(b->speed, 0);
    EXPECT_LE(b->x, px(280));
}

// Each threshold starts one form change: the boss turns untouchable, leaves past the right
// edge, comes back at (480, 120) and puts on the next part, solid again.
TEST_F(BossStage4, FormChangesAtTheThresholdsBringTheNextPart) {
    struct Case {
        int32_t from_form;
        int32_t hp;
        uint32_t old_part, new_part;
        int32_t dx, dy;
        int markers, enemies;
    };
    const Case cases[] = {
        {1, 44999, kRack, kFanGuns, -17, -8, 3, 0},
        {2, 29999, kFanGuns, kBay, -29, -3, 0, 0},
        {3, 14999, kBay, kDrill, -118, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from_form);
        SetUp();
        GameObject* b = spawn_stage4_boss();
        ASSERT_TRUE(run_until_fighting(b));
        ASSERT_TRUE(reach_form(b, c.from_form));
        clear_nodes(&marker_list);
        clear_list(&enemy_list);
        clear_list(&effect_list);
        b->hp = c.hp + 1;   // one above: nothing happens
        frame();
        EXPECT_EQ(b->work[kForm], c.from_form);
        EXPECT_NE(find_type(boss_part_list, c.old_part), nullptr);
        b->hp = c.hp;
        frame();
        EXPECT_EQ(b->work[kForm], c.from_form + 1);
        EXPECT_EQ(b->work[kPhase], kLeaving);
        EXPECT_EQ(b->scale, 98);
        EXPECT_EQ(b->layer_kind[0], 0);
        EXPECT_EQ(b->anim_frame, 1);
        EXPECT_EQ(find_type(boss_part_list, c.old_part), nullptr);
        EXPECT_EQ(count(effect_list) > 0, true) << "the old part blows up";
        // away to the right and back
        int n = 0;
        while (b->work[kPhase] == kLeaving && n++ < 600) {
            frame();
            clear_list(&enemy_shot_list);
        }
        ASSERT_EQ(b->work[kPhase], 0);
        EXPECT_GT(b->x, px(470));
        frame();
        EXPECT_EQ(b->scale, 100);
        EXPECT_EQ(b->layer_kind[0], 1);
        const GameObject* part = find_type(boss_part_list, c.new_part);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->vx, c.dx);
        EXPECT_EQ(part->vy, c.dy);
        EXPECT_EQ(part->x, rotate_x(b->angle, c.dy, c.dx, b->x));
        EXPECT_EQ(part->y, rotate_y(b->angle, c.dy, c.dx, b->y));
        int markers = 0;
        for (const Marker* m = marker_list.head; m; m = m->next) ++markers;
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(count_type(enemy_list, 27) + count_type(enemy_list, 28), c.enemies);
        TearDown();
    }
}

// A single hit through two thresholds changes one form a frame; the skipped form's part never
// comes on.
TEST_F(BossStage4, OneFormChangeAFrame) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    b->hp = 29000;
    frame();
    EXPECT_EQ(b->work[kForm], 2);
    frame();
    EXPECT_EQ(b->work[kForm], 3);
    ASSERT_TRUE(run_until_fighting(b));
    EXPECT_EQ(find_type(boss_part_list, kFanGuns), nullptr);
    EXPECT_NE(find_type(boss_part_list, kBay), nullptr);
}

// The nose walls: selectors 1..4 fire 4, 6, 4 and 2 shots, the rest are gaps, and the cycle
// shortens from 15 to 7 steps as the fight goes on.
TEST_F(BossStage4, NoseGunWallsLeaveShrinkingGaps) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    b->work[kRate] = 80;
    std::vector<int> volleys;
    const int32_t period = fire_period_d(24);
    for (int i = 0; i < 2000 && volleys.size() < 14; ++i) {
        frame();
        const int n = count_shots(kNoseShot);
        clear_list(&enemy_shot_list);
        if (b->ticks % period == 0) volleys.push_back(n);
        else EXPECT_EQ(n, 0);
    }
    ASSERT_EQ(volleys.size(), 14u);
    // from wherever the selector stood, the wall repeats every 7 volleys
    int start = 0;
    while (start < 7 && !(volleys[start] == 4 && volleys[start + 1] == 6)) ++start;
    ASSERT_LT(start, 7);
    const int expected[7] = {4, 6, 4, 2, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(volleys[start + i], expected[i]) << i;
}

TEST_F(BossStage4, NoseGunsAreSilentInTheDrillForm) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    ASSERT_TRUE(reach_form(b, 4));
    int nose = 0;
    for (int i = 0; i < 600; ++i) {
        frame();
        nose += count_shots(kNoseShot);
        clear_list(&enemy_shot_list);
    }
    EXPECT_EQ(nose, 0);
}

// Form 1 stops now and then and drops a capsule 34 pixels below itself.
TEST_F(BossStage4, FirstFormDropsCapsulesWhileStopped) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    GameObject* cap = nullptr;
    int32_t drop_x = 0, drop_y = 0;
    for (int i = 0; i < 3000 && !cap; ++i) {
        frame();
        clear_list(&enemy_shot_list);
        cap = find_type(boss_list, kCapsule);
        drop_x = b->x;
        drop_y = b->y;
        if (cap) {
            EXPECT_EQ(b->work[kSpecial], 20);
        }
    }
    ASSERT_NE(cap, nullptr);
    // spawned this frame, after the boss moved; set up on the same walk
    EXPECT_EQ(cap->state, STATE_ACTIVE);
    EXPECT_EQ(cap->hp, 300);
    EXPECT_EQ(cap->x, drop_x);
    EXPECT_EQ(cap->y, drop_y + 34816);
}

// A capsule not shot down in time opens into the stage's fragile chaser with what it has left;
// one shot down bursts into a ring of shots on each of its two last frames.
TEST_F(BossStage4, CapsuleOpensIntoAChaserOrBursts) {
    GameObject* cap = add(&boss_list, kCapsule, px(100), -px(100));
    frame();
    ASSERT_EQ(cap->state, STATE_ACTIVE);
    EXPECT_EQ(cap->multiplier, 1);
    cap->hp = 123;
    int n = 0;
    while (count_type(boss_list, kCapsule) > 0 && n < 500) {
        EXPECT_LE(cap->y, px(100));
        frame();
        ++n;
    }
    EXPECT_EQ(n, 104);   // thirteen steps of 8 frames: the last takes it below 0
    const GameObject* e = find_type(enemy_list, 13);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hp, 123);

    TearDown();
    SetUp();
    GameObject* c2 = add(&boss_list, kCapsule, px(100), -px(100));
    frame();
    c2->hp = -1;
    award_kill(&popup_list, c2);
    frame();
    EXPECT_EQ(count_shots(3), 8);
    frame();
    EXPECT_EQ(count_shots(3), 16);
    EXPECT_EQ(count_type(boss_list, kCapsule), 0);
    EXPECT_EQ(count(enemy_list), 0);
}

// Form 3: the cannon cycle comes round every 90 frames; on its cannon turn the boss brakes to
// a stop and beams only while it stands still; on the other two the bay launches spreaders.
TEST_F(BossStage4, CannonBeamsOnlyWhileStillAndTheBayTakesTheOtherTurns) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    ASSERT_TRUE(reach_form(b, 3));
    int beams = 0, spreaders = 0, cannon_shown = 0;
    for (int i = 0; i < 900; ++i) {
        const int before = count_type(boss_list, kSpreader);
        frame();
        const int shots = count_shots(kBeamShot);
        clear_list(&enemy_shot_list);
        if (shots > 0) {
            ++beams;
            EXPECT_EQ(b->speed, 0);
            EXPECT_EQ(b->layer_frame[2], 0);
            EXPECT_GT(b->work[kSpecial], 19);
        }
        if (b->layer_kind[1] == 1) {
            ++cannon_shown;
            EXPECT_EQ(b->layer_frame[2], 0);
            EXPECT_GE(b->layer_frame[1], 4);
            EXPECT_LE(b->layer_frame[1], 7);
        }
        if (count_type(boss_list, kSpreader) > before) {
            ++spreaders;
            EXPECT_NE(b->layer_frame[2], 0);
            EXPECT_GE(b->work[kSpecial], 20);
            EXPECT_LE(b->work[kSpecial], 56);
        }
    }
    EXPECT_GT(beams, 0);
    EXPECT_GT(spreaders, 0);
    EXPECT_GT(cannon_shown, 0);
}

// A spreader never touches or takes hits, fades as it fires four volleys of six, then goes.
TEST_F(BossStage4, SpreaderFiresFourVolleysAndFades) {
    GameObject* s = add(&boss_list, kSpreader, px(100), 0, 2);
    frame();
    EXPECT_EQ(s->scale, 98);
    std::vector<int32_t> angles;
    int frames = 1;
    while (count_type(boss_list, kSpreader) > 0 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(count_shots(37), 24);
    for (const GameObject* shot = enemy_shot_list.head; shot; shot = shot->next) angles.push_back(shot->angle);
    ASSERT_GE(angles.size(), 6u);
    const int32_t first[6] = {898, 770, 642, 386, 258, 130};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(angles[i], first[i]);
}

// The missile rack: salvos of all six tubes, a pause, then one tube at a time running up and
// down the rack.
TEST_F(BossStage4, MissileRackSalvosThenRipples) {
    GameObject* o = still_owner();
    spawn_boss_part(&boss_part_list, kRack, 0, 0, 512, o);
    std::vector<int> per_frame;
    std::vector<int32_t> ripple_dy;
    for (int i = 0; i < 600; ++i) {
        frame();
        per_frame.push_back(count_shots(kMissileShot));
        if (i >= 380)
            for (const GameObject* s = enemy_shot_list.head; s; s = s->next) ripple_dy.push_back(s->y / 1024);
        clear_list(&enemy_shot_list);
    }
    for (int i = 0; i < 320; ++i) EXPECT_TRUE(per_frame[i] == 0 || per_frame[i] == 6) << i;
    for (int i = 322; i < 380; ++i) EXPECT_EQ(per_frame[i], 0) << i;
    for (int i = 385; i < 600; ++i) EXPECT_LE(per_frame[i], 1) << i;
    const int32_t order[12] = {-69, -59, -49, 37, 47, 57, 47, 37, -49, -59, -69, -59};
    ASSERT_GE(ripple_dy.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ripple_dy[i], order[i]) << i;
}

// The fan guns swing 0..5 and back; the first swing starts without a step, so its first two
// volleys both fly straight.
TEST_F(BossStage4, FanGunsSwingOutAndBack) {
    GameObject* o = still_owner();
    spawn_boss_part(&boss_part_list, kFanGuns, 0, 0, 512, o);
    std::vector<int32_t> upper;
    for (int i = 0; i < 300 && upper.size() < 10; ++i) {
        frame();
        for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
            if (s->type == 35 && s->y < o->y) upper.push_back(s->angle);
        clear_list(&enemy_shot_list);
    }
    const int32_t ks[10] = {0, 0, 1, 2, 3, 4, 5, 4, 3, 2};
    ASSERT_EQ(upper.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(upper[i], 512 + 30 * ks[i]) << i;
}

// Each part blows up once the boss's energy reaches its form's end, or the fight is over.
TEST_F(BossStage4, PartsEndAtTheirLimits) {
    struct Case { uint32_t type; int32_t limit; };
    const Case cases[] = {{kRack, 44999}, {kFanGuns, 29999}, {kBay, 14999}, {kDrill, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetUp();
        GameObject* o = still_owner(c.limit + 1);
        GameObject* p = spawn_boss_part(&boss_part_list, c.type, 0, 0, 512, o);
        frame();
        ASSERT_TRUE(contains(boss_part_list, p));
        EXPECT_EQ(p->state, STATE_ACTIVE);
        o->hp = c.limit;
        clear_list(&effect_list);
        frame();
        EXPECT_FALSE(contains(boss_part_list, p));
        EXPECT_EQ(count(effect_list) > 0, true);

        SetUp();   // the fight ends: the part goes too
        GameObject* o2 = still_owner();
        GameObject* p2 = spawn_boss_part(&boss_part_list, c.type, 0, 0, 512, o2);
        frame();
        game.boss_phase = 0;
        update_boss_part_list();
        EXPECT_FALSE(contains(boss_part_list, p2));
        TearDown();
    }
}

// The drill charge runs out to the charge point, brakes, turns back to the right and brakes
// again; a run that misses the point turns at the left edge instead.
TEST_F(BossStage4, DrillChargeTurnsAtThePointOrTheLeftEdge) {
    for (bool miss : {false, true}) {
        SCOPED_TRACE(miss ? "missing the point" : "reaching the point");
        SetUp();
        GameObject* b = spawn_stage4_boss();
        ASSERT_TRUE(run_until_fighting(b));
        ASSERT_TRUE(reach_form(b, 4));
        clear_list(&enemy_list);   // no twins: the boss keeps its usual distance
        int i = 0;
        while (b->work[kSpecial] != 20 && i++ < 2000) {
            frame();
            clear_list(&enemy_shot_list);
        }
        ASSERT_EQ(b->work[kSpecial], 20);
        EXPECT_EQ(b->layer_dx[2], px(-240));
        EXPECT_EQ(b->layer_dy[2], b->y);
        EXPECT_EQ(b->layer_angle[2], 512);
        if (miss) b->layer_dy[2] = px(-1000);   // a point it can never come near
        std::vector<int32_t> stages = {0};
        int32_t turn_x = 0, min_x = b->x;
        int sparks = 0;
        for (i = 0; i < 1000 && b->work[kSpecial] != 0; ++i) {
            frame();
            sparks += count_shots(kSparkShot);
            clear_list(&enemy_shot_list);
            const int32_t st = b->layer_frame[3];
            if (st != stages.back()) {
                stages.push_back(st);
                if (st == 1) turn_x = b->x;
            }
            min_x = std::min(min_x, b->x);
        }
        EXPECT_EQ(b->work[kSpecial], 0);
        EXPECT_EQ(stages, (std::vector<int32_t>{0, 1, 2, 3, 0}));
        if (miss) {
            EXPECT_LT(turn_x, -286719 + px(20));   // turned on the frame after passing the edge
            EXPECT_LT(min_x, -286719);
        } else {
            EXPECT_GT(turn_x, px(-240) - px(40));
            EXPECT_LT(turn_x, px(-240) + px(40));
        }
        EXPECT_GT(sparks, 0);
        // the drill publishes its tip
        const GameObject* drill = find_type(boss_part_list, kDrill);
        ASSERT_NE(drill, nullptr);
        EXPECT_EQ(game.spawn_gate[0], drill->x - px(72));
        EXPECT_EQ(game.spawn_gate[1], drill->y - px(7));
        TearDown();
    }
}

TEST_F(BossStage4, DeathEndsTheFightAndRemovesTheBoss) {
    GameObject* b = spawn_stage4_boss();
    ASSERT_TRUE(run_until_fighting(b));
    b->hp = -1;
    award_kill(&popup_list, b);
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(count(boss_part_list), 0);
    int n = 1;
    while (contains(boss_list, b) && n < 200) {
        frame();
        ++n;
    }
    EXPECT_FALSE(contains(boss_list, b));
    EXPECT_EQ(n, 81);   // freed on its 81st dying frame
    EXPECT_EQ(count_type(boss_list, 1), 0);
}

// Every record of the boss, each part on a still owner, spawned into an empty stage and run
// through every updater for a long while, untouched and shot at.
TEST_F(BossStage4, SweepEveryRecordThroughALongLife) {
    struct Case { const char* name; bool part; uint32_t type; };
    const Case cases[] = {
        {"boss", false, 1},       {"capsule", false, kCapsule}, {"spreader", false, kSpreader},
        {"rack", true, kRack},    {"fan guns", true, kFanGuns}, {"bay", true, kBay},
        {"drill", true, kDrill},
    };
    auto stage_frame = [] {
        update_boss_list();
        update_boss_part_list();
        update_enemies();
        update_enemy_shots();
        update_effects();
    };
    for (bool damage : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(damage);
            SetUp();
            game.invulnerable_cheat = 1;
            park_ship(-px(200), 0);
            GameObject* owner = nullptr;
            if (c.part) {
                owner = still_owner();
                spawn_boss_part(&boss_part_list, c.type, 0, 0, 512, owner);
            } else if (c.type == 1) {
                spawn_stage4_boss();
            } else {
                add(&boss_list, c.type, px(100), 0, 1);
            }
            for (int i = 0; i < 1500; ++i) {
                stage_frame();
                if (!damage) continue;
                for (GameObject* r = boss_list.head; r; r = r->next)
                    if (r->state == STATE_ACTIVE && r->scale >= 99 && i % 7 == 0) {
                        r->hp -= 300;
                        if (r->hp < 0) award_kill(&popup_list, r);
                    }
                if (owner && i % 50 == 0 && contains(boss_list, owner)) owner->hp -= 1000;
            }
            EXPECT_LT(count(enemy_shot_list), 2000);
            TearDown();
        }
    }
}
