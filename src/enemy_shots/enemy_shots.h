// The enemy-shot list and its shot families.
#pragma once
#include "core/game_object.h"

void update_enemy_shots();
void draw_enemy_shots();
