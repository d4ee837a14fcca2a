// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void boss3_bay_doors(GameObject*) {}   // placeholder until the owner lands it
void boss3_centre_turret(GameObject*) {}   // placeholder until the owner lands it
void boss3_hatch_high_l(GameObject*) {}   // placeholder until the owner lands it
void boss3_hatch_high_r(GameObject*) {}   // placeholder until the owner lands it
void boss3_hatch_low_l(GameObject*) {}   // placeholder until the owner lands it
void boss3_hatch_low_r(GameObject*) {}   // placeholder until the owner lands it
void boss3_side_turret(GameObject*) {}   // placeholder until the owner lands it
void dropper_b(GameObject*) {}   // placeholder until the owner lands it
void dropper_c(GameObject*) {}   // placeholder until the owner lands it
void stage3_boss(GameObject*) {}   // placeholder until the owner lands it
