// Mid-bosses in the enemy list: the stage-6 gunship's transformation, script hold, departure
// and wreck; the stage-4 twins' volleys alone and together, and their charge.
#include "enemies/enemies.h"
#include "enemies/enemy_family_fixture.h"

namespace {

using EnemyFamilyMidboss = EnemyFamilyTest;

// A hit that brings the first form to 8000 hp or less turns it into the second form at once,
// with the hp it has left, one large explosion and no score. The set-up frame, where the
// spawner's 0 hp has not yet been replaced, never counts as such a hit.
TEST_F(EnemyFamilyMidboss, GunshipBreaksIntoItsSecondForm) {
    game.stage = 6;
    GameObject* e = add(25, px(300), 0, 512);
    stage6_midboss_first_form(e);
    ASSERT_EQ(e->type, 25u);
    EXPECT_EQ(e->hp, 13000);
    EXPECT_EQ(game.script_hold, 40);
    for (int f = 0; f < 10; ++f) stage6_midboss_first_form(e);

    e->hp = 8001;
    stage6_midboss_first_form(e);
    EXPECT_EQ(e->type, 25u);

    e->hp = 8000;
    e->angle2 = 300;
    const int32_t score = game.total_score;
    const int32_t x = e->x, y = e->y;
    stage6_midboss_first_form(e);
    EXPECT_EQ(e->type, 26u);
    EXPECT_EQ(e->hp, 8000);
    EXPECT_EQ(e->state, STATE_ACTIVE);
    EXPECT_EQ(e->box1_hw, 29);
    EXPECT_EQ(e->box1_dx, 0);
    EXPECT_EQ(e->angle2, 256) << "the heading snaps to straight down";
    EXPECT_EQ(e->anim_frame, 4);
    EXPECT_EQ(e->layer_frame[2], 8);
    EXPECT_EQ(e->x, x) << "nothing else happens in that frame";
    EXPECT_EQ(e->y, y);
    EXPECT_EQ(count_type(effect_list, 4), 1);
    EXPECT_EQ(game.total_score, score);

    // from the next frame the list runs it as the second form, still holding the script
    game.script_hold = 0;
    update_enemies();
    EXPECT_EQ(game.script_hold, 40);
    EXPECT_EQ(e->type, 26u);
}

// After 1280 frames a form of the gunship stops being a target and flies off; the portraits
// come up then, once.
TEST_F(EnemyFamilyMidboss, GunshipGivesUpAfterItsTime) {
    for (uint32_t type : {25u, 26u}) {
        SetUp();
        game.stage = 6;
        place_ship(-px(200), 0);
        GameObject* e = add(type, px(300), 0, 512);
        auto behaviour = type == 25 ? stage6_midboss_first_form : stage6_midboss_second_form;
        behaviour(e);
        for (int f = 0; f < 1281; ++f) {
            behaviour(e);
            ASSERT_EQ(e->scale, 100) << "frame " << f;
            ASSERT_LE(e->x, px(640));
        }
        EXPECT_EQ(count(marker_list), 0);
        behaviour(e);
        EXPECT_EQ(e->scale, 98) << "type " << type;
        EXPECT_EQ(e->work[0], 2);
        EXPECT_EQ(count(marker_list), 3);
        for (int f = 0; f < 200; ++f) behaviour(e);
        EXPECT_EQ(count(marker_list), 3);
        EXPECT_EQ(e->work[0], 3);
        TearDown();
    }
}

// The second form leaves a falling wreck on its second dying frame; the wreck cancels every
// enemy shot.
TEST_F(EnemyFamilyMidboss, SecondFormLeavesAWreck) {
    game.stage = 6;
    GameObject* e = add(26, px(100), px(20), 512);
    stage6_midboss_second_form(e);
    e->state = STATE_DYING;
    e->state_timer = 0;
    stage6_midboss_second_form(e);
    EXPECT_EQ(count_type(enemy_list, 32), 0);
    stage6_midboss_second_form(e);
    EXPECT_EQ(e->state, STATE_DEAD);
    ASSERT_EQ(count_type(enemy_list, 32), 1);
    EXPECT_EQ(last(enemy_list)->x, px(100));
    EXPECT_EQ(last(enemy_list)->y, px(20));
    falling_wreck(last(enemy_list));
    EXPECT_EQ(game.shot_clear_timer, 20);
}

int shot_count() {
    int n = 0;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next) ++n;
    return n;
}

// Runs one twin alone with the other twin's gate held at `other_gate`; returns the sizes of
// its volleys.
std::vector<int> twin_volleys(GameObject* e, void (*behaviour)(GameObject*), int other_entry, int32_t other_gate,
                              int frames) {
    std::vector<int> sizes;
    for (int f = 0; f < frames; ++f) {
        game.spawn_gate[other_entry] = other_gate;
        const int before = shot_count();
        behaviour(e);
        const int added = shot_count() - before;
        if (added > 0) sizes.push_back(added);
    }
    return sizes;
}

// With its twin alive a barge fires three shots per volley; with the twin gone, six.
TEST_F(EnemyFamilyMidboss, TwinFiresHarderAlone) {
    struct Case {
        uint32_t type;
        int32_t other_gate;
        int expected;
    } cases[] = {{27, 20, 3}, {27, 0, 6}, {28, 20, 3}, {28, 0, 6}};
    for (const Case& c : cases) {
        SetUp();
        game.stage = 4;
        place_ship(-px(250), 0);
        GameObject* e = add(c.type, px(300), 0, 512);
        auto behaviour = c.type == 27 ? stage4_twin_lower : stage4_twin_upper;
        const int other_entry = c.type == 27 ? 3 : 2;
        const std::vector<int> sizes = twin_volleys(e, behaviour, other_entry, c.other_gate, 900);
        ASSERT_FALSE(sizes.empty()) << "type " << c.type;
        for (int n : sizes) EXPECT_EQ(n, c.expected) << "type " << c.type << " other gate " << c.other_gate;
        EXPECT_EQ(game.spawn_gate[c.type == 27 ? 2 : 3], 20) << "it holds its own gate";
        TearDown();
    }
}

// The pair run through the enemy list: each holds its gate, neither is removed by the screen
// margin, both charge (dash left, stop, back to the centre), and a kill scores nothing.
TEST_F(EnemyFamilyMidboss, TwinPairChargesAndScoresNothing) {
    game.stage = 4;
    place_ship(-px(250), 0);
    GameObject* lower = add(27, px(300), px(100), 512);
    GameObject* upper = add(28, px(300), -px(100), 512);
    bool lower_charged = false, upper_rammed_harder = false;
    int32_t leftmost = px(1000);
    for (int f = 0; f < 1200; ++f) {
        update_enemies();
        for (int i = 0; i < 4; ++i) game.spawn_gate[i] = std::max(game.spawn_gate[i] - 1, 0);
        ASSERT_EQ(count(enemy_list), 2);
        if (lower->work[5] >= 20) lower_charged = true;
        if (upper->aux_y == 2) upper_rammed_harder = true;
        leftmost = std::min(leftmost, lower->x);
    }
    EXPECT_TRUE(lower_charged);
    EXPECT_TRUE(upper_rammed_harder);
    EXPECT_LT(leftmost, -px(150)) << "a charge reaches far to the left";
    // pushed far off screen it is still not removed
    lower->x = px(3000);
    update_enemies();
    update_enemies();
    EXPECT_EQ(count(enemy_list), 2);
    // killed: no score
    game.total_score = 0;
    award_kill(&popup_list, upper);
    EXPECT_EQ(game.total_score, 0);
    EXPECT_EQ(count(popup_list), 0);
}

}  // namespace
