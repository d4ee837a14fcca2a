// Mid-bosses of the caverns, the desert and the fortress: the second form taking over in place,
// the sideways-only platform and its parts, the charging core's spike, the desert guns that wait
// for station, the fortress bridge breaking away with its own energy and time, and a sweep of
// every form alone and under fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "boss_fixture.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kFirstForm = 5, kSecondForm = 6, kEscapeCraft = 12;
constexpr int kPhase = 0;   // work[0]
constexpr int kCharge = 6;  // work[6] of the caverns core: 0 cruise, 1 charge, 2 brake

int count_shots(uint32_t type) {
    int n = 0;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
        if (s->type == type) ++n;
    return n;
}

std::multiset<uint32_t> part_types() {
    std::multiset<uint32_t> types;
    for (const GameObject* p = boss_part_list.head; p; p = p->next) types.insert(p->type);
    return types;
}

}  // namespace

using BossMidLater = BossTest;

// At 9000 hit points the same record becomes the second form: the caverns platform sheds its
// cover, turret and hatch that very frame and grows its core's parts, heading up and right
// unsnapped; the desert pod drops 8 pixels left and 32 down while its boxes stay put on the
// screen, and its heading is snapped.
TEST_F(BossMidLater, SecondFormTakesOverInPlace) {
    struct Case {
        int32_t stage;
        int32_t start_hp;
        int32_t heading_before;
        int32_t heading_after;
        int32_t shift_x, shift_y;   // pixels the body moves
        std::multiset<uint32_t> parts_before, parts_after;
    };
    const Case cases[] = {
        {3, 18000, 600, 896, 0, 0, {5, 10, 11}, {6, 7, 8, 9, 12}},
        {4, 16000, 600, 768, -8, 32, {}, {}},
        {4, 16000, 300, 256, -8, 32, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " heading " << c.heading_before);
        game.stage = c.stage;
        GameObject* b = add(&boss_list, kFirstForm, px(200), px(-40), 512);
        frames(100);
        ASSERT_EQ(b->score, c.start_hp);
        EXPECT_EQ(part_types(), c.parts_before);
        b->hp = 9001;
        frame();
        ASSERT_EQ(b->type, kFirstForm) << "one above the threshold stays";
        b->hp = 9000;
        b->angle2 = c.heading_before;
        const int32_t ticks = b->ticks, x = b->x, y = b->y;
        const int32_t box1_x = x + b->box1_dx * 1024, box1_y = y + b->box1_dy * 1024;
        const int32_t box2_x = x + b->box2_dx * 1024, box2_y = y + b->box2_dy * 1024;
        frame();
        EXPECT_EQ(b->type, kSecondForm);
        EXPECT_EQ(b->state, STATE_ACTIVE);
        EXPECT_EQ(b->speed, 60);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(b->work[i], 0) << i;
        EXPECT_EQ(b->hp, 9000);
        EXPECT_EQ(b->score, c.start_hp);
        EXPECT_EQ(b->ticks, ticks);
        EXPECT_EQ(b->angle2, c.heading_after);
        EXPECT_EQ(b->x, x + px(c.shift_x));
        EXPECT_EQ(b->y, y + px(c.shift_y));
        EXPECT_EQ(part_types(), c.parts_after);
        if (c.stage == 4) {
            EXPECT_EQ(b->x + b->box1_dx * 1024, box1_x);
            EXPECT_EQ(b->y + b->box1_dy * 1024, box1_y);
            EXPECT_EQ(b->x + b->box2_dx * 1024, box2_x);
            EXPECT_EQ(b->y + b->box2_dy * 1024, box2_y);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(b->layer_kind[i], 0) << "pieces hidden until it opens";
        } else {
            EXPECT_EQ(b->box1_hw, 38);
            EXPECT_EQ(b->box2_hh, 55);
            EXPECT_EQ(b->layer_kind[0], 6);
            EXPECT_EQ(b->layer_kind[1], 0);
        }
        TearDown();
    }
}

