#include "enemies/enemy_behaviours.h"

void carrier(GameObject*) {}
void swinging_flier(GameObject*) {}
void twin_gun_cruiser(GameObject*) {}
void swinging_flier_unarmed(GameObject*) {}
void armoured_wagon(GameObject*) {}
void lane_holder(GameObject*) {}
void petal_pod(GameObject*) {}
void scattering_cruiser(GameObject*) {}
void swinging_arm_cruiser(GameObject*) {}
void launching_cruiser(GameObject*) {}
