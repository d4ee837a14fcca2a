// The one layout table: where every picture sits in its sheet. The asset baker paints into
// exactly these cells and the game cuts exactly these cells, so the two always agree.
//
// Cells that the game's draw code places by fixed rectangles are written out literally;
// everything else (enemy, boss and part rows, shot strips, status cells) is packed onto
// shelves at compile time by pack_blocks, with a one-pixel gutter around every cell.
#include "core/sheet_layout.h"

#include <array>
#include <cstddef>
#include <cstring>

const int kFrameTableCapacity[FT_COUNT] = {
    19,      // FT_SHIP_PARTS: 3 partners x 5 bank rows, 4 pod labels
    20,      // FT_SHIP
    1,       // FT_CHARGE_GLOW
    4,       // FT_AURA
    1,       // FT_INSTRUCTION
    5,       // FT_PARTNER
    4,       // FT_PARTNER_SMALL
    8,       // FT_PARTNER_PORTRAIT
    5,       // FT_FACE_PORTRAIT
    11 * 4,  // FT_MARKER: types 0..10, four frames each
    30,      // FT_POPUP_BIG
    30,      // FT_POPUP_SMALL
    3,       // FT_POPUP_TIMES_BIG
    3,       // FT_POPUP_TIMES_SMALL
    8,       // FT_FLASH
    17,      // FT_STATUS
    2,       // FT_FIRE
    10, 10, 12, 12, 4, 6, 8,  // FT_BAKU1..6, FT_ROCKBAKU
    8,       // FT_DOCKING
    16,      // FT_ENEMY_COMMON
    52 * 16, // FT_ENEMY_SHOT: shot types 0..51
    19 * 16, // FT_PLAYER_SHOT: shot types 0..18
    24,      // FT_TITLE
    128,     // FT_FONT
    8,       // FT_LABEL
    12,      // FT_PANEL
    6,       // FT_SUBTITLE
    7,       // FT_STAGE_NUM
    9,       // FT_FAR_TILE
    37,      // FT_NEAR_TILE
    40,      // FT_SCENERY
    34 * 16, // FT_ENEMY
    31 * 16, // FT_BOSS
    17 * 16, // FT_BOSS_PART
    64,      // FT_STAGE_EXTRA
    10,      // FT_LOADING
    11,      // FT_LOGO
    5,       // FT_DIALOGUE_FACE
    5,       // FT_NAME_PLATE
    15,      // FT_DIALOGUE_TEXT
    5,       // FT_SCORE_CHARA
    1,       // FT_ENDING_CAPTION
};

namespace {

constexpr int stage_bit(int s) { return 1 << s; }

// ---------------------------------------------------------------------------------------------
// Shelf packing of free cells.

struct Block {
    FrameTable table;
    int first, count, w, h;
};

template <std::size_t N>
struct Packed {
    std::array<CellRule, N> rules{};
    int height = 0;
};

// Lays the blocks out left to right on shelves inside the strip [x0, x0 + width) from y0 down;
// a block wider than the strip wraps its cells into a grid.
template <std::size_t N>
constexpr Packed<N> pack_blocks(const std::array<Block, N>& blocks, int x0, int y0, int width) {
    Packed<N> p{};
    int x = x0 + 1, y = y0 + 1, shelf = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Block& b = blocks[i];
        int cols = (width - 2) / (b.w + 1);
        if (cols > b.count) cols = b.count;
        if (cols < 1) cols = 1;
        const int lines = (b.count + cols - 1) / cols;
        const int bw = cols * (b.w + 1), bh = lines * (b.h + 1);
        if (x + bw > x0 + width) {
            y += shelf;
            x = x0 + 1;
            shelf = 0;
        }
        p.rules[i] = CellRule{b.table, b.first, b.count, x, y, b.w, b.h, b.w + 1, b.h + 1, cols};
        x += bw;
        if (bh > shelf) shelf = bh;
    }
    p.height = y + shelf + 1;
    return p;
}

template <std::size_t A, std::size_t B>
constexpr std::array<CellRule, A + B> join(const std::array<CellRule, A>& a,
                                           const std::array<CellRule, B>& b) {
    std::array<CellRule, A + B> r{};
    for (std::size_t i = 0; i < A; ++i) r[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) r[A + i] = b[i];
    return r;
}

constexpr int max_of(int a, int b) { return a > b ? a : b; }

// ---------------------------------------------------------------------------------------------
// jiki: the three partners that ride behind the ship, and the pod labels.
constexpr CellRule kJikiRules[] = {
    {FT_SHIP_PARTS, 0, 5, 1, 1, 97, 71, 98, 0, 0},
    {FT_SHIP_PARTS, 5, 5, 1, 73, 97, 71, 98, 0, 0},
    {FT_SHIP_PARTS, 10, 5, 1, 145, 97, 71, 98, 0, 0},
    {FT_SHIP_PARTS, 15, 4, 1, 218, 80, 30, 81, 0, 0},
};

// jiki2: the ship in two sets of five bank rows by two animation columns, its glow and aura,
// the drill partner, the portraits and the stage-1 instruction cell.
constexpr CellRule kJiki2Rules[] = {
    {FT_SHIP, 0, 10, 1, 1, 140, 47, 141, 48, 2},
    {FT_SHIP, 10, 10, 1, 251, 140, 47, 141, 48, 2},
    {FT_CHARGE_GLOW, 0, 1, 283, 1, 101, 101, 0, 0, 0},
    {FT_AURA, 0, 4, 283, 355, 21, 21, 0, 22, 1},
    {FT_INSTRUCTION, 0, 1, 284, 466, 117, 45, 0, 0, 0},
    {FT_PARTNER, 0, 5, 405, 1, 96, 71, 0, 72, 1},
    {FT_PARTNER_SMALL, 0, 4, 347, 361, 37, 71, 39, 0, 0},
    {FT_PARTNER_PORTRAIT, 0, 1, 283, 103, 60, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 1, 1, 283, 166, 60, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 2, 1, 344, 103, 60, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 3, 1, 344, 166, 60, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 4, 1, 283, 229, 60, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 5, 1, 344, 229, 49, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 6, 1, 344, 292, 49, 62, 0, 0, 0},
    {FT_PARTNER_PORTRAIT, 7, 1, 283, 292, 49, 62, 0, 0, 0},
};

