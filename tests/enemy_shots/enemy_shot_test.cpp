// The enemy-shot list and its families: hits, cancelling, erasing, bounds, and the notable
// behaviour of each family.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemy_shots/enemy_shots.h"
#include "player/player.h"

namespace {

// Runs the enemy-shot update frame by frame on a controlled session and checks hits, removal,
// cancelling, bounds and the motion of each shot family. The tests act on shared globals: game,
// player, enemy_shot_list and shot_table. A test usually fires a shot, lets one update set it up,
// changes a timer, gate or position, updates again and reads the shot's fields or counts types in
// the list. Angles run 1024 to the turn, with 0 right, 256 down, 512 left and 768 up. Table-driven
// tests call SetUp() and TearDown() themselves around each case, so anything a case changes must
// be set after SetUp().
class EnemyShotTest : public ::testing::Test {
protected:
    // The session is shared by every suite of the binary: leave it as it was found.
    EnemyShotTest() : saved_(game) {}
    ~EnemyShotTest() override { game = saved_; }

    // Also called by hand inside loops, to give every case the same start. The session to restore
    // is copied in the constructor, not here, so repeated calls do not lose it.
    void SetUp() override {
        build_trig_tables();
        clear_all_lists();
        clear_shots();
        seed_random(1);
        game.stage = 1;
        game.difficulty = EASY;   // the plain spawners add nothing on EASY
        game.rank = 0;
        game.no_shots = 0;
        game.boss_phase = 10;
        game.boss_time = 10000;
        game.death_timer = 0;
        game.invuln_timer = 0;
        game.invulnerable_cheat = 0;
        game.camera_y = 0;
        game.shot_clear_timer = 0;
        game.bomb_timer = 0;
        game.special_kind = PARTNER_NONE;
        game.docked_partner = PARTNER_NONE;
        game.stage_frame = 0;
        // Tests reuse these entries as positions or as a signal, so values from an earlier case
        // must not linger.
        for (int32_t& g : game.spawn_gate) g = 0;
        player.x = px(-200);
        player.y = 0;
        // The hit tests count from here: an ordinary hit takes 8, so 90 becomes 82 and a second
        // hit leaves 74.
        player.hp = 90;
        player.box1_hw = player.box1_hh = 3;
        player.box1_dx = player.box1_dy = 0;
    }
    void TearDown() override {
        clear_all_lists();
        clear_shots();
    }

    // A shot as the plain free spawner makes it (EASY: speed unchanged).
    static GameObject* fire(uint32_t type, int32_t angle, int32_t speed, int32_t x, int32_t y) {
        // The spawner takes the angle first and the type last, while fire() takes the type first.
        return spawn_shot_free_plain(angle, speed, &enemy_shot_list, x, y, type);
    }
    // Only the enemy shots and the stage clock advance here; the ship stays where the test puts
    // it. For a new shot without a delay the first of the n updates is its set-up frame, hence the
    // many frames(1) calls before counting starts.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            update_enemy_shots();
            game.stage_frame += 1;
        }
    }
    static int count(uint32_t type) {
        int n = 0;
        for (GameObject* s = enemy_shot_list.head; s; s = s->next) n += s->type == type;
        return n;
    }
    static int count_all() {
        int n = 0;
        for (GameObject* s = enemy_shot_list.head; s; s = s->next) ++n;
        return n;
    }
    // Compares addresses and never reads through its argument, so it may be asked about a shot the
    // update has already freed. Reading a field of such a shot needs this check first.
    static bool listed(const GameObject* shot) {
        for (GameObject* s = enemy_shot_list.head; s; s = s->next)
            if (s == shot) return true;
        return false;
    }

private:
    GameSession saved_;
};

// ---- The list -----------------------------------------------------------------------------

TEST_F(EnemyShotTest, SetUpFrameFliesAndCanHitAtOnce) {
    // Speed 0 on top of the ship: the very first update must both set the shot up and hit-test it,
    // and the hit removes it.
    fire(1, 512, 0, player.x, player.y);
    frames(1);
    EXPECT_EQ(player.hp, 82);
    EXPECT_EQ(enemy_shot_list.head, nullptr);
}

TEST_F(EnemyShotTest, NoHitWhileShipDyingOrInvulnerable) {
    for (int which = 0; which < 2; ++which) {
        // Restarts the state so that the second round tests invuln_timer alone, without the
        // death_timer left by the first.
        SetUp();
        (which == 0 ? game.death_timer : game.invuln_timer) = 5;
        GameObject* s = fire(1, 512, 0, player.x, player.y);
        frames(1);
        EXPECT_EQ(player.hp, 90);
        EXPECT_TRUE(listed(s));
        TearDown();
    }
}

