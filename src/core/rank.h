// The hidden rank and the firing-period scalers.
#pragma once
#include <cstdint>
#include "core/game_object.h"

int32_t rank_level();         // 1..10
// Undocked at 60 hp, rank rises by one when stage_frame is a multiple of 800; lower hp lengthens
// that interval.
void raise_rank(const GameObject* player);
int32_t fire_period(int32_t base);
int32_t fire_period_b(int32_t base);
int32_t fire_period_c(int32_t base);
int32_t fire_period_d(int32_t base);
int32_t fire_period_e(int32_t base);
int32_t short_period();
