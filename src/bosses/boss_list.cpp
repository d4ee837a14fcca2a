// Placeholder bodies: the owner of this area replaces this file.
#include "bosses/bosses.h"

void update_boss_list() {}
void update_boss_part_list() {}
void draw_bosses() {}
void draw_boss_parts() {}
