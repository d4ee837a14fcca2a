// Background and scenery column tables: which tiles and which pieces each column of a stage
// shows as the stage scrolls past. Stages 1..5 loop their last stretch; the final stage ends.
#include <cstddef>

#include "core/game_session.h"
#include "stage/stage_internal.h"

namespace {

// ---- Far layer: 160-pixel columns of three tiles (rows at y 0, 160, 320) ----
// A code names a tile triple; tile n is far tile n - 1 of the stage's sheet, 0 = none.
// Stage 1: full-height skyline columns.
const int8_t kFarTiles1[][kNearRows] = {
    {0, 0, 0},
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {4, 0, 0},
    {5, 0, 0},
};
// Each entry is an index into kFarTiles1, so it must stay below that table's six rows. The 14
// filled columns cover 14 * 160 = 2240 pixels; columns 14 to 24 hold 0, the empty row. 14 is also
// kBackgroundLoopStartFar, so the filled codes end exactly where the loop start is set. Moving one
// without the other would bring empty columns into view or leave filled ones out.
const int32_t kFarCodes1[kFarColumns] = {
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 2: an evening sky with cloud banks over the mesas and the dunes. The top row covers
// the fixed sky strip (far tile 1) with drifting clouds.
const int8_t kFarTiles2[][kNearRows] = {
    {0, 0, 0},
    {6, 2, 3},
    {7, 4, 5},
    {8, 2, 9},
    {7, 4, 3},
};
// Codes 2 and 4 share their top and middle tiles and differ only in the bottom one (5 or 3), so
// the four-column cycle repeats less visibly than its few tiles suggest. The last two codes before
// the loop start, 1 and 2, match this stage's loop length of 2.
const int32_t kFarCodes2[kFarColumns] = {
    1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 3: cavern: top row 1..3, middle 4..6, bottom 7..9.
const int8_t kFarTiles3[][kNearRows] = {
    {0, 0, 0},
    {1, 4, 7},
    {2, 5, 8},
    {3, 6, 9},
    {1, 5, 9},
    {3, 5, 7},
};
// Codes 4 and 5 bring in no new tiles: 4 takes its top from code 1, its middle from code 2 and its
// bottom from code 3. Nine tiles thus give a cycle of five different columns.
const int32_t kFarCodes3[kFarColumns] = {
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 4: desert: sky 1..3, dunes 4..6, horizon 7..9.
const int8_t kFarTiles4[][kNearRows] = {
    {0, 0, 0},
    {1, 4, 7},
    {2, 5, 8},
    {3, 6, 9},
    {2, 4, 9},
    {1, 6, 8},
};
// The codes run in the same order as in stage 3, but they index kFarTiles4, so a code means
// something only together with its own stage's tile table.
const int32_t kFarCodes4[kFarColumns] = {
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 5: fortress towers below the fixed backdrop (far tiles 1, 2).
const int8_t kFarTiles5[][kNearRows] = {
    {0, 0, 0},
    {0, 3, 4},
    {0, 5, 6},
    {0, 7, 8},
    {0, 9, 3},
};
// Every row of kFarTiles5 has 0 on top, which leaves the upper 160 pixels of this layer empty in
// each column.
const int32_t kFarCodes5[kFarColumns] = {
    1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 6: space and the enemy fortress. Tile 7, the small beacon piece, fills only a quarter
// of its slot, so no column uses it: a column with it would show the void around it.
const int8_t kFarTiles6[][kNearRows] = {
    {0, 0, 0},
    {1, 4, 8},
    {2, 5, 9},
    {3, 6, 1},
    {8, 5, 9},
};
// The 10000 in column 15 is kColumnEnd, a marker and not an index: kFarTiles6 has only five rows,
// so it must be tested for before any tile lookup. It puts the end at 15 * 160 = 2400 pixels. It
// may lie past the loop start of 14 because this stage's loop length is 0.
const int32_t kFarCodes6[kFarColumns] = {
    1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// ---- Near layer: 80-pixel columns of six tiles (rows at y 0, 80, ..., 400) ----
// Stage 1: city streets.
const int8_t kNearTiles1[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 4},
    {0, 0, 0, 0, 2, 5},
    {0, 0, 0, 19, 3, 6},
    {0, 0, 0, 0, 1, 5},
    {0, 0, 0, 20, 2, 4},
    {0, 0, 0, 0, 3, 5},
    {0, 0, 0, 21, 1, 6},
    {0, 0, 0, 0, 2, 6},
};
// Six runs of codes 1 to 8 fill columns 0 to 47, which is 48 * 80 = 3840 pixels. The loop length
// of 8 equals one full run, so a jump by that length lands on the same code and shows no seam.
const int32_t kNearCodes1[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 2: cloud decks with floating platforms.
const int8_t kNearTiles2[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 3},
    {0, 0, 16, 0, 0, 1},
    {0, 0, 17, 0, 0, 2},
    {0, 0, 18, 0, 0, 3},
    {0, 0, 0, 0, 19, 1},
    {0, 0, 0, 0, 0, 2},
};
// The last eight columns, 40 to 47, use only codes 1, 2 and 3, so the tiles 16 to 19 above the
// bottom row no longer appear there. They read 1, 2, 3, 2 twice, which fits the loop length of 4.
const int32_t kNearCodes2[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 2, 1, 2, 3, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 3: cavern ceiling and floor with pillars.
const int8_t kNearTiles3[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {10, 7, 0, 0, 1, 4},
    {11, 8, 0, 0, 2, 5},
    {12, 9, 0, 0, 3, 6},
    {10, 13, 14, 15, 1, 4},
    {11, 8, 0, 0, 22, 5},
    {12, 9, 0, 0, 23, 6},
    {10, 7, 0, 19, 2, 4},
    {11, 9, 0, 0, 3, 5},
};
// Code 4 is the one column with a tile in all six rows. It last appears in column 35, and the six
// columns before the loop start (1, 2, 3, 7, 8, 2) leave a gap between ceiling and floor. Keep
// that in mind when editing columns 42 to 47, since they are the stretch a loop length of 6 spans.
const int32_t kNearCodes3[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 1, 2, 3, 7, 8, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 4: sand and rock.
const int8_t kNearTiles4[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 4},
    {0, 0, 0, 0, 2, 5},
    {0, 0, 0, 22, 3, 6},
    {0, 0, 0, 24, 1, 4},
    {0, 0, 0, 23, 2, 5},
    {0, 0, 0, 0, 3, 6},
    {0, 0, 0, 20, 1, 5},
    {0, 0, 0, 0, 2, 4},
};
// The closing columns skip codes 3, 4 and 5, so tiles 22, 24 and 23 are not part of the last six
// columns; of the taller columns only code 7, with tile 20, remains.
const int32_t kNearCodes4[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 1, 2, 6, 7, 8, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 5: fortress deck and ceiling.
const int8_t kNearTiles5[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {10, 7, 0, 0, 1, 4},
    {11, 8, 0, 0, 2, 5},
    {12, 9, 0, 0, 3, 6},
    {10, 7, 16, 0, 1, 4},
    {11, 8, 17, 0, 2, 5},
    {12, 9, 18, 0, 3, 6},
    {10, 8, 0, 21, 1, 5},
    {11, 9, 0, 0, 2, 6},
};
// Codes 4 to 6 repeat codes 1 to 3 with one more tile in the third row (16, 17 or 18). They are
// left out of columns 40 to 47.
const int32_t kNearCodes5[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 1, 2, 3, 7, 8, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Stage 6: fortress hull plates.
const int8_t kNearTiles6[][kNearRows] = {
    {0, 0, 0, 0, 0, 0},
    {10, 7, 0, 0, 1, 4},
    {11, 8, 0, 0, 2, 5},
    {12, 9, 0, 0, 3, 6},
    {10, 13, 14, 15, 1, 4},
    {11, 8, 0, 0, 19, 5},
    {12, 9, 0, 0, 3, 6},
    {10, 7, 0, 0, 20, 4},
    {11, 9, 0, 0, 2, 5},
};
// The end marker stands in column 50, two columns past kBackgroundLoopStartNear, and works there
// because the loop length is 0. The near layer therefore ends at 50 * 80 = 4000 pixels, while the
// far one ends at 2400 of its own pixels.
const int32_t kNearCodes6[kNearColumns] = {
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// The row count is deduced from the array type, so adding a row to a tile table updates code_count
// by itself, and passing a bare pointer does not compile. Far tables match too because they are
// declared kNearRows wide: a triple such as {1, 4, 7} is stored as 1, 4, 7, 0, 0, 0. That lets
// both layers share one pointer type, with the rows field telling how many entries count.
template <std::size_t N>
constexpr int count_of(const int8_t (&)[N][kNearRows]) { return static_cast<int>(N); }

// Indexed by stage number, with entry 0 as the empty layer for any other stage. The last value is
// the loop length in columns, so stage 1 loops over 6 * 160 = 960 pixels and stage 6 not at all.
// If kStageCount grew without a new row here, the added entry would be zero-filled, with null
// pointers and no columns.
const BackgroundLayer kFarLayers[kStageCount + 1] = {
    {nullptr, 0, nullptr, 0, kFarRows, kBackgroundLoopStartFar, 0},
    {kFarCodes1, kFarColumns, kFarTiles1, count_of(kFarTiles1), kFarRows, kBackgroundLoopStartFar, 6},
    {kFarCodes2, kFarColumns, kFarTiles2, count_of(kFarTiles2), kFarRows, kBackgroundLoopStartFar, 2},
    {kFarCodes3, kFarColumns, kFarTiles3, count_of(kFarTiles3), kFarRows, kBackgroundLoopStartFar, 3},
    {kFarCodes4, kFarColumns, kFarTiles4, count_of(kFarTiles4), kFarRows, kBackgroundLoopStartFar, 3},
    {kFarCodes5, kFarColumns, kFarTiles5, count_of(kFarTiles5), kFarRows, kBackgroundLoopStartFar, 3},
    {kFarCodes6, kFarColumns, kFarTiles6, count_of(kFarTiles6), kFarRows, kBackgroundLoopStartFar, 0},
};
// Loop lengths count 80-pixel columns here: 8 is 640 pixels, 4 is 320 and 6 is 480. They are
// independent of the far layer's lengths, so the two layers need not repeat together.
const BackgroundLayer kNearLayers[kStageCount + 1] = {
    {nullptr, 0, nullptr, 0, kNearRows, kBackgroundLoopStartNear, 0},
    {kNearCodes1, kNearColumns, kNearTiles1, count_of(kNearTiles1), kNearRows, kBackgroundLoopStartNear, 8},
    {kNearCodes2, kNearColumns, kNearTiles2, count_of(kNearTiles2), kNearRows, kBackgroundLoopStartNear, 4},
    {kNearCodes3, kNearColumns, kNearTiles3, count_of(kNearTiles3), kNearRows, kBackgroundLoopStartNear, 6},
    {kNearCodes4, kNearColumns, kNearTiles4, count_of(kNearTiles4), kNearRows, kBackgroundLoopStartNear, 6},
    {kNearCodes5, kNearColumns, kNearTiles5, count_of(kNearTiles5), kNearRows, kBackgroundLoopStartNear, 6},
    {kNearCodes6, kNearColumns, kNearTiles6, count_of(kNearTiles6), kNearRows, kBackgroundLoopStartNear, 0},
};

// ---- Scenery columns: a pattern value per 80-pixel column ----
const SceneryColumns kSceneryTables[kStageCount + 1] = {
    {{}, 0, 0},
    // stage 1: buildings and towers; 16 is the wreck waiting for the boss
    {{
        1, 0, 3, 0, 5, 0, 7, 0, 9, 11, 13, 15, 1, 3, 5, 7,
        9, 11, 13, 15, 1, 3, 5, 7, 9, 11, 13, 15, 1, 3, 5, 7,
        9, 11, 13, 15, 1, 3, 5, 7, 9, 11, 13, 15, 1, 0, 16, 16,
        16, 11, 16, 15, 16, 3, 16, 7, 10000, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 56, 8},
    // stage 2: hangars on the cloud decks
    {{
        1, 0, 0, 0, 4, 0, 0, 0, 1, 2, 2, 4, 1, 2, 2, 4,
        1, 2, 2, 4, 1, 2, 3, 2, 4, 1, 2, 3, 2, 4, 1, 2,
        3, 2, 4, 1, 2, 2, 3, 2, 2, 2, 3, 2, 2, 2, 3, 2,
        10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 48, 4},
    // stage 3: rock pillars
    {{
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3,
        4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3,
        10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 48, 4},
    // stage 4: the dune base, the radar and the convoy
    {{
        1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 48, 4},
    // stage 5: fortress gun houses
    {{
        1, 0, 0, 0, 2, 0, 0, 0, 3, 1, 2, 3, 1, 2, 3, 1,
        2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 48, 4},
    // stage 6: hull structures, then the lattice wall (3)
    {{
        1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    }, 48, 0},
};

// ---- Scenery patterns: (dx from the column's centre, y, kind), pixels ----
const ScenePiece kPattern1_1[] = {{40, 204, 1, 0}};
// A pattern may reach beyond its own column: the second piece sits 100 pixels from the column's
// centre, which is already over the next 80-pixel column.
const ScenePiece kPattern1_3[] = {{0, 204, 3, 0}, {100, 204, 5, 0}};
const ScenePiece kPattern1_5[] = {{40, 204, 7, 0}};
const ScenePiece kPattern1_7[] = {{0, 204, 9, 0}, {100, 204, 11, 0}};
const ScenePiece kPattern1_9[] = {{0, 204, 13, 0}, {90, 204, 15, 0}};
// Same content as pattern 1, under its own value so that it can be changed separately.
const ScenePiece kPattern1_11[] = {{40, 204, 1, 0}};
const ScenePiece kPattern1_13[] = {{0, 204, 3, 0}, {100, 204, 9, 0}};
const ScenePiece kPattern1_15[] = {{40, 204, 5, 0}};
const ScenePiece kPattern1_16[] = {{40, 204, 19, 0}};
// Two pieces 160 pixels apart, exactly two columns. A piece at dx 200 therefore shares its x with
// a piece at dx 40 placed by the column two further on.
const ScenePiece kPattern2_1[] = {{40, 210, 1, 0}, {200, 210, 2, 0}};
const ScenePiece kPattern2_2[] = {{40, 210, 2, 0}, {200, 210, 4, 0}};
// Identical to pattern 2, so swapping values 2 and 3 in the stage 2 table changes nothing on
// screen.
const ScenePiece kPattern2_3[] = {{40, 210, 2, 0}, {200, 210, 4, 0}};
const ScenePiece kPattern2_4[] = {{40, 210, 3, 0}};
// The four stage 3 patterns share one position and differ only in kind. The table uses 1 and 2
// once each, in columns 19 and 20, and then alternates 3 and 4.
const ScenePiece kPattern3_1[] = {{40, 152, 1, 0}};
const ScenePiece kPattern3_2[] = {{40, 152, 2, 0}};
const ScenePiece kPattern3_3[] = {{40, 152, 3, 0}};
const ScenePiece kPattern3_4[] = {{40, 152, 4, 0}};
// Patterns 1, 2 and 3 taken in turn give the kinds 1, 2, 3, 1, 2, 3. In columns 0, 4 and 8 they
// form an even row: the pieces lie at 40, 200, 360, 520, 680 and 840 pixels from the centre of
// column 0.
const ScenePiece kPattern5_1[] = {{40, 205, 1, 0}, {200, 205, 2, 0}};
const ScenePiece kPattern5_2[] = {{40, 205, 3, 0}, {200, 205, 1, 0}};
const ScenePiece kPattern5_3[] = {{40, 205, 2, 0}, {200, 205, 3, 0}};
// Three pieces span four columns (40 to 360). The table places this value once, in column 30, and
// leaves columns 31 to 47 empty after it.
const ScenePiece kPattern5_4[] = {{40, 205, 4, 0}, {200, 205, 5, 0}, {360, 205, 6, 0}};
const ScenePiece kPattern6_1[] = {{40, 244, 1, 0}, {200, 244, 2, 0}};
const ScenePiece kPattern6_2[] = {{40, 244, 3, 0}, {200, 244, 4, 0}};
// Stage 4 places its pieces at fixed x positions.
const ScenePiece kPattern4_1[] = {{-120, 134, 1, 1}};
// The last member is 0, so 60 is an offset from the column's centre and not a screen position as
// in the two patterns around it.
const ScenePiece kPattern4_2[] = {{60, 0, 2, 0}};
// The left screen edge is at -320, so -440 starts the piece 120 pixels outside the picture.
const ScenePiece kPattern4_3[] = {{-440, 0, 3, 1}};   // the convoy enters at the left and drives right
// The final stage's lattice wall, column by column from the left.
const ScenePiece kPattern6_3[] = {
    {80, -200, 21, 0}, {40, -120, 25, 0}, {80, -40, 29, 0}, {40, 40, 33, 0}, {80, 120, 21, 0},
    {160, -200, 29, 0}, {120, -120, 33, 0}, {160, -40, 21, 0}, {120, 40, 25, 0}, {160, 120, 29, 0}, {120, 200, 33, 0},
    {240, -200, 21, 0}, {200, -120, 25, 0}, {240, -40, 29, 0}, {200, 40, 33, 0}, {240, 120, 21, 0}, {200, 200, 29, 0},
    {320, -200, 25, 0}, {280, -120, 33, 0}, {320, -40, 21, 0}, {280, 40, 29, 0}, {320, 120, 33, 0}, {280, 200, 21, 0},
    {400, -200, 29, 0}, {360, -120, 33, 0}, {400, -40, 21, 0}, {360, 40, 25, 0}, {400, 120, 29, 0}, {360, 200, 33, 0},
    {480, -200, 21, 0}, {440, -120, 25, 0}, {480, -40, 29, 0}, {440, 40, 33, 0}, {480, 120, 21, 0}, {440, 200, 25, 0},
    {560, -200, 25, 0}, {520, -120, 33, 0}, {560, -40, 21, 0}, {520, 40, 29, 0}, {560, 120, 33, 0}, {520, 200, 21, 0},
    {640, -200, 29, 0}, {600, -120, 33, 0}, {640, -40, 21, 0}, {600, 40, 25, 0}, {640, 120, 29, 0}, {600, 200, 33, 0},
    {720, -200, 21, 0}, {680, -120, 25, 0}, {720, -40, 29, 0}, {680, 40, 33, 0}, {720, 120, 21, 0}, {680, 200, 29, 0},
    {800, -200, 21, 0}, {760, -120, 25, 0}, {800, -40, 29, 0}, {760, 40, 33, 0}, {800, 120, 21, 0}, {760, 200, 25, 0},
};

// Wraps a piece array as pointer and length without copying it; kPattern5_4, for example, gives a
// count of 3. The array must outlive the result, which holds for the namespace-level tables here
// but would not for a local array.
template <std::size_t N>
constexpr ScenePattern pattern(const ScenePiece (&pieces)[N]) { return {pieces, static_cast<int>(N)}; }

}  // namespace

// A stage outside 1 to kStageCount, such as 0 or -1, gets entry 0 and not an out-of-range read.
// That entry has null codes and a column_count of 0, so check the count before reading a column.
// The reference points at a constant table and stays valid for the whole run.
const BackgroundLayer& far_layer(int stage) { return kFarLayers[stage >= 1 && stage <= kStageCount ? stage : 0]; }
const BackgroundLayer& near_layer(int stage) { return kNearLayers[stage >= 1 && stage <= kStageCount ? stage : 0]; }
// The scenery keeps its own loop, separate from the near layer's: in stage 1 it starts at column
// 56, not 48. In each stage's table the value 10000 stands exactly at loop_start, so the two must
// be moved together.
const SceneryColumns& scenery_columns(int stage) {
    return kSceneryTables[stage >= 1 && stage <= kStageCount ? stage : 0];
}

// Values are local to a stage: 1 selects a different pattern in each of them. A value added to a
// column table needs a case here as well, or it silently places nothing. Callers can loop from 0
// to count without a null check, because a null pointer comes only with count 0.
ScenePattern scenery_pattern(int stage, int32_t value) {
    switch (stage) {
        case 1:
            // Stage 1 uses the odd values 1 to 15 and then 16; an even value below 16 ends in the
            // default.
            switch (value) {
                case 1: return pattern(kPattern1_1);
                case 3: return pattern(kPattern1_3);
                case 5: return pattern(kPattern1_5);
                case 7: return pattern(kPattern1_7);
                case 9: return pattern(kPattern1_9);
                case 11: return pattern(kPattern1_11);
                case 13: return pattern(kPattern1_13);
                case 15: return pattern(kPattern1_15);
                case 16: return pattern(kPattern1_16);
                // Catches the empty column value 0 and the end value 10000 along with unknown
                // ones, so neither needs a test before the call.
                default: return {nullptr, 0};
            }
        case 2:
            switch (value) {
                case 1: return pattern(kPattern2_1);
                case 2: return pattern(kPattern2_2);
                case 3: return pattern(kPattern2_3);
                case 4: return pattern(kPattern2_4);
                default: return {nullptr, 0};
            }
        case 3:
            switch (value) {
                case 1: return pattern(kPattern3_1);
                case 2: return pattern(kPattern3_2);
                case 3: return pattern(kPattern3_3);
                case 4: return pattern(kPattern3_4);
                default: return {nullptr, 0};
            }
        case 4:
            switch (value) {
                case 1: return pattern(kPattern4_1);
                case 2: return pattern(kPattern4_2);
                case 3: return pattern(kPattern4_3);
                default: return {nullptr, 0};
            }
        case 5:
            switch (value) {
                case 1: return pattern(kPattern5_1);
                case 2: return pattern(kPattern5_2);
                case 3: return pattern(kPattern5_3);
                case 4: return pattern(kPattern5_4);
                default: return {nullptr, 0};
            }
        case 6:
            switch (value) {
                case 1: return pattern(kPattern6_1);
                case 2: return pattern(kPattern6_2);
                // This single value yields the whole wall of 59 pieces, five in the first group
                // and six in each of the nine after it. Their dx runs from 40 to 800, wider than
                // the 640-pixel screen, and every second row is shifted by 40 pixels. The table
                // has it once, in column 29, with zeros up to column 47; a second 3 close by would
                // lay another full wall over the first.
                case 3: return pattern(kPattern6_3);
                default: return {nullptr, 0};
            }
        // Covers stage numbers without patterns, matching the empty entry 0 that scenery_columns
        // gives for them.
        default: return {nullptr, 0};
    }
}
