// The stage-2 boss: its climb in and its chase, the shape changes at their thresholds (one a
// frame), the dive and the return with the next shape's parts, the second shape's parts breaking
// away as interceptors, the boss's hurry as they fall, the fan gun, the cannon sending the
// interceptors away, the launcher and its homing pods, the death, a whole fight and a sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "boss_fixture.h"
#include "core/rank.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kBoss = 1;
constexpr uint32_t kFanGun = 1, kRearGun = 2, kNoseGun = 3, kBellyPod = 4, kCannon = 7, kLauncher = 8;
constexpr uint32_t kInterceptor = 2, kInterceptorB = 8, kInterceptorC = 9, kHomingPod = 11;
constexpr int kPhase = 0, kPartsOn = 2, kForm = 6;   // boss work[] fields
constexpr int32_t kEntering = 0, kFighting = 1, kDiving = 2;
}  // namespace

class BossStage2 : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 2;
    }

    // Where the stage script places it, below the screen; set up by one frame.
    static GameObject* spawn_boss2(int32_t x = px(300), int32_t y = px(496)) {
        GameObject* b = add(&boss_list, kBoss, x, y);
        frame();
        return b;
    }

    // The boss put straight into a shape, back from its dive with that shape's parts on and
    // fighting at (x, y).
    static void put_in_form(GameObject* b, int32_t form, int32_t hp, int32_t x = px(150), int32_t y = 0) {
        clear_list(&boss_part_list);
        b->work[kForm] = form;
        b->hp = hp;
        b->work[kPhase] = kEntering;
        b->work[kPartsOn] = 0;
        b->x = x;
        b->y = y;
        b->speed = 0;
        frame();
        b->work[kPhase] = kFighting;
        b->speed = 0;
    }

    static std::vector<const GameObject*> shots_of(uint32_t type) {
        std::vector<const GameObject*> out;
        for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
            if (s->type == type) out.push_back(s);
        return out;
    }
};

TEST_F(BossStage2, SetUpStartsTheFightWithTheFanGun) {
    GameObject* b = spawn_boss2();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(b->hp, 60000);
    EXPECT_EQ(b->score, 60000);
    EXPECT_EQ(b->work[kForm], 1);
    EXPECT_EQ(b->scale, 100);
    EXPECT_EQ(b->angle, 512);
    EXPECT_EQ(b->speed, 30);
    EXPECT_EQ(b->layer_kind[0], 1);
    EXPECT_EQ(b->layer_dy[0], px(36));
    EXPECT_EQ(b->layer_kind[1], 0);
    EXPECT_EQ((std::vector<int32_t>{b->box1_hw, b->box1_hh, b->box1_dx, b->box1_dy}),
              (std::vector<int32_t>{102, 11, 13, 0}));
    EXPECT_EQ((std::vector<int32_t>{b->box2_hw, b->box2_hh, b->box2_dx, b->box2_dy}),
              (std::vector<int32_t>{38, 39, 9, -13}));
    ASSERT_EQ(count(boss_part_list), 1);
    const GameObject* gun = boss_part_list.head;
    EXPECT_EQ(gun->type, kFanGun);
    EXPECT_EQ(gun->vx, 17);
    EXPECT_EQ(gun->vy, -20);
    EXPECT_EQ(gun->state, STATE_ACTIVE);   // initialised and placed in the frame it was spawned
    EXPECT_NEAR(gun->x, b->x + px(17), px(1));
}

TEST_F(BossStage2, ClimbsInBrakesAndThenChases) {
    GameObject* b = spawn_boss2();
    int frames_in = 0;
    while (b->work[kPhase] == kEntering && frames_in < 400) {
        EXPECT_EQ(b->angle2, 680);
        frame();
        ++frames_in;
    }
    ASSERT_EQ(b->work[kPhase], kFighting);
    EXPECT_EQ(b->speed, 0);
    EXPECT_LE(b->y, px(112));
    EXPECT_GT(b->y, px(-100));   // well on screen
    EXPECT_LT(b->x, px(300));    // it came in up and to the left
    // it went quiet for a moment and then sets off after its chase point
    frames(100);
    EXPECT_GT(b->speed, 0);
    EXPECT_EQ(b->scale, 100);
}

