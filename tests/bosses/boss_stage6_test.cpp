// The final boss: its arrival and first core, the four forms at their thresholds (knocked back,
// solid throughout, the wall blasted, a new core with its opening), the dodge away from a parked
// drill beam, the corner guns' volleys, each core's patterns, the two ways it dies (destroyed:
// the wall levelled; timed out: the lethal ring on its sinking body) and a sweep of every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "boss_fixture.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"
#include "stage/stage.h"

namespace {
constexpr uint32_t kBoss = 1, kCornerLight = 5;
constexpr uint32_t kCornerShot = 43;
constexpr uint32_t kOrbitingHeavy = 31;
// work[] of the body
constexpr int kPhase = 0, kFightFrames = 1, kCoreOn = 2, kVolley = 4, kForm = 6;
constexpr int32_t kEntering = 0, kFighting = 1, kKnockedBack = 2;
// energy inside each form
constexpr int32_t kFormHp[5] = {0, 150000, 100000, 70000, 30000};

std::vector<const GameObject*> parts_of_type(uint32_t type) {
    std::vector<const GameObject*> found;
    for (const GameObject* p = boss_part_list.head; p; p = p->next)
        if (p->type == type) found.push_back(p);
    return found;
}

int count_shots(uint32_t type) {
    int n = 0;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next)
        if (s->type == type) ++n;
    return n;
}

int count_walls() {
    int n = 0;
    for (const SceneryPiece* s = scenery_list.head; s; s = s->next) ++n;
    return n;
}

}  // namespace

class BossStage6 : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        game.stage = 6;
    }

    // The boss fighting in the given form with its core out; by default entered near the centre
    // so that every corner muzzle is on screen.
    static GameObject* fighting_boss(int32_t form = 1, int32_t x = px(100)) {
        GameObject* b = add(&boss_list, kBoss, x, 0);
        frame();
        b->work[kForm] = form;
        b->hp = kFormHp[form];
        for (int f = 0; f < 300 && !(b->work[kPhase] == kFighting && b->work[kCoreOn] == 1); ++f) frame();
        EXPECT_EQ(b->work[kPhase], kFighting);
        EXPECT_EQ(count_type(boss_part_list, static_cast<uint32_t>(form)), 1);
        return b;
    }

    // A clean stage again, for the next row of a table.
    void fresh_stage() {
        TearDown();
        SetUp();
    }

    static void stage_frame() {
        update_boss_list();
        update_boss_part_list();
        update_enemies();
        update_enemy_shots();
        update_effects();
    }
};

TEST_F(BossStage6, ArrivesFromTheRightBrakesAndOpensItsFirstCore) {
    game.boss_scratch = 7;
    GameObject* b = add(&boss_list, kBoss, px(448), 0);
    frame();
    EXPECT_EQ(game.boss_phase, 9);
    EXPECT_EQ(b->hp, 150000);
    EXPECT_EQ(b->score, 150000);
    EXPECT_EQ(b->box1_hw, 125);
    EXPECT_EQ(b->box1_hh, 125);
    EXPECT_LE(b->box2_hw, 0);
    EXPECT_EQ(b->scale, 100);
    EXPECT_EQ(game.boss_scratch, 0);
    EXPECT_EQ(count(boss_part_list), 0) << "no core while it enters";

    int entering_frames = 0;
    while (b->work[kPhase] == kEntering && entering_frames < 400) {
        frame();
        ++entering_frames;
        if (b->work[kPhase] == kEntering) {
            EXPECT_EQ(count(boss_part_list), 0);
        }
    }
    ASSERT_EQ(b->work[kPhase], kFighting);
    EXPECT_LE(b->x, px(300)) << "brakes only once 300 pixels in";
    EXPECT_GT(b->x, px(200));
    EXPECT_EQ(b->speed, 0);

    frame();   // the core comes out on the first fighting frame
    const auto cores = parts_of_type(1);
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(cores[0]->parent, b);
    EXPECT_EQ(cores[0]->x, b->x);
    EXPECT_EQ(cores[0]->y, b->y);
    EXPECT_EQ(game.spawn_gate[3], 239);
    EXPECT_EQ(cores[0]->scale, 299) << "starts three times as large and shrinks";
    EXPECT_GE(cores[0]->anim_frame, 12) << "the opening starts on the last cells";
}

