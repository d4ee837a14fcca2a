// Input reduced to one byte a frame, the menu latches, and the end of every frame.
#pragma once
#include <cstdint>

extern int32_t latch_a, latch_up, latch_down, latch_left, latch_right;
extern int32_t last_frame_ms;

int read_pad();
int read_menu_input();
int read_play_input();
void set_latches_from_held_input();
// Presents the frame, paces it and notices a closed window: 0, or -1 when the window closed.
int end_frame();
// A menu's edge-triggered read of one input bit: 1 once per press, using the bit's latch.
int menu_pressed(int bits, int bit);
