// Placeholder bodies: the owner of this area replaces this file.
#include "enemy_shots/enemy_shots.h"

void update_enemy_shots() {}
void draw_enemy_shots() {}
