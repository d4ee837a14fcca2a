// The level data: every timeline sorted, closed and using only its stage's codes; the
// background and scenery column tables with their loops.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "stage/stage_internal.h"

namespace {

struct CodeRange {
    int lo, hi;
};
// The codes each stage's timeline may use.
const std::vector<CodeRange> kAllowed[7] = {
    {},
    {{1, 1}, {3, 5}, {101, 101}, {104, 109}, {111, 112}, {1003, 1004}, {1101, 1101}, {1104, 1104},
     {1106, 1107}, {100001, 100008}, {200000, 200000}},
    {{1, 1}, {3, 3}, {5, 5}, {10, 10}, {101, 101}, {104, 104}, {106, 106}, {108, 109}, {114, 117},
     {1116, 1116}, {2116, 2116}, {3116, 3116}, {100002, 100004}, {100006, 100008}, {200000, 200000}},
    {{1, 1}, {5, 5}, {8, 9}, {20, 20}, {101, 101}, {104, 106}, {108, 109}, {113, 113}, {115, 116},
     {119, 119}, {1101, 1101}, {1108, 1108}, {1116, 1116}, {2116, 2116}, {3101, 3101}, {3116, 3116},
     {4008, 4009}, {100002, 100004}, {100006, 100008}, {200000, 200000}},
    {{1, 1}, {5, 5}, {13, 13}, {17, 17}, {103, 103}, {105, 105}, {108, 109}, {122, 123},
     {1013, 1013}, {1103, 1103}, {1105, 1105}, {2017, 2017}, {2103, 2103}, {2105, 2105},
     {3013, 3013}, {3103, 3103}, {3105, 3105}, {100002, 100002}, {100004, 100004},
     {100006, 100006}, {100008, 100008}, {200000, 200000}},
    {{1, 1}, {5, 5}, {13, 13}, {103, 103}, {105, 105}, {108, 109}, {114, 114}, {122, 122},
     {2114, 2114}, {3013, 3013}, {100002, 100004}, {100006, 100008}, {200000, 200000}},
    {{1, 1}, {5, 5}, {27, 30}, {109, 109}, {114, 114}, {116, 117}, {119, 119}, {125, 125},
     {127, 129}, {1116, 1116}, {2116, 2116}, {3116, 3116}, {4117, 4117}, {4127, 4127},
     {100002, 100005}, {100007, 100007}, {100008, 100008}, {200000, 200000}},
};
// First and last trigger of each stage's timeline.
const int kFirstTrigger[7] = {0, 85, 88, 90, 90, 90, 80};
const int kLastTrigger[7] = {0, 475, 480, 480, 470, 480, 480};

bool allowed(int stage, int code) {
    for (const CodeRange& r : kAllowed[stage])
        if (code >= r.lo && code <= r.hi) return true;
    return false;
}

int row_count(int stage) {
    const ScriptEntry* rows = stage_script(stage);
    int n = 0;
    while (n < kScriptRows && rows[n].code != 0) ++n;
    return n;
}

}  // namespace

TEST(StageTimeline, EveryStageIsSortedClosedAndUsesOnlyItsCodes) {
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const ScriptEntry* rows = stage_script(stage);
        ASSERT_NE(rows, nullptr);
        const int n = row_count(stage);
        ASSERT_LT(n, kScriptRows) << "the list must end with a code-0 row";
        ASSERT_GE(n, 3);
        EXPECT_EQ(rows[0].trigger, kFirstTrigger[stage]);
        EXPECT_EQ(rows[n - 1].trigger, kLastTrigger[stage]);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(allowed(stage, rows[i].code)) << "row " << i << " code " << rows[i].code;
            if (i > 0) {
                EXPECT_LE(rows[i - 1].trigger, rows[i].trigger) << "row " << i;
            }
            // Rows below the first reachable position would block the list for good.
            EXPECT_GE(rows[i].trigger * 8 - 640, 0) << "row " << i;
        }
        // The close: the boss music, then portrait 8 at (-92, 130) and the boss on the last trigger.
        const ScriptEntry& boss = rows[n - 1];
        const ScriptEntry& portrait = rows[n - 2];
        EXPECT_EQ(boss.code, 1);
        EXPECT_EQ(boss.param, 512);
        EXPECT_EQ(portrait.code, 100008);
        EXPECT_EQ(portrait.x, -92);
        EXPECT_EQ(portrait.y, 130);
        EXPECT_EQ(portrait.trigger, boss.trigger);
        int music = 0;
        for (int i = 0; i < n - 2; ++i) music += rows[i].code == 200000;
        EXPECT_EQ(music, 1);
        EXPECT_EQ(rows[n - 3].code, 200000) << "the music change comes right before the close";
    }
}

