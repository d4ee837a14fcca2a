// The boss list and the boss-part list: time-out, ramming, culling, owners and their parts,
// the published boss values, and hits from the player's shots.
#include <gtest/gtest.h>

#include "boss_fixture.h"

namespace {
// Records of this type change only through the rules the lists apply to everyone, so a test that
// uses it measures those rules and not some boss's own moves.
constexpr uint32_t kPlainType = 99;   // no behaviour on any stage
// 127 * 128 is 16256 units, a little under 16 pixels at 1024 units a pixel.
constexpr int32_t kStraightStep = 127 * 128;   // one frame of the ship's 30-damage straight shot
}  // namespace

using BossList = BossTest;
using BossParts = BossTest;

// A kill needs hit points below zero, not at zero: 30 less 30 leaves 0 and the boss fights on, and
// the next 30 takes it to -30 and sets it dying.
TEST_F(BossList, ZeroHpLeftKeepsTheBossAliveAndTheNextHitKills) {
    GameObject* boss = add(&boss_list, 1, px(100), px(60));
    frames(2);   // set up, then started
    ASSERT_EQ(boss->state, STATE_ACTIVE);
    ASSERT_EQ(game.boss_phase, 9);
    // The circle's offset turns with the boss, so its centre is found with the rotate helpers,
    // which take dy before dx. The shot starts one step to the left because update_shots moves it
    // before the hit counts. A failed ASSERT in here leaves only the lambda, not the test.
    auto shoot_body = [&](int row) {
        // at the centre of the body circle, one step short
        const int32_t cx = rotate_x(boss->angle, boss->box1_dy, boss->box1_dx, boss->x);
        const int32_t cy = rotate_y(boss->angle, boss->box1_dy, boss->box1_dx, boss->y);
        ASSERT_TRUE(fire_shot(row, 1, 0, cx - kStraightStep, cy));
        update_shots();
    };
    boss->hp = 30;
    shoot_body(0);
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(boss->state, STATE_ACTIVE);
    // A boss update of its own, to show that it does not take 0 hit points for a death either.
    frame();
    EXPECT_EQ(boss->state, STATE_ACTIVE);
    EXPECT_EQ(game.boss_phase, 9);
    shoot_body(1);
    EXPECT_EQ(boss->hp, -30);
    EXPECT_EQ(boss->state, STATE_DYING);
    EXPECT_EQ(game.total_score, 0);   // nothing is credited during the fight
    frame();
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(game.shot_clear_timer, 20);
}

// When boss_time reaches 0, new and active records alike are set dying with their timer at 0. The
// fight itself ends one frame later, when the boss runs its first dying frame and brings the phase
// from 9 to 0.
TEST_F(BossList, TimeOutEndsEveryRecordStillOut) {
    GameObject* boss = add(&boss_list, 1, px(100), px(60));
    frame();
    GameObject* plain = add_body(kPlainType, px(-100), 0, 500);
    // Added after the first frame, so the time-out reaches it before its set-up has run.
    GameObject* claw = add(&boss_list, 8, px(50), 0, 768);   // still new
    GameObject* dying = add_body(kPlainType, 0, px(-100), 500);
    dying->state = STATE_DYING;
    dying->state_timer = 7;
    game.boss_time = 0;
    frame();
    for (const GameObject* r : {boss, plain, claw}) {
        EXPECT_EQ(r->state, STATE_DYING);
        EXPECT_EQ(r->state_timer, 0);
    }
    EXPECT_EQ(dying->state_timer, 7);   // already dying: left alone
    // Hit points are left over, so the clock and not damage ended it.
    EXPECT_GT(boss->hp, 0);
    EXPECT_EQ(game.boss_phase, 9);
    frame();   // the boss's first dying frame ends the fight
    EXPECT_EQ(game.boss_phase, 0);
    EXPECT_EQ(boss->state_timer, 1);
}

// boss_time still holds the fixture's 10000 here, so phase 0 alone must be enough to end the
// record.
TEST_F(BossList, FallenBossEndsWhatIsStillOut) {
    GameObject* plain = add_body(kPlainType, 0, 0, 500);
    game.boss_phase = 0;
    frame();
    EXPECT_EQ(plain->state, STATE_DYING);
}