// face: the large portraits and the common marker cells (types 1..4).
constexpr CellRule kFaceRules[] = {
    {FT_FACE_PORTRAIT, 0, 1, 1, 299, 197, 297, 0, 0, 0},
    {FT_FACE_PORTRAIT, 1, 1, 199, 1, 197, 297, 0, 0, 0},
    {FT_FACE_PORTRAIT, 2, 1, 397, 1, 197, 297, 0, 0, 0},
    {FT_FACE_PORTRAIT, 3, 1, 199, 299, 197, 297, 0, 0, 0},
    {FT_FACE_PORTRAIT, 4, 1, 397, 299, 197, 297, 0, 0, 0},
    {FT_MARKER, 1 * 4, 1, 1, 1, 60, 64, 0, 0, 0},
    {FT_MARKER, 2 * 4, 1, 62, 1, 60, 64, 0, 0, 0},
    {FT_MARKER, 3 * 4 + 0, 1, 1, 131, 60, 64, 0, 0, 0},
    {FT_MARKER, 3 * 4 + 1, 1, 62, 131, 60, 64, 0, 0, 0},
    {FT_MARKER, 3 * 4 + 2, 1, 1, 196, 60, 64, 0, 0, 0},
    {FT_MARKER, 4 * 4, 1, 1, 66, 144, 64, 0, 0, 0},
};

// effect: popup digits and signs, sparkles, the status display and the player's shots.
constexpr CellRule kEffectFixed[] = {
    {FT_POPUP_BIG, 0, 10, 63, 205, 18, 24, 20, 0, 0},
    {FT_POPUP_BIG, 10, 10, 63, 231, 18, 24, 20, 0, 0},
    {FT_POPUP_BIG, 20, 10, 272, 486, 18, 24, 20, 0, 0},
    {FT_POPUP_SMALL, 0, 8, 233, 31, 14, 16, 15, 0, 0},
    {FT_POPUP_SMALL, 10, 8, 233, 48, 14, 16, 15, 0, 0},
    {FT_POPUP_SMALL, 20, 8, 233, 65, 14, 16, 15, 0, 0},
    {FT_POPUP_SMALL, 8, 2, 296, 205, 14, 16, 15, 0, 0},
    {FT_POPUP_SMALL, 18, 2, 296, 222, 14, 16, 15, 0, 0},
    {FT_POPUP_SMALL, 28, 2, 296, 239, 14, 16, 15, 0, 0},
    {FT_POPUP_TIMES_BIG, 0, 1, 263, 205, 18, 24, 0, 0, 0},
    {FT_POPUP_TIMES_BIG, 1, 1, 263, 231, 18, 24, 0, 0, 0},
    {FT_POPUP_TIMES_BIG, 2, 1, 472, 486, 18, 24, 0, 0, 0},
    {FT_POPUP_TIMES_SMALL, 0, 3, 326, 205, 14, 16, 0, 17, 1},
    {FT_FLASH, 0, 8, 1, 61, 22, 22, 24, 0, 0},
};
constexpr std::array<CellRule, std::size(kEffectFixed)> kEffectFixedArr = [] {
    std::array<CellRule, std::size(kEffectFixed)> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = kEffectFixed[i];
    return a;
}();

// Status cells (StatusCell of the stage) sit in the free right half of the sheet's top.
constexpr std::array<Block, 13> kStatusBlocks = {{
    {FT_STATUS, 11, 1, 420, 30},  // tally frame
    {FT_STATUS, 10, 1, 200, 34},  // tally heading
    {FT_STATUS, 12, 1, 200, 30},  // time over
    {FT_STATUS, 13, 1, 200, 30},  // tally time title
    {FT_STATUS, 14, 1, 200, 30},  // tally energy title
    {FT_STATUS, 2, 1, 160, 30},   // charge label
    {FT_STATUS, 15, 1, 120, 40},  // tally ship
    {FT_STATUS, 1, 1, 98, 30},    // boss gauge frame
    {FT_STATUS, 3, 1, 76, 30},    // partner frame
    {FT_STATUS, 16, 1, 60, 62},   // lost partner
    {FT_STATUS, 0, 1, 120, 30},   // energy label and the frame of the bar's full 90 pixels
    {FT_STATUS, 4, 4, 22, 30},    // partner icons
    {FT_STATUS, 8, 2, 32, 30},    // special spent, ready
}};
constexpr auto kStatusPacked = pack_blocks(kStatusBlocks, 512, 0, 512);
static_assert(kStatusPacked.height <= 512, "status cells must stay in the sheet's top half");

