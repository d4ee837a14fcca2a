// Start-up and the game flow.
#pragma once

// The whole program after start-up: opening, title, plays, records, scenes. A replay named on
// the command line is watched first, and the game then goes on at the title.
void run_game();
void run_game_after_replay(const char* replay_path);
// Play start: random seed, player and play values.
void start_play();
// The stage loop of a play (stages, dialogue, demo) until game over, all clear or a quit.
void run_play_stages();
// Play end: lists cleared, records and replay on a new best, ending and score screen.
void end_play();
// Program start-up (install check, window question, media, sheets, records, tables, latches,
// sound); 0 on success, -1 when the media platform failed, 1 when data files are missing or
// damaged (already reported on stderr and in a message box).
int start_up();
void shut_down();
// Runs that drive the menus from a script are never held up by the first play's offer of the
// pages on how to play (nothing is written for it).
void skip_first_play_offer();
// The stage runner of a play: start_stage; tests put a stand-in here.
extern void (*play_stage)(int stage);
