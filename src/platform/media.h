// The media platform: window, drawing, sound, input and time.
// Game logic talks to the machine only through these calls. The same calls run over a real
// window and audio device, or headless (offscreen software picture, silent sound bookkeeping,
// a virtual clock and injected input) for tests and the runner.
//
// Handles are integers. A failed load gives -1; every call ignores the handles -1 and 0.
#pragma once
#include <cstdint>

// ---- Window and start-up -------------------------------------------------------------
void set_window_title(const char* text);
void set_windowed(int on);
void set_window_resizable(int on, int stretch);
// A yes/no question box with a question icon; 1 = yes. Headless: always 0 (no).
int ask_yes_no(const char* text, const char* caption);
// An error box with the text and an OK button, for a game that cannot start. Headless, or
// without a window system: nothing is shown.
void show_message(const char* text, const char* caption);
// 0 on success, -1 on failure.
int kit_init();
void kit_end();
int set_screen_mode(int width, int height, int bits, int hz);

// Which renderer draws a window; call before kit_init. AUTO takes the GPU's renderer unless its
// OpenGL runs on the CPU (no GPU: llvmpipe, softpipe, swrast), and then SDL's software renderer;
// GPU keeps the GPU's renderer whatever it runs on; SOFTWARE always takes SDL's. Headless runs
// always draw in software.
enum RendererPreference { RENDERER_AUTO = 0, RENDERER_GPU = 1, RENDERER_SOFTWARE = 2 };
void set_renderer_preference(int preference);
// Starts finding out, in a child process, whether the GPU's renderer would draw on the CPU (the
// automatic choice), so the answer is in when the window opens: call it once the preference is
// set, as early as it can be. kit_init starts it itself otherwise.
void begin_renderer_choice();

// Headless mode: call before kit_init. No window, no audio device, a virtual clock that
// advances one frame (1000/60 ms) at every frame wait, and input taken from set_injected_input.
void set_headless(int on);
// 1 in headless mode: no window, a virtual clock (a slowed pace has nothing to wait for).
int is_headless();

// ---- Images ---------------------------------------------------------------------------
// Images are told apart by content (PNG or JPEG signature), never by the file name.
// width and height above 0: the size the sheet must have (its layout row); a file that declares
// another size fails before its pixels are decoded.
int load_image(const char* file, int kind = 0, int width = 0, int height = 0);
// Loads a sheet and cuts it into cols x rows cells of w x h, row by row, into table[0..count-1].
// Returns the sheet's handle (or -1; then every table entry is -1).
int load_image_grid(const char* file, int count, int cols, int rows, int w, int h, int* table, int kind = 0);
// A handle for a rectangle of an image, sharing its pixels. -1 when outside the image.
int cut_image(int x, int y, int w, int h, int source);
// A rectangle of a sheet, for load_image_cells.
struct ImageCell {
    int x, y, w, h;
};
// Loads a sheet of which only the given cells are ever drawn: handles[i] becomes the handle of
// cells[i] as cut_image would give it (-1 for a cell outside the picture), and only the cells'
// pixels are kept. Returns the sheet's own handle, which has the sheet's size but draws and cuts
// nothing, or -1 (every handle -1) when the sheet does not load.
int load_image_cells(const char* file, int width, int height, const ImageCell* cells, int count, int* handles);
// The same, with the pixels decoded on a worker thread while the game goes on: the handles are
// there at once (width and height above 0 give the sheet's size), and the first draw of a cell
// waits for its sheet. A sheet that turns out not to decode draws nothing and is named on stderr.
int load_image_cells_in_background(const char* file, int width, int height, const ImageCell* cells, int count,
                                   int* handles);
void free_handle(int handle, int kind = 0);
void free_all_images(int kind = 0);
void free_all_sounds(int kind = 0);
int image_width(int handle);
int image_height(int handle);

