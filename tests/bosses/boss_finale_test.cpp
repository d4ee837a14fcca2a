// The final stage's opening and the scenic records: what each finale director brings on, the
// allied fleet slowing down and being struck on the fleet timer (and a latecomer that is
// spared), the dive of the largest ships, the figures' cell rhythms, the stage-3 ground
// traffic, the backdrop's pace, scenery that neither takes hits nor hurts, scenery leaving
// when the fight ends, and a sweep of every scenic record through a long life.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boss_fixture.h"
#include "bosses/boss_behaviours.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kDirector = 5, kDebris = 16, kStreak = 17, kAlly = 26;
constexpr uint32_t kDrifter = 19, kDrifterDirector = 20;

// A record as created by spawn_boss: type, place in pixels, spawn angle.
struct Spawned {
    uint32_t type;
    int32_t x, y, angle;
};

std::vector<Spawned> list_records(const ObjectList& l, const GameObject* skip = nullptr) {
    std::vector<Spawned> out;
    for (const GameObject* r = l.head; r; r = r->next)
        if (r != skip) out.push_back({r->type, r->x, r->y, r->angle});
    return out;
}

// The main record of the first explosion in the effect list (sparks are types 101 and up).
const GameObject* first_explosion() {
    for (const GameObject* r = effect_list.head; r; r = r->next)
        if (r->type < 100) return r;
    return nullptr;
}
}  // namespace

class BossFinale : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 6;
        game.scroll_speed = 512;
    }
    // One frame as the stage runs it for these records: the fleet timer counts down first
    // (with the other world timers in the player update), then the lists.
    static void stage_frame() {
        if (game.finale_timer > 0) game.finale_timer -= 1;
        game.stage_frame += 1;
        frame();
    }
};

// Each parameter brings on its own crowd (places in pixels and spawn angles as given, in order),
// sets the fleet timer, and the director leaves in the same frame; parameters outside 1..6
// bring on nothing.
TEST_F(BossFinale, DirectorBringsOnTheCrowdOfItsParameter) {
    const Spawned d = {23, 360, 191, 0}, e = {24, 390, 192, 0}, f = {25, 420, 192, 0}, c = {22, 330, 195, 0};
    struct Case {
        int32_t p;
        std::vector<Spawned> cast;
    };
    const Case cases[] = {
        {1, {{19, 410, 137, 2}, d, e, f, c, {20, 330, 198, 0}, {21, -330, 208, 1}}},
        {2, {d, e, f, c, {19, 330, 198, 0}, {21, 420, 203, 0}, {20, -330, 208, 1}}},
        {3, {d, e, f, c, {19, -420, 198, 1}, {20, 330, 198, 0}, {21, -330, 208, 1}}},
        {4, {d, e, f, c}},
        {5, {d, e, f, c, {19, 330, 198, 0}, {21, 420, 203, 0}}},
        {0, {}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& k : cases) {
        SetUp();
        SCOPED_TRACE(k.p);
        // the director's own frame, before any of its cast has run
        GameObject* dir = add(&boss_list, kDirector, 0, 0, k.p);
        finale_director(dir);
        EXPECT_EQ(game.finale_timer, 300);
        EXPECT_EQ(dir->state, STATE_DEAD);
        const std::vector<Spawned> got = list_records(boss_list, dir);
        ASSERT_EQ(got.size(), k.cast.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, k.cast[i].type) << i;
            EXPECT_EQ(got[i].x, px(k.cast[i].x)) << i;
            EXPECT_EQ(got[i].y, px(k.cast[i].y)) << i;
            EXPECT_EQ(got[i].angle, k.cast[i].angle) << i;
        }
        TearDown();

        // in the list it is gone after that one frame, and its cast is set up in the same walk
        SetUp();
        dir = add(&boss_list, kDirector, 0, 0, k.p);
        frame();
        EXPECT_FALSE(contains(boss_list, dir));
        EXPECT_EQ(count(boss_list), static_cast<int>(k.cast.size()));
        for (const GameObject* r = boss_list.head; r; r = r->next) {
            EXPECT_EQ(r->state, STATE_ACTIVE);
            EXPECT_EQ(r->scale, 98);
        }
        TearDown();
    }
}