TEST_F(BossList, RammingHurtsByAFractionOfTheHitPoints) {
    struct Case {
        const char* what;
        int32_t scale, hp, aux_y, invuln;
        int32_t damage;
        int32_t state_after;
    };
    // The damage is hp / 20 in whole numbers, held between 5 and 10, with aux_y added: 150 gives
    // 7, 50 gives 2 and is raised to 5, 50000 gives 2500 and is cut to 10, and a bonus of 3 makes
    // 5 into 8. Below a scale of 100 touching does nothing to either side.
    const Case cases[] = {
        {"harmless to touch at 99", 99, 50, 0, 0, 0, STATE_ACTIVE},
        {"weak body: 5 and it breaks", 100, 50, 0, 0, 5, STATE_DYING},
        {"weak body with a ram bonus", 100, 50, 3, 0, 8, STATE_DYING},
        {"150 hp: a twentieth, survives", 100, 150, 0, 0, 7, STATE_ACTIVE},
        {"a stage boss: capped at 10", 100, 50000, 0, 0, 10, STATE_ACTIVE},
        {"ship invulnerable", 100, 50, 0, 30, 0, STATE_ACTIVE},
        {"growing in at 98", 98, 50, 0, 0, 0, STATE_ACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_list);
        player.hp = 90;
        // Set on every pass; the 30 of the invulnerable case would otherwise carry over and hide a
        // wrong result at scale 98.
        game.invuln_timer = c.invuln;
        GameObject* r = add_body(kPlainType, player.x, player.y, c.hp);
        r->scale = c.scale;
        r->aux_y = c.aux_y;
        frame();
        EXPECT_EQ(player.hp, 90 - c.damage);
        EXPECT_EQ(r->state, c.state_after);
    }
}