// The opening animation follows gate 3 down through the cell groups, and the core flashes once
// it shows its own cells; the pulse shrinks it to 100 percent, then it breathes up to 200.
TEST_F(BossStage6, CoreOpeningFollowsTheGateAndThenBreathes) {
    fighting_boss();
    GameObject* core = boss_part_list.head;
    struct Case { int32_t gate, first_cell; };
    for (const Case c : {Case{239, 12}, Case{179, 8}, Case{119, 4}, Case{59, 0}, Case{0, 0}}) {
        game.spawn_gate[3] = c.gate;
        frame();
        EXPECT_GE(core->anim_frame, c.first_cell) << c.gate;
        EXPECT_LE(core->anim_frame, c.first_cell + 3) << c.gate;
    }
    EXPECT_EQ(core->layer_kind[0], 5) << "the flash as the core opens";
    int32_t low = 1000, high = 0;
    for (int f = 0; f < 600; ++f) {
        frame();
        if (f > 300) {
            low = std::min(low, core->scale);
            high = std::max(high, core->scale);
        }
    }
    EXPECT_EQ(core->layer_kind[0], 0) << "the flash is over";
    EXPECT_EQ(core->layer_frame[0], 16);
    EXPECT_EQ(low, 99);
    EXPECT_EQ(high, 201);
}

// Each threshold: exactly on it nothing happens, one below it the next form begins the same
// frame. The boss is knocked back to the right for 40 frames while staying solid, the old core
// blows up, the wall within the form's radius is blasted, the enemy shots are cleared, and the
// next core comes out with its opening once the boss fights again.
TEST_F(BossStage6, FormsChangeAtTheirThresholdsWithoutTurningIntangible) {
    struct Case { int32_t threshold, form, radius; };
    const Case cases[] = {{112500, 2, 90}, {75000, 3, 180}, {37500, 4, 270}};
    GameObject* b = fighting_boss();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const uint32_t old_core = static_cast<uint32_t>(c.form - 1);
        b->hp = c.threshold;
        frame();
        EXPECT_EQ(b->work[kForm], c.form - 1);
        EXPECT_EQ(count_type(boss_part_list, old_core), 1);

        b->hp = c.threshold - 1;
        game.spawn_gate[3] = 0;
        game.shot_clear_timer = 0;
        clear_list(&effect_list);
        frame();
        EXPECT_EQ(b->work[kForm], c.form);
        EXPECT_EQ(b->work[kPhase], kKnockedBack);
        EXPECT_EQ(game.scenery_blast_radius, c.radius);
        EXPECT_EQ(game.shot_clear_timer, 20);
        EXPECT_EQ(count_type(boss_part_list, old_core), 0) << "the old core is gone";
        EXPECT_GE(count(effect_list), 5) << "and blew up";

        const int32_t x0 = b->x;
        int knocked = 1;
        while (b->work[kPhase] == kKnockedBack && knocked < 100) {
            EXPECT_EQ(b->scale, 100) << "solid throughout";
            EXPECT_EQ(b->angle2, 0);
            EXPECT_EQ(count(boss_part_list), 0) << "no core while knocked back";
            frame();
            ++knocked;
        }
        EXPECT_GE(knocked, 39);
        EXPECT_LE(knocked, 41);
        EXPECT_GT(b->x, x0) << "pushed to the right";
        frame();
        EXPECT_EQ(count_type(boss_part_list, static_cast<uint32_t>(c.form)), 1);
        EXPECT_EQ(game.spawn_gate[3], 239);
    }
    // the last form adds four corner lights, each starting on its own cell
    const auto lights = parts_of_type(kCornerLight);
    ASSERT_EQ(lights.size(), 4u);
    const int32_t offsets[4][3] = {{-71, -71, 512}, {71, -71, 768}, {71, 71, 0}, {-71, 71, 256}};
    const int32_t first_cells[4] = {4, 6, 5, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lights[i]->vx, offsets[i][0]);
        EXPECT_EQ(lights[i]->vy, offsets[i][1]);
        EXPECT_EQ(lights[i]->angle, offsets[i][2]);
        EXPECT_EQ(lights[i]->anim_frame, first_cells[i]);
        EXPECT_EQ(lights[i]->x, rotate_x(512, offsets[i][1], offsets[i][0], b->x));
        EXPECT_EQ(lights[i]->y, rotate_y(512, offsets[i][1], offsets[i][0], b->y));
    }
}