// Player shots: eight frames per type (frames 0..7; 5..7 the spent hit flash), stored
// pointing right. Area shots are drawn scaled by scale/10, so their cells hold the blast
// at its base size.
struct ShotSize { int w, h; };
constexpr ShotSize kPlayerShotSize[19] = {
    {24, 10}, {24, 10}, {48, 48}, {90, 90}, {26, 8},  {34, 14}, {26, 14}, {48, 48},
    {26, 14}, {96, 96}, {78, 78}, {80, 80}, {16, 16}, {90, 90}, {22, 22}, {90, 90},
    {84, 84}, {42, 18}, {48, 48},
};
constexpr std::array<Block, 21> player_shot_blocks() {
    std::array<Block, 21> b{};
    for (int t = 0; t < 19; ++t)
        b[t] = Block{FT_PLAYER_SHOT, t * 16, 8, kPlayerShotSize[t].w, kPlayerShotSize[t].h};
    b[19] = Block{FT_PLAYER_SHOT, 10 * 16 + 8, 4, 32, 32};  // drill sparks
    b[20] = Block{FT_PLAYER_SHOT, 16 * 16 + 8, 4, 32, 32};  // drill-special strip
    return b;
}
constexpr auto kPlayerShotPacked = pack_blocks(player_shot_blocks(), 0, 520, 1024);
constexpr auto kEffectRules = join(join(kEffectFixedArr, kStatusPacked.rules), kPlayerShotPacked.rules);
constexpr int kEffectHeight = kPlayerShotPacked.height;

// Fire: the thunder special's two lightning cells.
constexpr CellRule kFireRules[] = {
    {FT_FIRE, 0, 1, 0, 0, 300, 120, 0, 0, 0},
    {FT_FIRE, 1, 1, 0, 121, 300, 240, 0, 0, 0},
};

// Explosions, rings and smoke.
constexpr CellRule kBaku1Rules[] = {{FT_BAKU1, 0, 10, 0, 0, 48, 48, 48, 48, 5}};
constexpr CellRule kBaku2Rules[] = {{FT_BAKU2, 0, 10, 0, 0, 80, 80, 80, 80, 5}};
constexpr CellRule kBaku3Rules[] = {{FT_BAKU3, 0, 12, 0, 0, 160, 160, 160, 160, 3}};
constexpr CellRule kBaku4Rules[] = {{FT_BAKU4, 0, 12, 0, 0, 200, 200, 200, 200, 3}};
constexpr CellRule kBaku5Rules[] = {{FT_BAKU5, 0, 4, 1, 1, 104, 104, 105, 0, 0}};
constexpr CellRule kBaku6Rules[] = {{FT_BAKU6, 0, 6, 1, 1, 64, 63, 65, 64, 3}};
constexpr CellRule kRockBakuRules[] = {{FT_ROCKBAKU, 0, 8, 1, 1, 104, 104, 105, 0, 0}};

// dokking: the docking cut-in's backing, sliding strip, captions and the ship's pictures
// (DockingCell of the stage).
constexpr std::array<Block, 7> kDockingBlocks = {{
    {FT_DOCKING, 1, 1, 300, 480},  // strip
    {FT_DOCKING, 4, 1, 146, 190},  // ship, large
    {FT_DOCKING, 5, 2, 72, 100},   // ship, small views
    {FT_DOCKING, 0, 1, 300, 120},  // backing
    {FT_DOCKING, 7, 1, 196, 110},  // ship side panel
    {FT_DOCKING, 2, 1, 160, 40},   // caption at (180, 300)
    {FT_DOCKING, 3, 1, 120, 40},   // caption at (340, 300)
}};
constexpr auto kDockingPacked = pack_blocks(kDockingBlocks, 0, 0, 1024);

// teki: the partner pods, the same on every stage.
constexpr CellRule kTekiRules[] = {{FT_ENEMY_COMMON, 0, 4, 1, 1, 60, 62, 61, 0, 0}};

// Enemy shots: one row per type, cell 0 the spawn flash, cells 1..7 the flight frames; the
// first row also holds the common vanish animation in cells 8..15. Types drawn unrotated
// from their top-left have cells of twice their drawing half sizes.
constexpr ShotSize kEnemyShotSize[52] = {
    {16, 16}, {20, 12}, {24, 14}, {16, 16}, {16, 16}, {26, 16}, {24, 24}, {16, 16},  // 0..7
    {32, 32}, {24, 24}, {24, 4},  {24, 12}, {16, 12}, {16, 12}, {16, 14}, {46, 16},  // 8..15
    {18, 18}, {20, 20}, {30, 30}, {16, 16}, {20, 20}, {24, 24}, {40, 40}, {18, 18},  // 16..23
    {30, 30}, {16, 16}, {16, 10}, {20, 12}, {16, 16}, {16, 16}, {16, 10}, {20, 12},  // 24..31
    {16, 16}, {16, 16}, {16, 16}, {40, 40}, {32, 32}, {20, 14}, {20, 20}, {20, 20},  // 32..39
    {20, 20}, {20, 20}, {184, 14}, {16, 16}, {20, 12}, {24, 14}, {16, 16}, {16, 16}, // 40..47
    {16, 16}, {26, 16}, {80, 80}, {60, 60},                                          // 48..51
};
template <int First, int Last>
constexpr std::array<Block, Last - First + 1 + (First == 0 ? 1 : 0)> enemy_shot_blocks() {
    std::array<Block, Last - First + 1 + (First == 0 ? 1 : 0)> b{};
    int n = 0;
    for (int t = First; t <= Last; ++t)
        b[n++] = Block{FT_ENEMY_SHOT, t * 16, 8, kEnemyShotSize[t].w, kEnemyShotSize[t].h};
    if (First == 0) b[n++] = Block{FT_ENEMY_SHOT, 8, 8, 16, 16};
    return b;
}
constexpr auto kTama1Packed = pack_blocks(enemy_shot_blocks<0, 25>(), 0, 0, 512);
constexpr auto kTama2Packed = pack_blocks(enemy_shot_blocks<26, 51>(), 0, 0, 512);

