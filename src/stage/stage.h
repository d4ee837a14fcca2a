// The stage: loading, script and scroll, the frame loop and its drawing, status display,
// scenery, markers and flashes.
#pragma once
#include <cstdint>

// loader
void load_stage_assets(int stage);
void release_stage_assets();
// script and scroll (called by the player update)
void advance_scroll_and_script();
// frame
void start_stage(int stage);          // runs the stage to its end
void run_stage_frames();              // one updating frame of the stage (no drawing)
void draw_stage();
// scenery
void lay_out_scenery();
void update_scenery();
void draw_scenery();
// markers and flashes
void update_markers();
void update_flashes();
void draw_markers();
void draw_flashes();
// status display
void draw_status_display();

// Called at the end of every stage (cleared, game over or abandoned), before the next scene;
// the runner reports each stage end from here. May be null.
extern void (*stage_end_hook)();