TEST_F(BossStage2, ShapeChangesAtItsThresholds) {
    struct Case {
        int32_t form, hp;
        int32_t expect_form;
    };
    const Case cases[] = {
        {1, 45000, 1}, {1, 44999, 2}, {2, 37500, 2}, {2, 37499, 3},
        {3, 22500, 3}, {3, 22499, 4}, {4, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " hp " << c.hp);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        GameObject* b = spawn_boss2(px(100), 0);
        b->work[kForm] = c.form;
        b->work[kPhase] = kFighting;
        b->work[kPartsOn] = 1;
        b->hp = c.hp;
        frame();
        const bool changed = c.expect_form != c.form;
        EXPECT_EQ(b->work[kForm], c.expect_form);
        EXPECT_EQ(b->work[kPhase], changed ? kDiving : kFighting);
        EXPECT_EQ(b->work[kPartsOn], changed ? 0 : 1);
        EXPECT_EQ(b->scale, changed ? 98 : 100);   // neither hit nor harmful while it changes
        EXPECT_EQ(b->layer_kind[0], changed ? 0 : 1);
        EXPECT_EQ(b->anim_frame, changed ? 1 : 0);
        // the fan gun of the first shape goes with the first change
        if (c.form == 1) {
            EXPECT_EQ(count_type(boss_part_list, kFanGun), changed ? 0 : 1);
        }
    }
}

TEST_F(BossStage2, DeepHitChangesOneShapeAFrame) {
    GameObject* b = spawn_boss2(px(100), 0);
    b->work[kPhase] = kFighting;
    b->hp = 37000;   // from full straight past two thresholds
    frame();
    EXPECT_EQ(b->work[kForm], 2);
    EXPECT_EQ(b->work[kPhase], kDiving);
    frame();
    EXPECT_EQ(b->work[kForm], 3);   // already diving: the next change comes on the next frame
    EXPECT_EQ(b->work[kPhase], kDiving);
    frame();
    EXPECT_EQ(b->work[kForm], 3);
}