TEST(StageTimeline, StageOneKeepsItsShape) {
    const ScriptEntry* rows = stage_script(1);
    EXPECT_EQ(row_count(1), 254);
    // The opening portraits, then a file of divers from the right edge moving left.
    const ScriptEntry opening[] = {{100001, -100, -74, 0, 85}, {100004, 5, -74, 0, 85},
                                   {100005, -64, -103, 0, 85}, {106, 380, 200, 512, 90},
                                   {106, 380, 220, 512, 91},   {106, 380, 240, 512, 92}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].code, opening[i].code);
        EXPECT_EQ(rows[i].x, opening[i].x);
        EXPECT_EQ(rows[i].y, opening[i].y);
        EXPECT_EQ(rows[i].param, opening[i].param);
        EXPECT_EQ(rows[i].trigger, opening[i].trigger);
    }
    const int n = row_count(1);
    EXPECT_EQ(rows[n - 1].x, -158);
    EXPECT_EQ(rows[n - 1].y, 496);
    // Every listed code of the stage appears, gated reinforcements included.
    std::set<int> used;
    for (int i = 0; i < n; ++i) used.insert(rows[i].code);
    for (int code : {1, 3, 4, 5, 101, 104, 105, 106, 107, 108, 109, 111, 112, 1003, 1004, 1101,
                     1104, 1106, 1107, 100001, 100002, 100003, 100004, 100005, 100006, 100007,
                     100008, 200000})
        EXPECT_TRUE(used.count(code)) << code;
    // Enemy waves enter from the right edge heading left; pods come from the left.
    for (int i = 0; i < n; ++i) {
        const int code = rows[i].code % 1000;
        if (rows[i].code >= 101 && rows[i].code < 5000 && code > 100 && code != 109 && code != 111 &&
            code != 112) {
            EXPECT_EQ(rows[i].param, 512) << "row " << i;
        }
    }
}

TEST(StageTimeline, TheFinalStageOpensWithItsDirector) {
    const ScriptEntry& first = stage_script(6)[0];
    EXPECT_EQ(first.code, 5);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.param, 2);
    EXPECT_EQ(first.trigger, 80);
    EXPECT_EQ(stage_script(0), nullptr);
    EXPECT_EQ(stage_script(7), nullptr);
}

// Each stage boss starts where its fight expects it: its arrival is flown from that point
// (stage 2 climbs in from below, stage 3 drops in from above, stage 5 rises from below).
TEST(StageTimeline, EveryStageBossStartsWhereItsArrivalBegins) {
    const struct { int stage, x, y; } kBossStart[] = {
        {1, -158, 496}, {2, 300, 496}, {3, 280, -496}, {4, 480, 0}, {5, 280, 520}, {6, 448, 0},
    };
    for (const auto& want : kBossStart) {
        const ScriptEntry* rows = stage_script(want.stage);
        const ScriptEntry* boss = nullptr;
        for (int i = 0; i < kScriptRows && rows[i].code != kCodeEnd; ++i)
            if (rows[i].code == 1) boss = &rows[i];
        ASSERT_NE(boss, nullptr) << "stage " << want.stage;
        EXPECT_EQ(boss->x, want.x) << "stage " << want.stage;
        EXPECT_EQ(boss->y, want.y) << "stage " << want.stage;
        EXPECT_EQ(boss->param, 512) << "stage " << want.stage;
    }
}

TEST(StageTimeline, EveryStageHasItsRowCountAndUsesItsWholeCodeList) {
    const int rows_per_stage[7] = {0, 254, 168, 136, 227, 172, 220};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(row_count(stage), rows_per_stage[stage]);
        std::set<int> used;
        const ScriptEntry* rows = stage_script(stage);
        for (int i = 0; i < row_count(stage); ++i) used.insert(rows[i].code);
        for (const CodeRange& r : kAllowed[stage])
            for (int code = r.lo; code <= r.hi; ++code) {
                EXPECT_TRUE(used.count(code)) << code;
            }
    }
}

