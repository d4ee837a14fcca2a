// Wave and lane movers: lane gates by height, the lane holder's volley sequence, cruisers
// settling on a lane and coming back, the carrier's crew, and the arm cruiser's crowd rule.
#include <utility>

#include "enemies/enemy_family_fixture.h"

namespace {

using EnemyFamilyWave = EnemyFamilyTest;

// Lane holders close the script lane of their height every frame, the set-up frame included.
TEST_F(EnemyFamilyWave, LaneHolderPicksItsGateByHeight) {
    struct Case {
        int32_t stage;
        int32_t y;   // sub-pixels
        int entry;
    } cases[] = {
        {2, -px(60) - 1, 0}, {2, -px(60), 1}, {2, 0, 1}, {2, px(60), 1}, {2, px(60) + 1, 2},
        {3, -px(200), 0},    {3, px(10), 1},  {3, px(200), 2},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* e = add(16, px(300), c.y, 512);
        (c.stage == 2 ? lane_holder : petal_pod)(e);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game.spawn_gate[i], i == c.entry ? 10 : 0) << "stage " << c.stage << " y " << c.y << " entry " << i;
        TearDown();
    }
}

// The stage-2 lane holder pours a fixed sequence: 1, 2, 3, 4 and 5 shots slowing down
// (15 shots), then four straight fast ones, then nothing however long it holds.
TEST_F(EnemyFamilyWave, LaneHolderVolleySequence) {
    game.stage = 2;
    game.difficulty = SUPER_HARD;
    game.rank = 200;   // a short period: every volley fits in the hold
    GameObject* e = add(16, px(300), 0, 512);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> volleys;   // (angle, unscaled speed)
    for (int f = 0; f < 400 && e->work[0] < 2; ++f) {
        const GameObject* tail = enemy_shot_list.tail;
        lane_holder(e);
        if (e->work[0] == 1 && e->ticks % fire_period(10) == 0) {
            volleys.emplace_back();
            for (const GameObject* s = tail ? tail->next : enemy_shot_list.head; s; s = s->next) {
                EXPECT_EQ(s->type, 28u);
                volleys.back().emplace_back(s->angle, s->work[3]);
            }
        }
    }
    using V = std::vector<std::pair<int32_t, int32_t>>;
    const std::vector<V> expected = {
        {{512, 27}},
        {{472, 24}, {552, 24}},
        {{432, 21}, {512, 21}, {592, 21}},
        {{392, 18}, {472, 18}, {552, 18}, {632, 18}},
        {{352, 15}, {432, 15}, {512, 15}, {592, 15}, {672, 15}},
        {{512, 30}}, {{512, 30}}, {{512, 30}}, {{512, 30}},
    };
    ASSERT_GT(volleys.size(), expected.size());
    for (size_t i = 0; i < volleys.size(); ++i) {
        if (i < expected.size()) EXPECT_EQ(volleys[i], expected[i]) << "volley " << i;
        else EXPECT_TRUE(volleys[i].empty()) << "volley " << i << " should be silent";
    }
}

// A twin-gun cruiser from 300 px below travels up, starts braking once its base line is
// inside the 140-pixel band, and turns away left only after the scroll carried it left of
// the centre.
TEST_F(EnemyFamilyWave, CruiserSettlesOnItsLaneAndLeavesLeftOfCentre) {
    GameObject* e = add(7, px(120), px(300), 512);
    twin_gun_cruiser(e);
    EXPECT_EQ(e->angle2, 768) << "spawned below the centre it heads up";
    EXPECT_EQ(e->delay, 40);
    int32_t phase = 0;
    int frames = 0;
    for (; frames < 2000 && phase < 2; ++frames) {
        const int32_t base_before = e->work[4];
        twin_gun_cruiser(e);
        if (e->work[0] == 1 && phase == 0) {
            EXPECT_LT(base_before, px(140));
            EXPECT_GT(base_before, -px(140));
        }
        if (e->work[0] == 2 && phase == 1) {
            EXPECT_LT(e->x, 0);
            EXPECT_EQ(e->angle2, 512);
        }
        phase = e->work[0];
    }
    EXPECT_EQ(phase, 2);
}

