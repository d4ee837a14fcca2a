// The enemy-shot list and its shot families.
#pragma once
#include "core/game_object.h"

void update_enemy_shots();
void draw_enemy_shots();
// A cancelled shot fades out: harmless, drifting on with its last velocity, freed after 32
// frames at most. Runs in place of the shot's behaviour once anim_frame is 8 or more.
void cancel_shot(GameObject* s);
// Runs the behaviour that (type, stage) names; a pair with none leaves the shot waiting.
void run_shot_behaviour(GameObject* s, int32_t stage);
bool shot_has_behaviour(uint32_t type, int32_t stage);
// Call before freeing a record that may own shots (a boss or boss part): its shots then see
// a dead owner (state 0) instead of freed memory, and vanish on their next update exactly as
// they would have on seeing it die.
void release_shot_owner(const GameObject* owner);
