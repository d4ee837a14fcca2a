// The object record and its lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core_fixture.h"

using CoreLists = CoreState;

// Checks the linked record lists: reset, append, unlink, the walk that updates records and frees
// the dead, and the clears. A list owns what is appended to it, and clearing frees it; a record
// that was unlinked belongs to the caller, who must free it or append it again.
static GameObject* add(ObjectList* list, uint32_t type) {
    GameObject* r = new_object();
    r->type = type;
    r->state = STATE_ACTIVE;
    append_object(list, r);
    return r;
}

// Follows next only, so a wrong tail or prev would not show here; tests that care check those
// themselves.
static std::vector<uint32_t> types(const ObjectList& l) {
    std::vector<uint32_t> out;
    for (const GameObject* r = l.head; r; r = r->next) out.push_back(r->type);
    return out;
}

TEST_F(CoreLists, ResetClearsEverythingButTheMultiplier) {
    GameObject r;
    // The junk fill proves that reset writes the fields checked below instead of finding them
    // already zero.
    std::memset(&r, 0xAB, sizeof r);
    EXPECT_EQ(reset_object(&r), &r);
    EXPECT_EQ(r.parent, nullptr);
    EXPECT_EQ(r.prev, nullptr);
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.delay, 0);
    EXPECT_EQ(r.work[6], 0);
    EXPECT_EQ(r.multiplier, 16);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.layer_kind[i], 0);
        EXPECT_EQ(r.layer_dy[i], 0);
    }
}

TEST_F(CoreLists, ClearingAnEmptyListStillResetsTheEmbeddedRecord) {
    ObjectList l{};
    l.embedded.multiplier = 3;
    l.embedded.hp = 77;
    clear_list(&l);
    EXPECT_EQ(l.head, nullptr);
    EXPECT_EQ(l.tail, nullptr);
    EXPECT_EQ(l.embedded.multiplier, 16);
    EXPECT_EQ(l.embedded.hp, 0);
}

TEST_F(CoreLists, AppendAndUnlinkKeepBothEndsRight) {
    ObjectList l{};
    GameObject* only = add(&l, 1);
    // The return value is the successor, null at the tail, so a loop can go on after removing a
    // record.
    EXPECT_EQ(unlink_object(&l, only), nullptr);
    EXPECT_EQ(l.head, nullptr) << "unlinking the only record empties the list";
    EXPECT_EQ(l.tail, nullptr);
    free_object(only);

    GameObject* a = add(&l, 1);
    GameObject* b = add(&l, 2);
    GameObject* c = add(&l, 3);
    EXPECT_EQ(unlink_object(&l, b), c) << "middle: returns the successor";
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    free_object(b);
    EXPECT_EQ(unlink_object(&l, c), nullptr) << "tail";
    EXPECT_EQ(l.tail, a);
    EXPECT_EQ(a->next, nullptr);
    free_object(c);
    EXPECT_EQ(unlink_object(&l, a), nullptr) << "head";
    EXPECT_EQ(l.head, nullptr);
    free_object(a);
}

TEST_F(CoreLists, RecordAppendedDuringAWalkIsUpdatedInTheSameWalk) {
    ObjectList l{};
    add(&l, 1);
    add(&l, 2);
    std::vector<uint32_t> seen;
    walk_list(&l, [&](GameObject* r) {
        seen.push_back(r->type);
        // Record 1 appends 9 behind 2 before the walk gets to the end, giving 1, 2, 9. The type
        // check matters: adding a record on every call would keep the walk from ending.
        if (r->type == 1) add(&l, 9);   // a shot fired mid-walk
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 9}));
    clear_list(&l);
}

TEST_F(CoreLists, WalkFreesRecordsThatDied) {
    ObjectList l{};
    // Killing the odd ones of 1 to 5 removes the head, a middle record and the tail in one walk,
    // so both ends must be moved.
    for (uint32_t t = 1; t <= 5; ++t) add(&l, t);
    walk_list(&l, [](GameObject* r) {
        if (r->type % 2 == 1) r->state = STATE_DEAD;
    });
    EXPECT_EQ(types(l), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(l.tail->type, 4u);
    walk_list(&l, [](GameObject* r) { r->state = STATE_DEAD; });
    EXPECT_EQ(l.head, nullptr);
    EXPECT_EQ(l.tail, nullptr);
}

TEST_F(CoreLists, StageClearKeepsTheShipPlayClearResetsIt) {
    player.hp = 90;
    add(&enemy_list, 1);
    add(&effect_list, 1);
    // The nodes are handed over: the clear below has to free them, as the test keeps no pointer.
    append_node(&popup_list, new ScorePopup{});
    append_node(&marker_list, new Marker{});
    append_node(&scenery_list, new SceneryPiece{});
    clear_stage_lists();
    EXPECT_EQ(player.hp, 90);
    EXPECT_EQ(enemy_list.head, nullptr);
    EXPECT_EQ(effect_list.tail, nullptr);
    EXPECT_EQ(popup_list.head, nullptr);
    EXPECT_EQ(marker_list.head, nullptr);
    EXPECT_EQ(scenery_list.tail, nullptr);
    clear_all_lists();
    // The ship goes back to reset values, which means a multiplier of 16 and not 0.
    EXPECT_EQ(player.hp, 0);
    EXPECT_EQ(player.multiplier, 16);
}

// Run under the sanitizers, a leak here fails the test binary at exit.
TEST_F(CoreLists, AMillionRecordsAppendAndClearWithoutLeaks) {
    constexpr int kRecords = 1000000;
    // At this length a clear that recursed once per record would risk running out of stack.
    for (int i = 0; i < kRecords; ++i) append_object(&enemy_list, new_object());
    EXPECT_EQ(count(enemy_list), kRecords);
    clear_list(&enemy_list);
    EXPECT_EQ(enemy_list.head, nullptr);
    EXPECT_EQ(enemy_list.tail, nullptr);
}
