// Per-type constants of the explosion effects, shared by their update and their drawing.
#pragma once
#include <cstdint>
#include <iterator>

#include "core/sheet_layout.h"

// One row per effect type: half size used to centre the picture, frame count F, loop limit L,
// step length T (frames per animation step), the frames it is drawn with, and for flying
// sparks the kind of trail puff they leave every eighth frame (-1: none).
struct EffectRow {
    int32_t half_size;
    int32_t frames;
    int32_t loop_limit;
    int32_t step;
    FrameTable table;
    int32_t trail_kind;
};

inline constexpr EffectRow kEffectRows[] = {
    /* 0  medium blast   */ {40, 10, 9, 3, FT_BAKU2, -1},
    /* 1  small blast    */ {24, 10, 9, 2, FT_BAKU1, -1},
    /* 2  large blast    */ {80, 12, 11, 3, FT_BAKU3, -1},
    /* 3  debris         */ {29, 5, 4, 4, FT_BAKU6, -1},
    /* 4  huge blast     */ {100, 12, 11, 3, FT_BAKU4, -1},
    /* 5  short blast    */ {40, 6, 5, 2, FT_BAKU2, -1},
    /* 6  short blast    */ {40, 6, 5, 2, FT_BAKU2, -1},
    /* 7  ground burst   */ {32, 6, 5, 2, FT_BAKU6, -1},
    /* 8  rock blast     */ {96, 8, 7, 4, FT_ROCKBAKU, -1},
    /* 9  rock puff      */ {32, 8, 7, 4, FT_ROCKBAKU, -1},
    /* 10 small rock puff*/ {16, 8, 7, 4, FT_ROCKBAKU, -1},
};
inline constexpr EffectRow kSparkRows[] = {
    /* 100 */ {0, 9, 8, 1, FT_FLASH, 0},
    /* 101 */ {0, 9, 8, 1, FT_FLASH, 1},
    /* 102 */ {0, 9, 8, 1, FT_FLASH, 9},
    /* 103 */ {0, 9, 8, 1, FT_FLASH, 10},
};

inline const EffectRow& effect_row(uint32_t type) {
    if (type < std::size(kEffectRows)) return kEffectRows[type];
    if (type >= 100 && type < 100 + std::size(kSparkRows)) return kSparkRows[type - 100];
    return kEffectRows[0];   // an unknown type plays as the medium blast and ends
}
