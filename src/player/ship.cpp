// Placeholder bodies: the owner of this area replaces this file.
#include "player/player.h"

void reset_player_for_play() {}
void update_player() {}
void damage_player(int32_t amount, GameObject* player, ObjectList* effects) {}
void cycle_stock(int32_t mode) {}
void update_pods() {}
void run_firing() {}
void draw_player() {}
void draw_pods() {}
void clear_shots() {}
void update_shots() {}
void draw_shots_under_ship() {}
void draw_shots_over_ship() {}
uint32_t shot_table_checksum(uint32_t h) { return {};}
