// Placeholder bodies: the owner of this area replaces this file.
#include "platform/input.h"

int read_pad() { return {};}
int read_menu_input() { return {};}
int read_play_input() { return {};}
void set_latches_from_held_input() {}
int end_frame() { return {};}
int menu_pressed(int bits, int bit) { return {};}
int32_t latch_a, latch_up, latch_down, latch_left, latch_right; int32_t last_frame_ms;
