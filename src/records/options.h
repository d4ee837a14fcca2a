// The player's options: volumes, window, hit marker, keys and buttons, renderer. Kept in
// "options.txt" in the records folder as "key = value" lines; read at start-up, written at
// once whenever the options screen changes something. None of them touches a rule of play.
#pragma once
#include <string>

#include "platform/media.h"
#include "records/replay_library.h"

enum FullScreenChoice { FULLSCREEN_ASK = -1, FULLSCREEN_OFF = 0, FULLSCREEN_ON = 1 };
enum HitMarkerSize { HIT_MARKER_OFF = 0, HIT_MARKER_SMALL = 1, HIT_MARKER_MEDIUM = 2, HIT_MARKER_LARGE = 3 };

struct Options {
    int music_volume = 10;             // 0..10
    int effects_volume = 10;           // 0..10
    int fullscreen = FULLSCREEN_ASK;   // ask at start-up until the player picks one here
    int window_scale = 1;              // 1..3 times 640 x 480
    int hit_marker = HIT_MARKER_MEDIUM; // the dot over the ship's hit circle, or off
    int keys[BIND_COUNT] = {};         // platform key codes of fire, special, pause
    int buttons[BIND_COUNT] = {};      // platform controller buttons of fire, special, pause
    std::string renderer = "auto";     // auto | gpu | software
    std::string board_address;         // a score board, "http://host:port"; empty: the game never
                                       // opens a network connection
    std::string player_name = "PLAYER";   // the name a play is uploaded under (1 to 16 characters)
    int keep_replays = KEEP_ALWAYS;    // every finished play, best plays only, or none
    int replay_cap = kDefaultReplayCap;   // the newest kept plays; best plays are kept beyond it
    int stick_dead_zone = 25;          // percent of the stick's throw that steers nothing (5..60)
    int pause_on_focus_loss = 1;       // the play pauses when the window loses the focus
    int rumble = 1;                    // pads that can shake do, on a hit and when a boss falls
    int how_to_play_offered = 0;       // the first play has offered the pages on how to play
};

constexpr int kMinDeadZone = 5, kMaxDeadZone = 60, kDeadZoneStep = 5;

extern Options options;

// Everything at its default: today's keys and buttons, full volume, the hit marker on.
Options default_options();
// Reads "key = value" lines onto `out`. Unknown keys, broken lines and values out of range are
// skipped (the value already in `out` stays); keys that would clash fall back to the defaults.
void parse_options(const std::string& text, Options& out);
std::string format_options(const Options& o);

// "options.txt" of the records folder into `options` (defaults when missing or records are off).
void load_options();
// Controller mappings in SDL's format from "gamecontrollerdb.txt" beside "options.txt", when
// there is one (SDL_GAMECONTROLLERCONFIG is read by SDL itself). Call once the kit is up.
void load_controller_mappings_file();
// Writes `options` atomically; 0 on success, -1 when it could not be written.
int save_options();
// Hands the options to the platform: volumes, window size, keys and buttons.
void apply_options();

// A key for an action: refused (0) when it is reserved or another action has it already.
int assign_key(Options& o, int action, int key);
int assign_button(Options& o, int action, int button);
void default_keys_and_buttons(Options& o);
