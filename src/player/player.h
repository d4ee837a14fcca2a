// The player's ship, its partners and pods, its firing and its shot table.
#pragma once
#include <cstdint>
#include "core/game_object.h"

void reset_player_for_play();         // the play-start values of the ship and partners
void update_player();
void damage_player(int32_t amount, GameObject* player, ObjectList* effects);
void cycle_stock(int32_t mode);
void update_pods();
void run_firing();
void draw_player();
void draw_pods();
// shot table
void clear_shots();
void update_shots();
void draw_shots_under_ship();         // rows 0..11
void draw_shots_over_ship();          // rows 12..115 and the spent flashes
// Feeds a state checksum with the shot table.
uint32_t shot_table_checksum(uint32_t h);