TEST_F(BossStage6, AtMostOneFormChangePerFrame) {
    GameObject* b = fighting_boss();
    b->hp = 1000;
    for (int32_t form : {2, 3, 4}) {
        frame();
        EXPECT_EQ(b->work[kForm], form);
    }
    frame();
    EXPECT_EQ(b->work[kForm], 4);
    EXPECT_EQ(game.scenery_blast_radius, 270);
}

// A drill beam parked on the point the boss chases makes it veer 100 pixels toward the centre
// and rush; once the beam moves away it settles back.
TEST_F(BossStage6, ParkedDrillBeamScaresItTowardTheCentre) {
    GameObject* b = fighting_boss();
    // the chased point: 380 pixels ahead of the ship, its height clamped to 112 pixels
    park_ship(-px(250), px(150));
    const int32_t tx = px(130), ty = 114688;
    b->x = tx;
    b->y = ty;
    b->speed = 0;
    b->angle2 = 640;   // already facing the way it will dodge
    game.drill_beam_x = tx + px(60);
    game.drill_beam_y = ty - px(60);
    int32_t top_speed = 0;
    for (int f = 0; f < 30; ++f) {
        frame();
        EXPECT_EQ(game.boss_scratch, 1);
        top_speed = std::max(top_speed, b->speed);
    }
    EXPECT_GE(top_speed, 14) << "rushes toward the dodged point";
    EXPECT_LT(b->x, tx);
    EXPECT_LT(b->y, ty);

    game.drill_beam_x = -327680;   // no beam
    game.drill_beam_y = 0;
    frame();
    EXPECT_EQ(game.boss_scratch, 0);
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_LE(b->speed, 7) << "calm chase again";

    // a beam far from the chased point changes nothing
    game.drill_beam_x = tx - px(200);
    game.drill_beam_y = ty;
    frame();
    EXPECT_EQ(game.boss_scratch, 0);
}

// The corner guns wait after each (re)start of the fight, then fire bursts of three volleys four
// frames apart from all four corners: a wide three-way spread in forms 1 and 2, a spread that
// grows 1, 2, 3 in forms 3 and 4.
TEST_F(BossStage6, CornerGunsFireBurstsOfThreeVolleysByForm) {
    struct Case { int32_t form, wait; int volley_shots[3]; };
    const Case cases[] = {{1, 75, {12, 12, 12}}, {2, 75, {12, 12, 12}}, {3, 40, {4, 8, 12}}, {4, 40, {4, 8, 12}}};
    for (const Case& c : cases) {
        fresh_stage();
        SCOPED_TRACE(c.form);
        // the boss chases a point 380 (last form: 300) pixels ahead: every muzzle stays on
        // screen and none far back on the ship's side, where aimed shots are refused
        park_ship(-px(250), 0);
        GameObject* b = fighting_boss(c.form);
        std::vector<std::pair<int32_t, int>> volleys;   // (ticks, shots)
        for (int f = 0; f < 2000 && volleys.size() < 3; ++f) {
            clear_list(&enemy_shot_list);
            frame();
            const int n = count_shots(kCornerShot);
            if (n > 0) {
                if (volleys.empty()) {
                    EXPECT_GE(b->work[kFightFrames], c.wait);
                }
                volleys.push_back({b->ticks, n});
            }
        }
        ASSERT_EQ(volleys.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(volleys[i].second, c.volley_shots[i]) << i;
            EXPECT_EQ(volleys[i].first % 4, 0);
            if (i > 0) {
                EXPECT_EQ(volleys[i].first - volleys[i - 1].first, 4);
            }
        }
        EXPECT_EQ(b->work[kVolley], 0) << "the burst is over";
    }
}

