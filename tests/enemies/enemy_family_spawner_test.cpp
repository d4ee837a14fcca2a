// Spawners, launchers and dropped objects: partner pods and the offer cycle, streams that
// vanish, rear entries held back by pods, launchers' stops and mines, debris and wrecks.
#include "enemies/enemy_family_fixture.h"

namespace {

using EnemyFamilySpawner = EnemyFamilyTest;

// The pod release marker is removed on its first update and may put a pod into the pod list
// (its type is the partner's kind minus one); 101 and 102 move the offer on with cycle_stock
// whether or not a pod came.
TEST_F(EnemyFamilySpawner, PodReleaseMarkerPodsAndOffers) {
    struct Case {
        int32_t angle;
        int32_t docked, offer_next, offer_after;
        int32_t dead_partner;   // a partner with energy 0 (0: none)
        int32_t pod_type;       // -1: no pod
        int32_t stock_mode;     // -1: no cycle_stock
        const char* note;
    } cases[] = {
        {1, 0, 1, 2, 0, 1, -1, "angle 1 brings partner 2"},
        {0, 1, 1, 2, 0, -1, -1, "the docked partner is not brought again"},
        {2, 0, 1, 2, 3, -1, -1, "a partner without energy is not brought"},
        {100, 0, 3, 4, 0, 2, -1, "100 brings the next offer"},
        {100, 0, 0, 0, 0, -1, -1, "no offer left"},
        {101, 0, 3, 4, 0, 3, 0, "101 brings the offer after, then cycles"},
        {101, 0, 3, 3, 0, -1, 0, "the same partner twice: no pod, still cycles"},
        {101, 0, 3, 4, 4, -1, 0, "after-offer without energy: no pod, still cycles"},
        {102, 0, 2, 3, 0, 1, 10000, "102 brings the next offer, then cycles past it"},
        {102, 0, 2, 3, 2, -1, 10000, "next offer without energy: no pod, still cycles"},
        {7, 0, 1, 2, 0, -1, -1, "other angles release nothing"},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k = 1; k <= 4; ++k) game.partner_hp[k] = k == c.dead_partner ? 0 : 36;
        game.docked_partner = c.docked;
        game.offer_next = c.offer_next;
        game.offer_after = c.offer_after;
        // what the offers become when cycle_stock runs with the expected mode
        int32_t want_next = c.offer_next, want_after = c.offer_after;
        if (c.stock_mode >= 0) {
            const GameSession before = game;
            cycle_stock(c.stock_mode);
            want_next = game.offer_next;
            want_after = game.offer_after;
            game = before;
        }
        GameObject* e = add(9, px(200), -px(40), c.angle);
        pod_release_marker(e);
        EXPECT_EQ(e->state, STATE_DEAD) << c.note;
        EXPECT_EQ(count(pod_list), c.pod_type >= 0 ? 1 : 0) << c.note;
        if (c.pod_type >= 0 && pod_list.head) {
            EXPECT_EQ(pod_list.head->type, static_cast<uint32_t>(c.pod_type)) << c.note;
            EXPECT_EQ(pod_list.head->x, px(200));
            EXPECT_EQ(pod_list.head->y, -px(40));
        }
        EXPECT_EQ(game.offer_next, want_next) << c.note;
        EXPECT_EQ(game.offer_after, want_after) << c.note;
        TearDown();
    }
}

// The stage-2 stream spawner releases 16 corner-turning fliers, one every 8 frames, then
// vanishes without an explosion; it can never be hit.
TEST_F(EnemyFamilySpawner, StreamSpawnerReleasesSixteenAndVanishes) {
    game.stage = 2;
    GameObject* e = add(14, px(300), px(20), 768);
    flier_stream_spawner(e);
    EXPECT_EQ(e->scale, 10);
    std::vector<int> release_frames;
    for (int f = 1; f <= 200 && e->state != STATE_DEAD; ++f) {
        const int before = count_type(enemy_list, 13);
        flier_stream_spawner(e);
        if (count_type(enemy_list, 13) > before) release_frames.push_back(f);
    }
    ASSERT_EQ(release_frames.size(), 16u);
    for (size_t i = 0; i < release_frames.size(); ++i) EXPECT_EQ(release_frames[i], 8 * static_cast<int>(i + 1));
    for (const GameObject* r = enemy_list.head; r; r = r->next)
        if (r != e) { EXPECT_EQ(r->angle, 768); }
    EXPECT_EQ(e->state, STATE_DEAD);
    EXPECT_EQ(count(effect_list), 0);
}