// The fleet director stays for three waves: nine ships, four more at tick 20, seven more at 40,
// then it leaves. Nothing is created once the stage boss has fallen.
TEST_F(BossFinale, FleetComesInThreeWaves) {
    GameObject* dir = add(&boss_list, kDirector, 0, 0, 6);
    frame();
    ASSERT_TRUE(contains(boss_list, dir));
    EXPECT_EQ(count_type(boss_list, kAlly), 9);
    int n = 1;
    while (contains(boss_list, dir) && n < 100) {
        frame();
        ++n;
        const int want = n < 21 ? 9 : n < 41 ? 13 : 20;
        EXPECT_EQ(count_type(boss_list, kAlly), want) << n;
    }
    EXPECT_EQ(n, 42);   // removed on the frame after its tick 41
    EXPECT_EQ(count_type(boss_list, kAlly), 20);
    int by_size[3] = {};
    for (const GameObject* r = boss_list.head; r; r = r->next) {
        if (r->scale == 50) by_size[0] += 1;
        if (r->scale == 75) by_size[1] += 1;
        if (r->scale == 98) by_size[2] += 1;
    }
    EXPECT_EQ(by_size[0], 9);
    EXPECT_EQ(by_size[1], 4);
    EXPECT_EQ(by_size[2], 7);

    // after the boss has fallen the director creates nothing
    SetUp();
    game.boss_phase = 0;
    add(&boss_list, kDirector, 0, 0, 6);
    frame();
    EXPECT_EQ(count_type(boss_list, kAlly), 0);
    TearDown();
}

// Each size of ally ship slows to its cruising speed, is struck when the fleet timer reads 100:
// two missile streaks pass it and then it is hit; the small ones drop and burst, the largest
// leaves debris when it starts to cruise and dives away trailing flashes.
TEST_F(BossFinale, AllyShipsCruiseAndAreStruckOnTheFleetTimer) {
    struct Case {
        int32_t angle;
        int32_t size, start_speed, cruise_speed;
        uint32_t hit_kind;
        bool dives;
    };
    const Case cases[] = {
        {501, 50, 20, 1, 1, false},
        {753, 75, 30, 2, 0, false},
        {985, 98, 39, 3, 2, true},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u, 99u}) {
            SetUp();
            SCOPED_TRACE(c.angle);
            SCOPED_TRACE(seed);
            seed_random(seed);
            game.finale_timer = 300;
            GameObject* ship = add(&boss_list, kAlly, px(-370), 0, c.angle);
            frame();
            ASSERT_EQ(ship->state, STATE_ACTIVE);
            EXPECT_EQ(ship->scale, c.size);
            EXPECT_EQ(ship->speed, c.start_speed);
            const int32_t v = c.angle % 10;
            EXPECT_EQ(ship->anim_frame, v - 1);
            // slowing down while flying right, cells alternating v - 1 and v
            int32_t last_x = ship->x;
            int debris = 0;
            while (game.finale_timer > 101) {
                const int32_t phase = ship->work[0];
                stage_frame();
                ASSERT_TRUE(contains(boss_list, ship));
                EXPECT_GT(ship->x, last_x);
                EXPECT_TRUE(ship->anim_frame == v - 1 || ship->anim_frame == v);
                if (phase == 0 && ship->work[0] == 1) {
                    // debris breaks off where the ship was when it began to cruise
                    const GameObject* bit = find_type(boss_list, kDebris);
                    if (bit) {
                        debris += 1;
                        EXPECT_EQ(bit->x, last_x);
                        EXPECT_EQ(bit->y, ship->y);
                    }
                }
                last_x = ship->x;
            }
            EXPECT_EQ(ship->speed, c.cruise_speed);
            EXPECT_EQ(ship->work[0], 1);
            EXPECT_EQ(debris, c.dives ? 1 : 0);
            EXPECT_EQ(effect_list.head, nullptr);

            // the strike
            int streaks = 0;
            int frames_to_hit = 0;
            while (frames_to_hit < 200) {
                const int before = count_type(boss_list, kStreak);
                stage_frame();
                ++frames_to_hit;
                const int now = count_type(boss_list, kStreak);
                if (now > before) {
                    const GameObject* s = boss_list.tail;
                    EXPECT_EQ(s->type, kStreak);
                    EXPECT_EQ(s->scale, c.size);   // set up in the same walk
                    EXPECT_EQ(s->speed, c.size * 280 / 100);
                    streaks += now - before;
                }
                if (first_explosion()) break;
            }
            ASSERT_NE(first_explosion(), nullptr);
            EXPECT_LE(frames_to_hit, 109 * c.size / 100);
            EXPECT_LE(streaks, 2);
            EXPECT_EQ(first_explosion()->type, c.hit_kind);
            if (c.dives) {
                EXPECT_EQ(ship->state, STATE_ACTIVE);
                EXPECT_EQ(ship->work[0], 2);
                // the dive steepens: every frame it drops further than before
                int32_t last_dy = 0;
                last_x = ship->x;
                int32_t last_y = ship->y;
                for (int i = 0; i < 30 && contains(boss_list, ship); ++i) {
                    stage_frame();
                    EXPECT_GT(ship->x, last_x);
                    EXPECT_GE(ship->y - last_y, last_dy);
                    last_dy = ship->y - last_y;
                    last_x = ship->x;
                    last_y = ship->y;
                }
                EXPECT_GT(last_dy, ship->x - last_x);   // falling faster than it flies on
                EXPECT_NE(flash_list.head, nullptr);
            } else {
                EXPECT_EQ(ship->state, STATE_DYING);
                int n = 0;
                while (contains(boss_list, ship) && n < 100) {
                    stage_frame();
                    ++n;
                }
                EXPECT_EQ(n, 21);   // 21 frames of falling, removed on the last
            }
            TearDown();
        }
    }
}