TEST_F(BossStage2, DivesAndComesBackWithTheNextShapesParts) {
    struct Case {
        int32_t hp_before;   // at the threshold of the shape before
        int32_t form;
        std::vector<uint32_t> parts;
        int32_t box1[4], box2[4];
    };
    const Case cases[] = {
        {44999, 2, {kRearGun, kNoseGun, kBellyPod}, {114, 8, 6, 4}, {44, 31, 11, 0}},
        {37499, 3, {kCannon}, {78, 23, 6, 0}, {0, 0, 0, 0}},
        {22499, 4, {kLauncher}, {14, 93, 0, 40}, {51, 21, 7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        GameObject* b = spawn_boss2(px(100), 0);
        b->work[kForm] = c.form - 1;
        b->work[kPhase] = kFighting;
        b->work[kPartsOn] = 1;
        b->hp = c.hp_before;
        frame();
        ASSERT_EQ(b->work[kPhase], kDiving);
        bool left_below = false;
        int f = 0;
        for (; f < 1000 && b->work[kPartsOn] == 0; ++f) {
            EXPECT_EQ(b->scale, 98);
            frame();
            left_below = left_below || b->y > px(400);
        }
        ASSERT_EQ(b->work[kPartsOn], 1) << "never came back";
        EXPECT_TRUE(left_below);
        EXPECT_NEAR(b->x, px(300), px(10));   // back in from where it first came
        EXPECT_GT(b->y, px(480));
        EXPECT_EQ(b->work[kPhase], kEntering);
        EXPECT_EQ(b->scale, 100);
        EXPECT_EQ(b->layer_kind[0], 1);
        EXPECT_EQ(b->anim_frame, 0);
        EXPECT_EQ((std::vector<int32_t>{b->box1_hw, b->box1_hh, b->box1_dx, b->box1_dy}),
                  (std::vector<int32_t>(c.box1, c.box1 + 4)));
        EXPECT_EQ((std::vector<int32_t>{b->box2_hw, b->box2_hh, b->box2_dx, b->box2_dy}),
                  (std::vector<int32_t>(c.box2, c.box2 + 4)));
        std::vector<uint32_t> types;
        for (const GameObject* p = boss_part_list.head; p; p = p->next) {
            types.push_back(p->type);
            EXPECT_EQ(p->parent, b);
            EXPECT_EQ(p->state, STATE_ACTIVE);
        }
        EXPECT_EQ(types, c.parts);
    }
}

TEST_F(BossStage2, SecondShapePartsBreakAwayAsInterceptors) {
    struct Case {
        const char* what;
        int32_t hp;
        int32_t phase;
        bool break_away;
    };
    const Case cases[] = {
        {"one above", 41250, kFighting, false},
        {"at the threshold", 41249, kFighting, true},
        {"while diving for the third shape", 37000, kDiving, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        GameObject* b = spawn_boss2();
        put_in_form(b, 2, 44000);
        ASSERT_EQ(count(boss_part_list), 3);
        struct Seen { uint32_t part, leaves; int32_t x, y; };
        std::vector<Seen> parts;
        const uint32_t leaves[5] = {0, 0, kInterceptor, kInterceptorB, kInterceptorC};
        for (const GameObject* p = boss_part_list.head; p; p = p->next)
            parts.push_back({p->type, leaves[p->type], p->x, p->y});
        b->hp = c.hp;
        if (c.phase == kDiving) {
            b->work[kForm] = 3;   // the third shape is on its way
            b->work[kPartsOn] = 0;
            b->scale = 98;
        }
        b->work[kPhase] = c.phase;
        frame();
        EXPECT_EQ(count(boss_part_list), c.break_away ? 0 : 3);
        for (const Seen& s : parts) {
            const GameObject* craft = find_type(boss_list, s.leaves);
            ASSERT_EQ(craft != nullptr, c.break_away) << s.part;
            if (!craft) continue;
            EXPECT_EQ(craft->x, s.x);   // it flies on from where the part sat
            EXPECT_EQ(craft->y, s.y);
            EXPECT_EQ(craft->parent, nullptr);
        }
        if (c.break_away) {
            frame();
            EXPECT_EQ(find_type(boss_list, kInterceptor)->hp, 2400);
            EXPECT_EQ(find_type(boss_list, kInterceptor)->angle, 0);    // the rear gun faced back
            EXPECT_EQ(find_type(boss_list, kInterceptorB)->angle, 512);
        }
    }
}

// A second shape whose parts go on already past the break-away energy (one heavy frame of
// damage as it crossed into the shape): they leave from their places on the boss.
TEST_F(BossStage2, PartsBreakingAwayAsTheyArriveLeaveFromTheBoss) {
    GameObject* b = spawn_boss2();
    put_in_form(b, 2, 40000, px(100), px(-50));
    ASSERT_EQ(count(boss_part_list), 0);
    const GameObject* craft = find_type(boss_list, kInterceptorC);
    ASSERT_NE(craft, nullptr);
    EXPECT_NEAR(craft->x, px(100 + 35), px(4));
    EXPECT_NEAR(craft->y, px(-50 + 39), px(4));
}

TEST_F(BossStage2, FallenBossLeavesNoInterceptors) {
    GameObject* b = spawn_boss2();
    put_in_form(b, 2, 44000);
    ASSERT_EQ(count(boss_part_list), 3);
    award_kill(&popup_list, b);
    const int effects_before = count(effect_list);
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(count(boss_part_list), 0);
    EXPECT_GT(count(effect_list), effects_before);   // they blew up
    for (uint32_t t : {kInterceptor, kInterceptorB, kInterceptorC}) EXPECT_EQ(count_type(boss_list, t), 0);
}

// Sitting right on its chase point, the boss's wanted speed is the bare 10 plus its hurry;
// one even frame with the speed just below, at and just above shows the wanted speed exactly.
TEST_F(BossStage2, SecondShapeHurriesForEachInterceptorLost) {
    struct Case {
        const char* what;
        int32_t gates[4];
        int32_t want;
    };
    const Case cases[] = {
        {"every interceptor gone", {0, 0, 0, 0}, 28},
        {"the first still out", {2, 0, 0, 0}, 22},
        {"two still out", {2, 0, 2, 0}, 16},
        {"all three out", {2, 2, 2, 0}, 10},
        {"the rear gun still on", {0, 0, 0, 2}, 10},
    };
    game.invuln_timer = 1000;
    park_ship(px(-100), px(50));
    GameObject* b = spawn_boss2();
    b->work[kForm] = 2;
    b->work[kPhase] = kFighting;
    b->work[kPartsOn] = 1;
    b->hp = 40000;
    for (const Case& c : cases) {
        for (int32_t probe : {c.want - 1, c.want, c.want + 1}) {
            SCOPED_TRACE(testing::Message() << c.what << ", speed " << probe);
            std::copy(c.gates, c.gates + 4, game.spawn_gate);
            b->x = px(-100);
            b->y = px(50);
            b->ticks = 0;
            b->speed = probe;
            update_boss_list();
            EXPECT_EQ(b->speed, c.want);
        }
    }
}

TEST_F(BossStage2, FanGunFiresOnlyWhileTheBossFights) {
    GameObject* b = spawn_boss2();
    frames(60);   // still climbing in
    ASSERT_EQ(b->work[kPhase], kEntering);
    EXPECT_EQ(count(enemy_shot_list), 0);

    clear_list(&boss_list);
    clear_list(&boss_part_list);
    b = spawn_boss2(px(150), px(-50));
    b->work[kPhase] = kFighting;
    b->speed = 0;
    std::vector<std::vector<int32_t>> fans;   // the angles of each frame's fan
    bool lobbed = false;
    for (int f = 0; f < 200; ++f) {
        frame();
        std::vector<int32_t> fan;
        for (const GameObject* s : shots_of(31)) fan.push_back(s->angle);
        if (!fan.empty()) fans.push_back(fan);
        for (const GameObject* s : shots_of(21)) {
            lobbed = true;
            EXPECT_EQ(s->angle, 512);
        }
        clear_list(&enemy_shot_list);
    }
    ASSERT_GE(fans.size(), 2u);
    const std::vector<int32_t> wide = {384, 448, 512, 576, 640}, narrow = {416, 480, 544, 608};
    EXPECT_EQ(fans.front(), wide);
    EXPECT_NE(std::find(fans.begin(), fans.end(), narrow), fans.end());
    for (const auto& fan : fans) EXPECT_TRUE(fan == wide || fan == narrow);
    EXPECT_TRUE(lobbed);
}

TEST_F(BossStage2, CannonSendsTheInterceptorsAway) {
    GameObject* b = spawn_boss2();
    put_in_form(b, 3, 30000);
    ASSERT_EQ(count_type(boss_part_list, kCannon), 1);
    game.spawn_gate[3] = 0;
    GameObject* crafts[3] = {add(&boss_list, kInterceptor, px(0), px(-100), 512),
                             add(&boss_list, kInterceptorB, px(0), px(0), 512),
                             add(&boss_list, kInterceptorC, px(0), px(100), 512)};
    frame();
    EXPECT_EQ(game.spawn_gate[3], 200);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.spawn_gate[i], 2) << "each interceptor holds its gate";
        crafts[i]->work[0] = 1;
        crafts[i]->speed = 12;
    }
    frame();
    for (GameObject* c : crafts) EXPECT_EQ(c->work[0], 2);
    // the first two brake to a halt, then fly off the way they face; the third just speeds on
    for (int f = 0; f < 11; ++f) frame();
    EXPECT_EQ(crafts[0]->speed, 0);
    EXPECT_EQ(crafts[1]->speed, 0);
    EXPECT_EQ(crafts[0]->work[0], 3);
    EXPECT_EQ(crafts[0]->angle2, crafts[0]->angle);
    EXPECT_EQ(crafts[2]->speed, 12 + 12);
    frames(5);
    EXPECT_EQ(crafts[0]->speed, 5);
    EXPECT_EQ(crafts[0]->work[0], 3);
    for (int f = 0; f < 400 && count_type(boss_list, kInterceptor) + count_type(boss_list, kInterceptorC) > 0; ++f)
        frame();
    EXPECT_EQ(count_type(boss_list, kInterceptor), 0);
    EXPECT_EQ(count_type(boss_list, kInterceptorC), 0);
}

// The third interceptor flies where it looks: fast when it looks at the ship, slower the
// further off it looks, and it stops to turn when the ship is behind it.
TEST_F(BossStage2, ThirdInterceptorsSpeedFollowsItsAim) {
    struct Case {
        int32_t off;    // where the ship is, from straight ahead
        int32_t want;
    };
    const Case cases[] = {{0, 30}, {37, 30}, {38, 15}, {69, 15}, {70, 12}, {261, 12}, {262, 0}, {512, 0}};
    GameObject* c = add(&boss_list, kInterceptorC, 0, 0, 512);
    frame();
    for (const Case& k : cases) {
        // 150 pixels away, nudged along the circle until the aim reads exactly that angle (aims
        // truncate, so the nearest whole position may read one unit off).
        const int32_t aim = wrap_angle(512 + k.off);
        int32_t sx = 0, sy = 0;
        for (int nudge = 0; nudge < 64; ++nudge) {
            const double a = (512 + k.off + (nudge % 2 ? 1 : -1) * (nudge / 2) / 64.0) * 2 * M_PI / 1024;
            sx = static_cast<int32_t>(std::lround(150 * std::cos(a) * 1024));
            sy = static_cast<int32_t>(std::lround(150 * std::sin(a) * 1024));
            if (angle_to(sx, sy, 0, 0) == aim) break;
        }
        ASSERT_EQ(angle_to(sx, sy, 0, 0), aim) << "off " << k.off;
        park_ship(sx, sy);
        for (int32_t probe : {k.want - 1, k.want, k.want + 1}) {
            if (probe < 0) continue;
            SCOPED_TRACE(testing::Message() << "off " << k.off << ", speed " << probe);
            c->x = c->y = 0;
            c->angle = c->angle2 = 512;
            c->work[0] = 1;
            c->ticks = 0;
            c->speed = probe;
            update_boss_list();
            EXPECT_EQ(c->speed, k.want);
        }
    }
}

TEST_F(BossStage2, InterceptorsHuntAndFire) {
    struct Case {
        uint32_t type;
        uint32_t shot;
        int32_t cap;
    };
    const Case cases[] = {{kInterceptor, 20, 12}, {kInterceptorB, 1, 18}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        clear_list(&boss_list);
        clear_list(&enemy_shot_list);
        park_ship(px(-250), px(0));
        GameObject* c = add(&boss_list, k.type, px(200), px(0), 512);
        std::set<uint32_t> shots;
        int32_t top = 0;
        for (int f = 0; f < 400 && contains(boss_list, c); ++f) {
            frame();
            top = std::max(top, c->speed);
            if (c->ticks < 120) {
                EXPECT_EQ(count(enemy_shot_list), 0);
            }
            for (const GameObject* s = enemy_shot_list.head; s; s = s->next) shots.insert(s->type);
            clear_list(&enemy_shot_list);
            park_ship(px(-250), c->y);   // keep the ship ahead of it
            c->x = std::max(c->x, px(0));
        }
        EXPECT_EQ(top, k.cap);
        EXPECT_EQ(shots, std::set<uint32_t>{k.shot});
    }
}

TEST_F(BossStage2, LauncherFillsItsRackAndReleasesHomingPods) {
    GameObject* b = spawn_boss2();
    put_in_form(b, 4, 20000, px(150), px(20));
    ASSERT_EQ(count_type(boss_part_list, kLauncher), 1);
    EXPECT_EQ(b->layer_kind[1], 11);
    const int32_t period = std::max(fire_period_c(120), 70);
    int32_t top_rack = 0;
    bool emptied = false;
    std::set<uint32_t> shots;
    for (int f = 0; f < period + 5; ++f) {
        const int32_t before = b->layer_frame[1];
        frame();
        top_rack = std::max(top_rack, b->layer_frame[1]);
        emptied = emptied || (before > 0 && b->layer_frame[1] == 0);
        for (const GameObject* s = enemy_shot_list.head; s; s = s->next) shots.insert(s->type);
        clear_list(&enemy_shot_list);
    }
    EXPECT_EQ(top_rack, 6);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(count_type(boss_list, kHomingPod), 1);
    EXPECT_EQ(shots, std::set<uint32_t>{27});
    // the launcher goes with the last of the boss's energy, leaving the bare hull
    b->hp = 0;
    frame();
    EXPECT_EQ(count(boss_part_list), 0);
    EXPECT_EQ(b->state, STATE_ACTIVE);   // 0 itself is still alive
    EXPECT_EQ(b->box1_hw, 35);
    EXPECT_EQ(b->box2_hw, 53);
}

TEST_F(BossStage2, HomingPodHomesThenSpeedsOff) {
    GameObject* pod = add(&boss_list, kHomingPod, px(100), 0, 512);
    frame();
    ASSERT_EQ(pod->hp, 600);
    EXPECT_EQ(pod->score, 0);
    frames(60);
    EXPECT_EQ(pod->work[0], 1);
    EXPECT_EQ(pod->speed, 23);
    EXPECT_NE(pod->angle, 512);   // turning toward the ship below
    pod->ticks = 601;
    frame();
    EXPECT_EQ(pod->work[0], 2);
    const int32_t angle = pod->angle;
    frames(40);
    EXPECT_EQ(pod->speed, 33);
    EXPECT_EQ(pod->angle, angle);   // no more turning
    pod->hp = -1;
    award_kill(&popup_list, pod);
    frames(2);
    EXPECT_FALSE(contains(boss_list, pod));
}

TEST_F(BossStage2, DeathSequenceEndsTheFight) {
    GameObject* b = spawn_boss2();
    put_in_form(b, 4, 100);
    award_kill(&popup_list, b);
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.shot_clear_timer, 20);
    EXPECT_EQ(count(boss_part_list), 0);
    EXPECT_EQ(b->scale, 100);
    EXPECT_EQ(b->layer_kind[0], 1);
    const int32_t y0 = b->y;
    frames(79);
    EXPECT_EQ(b->state, STATE_DYING);
    EXPECT_EQ(b->y, y0 + 79 * 512);
    frame();   // the 81st dying frame: the last blast, and it is gone at once
    EXPECT_EQ(count_type(boss_list, kBoss), 0);
    frame();
    EXPECT_EQ(retired_owner_count(), 0);
}

