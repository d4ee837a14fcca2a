// The boss list (bosses and what they release) and the boss-part list.
#pragma once
#include "core/game_object.h"

void update_boss_list();
void update_boss_part_list();
void draw_bosses();
void draw_boss_parts();
