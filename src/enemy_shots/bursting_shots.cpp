#include "enemy_shots/shot_common.h"

void splitting_mine(GameObject*) {}
void turning_mine(GameObject*) {}
void zigzag_carrier(GameObject*) {}
void rising_mortar(GameObject*) {}
void braking_shell(GameObject*) {}
void spinning_mine(GameObject*) {}
void lobbed_shell(GameObject*) {}
void fan_launcher(GameObject*) {}
void triple_fire_pod(GameObject*) {}
void delayed_refire(GameObject*) {}