// The caverns platform never changes height, keeps station for 1280 frames and then leaves to
// the right; the script is held while it lives.
TEST_F(BossMidLater, CavernPlatformSlidesSidewaysAndLeavesRight) {
    game.stage = 3;
    GameObject* b = add(&boss_list, kFirstForm, px(380), px(-60), 512);
    const int32_t ship_y[4] = {-200, 150, 0, 220};
    bool left = false;
    int32_t last_x = 0;
    int n = 0;
    for (; n < 2400 && contains(boss_list, b); ++n) {
        park_ship(px(-250 + n % 300), px(ship_y[(n / 200) % 4]));
        game.script_hold = 0;
        frame();
        if (!contains(boss_list, b)) break;
        ASSERT_EQ(b->y, px(-60)) << n;
        ASSERT_EQ(game.script_hold, 20);
        if (b->ticks < 1280) {
            ASSERT_LE(b->work[kPhase], 1);
        }
        left = left || b->work[kPhase] == 3;
        last_x = b->x;
    }
    EXPECT_TRUE(left);
    EXPECT_GT(n, 1280);
    EXPECT_FALSE(contains(boss_list, b)) << "flown off and dropped";
    EXPECT_GT(last_x, px(320)) << "it went out on the right";
}

// The charging core can be pushed 640 pixels out on the left but only 560 on the right.
TEST_F(BossMidLater, CoreIsPushedFurtherLeftThanRight) {
    game.stage = 3;
    GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
    frames(10);
    b->hp = 9000;
    frame();
    ASSERT_EQ(b->type, kSecondForm);
    while (b->work[kPhase] != 1) frame();
    struct Case { int32_t push_x, push_y, want_x, want_y; };
    const Case cases[] = {
        {-2000, 0, -640, 0},
        {2000, 0, 560, 0},
        {0, -2000, 0, -480},
        {0, 2000, 0, 480},
    };
    for (const Case& c : cases) {
        b->x = px(c.push_x);
        b->y = px(c.push_y);
        b->speed = 0;
        frame();
        if (c.want_x) {
            EXPECT_EQ(b->x, px(c.want_x));
        }
        if (c.want_y) {
            EXPECT_EQ(b->y, px(c.want_y));
        }
        EXPECT_TRUE(contains(boss_list, b));
    }
}

// After 150 frames of cruising the core charges at where the ship was: its spike grows to full
// size and the body rams harder while it charges or brakes; cruising again, the spike shrinks
// away and the extra damage goes.
TEST_F(BossMidLater, SpikeIsOutOnlyWhileTheCoreCharges) {
    game.stage = 3;
    GameObject* b = add(&boss_list, kFirstForm, px(200), 0, 512);
    frames(10);
    b->hp = 9000;
    frame();
    GameObject* spike = find_type(boss_part_list, 6);
    ASSERT_NE(spike, nullptr);
    int cruise_frames = 0;
    while (b->work[kCharge] == 0 && cruise_frames < 400) {
        ASSERT_EQ(b->aux_y, 0);
        ASSERT_LE(spike->scale, 10);
        frame();
        ++cruise_frames;
    }
    ASSERT_EQ(b->work[kCharge], 1) << "it charges after its cruise";
    frames(10);
    ASSERT_GT(b->work[kCharge], 0);
    EXPECT_EQ(spike->scale, 100);
    EXPECT_EQ(b->aux_y, 2);
    // a ram now costs the extra 2
    park_ship(b->x, b->y);
    frame();
    EXPECT_EQ(player.hp, 90 - 12);
    park_ship(-px(250), px(150));
    int n = 0;
    while (b->work[kCharge] != 0 && n < 400) {
        frame();
        ++n;
    }
    ASSERT_EQ(b->work[kCharge], 0);
    frames(10);
    EXPECT_EQ(spike->scale, 0);
    EXPECT_EQ(b->aux_y, 0);
}