namespace {

// The code without its gate: 1..999 (boss-list records and enemies) or the marker and music codes.
int ungated(int code) {
    return code >= 1000 && code < 5000 ? code % 1000 : code;
}

// Where the behaviours expect each kind of row to enter, and what their parameter means.
struct EntryRule {
    int stage;   // 0: every stage
    int code;    // ungated code
    const char* what;
    bool (*ok)(const ScriptEntry&);
};
bool from_an_edge(const ScriptEntry& r) { return r.y <= -260 || r.y >= 260; }
const EntryRule kEntryRules[] = {
    {0, 109, "pods fly in from the left and name a partner or the offer",
     [](const ScriptEntry& r) {
         return r.x < 0 && ((r.param >= 0 && r.param <= 3) || (r.param >= 100 && r.param <= 102));
     }},
    {2, 117, "scattering cruisers come through the top or bottom edge and work within their band",
     [](const ScriptEntry& r) { return from_an_edge(r) && r.param > 0 && r.param < 240; }},
    {2, 114, "a corner-turning stream never uses heading 512, which has no turns",
     [](const ScriptEntry& r) { return r.param != 512 && r.param > 0 && r.param < 1024; }},
    {2, 10, "barges drop or rise into a lane of positive half-width",
     [](const ScriptEntry& r) { return from_an_edge(r) && r.param > 0 && r.param < 240; }},
    {3, 113, "armoured wagons climb out of the floor into their band",
     [](const ScriptEntry& r) { return r.y >= 260 && r.param > 0 && r.param < 240; }},
    {3, 119, "curling-flier streams take variant 0 or 1",
     [](const ScriptEntry& r) { return r.param == 0 || r.param == 1; }},
    {4, 13, "tankers lower from above or rise from below",
     [](const ScriptEntry& r) { return from_an_edge(r); }},
    {5, 13, "tankers lower from above or rise from below",
     [](const ScriptEntry& r) { return from_an_edge(r); }},
    {5, 5, "the long mid-boss backs in from the left",
     [](const ScriptEntry& r) { return r.x < -320 && r.param == 512; }},
    {6, 129, "launching cruisers come through the top or bottom edge",
     [](const ScriptEntry& r) { return from_an_edge(r); }},
    {6, 5, "opening directors take a crowd 1..5 or the fleet 6",
     [](const ScriptEntry& r) { return r.param >= 1 && r.param <= 6; }},
    {6, 116, "lane-holding chasers name their lane 1..3",
     [](const ScriptEntry& r) { return r.param >= 1 && r.param <= 3; }},
};
// Enemy types whose parameter is not a heading; every other enemy enters at the right edge
// heading left.
bool enters_from_the_right(int stage, int code) {
    switch (code) {
    case 109: return false;
    case 113: case 119: return stage != 3;
    case 114: case 117: return stage != 2;
    case 116: return stage != 6;
    case 129: return stage != 6;
    default: return true;
    }
}

}  // namespace

TEST(StageTimeline, RowsEnterWhereTheirBehavioursExpect) {
    for (int stage = 2; stage <= 6; ++stage) {
        const ScriptEntry* rows = stage_script(stage);
        for (int i = 0; i < row_count(stage); ++i) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " row " << i);
            const ScriptEntry& r = rows[i];
            const int code = ungated(r.code);
            for (const EntryRule& rule : kEntryRules)
                if ((rule.stage == 0 || rule.stage == stage) && rule.code == code) {
                    EXPECT_TRUE(rule.ok(r)) << rule.what;
                }
            if (code > 100 && code < 1000 && enters_from_the_right(stage, code)) {
                EXPECT_EQ(r.x, 380);
                EXPECT_EQ(r.param, 512);
            }
        }
    }
}

TEST(StageTimeline, LaneRowsSitInTheLaneTheirGateGuards) {
    // A gated lane holder fills the lane its gate guards: gate 1 the upper lane (above -60),
    // gate 2 the middle, gate 3 the lower (below 60); on the final stage it also names that lane.
    for (int stage : {2, 3, 6}) {
        const ScriptEntry* rows = stage_script(stage);
        for (int i = 0; i < row_count(stage); ++i) {
            const ScriptEntry& r = rows[i];
            if (r.code < 1000 || r.code >= 4000 || r.code % 1000 != 116) continue;
            SCOPED_TRACE(testing::Message() << "stage " << stage << " row " << i);
            const int gate = r.code / 1000;
            const int lane = r.y < -60 ? 1 : r.y <= 60 ? 2 : 3;
            EXPECT_EQ(lane, gate);
            if (stage == 6) {
                EXPECT_EQ(r.param, gate);
            }
        }
    }
}

