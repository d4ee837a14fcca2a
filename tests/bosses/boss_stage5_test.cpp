// The stage-5 boss: its arrival and station cycle, the turrets that wait for it to come up and
// see only their own sector, the emitter that doubles up as turrets fall, the launcher, the nose
// beam, the bays and their droppers, the death of the long hull, and a sweep of every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boss_fixture.h"
#include "core/rank.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"

namespace {
constexpr uint32_t kBay = 3, kSpinner = 4;        // parts
constexpr uint32_t kDropper = 9, kTurret = 17;    // boss list
constexpr uint32_t kDrone = 25;                   // enemy
constexpr uint32_t kTurretShot = 5, kSpinShot = 27, kLauncherShot = 22, kRearShot = 16;
constexpr uint32_t kSighting = 51, kBeam = 36;
constexpr int kPhase = 0, kStation = 6;          // work[] of the boss
}  // namespace

class BossStage5 : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 5;
        game.boss_hp_max[5] = 80000;
        game.invuln_timer = 1;   // the ship shrugs off the hull while the tests steer it about
        park_ship(-px(250), px(20));
    }

    // Spawned and set up by one frame; by default where the stage script places it.
    static GameObject* spawn_boss5(int32_t x = px(280), int32_t y = px(520)) {
        GameObject* b = add(&boss_list, 1, x, y);
        frame();
        return b;
    }
    static std::vector<GameObject*> turrets() {
        std::vector<GameObject*> out;
        for (GameObject* r = boss_list.head; r; r = r->next)
            if (r->type == kTurret) out.push_back(r);
        return out;
    }
    // Shots of one type fired since the list was last emptied; the list is emptied.
    static int take_shots(uint32_t type) {
        int n = count_type(enemy_shot_list, type);
        clear_list(&enemy_shot_list);
        return n;
    }
    // Holds the boss in place (it may creep an eighth of a pixel in the frame).
    static void pin(GameObject* b, int32_t x, int32_t y) {
        b->x = x;
        b->y = y;
        b->speed = 0;
    }
    // Holds it still and at its station: with odd ticks its speed stays 0, and the station
    // never comes round.
    static void hold(GameObject* b, int32_t x, int32_t y) {
        pin(b, x, y);
        b->ticks = 1;
    }
};

TEST_F(BossStage5, SetUpMountsPartsAndTurretsAndPublishesItsPlace) {
    GameObject* b = spawn_boss5();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(b->hp, 80000);
    EXPECT_EQ(b->score, 80000);
    EXPECT_EQ(b->layer_frame[2], 2);   // the turret counter

    struct Mount { uint32_t type; int32_t dx, dy; };
    const Mount parts[4] = {{kBay, -141, 98}, {kBay, -107, 98}, {kBay, -73, 98}, {kSpinner, 127, 38}};
    ASSERT_EQ(count(boss_part_list), 4);
    int i = 0;
    for (const GameObject* p = boss_part_list.head; p; p = p->next, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->type, parts[i].type);
        EXPECT_EQ(p->parent, b);
        EXPECT_EQ(p->x, rotate_x(512, parts[i].dy, parts[i].dx, b->x));
        EXPECT_EQ(p->y, rotate_y(512, parts[i].dy, parts[i].dx, b->y));
        if (p->type == kBay) {
            EXPECT_EQ(p->work[0], i + 1);   // the bay's number
        }
    }

    // two turrets face forward, the one on the stern backward
    struct TurretCase { int32_t dx, dy, barrel_dx, barrel_angle, base_frame; };
    const TurretCase tc[3] = {{-135, 1, -20, 512, 1}, {-56, -8, -20, 512, 1}, {133, -19, 20, 1023, 3}};
    const std::vector<GameObject*> ts = turrets();
    ASSERT_EQ(ts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const GameObject* t = ts[k];
        EXPECT_EQ(t->parent, b);
        EXPECT_EQ(t->state, STATE_ACTIVE);   // set up in the boss's own frame
        EXPECT_EQ(t->hp, 4800);
        EXPECT_EQ(t->score, 0);
        EXPECT_EQ(t->multiplier, 1);
        EXPECT_EQ(t->x, rotate_x(512, tc[k].dy, tc[k].dx, b->x));
        EXPECT_EQ(t->y, rotate_y(512, tc[k].dy, tc[k].dx, b->y));
        EXPECT_EQ(t->layer_dx[0], px(tc[k].barrel_dx));
        EXPECT_EQ(t->layer_angle[0], tc[k].barrel_angle);
        EXPECT_EQ(t->layer_frame[1], tc[k].base_frame);
    }

    frame();
    EXPECT_EQ(b->work[kPhase], 1);     // arrival turns into moving at once
    EXPECT_EQ(b->work[kStation], 1);
    EXPECT_EQ(b->layer_angle[2], 0);   // not ready to fire while low
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(game.spawn_gate[0], b->x);
        EXPECT_EQ(game.spawn_gate[1], b->y);
        EXPECT_EQ(game.spawn_gate[2], b->y + px(95));   // its nose
        frame();
    }
}