// titleback: the start-up loading cells, then the menu cells.
constexpr CellRule kTitleFixed[] = {
    {FT_TITLE, kTitleLoadingLeft, 1, 0, 23, 200, 65, 0, 0, 0},
    {FT_TITLE, kTitleLoadingRight, 1, 0, 89, 200, 65, 0, 0, 0},
};
constexpr std::array<Block, 8> kTitleBlocks = {{
    {FT_TITLE, kTitleDifficulty, 4, 490, 50},   // wide enough for the name and best score drawn over it
    {FT_TITLE, kTitleDifficultyHead, 1, 300, 40},
    {FT_TITLE, kTitleLoadingSmall, 1, 264, 40},
    {FT_TITLE, kTitleMenuItem, 4, 160, 28},
    {FT_TITLE, kTitleCaption, 1, 190, 20},
    {FT_TITLE, kTitleBestScore, 1, 120, 20},
    {FT_TITLE, kTitleSelectLabel, 4, 64, 24},
    {FT_TITLE, kTitleExtraItem, 2, 160, 28},
}};
constexpr auto kTitlePacked = pack_blocks(kTitleBlocks, 0, 160, 512);
constexpr auto kTitleRules = join(
    [] {
        std::array<CellRule, 2> a{};
        a[0] = kTitleFixed[0];
        a[1] = kTitleFixed[1];
        return a;
    }(),
    kTitlePacked.rules);
constexpr int kTitleHeight = max_of(kTitlePacked.height, 160);

// font: the ASCII grid (cut by rows of 16) and the label cells beside it.
constexpr CellRule kFontRules[] = {
    {FT_FONT, 0, 128, 0, 0, 18, 13, 18, 13, 16},
    {FT_LABEL, kLabelAllClear, 1, 311, 1, 199, 29, 0, 0, 0},
    {FT_LABEL, kLabelGameOver, 1, 311, 91, 199, 29, 0, 0, 0},
};

// kakunou: the partners in the docking cut-in (PanelCell of the stage): large pictures,
// side panels and names, by kind - 1.
constexpr std::array<Block, 3> kPanelBlocks = {{
    {FT_PANEL, 0, 4, 256, 256},
    {FT_PANEL, 4, 4, 196, 110},
    {FT_PANEL, 8, 4, 270, 48},
}};
constexpr auto kPanelPacked = pack_blocks(kPanelBlocks, 0, 0, 1024);

constexpr CellRule kSubtitleRules[] = {{FT_SUBTITLE, 0, 6, 0, 0, 640, 106, 0, 106, 1}};
constexpr CellRule kStageNumRules[] = {
    {FT_STAGE_NUM, 0, 1, 1, 1, 162, 45, 0, 0, 0},
    {FT_STAGE_NUM, 1, 5, 164, 1, 30, 38, 31, 0, 0},
    {FT_STAGE_NUM, 6, 1, 319, 1, 162, 45, 0, 0, 0},
};

// The loading pictures: four pictures for stages 2..5 with their captions, the final
// stage's caption and the small image shown before stage 1 (LoadingCell of the stage).
constexpr CellRule kLoadingRules[] = {
    {FT_LOADING, 0, 1, 0, 0, 175, 184, 0, 0, 0},
    {FT_LOADING, 1, 1, 175, 0, 154, 107, 0, 0, 0},
    {FT_LOADING, 2, 1, 329, 0, 183, 107, 0, 0, 0},
    {FT_LOADING, 3, 1, 358, 107, 154, 130, 0, 0, 0},
    {FT_LOADING, 4, 1, 0, 348, 406, 54, 0, 0, 0},
    {FT_LOADING, 5, 1, 0, 240, 406, 54, 0, 0, 0},
    {FT_LOADING, 6, 1, 0, 294, 406, 54, 0, 0, 0},
    {FT_LOADING, 7, 1, 0, 402, 406, 54, 0, 0, 0},
    {FT_LOADING, 8, 1, 0, 457, 512, 52, 0, 0, 0},
    {FT_LOADING, 9, 1, 0, 510, 264, 40, 0, 0, 0},
};

// Scene pictures.
constexpr CellRule kTitleLogoRules[] = {
    {FT_LOGO, 0, 3, 1, 1, 360, 150, 0, 151, 1},
    {FT_LOGO, 3, 3, 1, 454, 60, 30, 61, 0, 0},
    {FT_LOGO, 6, 1, 362, 1, 184, 277, 0, 0, 0},
    {FT_LOGO, 7, 1, 547, 1, 300, 319, 0, 0, 0},
    {FT_LOGO, 8, 1, 848, 1, 251, 209, 0, 0, 0},
    {FT_LOGO, 9, 1, 362, 303, 184, 196, 0, 0, 0},
    {FT_LOGO, 10, 1, 848, 211, 251, 288, 0, 0, 0},
};
constexpr CellRule kFace2Rules[] = {
    {FT_DIALOGUE_FACE, 0, 1, 1, 319, 210, 317, 0, 0, 0},
    {FT_DIALOGUE_FACE, 1, 1, 212, 1, 210, 317, 0, 0, 0},
    {FT_DIALOGUE_FACE, 2, 1, 423, 1, 210, 317, 0, 0, 0},
    {FT_DIALOGUE_FACE, 3, 1, 212, 319, 210, 317, 0, 0, 0},
    {FT_DIALOGUE_FACE, 4, 1, 423, 319, 210, 317, 0, 0, 0},
    {FT_NAME_PLATE, 0, 5, 1, 1, 177, 37, 0, 38, 1},
};
constexpr CellRule kMesPilotRules[] = {{FT_DIALOGUE_TEXT, 0, 15, 0, 0, 640, 116, 0, 117, 1}};
constexpr CellRule kMesPartnerRules[] = {{FT_DIALOGUE_TEXT, 0, 12, 0, 0, 640, 116, 0, 117, 1}};
constexpr CellRule kScoreCharaRules[] = {
    {FT_SCORE_CHARA, 0, 1, 1, 1, 248, 478, 0, 0, 0},
    {FT_SCORE_CHARA, 1, 4, 251, 1, 198, 478, 200, 0, 0},
};
constexpr CellRule kEndingCaptionRules[] = {{FT_ENDING_CAPTION, 0, 1, 41, 1, 395, 96, 0, 0, 0}};