// A cruiser destroyed right of its return line comes back from the edge it was nearer to.
TEST_F(EnemyFamilyWave, CruiserComesBackWhenDestroyedOnTheRight) {
    struct Case {
        uint32_t type;
        int32_t stage, angle;
        int32_t x, y;
        bool returns;
        int32_t return_y, return_angle;
    } cases[] = {
        {7, 1, 512, px(121), px(10), true, px(300), 512},
        {7, 1, 512, px(121), -px(10), true, -px(300), 512},
        {7, 1, 512, px(120), px(10), false, 0, 0},
        {17, 2, 100, px(201), px(10), true, px(300), 100},   // keeps its band
        {17, 2, 100, px(200), px(10), false, 0, 0},
        {29, 1, 512, px(141), px(10), true, px(300), 512},
    };
    for (const Case& c : cases) {
        SetUp();
        game.stage = c.stage;
        GameObject* e = add(c.type, c.x, c.y, c.angle);
        auto behaviour = c.type == 7 ? twin_gun_cruiser : c.type == 17 ? scattering_cruiser : launching_cruiser;
        behaviour(e);
        e->x = c.x;
        e->y = c.y;
        e->state = STATE_DYING;
        e->state_timer = 0;
        behaviour(e);
        EXPECT_EQ(count(enemy_list), 1);
        behaviour(e);
        EXPECT_EQ(e->state, STATE_DEAD);
        EXPECT_EQ(count(enemy_list), c.returns ? 2 : 1) << "type " << c.type << " x " << c.x;
        if (c.returns && count(enemy_list) == 2) {
            const GameObject* back = last(enemy_list);
            EXPECT_EQ(back->type, c.type);
            EXPECT_EQ(back->state, STATE_NEW);
            EXPECT_EQ(back->x, c.x);
            EXPECT_EQ(back->y, c.return_y);
            EXPECT_EQ(back->angle, c.return_angle);
        }
        TearDown();
    }
}

// The carrier's multiplier stays 1 (it always scores 480); it dies without an explosion and
// releases a homing dart and two escorts.
TEST_F(EnemyFamilyWave, CarrierReleasesItsCrew) {
    GameObject* e = add(3, px(300), px(50), 512);
    for (int f = 0; f < 60; ++f) {
        carrier(e);
        ASSERT_EQ(e->multiplier, 1);
    }
    EXPECT_EQ(e->score, 480);
    e->state = STATE_DYING;
    e->state_timer = 0;
    carrier(e);
    EXPECT_EQ(count(enemy_list), 1);
    carrier(e);
    EXPECT_EQ(e->state, STATE_DEAD);
    EXPECT_EQ(count(effect_list), 0);
    struct Crew {
        uint32_t type;
        int32_t dx, dy;
    } crew[] = {{2, -5, 0}, {20, -13, -15}, {21, -13, 15}};
    const GameObject* r = e->next;
    for (const Crew& c : crew) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->x, e->x + px(c.dx));
        EXPECT_EQ(r->y, e->y + px(c.dy));
        EXPECT_EQ(r->angle, 512);
        r = r->next;
    }
}

// The swinging-arm cruiser does not join a screen where two lanes are already held.
TEST_F(EnemyFamilyWave, ArmCruiserLeavesACrowdedScreen) {
    struct Case {
        int32_t gates[4];
        bool stays;
    } cases[] = {
        {{6, 6, 0, 0}, false},
        {{0, 6, 9, 0}, false},
        {{6, 5, 0, 0}, true},    // 5 is not above 5
        {{6, 0, 0, 20}, true},   // entry 3 does not count
    };
    game.stage = 6;
    for (const Case& c : cases) {
        SetUp();
        game.stage = 6;
        for (int i = 0; i < 4; ++i) game.spawn_gate[i] = c.gates[i];
        GameObject* e = add(28, px(300), px(50), 512);
        swinging_arm_cruiser(e);
        EXPECT_EQ(e->state, c.stays ? STATE_ACTIVE : STATE_DEAD);
        EXPECT_EQ(count(effect_list), 0);
        TearDown();
    }
}

// The launching cruiser sends its gunners out in a turning sequence of directions.
TEST_F(EnemyFamilyWave, LaunchingCruiserTurnsEachLaunch) {
    game.difficulty = SUPER_HARD;
    game.rank = 200;
    GameObject* e = add(29, px(200), px(200), 512);
    std::vector<int32_t> launched;
    for (int f = 0; f < 1500 && launched.size() < 4; ++f) {
        const GameObject* tail = enemy_list.tail;
        launching_cruiser(e);
        for (const GameObject* r = tail->next; r; r = r->next)
            if (r->type == 30) launched.push_back(r->angle);
    }
    EXPECT_EQ(launched, (std::vector<int32_t>{128, 896, 640, 384}));
}

}  // namespace
