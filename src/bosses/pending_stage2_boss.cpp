// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void boss2_belly_pod(GameObject*) {}   // placeholder until the owner lands it
void boss2_cannon(GameObject*) {}   // placeholder until the owner lands it
void boss2_fan_gun(GameObject*) {}   // placeholder until the owner lands it
void boss2_launcher(GameObject*) {}   // placeholder until the owner lands it
void boss2_nose_gun(GameObject*) {}   // placeholder until the owner lands it
void boss2_rear_gun(GameObject*) {}   // placeholder until the owner lands it
void homing_pod(GameObject*) {}   // placeholder until the owner lands it
void interceptor(GameObject*) {}   // placeholder until the owner lands it
void interceptor_b(GameObject*) {}   // placeholder until the owner lands it
void interceptor_c(GameObject*) {}   // placeholder until the owner lands it
void stage2_boss(GameObject*) {}   // placeholder until the owner lands it
