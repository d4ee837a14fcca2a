// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void midboss3(GameObject*) {}   // placeholder until the owner lands it
void midboss3_b(GameObject*) {}   // placeholder until the owner lands it
void midboss3_cover(GameObject*) {}   // placeholder until the owner lands it
void midboss3_flap(GameObject*) {}   // placeholder until the owner lands it
void midboss3_hatch(GameObject*) {}   // placeholder until the owner lands it
void midboss3_spike(GameObject*) {}   // placeholder until the owner lands it
void midboss3_spinner(GameObject*) {}   // placeholder until the owner lands it
void midboss3_turret(GameObject*) {}   // placeholder until the owner lands it
void midboss4(GameObject*) {}   // placeholder until the owner lands it
void midboss4_b(GameObject*) {}   // placeholder until the owner lands it
void midboss5(GameObject*) {}   // placeholder until the owner lands it
void midboss5_b(GameObject*) {}   // placeholder until the owner lands it
void midboss5_blade(GameObject*) {}   // placeholder until the owner lands it
void midboss5_bridge(GameObject*) {}   // placeholder until the owner lands it
void midboss5_deck_gun(GameObject*) {}   // placeholder until the owner lands it
void midboss5_mast(GameObject*) {}   // placeholder until the owner lands it
void midboss5_turret(GameObject*) {}   // placeholder until the owner lands it
