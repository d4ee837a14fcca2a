// The options screen: volumes, window, hit marker, and the keys and controller buttons of fire,
// special and pause. Every change applies at once and is written to the options file at once.
// It is reached from the title and from the pause; nothing here touches the game state.
#include "scenes/scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "records/board_upload.h"
#include "records/options.h"
#include "scenes/scene_kit.h"
#include "stage/stage.h"

namespace {

enum ItemKind { ITEM_MUSIC, ITEM_EFFECTS, ITEM_FULLSCREEN, ITEM_WINDOW, ITEM_MARKER, ITEM_KEY, ITEM_BUTTON,
                ITEM_DEAD_ZONE, ITEM_FOCUS_PAUSE, ITEM_RUMBLE, ITEM_KEEP_REPLAYS, ITEM_DEFAULTS, ITEM_NAME, ITEM_BOARD, ITEM_BACK };
struct Item {
    ItemKind kind;
    // Rows of the other kinds leave it at 0, and nothing reads it for them.
    int action;   // BindAction of a key or button row
    const char* label;
};
constexpr Item kItems[] = {
    {ITEM_MUSIC, 0, "MUSIC VOLUME"},
    {ITEM_EFFECTS, 0, "EFFECTS VOLUME"},
    {ITEM_FULLSCREEN, 0, "FULL SCREEN"},
#ifndef __EMSCRIPTEN__   // a page has no window to size: it scales the picture to the browser's
    {ITEM_WINDOW, 0, "WINDOW SIZE"},
#endif
    {ITEM_MARKER, 0, "HIT MARKER"},
    {ITEM_KEY, BIND_FIRE, "FIRE KEY"},
    {ITEM_KEY, BIND_SPECIAL, "SPECIAL KEY"},
    {ITEM_KEY, BIND_PAUSE, "PAUSE KEY"},
    {ITEM_BUTTON, BIND_FIRE, "FIRE BUTTON"},
    {ITEM_BUTTON, BIND_SPECIAL, "SPECIAL BUTTON"},
    {ITEM_BUTTON, BIND_PAUSE, "PAUSE BUTTON"},
    {ITEM_DEAD_ZONE, 0, "STICK DEAD ZONE"},
    {ITEM_FOCUS_PAUSE, 0, "PAUSE WHEN UNFOCUSED"},
    {ITEM_RUMBLE, 0, "RUMBLE"},
    {ITEM_KEEP_REPLAYS, 0, "KEEP REPLAYS"},
    {ITEM_DEFAULTS, 0, "DEFAULT KEYS AND BUTTONS"},
    {ITEM_NAME, 0, "PLAYER NAME"},
#ifndef __EMSCRIPTEN__   // a page uploads to the board that served it, and to no other
    {ITEM_BOARD, 0, "SCORE BOARD"},
#endif
    {ITEM_BACK, 0, "BACK"},
};
constexpr int kItemCount = sizeof kItems / sizeof kItems[0];

constexpr int kTop = 62, kRowStep = 19;   // nineteen rows above the message and the hints
// By KeepReplays: which finished plays go to the list of replays.
const char* const kKeepReplayWords[3] = {"EVERY PLAY", "BEST PLAYS ONLY", "NONE"};
constexpr int kLabelX = 140, kValueX = 380;
constexpr int kMessageFrames = 120;
constexpr int kWaitFrames = 60 * 10;   // a key not given in ten seconds cancels the wait

enum Waiting { WAIT_NONE, WAIT_KEY, WAIT_BUTTON, WAIT_TEXT };

// Text is entered letter by letter, as on an arcade's name entry, so a pad can do it too.
struct TextField {
    const char* letters;   // what up and down step through at the cursor
    size_t limit;
};
constexpr TextField kNameField = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.!?", kPlayerNameLimit};
constexpr TextField kBoardField = {"abcdefghijklmnopqrstuvwxyz0123456789.:/-_[]", 48};
constexpr const char* kBoardScheme = "http://";

struct OptionsScreen {
    int cursor = 0;
    int waiting = WAIT_NONE;
    int wait_frames = 0;
    const char* message = nullptr;
    int message_frames = 0;
    bool done = false;
    bool space_held = true;   // Space counts once it has been seen up
    bool settling = false;    // a key just given a job is held: it must not act on this screen
    std::string text;         // the name or address being entered
    std::string entry_hint;   // the controls of text entry, the message while it lasts
    size_t text_at = 0;       // the letter the cursor is on
    bool escape_taken = false; // Escape cancelled a wait: it quits nothing until let go
};

const TextField& field_of(const Item& item) { return item.kind == ITEM_NAME ? kNameField : kBoardField; }

// The start-up question as the options file keeps it, in the order the row steps through.
constexpr int kFullScreenSteps[3] = {FULLSCREEN_ASK, FULLSCREEN_ON, FULLSCREEN_OFF};
const char* const kMarkerNames[4] = {"OFF", "SMALL", "MEDIUM", "LARGE"};

int next_fullscreen_choice(int now, int step) {
    int i = 0;
    while (i < 3 && kFullScreenSteps[i] != now) i++;
    return kFullScreenSteps[((i < 3 ? i : 0) + step + 3) % 3];
}

void changed() {
    apply_options();
    save_options();
}

// A null message clears the line, because draw_options tests the pointer before the frame count.
void say(OptionsScreen& s, const char* message) {
    s.message = message;
    s.message_frames = kMessageFrames;
}

// Left and right step a value; fire steps it forward too where that makes sense.
void step_value(const Item& item, int step) {
    switch (item.kind) {
    case ITEM_MUSIC:
        options.music_volume = std::clamp(options.music_volume + step, 0, kVolumeLevels);
        break;
    case ITEM_EFFECTS:
        options.effects_volume = std::clamp(options.effects_volume + step, 0, kVolumeLevels);
        break;
    case ITEM_FULLSCREEN:
        // ASK leaves the window as it is now and asks again at the next start.
        options.fullscreen = next_fullscreen_choice(options.fullscreen, step);
        if (options.fullscreen != FULLSCREEN_ASK) set_fullscreen(options.fullscreen);
        break;
    case ITEM_WINDOW:
        options.window_scale = (options.window_scale - 1 + step + 3) % 3 + 1;
        break;
    case ITEM_MARKER:
        options.hit_marker = (options.hit_marker + step + 4) % 4;
        break;
    case ITEM_DEAD_ZONE:
        options.stick_dead_zone = std::clamp(options.stick_dead_zone + step * kDeadZoneStep, kMinDeadZone, kMaxDeadZone);
        break;
    case ITEM_FOCUS_PAUSE:
        options.pause_on_focus_loss = !options.pause_on_focus_loss;
        break;
    case ITEM_KEEP_REPLAYS:
        options.keep_replays = (options.keep_replays + step + 3) % 3;
        break;
    case ITEM_RUMBLE:
        options.rumble = !options.rumble;
        changed();
        rumble_pads(60, 150);   // the pad in hand shows what it means
        play_se(SE_CURSOR);
        return;
    default:
        return;
    }
    changed();
    play_se(SE_CURSOR);   // heard at the new effects volume
}

void start_waiting(OptionsScreen& s, int what) {
    s.waiting = what;
    s.wait_frames = 0;
    take_pressed_key();   // only presses from now on count
    take_pressed_button();
    say(s, what == WAIT_KEY ? "PRESS A KEY  (SPACE OR ESC: CANCEL)" : "PRESS A BUTTON  (SPACE OR ESC: CANCEL)");
    s.message_frames = kWaitFrames;
}

void finish_waiting(OptionsScreen& s, int ok, const char* refused) {
    s.waiting = WAIT_NONE;
    s.settling = true;
    if (ok) {
        changed();
        play_se(SE_DECIDE);
        say(s, nullptr);
    } else {
        say(s, refused);
    }
}

void wait_for_choice(OptionsScreen& s, bool space_pressed) {
    const Item& item = kItems[s.cursor];
    const int key = take_pressed_key();
    const int button = take_pressed_button();
    // Escape here cancels like Space: it is not a key to give a job, and must not quit.
    const bool escape = key_down(KEY_ESCAPE) != 0;
    if (escape) s.escape_taken = true;
    if (space_pressed || escape || ++s.wait_frames > kWaitFrames) {
        s.waiting = WAIT_NONE;
        say(s, nullptr);
        return;
    }
    if (s.waiting == WAIT_KEY && key) {
        if (key_reserved(key))
            finish_waiting(s, 0, "THAT KEY HAS A FIXED JOB");
        else
            finish_waiting(s, assign_key(options, item.action, key), "THAT KEY IS TAKEN");
    } else if (s.waiting == WAIT_BUTTON && button) {
        if (button_reserved(button))
            finish_waiting(s, 0, "THAT BUTTON HAS A FIXED JOB");
        else
            finish_waiting(s, assign_button(options, item.action, button), "THAT BUTTON IS TAKEN");
    }
}

void start_text(OptionsScreen& s, const Item& item) {
    s.waiting = WAIT_TEXT;
    s.text = item.kind == ITEM_NAME ? options.player_name : options.board_address;
    if (item.kind == ITEM_BOARD && s.text.empty()) s.text = kBoardScheme;
    s.text_at = s.text.size();
    s.entry_hint = prompt_hint(PROMPT_CHOOSE, "LETTER") + "  " + prompt_hint(PROMPT_CONFIRM, "DONE") + "  " +
                   prompt_hint(PROMPT_SPECIAL, "DELETE") + "  SPACE: CANCEL";
    say(s, s.entry_hint.c_str());
    s.message_frames = 1 << 30;
}

// Up and down step the letter under the cursor (past the end they add one); left and right move.
void step_letter(OptionsScreen& s, const TextField& f, int step) {
    const std::string letters = f.letters;
    if (s.text_at == s.text.size()) {
        if (s.text.size() >= f.limit) return;
        s.text += step > 0 ? letters.front() : letters.back();
        return;
    }
    size_t i = letters.find(s.text[s.text_at]);
    i = i == std::string::npos ? 0 : (i + letters.size() + size_t(step)) % letters.size();
    s.text[s.text_at] = letters[i];
}

// The entered text, kept when it is a name or an address the board takes; an address of only
// "http://" (or nothing) turns the board off.
void finish_text(OptionsScreen& s, const Item& item) {
    std::string name;
    const char* refused = nullptr;
    if (item.kind == ITEM_NAME) {
        if (clean_player_name(s.text, &name)) options.player_name = name;
        else refused = "A NAME NEEDS 1 TO 16 LETTERS";
    } else {
        const std::string address = s.text == kBoardScheme ? "" : s.text;
        if (address.empty() || valid_board_address(address)) options.board_address = address;
        else refused = "NOT AN ADDRESS LIKE HTTP://HOST:PORT";
    }
    finish_waiting(s, refused == nullptr, refused);
}

void enter_text(OptionsScreen& s, int bits, bool space_pressed) {
    const Item& item = kItems[s.cursor];
    const TextField& f = field_of(item);
    if (space_pressed) {
        s.waiting = WAIT_NONE;
        s.settling = true;
        say(s, nullptr);
        return;
    }
    if (fresh_press(bits, IN_UP, latch_up)) step_letter(s, f, 1);
    if (fresh_press(bits, IN_DOWN, latch_down)) step_letter(s, f, -1);
    if (fresh_press(bits, IN_LEFT, latch_left) && s.text_at > 0) s.text_at--;
    if (fresh_press(bits, IN_RIGHT, latch_right) && s.text_at < s.text.size()) s.text_at++;
    if (menu_pressed(bits, IN_B) && !s.text.empty()) {
        if (s.text_at == s.text.size()) s.text_at--;
        s.text.erase(s.text_at, 1);
    }
    if (fresh_press(bits, IN_A, latch_a)) finish_text(s, item);
}

void choose(OptionsScreen& s) {
    const Item& item = kItems[s.cursor];
    switch (item.kind) {
    case ITEM_KEY: start_waiting(s, WAIT_KEY); break;
    case ITEM_BUTTON: start_waiting(s, WAIT_BUTTON); break;
    case ITEM_DEFAULTS:
        default_keys_and_buttons(options);
        changed();
        play_se(SE_DECIDE);
        say(s, "DEFAULT KEYS AND BUTTONS RESTORED");
        break;
    case ITEM_NAME:
    case ITEM_BOARD: start_text(s, item); break;
    case ITEM_BACK: s.done = true; break;
    case ITEM_MUSIC:
    case ITEM_EFFECTS: break;
    default: step_value(item, 1); break;
    }
}

void handle_input(OptionsScreen& s, int bits) {
    const bool space = key_down(KEY_SPACE) != 0;
    const bool space_pressed = space && !s.space_held;
    s.space_held = space;
    if (s.waiting == WAIT_TEXT) {
        enter_text(s, bits, space_pressed);
        return;
    }
    if (s.waiting != WAIT_NONE) {
        wait_for_choice(s, space_pressed);
        return;
    }
    if (s.settling) {
        if (bits & (IN_A | IN_B)) {
            latch_a = 1;
            menu_pressed(bits, IN_B);   // only latches it
            return;
        }
        s.settling = false;
    }
    if (fresh_press(bits, IN_UP, latch_up)) {
        s.cursor = (s.cursor + kItemCount - 1) % kItemCount;
        play_se(SE_CURSOR);
    }
    if (fresh_press(bits, IN_DOWN, latch_down)) {
        s.cursor = (s.cursor + 1) % kItemCount;
        play_se(SE_CURSOR);
    }
    if (fresh_press(bits, IN_LEFT, latch_left)) step_value(kItems[s.cursor], -1);
    if (fresh_press(bits, IN_RIGHT, latch_right)) step_value(kItems[s.cursor], 1);
    if (fresh_press(bits, IN_A, latch_a)) choose(s);
    if (menu_pressed(bits, IN_B) || space_pressed) s.done = true;
}

// Boxes below the level are lit, so level 0 leaves them all dark. They are 12 pixels apart and the
// figure stands at a fixed 128, which leaves room for ten: the tenth ends at 9 * 12 + 9 = 117.
void draw_volume(int y, int level) {
    for (int i = 0; i < kVolumeLevels; i++) {
        const int x = kValueX + i * 12;
        draw_box(x, y + 1, x + 9, y + 12, i < level ? make_color(185, 255, 255) : make_color(40, 60, 80), 1);
    }
    char n[8];
    std::snprintf(n, sizeof n, "%d", level);
    draw_compact_text(kValueX + 128, y, n);
}

// The text being entered, with a bar under the letter the cursor is on.
void draw_entry(const OptionsScreen& s, int y) {
    draw_compact_text(kValueX, y, s.text.c_str());
    const int x = kValueX + compact_text_width(s.text.substr(0, s.text_at).c_str());
    const int w = s.text_at < s.text.size() ? std::max(6, compact_text_width(s.text.substr(s.text_at, 1).c_str())) : 8;
    draw_box(x, y + 14, x + w, y + 15, make_color(185, 255, 255), 1);
}

void draw_value(const Item& item, int y, const OptionsScreen& s, bool selected) {
    char text[64] = "";
    switch (item.kind) {
    case ITEM_MUSIC: draw_volume(y, options.music_volume); return;
    case ITEM_EFFECTS: draw_volume(y, options.effects_volume); return;
    case ITEM_FULLSCREEN:
        std::snprintf(text, sizeof text, "%s",
                      options.fullscreen == FULLSCREEN_ASK ? "ASK AT START" : options.fullscreen ? "ON" : "OFF");
        break;
    case ITEM_WINDOW: std::snprintf(text, sizeof text, "%dX", options.window_scale); break;
    case ITEM_MARKER:
        std::snprintf(text, sizeof text, "%s", kMarkerNames[options.hit_marker >= 0 && options.hit_marker <= 3 ? options.hit_marker : 0]);
        break;
    case ITEM_DEAD_ZONE: std::snprintf(text, sizeof text, "%d%%", options.stick_dead_zone); break;
    case ITEM_FOCUS_PAUSE: std::snprintf(text, sizeof text, "%s", options.pause_on_focus_loss ? "ON" : "OFF"); break;
    case ITEM_RUMBLE: std::snprintf(text, sizeof text, "%s", options.rumble ? "ON" : "OFF"); break;
    case ITEM_KEEP_REPLAYS: std::snprintf(text, sizeof text, "%s", kKeepReplayWords[options.keep_replays % 3]); break;
    case ITEM_KEY:
        if (selected && s.waiting == WAIT_KEY) std::snprintf(text, sizeof text, "...");
        else std::snprintf(text, sizeof text, "%s", key_label(options.keys[item.action]).c_str());
        break;
    case ITEM_BUTTON:
        if (selected && s.waiting == WAIT_BUTTON) std::snprintf(text, sizeof text, "...");
        else std::snprintf(text, sizeof text, "%s", button_label(options.buttons[item.action]).c_str());
        break;
    case ITEM_NAME:
    case ITEM_BOARD:
        if (selected && s.waiting == WAIT_TEXT) {
            draw_entry(s, y);
            return;
        }
        if (item.kind == ITEM_NAME) std::snprintf(text, sizeof text, "%s", options.player_name.c_str());
        else std::snprintf(text, sizeof text, "%s", options.board_address.empty() ? "OFF" : options.board_address.c_str());
        // A long address ends in "..." at the screen's edge.
        for (size_t n = std::strlen(text); n > 3 && compact_text_width(text) > kScreenWidth - 8 - kValueX; --n)
            std::snprintf(text + n - 4, 4, "...");
        break;
    default: return;
    }
    draw_compact_text(kValueX, y, text);
}

void draw_options(const OptionsScreen& s) {
    draw_text(320 - 18 * 7 / 2, 36, "OPTIONS");   // the heading in the wide letters
    const int y = kTop + kRowStep * s.cursor;
    draw_highlight_bar(kLabelX - 22, y - 6, kValueX + 170, y + 18);
    for (int i = 0; i < kItemCount; i++) {
        const int y = kTop + kRowStep * i;
        draw_compact_text(kLabelX, y, kItems[i].label);
        draw_value(kItems[i], y, s, i == s.cursor);
    }
    draw_compact_text(kLabelX - 16, y, ">");
    if (s.message && s.message_frames > 0) draw_compact_text_centred(kTop + kRowStep * kItemCount + 8, s.message);
    draw_menu_hints((prompt_hint(PROMPT_CHANGE, "CHANGE") + "  CHANGES ARE KEPT AT ONCE").c_str());
}

}  // namespace

int run_options_screen(void (*draw_backdrop)()) {
    OptionsScreen s;
    latch_a = 1;   // the press that opened the screen does not choose
    for (;;) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(208);
        const int bits = read_menu_input();
        release_latches(bits);
        handle_input(s, bits);
        if (s.message_frames > 0) s.message_frames--;
        draw_options(s);
        if (scene_end_frame() == -1) return 1;
        // While a key is awaited Escape goes to the wait (it cancels), and quits nothing until
        // it has been let go.
        const bool escape = key_down(KEY_ESCAPE) != 0;
        if (s.escape_taken && !escape) s.escape_taken = false;
        if (game.window_closed || (escape && !s.escape_taken && s.waiting == WAIT_NONE)) return 1;
        if (s.done) break;
    }
    return wait_for_space_release(draw_backdrop);
}

int (*pause_options_screen)(void (*draw_backdrop)()) = run_options_screen;
