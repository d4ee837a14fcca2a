// The enemy list: dispatch by type and stage, and the enemy families.
#pragma once
#include "core/game_object.h"

void update_enemies();
void draw_enemies();