// ---------------------------------------------------------------------------------------------
// Per-stage sheets.

// Far tiles.
constexpr CellRule kFar1Rules[] = {{FT_FAR_TILE, 0, 5, 0, 0, 160, 480, 160, 0, 0}};
constexpr CellRule kFar2Rules[] = {
    {FT_FAR_TILE, 0, 1, 0, 0, 160, 320, 0, 0, 0},
    {FT_FAR_TILE, 1, 1, 0, 160, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 2, 1, 0, 320, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 3, 1, 160, 160, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 4, 1, 160, 320, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 5, 1, 160, 0, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 6, 1, 320, 0, 160, 160, 0, 0, 0},    // more evening sky for the top row
    {FT_FAR_TILE, 7, 1, 320, 160, 160, 160, 0, 0, 0},
    {FT_FAR_TILE, 8, 1, 320, 320, 160, 160, 0, 0, 0},  // dunes with a buried tank
};
constexpr CellRule kFarGridRules[] = {{FT_FAR_TILE, 0, 9, 0, 0, 160, 160, 160, 160, 3}};
constexpr CellRule kFar5Rules[] = {
    {FT_FAR_TILE, 0, 1, 0, 0, 480, 352, 0, 0, 0},
    {FT_FAR_TILE, 1, 1, 480, 0, 160, 352, 0, 0, 0},
    {FT_FAR_TILE, 2, 4, 0, 352, 160, 160, 160, 0, 0},
    {FT_FAR_TILE, 6, 3, 0, 512, 160, 160, 160, 0, 0},
};
constexpr CellRule kFar6Rules[] = {{FT_FAR_TILE, 0, 6, 0, 0, 160, 160, 160, 160, 3}};
constexpr CellRule kFar6ExtraRules[] = {
    {FT_FAR_TILE, 6, 1, 0, 0, 80, 80, 0, 0, 0},
    {FT_FAR_TILE, 7, 2, 80, 0, 160, 160, 160, 0, 0},
};

// Near tiles: six columns of three, then two columns of three below (the same on every stage).
constexpr CellRule kNearRules[] = {
    {FT_NEAR_TILE, 0, 3, 0, 0, 80, 80, 0, 80, 1},   {FT_NEAR_TILE, 3, 3, 80, 0, 80, 80, 0, 80, 1},
    {FT_NEAR_TILE, 6, 3, 160, 0, 80, 80, 0, 80, 1}, {FT_NEAR_TILE, 9, 3, 240, 0, 80, 80, 0, 80, 1},
    {FT_NEAR_TILE, 12, 3, 320, 0, 80, 80, 0, 80, 1}, {FT_NEAR_TILE, 15, 3, 400, 0, 80, 80, 0, 80, 1},
    {FT_NEAR_TILE, 18, 3, 0, 240, 80, 80, 0, 80, 1}, {FT_NEAR_TILE, 21, 3, 80, 240, 80, 80, 0, 80, 1},
};

// Enemy rows: a body size per type; the row's 16 cells share it (body frames and layer
// sprites of the same row may be used by either rule).
struct RowSize { int w, h; };
constexpr RowSize enemy_row_size(int stage, int type) {
    switch (type) {
    case 1: case 4: case 15: return {72, 44};
    case 2: return {80, 52};   // the homing dart hits with a wide circle
    case 3: return {96, 52};
    case 5: case 6: case 10: return {52, 36};
    case 7: return {112, 52};
    case 8: case 11: return {64, 48};
    case 9: case 12: return {16, 16};  // never seen
    case 13: return stage == 1 ? RowSize{44, 20} : stage == 3 ? RowSize{190, 90} : RowSize{52, 36};  // 3: the wagon
    case 14: return stage == 5 ? RowSize{96, 56} : RowSize{52, 40};
    case 16: return stage == 3 ? RowSize{150, 150} : RowSize{64, 48};
    case 17: return stage == 2 ? RowSize{112, 52} : RowSize{64, 48};
    case 18: case 24: return {44, 32};
    case 30: return {64, 44};  // drawn at half size
    case 19: case 20: case 21: return {52, 36};
    case 22: case 23: return {52, 40};
    case 25: return stage == 6 ? RowSize{192, 128} : RowSize{64, 48};
    case 26: return {160, 128};
    case 27: case 28: return stage == 4 ? RowSize{128, 72} : (type == 28 && stage == 6) ? RowSize{112, 52} : RowSize{52, 40};
    case 29: return {128, 60};
    case 31: return {84, 84};
    case 32: return {120, 52};
    case 33: return {100, 72};
    default: return {48, 48};
    }
}
template <int Stage>
constexpr std::array<Block, 33> enemy_blocks() {
    std::array<Block, 33> b{};
    for (int t = 1; t <= 33; ++t) {
        const RowSize s = enemy_row_size(Stage, t);
        b[t - 1] = Block{FT_ENEMY, t * 16, 16, s.w, s.h};
    }
    return b;
}

