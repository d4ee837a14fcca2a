// Where every picture sits in its sheet: one table shared by the asset baker (which paints
// each cell) and the game (which cuts each sheet into numbered frame handles), so the two can
// never disagree. Pure data: no media calls here.
#pragma once
#include <cstdint>

// Frame tables: fixed arrays of image handles that the draw code indexes.
// Capacities are in kFrameTableCapacity (sheet_layout.cpp).
enum FrameTable : int {
    // common sheets, loaded once at start-up
    FT_SHIP_PARTS,        // jiki: 3 rows of 5 ship cells, then 4 small cells
    FT_SHIP,              // jiki2: 20 ship cells (two columns)
    FT_CHARGE_GLOW,       // jiki2
    FT_AURA,              // jiki2: 4 cells
    FT_INSTRUCTION,       // jiki2
    FT_PARTNER,           // jiki2: 5 partner cells of 96 x 71
    FT_PARTNER_SMALL,     // jiki2: 4 cells of 37 x 71
    FT_PARTNER_PORTRAIT,  // jiki2: 5 of 60 x 62, then 3 of 49 x 62
    FT_FACE_PORTRAIT,     // face: 5 portraits 197 x 297
    FT_MARKER,            // face + stage art: 4 entries per marker type
    FT_POPUP_BIG,         // effect: 3 colours x 10 digits (colour * 10 + digit)
    FT_POPUP_SMALL,       // effect: 3 colours x 10 digits
    FT_POPUP_TIMES_BIG,   // effect: 3 colours
    FT_POPUP_TIMES_SMALL, // effect: 3 colours
    FT_FLASH,             // effect: 8 cells 22 x 22
    FT_STATUS,            // effect: status display cells
    FT_FIRE,              // Fire: 2 cells
    FT_BAKU1, FT_BAKU2, FT_BAKU3, FT_BAKU4, FT_BAKU5, FT_BAKU6, FT_ROCKBAKU,
    FT_DOCKING,           // dokking: 4 quarters
    FT_ENEMY_COMMON,      // teki
    FT_ENEMY_SHOT,        // tama_01, tama_02
    FT_PLAYER_SHOT,       // 16 frames per player shot type
    FT_TITLE,             // titleback: loading and menu cells
    FT_FONT,              // font: 128 ASCII cells 18 x 13
    FT_LABEL,             // font: menu label cells
    FT_PANEL,             // kakunou
    FT_SUBTITLE,          // subtitle: 6 strips
    FT_STAGE_NUM,         // stagenum: title cells and digits
    // per-stage sheets, cut by the stage loader
    FT_FAR_TILE,          // 9
    FT_NEAR_TILE,         // 37
    FT_SCENERY,           // 40
    FT_ENEMY,             // 34 types x 16
    FT_BOSS,              // 31 types x 16
    FT_BOSS_PART,         // 17 types x 16
    FT_STAGE_EXTRA,       // per-stage details of enemies and bosses
    FT_LOADING,           // loading pictures of stages 2..5
    // scene pictures, cut while their scene runs
    FT_LOGO,              // titlelogo: 3 logo frames, 3 small frames, 5 picture pieces
    FT_DIALOGUE_FACE,     // face2: 5 portraits 210 x 317 (by partner)
    FT_NAME_PLATE,        // face2: 5 name plates 177 x 37 (by partner)
    FT_DIALOGUE_TEXT,     // mesH/mesR/mesN/mesT/mesD: text strips 640 x 116, strip k at y = 117 k
    FT_SCORE_CHARA,       // scorechala: 5 character pictures (by partner)
    FT_ENDING_CAPTION,    // tkend2: the 395 x 96 caption
    FT_COUNT
};

extern const int kFrameTableCapacity[FT_COUNT];

enum ImageFormat : uint8_t { FORMAT_PNG = 0, FORMAT_JPEG = 1 };

// One cutting rule: `count` cells of w x h into table entries first.., cell k at
// (x0 + (k % per_row) * step_x, y0 + (k / per_row) * step_y). per_row 0 means all in one row.
struct CellRule {
    FrameTable table;
    int first;
    int count;
    int x0, y0, w, h;
    int step_x, step_y;
    int per_row;
};

// Which sheets a load brings in: common ones at start-up, per stage ones by the stage loader,
// scene pictures by their scene.
enum SheetGroup : uint8_t { SHEET_COMMON = 0, SHEET_STAGE = 1, SHEET_SCENE = 2 };

struct SheetLayout {
    const char* file;         // "data/jiki.dat"
    int width, height;        // the baked picture's size
    ImageFormat format;
    SheetGroup group;
    int stage_mask;           // SHEET_STAGE: bit n set when stage n uses this sheet
    const CellRule* rules;
    int rule_count;
};

extern const SheetLayout kSheets[];
extern const int kSheetCount;
// nullptr when the file is not in the table.
const SheetLayout* find_sheet(const char* file);