TEST_F(BossStage5, StationsCycleEveryFourHundredFrames) {
    GameObject* b = spawn_boss5();
    frame();
    std::vector<int32_t> stations = {b->work[kStation]};
    int32_t nose_frames_max = 0;
    for (int f = 0; f < 1700; ++f) {
        frame();
        clear_list(&enemy_shot_list);
        if (b->work[kStation] != stations.back()) {
            stations.push_back(b->work[kStation]);
            EXPECT_EQ(b->ticks % 400, 0);
        }
        if (b->work[kStation] == 2) nose_frames_max = std::max(nose_frames_max, b->layer_frame[3]);
        if (b->work[kStation] == 4) {
            EXPECT_EQ(b->layer_frame[3], 0);
        }
        // the hull bobs within three pixels
        EXPECT_LE(std::abs(b->work[1]), 3071 + 128);
        EXPECT_EQ(b->layer_dy[0] - b->layer_dy[1], px(14));
    }
    EXPECT_EQ(stations, (std::vector<int32_t>{1, 2, 3, 4, 1}));
    EXPECT_EQ(nose_frames_max, 399);   // the 400th frame already moves on
    EXPECT_EQ(b->layer_angle[2], 1);   // it has come up by now
    EXPECT_LT(b->y, px(210));
}

TEST_F(BossStage5, TurretsHoldFireUntilTheBossHasComeUpOnce) {
    park_ship(-px(250), -px(100));   // ahead and above: in the forward turrets' sight
    GameObject* b = spawn_boss5(px(100), px(225));
    int fired_low = 0;
    for (int f = 0; f < 300; ++f) {
        pin(b, px(100), px(225));   // just below the line
        frame();
        fired_low += take_shots(kTurretShot);
    }
    EXPECT_EQ(b->layer_angle[2], 0);
    EXPECT_EQ(fired_low, 0);

    pin(b, px(100), px(209));
    frame();
    ASSERT_EQ(b->layer_angle[2], 1);
    int fired_after = 0;
    for (int f = 0; f < 300; ++f) {
        pin(b, px(100), px(225));   // back below the line: once up is enough
        frame();
        fired_after += take_shots(kTurretShot);
    }
    EXPECT_GT(fired_after, 0);
}

// Each turret sees the ship only within its sector and turns its barrel within a narrower one.
TEST_F(BossStage5, TurretsAimAndFireOnlyWithinTheirSector) {
    struct Case {
        const char* what;
        int turret;           // 0, 1 forward; 2 on the stern, backward
        int32_t dx, dy;       // the ship from the barrel's pivot, pixels
        int32_t barrel;       // where the barrel settles
        bool fires;
    };
    const Case cases[] = {
        {"forward, ship ahead and above", 0, -150, -100, 607, true},   // 607.8, truncated
        {"forward, ship ahead and below", 0, -150, 100, 512, false},
        {"forward, ship straight above", 0, 0, -150, 704, false},
        {"backward, ship at 45 degrees above", 2, 100, -100, 960, false},   // direction 896
        {"backward, ship just inside", 2, 100, -98, 960, true},             // direction 898
        {"backward, ship a little above", 2, 100, -20, 992, true},
        {"backward, ship level behind", 2, 100, 0, 960, false},            // direction 0 is not seen
    };
    const int32_t bx = px(0), by = px(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameObject* b = spawn_boss5(bx, by);
        std::vector<GameObject*> ts = turrets();
        ASSERT_EQ(ts.size(), 3u);
        GameObject* t = ts[c.turret];
        for (GameObject* other : ts)
            if (other != t) other->state = STATE_DEAD;   // leaves without touching the counter
        hold(b, bx, by);
        frame();
        const int32_t pivot_x = t->x + t->layer_dx[0], pivot_y = t->y + t->layer_dy[0];
        int fired = 0;
        for (int f = 0; f < 250; ++f) {
            hold(b, bx, by);   // at the low station
            park_ship(pivot_x + px(c.dx), pivot_y + px(c.dy));
            frame();
            fired += take_shots(kTurretShot);
        }
        ASSERT_EQ(turrets().size(), 1u);
        ASSERT_EQ(b->layer_angle[2], 1);
        EXPECT_EQ(t->layer_angle[0], c.barrel);
        EXPECT_EQ(fired > 0, c.fires);
    }
}

