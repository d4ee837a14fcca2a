#include "enemy_shots/shot_common.h"

void tethered_beam_emitter(GameObject*) {}
void beam_segment(GameObject*) {}
void wide_bar(GameObject*) {}
void smoke_puff_hazard(GameObject*) {}
void growing_ball(GameObject*) {}
void growing_beam_segment(GameObject*) {}
void large_beam_ball(GameObject*) {}
void smoke_trail_puff(GameObject*) {}
void growing_shot(GameObject*) {}
void column_beam(GameObject*) {}
void row_beam(GameObject*) {}
void growing_horizontal_beam(GameObject*) {}
void beam_flash(GameObject*) {}
void row_marker(GameObject*) {}