TEST(StageTimeline, NoTwoRowsSpawnTheSameThingOnTheSameSpot) {
    for (int stage = 1; stage <= 6; ++stage) {
        const ScriptEntry* rows = stage_script(stage);
        std::set<std::vector<int>> seen;
        for (int i = 0; i < row_count(stage); ++i) {
            const ScriptEntry& r = rows[i];
            EXPECT_TRUE(seen.insert({ungated(r.code), r.x, r.y, r.trigger}).second)
                << "stage " << stage << " row " << i << " repeats an earlier row";
        }
    }
}

TEST(StageColumns, BackgroundLayersLoopOrEnd) {
    const int far_loops[7] = {0, 6, 2, 3, 3, 3, 0};
    const int near_loops[7] = {0, 8, 4, 6, 6, 6, 0};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const BackgroundLayer* layers[2] = {&far_layer(stage), &near_layer(stage)};
        const int counts[2] = {kFarColumns, kNearColumns};
        const int starts[2] = {14, 48};
        const int loops[2] = {far_loops[stage], near_loops[stage]};
        const int tile_limit[2] = {9, 37};
        for (int l = 0; l < 2; ++l) {
            const BackgroundLayer& layer = *layers[l];
            EXPECT_EQ(layer.column_count, counts[l]);
            EXPECT_EQ(layer.loop_start, starts[l]);
            EXPECT_EQ(layer.loop_length, loops[l]);
            // Every column the scroll can reach names a code with tiles, or the end. Indices at
            // or past the loop start wrap back, so a looping layer shows columns below it only.
            const int reach = loops[l] > 0 ? starts[l] : counts[l];
            bool ended = false;
            for (int i = 0; i < reach && !ended; ++i) {
                const int32_t code = layer.codes[i];
                if (code == kColumnEnd) {
                    ended = true;
                    break;
                }
                ASSERT_GT(code, 0) << "column " << i;
                ASSERT_LT(code, layer.code_count) << "column " << i;
                for (int r = 0; r < layer.rows; ++r) {
                    EXPECT_GE(layer.tiles[code][r], 0);
                    EXPECT_LE(layer.tiles[code][r], tile_limit[l]);
                }
            }
            // Only the final stage runs out of background, and it must stop after its boss arrives.
            EXPECT_EQ(ended, stage == 6);
        }
    }
    // The final stage's near end column stops the scroll after the boss row (480) is reached.
    const BackgroundLayer& near6 = near_layer(6);
    int end = 0;
    while (near6.codes[end] != kColumnEnd) ++end;
    EXPECT_GT((end - 8) * 80, 480 * 8 - 640);
    // Wrapping subtracts the length while at or past the start: the loop is the stretch
    // just before the start.
    const struct {
        int32_t index, start, length, want;
    } wraps[] = {{47, 48, 8, 47}, {48, 48, 8, 40}, {55, 48, 8, 47}, {56, 48, 8, 40},
                 {57, 56, 8, 49}, {90, 48, 0, 90}, {14, 14, 6, 8}, {15, 14, 2, 13}};
    for (const auto& w : wraps) EXPECT_EQ(wrap_column(w.index, w.start, w.length), w.want) << w.index;
}

TEST(StageColumns, SceneryTablesEndAtTheirLoopStart) {
    const int loops[7] = {0, 8, 4, 4, 4, 4, 0};
    const int ends[7] = {0, 56, 48, 48, 48, 48, 48};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const SceneryColumns& t = scenery_columns(stage);
        EXPECT_EQ(t.loop_length, loops[stage]);
        EXPECT_EQ(t.values[ends[stage]], 10000);
        for (int i = ends[stage] + 1; i < kSceneryColumns; ++i) EXPECT_EQ(t.values[i], 0);
        for (int i = 0; i < ends[stage]; ++i) {
            const int32_t v = t.values[i];
            if (v != 0) {
                EXPECT_GT(scenery_pattern(stage, v).count, 0) << "column " << i;
            }
        }
    }
    EXPECT_EQ(scenery_pattern(6, 3).count, 59);
    EXPECT_EQ(scenery_pattern(1, 2).count, 0);
}