// The counter starts at 2 with three turrets on; with two shot off the emitter fires every
// volley twice, and the launcher comes round quicker.
TEST_F(BossStage5, FallingTurretsThickenTheSpiralAndHurryTheLauncher) {
    struct Case {
        int destroyed;
        int32_t counter;
        int volley;
    };
    const Case cases[] = {{0, 2, 4}, {1, 1, 4}, {2, 0, 8}, {3, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyed);
        TearDown();
        SetUp();
        park_ship(-px(250), px(200));   // out of every turret's sight
        GameObject* b = spawn_boss5(px(100), px(100));
        std::vector<GameObject*> ts = turrets();
        for (int k = 0; k < c.destroyed; ++k) {
            ts[k]->hp = -1;
            award_kill(&popup_list, ts[k]);
        }
        frames(3);   // a turret goes down in two frames
        EXPECT_EQ(count_type(boss_list, kTurret), 3 - c.destroyed);
        EXPECT_EQ(b->layer_frame[2], c.counter);
        clear_list(&enemy_shot_list);

        std::vector<int> volleys;
        std::vector<int32_t> launches;
        while (b->ticks < 399) {   // the rest of the low station
            pin(b, px(100), px(100));
            frame();
            if (const int n = count_type(enemy_shot_list, kSpinShot)) volleys.push_back(n);
            if (count_type(enemy_shot_list, kLauncherShot)) launches.push_back(b->ticks);
            clear_list(&enemy_shot_list);
        }
        ASSERT_FALSE(volleys.empty());
        for (int n : volleys) EXPECT_EQ(n, c.volley);
        // one launch per period, once the lid has opened in three steps on every fourth frame
        const int32_t period = fire_period_d(c.counter * 40 + 60);
        ASSERT_EQ(launches.size(), static_cast<size_t>(399 / period));
        for (size_t k = 0; k < launches.size(); ++k) {
            const int32_t lag = launches[k] - period * static_cast<int32_t>(k + 1);
            EXPECT_TRUE(8 <= lag && lag <= 11) << lag;
        }
    }
}

TEST_F(BossStage5, LauncherOpensFiresOnceAndCloses) {
    GameObject* b = spawn_boss5(px(100), px(100));
    std::vector<int32_t> lid;
    int shots = 0;
    const int32_t period = fire_period_d(2 * 40 + 60);
    for (int f = 0; f < period + 20; ++f) {
        pin(b, px(100), px(100));
        frame();
        lid.push_back(b->layer_frame[1]);
        const int n = take_shots(kLauncherShot);
        shots += n;
        if (n) {
            EXPECT_EQ(b->layer_frame[1], 4);
        }
    }
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(*std::min_element(lid.begin(), lid.end()), 1);
    EXPECT_EQ(*std::max_element(lid.begin(), lid.end()), 4);
    EXPECT_LT(lid.back(), 4);   // closing again
}

