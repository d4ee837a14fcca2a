#include "enemies/enemy_behaviours.h"

void stage6_midboss_first_form(GameObject*) {}
void stage6_midboss_second_form(GameObject*) {}
void stage4_twin_lower(GameObject*) {}
void stage4_twin_upper(GameObject*) {}