// Each core keeps still for its first 100 frames, then starts its first pattern, and adds its
// second at 200; the first firing of each has its full shape. The last core launches heavies.
TEST_F(BossStage6, EachCoreFiresItsPatternsOnSchedule) {
    struct Pattern { uint32_t type; int first_shots; int32_t earliest_tick; };
    struct Case { int32_t form; Pattern first, second; };
    const Case cases[] = {
        {1, {46, 80, 120}, {45, 32, 200}},   // spiral of five-shot fans on 16 arms; rings of 32
        {2, {18, 2, 120}, {15, 1, 200}},     // a fan straight ahead; one point of the star
        {3, {47, 32, 120}, {45, 8, 200}},    // a rotating ring; a cross of 4 x 2
    };
    for (const Case& c : cases) {
        fresh_stage();
        SCOPED_TRACE(c.form);
        park_ship(-px(300), 0);
        fighting_boss(c.form);
        GameObject* core = find_type(boss_part_list, static_cast<uint32_t>(c.form));
        ASSERT_NE(core, nullptr);
        std::map<uint32_t, std::pair<int32_t, int>> first;   // type -> (core ticks, shots)
        for (int f = 0; f < 700; ++f) {
            clear_list(&enemy_shot_list);
            frame();
            for (const uint32_t t : {c.first.type, c.second.type}) {
                const int n = count_shots(t);
                if (n > 0 && !first.count(t)) first[t] = {core->ticks, n};
            }
            if (core->ticks < 100) {   // the corner guns may fire; the core may not
                EXPECT_EQ(count(enemy_shot_list), count_shots(kCornerShot)) << "quiet during the opening";
            }
        }
        for (const Pattern& p : {c.first, c.second}) {
            ASSERT_TRUE(first.count(p.type)) << p.type;
            EXPECT_GE(first[p.type].first, p.earliest_tick) << p.type;
            EXPECT_EQ(first[p.type].second, p.first_shots) << p.type;
        }
    }
    // the last core: a stream of orbiting heavies from its centre
    fresh_stage();
    park_ship(-px(300), 0);
    GameObject* b = fighting_boss(4);
    GameObject* core = find_type(boss_part_list, 4);
    ASSERT_NE(core, nullptr);
    int32_t first_launch = -1;
    for (int f = 0; f < 400 && first_launch < 0; ++f) {
        frame();
        if (count_type(enemy_list, kOrbitingHeavy) > 0) first_launch = core->ticks;
    }
    EXPECT_GE(first_launch, 120);
    const GameObject* heavy = find_type(enemy_list, kOrbitingHeavy);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->x, b->x);
    EXPECT_EQ(heavy->y, b->y);
    EXPECT_EQ(heavy->angle, 384) << "the first launch turns 128 + 256";
}

// The form changes and the death blast crumble the wall around the screen centre; a piece
// beyond the radius stays until the boss is destroyed, which levels everything within 480.
TEST_F(BossStage6, BlastsTheWallAtFormChangesAndLevelsItWhenDestroyed) {
    GameObject* b = fighting_boss();
    spawn_scenery(px(60), 0, 21);
    spawn_scenery(px(200), px(100), 21);
    spawn_scenery(px(400), px(200), 21);   // 447 pixels away
    update_scenery();
    ASSERT_EQ(count_walls(), 3);
    update_scenery();
    EXPECT_EQ(count_walls(), 3) << "no blast before the first form change";

    b->hp = 112499;
    frame();
    update_scenery();
    EXPECT_EQ(count_walls(), 2) << "only the piece within 90 pixels";

    b->hp = -1;
    award_kill(&popup_list, b);
    frame();
    EXPECT_EQ(game.scenery_blast_radius, 480);
    EXPECT_EQ(game.boss_phase, 0);
    update_scenery();
    EXPECT_EQ(count_walls(), 0);
    EXPECT_EQ(game.lethal_ring_x, 10000) << "no ring for a destroyed boss";
}