TEST_F(BossStage5, NoseBeamTwiceAtTheNoseStationWithASightingLineFirst) {
    park_ship(-px(250), 0);
    GameObject* b = spawn_boss5(px(150), px(150));
    std::vector<int32_t> sighting_at, beam_at;   // frames into the nose station
    int elsewhere = 0;
    for (int f = 0; f < 1600; ++f) {
        frame();
        const int sightings = count_type(enemy_shot_list, kSighting);
        const int beams = count_type(enemy_shot_list, kBeam);
        clear_list(&enemy_shot_list);
        if (b->work[kStation] != 2) {
            elsewhere += sightings + beams;
            continue;
        }
        if (sightings) sighting_at.push_back(b->layer_frame[3]);
        if (beams) beam_at.push_back(b->layer_frame[3]);
    }
    EXPECT_EQ(elsewhere, 0);
    auto in = [](int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; };
    ASSERT_FALSE(sighting_at.empty());
    ASSERT_FALSE(beam_at.empty());
    // 29 frames of sighting line from the 50th (and the 240th) frame, then 90 of beam
    for (int32_t v : sighting_at) EXPECT_TRUE(in(v, 50, 78) || in(v, 240, 268)) << v;
    for (int32_t v : beam_at) EXPECT_TRUE(in(v, 79, 168) || in(v, 269, 358)) << v;
    EXPECT_LE(sighting_at.front(), 53);   // every fourth frame
    EXPECT_GE(beam_at.back(), 355);       // the second beam runs to its end
    EXPECT_TRUE(std::any_of(beam_at.begin(), beam_at.end(), [&](int32_t v) { return in(v, 79, 168); }));
    EXPECT_TRUE(std::any_of(sighting_at.begin(), sighting_at.end(), [&](int32_t v) { return in(v, 240, 268); }));
}

TEST_F(BossStage5, RearGunsFireBackwardsAtTheUpperStations) {
    struct Case {
        int32_t station;
        int32_t base_period;   // 0: silent
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 120}, {4, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        TearDown();
        SetUp();
        GameObject* b = spawn_boss5(px(0), px(0));
        int pairs = 0;
        const int frames_run = 240;
        for (int f = 0; f < frames_run; ++f) {
            pin(b, 0, 0);
            b->work[kStation] = c.station;
            frame();
            const int n = take_shots(kRearShot);
            EXPECT_TRUE(n == 0 || n == 2);
            pairs += n / 2;
        }
        const int expected = c.base_period ? frames_run / fire_period_d(c.base_period) : 0;
        EXPECT_EQ(pairs, expected);
    }
}

// At the upper stations a bay over the ship opens, drops a dropper that rides under the hull
// and lets a drone go twenty frames later.
TEST_F(BossStage5, BaysDropDronesOnAShipBelowThemAtTheUpperStations) {
    struct Case {
        const char* what;
        int32_t station;
        int32_t ship_y;   // pixels; the boss sits at y 0, the bays 98 below it
        int drones;
    };
    const Case cases[] = {
        {"station 3, ship below", 3, 150, 3},
        {"station 4, ship just within reach above the bays", 4, 58, 3},
        {"station 4, ship higher", 4, 57, 0},
        {"station 1, ship below", 1, 150, 0},
        {"station 2, ship below", 2, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        park_ship(-px(250), px(c.ship_y));
        GameObject* b = spawn_boss5(0, 0);
        int32_t door_max = 0;
        bool dropper_at_bay = true;
        for (int f = 0; f < 110; ++f) {
            hold(b, 0, 0);
            b->work[kStation] = c.station;
            frame();
            for (const GameObject* p = boss_part_list.head; p; p = p->next)
                if (p->type == kBay) door_max = std::max(door_max, p->anim_frame);
            for (const GameObject* d = boss_list.head; d; d = d->next) {
                if (d->type != kDropper || d->state != STATE_ACTIVE || d->ticks == 0) continue;
                const int32_t bay_dx[3] = {-141, -107, -73};
                const int32_t n = d->work[0] == bay_dx[0] ? 0 : d->work[0] == bay_dx[1] ? 1 : 2;
                dropper_at_bay = dropper_at_bay && d->x == b->x + px(bay_dx[n]) && d->y == b->y + px(98);
                EXPECT_EQ(d->scale, 98);   // never hit, never harmful
            }
        }
        EXPECT_EQ(count_type(enemy_list, kDrone), c.drones);
        EXPECT_EQ(count_type(boss_list, kDropper), 0);   // each gone once its drone is out
        EXPECT_TRUE(dropper_at_bay);
        EXPECT_EQ(door_max, c.drones ? 4 : 0);
        if (c.drones) {
            frames(40);
            for (const GameObject* p = boss_part_list.head; p; p = p->next)
                if (p->type == kBay) {
                    EXPECT_EQ(p->anim_frame, 0) << "closed again";
                }
        }
    }
}

TEST_F(BossStage5, DeathBlowsTheHullApartAndTakesTheTurretsAlong) {
    GameObject* b = spawn_boss5(px(100), px(0));
    frames(5);
    b->hp = -1;
    award_kill(&popup_list, b);
    const int32_t counter = b->layer_frame[2];
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.shot_clear_timer, 20);
    EXPECT_EQ(count(boss_part_list), 0);   // the parts go with the fall
    const int32_t y0 = b->y;
    frame();
    EXPECT_EQ(count_type(boss_list, kTurret), 0);   // and the turrets a frame later
    EXPECT_EQ(b->layer_frame[2], counter);          // leaving without being shot off
    frames(57);
    EXPECT_EQ(b->state_timer, 59);
    EXPECT_EQ(count(flash_list), 0);
    auto blasts = [] {   // explosions, not their sparks
        int n = 0;
        for (const GameObject* e = effect_list.head; e; e = e->next) n += e->type < 100 ? 1 : 0;
        return n;
    };
    const int blasts_before = blasts();
    frame();
    EXPECT_EQ(count(flash_list), 2);
    frames(20);
    EXPECT_EQ(b->state, STATE_DYING);
    EXPECT_EQ(b->state_timer, 80);
    EXPECT_EQ(b->y, y0 + 79 * 512);   // sinking half a pixel a frame
    frame();
    EXPECT_EQ(count(boss_list), 0);
    // the bursts every twenty frames (four squares of three) and the last great blast
    EXPECT_EQ(blasts() - blasts_before, 12 + 4 + 12);
    frame();
    EXPECT_EQ(retired_owner_count(), 0);
}

