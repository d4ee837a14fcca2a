// The scroll and the timeline: exact trigger match, gates, the hold, and nothing after the boss.
#include "core/spawn.h"
#include "stage_fixture.h"

namespace {

// Checks how the scroll position drives a stage's timeline through advance_scroll_and_script. The
// helpers search the real script table for a row by its code and then find the start and size of
// the group sharing its trigger, so tests need no fixed row numbers. A typical test arms the first
// row of a group, advances one frame and looks at script_index and the marker, enemy and boss
// lists. Arming leaves the scroll half a pixel short of the trigger, so that a single frame
// reaches it. A search without a match gives -1, which must not be used as an index.
int first_row_with_code(int stage, int code) {
    const ScriptEntry* rows = stage_script(stage);
    for (int i = 0; i < kScriptRows && rows[i].code != 0; ++i)
        if (rows[i].code == code) return i;
    return -1;
}

// The first row of the trigger that row `index` belongs to.
int first_of_trigger(int stage, int index) {
    const ScriptEntry* rows = stage_script(stage);
    while (index > 0 && rows[index - 1].trigger == rows[index].trigger) --index;
    return index;
}

int rows_on_trigger(int stage, int index) {
    // Counts forward only, so `index` has to be the first row of its group or the earlier rows are
    // missed. Gated rows count too, as they are consumed like the others.
    const ScriptEntry* rows = stage_script(stage);
    int n = 0;
    for (int i = index; rows[i].code != 0 && rows[i].trigger == rows[index].trigger; ++i) ++n;
    return n;
}

}  // namespace

using StageScript = StageState;

TEST_F(StageScript, ScrollAdvancesOnePixelPerFullStep) {
    game.stage = 1;
    // With 8 columns laid and positions below 80 no new column is due, which keeps scenery out of
    // these cases.
    game.scenery_columns_laid = 8;
    game.next_scenery_column = 1000;
    struct Case {
        int32_t speed, fraction, pos, half;
        int32_t want_fraction, want_pos, want_half;
        const char* note;
    } cases[] = {
        {512, 0, 0, 0, 512, 0, 0, "half a pixel: no step"},
        {512, 512, 0, 0, 0, 1, 0, "odd pixel: the far layer stays"},
        {512, 512, 1, 0, 0, 2, 1, "even pixel: the far layer steps"},
        {1024, 100, 7, 3, 100, 8, 4, "a full pixel keeps the remainder"},
        {1000, 1000, 3, 1, 976, 4, 2, "the remainder wraps modulo 1024"},
    };
    // The last case in numbers: 1000 + 1000 = 2000 is one full step with 976 left over, the
    // position goes from 3 to 4, and as 4 is even the half counter goes from 1 to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        game.scroll_speed = c.speed;
        game.scroll_fraction = c.fraction;
        game.scroll_pos = c.pos;
        game.scroll_half = c.half;
        game.script_index = kScriptRows - 1;   // keep the script out of it
        advance_scroll_and_script();
        EXPECT_EQ(game.scroll_fraction, c.want_fraction);
        EXPECT_EQ(game.scroll_pos, c.want_pos);
        EXPECT_EQ(game.scroll_half, c.want_half);
    }
}

TEST_F(StageScript, FrozenScrollRunsNothing) {
    arm_row(1, 0);
    // With both counters at 0 a layout call would place the opening nine columns, so an empty
    // scenery list shows that none was made.
    game.scenery_columns_laid = 0;
    game.next_scenery_column = 0;
    game.scroll_speed = 0;
    advance_scroll_and_script();
    // Trigger 85 stands for scroll position 85 * 8 - 640 = 40. The armed position is 39 with
    // fraction 512, and at speed 0 neither changes.
    EXPECT_EQ(game.scroll_pos, 85 * 8 - 640 - 1);
    EXPECT_EQ(game.scroll_fraction, 512);
    EXPECT_EQ(game.script_index, 0);
    EXPECT_EQ(count(marker_list), 0);
    EXPECT_EQ(count(scenery_list), 0) << "no scenery column is laid while frozen";
    EXPECT_EQ(game.scenery_columns_laid, 0);
}

