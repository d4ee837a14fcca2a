// What the stage's own files share: the level-data tables and a few helpers.
#pragma once
#include <cstdint>

// ---- Timelines -------------------------------------------------------------------------------
// One spawn per row. x, y in pixels from the screen centre; param is the spawned object's angle
// or behaviour parameter; trigger in steps of 8 pixels of scroll.
struct ScriptEntry {
    int32_t code, x, y, param, trigger;
};
constexpr int kScriptRows = 300;          // rows per stage; the list ends at the first code 0

// Code ranges of a row.
constexpr int32_t kCodeEnd = 0;
constexpr int32_t kCodeNothing = 100;
constexpr int32_t kCodeEnemyBase = 100;   // 101..999: enemy type code - 100
constexpr int32_t kCodeGateBase = 1000;   // 1000..4999: gated by spawn_gate[code / 1000 - 1]
constexpr int32_t kCodeMarkerBase = 100000;
constexpr int32_t kCodeMusicChange = 200000;

// The timeline of a stage 1..6 (kScriptRows rows), nullptr for any other stage.
const ScriptEntry* stage_script(int stage);

// ---- Background columns ----------------------------------------------------------------------
constexpr int kFarColumns = 25;           // 160-pixel columns of three tiles
constexpr int kNearColumns = 80;          // 80-pixel columns of six tiles
constexpr int kFarRows = 3;
constexpr int kNearRows = 6;
constexpr int32_t kColumnEnd = 10000;     // the background's last column: the scroll stops there
constexpr int kBackgroundLoopStartFar = 14;
constexpr int kBackgroundLoopStartNear = 48;

struct BackgroundLayer {
    const int32_t* codes;                 // column -> code (kColumnEnd = the end)
    int column_count;
    const int8_t (*tiles)[kNearRows];     // code -> tile numbers top to bottom, 0 = none, n = tile n - 1
    int code_count;
    int rows;
    int loop_start;
    int loop_length;                      // 0 = no loop
};
const BackgroundLayer& far_layer(int stage);
const BackgroundLayer& near_layer(int stage);
// Wraps a column index back into the loop, as the layers and the scenery columns do.
int32_t wrap_column(int32_t index, int loop_start, int loop_length);

// ---- Scenery columns -------------------------------------------------------------------------
constexpr int kSceneryColumns = 80;
struct SceneryColumns {
    int32_t values[kSceneryColumns];      // column -> pattern value (0 and 10000 place nothing)
    int loop_start;
    int loop_length;
};
const SceneryColumns& scenery_columns(int stage);

// One piece of a pattern: x = (column centre + dx - 320) px, or a fixed x when fixed is set.
struct ScenePiece {
    int16_t dx, y, kind;
    int16_t fixed;                        // 1: dx is the x in pixels from the centre
};
struct ScenePattern {
    const ScenePiece* pieces;
    int count;
};
// The pieces of pattern `value` on `stage`; count 0 when the value places nothing.
ScenePattern scenery_pattern(int stage, int32_t value);

// ---- Internal operations shared between the stage's files ------------------------------------
void reset_stage_values(int stage);       // everything start_stage resets, without media calls
// Drawing only reads the game; every change of state is made by the frame's rules below.
void draw_background();
void draw_stage_title();
// "REPLAY" and "TRAINER" with its hits over everything else of the stage picture (the title card
// and the tally too); nothing in a normal play.
void draw_play_kind();
void draw_docking_cutin();
void draw_clear_tally(int32_t shown_counter);
void stop_scroll_at_background_end();   // the final stage stops where its background ends
void step_docking_cutin();              // one step of the cut-in's slides and flashes
void fade_white_flash();
void update_clear_tally();              // one tally frame: awards, repairs, skip
