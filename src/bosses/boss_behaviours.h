// Every behaviour of the boss list and the boss-part list, one function per (type, stage)
// row of the two dispatch switches (boss_list.cpp, boss_parts.cpp). Each receives its record
// in any state and acts on that state.
#pragma once
#include "core/game_object.h"

// ---- Boss list: stage bosses -----------------------------------------------------------------
void stage1_boss(GameObject* b);
void stage2_boss(GameObject* b);
void stage3_boss(GameObject* b);
void stage4_boss(GameObject* b);
void stage5_boss(GameObject* b);
void stage6_boss(GameObject* b);

// ---- Boss list: what the stage bosses release or tether ------------------------------------
void claw(GameObject* b);               // type 8, stage 1
void seed_pod(GameObject* b);           // type 9, stage 1
void interceptor(GameObject* b);        // type 2, stage 2
void interceptor_b(GameObject* b);      // type 8, stage 2
void interceptor_c(GameObject* b);      // type 9, stage 2
void homing_pod(GameObject* b);         // type 11, stage 2
void dropper_b(GameObject* b);          // type 13, stage 3
void dropper_c(GameObject* b);          // type 14, stage 3
void capsule_a(GameObject* b);          // type 8, stage 4
void spreader(GameObject* b);           // type 9, stage 4
void dropper_a(GameObject* b);          // type 9, stage 5
void boss5_turret(GameObject* b);       // type 17, stage 5

// ---- Boss list: mid-bosses ---------------------------------------------------------------------
void midboss1(GameObject* b);
void midboss2(GameObject* b);
void midboss3(GameObject* b);
void midboss4(GameObject* b);
void midboss5(GameObject* b);
void midboss1_b(GameObject* b);
void midboss2_b(GameObject* b);
void midboss3_b(GameObject* b);
void midboss4_b(GameObject* b);
void midboss5_b(GameObject* b);
void escape_craft(GameObject* b);       // type 12

// ---- Boss list: carriers, capsules, tankers, wrecks ----------------------------------------
void big_carrier(GameObject* b);        // type 3
void weaver(GameObject* b);             // type 4
void mine(GameObject* b);               // type 7
void gunboat(GameObject* b);            // type 8, stage 3
void hatch_ship(GameObject* b);         // type 9, stage 3
void barge(GameObject* b);              // type 10, stage 2
void capsule_b(GameObject* b);          // type 10, stage 3
void capsule_c(GameObject* b);          // type 10, stage 5
void capsule_d(GameObject* b);          // type 11, stage 4
void capsule_e(GameObject* b);          // type 11, stage 5
void tanker4(GameObject* b);            // type 13, stage 4
void tanker5(GameObject* b);            // type 13, stage 5
void falling_wreck_l(GameObject* b);    // type 14, stages 4 and 5
void falling_wreck_r(GameObject* b);    // type 15
void tanker_turret4(GameObject* b);     // type 16, stage 4
void tanker_turret5(GameObject* b);     // type 16, stage 5
void cruiser(GameObject* b);            // type 17, stage 4
void capsule_f(GameObject* b);          // type 18

// ---- Boss list: scenic records and the final stage's opening ---------------------------------
void finale_director(GameObject* b);    // type 5, stage 6
void falling_debris(GameObject* b);     // type 16, stage 6
void missile_streak(GameObject* b);     // type 17, stage 6
void drifter(GameObject* b);            // type 19, stage 3
void drifter_director(GameObject* b);   // type 20, stage 3
void finale_actor_a(GameObject* b);     // type 19, stage 6
void finale_actor_b(GameObject* b);     // type 20 on stage 6, type 21
void finale_actor_c(GameObject* b);     // type 22
void finale_actor_d(GameObject* b);     // type 23
void finale_actor_e(GameObject* b);     // type 24
void finale_actor_f(GameObject* b);     // type 25
void ally_ship(GameObject* b);          // type 26
void backdrop(GameObject* b);           // types 27..30

// ---- Boss parts ------------------------------------------------------------------------------
// The plain follower: rides on its owner and does nothing else.
void follow_parent(GameObject* p);

// stage 1 boss: types 1, 2, 3
void boss1_cover(GameObject* p);
void boss1_front_gun(GameObject* p);
void boss1_rear_gun(GameObject* p);

// stage 2 boss: types 1, 2, 3, 4, 7, 8; stage 2 mid-boss: types 5, 6
void boss2_fan_gun(GameObject* p);
void boss2_rear_gun(GameObject* p);
void boss2_nose_gun(GameObject* p);
void boss2_belly_pod(GameObject* p);
void boss2_cannon(GameObject* p);
void boss2_launcher(GameObject* p);
void midboss2_upper_pod(GameObject* p);
void midboss2_lower_pod(GameObject* p);

// stage 3 boss: types 1, 2, 3, 13..16; hatch ship: type 4; mid-boss: types 5, 6, 8, 10, 11, 12
void boss3_centre_turret(GameObject* p);
void boss3_side_turret(GameObject* p);
void boss3_bay_doors(GameObject* p);
void boss3_hatch_low_l(GameObject* p);
void boss3_hatch_low_r(GameObject* p);
void boss3_hatch_high_l(GameObject* p);
void boss3_hatch_high_r(GameObject* p);
void hatch_ship_lid(GameObject* p);
void midboss3_cover(GameObject* p);
void midboss3_spike(GameObject* p);
void midboss3_flap(GameObject* p);
void midboss3_turret(GameObject* p);
void midboss3_hatch(GameObject* p);
void midboss3_spinner(GameObject* p);

// stage 4 boss: types 1, 2, 3, 9; tanker: types 6, 7
void boss4_missile_rack(GameObject* p);
void boss4_fan_guns(GameObject* p);
void boss4_cluster_bay(GameObject* p);
void boss4_drill(GameObject* p);
void tanker4_spinner(GameObject* p);
void tanker4_gun(GameObject* p);

// stage 5 boss: types 3, 4; tanker: type 5; mid-boss: types 6..11
void boss5_bay(GameObject* p);
void boss5_spinner(GameObject* p);
void tanker5_bay(GameObject* p);
void midboss5_blade(GameObject* p);     // types 6 and 8
void midboss5_deck_gun(GameObject* p);
void midboss5_mast(GameObject* p);
void midboss5_bridge(GameObject* p);
void midboss5_turret(GameObject* p);

// stage 6 boss: types 1..5
void boss6_core1(GameObject* p);
void boss6_core2(GameObject* p);
void boss6_core3(GameObject* p);
void boss6_core4(GameObject* p);
void boss6_corner_light(GameObject* p);
