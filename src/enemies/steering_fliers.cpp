#include "enemies/enemy_behaviours.h"

void homing_dart(GameObject*) {}
void diver(GameObject*) {}
void homing_missile(GameObject*) {}
void corner_turning_flier(GameObject*) {}
void fragile_chaser(GameObject*) {}
void rising_spray_flier(GameObject*) {}
void spinning_chaser(GameObject*) {}
void fragile_homer(GameObject*) {}
void lane_holding_chaser(GameObject*) {}
void cross_shot_spinner(GameObject*) {}
void curling_flier(GameObject*) {}
void retreating_dart(GameObject*) {}
void escort_upper(GameObject*) {}
void escort_lower(GameObject*) {}
void homing_gunner(GameObject*) {}
void triple_shot_homer(GameObject*) {}
void launched_drone(GameObject*) {}
void twin_box_drone_a(GameObject*) {}
void twin_box_drone_b(GameObject*) {}
void braking_homer(GameObject*) {}
void tumbling_gunner(GameObject*) {}
void climbing_gunner(GameObject*) {}
void launched_triple_gunner(GameObject*) {}
void orbiting_heavy(GameObject*) {}
