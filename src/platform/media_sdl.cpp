// Placeholder bodies: the owner of this area replaces this file.
#include "platform/media.h"

void set_window_title(const char* text) {}
void set_windowed(int on) {}
void set_window_resizable(int on, int stretch) {}
int ask_yes_no(const char* text, const char* caption) { return {};}
int kit_init() { return {};}
void kit_end() {}
int set_screen_mode(int width, int height, int bits, int hz) { return {};}
void set_headless(int on) {}
int is_headless() { return {};}
int load_image(const char* file, int kind) { return {};}
int load_image_grid(const char* file, int count, int cols, int rows, int w, int h, int* table, int kind) { return {};}
int cut_image(int x, int y, int w, int h, int source) { return {};}
void free_handle(int handle, int kind) {}
void free_all_images(int kind) {}
void free_all_sounds(int kind) {}
int image_width(int handle) { return {};}
int image_height(int handle) { return {};}
void draw_image(int x, int y, int handle, int transparent) {}
void draw_image_rotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {}
void draw_box(int x1, int y1, int x2, int y2, uint32_t color, int fill) {}
void draw_circle(int cx, int cy, int radius, uint32_t color, int fill) {}
uint32_t make_color(int r, int g, int b) { return {};}
void set_blend_mode(int mode, int amount) {}
void set_draw_target(int target) {}
void clear_screen() {}
void flip_screen() {}
int save_screenshot(const char* path) { return {};}
void select_sound_mode(int mode) {}
int load_sound(const char* file, int voices, int unused) { return {};}
void set_sound_volume(int volume, int handle) {}
void play_sound(int handle, int mode, int from_start) {}
void stop_sound(int handle) {}
int sound_playing(int handle) { return {};}
int pump_messages() { return {};}
int key_down(int key) { return {};}
int joypad_state(int which) { return {};}
int joypad_pov(int pad, int hats[4]) { return {};}
int joypad_buttons(int pad, PadDigital* out) { return {};}
int mouse_buttons() { return {};}
int pause_requested() { return {};}
void set_injected_input(int pad_bits, int keys) {}
void inject_window_close() {}
int now_ms() { return {};}
void wait_frame() {}
void set_frame_hook(void (*hook)(int frame)) {}