// A ship that starts to cruise only after the fleet timer has passed 100 is never struck: it
// drifts on until it leaves the play area.
TEST_F(BossFinale, LateShipIsNeverStruck) {
    game.finale_timer = 120;   // too soon for a ship just arriving
    GameObject* ship = add(&boss_list, kAlly, px(-200), 0, 985);
    frame();
    int n = 0;
    while (contains(boss_list, ship) && n < 20000) {
        ASSERT_NE(ship->state, STATE_DYING);
        ASSERT_NE(ship->work[0], 2);
        stage_frame();
        ++n;
    }
    EXPECT_FALSE(contains(boss_list, ship));
    EXPECT_EQ(count_type(boss_list, kStreak), 0);
    EXPECT_EQ(first_explosion(), nullptr);
}

// Figures: their pose by spawn angle (cell, direction and pace, with the scroll), and their cell
// rhythms on the new ticks.
TEST_F(BossFinale, FiguresWalkAndBlinkByTheirRows) {
    struct Case {
        uint32_t type;
        int32_t p;
        int32_t base;
        int32_t step_x;    // sub-pixels a frame, scroll included
        int32_t period;    // 0: fixed cell; lit: base + 1 while ticks mod period > lit
        int32_t lit;
    };
    const int32_t scroll = 512;
    const Case cases[] = {
        {19, 0, 0, 20 * cos_table[512] - scroll, 0, 0},
        {19, 1, 1, 20 * cos_table[0] - scroll, 0, 0},
        {19, 2, 2, -scroll, 0, 0},
        {20, 0, 0, 20 * cos_table[512] - scroll, 0, 0},
        {21, 1, 1, 20 * cos_table[0] - scroll, 0, 0},
        {21, 2, 0, 20 * cos_table[512] - scroll, 0, 0},   // an unknown pose is the first one
        {23, 0, 0, -scroll, 36, 25},
        {24, 1, 2, -scroll, 40, 22},
        {25, 0, 0, -scroll, 60, 34},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.type * 10 + c.p);
        GameObject* a = add(&boss_list, c.type, 0, 0, c.p);
        frame();
        ASSERT_EQ(a->state, STATE_ACTIVE);
        EXPECT_EQ(a->anim_frame, c.base);
        EXPECT_LT(a->scale, 99);
        for (int i = 1; i <= 100; ++i) {
            const int32_t x0 = a->x, y0 = a->y;
            frame();
            ASSERT_EQ(a->x - x0, c.step_x);
            ASSERT_EQ(a->y, y0);
            const int32_t lit = c.period && i % c.period > c.lit ? 1 : 0;
            ASSERT_EQ(a->anim_frame, c.base + lit) << i;
        }
        TearDown();
    }
}

// The slow figure's cell flips every 10 ticks between its base and the next.
TEST_F(BossFinale, SlowFigureTogglesEveryTenTicks) {
    for (int32_t p : {0, 1}) {
        SetUp();
        GameObject* a = add(&boss_list, 22, 0, 0, p);
        frame();
        const int32_t base = p == 0 ? 0 : 2;
        const int32_t step = 4 * cos_table[p == 0 ? 512 : 0] - game.scroll_speed;
        for (int i = 1; i <= 45; ++i) {
            const int32_t x0 = a->x;
            frame();
            EXPECT_EQ(a->x - x0, step);
            EXPECT_EQ(a->anim_frame, base + (i / 10) % 2) << i;
        }
        TearDown();
    }
}