TEST_F(BossStage2, WholeFightUnderSteadyFire) {
    game.invulnerable_cheat = 1;
    GameObject* b = add(&boss_list, kBoss, px(300), px(496));
    std::vector<int32_t> forms;
    std::set<uint32_t> released;
    bool ended = false;
    for (int f = 0; f < 20000 && !ended; ++f) {
        stage_frame();
        if (!contains(boss_list, b)) {
            ended = true;
            break;
        }
        if (forms.empty() || forms.back() != b->work[kForm]) forms.push_back(b->work[kForm]);
        for (const GameObject* r = boss_list.head; r; r = r->next)
            if (r != b) released.insert(r->type);
        // the ship keeps hitting whatever it can hit
        for (GameObject* r = boss_list.head; r; r = r->next) {
            if (r->state != STATE_ACTIVE || r->scale < 99) continue;
            r->hp -= r == b ? 40 : 10;
            if (r->hp < 0) award_kill(&popup_list, r);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(forms, (std::vector<int32_t>{1, 2, 3, 4}));
    for (uint32_t t : {kInterceptor, kInterceptorB, kInterceptorC, kHomingPod}) EXPECT_EQ(released.count(t), 1u) << t;
}

// Every record of the fight on its own in an empty stage, left alone and under fire.
TEST_F(BossStage2, SweepEveryRecord) {
    using Case = SweepCase;
    const Case cases[] = {
        {kBoss, 300, 496, 512},   {kInterceptor, 100, 0, 0},   {kInterceptorB, 100, 0, 512},
        {kInterceptorC, 100, 50, 0}, {kHomingPod, 150, -50, 512},
    };
    for (const Case& c : cases)
        for (bool damage : {false, true}) sweep_record(c, damage);
}
