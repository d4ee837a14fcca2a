// What every scene shares: the black transition bars, the menu latches, leaving on Escape.
#pragma once
#include <cstdint>
#include <string>

#include "core/spawn.h"   // the compact text of the hints

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBarCount = 40;     // transition bars, 16 pixels apart
constexpr int kBarPitch = 16;

// The names the screens give the difficulties ("SUPER HARD") and the partners ("ROCKET"); a
// partner outside 1..4 gets `none`.
const char* difficulty_name(int difficulty);
const char* partner_name(int partner, const char* none = "-");

void draw_black_screen();
// The 40 black bars, each `width` pixels wide from its left edge (0 draws nothing; 16 or
// more covers the screen).
void draw_transition_bars(int width);
// The whole picture darkened by black at the given alpha.
void darken_screen(int alpha);

// Text in the font half as large again (27 pixels a letter, 20 high), centred on x, top at y.
void draw_large_text(int centre_x, int y, const char* text);
// The bar behind a menu's chosen item: a translucent band with a bright edge, (x1, y1)-(x2, y2).
void draw_highlight_bar(int x1, int y1, int x2, int y2);
// The line of controls at the foot of every menu, "UP/DOWN: CHOOSE  Z: SELECT  X/SPACE: BACK
// ESC: QUIT" in the words of the device used last (core/prompts.h), and an extra line above
// it. back = false leaves "BACK" out, for the title's main menu, where nothing lies behind and
// the special opens the options instead.
void draw_menu_hints(const char* extra = nullptr, bool back = true);

// A screen over the menus left by Space waits, showing its backdrop dimmed, until Space is let
// go: the menu below would take the same Space as "back" or "give up". 1 when Escape or a
// closed window came first.
int wait_for_space_release(void (*draw_backdrop)());

// end_frame for the scenes: they never pause, so a pause asked for here (P, Start, the
// window losing focus) is dropped instead of freezing the next stage's first frame.
int scene_end_frame();

// Every latch whose bit is released returns to 0.
void release_latches(int bits);
// A fresh press: the bit is held while its latch is 0; the latch is then set.
bool fresh_press(int bits, int bit, int32_t& latch);
// Button A alone, for the scenes that only skip: its latch is released or pressed.
bool fresh_press_a(int bits);

// Loads a music set for a scene and remembers it: the demo keeps the warning music the
// dialogue before it has already started.
void load_scene_music(int set);
extern int scene_music_set;

// Escape held or the window closed.
bool escape_or_closed();
// A scene left by Escape or the window: the program ends after it.
void leave_by_escape();

// An upload to the score board in the game's letters, cut to the screen's width: how far it is,
// or the board's verdict ("VERIFIED: 123450  -  RANK 3 ON THE BOARD", "REJECTED: ...").
struct UploadStatus;
std::string upload_status_line(const UploadStatus& u);
// Text for the compact font: capitals, at most 600 pixels wide.
std::string screen_words(std::string text);