// The stage-3 curler spawner: a fan of four per round (5 rounds) for angle 0, an alternating
// single stream (10 rounds) for angle 1, by the half of the screen it sits in.
TEST_F(EnemyFamilySpawner, CurlerSpawnerRounds) {
    struct Case {
        int32_t angle, y;
        std::vector<int32_t> first_angles;
        int total;
    } cases[] = {
        {0, px(100), {640, 704, 768, 832, 640}, 20},
        {0, -px(100), {192, 256, 320, 384, 192}, 20},
        {1, px(100), {672, 640, 672}, 10},
        {1, -px(100), {352, 384, 352}, 10},
        {5, px(100), {}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.stage = 3;
        GameObject* e = add(19, px(300), c.y, c.angle);
        for (int f = 0; f < 200 && e->state != STATE_DEAD; ++f) curler_stream_spawner(e);
        EXPECT_EQ(e->state, STATE_DEAD) << "angle " << c.angle;
        EXPECT_EQ(count_type(enemy_list, 18), c.total) << "angle " << c.angle;
        const GameObject* r = e->next;
        for (int32_t a : c.first_angles) {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->angle, a) << "spawner angle " << c.angle;
            r = r->next;
        }
        TearDown();
    }
}

// A rear entry due while a pod is flying is removed on its first update, before its warning
// is shown; otherwise the warning marker goes up at the left edge and it waits 30 frames.
TEST_F(EnemyFamilySpawner, RearEntryHeldBackByAFlyingPod) {
    struct Case {
        uint32_t type;
        int32_t pod_timer;
    } cases[] = {{16, 5}, {17, 5}, {16, 0}, {17, 0}};
    for (const Case& c : cases) {
        SetUp();
        game.stage = 5;
        game.pod_timer = c.pod_timer;
        GameObject* e = add(c.type, -px(330), px(30), 0, 40);
        (c.type == 16 ? rear_bomber : rear_gunner)(e);
        if (c.pod_timer > 0) {
            EXPECT_EQ(e->state, STATE_DEAD);
            EXPECT_EQ(count(marker_list), 0);
        } else {
            EXPECT_EQ(e->state, STATE_ACTIVE);
            EXPECT_EQ(e->delay, 30);
            EXPECT_EQ(e->hp, 40) << "hit points come from the spawner";
            ASSERT_EQ(count(marker_list), 1);
            EXPECT_EQ(marker_list.head->type, 9u);
            EXPECT_EQ(marker_list.head->x, -px(258));
            EXPECT_EQ(marker_list.head->y, px(32));
            const int32_t x0 = e->x;
            for (int f = 0; f < 30; ++f) (c.type == 16 ? rear_bomber : rear_gunner)(e);
            EXPECT_EQ(e->x, x0) << "still waiting";
            (c.type == 16 ? rear_bomber : rear_gunner)(e);
            EXPECT_GT(e->x, x0) << "it comes in moving right";
            EXPECT_EQ(e->multiplier, 1);
        }
        TearDown();
    }
}

// Hovering launcher A drops mines on every difficulty but fires only above EASY.
TEST_F(EnemyFamilySpawner, LauncherMinesOnEasyButNoShots) {
    for (int32_t difficulty : {EASY, NORMAL}) {
        SetUp();
        game.stage = 5;
        game.difficulty = difficulty;
        place_ship(-px(250), px(200));
        GameObject* e = add(8, px(250), -px(50), 512);
        int shots = 0;
        for (int n : run(hovering_launcher_a, e, 300)) shots += n;
        EXPECT_GT(count_type(boss_list, 7), 0) << "difficulty " << difficulty;
        EXPECT_EQ(shots > 0, difficulty > EASY) << "difficulty " << difficulty;
        TearDown();
    }
}