TEST_F(StageScript, RowsOfOneTriggerRunTogetherInTableOrder) {
    arm_row(1, 0);   // the three opening portraits share trigger 85
    advance_scroll_and_script();
    EXPECT_EQ(game.script_index, 3);
    ASSERT_EQ(count(marker_list), 3);
    // A marker's type is its code less 100000, so 100001, 100004 and 100005 give 1, 4 and 5. List
    // order equals table order because new markers join at the tail.
    const uint32_t want[] = {1, 4, 5};
    int i = 0;
    for (const Marker* m = marker_list.head; m; m = m->next, ++i) {
        EXPECT_EQ(m->type, want[i]);
        EXPECT_EQ(m->x, px(stage_script(1)[i].x));
        EXPECT_EQ(m->y, px(stage_script(1)[i].y));
    }
    // The next frame only reaches half a pixel: nothing more runs.
    advance_scroll_and_script();
    EXPECT_EQ(game.script_index, 3);
}

TEST_F(StageScript, TheMatchIsExact) {
    arm_row(1, 0);
    game.scroll_pos += 1;   // already past the trigger: the row blocks the list
    // The position starts at 40, the trigger itself, but the first frame completes a step to 41
    // before any row is compared. No later frame can match, and the index stays put.
    for (int i = 0; i < 10; ++i) advance_scroll_and_script();
    EXPECT_EQ(game.script_index, 0);
    EXPECT_EQ(count(marker_list), 0);
}

TEST_F(StageScript, SpawnsEnemiesAndBossesWithTheirRow) {
    const int enemy = first_row_with_code(1, 106);
    ASSERT_GE(enemy, 0);
    arm_row(1, first_of_trigger(1, enemy));
    advance_scroll_and_script();
    ASSERT_NE(enemy_list.head, nullptr);
    const ScriptEntry& row = stage_script(1)[enemy];
    // An enemy's type is its code less 100, while a boss row below uses its code unchanged as the
    // type.
    EXPECT_EQ(enemy_list.head->type, 6u);
    EXPECT_EQ(enemy_list.head->x, px(row.x));
    EXPECT_EQ(enemy_list.head->y, px(row.y));
    EXPECT_EQ(enemy_list.head->angle, row.param);
    EXPECT_EQ(enemy_list.head->state, STATE_NEW);

    clear_all_lists();
    const int music = first_row_with_code(1, 200000);
    arm_row(1, first_of_trigger(1, music));
    advance_scroll_and_script();
    EXPECT_EQ(game.music_change, 1);

    const int boss = first_row_with_code(1, 1);
    // The portrait row comes just before the boss on the same trigger. Arming the boss row itself
    // would skip it, and the marker check below would fail.
    arm_row(1, first_of_trigger(1, boss));
    advance_scroll_and_script();
    ASSERT_NE(boss_list.head, nullptr);
    EXPECT_EQ(boss_list.head->type, 1u);
    EXPECT_EQ(boss_list.head->x, px(-158));
    EXPECT_EQ(boss_list.head->y, px(496));
    EXPECT_EQ(count(marker_list), 1);
    EXPECT_EQ(marker_list.head->type, 8u);
}

