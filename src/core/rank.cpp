// Placeholder bodies: the owner of this area replaces this file.
#include "core/rank.h"

int32_t rank_level() { return {};}
void raise_rank(const GameObject* player) {}
int32_t fire_period(int32_t base) { return {};}
int32_t fire_period_b(int32_t base) { return {};}
int32_t fire_period_c(int32_t base) { return {};}
int32_t fire_period_d(int32_t base) { return {};}
int32_t fire_period_e(int32_t base) { return {};}
int32_t short_period() { return {};}
