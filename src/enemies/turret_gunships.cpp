#include "enemies/enemy_behaviours.h"

void turret_gunship_a(GameObject*) {}
void turret_gunship_b(GameObject*) {}
void turret_gunship_c(GameObject*) {}
