// Scenery pieces: laying out the columns, moving with the scroll, ruins, the wreck and the wall.
#include "core/spawn.h"
#include "stage_fixture.h"

namespace {

// Drives the scenery of a stage by writing the scroll, stage and boss fields of the shared `game`
// state and then calling lay_out_scenery or update_scenery by hand. Layout turns column patterns
// into pieces on scenery_list; updating sets a piece up on its first call and moves, changes or
// removes it on later ones. Tests about a single piece skip layout and place it with add_piece, so
// they run one update before they look at motion. Positions count 1024 units to the pixel.
SceneryPiece* add_piece(int32_t x, int32_t y, int32_t kind) {
    return spawn_scenery(x, y, kind);
}

}  // namespace

using StageScenery = StageState;

TEST_F(StageScenery, FirstCallLaysOutNineColumnsThenOneAtATime) {
    game.stage = 1;
    game.scroll_pos = 0;
    lay_out_scenery();
    // Columns 0..8 of stage 1: values 1, 0, 3, 0, 5, 0, 7, 0, 9 -> 1 + 2 + 1 + 2 + 2 pieces.
    EXPECT_EQ(count(scenery_list), 8);
    // After nine columns the value is 8, so it matches the index of the last column laid, with
    // next_scenery_column one ahead of it.
    EXPECT_EQ(game.scenery_columns_laid, 8);
    EXPECT_EQ(game.next_scenery_column, 9);
    // Column 0 (centre 40) holds kind 1 at dx 40; column 8 (centre 680) kinds 13 and 15.
    EXPECT_EQ(scenery_list.head->kind, 1);
    // A piece's x is its column's centre plus dx, less 320 to count from the middle of the screen:
    // 40 + 40 - 320 = -240.
    EXPECT_EQ(scenery_list.head->x, px(40 + 40 - 320));
    EXPECT_EQ(scenery_list.head->y, px(204));
    EXPECT_EQ(scenery_list.tail->kind, 15);
    EXPECT_EQ(scenery_list.tail->x, px(680 + 90 - 320));

    // The same column is not laid again while it is still entering.
    for (int p = 1; p < 80; ++p) {
        game.scroll_pos = p;
        lay_out_scenery();
    }
    EXPECT_EQ(count(scenery_list), 8);
    // Column 9 (value 11) enters once the scroll reaches 80.
    game.scroll_pos = 80;
    lay_out_scenery();
    EXPECT_EQ(count(scenery_list), 9);
    EXPECT_EQ(scenery_list.tail->kind, 1);
    // Column 9 is centred on 9 * 80 + 40 = 760; with 80 pixels scrolled away that is 680 again,
    // the centre column 8 had at scroll 0.
    EXPECT_EQ(scenery_list.tail->x, px(680 + 40 - 320));
    EXPECT_EQ(game.next_scenery_column, 10);
}

TEST_F(StageScenery, LoopedColumnsComeBack) {
    game.stage = 1;   // loop start 56, length 8: column 56 is column 48 again
    // Starting from 8 gives the one-column path; from 0 the call would lay the opening nine.
    game.scenery_columns_laid = 8;
    game.next_scenery_column = 55;
    // Column c comes due at scroll (c - 8) * 80, here 3760. Laying column 55 takes the counter to
    // 56, the loop start, and the loop length of 8 brings it back to 48.
    game.scroll_pos = (55 - 8) * 80;
    lay_out_scenery();
    EXPECT_EQ(game.next_scenery_column, 48) << "the counter wraps into the loop";
    const int laid = count(scenery_list);
    game.scroll_pos = (56 - 8) * 80;
    lay_out_scenery();
    EXPECT_GT(count(scenery_list), laid) << "column 56 lays column 48's pattern";
    EXPECT_EQ(game.next_scenery_column, 49);
}

TEST_F(StageScenery, FinalStageLaysTheWall) {
    game.stage = 6;
    game.scenery_columns_laid = 8;
    game.next_scenery_column = 29;   // the wall is column 29
    game.scroll_pos = (29 - 8) * 80;
    lay_out_scenery();
    // This must stop the test on failure, because the lines below dereference both ends of the
    // list.
    ASSERT_EQ(count(scenery_list), 59);
    EXPECT_EQ(scenery_list.head->kind, 21);
    EXPECT_EQ(scenery_list.head->x, px(680 + 80 - 320));
    EXPECT_EQ(scenery_list.head->y, px(-200));
    EXPECT_EQ(scenery_list.tail->kind, 25);
    EXPECT_EQ(scenery_list.tail->x, px(680 + 760 - 320));
}

