// The stage-3 boss: its set-up, the tour of five stations, the bay's column (also past a
// station change), the side turrets' bursts and their silent station, the centre turret's swing
// and its firing window, the hatches and their lids, the droppers riding on the boss, the death
// and a sweep of every record.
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
constexpr uint32_t kCentreTurret = 1, kSideTurret = 2, kBayDoors = 3;
constexpr uint32_t kHatchLowL = 13, kHatchLowR = 14, kHatchHighL = 15, kHatchHighR = 16;
constexpr uint32_t kDropperB = 13, kDropperC = 14;
constexpr uint32_t kTurretShot = 2, kColumnShot = 35;
constexpr int kPhase = 0, kBayOpenFrames = 4, kBayAttack = 5, kStation = 6;   // boss work[] fields
constexpr int kSwing = 3;                                                      // centre turret
constexpr int kBurstSpeed = 3;                                                 // side turret
}  // namespace

class BossStage3 : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 3;
    }

    // Where the stage script places it, above the screen; set up by one frame.
    static GameObject* spawn_boss3(int32_t x = px(280), int32_t y = px(-496)) {
        GameObject* b = add(&boss_list, kBoss, x, y);
        frame();
        return b;
    }

    // The boss already touring, parked at (x, y) at the given station with its ticks just past
    // the station's start.
    static GameObject* boss_at_station(int32_t station, int32_t x = px(200), int32_t y = 0) {
        GameObject* b = spawn_boss3(x, y);
        b->work[kPhase] = 1;
        b->work[kStation] = station;
        b->ticks = 300 * (station - 1) + 1;
        return b;
    }

    // Only the parts of these types stay on the boss.
    static void keep_parts(std::initializer_list<uint32_t> types) {
        for (GameObject* p = boss_part_list.head; p; p = p->next)
            if (std::find(types.begin(), types.end(), p->type) == types.end()) p->state = STATE_DEAD;
        update_boss_part_list();
    }

    // Holds the boss still at a station, its clock just past the station's start (the turrets
    // and hatches keep their own clocks).
    static void hold(GameObject* b, int32_t station, int32_t x, int32_t y) {
        b->work[kStation] = station;
        b->ticks = 300 * (station - 1) + 1;
        b->x = x;
        b->y = y;
        b->speed = 0;
    }

    static int shots_of(uint32_t type) { return count_type(enemy_shot_list, type); }

    static int count_flashes() { return count(flash_list); }
};

TEST_F(BossStage3, SetUpBoltsOnItsPartsAndStartsTheFight) {
    game.boss_scratch = 2;   // left over from earlier
    GameObject* b = spawn_boss3();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(game.boss_scratch, 0);
    EXPECT_EQ(b->hp, 45000);
    EXPECT_EQ(b->score, 45000);
    EXPECT_EQ(b->scale, 100);
    EXPECT_EQ(b->angle2, 256);   // it comes down from above
    EXPECT_EQ(game.spawn_gate[0], b->x);
    EXPECT_EQ(game.spawn_gate[1], b->y);
    const struct { uint32_t type; int32_t dx, dy; } expected[8] = {
        {kCentreTurret, 2, -12}, {kSideTurret, -98, -11}, {kSideTurret, 106, -11}, {kBayDoors, -11, 54},
        {kHatchLowL, -122, 35},  {kHatchLowR, 125, 35},   {kHatchHighL, -121, -51}, {kHatchHighR, 126, -51},
    };
    ASSERT_EQ(count(boss_part_list), 8);
    int i = 0;
    for (const GameObject* p = boss_part_list.head; p; p = p->next, ++i) {
        EXPECT_EQ(p->type, expected[i].type) << i;
        EXPECT_EQ(p->parent, b);
        EXPECT_EQ(p->state, STATE_ACTIVE) << i;
        EXPECT_EQ(p->vx, expected[i].dx) << i;
        EXPECT_EQ(p->vy, expected[i].dy) << i;
        // placed on the boss in the frame it is bolted on
        EXPECT_EQ(p->x, rotate_x(512, expected[i].dy, expected[i].dx, b->x)) << i;
        EXPECT_EQ(p->y, rotate_y(512, expected[i].dy, expected[i].dx, b->y)) << i;
    }
    // the four hatch lids, shut
    const int32_t kinds[4] = {1, 1, 10, 10}, cells[4] = {0, 4, 0, 4};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(b->layer_kind[l], kinds[l]) << l;
        EXPECT_EQ(b->layer_frame[l], cells[l]) << l;
    }
}