// Whether a boss-list type has a behaviour on a stage (rows without one get tiny cells).
constexpr bool boss_row_used(int stage, int type) {
    switch (type) {
    case 2: return stage == 2;
    case 6: return stage <= 5;
    case 8: return stage <= 4;
    case 9: return stage <= 5;
    case 10: return stage == 2 || stage == 3 || stage == 5;
    case 11: return stage == 2 || stage == 4 || stage == 5;
    case 13: case 14: return stage >= 3 && stage <= 5;
    case 16: case 17: return stage >= 4;
    case 19: case 20: return stage == 3 || stage == 6;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30:
        return stage == 6;  // the final stage's opening cast
    default: return true;
    }
}
constexpr RowSize boss_row_size(int stage, int type) {
    if (!boss_row_used(stage, type)) return {16, 16};
    switch (type) {
    case 1:
        switch (stage) {
        case 1: return {256, 320};
        case 3: return {448, 128};   // the wide fortress: its hull spans 420 pixels
        case 5: return {448, 240};   // the long battleship
        case 6: return {288, 288};
        default: return {320, 240};
        }
    // Large ships are painted at the size they hit with; the carrier and the weaver are drawn
    // at half size, so their cells are twice their boxes.
    case 2: return {96, 64};
    case 3: return {300, 140};
    case 4: return {194, 114};
    case 5: return stage == 6 ? RowSize{32, 32} : RowSize{192, 128};
    case 6: return {192, 128};
    case 7: return {48, 48};
    case 8: return stage == 1 ? RowSize{96, 72} : stage == 3 ? RowSize{98, 126} : RowSize{88, 64};
    case 9: return stage == 1 ? RowSize{44, 32} : stage == 3 ? RowSize{62, 82} : stage == 4 ? RowSize{66, 94} : RowSize{80, 60};
    case 10: return stage == 2 ? RowSize{258, 98} : RowSize{88, 60};
    case 12: return {96, 52};
    case 13: return stage == 4 ? RowSize{458, 182} : stage == 5 ? RowSize{482, 114} : RowSize{128, 64};
    case 14: case 15: return {128, 64};
    case 16: return stage == 6 ? RowSize{48, 48} : RowSize{56, 40};
    case 17: return stage == 6 ? RowSize{64, 24} : stage == 4 ? RowSize{610, 162} : RowSize{80, 64};
    case 18: return {64, 48};
    case 26: return {160, 80};
    case 27: case 28: case 29: case 30: return {256, 128};
    default: return {88, 60};
    }
}
// Layer cells (8..15) of a row are at most 128 x 128, except on the mid-boss rows, whose
// body animation runs on into cells 8 and 9.
constexpr RowSize boss_layer_size(int type, RowSize body) {
    if (type == 5 || type == 6) return body;
    return {body.w < 128 ? body.w : 128, body.h < 128 ? body.h : 128};
}
template <int Stage>
constexpr std::array<Block, 60> boss_blocks() {
    std::array<Block, 60> b{};
    int n = 0;
    for (int t = 1; t <= 30; ++t) {
        const RowSize s = boss_row_size(Stage, t);
        const RowSize l = boss_layer_size(t, s);
        b[n++] = Block{FT_BOSS, t * 16, 8, s.w, s.h};
        b[n++] = Block{FT_BOSS, t * 16 + 8, 8, l.w, l.h};
    }
    return b;
}
constexpr RowSize part_row_size(int stage, int type) {
    if (stage == 1) {
        switch (type) {
        case 1: return {72, 72};
        case 2: case 3: return {60, 48};
        default: break;
        }
    }
    if (stage == 6 && type >= 1 && type <= 5) return {56, 56};
    return {64, 64};
}
template <int Stage>
constexpr std::array<Block, 16> part_blocks() {
    std::array<Block, 16> b{};
    for (int t = 1; t <= 16; ++t) {
        const RowSize s = part_row_size(Stage, t);
        b[t - 1] = Block{FT_BOSS_PART, t * 16, 16, s.w, s.h};
    }
    return b;
}

// The stage sheet: scenery pieces (sized to their drawing offsets) and the stage's markers.
constexpr std::array<Block, 6> kMarkerBlocks = {{
    {FT_MARKER, 8 * 4, 1, 184, 40},
    {FT_MARKER, 7 * 4, 2, 128, 48},
    {FT_MARKER, 5 * 4, 1, 128, 24},
    {FT_MARKER, 6 * 4, 1, 128, 24},
    {FT_MARKER, 9 * 4, 1, 114, 34},
    {FT_MARKER, 10 * 4, 1, 114, 34},
}};
template <std::size_t N>
constexpr std::array<Block, N + 6> with_markers(const std::array<Block, N>& scenery) {
    std::array<Block, N + 6> b{};
    for (std::size_t i = 0; i < N; ++i) b[i] = scenery[i];
    for (std::size_t i = 0; i < 6; ++i) b[N + i] = kMarkerBlocks[i];
    return b;
}
constexpr auto kStage1Packed = pack_blocks(with_markers(std::array<Block, 2>{{
    {FT_SCENERY, 0, 16, 48, 72},   // kinds 1..16: buildings (odd) and their ruins (even)
    {FT_SCENERY, 18, 2, 90, 118},  // kinds 19, 20: the waiting and the sinking wreck
}}), 0, 0, 1024);
constexpr auto kStage2Packed = pack_blocks(with_markers(std::array<Block, 1>{{
    {FT_SCENERY, 0, 4, 160, 60},
}}), 0, 0, 1024);
constexpr auto kStage3Packed = pack_blocks(with_markers(std::array<Block, 1>{{
    {FT_SCENERY, 0, 4, 160, 118},
}}), 0, 0, 1024);
constexpr auto kStage4Packed = pack_blocks(with_markers(std::array<Block, 3>{{
    {FT_SCENERY, 0, 1, 400, 212},  // kind 1: the hangar
    {FT_SCENERY, 2, 6, 222, 128},  // kinds 3..8: the crawler's animation
    {FT_SCENERY, 1, 1, 116, 114},  // kind 2: the hanging crane
}}), 0, 0, 1024);
constexpr auto kStage5Packed = pack_blocks(with_markers(std::array<Block, 1>{{
    {FT_SCENERY, 0, 6, 160, 60},
}}), 0, 0, 1024);
constexpr auto kStage6Packed = pack_blocks(with_markers(std::array<Block, 4>{{
    {FT_SCENERY, 0, 4, 160, 60},
    {FT_SCENERY, 16, 2, 80, 80},   // kinds 17, 18
    {FT_SCENERY, 20, 8, 80, 80},   // kinds 21..28: the lattice wall
    {FT_SCENERY, 28, 8, 80, 80},   // kinds 29..36
}}), 0, 0, 1024);