TEST_F(StageScenery, SetUpAndMovementByStageAndKind) {
    struct Case {
        int stage, kind;
        int32_t draw_dx, draw_dy, energy, box;
        // Each kind scales the scroll speed in its own way: -1024 is twice 512, -2048 four times,
        // 768 one and a half times and -256 half.
        int32_t moved;   // x change of the second update at scroll speed 512
        const char* note;
    } cases[] = {
        {1, 1, 24, 36, 200, 18, -1024, "stage-1 building"},
        {1, 2, 24, 36, 0, 0, -1024, "stage-1 ruin"},
        {2, 3, 80, 30, 0, 0, -2048, "stage-2 hangar"},
        {3, 2, 80, 30, 0, 0, -1024, "stage-3 pillar"},
        {4, 1, 200, 106, 0, 0, -768, "stage-4 base"},
        {4, 2, 58, 57, 0, 0, -768, "stage-4 radar"},
        {4, 3, 111, 64, 0, 0, 768, "stage-4 convoy drives right"},
        {5, 6, 80, 30, 0, 0, -2048, "stage-5 gun house"},
        {6, 21, 40, 40, 0, 18, -256, "wall piece"},
        {1, 19, 45, 59, 0, 0, -1024, "waiting wreck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        clear_all_lists();
        game.stage = c.stage;
        game.scroll_speed = 512;
        game.scroll_stopped = 0;
        SceneryPiece* p = add_piece(0, px(100), c.kind);
        update_scenery();
        EXPECT_EQ(p->ready, 1);
        EXPECT_EQ(p->x, 0) << "the first update only sets the piece up";
        EXPECT_EQ(p->draw_dx, c.draw_dx);
        EXPECT_EQ(p->draw_dy, c.draw_dy);
        EXPECT_EQ(p->energy, c.energy);
        EXPECT_EQ(p->box_hw, c.box);
        update_scenery();
        EXPECT_EQ(p->x, c.moved);
        // A held scroll holds every piece.
        game.scroll_stopped = 1;
        const int32_t x = p->x;
        update_scenery();
        EXPECT_EQ(p->x, x);
    }
}

// A building has an odd kind and its ruin is the next number, so 5 becomes 6. The ruin must not
// get the 200 energy back, or shots could bring it down a second time.
TEST_F(StageScenery, ShotBuildingShowsItsRuinAndCannotBeHitAgain) {
    game.stage = 1;
    game.scroll_speed = 512;
    const struct {
        int kind;
        int32_t box_dy;
    } buildings[] = {{1, -14}, {3, 0}, {5, 7}, {11, 0}, {15, 7}};
    for (const auto& b : buildings) {
        SCOPED_TRACE(b.kind);
        clear_all_lists();
        SceneryPiece* p = add_piece(0, px(204), b.kind);
        update_scenery();
        EXPECT_EQ(p->box_dy, b.box_dy);
        EXPECT_EQ(p->energy, 200);
        p->energy = 1;
        update_scenery();
        EXPECT_EQ(p->kind, b.kind) << "still standing with energy left";
        p->energy = -3;   // the shots brought it down
        update_scenery();
        EXPECT_EQ(p->kind, b.kind + 1);
        EXPECT_LE(p->energy, 0) << "a ruin is no target";
        // Energy is still at or below zero here, so a swap that looked at energy alone would step
        // the kind on once more.
        update_scenery();
        EXPECT_EQ(p->kind, b.kind + 1) << "a ruin stays a ruin";
    }
}

TEST_F(StageScenery, PiecesLeaveAtTheirLeftMargin) {
    const struct {
        int stage, kind;
        int32_t margin;
    } cases[] = {{1, 1, 360}, {2, 1, 400}, {3, 1, 800}, {4, 1, 600}, {4, 2, 400}, {6, 21, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        clear_all_lists();
        game.stage = c.stage;
        // At speed 0 the piece stays where it is put, so its position alone decides whether it is
        // removed.
        game.scroll_speed = 0;
        SceneryPiece* p = add_piece(-px(c.margin), px(50), c.kind);
        update_scenery();
        ASSERT_EQ(count(scenery_list), 1) << "exactly at the margin it stays";
        // One unit is 1/1024 of a pixel, which shows the limit is strict: x equal to the margin
        // stays, anything less goes. Afterwards the test reads the list and no longer p.
        p->x -= 1;
        update_scenery();
        EXPECT_EQ(count(scenery_list), 0);
    }
}

TEST_F(StageScenery, ConvoyTravelsRightAndLeavesPastTheRightEdge) {
    game.stage = 4;
    game.scroll_speed = 512;
    SceneryPiece* p = add_piece(px(-440), 0, 3);
    update_scenery();
    int frames = 0;
    int32_t last_x = p->x;
    int kinds_seen = 0;
    while (scenery_list.head && frames < 2000) {
        // Read before the update, since the piece is off the list after the one that removes it.
        // last_x therefore ends one step of 768 short of where the piece left.
        last_x = scenery_list.head->x;
        const int k = scenery_list.head->kind;
        EXPECT_GE(k, 3);
        EXPECT_LE(k, 8);
        kinds_seen |= 1 << k;
        update_scenery();
        ++frames;
    }
    // From -450560, 1173 steps of 768 reach 450304, still within 0x6dfff (450559); step 1174
    // passes it, well under the cap of 2000 frames.
    ASSERT_EQ(scenery_list.head, nullptr);
    EXPECT_LE(last_x, 0x6dfff) << "removed on the update that carried it beyond 439 pixels";
    EXPECT_GT(last_x + 768, 0x6dfff);
    // 0x1f8 has exactly bits 3 to 8 set, one for each kind seen.
    EXPECT_EQ(kinds_seen, 0x1f8) << "it cycles through kinds 3..8";
}

TEST_F(StageScenery, WreckSinksOnlyUnderTheStageOneBoss) {
    game.stage = 1;
    game.scroll_speed = 0;
    SceneryPiece* p = add_piece(px(100), px(204), 19);
    game.boss1_x = -614400;   // no boss
    for (int i = 0; i < 30; ++i) update_scenery();
    EXPECT_EQ(p->kind, 19);
    // 92160 units are 90 pixels. At exactly that distance the wreck waits; one unit closer it
    // turns into kind 20 and sinks.
    game.boss1_x = px(100) + 92160;   // just out of reach
    update_scenery();
    EXPECT_EQ(p->kind, 19);
    game.boss1_x = px(100) + 92160 - 1;
    update_scenery();
    EXPECT_EQ(p->kind, 20);

    // Sinking: ten pixels every 8th tick with a ground burst every 4th, then gone below 300.
    const int32_t y0 = p->y;
    const int bursts_before = count(effect_list);
    // Any eight ticks in a row hold one multiple of 8 and two multiples of 4, so the results below
    // do not depend on the tick at which sinking began.
    for (int i = 0; i < 8; ++i) update_scenery();
    EXPECT_EQ(p->y, y0 + px(10));
    EXPECT_EQ(count(effect_list) - bursts_before, 2);
    for (const GameObject* e = effect_list.head; e; e = e->next) {
        EXPECT_EQ(e->type, 7u);
        EXPECT_GE(e->angle, 736);
        EXPECT_LT(e->angle, 800);
        EXPECT_GE(e->x, px(100) - px(45));
        EXPECT_LT(e->x, px(100) + px(45));
    }
    int frames = 0;
    // From 204 in steps of ten, the tenth drop reaches 304 and passes the 300 limit, about 80
    // ticks in.
    while (scenery_list.head && frames < 1000) {
        update_scenery();
        ++frames;
    }
    EXPECT_EQ(scenery_list.head, nullptr) << "sunk below 300 pixels it is removed";
}

TEST_F(StageScenery, WallGlintsAndExplodesInsideTheBlast) {
    game.stage = 6;
    game.scroll_speed = 512;
    game.scroll_stopped = 1;   // the ship is dying: the wall still glints and still explodes
    game.scenery_blast_radius = 0;
    SceneryPiece* p = add_piece(px(30), px(40), 24);
    update_scenery();
    EXPECT_EQ(game.late_scenery, 1);
    for (int i = 0; i < 7; ++i) update_scenery();   // ticks 1 -> 8
    // Glinting steps the kind on the eighth tick and wraps inside 21 to 24, so 24 returns to 21
    // and does not run on to 25.
    EXPECT_EQ(p->kind, 21) << "24 is the last of its group of four";
    EXPECT_EQ(p->x, px(30)) << "held scroll: no movement";

    // Exactly on the radius (30^2 + 40^2 = 50^2) it explodes; one pixel short it does not.
    game.scenery_blast_radius = 49;
    // 49 squared is 2401, less than the piece's 2500, so it survives; at 50 the two are equal and
    // it explodes.
    update_scenery();
    EXPECT_EQ(count(scenery_list), 1);
    EXPECT_EQ(count(effect_list), 0);
    game.scenery_blast_radius = 50;
    update_scenery();
    EXPECT_EQ(count(scenery_list), 0);
    ASSERT_NE(effect_list.head, nullptr);
    EXPECT_EQ(effect_list.head->type, 8u);
    EXPECT_EQ(effect_list.head->x, px(30));
    EXPECT_EQ(count(effect_list), 7) << "the explosion and its six sparks";
}
