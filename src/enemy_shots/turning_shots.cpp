#include "enemy_shots/shot_common.h"

void braking_reaiming_shot(GameObject*) {}
void short_burst_shot(GameObject*) {}
void pausing_reaimed_dart(GameObject*) {}
void braking_shot_turning_left(GameObject*) {}
void curving_shot(GameObject*) {}
void homing_missile_with_smoke(GameObject*) {}
void stop_and_go_dart(GameObject*) {}
void homing_large_shot_with_smoke(GameObject*) {}
void returning_wheel(GameObject*) {}
void waiting_homer(GameObject*) {}
void swerving_shot(GameObject*) {}
void side_step_then_dash(GameObject*) {}
void side_step_aim_dash(GameObject*) {}