constexpr auto kTeki2Packed = pack_blocks(enemy_blocks<1>(), 0, 0, 2048);
constexpr auto kTeki3Packed = pack_blocks(enemy_blocks<3>(), 0, 0, 2048);
constexpr auto kTeki4Packed = pack_blocks(enemy_blocks<4>(), 0, 0, 2048);
constexpr auto kTeki5Packed = pack_blocks(enemy_blocks<5>(), 0, 0, 2048);
constexpr auto kTeki6Packed = pack_blocks(enemy_blocks<6>(), 0, 0, 2048);
constexpr auto kBoss1Packed = pack_blocks(boss_blocks<1>(), 0, 0, 2048);
constexpr auto kBoss2Packed = pack_blocks(boss_blocks<2>(), 0, 0, 2048);
constexpr auto kBoss3Packed = pack_blocks(boss_blocks<3>(), 0, 0, 2048);
constexpr auto kBoss4Packed = pack_blocks(boss_blocks<4>(), 0, 0, 2048);
constexpr auto kBoss5Packed = pack_blocks(boss_blocks<5>(), 0, 0, 2048);
constexpr auto kBoss6Packed = pack_blocks(boss_blocks<6>(), 0, 0, 2048);
constexpr auto kRos1Packed = pack_blocks(part_blocks<1>(), 0, 0, 2048);
constexpr auto kRos2Packed = pack_blocks(part_blocks<2>(), 0, 0, 2048);
constexpr auto kRos3Packed = pack_blocks(part_blocks<3>(), 0, 0, 2048);
constexpr auto kRos4Packed = pack_blocks(part_blocks<4>(), 0, 0, 2048);
constexpr auto kRos5Packed = pack_blocks(part_blocks<5>(), 0, 0, 2048);
constexpr auto kRos6Packed = pack_blocks(part_blocks<6>(), 0, 0, 2048);

#define RULES(a) (a), static_cast<int>(std::size(a))
#define PACKED(p) (p).rules.data(), static_cast<int>((p).rules.size())

}  // namespace

