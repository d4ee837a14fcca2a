// Start-up and the game flow.
#pragma once

// The whole program after start-up: opening, title, plays, records, scenes.
void run_game();
// Play start: random seed, player and play values.
void start_play();
// Program start-up (window question, media, sheets, records, tables, latches, sound);
// 0 on success, -1 when the media platform failed.
int start_up();
void shut_down();