TEST_F(StageScript, GatedRowsWaitForTheirGate) {
    const int gated = first_row_with_code(1, 1106);
    ASSERT_GE(gated, 0);
    const int first = first_of_trigger(1, gated);
    const int on_trigger = rows_on_trigger(1, first);

    // While gate 1 runs the row is spent without spawning; the others are unaffected.
    game.spawn_gate[0] = 5;
    game.spawn_gate[1] = game.spawn_gate[2] = game.spawn_gate[3] = 0;
    arm_row(1, first);
    advance_scroll_and_script();
    EXPECT_EQ(game.script_index, first + on_trigger);
    int sixes = 0;
    for (const GameObject* e = enemy_list.head; e; e = e->next) sixes += e->type == 6u;
    // Plain 106 rows on the same trigger still spawn while the gate runs, so the expected number
    // is taken from the table and not assumed to be zero.
    const int ungated_sixes = [&] {
        int n = 0;
        for (int i = first; i < first + on_trigger; ++i) n += stage_script(1)[i].code == 106;
        return n;
    }();
    EXPECT_EQ(sixes, ungated_sixes);
    const int spent = count(enemy_list);

    // With the gate closed again the same row acts as its plain code.
    clear_all_lists();
    game.spawn_gate[0] = 0;
    game.spawn_gate[1] = 9;   // another lane's gate does not matter
    arm_row(1, first);
    advance_scroll_and_script();
    EXPECT_EQ(count(enemy_list), spent + 1);
    bool found = false;
    for (const GameObject* e = enemy_list.head; e; e = e->next)
        found |= e->type == 6u && e->y == px(stage_script(1)[gated].y);
    EXPECT_TRUE(found);
}

TEST_F(StageScript, HoldSpendsEveryRowButTheMidBoss) {
    const int midboss = first_row_with_code(1, 5);
    ASSERT_GE(midboss, 0);
    game.script_hold = 20;
    // A row before the mid-boss is consumed silently.
    const int before = first_row_with_code(1, 106);
    arm_row(1, first_of_trigger(1, before));
    advance_scroll_and_script();
    // The index has to move on even though nothing spawned; a held row left in place would block
    // the list, because its exact position never returns.
    EXPECT_GT(game.script_index, first_of_trigger(1, before));
    EXPECT_EQ(count(enemy_list), 0);
    EXPECT_EQ(count(marker_list), 0);
    // Code 5 still runs while held.
    arm_row(1, first_of_trigger(1, midboss));
    advance_scroll_and_script();
    ASSERT_EQ(count(boss_list), 1);
    EXPECT_EQ(boss_list.head->type, 5u);
    EXPECT_EQ(count(enemy_list), 0);
}

TEST_F(StageScript, NothingIsCreatedOnceTheBossIsBeaten) {
    game.boss_phase = 0;
    const int enemy = first_row_with_code(1, 106);
    const int first = first_of_trigger(1, enemy);
    arm_row(1, first);
    advance_scroll_and_script();
    // A beaten boss stops spawning but not the script: the index passes the whole group.
    EXPECT_EQ(game.script_index, first + rows_on_trigger(1, first)) << "rows are still consumed";
    EXPECT_EQ(count(enemy_list), 0);
    const int boss = first_row_with_code(1, 1);
    arm_row(1, first_of_trigger(1, boss));
    advance_scroll_and_script();
    EXPECT_EQ(count(boss_list), 0);
}

TEST_F(StageScript, StageOneReachesItsBossAfter6320Frames) {
    // From the stage start at speed 512, with nothing changing the speed.
    reset_stage_values(1);
    game.scroll_speed = 512;
    int frames = 0;
    auto boss_arrived = [] {
        // Mid-bosses land on the same list with other types, so a non-empty list alone does not
        // mean the stage boss has come.
        for (const GameObject* b = boss_list.head; b; b = b->next)
            if (b->type == 1u) return true;
        return false;
    };
    while (!boss_arrived() && frames < 7000) {
        // Clearing has to come before the advance. Done after it, the boss would be wiped before
        // the loop condition could see it.
        clear_all_lists();   // nothing acts here: keep the lists short
        advance_scroll_and_script();
        ++frames;
    }
    // The boss trigger 475 is position 475 * 8 - 640 = 3160, and at half a pixel per frame that
    // takes 2 * 3160 = 6320 frames.
    EXPECT_EQ(frames, 6320);
    EXPECT_EQ(game.scroll_pos, 3160);
}
