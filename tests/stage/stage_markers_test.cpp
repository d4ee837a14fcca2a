// Portrait markers and flashes.
#include "core/spawn.h"
#include "stage_fixture.h"

using StageMarkers = StageState;

// The sign survives 60 updates and is removed by the 61st. The head is checked before the fields
// are read, so that the loop stops if the marker has left the list early.
TEST_F(StageMarkers, WarningSignBlinksForOneSecond) {
    Marker* m = spawn_marker(0, 0, 9);
    for (int t = 1; t <= 60; ++t) {
        update_markers();
        ASSERT_EQ(marker_list.head, m);
        // Even ticks swap the type: 10 after tick 2, 9 after tick 4, ...
        EXPECT_EQ(m->type, (t / 2) % 2 == 1 ? 10u : 9u) << "tick " << t;
        EXPECT_EQ(m->draw_dx, 57);
        EXPECT_EQ(m->draw_dy, 17);
    }
    update_markers();
    EXPECT_EQ(marker_list.head, nullptr) << "gone after 61 frames";
}

TEST_F(StageMarkers, TalkingPortraitMovesItsMouthBetweenPauses) {
    Marker* m = spawn_marker(0, 0, 3);
    int talking = 0;
    for (int t = 1; t <= 32; ++t) {
        update_markers();
        // In each cycle of 16 ticks the mouth rests when the remainder is 0 to 10 and may move at
        // 11 to 15. Two full cycles are run.
        const bool still = t % 16 <= 10;
        if (still) EXPECT_EQ(m->frame, 0) << "tick " << t;
        else {
            EXPECT_LE(m->frame, 2);
            talking += m->frame > 0;
        }
    }
    EXPECT_GT(talking, 0);
    // Ticks 11..15: frame 0 at 11, 1 from 12, 2 from 15.
    Marker* n = spawn_marker(0, 0, 3);
    // Indexed by tick, so entry 0 stays unused. The new marker counts its own ticks from 0,
    // whatever the age of the first one still in the list.
    int frames[16] = {};
    for (int t = 1; t <= 15; ++t) {
        update_markers();
        frames[t] = n->frame;
    }
    EXPECT_EQ(frames[11], 0);
    EXPECT_EQ(frames[12], 1);
    EXPECT_EQ(frames[14], 1);
    EXPECT_EQ(frames[15], 2);
}

TEST_F(StageMarkers, MarkersLiveTheirTimeAndKeepTheirOffsets) {
    struct Case {
        uint32_t type;
        int32_t dx, dy;
        int life;
    } cases[] = {{1, 30, 32, 150}, {2, 30, 32, 150}, {4, 72, 32, 150}, {8, 0, 0, 150}, {5, 0, 0, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        clear_all_lists();
        // The spawn point is away from the origin, so an offset that wrongly took in the position
        // would differ from the table.
        Marker* m = spawn_marker(px(10), px(20), c.type);
        for (int t = 0; t < c.life; ++t) update_markers();
        ASSERT_EQ(marker_list.head, m);
        EXPECT_EQ(m->draw_dx, c.dx);
        EXPECT_EQ(m->draw_dy, c.dy);
        // Update 151 removes the marker, one past its life of 150.
        update_markers();
        EXPECT_EQ(marker_list.head, nullptr);
    }
    // On stage 4 the type-7 sign turns to its second image after 70 frames.
    clear_all_lists();
    game.stage = 4;
    Marker* sign = spawn_marker(0, 0, 7);
    for (int t = 0; t < 70; ++t) update_markers();
    EXPECT_EQ(sign->frame, 0);
    // The 71st update is the first to show the second image.
    update_markers();
    EXPECT_EQ(sign->frame, 1);
}

// Both ends of the list go in the same update while the middle stays, so the walk has to survive
// removing the head and the tail. The survivor must then be both.
TEST_F(StageMarkers, RemovedMarkerLeavesItsNeighboursInPlace) {
    Marker* a = spawn_marker(0, 0, 9);     // leaves after 60
    Marker* b = spawn_marker(0, 0, 1);     // stays
    Marker* c = spawn_marker(0, 0, 10);    // leaves after 60
    for (int t = 0; t < 61; ++t) update_markers();
    EXPECT_EQ(marker_list.head, b);
    EXPECT_EQ(marker_list.tail, b);
    (void)a;
    (void)c;
}

TEST_F(StageMarkers, SparkleDriftsLeftWhateverItsAngle) {
    for (int32_t angle : {0, 256, 512, 768}) {
        SCOPED_TRACE(angle);
        clear_all_lists();
        GameObject* f = spawn_flash(angle, &flash_list, 0, 0, 1);
        ASSERT_NE(f, nullptr);
        update_flashes();
        // The step uses table entry 512 for each of the four spawn angles, so the angle passed in
        // has no effect on the drift.
        EXPECT_EQ(f->x, 40 * cos_table[512]);   // about five pixels left
        EXPECT_LT(f->x, -4 * kSubPixel);
        EXPECT_EQ(f->y, 0);
        EXPECT_EQ(f->box1_dx, 11);
        // Starts at 1 for the update already made; the limit of 100 ends the loop if the flash is
        // never removed.
        int frames = 1;
        while (flash_list.head && frames < 100) {
            update_flashes();
            ++frames;
        }
        EXPECT_EQ(frames, 32) << "eight frames of four ticks";
    }
}

TEST_F(StageMarkers, RingGrowsToFullSizeAndEnds) {
    GameObject* r = spawn_flash(256, &flash_list, 0, 0, 2);
    ASSERT_NE(r, nullptr);
    for (int t = 1; t <= 40; ++t) update_flashes();
    EXPECT_EQ(r->work[0], 40);
    EXPECT_EQ(r->box1_hw, 180);
    EXPECT_EQ(r->anim_frame, 1);
    // Growth stops at 40, but the ring stays for ten more updates while its picture moves on from
    // frame 1 to 3. The 51st update removes it.
    for (int t = 41; t <= 50; ++t) update_flashes();
    EXPECT_EQ(r->anim_frame, 3);
    EXPECT_EQ(r->work[0], 40);
    update_flashes();
    EXPECT_EQ(flash_list.head, nullptr);
}
