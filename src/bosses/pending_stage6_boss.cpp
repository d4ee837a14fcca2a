// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void boss6_core1(GameObject*) {}   // placeholder until the owner lands it
void boss6_core2(GameObject*) {}   // placeholder until the owner lands it
void boss6_core3(GameObject*) {}   // placeholder until the owner lands it
void boss6_core4(GameObject*) {}   // placeholder until the owner lands it
void boss6_corner_light(GameObject*) {}   // placeholder until the owner lands it
void stage6_boss(GameObject*) {}   // placeholder until the owner lands it
