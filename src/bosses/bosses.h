// The boss list (bosses and what they release) and the boss-part list.
#pragma once
#include <cstdint>
#include "core/game_object.h"

void update_boss_list();
void update_boss_part_list();
void draw_bosses();
void draw_boss_parts();

// The dispatch rows, for whoever needs to run or inspect one record.
// Runs the behaviour (type, stage) names; a pair with none leaves the record as it is.
void run_boss_behaviour(GameObject* b, int32_t stage);
// How far past the play area (pixels) a record of (type, stage) may go before it is dropped;
// kBossNeverCulled or more: never.
constexpr int32_t kBossNeverCulled = 10000;
int32_t boss_margin(uint32_t type, int32_t stage);
void run_part_behaviour(GameObject* p, int32_t stage);