TEST_F(BossStage5, TimeOutEndsTheFightWithTheBossWhole) {
    GameObject* b = spawn_boss5(px(100), px(0));
    frames(10);
    game.boss_time = 0;
    frames(2);
    EXPECT_EQ(b->state, STATE_DYING);
    EXPECT_GT(b->hp, 0);
    EXPECT_EQ(game.boss_phase, 0);
    for (int f = 0; f < 100 && count(boss_list); ++f) frame();
    EXPECT_EQ(count(boss_list), 0);
}

// Each record of the group on an empty stage, alone and under fire, through 1500 frames.
TEST_F(BossStage5, SweepEveryRecordAloneAndUnderFire) {
    struct Case {
        const char* what;
        bool part;      // a part, mounted on a plain body
        uint32_t type;
        int32_t angle;
        bool damage;
    };
    const Case cases[] = {
        {"boss", false, 1, 512, false},        {"boss under fire", false, 1, 512, true},
        {"turret without a boss", false, kTurret, 511, false},
        {"turret without a boss, shot", false, kTurret, 512, true},
        {"dropper", false, kDropper, 2, false}, {"dropper with an odd number", false, kDropper, 512, true},
        {"bay", true, kBay, 3, false},          {"emitter", true, kSpinner, 512, true},
    };
    auto stage_frame = [] {
        update_boss_list();
        update_boss_part_list();
        update_enemies();
        update_enemy_shots();
        update_effects();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        game.invulnerable_cheat = 1;
        park_ship(-px(200), px(150));
        GameObject* rec;
        if (c.part) {
            GameObject* body = add_body(99, px(100), 0, 1000);
            body->work[kStation] = 3;
            rec = spawn_boss_part(&boss_part_list, c.type, 0, 0, c.angle, body);
        } else {
            rec = add(&boss_list, c.type, px(200), px(100), c.angle);
        }
        ASSERT_NE(rec, nullptr);
        for (int f = 0; f < 1500; ++f) {
            stage_frame();
            if (c.damage && f % 7 == 0) {
                for (GameObject* r = boss_list.head; r; r = r->next) {
                    if (r->state != STATE_ACTIVE || r->scale < 99) continue;
                    r->hp -= 900;
                    if (r->hp < 0) award_kill(&popup_list, r);
                }
            }
        }
        for (int f = 0; f < 200; ++f) stage_frame();
    }
}