const SheetLayout kSheets[] = {
    // --- common sheets, loaded at start-up ---
    {"data/jiki.dat", 512, 256, FORMAT_PNG, SHEET_COMMON, 0, RULES(kJikiRules)},
    {"data/jiki2.dat", 512, 512, FORMAT_PNG, SHEET_COMMON, 0, RULES(kJiki2Rules)},
    {"data/face.dat", 600, 600, FORMAT_PNG, SHEET_COMMON, 0, RULES(kFaceRules)},
    {"data/effect.dat", 1024, kEffectHeight, FORMAT_PNG, SHEET_COMMON, 0, kEffectRules.data(),
     static_cast<int>(kEffectRules.size())},
    {"data/Fire.dat", 300, 361, FORMAT_PNG, SHEET_COMMON, 0, RULES(kFireRules)},
    {"data/baku1.dat", 240, 96, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku1Rules)},
    {"data/baku2.dat", 400, 160, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku2Rules)},
    {"data/baku3.dat", 480, 640, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku3Rules)},
    {"data/baku4.dat", 600, 800, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku4Rules)},
    {"data/baku5.dat", 424, 106, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku5Rules)},
    {"data/baku6.dat", 198, 130, FORMAT_PNG, SHEET_COMMON, 0, RULES(kBaku6Rules)},
    {"data/rockbaku.dat", 844, 106, FORMAT_PNG, SHEET_COMMON, 0, RULES(kRockBakuRules)},
    {"data/dokking.dat", 1024, kDockingPacked.height, FORMAT_PNG, SHEET_COMMON, 0, PACKED(kDockingPacked)},
    {"data/teki.dat", 256, 64, FORMAT_PNG, SHEET_COMMON, 0, RULES(kTekiRules)},
    {"data/tama_01.dat", 512, kTama1Packed.height, FORMAT_PNG, SHEET_COMMON, 0, PACKED(kTama1Packed)},
    {"data/tama_02.dat", 512, kTama2Packed.height, FORMAT_PNG, SHEET_COMMON, 0, PACKED(kTama2Packed)},
    {"data/titleback.dat", 512, kTitleHeight, FORMAT_PNG, SHEET_COMMON, 0, kTitleRules.data(),
     static_cast<int>(kTitleRules.size())},
    {"data/font.dat", 512, 128, FORMAT_PNG, SHEET_COMMON, 0, RULES(kFontRules)},
    {"data/kakunou.dat", 1024, kPanelPacked.height, FORMAT_PNG, SHEET_COMMON, 0, PACKED(kPanelPacked)},
    {"data/subtitle.dat", 640, 636, FORMAT_PNG, SHEET_COMMON, 0, RULES(kSubtitleRules)},
    {"data/stagenum.dat", 512, 48, FORMAT_PNG, SHEET_COMMON, 0, RULES(kStageNumRules)},

    // --- per-stage sheets, loaded by the stage loader ---
    {"data/haikei1_1.dat", 800, 480, FORMAT_JPEG, SHEET_STAGE, stage_bit(1), RULES(kFar1Rules)},
    {"data/haikei1_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(1), RULES(kNearRules)},
    {"data/haikei2_1.dat", 480, 480, FORMAT_JPEG, SHEET_STAGE, stage_bit(2), RULES(kFar2Rules)},
    {"data/haikei2_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(2), RULES(kNearRules)},
    {"data/haikei3_1.dat", 480, 480, FORMAT_JPEG, SHEET_STAGE, stage_bit(3), RULES(kFarGridRules)},
    {"data/haikei3_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(3), RULES(kNearRules)},
    {"data/haikei4_1.dat", 480, 480, FORMAT_JPEG, SHEET_STAGE, stage_bit(4), RULES(kFarGridRules)},
    {"data/haikei4_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(4), RULES(kNearRules)},
    {"data/haikei5_1.dat", 640, 672, FORMAT_JPEG, SHEET_STAGE, stage_bit(5), RULES(kFar5Rules)},
    {"data/haikei5_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(5), RULES(kNearRules)},
    {"data/haikei6_1.dat", 480, 320, FORMAT_JPEG, SHEET_STAGE, stage_bit(6), RULES(kFar6Rules)},
    {"data/haikei6_2.dat", 480, 480, FORMAT_PNG, SHEET_STAGE, stage_bit(6), RULES(kNearRules)},
    {"data/haikei6_3.dat", 400, 160, FORMAT_JPEG, SHEET_STAGE, stage_bit(6), RULES(kFar6ExtraRules)},
    {"data/teki2.dat", 2048, kTeki2Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(1) | stage_bit(2), PACKED(kTeki2Packed)},
    {"data/teki3.dat", 2048, kTeki3Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(3), PACKED(kTeki3Packed)},
    {"data/teki4.dat", 2048, kTeki4Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(4), PACKED(kTeki4Packed)},
    {"data/teki5.dat", 2048, kTeki5Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(5), PACKED(kTeki5Packed)},
    {"data/teki6.dat", 2048, kTeki6Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(6), PACKED(kTeki6Packed)},
    {"data/boss1.dat", 2048, kBoss1Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(1), PACKED(kBoss1Packed)},
    {"data/boss2.dat", 2048, kBoss2Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(2), PACKED(kBoss2Packed)},
    {"data/boss3.dat", 2048, kBoss3Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(3), PACKED(kBoss3Packed)},
    {"data/boss4.dat", 2048, kBoss4Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(4), PACKED(kBoss4Packed)},
    {"data/boss5.dat", 2048, kBoss5Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(5), PACKED(kBoss5Packed)},
    {"data/boss6.dat", 2048, kBoss6Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(6), PACKED(kBoss6Packed)},
    {"data/ros1.dat", 2048, kRos1Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(1), PACKED(kRos1Packed)},
    {"data/ros2.dat", 2048, kRos2Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(2), PACKED(kRos2Packed)},
    {"data/ros3.dat", 2048, kRos3Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(3), PACKED(kRos3Packed)},
    {"data/ros4.dat", 2048, kRos4Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(4), PACKED(kRos4Packed)},
    {"data/ros5.dat", 2048, kRos5Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(5), PACKED(kRos5Packed)},
    {"data/ros6.dat", 2048, kRos6Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(6), PACKED(kRos6Packed)},
    {"data/stage1data.dat", 1024, kStage1Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(1), PACKED(kStage1Packed)},
    {"data/stage2data.dat", 1024, kStage2Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(2), PACKED(kStage2Packed)},
    {"data/stage3data.dat", 1024, kStage3Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(3), PACKED(kStage3Packed)},
    {"data/stage4data.dat", 1024, kStage4Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(4), PACKED(kStage4Packed)},
    {"data/stage5data.dat", 1024, kStage5Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(5), PACKED(kStage5Packed)},
    {"data/stage6data.dat", 1024, kStage6Packed.height, FORMAT_PNG, SHEET_STAGE, stage_bit(6), PACKED(kStage6Packed)},

    // --- scene pictures, loaded by their scenes (no cells: drawn whole) ---
    {"data/loading.dat", 512, 552, FORMAT_PNG, SHEET_SCENE, 0, RULES(kLoadingRules)},
    {"data/space.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/titlelogo.dat", 1100, 500, FORMAT_PNG, SHEET_SCENE, 0, RULES(kTitleLogoRules)},
    {"data/OP1.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/OP2.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/OP3.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/OP3_val01.dat", 480, 200, FORMAT_PNG, SHEET_SCENE, 0, nullptr, 0},
    {"data/face2.dat", 640, 640, FORMAT_PNG, SHEET_SCENE, 0, RULES(kFace2Rules)},
    {"data/mes1.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/mesH.dat", 640, 117 * 15, FORMAT_PNG, SHEET_SCENE, 0, RULES(kMesPilotRules)},
    {"data/mesR.dat", 640, 117 * 12, FORMAT_PNG, SHEET_SCENE, 0, RULES(kMesPartnerRules)},
    {"data/mesN.dat", 640, 117 * 12, FORMAT_PNG, SHEET_SCENE, 0, RULES(kMesPartnerRules)},
    {"data/mesT.dat", 640, 117 * 12, FORMAT_PNG, SHEET_SCENE, 0, RULES(kMesPartnerRules)},
    {"data/mesD.dat", 640, 117 * 12, FORMAT_PNG, SHEET_SCENE, 0, RULES(kMesPartnerRules)},
    {"data/score_back.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/scorechala.dat", 1050, 480, FORMAT_PNG, SHEET_SCENE, 0, RULES(kScoreCharaRules)},
    {"data/tkend.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/tkend2.dat", 480, 100, FORMAT_PNG, SHEET_SCENE, 0, RULES(kEndingCaptionRules)},
    {"data/tkend3.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/gogo01.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/gogo02.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/gogo03.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/gogo04.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
    {"data/gogo05.dat", 640, 480, FORMAT_JPEG, SHEET_SCENE, 0, nullptr, 0},
};
const int kSheetCount = static_cast<int>(std::size(kSheets));

const SheetLayout* find_sheet(const char* file) {
    if (!file) return nullptr;
    for (int i = 0; i < kSheetCount; ++i)
        if (std::strcmp(kSheets[i].file, file) == 0) return &kSheets[i];
    return nullptr;
}
