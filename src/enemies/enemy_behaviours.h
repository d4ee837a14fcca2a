// Every enemy behaviour, one function per behaviour, grouped by family.
// update_enemies' dispatch switch over (type, stage) calls these; each runs the
// state skeleton (1 set-up, 2 act after the start delay, 3 die, 0 nothing).
#pragma once
#include "core/game_object.h"

// ---- Turret gunships (turret_gunships.cpp) ------------------------------------------------
void turret_gunship_a(GameObject* e);          // type 1
void turret_gunship_b(GameObject* e);          // type 4
void turret_gunship_c(GameObject* e);          // type 15

// ---- Steering fliers (steering_fliers.cpp) ------------------------------------------------
void homing_dart(GameObject* e);               // type 2
void diver(GameObject* e);                     // type 6
void homing_missile(GameObject* e);            // type 13, stage 1
void corner_turning_flier(GameObject* e);      // type 13, stage 2
void fragile_chaser(GameObject* e);            // type 13, stage 4
void rising_spray_flier(GameObject* e);        // type 13, stage 6
void spinning_chaser(GameObject* e);           // type 14, stage 6
void fragile_homer(GameObject* e);             // type 16, stage 4
void lane_holding_chaser(GameObject* e);       // type 16, stage 6
void cross_shot_spinner(GameObject* e);        // type 17, stage 6
void curling_flier(GameObject* e);             // type 18
void retreating_dart(GameObject* e);           // type 19, stage 6
void escort_upper(GameObject* e);              // type 20
void escort_lower(GameObject* e);              // type 21
void homing_gunner(GameObject* e);             // type 22
void triple_shot_homer(GameObject* e);         // type 23
void launched_drone(GameObject* e);            // type 24
void twin_box_drone_a(GameObject* e);          // type 25, stage 3
void twin_box_drone_b(GameObject* e);          // type 25, stage 5
void braking_homer(GameObject* e);             // type 27, stage 3
void tumbling_gunner(GameObject* e);           // type 27, stage 6
void climbing_gunner(GameObject* e);           // type 28, stage 3
void launched_triple_gunner(GameObject* e);    // type 30
void orbiting_heavy(GameObject* e);            // type 31

// ---- Wave and lane movers (wave_movers.cpp) -----------------------------------------------
void carrier(GameObject* e);                   // type 3
void swinging_flier(GameObject* e);            // type 5
void twin_gun_cruiser(GameObject* e);          // type 7
void swinging_flier_unarmed(GameObject* e);    // type 10
void armoured_wagon(GameObject* e);            // type 13, stage 3
void lane_holder(GameObject* e);               // type 16, stage 2
void petal_pod(GameObject* e);                 // type 16, stage 3
void scattering_cruiser(GameObject* e);        // type 17, stage 2
void swinging_arm_cruiser(GameObject* e);      // type 28, stage 6
void launching_cruiser(GameObject* e);         // type 29

// ---- Spawners, launchers and dropped objects (spawners_launchers.cpp) ---------------------
void hovering_launcher_a(GameObject* e);       // type 8
void pod_release_marker(GameObject* e);        // type 9
void hovering_launcher_b(GameObject* e);       // type 11
void formation_spawner(GameObject* e);         // type 12
void flier_stream_spawner(GameObject* e);      // type 14, stage 2: releases type 13
void thrown_debris(GameObject* e);             // type 14, stage 3
void hovering_fan_tank(GameObject* e);         // type 14, stage 5
void rear_bomber(GameObject* e);               // type 16, stage 5
void rear_gunner(GameObject* e);               // type 17, stage 5
void curler_stream_spawner(GameObject* e);     // type 19, stage 3: releases type 18
void dropped_bomb(GameObject* e);              // type 19, stage 5
void falling_wreck(GameObject* e);             // type 32
void partner_wreck(GameObject* e);             // type 33

// ---- Mid-bosses that live in the enemy list (enemy_midbosses.cpp) -------------------------
void stage6_midboss_first_form(GameObject* e); // type 25, stage 6
void stage6_midboss_second_form(GameObject* e);// type 26
void stage4_twin_lower(GameObject* e);         // type 27, stage 4
void stage4_twin_upper(GameObject* e);         // type 28, stage 4