// Debris falls, turns toward the right and speeds up; missile streaks race left.
TEST_F(BossFinale, DebrisTurnsAwayAndStreaksRaceLeft) {
    GameObject* d = add(&boss_list, kDebris, 0, 0, 0);
    frame();
    EXPECT_EQ(d->angle2, 256);
    EXPECT_EQ(d->speed, 0);
    for (int i = 1; i <= 20; ++i) {
        const int32_t x0 = d->x, y0 = d->y;
        frame();
        EXPECT_EQ(d->speed, 2 * i);
        EXPECT_EQ(d->angle2, std::max(256 - 16 * i, 0));
        EXPECT_EQ(d->x - x0, d->speed * cos_table[d->angle2] - game.scroll_speed);
        EXPECT_EQ(d->y - y0, d->speed * sin_table[d->angle2]);
    }
    EXPECT_EQ(d->anim_frame, 3);

    GameObject* s = add(&boss_list, kStreak, px(200), 0, 75);
    frame();
    EXPECT_EQ(s->scale, 75);
    EXPECT_EQ(s->speed, 210);
    int32_t last_cell = s->anim_frame;
    for (int i = 0; i < 8; ++i) {
        const int32_t x0 = s->x;
        frame();
        EXPECT_EQ(s->x - x0, 210 * cos_table[512] - game.scroll_speed);
        EXPECT_NE(s->anim_frame == last_cell, i % 2 == 0);   // a step on even ticks only
        last_cell = s->anim_frame;
        EXPECT_LE(s->anim_frame, 3);
    }
}

// Stage 3: the director sends six pairs of drifters at once from its first frame, with their
// cells and lane speeds, and leaves after the last pair.
TEST_F(BossFinale, DrifterDirectorSendsSixPairs) {
    game.stage = 3;
    GameObject* dir = add(&boss_list, kDrifterDirector, 0, 0, 0);
    frame();   // set-up
    std::vector<int> pair_frames;
    std::vector<int32_t> cells;
    int n = 0;
    while (contains(boss_list, dir) && n < 300) {
        const int before = count_type(boss_list, kDrifter);
        frame();
        ++n;
        if (count_type(boss_list, kDrifter) > before) pair_frames.push_back(n);
        for (GameObject* r = boss_list.head; r; r = r->next) {
            if (r->type != kDrifter || r->ticks != 0) continue;   // set up this frame
            cells.push_back(r->anim_frame);
            EXPECT_EQ(r->speed, r->y > 174079 ? 20 : 18);
            EXPECT_EQ(r->x, r->y > 174079 ? px(340) : px(330));
        }
    }
    EXPECT_EQ(pair_frames, (std::vector<int>{1, 21, 42, 71, 91, 111}));
    EXPECT_EQ(cells, (std::vector<int32_t>{0, 4, 1, 5, 2, 6, 3, 7, 0, 4, 1, 5}));
    EXPECT_EQ(n, 111);   // it leaves with the last pair
    // they run left with the ground
    GameObject* low = boss_list.tail;
    const int32_t x0 = low->x;
    frame();
    EXPECT_EQ(low->x - x0, 20 * cos_table[512] - game.scroll_speed);
}

// Backdrops pass at one and a half times the scroll (truncating) and are kept far off screen.
TEST_F(BossFinale, BackdropPassesHalfAgainFasterThanTheScroll) {
    const struct { int32_t scroll, step; } cases[] = {{512, -768}, {3, -4}, {1, -1}, {0, 0}};
    for (const auto& c : cases) {
        SetUp();
        game.scroll_speed = c.scroll;
        GameObject* b = add(&boss_list, 27, px(-3000), 0, 512);
        frame();
        const int32_t x0 = b->x;
        frame();
        EXPECT_EQ(b->x - x0, c.step);
        EXPECT_TRUE(contains(boss_list, b));   // 3000 pixels out is still within its margin
        TearDown();
    }
}

