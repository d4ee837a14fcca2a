// Placeholder bodies: the owner of this area replaces this file.
#include "enemies/enemies.h"

void update_enemies() {}
void draw_enemies() {}