TEST_F(BossList, CullingMarginsByTypeAndStage) {
    struct Case {
        const char* what;
        uint32_t type;
        int32_t stage;
        int32_t x_px, y_px;
        bool culled;
    };
    // A margin's limit is inclusive: 640 stays and 641 goes, 360 stays and 361 goes. Type and
    // stage are chosen together, since the same type number can have another margin on another
    // stage.
    const Case cases[] = {
        {"stage boss far right", 1, 1, 5000, 0, false},
        {"stage boss far below", 1, 4, 0, 5000, false},
        {"type 2 off stage 2 keeps its margin: inside", 2, 1, 640, 0, false},
        {"type 2 off stage 2 keeps its margin: outside", 2, 1, 641, 0, true},
        {"unknown type: 120 below", kPlainType, 1, 0, 360, false},
        {"unknown type: past 120 above", kPlainType, 1, 0, -361, true},
        {"claw leaving left", 8, 1, -441, 0, true},
        {"stage-5 mid-boss enters from far left", 5, 5, -900, 0, false},
        {"backdrop far right", 27, 6, 3500, 0, false},
        {"stage-5 turrets never", 17, 5, 9000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        game.stage = c.stage;
        // A phase of 0 would end the record by another route, so each case starts with the fight
        // not begun.
        game.boss_phase = 10;
        GameObject* r = add_body(c.type, px(c.x_px), px(c.y_px), 500);
        frame();
        ASSERT_TRUE(contains(boss_list, r));   // a culled record runs once more
        EXPECT_EQ(r->state == STATE_DEAD, c.culled);
        // The second walk unlinks the dead record. From here r may be gone, so it is only compared
        // as an address and not read.
        frame();
        EXPECT_EQ(contains(boss_list, r), !c.culled);
    }
}

// The owner is appended before its turret, so in the last case the walk removes it before it
// reaches the turret, which must still find out that its owner is gone. Parts are walked after the
// boss list and so see the owner's end in the same frame.
TEST_F(BossList, TetheredRecordsEndWithTheirOwner) {
    struct Case {
        const char* what;
        int32_t owner_state;
        bool owner_freed_this_frame;
    };
    const Case cases[] = {
        {"owner dying", STATE_DYING, false},
        {"owner hidden", STATE_HIDDEN, false},
        {"owner removed earlier in the walk", STATE_DEAD, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_list);
        clear_list(&boss_part_list);
        GameObject* owner = add_body(kPlainType, 0, 0, 500);
        GameObject* turret = add_body(kPlainType, px(20), 0, 500);
        turret->parent = owner;
        GameObject* part = add(&boss_part_list, 1, 5, 5);
        part->parent = owner;
        owner->state = c.owner_state;
        frame();
        EXPECT_EQ(contains(boss_list, owner), !c.owner_freed_this_frame);
        EXPECT_EQ(turret->state, STATE_DEAD);
        EXPECT_TRUE(contains(boss_list, turret));   // goes on the next frame
        EXPECT_EQ(count(boss_part_list), 0);         // parts go at once
        frame();
        EXPECT_FALSE(contains(boss_list, turret));
    }
    // The last turret left the list only in the frame before, so one more frame is needed before
    // the removed owner can be released.
    frame();
    EXPECT_EQ(retired_owner_count(), 0);   // nothing refers to the freed owner any more
}

// boss1_x rests at -614400 unless the stage-1 boss is out, while boss_hp follows the boss on other
// stages too.
TEST_F(BossList, PublishesTheStageBossValues) {
    EXPECT_EQ(game.boss1_x, -614400);
    frame();
    EXPECT_EQ(game.boss1_x, -614400);   // stage 1 before the boss
    GameObject* boss = add(&boss_list, 1, px(-158), px(496));
    frames(3);
    EXPECT_EQ(game.boss1_x, boss->x);
    EXPECT_EQ(game.boss_hp, 50000);
    boss->hp = 1234;
    frame();
    EXPECT_EQ(game.boss_hp, 1234);

    clear_list(&boss_list);
    clear_list(&boss_part_list);
    game.stage = 2;
    // Made active directly, because set-up would replace the 777 hit points.
    GameObject* other = add_body(1, px(10), 0, 777);
    frame();
    EXPECT_EQ(game.boss1_x, -614400);   // only the stage-1 boss moves the scenery
    EXPECT_EQ(game.boss_hp, other->hp);
}

TEST_F(BossParts, PartIsSetUpAndPlacedInTheFrameItIsSpawned) {
    GameObject* boss = add(&boss_list, 1, px(-158), px(496));
    frame();
    ASSERT_EQ(count(boss_part_list), 3);
    // The check comes before the step, so the first pass covers the very frame in which the parts
    // were spawned.
    for (int i = 0; i < 12; ++i) {
        for (GameObject* p = boss_part_list.head; p; p = p->next) {
            EXPECT_EQ(p->state, STATE_ACTIVE);
            // For a part, vx and vy are its mounting offset and not a speed. The match is exact
            // only because the boss moves before its parts are placed; in the other order they
            // would trail by a frame.
            EXPECT_EQ(p->x, rotate_x(boss->angle, p->vy, p->vx, boss->x));
            EXPECT_EQ(p->y, rotate_y(boss->angle, p->vy, p->vx, boss->y));
        }
        frame();
    }
    EXPECT_NE(boss->y, px(496));   // it moved, and the parts with it
}

TEST_F(BossParts, PartsEndByTheParentRule) {
    struct Case {
        const char* what;
        int32_t stage;
        uint32_t type;
        int32_t owner_state;
        bool stays;
    };
    const Case cases[] = {
        {"owner hidden", 2, 4, STATE_HIDDEN, false},
        {"owner dying", 3, 7, STATE_DYING, false},
        {"owner active", 3, 7, STATE_ACTIVE, true},
        {"no behaviour, owner active: waits", 1, 9, STATE_ACTIVE, true},
        {"stage-1 gun outlives the dying boss", 1, 2, STATE_DYING, true},
        {"stage-1 rear gun too", 1, 3, STATE_DYING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_list(&boss_part_list);
        clear_list(&boss_list);
        game.stage = c.stage;
        GameObject* owner = add_body(1, 0, 0, 500);
        owner->work[0] = 1;
        owner->state = c.owner_state;
        GameObject* part = add(&boss_part_list, c.type, 10, 10);
        part->parent = owner;
        // Only the parts are updated, so the owner keeps exactly the state the case gave it.
        update_boss_part_list();
        EXPECT_EQ(contains(boss_part_list, part), c.stays);
    }
    clear_list(&boss_part_list);
    add(&boss_part_list, 1, 0, 0);   // no owner at all
    update_boss_part_list();
    EXPECT_EQ(count(boss_part_list), 0);
}

TEST_F(BossParts, FollowerRidesOnATurnedOwner) {
    game.stage = 3;
    GameObject* owner = add_body(kPlainType, px(30), px(-20), 500);
    // 1024 units make a full circle, so 256 is a quarter turn and shows up a swapped axis or sign
    // that an unturned owner would hide.
    owner->angle = 256;
    GameObject* part = add(&boss_part_list, 7, 0, 0);
    // The offset must be in place before the first frame, which both sets the part up and places
    // it.
    part->vx = 10;   // mounting offset, pixels
    part->vy = -4;
    part->parent = owner;
    frame();
    EXPECT_EQ(part->state, STATE_ACTIVE);
    EXPECT_EQ(part->scale, 100);
    EXPECT_EQ(part->x, rotate_x(256, -4, 10, owner->x));
    EXPECT_EQ(part->y, rotate_y(256, -4, 10, owner->y));
    EXPECT_EQ(part->ticks, 1);
}