// No scenic record takes a hit or hurts the ship sitting right on it.
TEST_F(BossFinale, SceneryNeitherTakesHitsNorHurts) {
    struct Case {
        int32_t stage;
        uint32_t type;
        int32_t angle;
    };
    const Case cases[] = {{6, kDirector, 6}, {6, kDebris, 0}, {6, kStreak, 98}, {3, kDrifter, 1},
                          {3, kDrifterDirector, 0}, {6, 19, 2}, {6, 20, 0}, {6, 21, 0}, {6, 22, 0},
                          {6, 23, 0}, {6, 24, 0}, {6, 25, 0}, {6, kAlly, 985}, {6, 27, 0}, {6, 30, 0}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.type);
        game.stage = c.stage;
        game.scroll_speed = 0;
        GameObject* r = add(&boss_list, c.type, 0, 0, c.angle);
        frame();
        ASSERT_TRUE(contains(boss_list, r));
        EXPECT_LT(r->scale, 99);   // the player's shots pass every record below 99
        for (int i = 0; i < 5; ++i) {
            park_ship(r->x, r->y);
            frame();
        }
        EXPECT_EQ(player.hp, 90);
        EXPECT_EQ(game.invuln_timer, 0);
        EXPECT_NE(r->state, STATE_DYING);
        TearDown();
    }
}

// When the fight ends, scenery without a fall of its own leaves at once; an ally ship drops.
TEST_F(BossFinale, SceneryLeavesWhenTheFightEnds) {
    const uint32_t types[] = {kDirector, kDebris, kStreak, 19, 22, 23, 27};
    for (uint32_t t : types) {
        SetUp();
        SCOPED_TRACE(t);
        GameObject* r = add(&boss_list, t, 0, 0, t == kDirector ? 6 : t == kStreak ? 50 : 0);
        frame();
        game.boss_phase = 0;
        frames(3);
        EXPECT_FALSE(contains(boss_list, r));
        TearDown();
    }
    GameObject* ship = add(&boss_list, kAlly, 0, 0, 985);
    frame();
    game.boss_time = 0;
    frame();
    EXPECT_EQ(ship->state, STATE_DYING);
    int n = 0;
    while (contains(boss_list, ship) && n < 100) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 21);
    EXPECT_NE(first_explosion(), nullptr);
}

// Every scenic record, alone in an empty stage, runs 1500 frames of all the updaters, with the
// fight going on and with it ending halfway, and leaves nothing behind.
TEST_F(BossFinale, SweepEveryScenicRecord) {
    struct Case {
        int32_t stage;
        uint32_t type;
        int32_t x, y, angle;
    };
    const Case cases[] = {
        {6, kDirector, 0, 0, 1}, {6, kDirector, 0, 0, 2}, {6, kDirector, 0, 0, 6}, {6, kDirector, 0, 0, 9},
        {6, kDebris, 0, 0, 0},   {6, kStreak, 300, 0, 50}, {6, kStreak, 0, 0, 0},
        {3, kDrifter, 330, 164, 3}, {3, kDrifterDirector, 0, 0, 0},
        {6, 19, 300, 100, 0}, {6, 19, 0, 0, 2}, {6, 20, -300, 0, 1}, {6, 21, 0, 0, 0}, {6, 22, 0, 0, 1},
        {6, 23, 0, 0, 0}, {6, 24, 0, 0, 1}, {6, 25, 0, 0, 0},
        {6, kAlly, -370, 0, 501}, {6, kAlly, -370, 0, 753}, {6, kAlly, -370, 0, 985},
        {6, kAlly, 0, 0, 0}, {6, kAlly, 0, 0, 7},   // sizes no director sends
        {6, 27, 380, 0, 512}, {1, 30, 380, 0, 512},
    };
    for (const Case& c : cases) {
        for (bool fight_ends : {false, true}) {
            SetUp();
            SCOPED_TRACE(c.type * 1000 + c.angle);
            SCOPED_TRACE(fight_ends);
            game.stage = c.stage;
            game.finale_timer = 300;
            add(&boss_list, c.type, px(c.x), px(c.y), c.angle);
            for (int i = 0; i < 1500; ++i) {
                if (fight_ends && i == 750) game.boss_phase = 0;
                if (game.finale_timer > 0) game.finale_timer -= 1;
                game.stage_frame += 1;
                update_boss_list();
                update_boss_part_list();
                update_enemies();
                update_enemy_shots();
                update_effects();
            }
            if (fight_ends) {
                EXPECT_EQ(boss_list.head, nullptr);
            }
            for (const GameObject* r = boss_list.head; r; r = r->next) {
                EXPECT_GE(r->anim_frame, 0);
                EXPECT_LT(r->anim_frame, 16);
            }
            TearDown();
        }
    }
}
