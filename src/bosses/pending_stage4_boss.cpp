// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void boss4_cluster_bay(GameObject*) {}   // placeholder until the owner lands it
void boss4_drill(GameObject*) {}   // placeholder until the owner lands it
void boss4_fan_guns(GameObject*) {}   // placeholder until the owner lands it
void boss4_missile_rack(GameObject*) {}   // placeholder until the owner lands it
void capsule_a(GameObject*) {}   // placeholder until the owner lands it
void spreader(GameObject*) {}   // placeholder until the owner lands it
void stage4_boss(GameObject*) {}   // placeholder until the owner lands it
