// Input reduced to one byte a frame, the menu latches, and the picture shown at every frame end.
#pragma once
#include <cstdint>

#include "platform/input_bits.h"

extern int32_t latch_a, latch_up, latch_down, latch_left, latch_right;
extern int32_t last_frame_ms;

int read_pad();
// The pad's hat and digital directions added to r: each direction bit not yet set is set by the
// digital flag, or by the first hat that is not centred (-1) among hats 0, 1, then 2 (or 3).
struct PadDigital;
int add_pad_directions(int r, const int hats[4], const PadDigital& digital);
int read_menu_input();
int read_play_input();
void set_latches_from_held_input();
// Shows the frame drawn, calls the frame hook, clears the back buffer, waits for the next
// frame's deadline and then takes the events that came meanwhile (input read as late as it can be).
void present_frame();
// A menu's edge-triggered read of one input bit: 1 once per press, using the bit's latch.
int menu_pressed(int bits, int bit);