// The death: solid and sinking, shots cancelled, a flash at 60, blasts every 10 frames, and
// the record is gone after 80 frames with its core and lights.
TEST_F(BossStage6, DeathSequenceEndsTheFightAndTheRecord) {
    GameObject* b = fighting_boss(4);
    ASSERT_EQ(count(boss_part_list), 5);
    award_kill(&popup_list, b);
    const int32_t y0 = b->y;
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(count(boss_part_list), 0) << "the core and lights end with it";
    int frames = 1;
    bool flashed = false;
    while (contains(boss_list, b) && frames < 200) {
        EXPECT_EQ(b->scale, 100);
        EXPECT_EQ(game.shot_clear_timer, 20);
        if (b->state_timer == 60) flashed = count(flash_list) > 0;
        if (b->state_timer == 80) {
            EXPECT_EQ(b->y, y0 + 80 * 512);
        }
        frame();
        ++frames;
    }
    EXPECT_TRUE(flashed);
    EXPECT_EQ(frames, 81) << "freed on the frame its death ends";
}

// Timed out, the machine bursts: the lethal ring is centred on its screen position (camera
// included) every frame while it sinks, and stays there once the record is gone.
TEST_F(BossStage6, TimeOutCentresTheLethalRingOnTheSinkingBoss) {
    GameObject* b = fighting_boss();
    game.camera_y = 12;
    game.boss_time = 0;
    frame();   // the time-out sends it into its death
    ASSERT_EQ(b->state, STATE_DYING);
    int32_t ring_x = 0, ring_y = 0;
    for (int f = 0; f < 81; ++f) {
        // centred where the boss is before this frame's sink
        ring_x = (b->x + 327680) / 1024;
        ring_y = (b->y - 12 * 1024 + 245760) / 1024;
        frame();
        ASSERT_EQ(game.lethal_ring_x, ring_x) << f;
        ASSERT_EQ(game.lethal_ring_y, ring_y) << f;
    }
    EXPECT_EQ(game.scenery_blast_radius, 0) << "the wall is not levelled";
    EXPECT_FALSE(contains(boss_list, b));
    frame();
    EXPECT_EQ(game.lethal_ring_x, ring_x);
    EXPECT_EQ(game.lethal_ring_y, ring_y);
}

// Every record of the fight in an empty stage, with and without damage, through the updaters:
// the boss alone (through all its forms and its death when damaged), and each part on a plain
// owner whose energy falls.
TEST_F(BossStage6, SweepEveryRecordWithAndWithoutDamage) {
    struct Case { const char* name; uint32_t part_type; };   // 0: the boss itself
    const Case cases[] = {{"boss", 0}, {"core1", 1}, {"core2", 2}, {"core3", 3}, {"core4", 4}, {"light", 5}};
    for (const Case& c : cases) {
        for (const bool damage : {false, true}) {
            fresh_stage();
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(damage);
            game.invulnerable_cheat = 1;
            GameObject* owner = nullptr;
            if (c.part_type == 0) {
                owner = add(&boss_list, kBoss, px(448), 0);
            } else {
                owner = add_body(99, px(100), 0, 150000, 125);
                spawn_boss_part(&boss_part_list, c.part_type, 0, 0, c.part_type == 5 ? 256 : 512, owner);
            }
            for (int f = 0; f < 1500; ++f) {
                if (damage && contains(boss_list, owner) && owner->state == STATE_ACTIVE) {
                    owner->hp -= 130;
                    if (owner->hp < 0) award_kill(&popup_list, owner);
                }
                stage_frame();
            }
            if (damage) {
                EXPECT_FALSE(contains(boss_list, owner) && owner->state == STATE_ACTIVE);
            }
            if (damage && c.part_type == 0) {
                EXPECT_FALSE(contains(boss_list, owner)) << "destroyed and gone";
            }
            if (!damage) {
                EXPECT_TRUE(contains(boss_list, owner));
            }
        }
    }
}
