// The stage: loading, script and scroll, the frame loop and its drawing, status display,
// scenery, markers and flashes.
#pragma once
#include <cstdint>

// loader
void load_stage_assets(int stage);
void release_stage_assets();
// script and scroll
void advance_scroll_and_script();
// The ship steers, the stage scrolls and runs its script, then the ship fires: in this order.
void update_ship_scroll_and_script();
// frame
void start_stage(int stage);          // runs the stage to its end
// The same stage driven frame by frame by another loop (the steered replay playback), which
// presents and paces the frames itself. begin_stage does the stage's resets, its loading
// picture's draw of the random generator, its music and assets (the picture itself is shown only
// with `show_loading_picture`); step_stage_frame runs one frame (drawn unless drawing is off);
// stage_ended applies the frame's end tests and says whether the stage's loop is over (the stage
// cleared has moved game.stage on); end_stage notes the stage end as start_stage does.
void begin_stage(int stage, bool show_loading_picture);
void step_stage_frame();
int stage_ended();
void end_stage(int stage);
// What Space does during a stage: the play is given up.
void give_up_play();
void run_stage_frames();              // every rule of one stage frame (no drawing)
void draw_stage();                    // the frame's picture; reads the game and changes nothing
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
// The mark of a playback, "REPLAY" and what follows it (the speed, "PAUSED"), at the top centre
// of the play area below the status display; nullptr: the word alone.
void draw_replay_mark(const char* detail);

// The options screen the pause opens over the frozen stage (1: left by Escape or a closed
// window). The scenes own that screen: they fix this pointer at link time, so the stage calls
// up to them without including them.
extern int (*pause_options_screen)(void (*draw_backdrop)());

// Called at the end of every stage (cleared, game over or abandoned), before the next scene;
// the runner reports each stage end from here. May be null.
extern void (*stage_end_hook)();
// Called after every stage frame (before it is presented); the runner's verifier checks and
// stops plays from here. May be null.
extern void (*play_frame_hook)();

// Cells the stage draws from the common sheets; the layout table cuts them at these indices.
// Status sheet (FT_STATUS): the ship panel, the boss gauge and the clear tally.
enum StatusCell : int {
    STATUS_ENERGY = 0,          // the ship's energy label, left of its bar
    STATUS_BOSS_GAUGE = 1,      // the frame around the boss's energy bar (bar at +4, +14)
    STATUS_CHARGE = 2,          // the charge label, left of the charge gauge
    STATUS_PARTNER_FRAME = 3,   // the box around the docked partner's icon
    STATUS_PARTNER_ICON = 4,    // 4..7: icons of partners 1..4 (kind - 1)
    STATUS_SPECIAL_SPENT = 8,   // the special is used up
    STATUS_SPECIAL_READY = 9,   // the special may be used
    STATUS_TALLY_HEAD = 10,     // the tally's heading, drawn at (280, 2)
    STATUS_TALLY_FRAME = 11,    // the tally's frame, drawn at (40, 36)
    STATUS_TIME_OVER = 12,      // "time over", drawn at (220, 225)
    STATUS_TALLY_TIME = 13,     // the time line's title
    STATUS_TALLY_ENERGY = 14,   // the energy line's title
    STATUS_TALLY_SHIP = 15,     // the small ship beside the energy bar
    STATUS_TALLY_LOST = 16,     // drawn over a lost partner's portrait
};
// Stage title sheet (FT_STAGE_NUM): "stage", the digits 1..5 and the final-stage cell.
enum StageNumCell : int {
    STAGE_NUM_WORD = 0,         // (1, 1, 162, 45)
    STAGE_NUM_DIGIT = 1,        // 1..5: stage n at entry n, 30 x 38 at (164 + 31 (n - 1), 1)
    STAGE_NUM_FINAL = 6,        // (319, 1, 162, 45)
};
// Subtitle sheet (FT_SUBTITLE): the name strip of stage n at entry n - 1.
// Docking sheet (FT_DOCKING): the cut-in.
enum DockingCell : int {
    DOCK_BACKING = 0,           // 300 x 120 backing, repeated down the column at x 170
    DOCK_STRIP = 1,             // the sliding strip
    DOCK_CAPTION = 2,           // first caption, at (180, 300)
    DOCK_CAPTION_2 = 3,         // second caption, at (340, 300)
    DOCK_SHIP = 4,              // 4..6: the ship's pictures when nothing was docked before
    DOCK_SHIP_PANEL = 7,        // the ship's side panel
};
// Panel sheet (FT_PANEL): the partners in the cut-in, by kind - 1.
enum PanelCell : int {
    PANEL_PARTNER_LARGE = 0,    // 0..3: the large picture at (192, 54)
    PANEL_PARTNER_SIDE = 4,     // 4..7: the side panel at (s + 444, 185)
    PANEL_PARTNER_NAME = 8,     // 8..11: the name at (186, 350)
};
// Loading pictures (FT_LOADING).
enum LoadingCell : int {
    LOADING_PICTURE = 0,        // 0..3: the pictures shown before stages 2..5
    LOADING_CAPTION = 4,        // 4..7: their captions
    LOADING_FINAL_CAPTION = 8,  // before the final stage
    LOADING_SMALL = 9,          // the small loading image before stage 1
};
