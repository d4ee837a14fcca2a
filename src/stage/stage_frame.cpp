// Placeholder bodies: the owner of this area replaces this file.
#include "stage/stage.h"

void load_stage_assets(int stage) {}
void release_stage_assets() {}
void advance_scroll_and_script() {}
void start_stage(int stage) {}
void run_stage_frames() {}
void draw_stage() {}
void lay_out_scenery() {}
void update_scenery() {}
void draw_scenery() {}
void update_markers() {}
void update_flashes() {}
void draw_markers() {}
void draw_flashes() {}
void draw_status_display() {}
void (*stage_end_hook)() = nullptr;
