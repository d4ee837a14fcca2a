// Start-up and the game flow.
#pragma once
#include <string>

// The whole program after start-up: opening, title, plays, records, scenes.
void run_game();
// Play start: random seed, player and play values.
void start_play();
// The stage loop of a play (stages, dialogue, demo) until game over, all clear or a quit.
void run_play_stages();
// Play end: lists cleared, records and replay on a new best, ending and score screen.
void end_play();
// The "renderer" line of an options file ("renderer = auto|gpu|software", the last one counts):
// a RendererPreference, RENDERER_AUTO when there is none or it names no renderer.
int renderer_option(const std::string& options_text);
// Program start-up (window question, media, sheets, records, tables, latches, sound);
// 0 on success, -1 when the media platform failed.
int start_up();
void shut_down();
// The stage runner of a play: start_stage; tests put a stand-in here.
extern void (*play_stage)(int stage);
