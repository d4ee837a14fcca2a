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