TEST_F(BossStage3, ToursTheFiveStationsEveryThreeHundredFrames) {
    struct Case {
        int32_t ship_x;                  // pixels
        int32_t points[5][2];            // where each station lies (pixels)
    };
    const Case cases[] = {
        {-250, {{-10, -220}, {300, 0}, {-130, 220}, {300, 0}, {-250, -220}}},
        // far right: the stations that follow the ship stay within reach
        {250, {{300, -220}, {300, 0}, {300, 220}, {300, 0}, {250, -220}}},
        // far left
        {-310, {{-70, -220}, {300, 0}, {-190, 220}, {300, 0}, {-300, -220}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship x " << c.ship_x);
        clear_all_lists();
        park_ship(px(c.ship_x), px(150));
        GameObject* b = spawn_boss3();
        std::vector<int32_t> stations;
        for (int f = 0; f < 1600; ++f) {
            frame();
            const int32_t s = b->work[kStation];
            if (stations.empty() || stations.back() != s) {
                stations.push_back(s);
                if (stations.size() > 1) { EXPECT_EQ(b->ticks % 300, 0) << "station " << s; }
            }
            // toward the end of each station it hangs about the station's point
            if (b->ticks % 300 == 299) {
                const auto& pt = c.points[s - 1];
                const double d = std::hypot(b->x / 1024.0 - pt[0], b->y / 1024.0 - pt[1]);
                EXPECT_LT(d, 60.0) << "station " << s << " at " << b->x / 1024 << "," << b->y / 1024;
            }
        }
        EXPECT_EQ(stations, (std::vector<int32_t>{1, 2, 3, 4, 5, 1}));
    }
}

TEST_F(BossStage3, BayPoursItsColumnAboveTheShipAndFinishesPastTheStationChange) {
    park_ship(px(-100), px(150));
    GameObject* b = spawn_boss3();
    keep_parts({kBayDoors});
    const GameObject* doors = find_type(boss_part_list, kBayDoors);
    struct Attack {
        int32_t first, last;   // frames with work[5] set
        std::vector<int32_t> shot_ticks;
    };
    std::vector<Attack> attacks;
    std::vector<int32_t> scratch_seen;
    int32_t prev_attack = 0;
    while (b->ticks < 1600) {
        const int before = shots_of(kColumnShot);
        frame();
        const int32_t t = b->ticks;
        ASSERT_GE(game.boss_scratch, 0);
        ASSERT_LE(game.boss_scratch, 3);
        EXPECT_EQ(doors->anim_frame, game.boss_scratch);
        if (scratch_seen.empty() || scratch_seen.back() != game.boss_scratch) scratch_seen.push_back(game.boss_scratch);
        if (b->work[kBayAttack] == 1 && prev_attack == 0) attacks.push_back({t, t, {}});
        if (b->work[kBayAttack] == 1) attacks.back().last = t;
        const int fired = shots_of(kColumnShot) - before;
        if (fired > 0) {
            ASSERT_FALSE(attacks.empty()) << "a column with the bay shut at " << t;
            EXPECT_EQ(fired, 1);
            attacks.back().shot_ticks.push_back(t);
            const GameObject* s = enemy_shot_list.tail;
            EXPECT_EQ(s->angle, 256);
            EXPECT_EQ(s->x, b->x - px(11));
        }
        prev_attack = b->work[kBayAttack];
    }
    // two attacks at station 5 (frames 1200 and 1400); the second runs on past the return to
    // station 1 at 1500, and the bay shuts only when its 90 open frames are over
    ASSERT_EQ(attacks.size(), 2u);
    // the bay steps open on frames where ticks mod 16 is 0, fires from the 5th to the 85th
    // frame fully open every 4 frames, and the attack ends after 90 open frames
    const struct { int32_t first, last, first_shot, last_shot; } expected[2] = {
        {1200, 1320, 1236, 1316},   // opens 1200, 1216, 1232
        {1400, 1528, 1444, 1524},   // opens 1408, 1424, 1440
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Attack& a = attacks[i];
        EXPECT_EQ(a.first, expected[i].first);
        EXPECT_EQ(a.last, expected[i].last);
        ASSERT_EQ(a.shot_ticks.size(), 21u);
        EXPECT_EQ(a.shot_ticks.front(), expected[i].first_shot);
        EXPECT_EQ(a.shot_ticks.back(), expected[i].last_shot);
    }
    EXPECT_GT(attacks[1].last, 1500);
    EXPECT_EQ(b->work[kStation], 1);
    EXPECT_EQ(b->work[kBayOpenFrames], 0);
    EXPECT_EQ(game.boss_scratch, 0);
    EXPECT_EQ(scratch_seen, (std::vector<int32_t>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}));
}

TEST_F(BossStage3, SideTurretsFireBurstsByStationAndNeverAtStationThree) {
    struct Case {
        int32_t station;
        bool fires;
        bool windowed;   // only in frames 161..399 (plus a burst's tail) of every 400
    };
    const Case cases[] = {{1, true, true}, {2, true, false}, {3, false, false}, {4, true, true}, {5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        clear_all_lists();
        clear_shots();
        GameObject* b = boss_at_station(c.station);
        keep_parts({kSideTurret});
        const GameObject* turret = find_type(boss_part_list, kSideTurret);
        int shots = 0;
        bool outside_window = false;
        std::vector<int32_t> speeds;   // one entry per firing frame
        for (int f = 0; f < 800; ++f) {
            hold(b, c.station, px(200), 0);
            const GameObject* last = enemy_shot_list.tail;
            frame();
            std::vector<int32_t> fired;
            for (const GameObject* s = last ? last->next : enemy_shot_list.head; s; s = s->next)
                if (s->type == kTurretShot) fired.push_back(s->work[3]);
            if (fired.empty()) continue;
            shots += static_cast<int>(fired.size());
            if (c.windowed && turret->ticks % 400 > 30 && turret->ticks % 400 <= 160) outside_window = true;
            // both turrets, a pair each, at one speed
            EXPECT_EQ(fired.size(), 4u);
            EXPECT_TRUE(std::all_of(fired.begin(), fired.end(), [&](int32_t v) { return v == fired[0]; }));
            speeds.push_back(fired[0]);
        }
        if (!c.fires) {
            EXPECT_EQ(shots, 0);
            continue;
        }
        EXPECT_GT(shots, 0);
        EXPECT_FALSE(outside_window);
        // bursts of five pairs speeding up: 16, 22, 28, 34, 40
        for (size_t i = 0; i < speeds.size(); ++i) EXPECT_EQ(speeds[i], 16 + 6 * static_cast<int32_t>(i % 5)) << i;
    }
}

TEST_F(BossStage3, CentreTurretSwingsAtStationTwoAndOtherwiseFiresLateInEachCycle) {
    GameObject* b = boss_at_station(2);
    keep_parts({kCentreTurret});
    GameObject* turret = find_type(boss_part_list, kCentreTurret);
    int32_t lo = 0, hi = 0;
    int reversals = 0, prev_dir = 0, swing_shots = 0;
    for (int f = 0; f < 400; ++f) {
        hold(b, 2, px(200), 0);
        const int32_t before = turret->work[kSwing];
        const int n = shots_of(kTurretShot);
        frame();
        swing_shots += shots_of(kTurretShot) - n;
        // drawn (and fired) with the swing it had as the frame began
        EXPECT_EQ(turret->angle, wrap_angle(turret->angle2 + before));
        const int dir = turret->work[kSwing] > before ? 1 : -1;
        if (prev_dir != 0 && dir != prev_dir) ++reversals;
        prev_dir = dir;
        lo = std::min(lo, turret->work[kSwing]);
        hi = std::max(hi, turret->work[kSwing]);
    }
    EXPECT_EQ(hi, 258);
    EXPECT_EQ(lo, -258);
    EXPECT_GE(reversals, 2);
    EXPECT_EQ(swing_shots % 3, 0);
    EXPECT_GE(swing_shots, 3 * (400 / fire_period(12)));

    // away from station 2 the swing eases back by 4 a frame, and shots come only in frames
    // 201..359 of every 360: three parallel barrels each time
    clear_list(&enemy_shot_list);
    std::set<int32_t> shot_phases;
    int32_t last_swing = turret->work[kSwing];
    for (int f = 0; f < 1080; ++f) {
        hold(b, 3, px(200), 0);
        const int n = shots_of(kTurretShot);
        frame();
        if (last_swing != 0) { EXPECT_EQ(std::abs(turret->work[kSwing]), std::max(std::abs(last_swing) - 4, 0)); }
        last_swing = turret->work[kSwing];
        const int fired = shots_of(kTurretShot) - n;
        if (fired == 0) continue;
        EXPECT_EQ(fired, 3);
        shot_phases.insert(turret->ticks % 360);
        EXPECT_EQ(turret->ticks % fire_period(24), 0);
    }
    ASSERT_FALSE(shot_phases.empty());
    EXPECT_GT(*shot_phases.begin(), 200);
    EXPECT_EQ(turret->work[kSwing], 0);
}

TEST_F(BossStage3, HatchesDropByStationAndTheirLidsShowOnTheBody) {
    struct Case {
        int32_t station;
        int low_drops, high_drops;   // dropper_b and dropper_c released in 240 frames
    };
    const Case cases[] = {{1, 8, 0}, {2, 0, 0}, {3, 0, 8}, {4, 4, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        clear_all_lists();
        GameObject* b = boss_at_station(c.station);
        keep_parts({kHatchLowL, kHatchLowR, kHatchHighL, kHatchHighR});
        int drops_b = 0, drops_c = 0;
        bool lid_open[4] = {};
        for (int f = 0; f < 240; ++f) {
            hold(b, c.station, px(100), 0);
            frame();
            // released this frame by the hatches, after the boss list ran
            for (const GameObject* r = boss_list.head; r; r = r->next) {
                if (r->state != STATE_NEW) continue;
                if (r->type == kDropperB) ++drops_b;
                if (r->type == kDropperC) ++drops_c;
            }
            int l = 0;
            for (const GameObject* h = boss_part_list.head; h; h = h->next, ++l) {
                ASSERT_GE(h->anim_frame, 0);
                ASSERT_LE(h->anim_frame, 3);
                EXPECT_EQ(b->layer_frame[l], h->anim_frame + (l % 2 == 1 ? 4 : 0));
                if (h->anim_frame == 3) lid_open[l] = true;
            }
        }
        EXPECT_EQ(drops_b, c.low_drops);
        EXPECT_EQ(drops_c, c.high_drops);
        for (int l = 0; l < 4; ++l) EXPECT_EQ(lid_open[l], l < 2 ? c.low_drops > 0 : c.high_drops > 0) << l;
    }
}

TEST_F(BossStage3, LidOpensHoldsAndShuts) {
    GameObject* b = boss_at_station(1);
    keep_parts({kHatchLowL});
    GameObject* h = find_type(boss_part_list, kHatchLowL);
    h->ticks = 59;   // opens on the next frame
    std::vector<int32_t> lids;
    for (int f = 0; f < 40; ++f) {
        hold(b, 1, px(100), 0);
        frame();
        lids.push_back(h->anim_frame);
    }
    // 60: released, but a lid never moves on a frame where ticks mod 6 is 0; 61..63 up to 3;
    // 21 open frames counted from 63 let go at 83; 84 holds, then one step a frame down to 0
    std::vector<int32_t> expect(40, 0);
    for (int f = 0; f < 40; ++f) {
        const int32_t t = 60 + f;
        expect[f] = t <= 63 ? t - 60 : t <= 84 ? 3 : std::max(3 - (t - 84), 0);
    }
    EXPECT_EQ(lids, expect);
}

TEST_F(BossStage3, DroppersRideOnTheBossAndLetTheirFliersOut) {
    struct Case {
        uint32_t type;
        int32_t side;
        int32_t dx, dy;   // pixels from the boss
        uint32_t flier;
    };
    const Case cases[] = {
        {kDropperB, 0, -123, 29, 27}, {kDropperB, 1, 121, 29, 27},
        {kDropperC, 0, -106, -51, 28}, {kDropperC, 1, 106, -51, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " side " << c.side);
        clear_all_lists();
        game.boss_phase = 9;
        GameObject* d = add(&boss_list, c.type, px(50), px(50), c.side);
        frame();
        EXPECT_EQ(d->scale, 98);
        EXPECT_EQ(d->angle, 512);
        for (int f = 1; f <= 20; ++f) {
            // the boss moves under it
            game.spawn_gate[0] = px(100 - 3 * f);
            game.spawn_gate[1] = px(-40 + 2 * f);
            frame();
            const int32_t x = game.spawn_gate[0] + px(c.dx), y = game.spawn_gate[1] + px(c.dy);
            if (f < 20) {
                ASSERT_EQ(d->x, x) << f;
                ASSERT_EQ(d->y, y) << f;
                EXPECT_EQ(d->anim_frame, f / 4 % 4) << f;
                ASSERT_EQ(count(enemy_list), 0) << f;
                continue;
            }
            // the 20th frame: the flier is out where the dropper was, and the dropper is gone
            EXPECT_EQ(count_type(boss_list, c.type), 0);
            ASSERT_EQ(count(enemy_list), 1);
            EXPECT_EQ(enemy_list.head->type, c.flier);
            EXPECT_EQ(enemy_list.head->x, x);
            EXPECT_EQ(enemy_list.head->y, y);
            EXPECT_EQ(enemy_list.head->angle, 512);
        }
    }
}

TEST_F(BossStage3, DroppersAreNeverHitAndNeverHurt) {
    game.boss_phase = 9;
    GameObject* d = add(&boss_list, kDropperB, 0, 0, 0);
    frame();
    park_ship(d->x, d->y);
    game.spawn_gate[0] = px(123);
    game.spawn_gate[1] = px(-29);   // the dropper sits right on the ship
    const int32_t hp = player.hp;
    frames(5);
    EXPECT_EQ(d->x, player.x);
    EXPECT_EQ(player.hp, hp);
    EXPECT_EQ(d->state, STATE_ACTIVE);
}

TEST_F(BossStage3, BayDoorsGoWhenTheBossIsSpent) {
    GameObject* b = boss_at_station(1);
    b->hp = 0;   // still alive: the next hit kills it
    frame();
    EXPECT_EQ(b->state, STATE_ACTIVE);
    EXPECT_EQ(count_type(boss_part_list, kBayDoors), 0);
    EXPECT_EQ(count(boss_part_list), 7);
}

TEST_F(BossStage3, DeathSequenceBlowsUpAcrossTheWholeBody) {
    GameObject* b = boss_at_station(5, px(100), px(-100));
    award_kill(&popup_list, b);
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.shot_clear_timer, 20);
    EXPECT_EQ(count(boss_part_list), 0);
    const int32_t y0 = b->y;
    frames(58);
    EXPECT_EQ(count_flashes(), 0);
    frame();   // the 60th dying frame: a flash at each wing
    EXPECT_EQ(count_flashes(), 2);
    std::vector<int32_t> xs;
    for (const GameObject* f = flash_list.head; f; f = f->next) xs.push_back(f->x);
    EXPECT_EQ(xs, (std::vector<int32_t>{b->x - px(128), b->x + px(128)}));
    frames(20);
    EXPECT_EQ(b->state, STATE_DYING);
    EXPECT_EQ(b->y, y0 + 79 * 512);
    clear_list(&effect_list);
    const int32_t last_x = b->x, last_y = b->y;
    frame();   // the 81st: the last blasts over three centres, and it is gone at once
    EXPECT_EQ(count_type(boss_list, kBoss), 0);
    EXPECT_GE(count(effect_list), 3 * 4);
    EXPECT_EQ(game.spawn_gate[0], last_x);   // its last place is still published
    EXPECT_EQ(game.spawn_gate[1], last_y + 512);
    frame();
    EXPECT_EQ(retired_owner_count(), 0);
}

// Every record of the fight on its own in an empty stage, left alone and under fire.
TEST_F(BossStage3, SweepEveryRecord) {
    using Case = SweepCase;
    const Case cases[] = {
        {kBoss, 280, -496, 512}, {kDropperB, 0, 0, 0}, {kDropperB, 0, 0, 1},
        {kDropperC, 0, 0, 0},    {kDropperC, 0, 0, 1},
    };
    for (const Case& c : cases)
        for (bool damage : {false, true}) sweep_record(c, damage);
}