// A piercing shot stays after a hit and hurts again once the invulnerability is over.
TEST_F(EnemyShotTest, PiercingShotHitsAgainAfterInvulnerability) {
    GameObject* s = fire(23, 512, 0, player.x, player.y);   // a smoke trail puff pierces
    frames(1);
    EXPECT_EQ(player.hp, 82);
    EXPECT_TRUE(listed(s));
    // The hit itself starts the invulnerability, which is why the next frame costs nothing
    // although the puff still overlaps the ship.
    ASSERT_GT(game.invuln_timer, 0);
    frames(1);
    EXPECT_EQ(player.hp, 82);
    game.invuln_timer = 0;
    frames(1);
    EXPECT_EQ(player.hp, 74);
}

TEST_F(EnemyShotTest, HarmlessTypesNeverHurt) {
    for (uint32_t type : {9u, 10u, 51u}) {
        SetUp();
        GameObject* s = fire(type, 512, 0, player.x, player.y);
        frames(2);
        EXPECT_EQ(player.hp, 90) << type;
        (void)s;
        TearDown();
    }
}

// 448 pixels right of the centre is still on the field; one sub-pixel more is not.
TEST_F(EnemyShotTest, ScreenBounds) {
    // The limits are inclusive on all four sides: 448 pixels sideways and 368 up or down from the
    // centre, tested just on and just past each edge.
    struct Case {
        int32_t x, y;
        bool removed;
    } cases[] = {
        {px(448), 0, false}, {px(448) + 1, 0, true}, {-px(448), 0, false}, {-px(448) - 1, 0, true},
        {0, px(368), false}, {0, px(368) + 1, true}, {0, -px(368), false}, {0, -px(368) - 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* s = fire(1, 512, 0, 0, 0);
        frames(1);   // set up and flying
        // The shot has speed 0, so the position written here is exactly the one the next update
        // tests.
        s->x = c.x;
        s->y = c.y;
        frames(1);
        EXPECT_EQ(!listed(s), c.removed) << c.x << "," << c.y;
        TearDown();
    }
}

TEST_F(EnemyShotTest, BoundsFollowTheCamera) {
    // The camera is in whole pixels while positions are in px() units. With the camera at 100 the
    // lower edge moves to 100 + 368 = 468, and a shot exactly there must stay.
    game.camera_y = 100;
    GameObject* s = fire(1, 512, 0, 0, px(100));
    frames(1);
    s->y = px(100) + px(368);
    frames(1);
    EXPECT_TRUE(listed(s));
}

// A waiting shot is neither hit-tested nor bounds-tested.
TEST_F(EnemyShotTest, WaitingShotIsNotTested) {
    GameObject* s = fire(1, 512, 0, player.x, player.y);
    // Three updates follow and all of them fall within the wait. The first two would hit the ship
    // and the third would remove the shot at 1000 pixels, were it tested.
    s->delay = 3;
    frames(2);
    EXPECT_EQ(player.hp, 90);
    EXPECT_EQ(s->state, STATE_NEW);
    s->x = px(1000);
    frames(1);
    EXPECT_TRUE(listed(s));
}

TEST_F(EnemyShotTest, ShotVanishesWithItsOwnerWherever) {
    for (int32_t owner_state : {int32_t{STATE_DEAD}, int32_t{STATE_DYING}, int32_t{5}}) {
        SetUp();
        // The owner lives on the stack of one round and the shot keeps a pointer to it, so the
        // list must be cleared before the round ends. TearDown() does that.
        GameObject owner{};
        owner.state = STATE_ACTIVE;
        GameObject* s = fire(1, 512, 0, 0, 0);
        s->parent = &owner;
        frames(1);
        EXPECT_TRUE(listed(s));
        owner.state = owner_state;
        frames(1);
        EXPECT_FALSE(listed(s)) << owner_state;
        TearDown();
    }
}

// An owner freed under its shots is seen as dead rather than read after it is gone.
TEST_F(EnemyShotTest, ReleasedOwnerTakesItsShots) {
    GameObject* owner = new_object();
    owner->state = STATE_ACTIVE;
    GameObject* s = fire(1, 512, 0, 0, 0);
    s->parent = owner;
    // Covers both ways a shot gets an owner: the parent set by hand above and the tethered
    // spawner.
    GameObject* emitter = spawn_tethered_shot(&enemy_shot_list, owner);
    frames(1);
    // Must come before free_object(): the shots still point at the owner, and this call is what
    // lets the next update treat it as dead without reading freed memory.
    release_shot_owner(owner);
    free_object(owner);
    frames(1);
    EXPECT_FALSE(listed(s));
    EXPECT_FALSE(listed(emitter));
}

// ---- Cancelling ------------------------------------------------------------------------------

TEST_F(EnemyShotTest, CancellingEffectsFadeOrdinaryShots) {
    // The clear timer cancels by itself. The bomb timer cancels only together with the thunder
    // special: the same 50 frames with the rocket do nothing, and neither does thunder with the
    // timer at 0.
    struct Case {
        int32_t clear_timer, bomb_timer, special;
        bool cancels;
    } cases[] = {
        {20, 0, PARTNER_NONE, true},
        {0, 50, PARTNER_THUNDER, true},
        {0, 50, PARTNER_ROCKET, false},
        {0, 0, PARTNER_THUNDER, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* s = fire(1, 0, 8, player.x - px(100), player.y);
        frames(1);
        game.shot_clear_timer = c.clear_timer;
        game.bomb_timer = c.bomb_timer;
        game.special_kind = c.special;
        frames(1);
        // An anim_frame of 8 or more marks a fading shot; the cancelling and erasing tests all
        // tell the two states apart this way.
        EXPECT_EQ(s->anim_frame >= 8, c.cancels);
        TearDown();
    }
}

// A fading shot keeps its last velocity, does no harm and is freed after 32 frames at most.
TEST_F(EnemyShotTest, FadingShotDriftsHarmlesslyAndIsFreed) {
    GameObject* s = fire(1, 0, 8, player.x - px(40), player.y);
    frames(1);
    // Read after the set-up frame and before the cancel, so it is the velocity the fade has to
    // keep.
    const int32_t vx = s->vx;
    game.shot_clear_timer = 20;
    int32_t x = s->x;
    int alive = 0;
    // The limit of 100 only ends the loop if the shot is never freed; the real bound of 32 is
    // checked after it.
    while (listed(s) && alive < 100) {
        frames(1);
        // The update may just have freed the shot, so its fields must not be read before this
        // check.
        if (!listed(s)) break;
        EXPECT_EQ(s->x, x + vx);
        EXPECT_EQ(s->hp, 0);
        x = s->x;
        ++alive;
    }
    EXPECT_LE(alive, 32);
    EXPECT_EQ(player.hp, 90);   // it flew right through the ship
}

// The emitter and its aiming line ride out a cancelling effect; the damaging beam does not,
// and the emitter keeps firing new segments through it.
TEST_F(EnemyShotTest, EmitterAndLineSurviveCancelling) {
    game.invulnerable_cheat = 1;
    GameObject owner{};
    owner.state = STATE_ACTIVE;
    owner.x = px(200);
    owner.angle = 512;
    GameObject* emitter = spawn_tethered_shot(&enemy_shot_list, &owner);
    // Long enough to pass the roughly 40 updates of aiming line and reach the beam, so both kinds
    // of segment are in the list when the cancel starts.
    frames(45);
    const int lines = count(10);
    EXPECT_GT(lines, 0);
    game.shot_clear_timer = 20;
    frames(1);
    EXPECT_TRUE(listed(emitter));
    EXPECT_LT(emitter->anim_frame, 8);
    for (GameObject* s = enemy_shot_list.head; s; s = s->next) {
        if (s->type == 10) {
            EXPECT_LT(s->anim_frame, 8);
        }
        // The tail is left out because the emitter appends a fresh beam segment during the
        // cancelling update itself, and that one need not be fading yet.
        if (s->type == 11 && s != enemy_shot_list.tail) {
            EXPECT_GE(s->anim_frame, 8);
        }
    }
}

TEST_F(EnemyShotTest, BeamFlashIgnoresCancellingAndErasing) {
    game.spawn_gate[0] = px(100);
    game.spawn_gate[1] = 0;
    GameObject* s = fire(50, 50, 0, px(100), 0);
    game.shot_clear_timer = 20;
    frames(1);
    EXPECT_LT(s->anim_frame, 8);
}

// The charged shots and specials of the ship erase the bullets they touch.
TEST_F(EnemyShotTest, PlayerWeaponsEraseShots) {
    // Row, state and type must all fit. Type 14 erases in state 3 but not 2, and type 16 in state
    // 2 but not 1. Type 13 in state 4 erases from row 90 but not from row 50, and type 11 in state
    // 6 from row 76 but not from row 75.
    struct Case {
        int row, state, type;
        bool erases;
    } cases[] = {
        {44, 3, 14, true},  {44, 2, 16, true},  {90, 4, 13, true}, {100, 4, 15, true},
        {76, 6, 11, true},  {115, 6, 18, true}, {44, 2, 14, false}, {44, 1, 16, false},
        {50, 4, 13, false}, {75, 6, 11, false}, {90, 5, 13, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* s = fire(1, 512, 0, 0, 0);
        frames(1);
        shot_table.state[c.row] = c.state;
        shot_table.type[c.row] = c.type;
        // Off centre on purpose: the weapon is 4 pixels from the shot with a half-width of 10, so
        // they overlap without sharing a position.
        shot_table.x[c.row] = px(4);
        shot_table.y[c.row] = 0;
        shot_table.half_w[c.row] = 10;
        frames(1);
        EXPECT_EQ(s->anim_frame >= 8, c.erases) << c.row << " " << c.state << " " << c.type;
        TearDown();
    }
}

TEST_F(EnemyShotTest, ErasingSparesTheBeamFlashAndMarkers) {
    game.spawn_gate[0] = 0;
    game.spawn_gate[2] = 0;
    GameObject* flash = fire(50, 40, 0, 0, 0);
    GameObject* marker = fire(51, 512, 0, 0, 0);
    // The same row, state and type that erase an ordinary shot in PlayerWeaponsEraseShots, so the
    // survival checked below comes from the types 50 and 51.
    shot_table.state[44] = 3;
    shot_table.type[44] = 14;
    shot_table.half_w[44] = 20;
    frames(2);
    EXPECT_LT(flash->anim_frame, 8);
    EXPECT_LT(marker->anim_frame, 8);
}

// ---- Straight, accelerating and drifting shots ----------------------------------------------

TEST_F(EnemyShotTest, AcceleratingShotBuildsUpToItsSpeed) {
    GameObject* s = fire(0, 0, 30, px(-300), px(100));
    frames(1);   // set-up
    const int32_t x0 = s->x;
    frames(30);
    // The speed grows by one a frame from 1 to 30, so the distance is 1 + 2 + ... + 30 = 465 steps
    // of cos_table[0]. The frame after that must stay at 30 and not go on to 31.
    EXPECT_EQ(s->x - x0, (30 * 31 / 2) * cos_table[0]);
    frames(1);
    EXPECT_EQ(s->work[0], 30);
    EXPECT_EQ(s->vx, 30 * cos_table[0]);
}

// The drifting shot falls at its unscaled argument, however the rank scales its speed.
TEST_F(EnemyShotTest, DriftingShotFallsAtItsArgument) {
    game.difficulty = SUPER_HARD;
    game.rank = 200;
    GameObject* s = spawn_shot_free(512, 10, &enemy_shot_list, px(100), px(-200), 14, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->speed, 10);
    frames(1);
    // Starting at 0 makes the first comparison reject any drift to the right. Equal values pass
    // inside the loop, so the check after it proves that the shot did move left.
    int32_t last_vx = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_EQ(s->vy, 10 * sin_table[256]);
        EXPECT_LE(s->vx, last_vx);   // ever faster to the left
        last_vx = s->vx;
    }
    EXPECT_LT(last_vx, 0);
}

TEST_F(EnemyShotTest, FountainPelletReadsItsAngle) {
    game.stage = 5;
    // The angle is not a direction here but two packed values. The cases fit hundreds for the side
    // (0 right, 1 left) and a remainder n giving 10n sideways and a lift of 20 - 2n: 104 gives
    // left, 40 and 12.
    struct Case {
        int32_t angle, sideways, lift, heading;
    } cases[] = {{104, 40, 12, 512}, {0, 0, 20, 0}, {2, 20, 16, 0}, {102, 20, 16, 512}};
    for (const Case& c : cases) {
        SetUp();
        // SetUp() has just put the stage back to 1, and type 24 is wanted with its stage 5
        // behaviour.
        game.stage = 5;
        GameObject* s = fire(24, c.angle, 0, 0, 0);
        frames(1);
        EXPECT_EQ(s->work[1], c.sideways) << c.angle;
        EXPECT_EQ(s->work[0], c.lift) << c.angle;
        EXPECT_EQ(s->angle2, c.heading) << c.angle;
        frames(1);
        EXPECT_EQ(s->vx, cos_table[c.heading] * c.sideways) << c.angle;
        EXPECT_LT(s->vy, 0) << c.angle;   // rising
        TearDown();
    }
}

TEST_F(EnemyShotTest, TossedPelletRisesThenFalls) {
    game.stage = 3;
    GameObject* s = fire(22, 512, 0, 0, px(200));
    frames(1);
    EXPECT_GE(s->work[0], 30);
    EXPECT_LE(s->work[0], 79);
    // Replaces the lift chosen at set-up, somewhere from 30 to 79, so that the arc has a known
    // length. The checks fit a lift that drops by one before each move: 29 rising frames, one at
    // rest, then the fall.
    s->work[0] = 30;   // lift 30
    int32_t y = s->y;
    for (int i = 1; i <= 29; ++i) {
        frames(1);
        EXPECT_LT(s->y, y) << i;
        y = s->y;
    }
    frames(1);
    EXPECT_EQ(s->y, y);   // the top of the arc
    frames(1);
    EXPECT_GT(s->y, y);
}

TEST_F(EnemyShotTest, UprightTypesAlwaysStand) {
    for (uint32_t type : {3u, 28u, 32u, 46u}) {
        SetUp();
        GameObject* s = fire(type, 100, 10, 0, 0);
        frames(3);
        // For these types angle is pinned at 256 and says nothing about the flight: the velocity
        // still follows the 100 the shot was fired at.
        EXPECT_EQ(s->angle, 256) << type;
        EXPECT_EQ(s->vx, 10 * cos_table[100]) << type;
        TearDown();
    }
}

// ---- Turning, homing and re-aiming shots --------------------------------------------------

// The braking shot stops after 20 flying frames and aims from where the ship is in its 21st;
// in that frame it is the waiting successor and cannot hit.
TEST_F(EnemyShotTest, BrakingShotReaimsInItsTwentyFirstFrame) {
    GameObject* s = fire(4, 512, 20, px(200), 0);
    frames(1);
    for (int i = 1; i <= 20; ++i) {
        // A moving ship makes the target differ from the one at firing time, so an aim fixed early
        // would not pass unnoticed.
        player.y = px(i);   // the ship moves on
        frames(1);
        EXPECT_EQ(s->type, 4u);
    }
    player.x = s->x;
    player.y = s->y;   // right on the stopped shot
    // Worked out before the update, from the positions the shot will aim with, because the update
    // changes the shot's type and angle.
    const int32_t expected = angle_to(player.x, player.y, s->x, s->y);
    frames(1);
    EXPECT_EQ(s->type, 7u);
    EXPECT_EQ(s->state, STATE_NEW);
    EXPECT_EQ(s->angle, expected);
    EXPECT_EQ(player.hp, 90);
    frames(1);   // set up as an accelerating shot: now it hits
    EXPECT_EQ(player.hp, 82);
}

// One set-up frame and six flying frames keep type 12; the seventh flying frame turns the same
// object into type 13. It returns to STATE_NEW with ticks at 0, so it is set up again as a new
// shot.
TEST_F(EnemyShotTest, ShortBurstBecomesDartInItsSeventhFrame) {
    GameObject* s = fire(12, 512, 30, px(200), 0);
    frames(1);
    frames(6);
    EXPECT_EQ(s->type, 12u);
    const int32_t x = s->x;
    frames(1);
    EXPECT_EQ(s->type, 13u);
    EXPECT_EQ(s->state, STATE_NEW);
    EXPECT_EQ(s->x, x);   // not moved in the frame of the change
    EXPECT_EQ(s->ticks, 0);
}

TEST_F(EnemyShotTest, StageTwoMissileStopsTurningAfterTwoSeconds) {
    game.stage = 2;
    game.invulnerable_cheat = 1;
    player.x = px(-300);
    player.y = px(200);
    GameObject* s = fire(16, 512, 10, px(300), px(-200));
    frames(1);
    // The turning time is counted after the set-up frame: 120 frames, two seconds at 60 frames a
    // second.
    frames(120);
    const int32_t angle = s->angle;
    player.y = px(-200);   // the ship moves away; the missile no longer follows
    frames(30);
    EXPECT_EQ(s->angle, angle);
    EXPECT_GT(count(23), 0);   // it leaves smoke behind
}

TEST_F(EnemyShotTest, SwervingShotFliesAtItsUnscaledArgument) {
    game.stage = 4;
    game.difficulty = SUPER_HARD;
    game.rank = 200;
    GameObject* s = spawn_shot_free(512, 20, &enemy_shot_list, px(200), 0, 37, 0);
    ASSERT_NE(s, nullptr);
    // Makes sure the spawner really scaled the speed; otherwise the velocity check below could not
    // tell the argument from the scaled value.
    EXPECT_NE(s->speed, 20);
    frames(2);
    EXPECT_EQ(s->vx, 20 * cos_table[512]);
}

TEST_F(EnemyShotTest, SwervingShotSettlesOnItsTarget) {
    game.stage = 4;
    // The low part of the angle picks the swerve: the shot settles at 512 or 64 to either side of
    // it, 448 or 576. The sides swap across 512: 505 and 522 end at 576, while 506 and 521 end at
    // 448.
    struct Case {
        int32_t angle, target;
    } cases[] = {{505, 576}, {506, 448}, {504, 512}, {521, 448}, {522, 576}, {520, 512}};
    for (const Case& c : cases) {
        SetUp();
        game.stage = 4;
        GameObject* s = fire(37, c.angle, 10, px(200), 0);
        frames(40);
        EXPECT_EQ(s->angle, c.target) << c.angle;
        TearDown();
    }
}

// p / 1000 = 48 sideways for 40 frames, a stop of 30 frames, then a dash at 60 x 4 / 3 = 80.
TEST_F(EnemyShotTest, SideStepperSlidesStopsAndDashes) {
    GameObject* s = fire(38, 512, 0, px(200), 0);
    // Two speeds in one number: 48060 / 1000 = 48 for the slide and the remainder 60 for the dash.
    // It is written before the first update, which already has to fly with it.
    s->work[3] = 48060;
    frames(1);
    EXPECT_EQ(s->vx, 48 * cos_table[256]);
    EXPECT_EQ(s->vy, 48 * sin_table[256]);
    // With the set-up frame this makes 40 moving updates; the next one is the first of the stop.
    frames(39);
    EXPECT_NE(s->vy, 0);
    frames(1);   // ticks 40
    EXPECT_EQ(s->vx, 0);
    EXPECT_EQ(s->vy, 0);
    frames(29);  // ticks 69
    EXPECT_EQ(s->vx, 0);
    frames(1);   // ticks 70
    // The slide went along 256, across the line of fire; the dash takes up the fired direction 512
    // again.
    EXPECT_EQ(s->vx, 80 * cos_table[512]);
}

// ---- Bursting and splitting shots ----------------------------------------------------------

TEST_F(EnemyShotTest, SplittingMineOnEasyBecomesASwarm) {
    game.rank = 200;   // the plain spawner ignores the rank
    GameObject* mine = fire(8, 512, 30, px(100), 0);
    frames(1);
    EXPECT_FALSE(listed(mine));
    // The 27 shots fit three groups of nine in list order, at 30, 30 x 4 / 5 = 24 and 30 x 3 / 5 =
    // 18. Entries 0, 9 and 26 are sampled below.
    EXPECT_EQ(count(29), 27);
    std::vector<int32_t> speeds;
    for (GameObject* s = enemy_shot_list.head; s; s = s->next) speeds.push_back(s->speed);
    EXPECT_EQ(speeds.front(), 30);
    EXPECT_EQ(speeds[9], 24);
    EXPECT_EQ(speeds.back(), 18);
}

// The swarm uses the plain spawner: the shot ban still stops it.
TEST_F(EnemyShotTest, SplittingMineSwarmRespectsTheShotBan) {
    GameObject* mine = fire(8, 512, 30, px(100), 0);
    // Raised only after the mine is out, since the mine comes from the same plain spawner and
    // would be refused too.
    game.no_shots = 1;
    frames(1);
    EXPECT_FALSE(listed(mine));
    EXPECT_EQ(enemy_shot_list.head, nullptr);
}

TEST_F(EnemyShotTest, SplittingMineShedsEightPairs) {
    game.difficulty = NORMAL;
    game.invulnerable_cheat = 1;
    // Takes the ship off the mine's row, because side shots are refused close to the ship and the
    // count would fall short of 16.
    player.y = px(200);
    GameObject* mine = spawn_shot_free(512, 10, &enemy_shot_list, px(300), 0, 8, 0);
    ASSERT_NE(mine, nullptr);
    frames(60);
    EXPECT_EQ(count(32), 16);
}

TEST_F(EnemyShotTest, SplittingMineSideShotsRefusedNearTheShip) {
    game.difficulty = NORMAL;
    game.invulnerable_cheat = 1;
    // At speed 1 from 10 pixels away the mine stays near the ship for all ten frames, so each side
    // shot it tries is refused.
    GameObject* mine = spawn_shot_free(512, 1, &enemy_shot_list, player.x + px(10), player.y, 8, 0);
    ASSERT_NE(mine, nullptr);
    frames(10);
    EXPECT_EQ(count(32), 0);
}

TEST_F(EnemyShotTest, RisingMortarBurstsOnlyAboveTheLine) {
    // A type number means different things on different stages: 18 is this mortar on stage 5 and
    // the growing ball on stage 4. The stage must therefore be set before the shot is first
    // updated.
    game.stage = 5;
    GameObject* low = fire(18, 256, 0, px(100), px(50));   // falls away: never bursts
    frames(200);
    EXPECT_EQ(count(24), 0);
    (void)low;
    // Needs no TearDown() first: SetUp() empties the lists itself, so the pellet count below
    // starts from nothing.
    SetUp();
    game.stage = 5;
    fire(18, 768, 0, px(100), px(-150));
    frames(40);
    EXPECT_EQ(count(18), 0);
    EXPECT_EQ(count(24), 5);
}

TEST_F(EnemyShotTest, SpinningMineArmsOnTheSignalAndBursts) {
    // Entry 3 acts as the arming signal; a nonzero value lets the mine arm in its first flying
    // frame.
    game.spawn_gate[3] = 5;
    GameObject* s = fire(21, 512, 0, px(100), 0);
    frames(1);   // set-up
    frames(1);   // first flying frame: armed, standing
    EXPECT_EQ(s->work[1], 1);
    EXPECT_EQ(s->vx, 0);
    frames(1);
    EXPECT_EQ(s->vx, 8 * cos_table[512]);   // crawling on at 8
    // Counting from the arming in update 2, these bring the total to 21 updates, 19 after arming.
    // The next update is the twentieth and bursts the mine into 16 shots.
    frames(18);
    EXPECT_TRUE(listed(s));
    frames(1);   // 20 frames after arming
    EXPECT_FALSE(listed(s));
    EXPECT_EQ(count(28), 16);
}

TEST_F(EnemyShotTest, ZigzagCarrierWithOddAngleAimsItsFinale) {
    game.invulnerable_cheat = 1;
    GameObject* s = fire(17, 513, 10, px(200), 0);
    frames(1);
    frames(53);
    ASSERT_TRUE(listed(s));
    // The ship moves just before the burst, so the finale passes only if it aims at that moment
    // and not at firing time.
    player.x = px(-100);
    player.y = px(150);
    // The update frees the carrier, so its position has to be saved now for the expected aim.
    const int32_t sx = s->x;
    const int32_t sy = s->y;
    frames(1);
    EXPECT_FALSE(listed(s));
    ASSERT_EQ(count(1), 5);
    const int32_t aimed = angle_to(player.x, player.y, sx, sy);
    for (GameObject* shot = enemy_shot_list.head; shot; shot = shot->next)
        if (shot->type == 1) {
            EXPECT_EQ(shot->angle2, aimed);
        }
}

TEST_F(EnemyShotTest, DelayedRefireNearTheShipVanishesWithoutSuccessor) {
    game.stage = 6;
    // On stage 6 type 36 normally ends in a type 37 shot. Standing still 20 pixels from the ship,
    // it must vanish without one.
    GameObject* s = fire(36, 512, 0, player.x + px(20), player.y);
    game.invuln_timer = 1000;   // let it sit on the ship
    frames(90);
    EXPECT_FALSE(listed(s));
    EXPECT_EQ(count(37), 0);
}

// ---- Beams, growing shots and hazards -------------------------------------------------------

TEST_F(EnemyShotTest, GrowingBallReachesFullSizeInTenUpdates) {
    game.stage = 4;
    GameObject* s = fire(18, 512, 10, px(200), 0);
    // The set-up frame counts as a growing step here: nine updates are not enough, the tenth
    // reaches 20, and the size then stays.
    frames(9);
    EXPECT_LT(s->box1_hw, 20);
    frames(1);
    EXPECT_EQ(s->box1_hw, 20);
    EXPECT_EQ(s->box1_hh, 20);
    frames(5);
    EXPECT_EQ(s->box1_hw, 20);
}

TEST_F(EnemyShotTest, GrowingBeamBarHeightsByVariant) {
    // The variant travels in the angle argument. Variants 1 to 3 give 32 + 16 x variant, so 48, 64
    // and 80; variant 7 breaks the pattern with 96 where the formula would give 144.
    struct Case {
        int32_t variant, half_height;
    } cases[] = {{1, 48}, {2, 64}, {3, 80}, {7, 96}};
    for (const Case& c : cases) {
        SetUp();
        game.stage = 2;
        game.invulnerable_cheat = 1;
        GameObject* s = fire(22, c.variant, 4, px(300), 0);
        frames(40);
        EXPECT_EQ(s->box1_hh, c.half_height) << c.variant;
        EXPECT_LE(s->box1_hw, 3) << c.variant;
        TearDown();
    }
}

TEST_F(EnemyShotTest, RowBeamFollowsTheGate) {
    game.stage = 5;
    game.invulnerable_cheat = 1;
    game.spawn_gate[2] = px(50);
    GameObject* s = fire(36, 512, 10, px(200), px(50));
    frames(2);
    EXPECT_EQ(s->y, px(50));
    // The beam must jump to the new row in the very next update, so it reads the gate every frame
    // and not just at set-up.
    game.spawn_gate[2] = px(-30);
    frames(1);
    EXPECT_EQ(s->y, px(-30));
}

TEST_F(EnemyShotTest, EmitterDrawsLineThenBeamAndEnds) {
    game.invulnerable_cheat = 1;
    GameObject owner{};
    owner.state = STATE_ACTIVE;
    owner.x = px(300);
    owner.angle = 512;
    GameObject* emitter = spawn_tethered_shot(&enemy_shot_list, &owner);
    frames(1);   // set-up
    // Each frame's new segment is appended at the tail; segments fly off in about 30 frames.
    int lines = 0;
    int beams = 0;
    for (int i = 1; i <= 60; ++i) {
        const GameObject* tail_before = enemy_shot_list.tail;
        frames(1);
        const GameObject* tail = enemy_shot_list.tail;
        // A changed tail means a new segment. The tail can also change because segments left the
        // list, and then it may be the emitter itself, which must not be counted.
        if (tail && tail != tail_before && tail != emitter) {
            lines += tail->type == 10;
            beams += tail->type == 11;
            // Frame 40, between line and beam, is left open by both checks.
            if (i < 40) {
                EXPECT_EQ(tail->type, 10u) << i;
            }
            if (i > 40) {
                EXPECT_EQ(tail->type, 11u) << i;
            }
        }
    }
    // Frames 1 to 39 give one line segment each and frames 41 to 59 one beam segment each, 19 in
    // all. By frame 60 the emitter is gone.
    EXPECT_EQ(lines, 39);
    EXPECT_EQ(beams, 19);
    EXPECT_FALSE(listed(emitter));
}

TEST_F(EnemyShotTest, EmitterDiesWithItsBossInTheSameFrame) {
    GameObject owner{};
    owner.state = STATE_ACTIVE;
    owner.x = px(300);
    owner.angle = 512;
    GameObject* emitter = spawn_tethered_shot(&enemy_shot_list, &owner);
    frames(10);
    const int segments = count(10);
    owner.state = STATE_DYING;
    frames(1);
    EXPECT_FALSE(listed(emitter));
    // An equal count shows two things: the segments do not depend on the owner's state, and the
    // emitter added none in its last frame. Ten frames are too few for a segment to have left the
    // screen.
    EXPECT_EQ(count(10), segments);   // the segments already out fly on
}

// ---- Every shot type, once ------------------------------------------------------------------

// Fired from a fixed point toward a fixed ship position, every shot type of every stage runs
// its course: it hits, expires or leaves the screen, and everything it releases does too.
TEST_F(EnemyShotTest, EveryShotTypeRunsItsCourse) {
    int fired = 0;
    for (int32_t difficulty : {int32_t{EASY}, int32_t{SUPER_HARD}})
    for (int32_t stage = 1; stage <= 6; ++stage) {
        for (uint32_t type = 0; type <= 51; ++type) {
            // Not every type exists on every stage; pairs without behaviour would stay in the list
            // for ever and fail the test.
            if (!shot_has_behaviour(type, stage)) continue;
            SetUp();
            game.stage = stage;
            game.difficulty = difficulty;
            game.rank = difficulty == SUPER_HARD ? 200 : 0;
            game.invulnerable_cheat = 1;   // hits still end non-piercing shots
            player.x = px(-200);
            player.y = px(50);
            game.spawn_gate[0] = px(150);
            game.spawn_gate[1] = px(-40);
            game.spawn_gate[2] = px(60);
            game.spawn_gate[3] = 0;
            GameObject owner{};
            owner.state = STATE_ACTIVE;
            owner.x = px(200);
            owner.y = px(-50);
            owner.angle = 512;
            const int32_t from_x = px(200);
            const int32_t from_y = px(-50);
            const int32_t aim = angle_to(player.x, player.y, from_x, from_y);
            // Type 9 is the emitter, which works from an owner; the other types are fired freely
            // and ignore the owner set up above.
            GameObject* s = type == 9 ? spawn_tethered_shot(&enemy_shot_list, &owner)
                                      : spawn_shot_free(aim, 30, &enemy_shot_list, from_x, from_y, type, 0);
            ASSERT_NE(s, nullptr) << type << "/" << stage << " at " << difficulty;
            ++fired;
            int frame = 0;
            // Waits for the whole list to empty, so successors, smoke and fragments must end as
            // well. The 4000 frames only keep a shot that never ends from hanging the test.
            for (; frame < 4000 && enemy_shot_list.head; ++frame) {
                if (frame == 100) game.spawn_gate[3] = 8;   // the signal the spinning mine waits for
                frames(1);
                // Shots change type in flight, so the range is checked after every frame and not
                // just at firing.
                for (GameObject* r = enemy_shot_list.head; r; r = r->next)
                    ASSERT_LT(r->type, 52u) << type << "/" << stage;
            }
            EXPECT_EQ(enemy_shot_list.head, nullptr)
                << "type " << type << " on stage " << stage << " at difficulty " << difficulty << " still has "
                << count_all() << " shots";
            TearDown();
        }
    }
    // Guards against an empty pass: if shot_has_behaviour() refused nearly everything, the loops
    // would skip their bodies and nothing would fail.
    EXPECT_GT(fired, 140);
}

// Behaviour belongs to the pair of type and stage: 36 has one on stages 5 and 6 but none on stage
// 1, and 52 lies past the last type. A shot without behaviour can still be spawned; it then stays
// new and unmoved in the list.
TEST_F(EnemyShotTest, TypeSixAndUnnamedPairsHaveNoBehaviour) {
    EXPECT_FALSE(shot_has_behaviour(6, 1));
    EXPECT_FALSE(shot_has_behaviour(15, 2));
    EXPECT_FALSE(shot_has_behaviour(36, 1));
    EXPECT_FALSE(shot_has_behaviour(52, 1));
    GameObject* s = fire(6, 512, 10, 0, 0);
    frames(3);
    EXPECT_EQ(s->state, STATE_NEW);
    EXPECT_EQ(s->x, 0);
}

}  // namespace