// The mine hatch stays shut 120 frames, opens for 41, then later shut spells last only 80
// because its counter is not reset; mines drop only while it is wide open.
TEST_F(BossMidLater, CavernHatchCycleAndMines) {
    game.stage = 3;
    add(&boss_list, kFirstForm, px(200), 0, 512);
    frame();
    GameObject* hatch = find_type(boss_part_list, 11);
    ASSERT_NE(hatch, nullptr);
    std::vector<int> spells;   // frames spent in each mode
    int32_t mode = hatch->work[2];
    int run = 1;
    bool mine_while_shut = false;
    for (int i = 0; i < 400; ++i) {
        const int before = count_shots(22);
        frame();
        if (count_shots(22) > before && hatch->work[1] <= 10) mine_while_shut = true;
        if (hatch->work[2] != mode) {
            spells.push_back(run);
            mode = hatch->work[2];
            run = 0;
        }
        ++run;
        EXPECT_LE(hatch->anim_frame, 2);
    }
    ASSERT_GE(spells.size(), 4u);
    EXPECT_EQ(spells[0], 120);
    EXPECT_EQ(spells[1], 41);
    EXPECT_EQ(spells[2], 80);
    EXPECT_EQ(spells[3], 41);
    EXPECT_FALSE(mine_while_shut);
    EXPECT_GT(count_shots(22), 0);
}

// The desert pods hold their fire while they arrive (and the second form while it opens), then
// bring their rings, spirals and, for the second form, aimed fans.
TEST_F(BossMidLater, DesertGunsWaitForStation) {
    struct Case {
        bool second_form;
        std::vector<uint32_t> shots;
    };
    const Case cases[] = {
        {false, {12, 24}},
        {true, {12, 18, 24}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.second_form ? "second form" : "first form");
        game.stage = 4;
        GameObject* b = add(&boss_list, kFirstForm, px(380), 0, 512);
        frame();
        if (c.second_form) {
            b->hp = 9000;
            frame();
            ASSERT_EQ(b->type, kSecondForm);
        }
        while (b->work[kPhase] == 0) {
            frame();
            ASSERT_EQ(count(enemy_shot_list), 0);
        }
        if (c.second_form) {
            EXPECT_EQ(b->anim_frame, 4) << "it took station only once opened";
            EXPECT_EQ(b->layer_kind[2], 5);
            EXPECT_EQ(b->box1_hw, 53);
            EXPECT_EQ(b->box2_hh, 62);
        }
        frames(600);   // shots are not moved here, so every one fired is still listed
        ASSERT_EQ(b->work[kPhase], 1);
        for (uint32_t t : c.shots) EXPECT_GT(count_shots(t), 0) << "shot type " << t;
        TearDown();
    }
}

