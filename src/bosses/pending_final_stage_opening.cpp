// Empty behaviours until their owner lands them.
#include "bosses/boss_behaviours.h"

void ally_ship(GameObject*) {}   // placeholder until the owner lands it
void backdrop(GameObject*) {}   // placeholder until the owner lands it
void drifter(GameObject*) {}   // placeholder until the owner lands it
void drifter_director(GameObject*) {}   // placeholder until the owner lands it
void falling_debris(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_a(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_b(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_c(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_d(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_e(GameObject*) {}   // placeholder until the owner lands it
void finale_actor_f(GameObject*) {}   // placeholder until the owner lands it
void finale_director(GameObject*) {}   // placeholder until the owner lands it
void missile_streak(GameObject*) {}   // placeholder until the owner lands it
