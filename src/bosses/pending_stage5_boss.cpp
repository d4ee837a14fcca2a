// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void boss5_bay(GameObject*) {}   // placeholder until the owner lands it
void boss5_spinner(GameObject*) {}   // placeholder until the owner lands it
void boss5_turret(GameObject*) {}   // placeholder until the owner lands it
void dropper_a(GameObject*) {}   // placeholder until the owner lands it
void stage5_boss(GameObject*) {}   // placeholder until the owner lands it