// The fortress ship comes in from the left with its blades, deck guns, mast and turret. Shot
// down, its bridge breaks away with 20000 fresh hit points and its own score (both kills count
// before the boss fight), keeps the ship's time, loops out to the right and only then fits its
// own turret, once; it leaves 2560 frames after the ship arrived.
TEST_F(BossMidLater, FortressBridgeBreaksAwayAndFightsOn) {
    game.stage = 5;
    GameObject* ship = add(&boss_list, kFirstForm, px(-560), 0, 512);
    frame();
    EXPECT_EQ(count(boss_part_list), 29);
    EXPECT_EQ(part_types().count(11), 1u);
    while (ship->work[kPhase] == 0) {
        frame();
        ASSERT_LT(ship->ticks, 400);
    }
    EXPECT_GT(ship->x, px(40));
    EXPECT_LT(ship->x, px(320)) << "it stops on the screen";
    frames(300);
    ship->multiplier = 1;
    ship->hp = -1;
    award_kill(&popup_list, ship);
    EXPECT_EQ(game.total_score, 22000);
    const int32_t ticks = ship->ticks;
    frames(2);
    GameObject* bridge = find_type(boss_list, kSecondForm);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->hp, 20000);
    EXPECT_EQ(bridge->score, 20000);
    EXPECT_EQ(bridge->ticks, ticks);
    frame();
    EXPECT_FALSE(contains(boss_list, ship));
    EXPECT_EQ(part_types(), (std::multiset<uint32_t>{10})) << "the ship's turret went with it";
    bool turned = false;
    while (bridge->work[kPhase] == 0) {
        frame();
        ASSERT_TRUE(contains(boss_list, bridge));
        if (bridge->x > px(450)) turned = true;
        if (!turned) {
            ASSERT_EQ(part_types().count(11), 0u);
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(part_types().count(11), 1u);
    EXPECT_EQ(bridge->box1_dx, -26) << "facing the other way";
    EXPECT_EQ(bridge->box2_dx, 36);
    while (bridge->work[kPhase] == 1) {
        frame();
        ASSERT_EQ(part_types().count(11), 1u);
    }
    EXPECT_GE(bridge->ticks, 2561);
    EXPECT_LE(bridge->ticks, 2563);
    bridge->multiplier = 1;
    bridge->hp = -1;
    award_kill(&popup_list, bridge);
    EXPECT_EQ(game.total_score, 42000);
    frames(3);
    EXPECT_FALSE(contains(boss_list, bridge));
    EXPECT_NE(find_type(boss_list, kEscapeCraft), nullptr);
}

// Once the boss fight has begun a shot-down fortress ship leaves no bridge.
TEST_F(BossMidLater, NoBridgeOnceTheFightIsOver) {
    game.stage = 5;
    GameObject* ship = add(&boss_list, kFirstForm, px(0), 0, 512);
    frames(5);
    ship->hp = -1;
    award_kill(&popup_list, ship);
    game.boss_phase = 0;
    frames(4);
    EXPECT_EQ(count(boss_list), 0);
    EXPECT_EQ(count(boss_part_list), 0);
}

// Every form in an empty stage, left alone and under fire, with the enemies, shots and effects
// running: no crash, nothing stuck in set-up, the script held while any form lives.
TEST_F(BossMidLater, SweepEveryForm) {
    struct Case {
        int32_t stage;
        uint32_t type;
        int32_t x, y;   // pixels
    };
    const Case cases[] = {
        {3, kFirstForm, 380, 0}, {3, kSecondForm, 250, 0}, {4, kFirstForm, 380, 0},
        {4, kSecondForm, 250, 0}, {5, kFirstForm, -560, 0}, {5, kSecondForm, 100, -50},
    };
    for (const Case& c : cases) {
        for (bool damage : {false, true}) {
            SetUp();
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << " type " << c.type
                                            << (damage ? " under fire" : " alone"));
            game.stage = c.stage;
            game.invulnerable_cheat = 1;
            add(&boss_list, c.type, px(c.x), px(c.y), 512);
            for (int f = 0; f < 1500; ++f) {
                game.script_hold = 0;
                stage_frame();
                const bool form_alive = count_type(boss_list, kFirstForm) + count_type(boss_list, kSecondForm) > 0;
                if (form_alive) {
                    ASSERT_EQ(game.script_hold, 20) << f;
                }
                if (!damage) continue;
                for (GameObject* r = boss_list.head; r; r = r->next) {
                    if (r->state != STATE_ACTIVE || r->scale < 99) continue;
                    r->hp -= 60;
                    if (r->hp < 0) award_kill(&popup_list, r);
                }
            }
            for (const GameObject* r = boss_list.head; r; r = r->next) EXPECT_NE(r->state, STATE_NEW);
            for (const GameObject* p = boss_part_list.head; p; p = p->next) EXPECT_NE(p->state, STATE_NEW);
            if (damage) {
                EXPECT_EQ(count_type(boss_list, kFirstForm) + count_type(boss_list, kSecondForm), 0);
            }
            for (int f = 0; f < 300; ++f) stage_frame();
            TearDown();
        }
    }
}