// ---- Drawing (to the 640 x 480 back buffer) ----------------------------------------------
// Black (0,0,0) is transparent in sheets without an alpha channel.
void draw_image(int x, int y, int handle, int transparent = 1);
// Centred at (x, y); angle in radians, clockwise on screen; mirror 1 flips horizontally.
void draw_image_rotated(int x, int y, double scale, double angle, int handle, int transparent = 1, int mirror = 0);
// Corners inclusive.
void draw_box(int x1, int y1, int x2, int y2, uint32_t color, int fill);
void draw_circle(int cx, int cy, int radius, uint32_t color, int fill);
uint32_t make_color(int r, int g, int b);
enum BlendMode { BLEND_OPAQUE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
// amount clamped to 0..255; stays in force until changed.
void set_blend_mode(int mode, int amount);
constexpr int DRAW_TARGET_BACK = -2;
void set_draw_target(int target);
void clear_screen();
void flip_screen();
// Saves the back buffer as PNG; 0 on success, -1 on failure.
int save_screenshot(const char* path);
// Where F12 saves its pictures: the working directory unless set (an installed game keeps them
// with its records). The folder is created when the first picture is taken.
void set_screenshot_folder(const char* folder);

// Drawing off (runs that only simulate): every draw call returns at once, the game skips its
// pictures, and loading an image reads only its size from the file; its pixels are decoded the
// first time it is drawn with drawing on again (a screenshot frame). On by default.
void set_drawing(int on);
int drawing_enabled();

// ---- Sound ------------------------------------------------------------------------------
void select_sound_mode(int mode);
// .wav or .ogg (told apart by content); voices = how many copies may sound at once. -1 on
// failure. Without an audio device (or headless) the handle still loads and keeps its length and
// voices, so sound_playing reports a sound as playing for its real length on now_ms's clock
// (a looped one until stopped) while nothing is heard.
int load_sound(const char* file, int voices = 3, int unused = -1);
// Volume in hundredths of a decibel above -100 dB: 10000 = full, 0 = silent.
void set_sound_volume(int volume, int handle);
enum SoundPlayMode { PLAY_ONCE = 1, PLAY_LOOP = 3 };
void play_sound(int handle, int mode, int from_start = 1);
void stop_sound(int handle);
int sound_playing(int handle);
// Holds every effect and the music where they are (1) or lets them go on (0): the pause uses it.
void pause_all_sound(int paused);

// ---- Input ------------------------------------------------------------------------------
// Takes the window system's pending events into the key, pad and mouse state; -1 once the
// window has been closed.
int pump_messages();
// -1 once a pump (or inject_window_close) has seen the window closed, else 0; pumps nothing.
int window_closed_state();
// Key codes as the game knows them.
enum KeyCode { KEY_ESCAPE = 1, KEY_O = 24, KEY_P = 25, KEY_SPACE = 57,
               KEY_1 = 2, KEY_6 = 7,   // the digits 1..6 are KEY_1 + n - 1
               KEY_PERIOD = 52, KEY_DELETE = 211 };
int key_down(int key);
// Pad bits: 1 down, 2 left, 4 right, 8 up, 16..2048 buttons 1..8.
// which = 4097: pad 1 merged with the keyboard (cursor keys or numeric pad 2/4/6/8, then Z X C A S D Q W).
int joypad_state(int which);
// Hat angles in hundredths of a degree (0 up, clockwise), -1 centred. Returns 0, or -1 without a pad.
int joypad_pov(int pad, int hats[4]);
struct PadDigital { int up, down, left, right; };
// The pad's digital directions (d-pad, left stick). Returns 0, or -1 without a pad.
int joypad_buttons(int pad, PadDigital* out);
// 1 left, 2 right.
int mouse_buttons();
// Why the game should pause, asked for since the last call: 0 none, else a PauseReason. A
// controller pulled out and the window losing focus (unless turned off) ask for it too.
enum PauseReason { PAUSE_NONE = 0, PAUSE_ASKED = 1, PAUSE_FOCUS_LOST = 2, PAUSE_PAD_UNPLUGGED = 3 };
int pause_requested();
// Whether losing the window's focus asks for a pause (on by default).
void set_pause_on_focus_loss(int on);

// Headless input for the coming frames: bits as joypad_state gives them (low byte = InputBits),
// keys as a set of KeyCode flags (bit 0 Escape, bit 1 Space, bit 2 P).
enum InjectedKey { INJECT_ESCAPE = 1, INJECT_SPACE = 2, INJECT_PAUSE = 4, INJECT_OPTIONS = 8 };
void set_injected_input(int pad_bits, int keys);
void inject_window_close();
// The window losing the focus, as the window system reports it (tests call it headless).
void inject_focus_loss();
// Headless: called at the end of every presented frame with the number of frames so far
// (the runner feeds the next input byte, takes screenshots and ends the run from here).
void set_frame_hook(void (*hook)(int frame));
// Calls the frame hook (if one is set) with the number of frames presented so far; end_frame
// calls it last of all.
void frame_finished();

// ---- Controllers -------------------------------------------------------------------------
// Every connected controller steers and fires, merged with the keyboard into pad 1's bits.
// Controller buttons as the game counts them (SDL's button + 1, 0 = none), then the two
// triggers, which count as buttons once pressed past half way.
enum PadButton {
    PAD_NONE = 0, PAD_SOUTH, PAD_EAST, PAD_WEST, PAD_NORTH, PAD_BACK, PAD_GUIDE, PAD_START,
    PAD_LEFT_STICK, PAD_RIGHT_STICK, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
    PAD_MISC, PAD_PADDLE_1, PAD_PADDLE_2, PAD_PADDLE_3, PAD_PADDLE_4, PAD_TOUCHPAD,
    PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER, PAD_BUTTON_END
};
// Which names a controller prints on its buttons, or the keyboard's when that was used last.
enum InputStyle { STYLE_KEYBOARD = 0, STYLE_XBOX, STYLE_PLAYSTATION, STYLE_NINTENDO, STYLE_OTHER_PAD };
// The device of the last press: STYLE_KEYBOARD (keyboard or mouse) or the style of that pad.
int input_style();
// The style of the controller used or plugged in last; STYLE_OTHER_PAD when none is connected.
int controller_style();
int controllers_connected();
// The stick's dead zone, in percent of its full throw (5..60; 25 unless changed).
void set_stick_dead_zone(int percent);
// The left stick reduced to the eight directions (bits 1 down, 2 left, 4 right, 8 up): nothing
// inside the dead zone's circle, and a direction kept until the stick is clearly past the
// middle between it and the next, so a stick resting near a diagonal holds still.
int stick_directions(int x, int y, int dead_zone_percent, int previous);
// Rumble on every connected pad that has it: strength 0..100, for ms milliseconds. Off (0)
// makes every call do nothing. Returns how many pads were asked.
void set_rumble(int on);
int rumble_pads(int strength, int ms);
// The last rumble asked for (strength and ms) and how many times one was, for tests.
void last_rumble(int* strength, int* ms, int* count);
// Loads SDL-format controller mappings ("gamecontrollerdb.txt") from a file: the number added,
// or -1 when the file could not be read. SDL_GAMECONTROLLERCONFIG is read by SDL itself.
int load_controller_mappings(const char* path);

// ---- Virtual controllers, for tests and the runner -------------------------------------------
// A controller that only exists in software, seen by the game as one plugged in: it works
// headless too (the controller subsystem starts with the first one). kind is an InputStyle
// (the pad then reports that maker's ids), or VIRTUAL_JOYSTICK for a plain joystick that only
// a mapping makes a controller. Returns an id (0 and up) or -1.
constexpr int VIRTUAL_JOYSTICK = -1;
int attach_virtual_pad(int kind);
// Its SDL GUID as text, the first field of a mapping line; "" for no such pad.
const char* virtual_pad_guid(int id);
// Unplugs it; the game sees the controller removed at its next pump.
void detach_virtual_pad(int id);
// Presses (1) or lets go (0) a PadButton (triggers too) or moves an axis (SDL's order: left x,
// left y, right x, right y, left trigger, right trigger; -32768..32767).
void virtual_pad_button(int id, int button, int down);
void virtual_pad_axis(int id, int axis, int value);
// The strengths (0..65535) of the last rumble the pad was told to play, and how many it got.
int virtual_pad_rumble(int id, int* low, int* high);

// ---- Player settings: key and button choices, window size -----------------------------------
// Fire, special and pause each have one keyboard key and one controller button. Keys and
// buttons are the platform's own codes (0 = none), named for the screen and the options file
// by key_name / button_name. A key given a job loses the one it had by default (C..W as a
// special), so each key does one thing. Directions, Escape, Space, O, F11, F12 and Enter stay.
enum BindAction { BIND_FIRE = 0, BIND_SPECIAL = 1, BIND_PAUSE = 2, BIND_COUNT = 3 };
void set_key_binding(int action, int key);
int key_binding(int action);
int default_key_binding(int action);
void set_button_binding(int action, int button);
int button_binding(int action);
int default_button_binding(int action);
// "" for an unknown code; 0 for an unknown name.
const char* key_name(int key);
int key_from_name(const char* name);
const char* button_name(int button);
int button_from_name(const char* name);
// 1 for the keys and buttons that keep a fixed job and cannot be given another.
int key_reserved(int key);
int button_reserved(int button);
// The key (or controller button) first pressed since the last call, 0 when none: how the
// options screen learns the key a player wants.
int take_pressed_key();
int take_pressed_button();
// Headless: holds (1) or lets go (0) one key; a press is also reported by take_pressed_key.
void inject_key(int key, int down);
// Full screen (letterboxed, aspect kept) or a window of 640 x 480 times scale (1..3).
void set_fullscreen(int on);
int is_fullscreen();
void set_window_scale(int scale);

// ---- Time -------------------------------------------------------------------------------
int now_ms();
// Waits until the next frame's deadline (60 per second), sleeping rather than spinning;
// headless it advances the virtual clock one frame and returns at once.
void wait_frame();