// ---------------------------------------------------------------------------------------------
// Index guide: what each entry of a table shows. Draw code indexes by these rules.
//
// FT_SHIP          set * 10 + bank_row * 2 + column. Set 0 normal, set 1 while a punch flies.
//                  bank_row 0..4 (type -20, -19..-11, -10..10, 11..19, 20), column 0..1.
// FT_SHIP_PARTS    partners rocket, needle, thunder (kind 1..3): (kind - 1) * 5 + bank_row,
//                  97 x 71, drawn at (sx - 67, sy - 36). Entries 15..18: the pod label of
//                  partner kind 0..3 carried (80 x 30).
// FT_PARTNER       the drill (kind 4): bank_row 0..4, 96 x 71, drawn at (sx - 18, sy - 36).
// FT_PARTNER_SMALL 0..3 the drill's spinning tip (37 x 71).
// FT_PARTNER_PORTRAIT 0..4 by partner kind (0 = the pilot alone), 60 x 62 (also the pod
//                  cells); 5..7 small pilot faces 49 x 62 (calm, strained, cheering).
// FT_AURA          0..3 = the ship's aura index 1..4 minus one.
// FT_FACE_PORTRAIT 0..4 the five 197 x 297 portraits in the sheet's order.
// FT_MARKER        type * 4 + frame. Types 1..4 come from the face sheet (1, 2, 3 portraits
//                  60 x 64, type 3 talks with frames 1..2; 4 the 144 x 64 speech cell);
//                  types 5..10 from each stage's own sheet (5, 6 tags 128 x 24, 7 a sign
//                  with frames 0..1, 8 the boss warning 184 x 40, 9 and 10 the blinking
//                  rear warning 114 x 34).
// FT_POPUP_BIG / FT_POPUP_SMALL  colour * 10 + digit; FT_POPUP_TIMES_*  colour.
// FT_STATUS        StatusCell (stage/stage.h), on the effect sheet.
// FT_FIRE          the thunder special's two lightning cells.
// FT_DOCKING       DockingCell (stage/stage.h): backing, strip, captions, ship pictures.
// FT_PANEL         PanelCell (stage/stage.h): the partners' large pictures, side panels, names.
// FT_LOADING       LoadingCell (stage/stage.h).
// FT_STAGE_NUM     0 the "stage" cell, 1..5 the digits of stages 1..5, 6 the final-stage cell.
// FT_SUBTITLE      stage - 1 (stage name strips 640 x 106).
// FT_ENEMY_COMMON  0..3 a pod shell for partner kind 1..4 (60 x 62), spare.
// FT_ENEMY         type * 16 + cell: cells 0..7 body frames of type t (facing left),
//                  cells 8..15 of row k the layer sprites of layer kind k.
// FT_BOSS, FT_BOSS_PART  the same row rule (body 0..7, layers 8..15).
// FT_ENEMY_SHOT    type * 16 + cell, cells 0..7 (cell 0 is the spawn flash); entries 8..15
//                  (row 0) the common vanish animation. Shots are stored pointing right.
// FT_PLAYER_SHOT   type * 16 + frame, frames 0..7, stored pointing right; rows 10 and 16
//                  also hold the drill's spark strip and drill-special strip in cells 8..11.
// FT_FONT          ASCII code; FT_LABEL the font sheet's label cells (kLabel*).
// FT_FAR_TILE      tile n - 1. Stage 1: five 160 x 480 columns. Stage 2: (0,0,160,320), four
//                  160 x 160 and a spare top tile. Stage 5: 0 the 480 x 352 backdrop, 1 its
//                  160 x 352 right end, 2..8 160 x 160. Stage 6: 0..5 160 x 160 (haikei6_1),
//                  6 an 80 x 80 piece, 7..8 160 x 160 (haikei6_3). Stages 3 and 4: 0..8
//                  160 x 160: 1..3 the top row (sky), 4..6 middle, 7..9 bottom (horizon).
// FT_NEAR_TILE     tile n - 1, 80 x 80, the same vocabulary on every stage:
//                  1..3 floor surface, 4..6 floor fill, 7..9 ceiling edge, 10..12 ceiling
//                  fill, 13..15 pillar top/middle/bottom, 16..18 platform left/middle/right,
//                  19..21 floor details, 22..24 slopes (rising, falling, ledge).
// FT_SCENERY       kind - 1 (the stage's scenery pieces, sized to their draw offsets).
// FT_LOGO          0..2 logo frames, 3..5 small frames, 5 + n the picture piece n = 1..5.
// FT_DIALOGUE_FACE, FT_NAME_PLATE  by partner kind; FT_DIALOGUE_TEXT strip k of the speaker's sheet.
// FT_SCORE_CHARA   by partner kind.

// FT_TITLE (title sheet)
constexpr int kTitleLoadingLeft = 0;    // start-up loading cell (0, 23, 200, 65)
constexpr int kTitleLoadingRight = 1;   // start-up loading cell (0, 89, 200, 65)
constexpr int kTitleLoadingSmall = 2;   // a small "loading" plate (spare)
constexpr int kTitleMenuItem = 3;       // + 0..3: new game, stage select, replay, exit
constexpr int kTitleCaption = 7;        // the main menu's caption cell at (226, 457)
constexpr int kTitleDifficultyHead = 8; // the difficulty heading at (81, 64)
constexpr int kTitleDifficulty = 9;     // + 0..3: the four difficulty cells
constexpr int kTitleBestScore = 13;     // the best-score label
constexpr int kTitleSelectLabel = 14;   // + 0..3: stage, rank, partner, back
constexpr int kTitleExtraItem = 18;     // + 0..1: the main menu's trainer and how-to-play items

// FT_LABEL (font sheet)
constexpr int kLabelAllClear = 0;
constexpr int kLabelGameOver = 1;
