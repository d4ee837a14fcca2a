#include "enemies/enemy_behaviours.h"

void hovering_launcher_a(GameObject*) {}
void pod_release_marker(GameObject*) {}
void hovering_launcher_b(GameObject*) {}
void formation_spawner(GameObject*) {}
void flier_stream_spawner(GameObject*) {}
void thrown_debris(GameObject*) {}
void hovering_fan_tank(GameObject*) {}
void rear_bomber(GameObject*) {}
void rear_gunner(GameObject*) {}
void curler_stream_spawner(GameObject*) {}
void dropped_bomb(GameObject*) {}
void falling_wreck(GameObject*) {}
void partner_wreck(GameObject*) {}