// A hovering launcher stops after the same travel whatever its heading: the distance is
// counted along the heading, not on the screen.
TEST_F(EnemyFamilySpawner, LauncherStopsAfterTheSameTravelOnAnyHeading) {
    int first_stop[3] = {};
    const int32_t headings[3] = {512, 300, 700};
    for (int i = 0; i < 3; ++i) {
        SetUp();
        game.stage = 5;
        GameObject* e = add(8, px(200), 0, headings[i]);
        hovering_launcher_a(e);
        for (int f = 1; f < 200 && first_stop[i] == 0; ++f) {
            hovering_launcher_a(e);
            if (e->work[2] == 20) first_stop[i] = f;
        }
        EXPECT_EQ(e->speed, 0);
        TearDown();
    }
    EXPECT_GT(first_stop[0], 0);
    EXPECT_EQ(first_stop[1], first_stop[0]);
    EXPECT_EQ(first_stop[2], first_stop[0]);
}

// Launchers leave when a pod flies, the stage holds its script or the boss music is due.
TEST_F(EnemyFamilySpawner, LaunchersLeaveOnTheStageSignals) {
    struct Case {
        uint32_t type;
        int32_t stage;
        int signal;
    } cases[] = {{8, 5, 0}, {8, 5, 1}, {8, 5, 2}, {11, 5, 0}, {14, 5, 1}};
    for (const Case& c : cases) {
        SetUp();
        game.stage = c.stage;
        GameObject* e = add(c.type, px(200), 0, 512);
        auto behaviour = c.type == 8 ? hovering_launcher_a : c.type == 11 ? hovering_launcher_b : hovering_fan_tank;
        behaviour(e);
        behaviour(e);
        ASSERT_EQ(e->work[0], 0);
        if (c.signal == 0) game.pod_timer = 20;
        if (c.signal == 1) game.script_hold = 40;
        if (c.signal == 2) game.music_change = 1;
        behaviour(e);
        EXPECT_EQ(e->work[0], 1) << "type " << c.type << " signal " << c.signal;
        TearDown();
    }
}

// Thrown debris grows out of the wagon by 20 a frame: hittable (99 or more) from its fifth.
TEST_F(EnemyFamilySpawner, ThrownDebrisBecomesHittableInItsFifthFrame) {
    game.stage = 3;
    GameObject* e = add(14, px(100), 0, 1);
    thrown_debris(e);
    EXPECT_EQ(e->scale, 10);
    const int32_t expected[5] = {30, 50, 70, 90, 100};
    for (int32_t s : expected) {
        thrown_debris(e);
        EXPECT_EQ(e->scale, s);
    }
    EXPECT_GE(e->speed, 40 - 2 * 5);
}

// The falling wreck cancels every enemy shot when it is created and puts up three portraits
// once, when it starts; it can neither be shot nor ram, and it falls away.
TEST_F(EnemyFamilySpawner, FallingWreckClearsShotsAndShowsPortraits) {
    game.stage = 6;
    GameObject* e = add(32, px(100), 0, 512);
    falling_wreck(e);
    EXPECT_EQ(game.shot_clear_timer, 20);
    EXPECT_EQ(e->scale, 98);
    EXPECT_EQ(count(marker_list), 0);
    falling_wreck(e);
    ASSERT_EQ(count(marker_list), 3);
    const Marker* m = marker_list.head;
    const int32_t want[3][3] = {{2, -100, -74}, {4, 5, -74}, {6, -64, -103}};
    for (const auto& w : want) {
        EXPECT_EQ(m->type, static_cast<uint32_t>(w[0]));
        EXPECT_EQ(m->x, px(w[1]));
        EXPECT_EQ(m->y, px(w[2]));
        m = m->next;
    }
    const int32_t y_start = e->y;
    for (int f = 0; f < 60; ++f) falling_wreck(e);
    EXPECT_EQ(count(marker_list), 3);
    EXPECT_GT(e->y, y_start) << "after a short rise it falls";
}

// The partner wreck keeps its lost partner's frame, drifts left faster than the scroll and
// trails a flash every fourth stage frame.
TEST_F(EnemyFamilySpawner, PartnerWreckTrailsFlashes) {
    GameObject* e = add(33, px(0), 0, 2);
    partner_wreck(e);
    EXPECT_EQ(game.shot_clear_timer, 0);
    int flashes = 0;
    for (int f = 0; f < 8; ++f) {
        game.stage_frame = f;
        const int before = count(flash_list);
        const int32_t x0 = e->x;
        partner_wreck(e);
        flashes += count(flash_list) - before;
        EXPECT_EQ(e->x, x0 - 512 - 1024);
        EXPECT_EQ(e->anim_frame, 2);
    }
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(count(marker_list), 0);
}

}  // namespace
