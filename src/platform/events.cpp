// Keyboard, game controllers and mouse, polled once a frame; or, headless, the input the
// runner injects. F11 / Alt+Enter (window or full screen) and F12 (screenshot) are handled
// here and never reach the game's input bits, so replays are unaffected.
#include "platform/media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/folders.h"
#include "platform/platform_internal.h"
#include "platform/web_page.h"

namespace {

// One open controller: its names, and what its stick and triggers last reported.
struct Pad {
    SDL_GameController* pad = nullptr;
    SDL_JoystickID id = -1;
    int style = STYLE_OTHER_PAD;
    int stick = 0;                    // the stick's last directions (kept for the hysteresis)
    bool trigger[2] = {false, false}; // left and right trigger past half way
};

struct Events {
    bool closed = false;
    int pause = PAUSE_NONE;
    std::vector<Pad> pads;   // in the order they were plugged in; pads[0] is pad 1
    int injected_bits = 0;
    int injected_keys = 0;
    std::vector<uint8_t> injected_keyboard = std::vector<uint8_t>(SDL_NUM_SCANCODES, 0);
    int pressed_key = 0;      // first key pressed since take_pressed_key last looked
    int pressed_button = 0;   // likewise for controller buttons (PadButton)
    int input_style = STYLE_KEYBOARD;
    int controller_style = STYLE_OTHER_PAD;
    int rumble_strength = 0, rumble_ms = 0, rumble_count = 0;
    int touch_bits = 0;       // the browser page's touch controls, held like a pad's
};

// A controller button as the game counts it: SDL's button + 1, so that 0 means none.
constexpr int button_code(int sdl_button) { return sdl_button + 1; }
static_assert(button_code(SDL_CONTROLLER_BUTTON_A) == PAD_SOUTH && button_code(SDL_CONTROLLER_BUTTON_Y) == PAD_NORTH);
static_assert(button_code(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == PAD_DPAD_RIGHT);
static_assert(button_code(SDL_CONTROLLER_BUTTON_TOUCHPAD) == PAD_TOUCHPAD);
static_assert(SDL_CONTROLLER_BUTTON_MAX + 1 == PAD_LEFT_TRIGGER, "the triggers follow the last button");

bool is_trigger(int button) { return button == PAD_LEFT_TRIGGER || button == PAD_RIGHT_TRIGGER; }

// How the player likes the controllers to behave. Outlives a kit restart, like the bindings.
struct PadSettings {
    int dead_zone = 25;   // percent of the stick's throw
    bool focus_pause = true;
    bool rumble = true;
};
PadSettings& pad_settings() {
    static PadSettings p;
    return p;
}

// Which key and which controller button does fire, special and pause. Outlives a kit restart.
struct Bindings {
    // Indexed by the BIND_ actions. Keys are SDL scancodes, that is, positions on the keyboard,
    // and not the letters a layout puts there.
    int key[BIND_COUNT] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_P};
    int button[BIND_COUNT] = {button_code(SDL_CONTROLLER_BUTTON_A), button_code(SDL_CONTROLLER_BUTTON_B),
                              button_code(SDL_CONTROLLER_BUTTON_START)};
};
constexpr Bindings kDefaultBindings{};

Bindings& bindings() {
    static Bindings b;
    return b;
}

bool valid_action(int action) { return action >= 0 && action < BIND_COUNT; }

// Pause counts as a job too: with pause moved to C, that key stops giving its extra button bit in
// keyboard_bits.
bool key_has_job(int key) {
    for (int k : bindings().key)
        if (k == key) return true;
    return false;
}

bool button_has_job(int button) {
    for (int b : bindings().button)
        if (b == button) return true;
    return false;
}

Events& ev() {
    static Events e;
    return e;
}

constexpr int kTriggerThreshold = 16384;   // half way down: a deliberate press

int style_of(SDL_GameController* p) {
    switch (SDL_GameControllerGetType(p)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return STYLE_XBOX;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return STYLE_PLAYSTATION;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return STYLE_NINTENDO;
    default: return STYLE_OTHER_PAD;
    }
}

Pad* pad_by_id(SDL_JoystickID id) {
    for (auto& p : ev().pads)
        if (p.id == id) return &p;
    return nullptr;
}

void open_pad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    // Headless runs see only the virtual pads their tests attach, never the machine's own.
    if (platform::kit().headless && !SDL_JoystickIsVirtual(device_index)) return;
    if (pad_by_id(SDL_JoystickGetDeviceInstanceID(device_index))) return;   // already open
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) return;
    Pad p;
    p.pad = c;
    p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    p.style = style_of(c);
    ev().pads.push_back(p);
    // A pad just plugged in is the one the player is reaching for: the hints name its buttons.
    ev().controller_style = ev().input_style = p.style;
}

// A pad pulled out pauses the play; the hints fall back to another pad or to the keyboard.
void close_pad(SDL_JoystickID id) {
    auto& s = ev();
    for (size_t i = 0; i < s.pads.size(); i++)
        if (s.pads[i].id == id) {
            SDL_GameControllerClose(s.pads[i].pad);
            s.pads.erase(s.pads.begin() + (long)i);
            s.pause = PAUSE_PAD_UNPLUGGED;
            s.controller_style = s.pads.empty() ? STYLE_OTHER_PAD : s.pads.back().style;
            if (s.input_style != STYLE_KEYBOARD)
                s.input_style = s.pads.empty() ? STYLE_KEYBOARD : s.controller_style;
            return;
        }
}

void pad_used(const Pad* p) {
    if (!p) return;
    ev().input_style = ev().controller_style = p->style;
}

void ask_pause(int reason) {
    if (reason > ev().pause) ev().pause = reason;
}

// The stick past the dead zone, or a trigger pressed past half way, counts as the pad in use;
// a trigger press is also a button for the options screen and may be the pause.
void axis_moved(const SDL_ControllerAxisEvent& a) {
    Pad* p = pad_by_id(a.which);
    if (!p) return;
    if (a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const int side = a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        const bool down = a.value > kTriggerThreshold;
        if (down && !p->trigger[side]) {
            const int code = side == 0 ? PAD_LEFT_TRIGGER : PAD_RIGHT_TRIGGER;
            if (!ev().pressed_button) ev().pressed_button = code;
            if (code == bindings().button[BIND_PAUSE]) ask_pause(PAUSE_ASKED);
            pad_used(p);
        }
        p->trigger[side] = down;
        return;
    }
    const int zone = 32767 * pad_settings().dead_zone / 100;
    if (a.value > zone || a.value < -zone) pad_used(p);
}

std::string& screenshot_folder() {
    static std::string folder = ".";
    return folder;
}

// "screenshot-YYYYMMDD-HHMMSS.png" in the screenshot folder; a second shot in the same second
// gets "-2", "-3" and so on instead of overwriting the first.
void screenshot_key() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32], name[64];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string& folder = screenshot_folder();
    if (folder != "." && make_private_folders(folder.c_str()) != 0) {
        std::fprintf(stderr, "zentrigon: no screenshot: cannot create %s\n", folder.c_str());
        return;
    }
    const std::string prefix = folder == "." ? "" : folder + "/";
    std::snprintf(name, sizeof name, "screenshot-%s.png", stamp);
    std::string path = prefix + name;
    struct stat st;
    for (int n = 2; stat(path.c_str(), &st) == 0 && n < 100; n++) {
        std::snprintf(name, sizeof name, "screenshot-%s-%d.png", stamp, n);
        path = prefix + name;
    }
    save_screenshot(path.c_str());
#ifdef __EMSCRIPTEN__
    web_offer_download(path.c_str());   // the browser saves it where the player keeps downloads
#endif
}

void handle_event(const SDL_Event& e) {
    auto& s = ev();
    // Headless runs have no window or keyboard of their own: only their virtual pads speak.
    if (platform::kit().headless && (e.type < SDL_CONTROLLERAXISMOTION || e.type > SDL_CONTROLLERDEVICEREMAPPED)) return;
    switch (e.type) {
    case SDL_QUIT: s.closed = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) inject_focus_loss();
        break;
    case SDL_MOUSEBUTTONDOWN: s.input_style = STYLE_KEYBOARD; break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        s.input_style = STYLE_KEYBOARD;
        if (!s.pressed_key) s.pressed_key = e.key.keysym.scancode;
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            platform::toggle_fullscreen();
        else if (e.key.keysym.sym == SDLK_F12)
            screenshot_key();
        else if (e.key.keysym.scancode == bindings().key[BIND_PAUSE])
            ask_pause(PAUSE_ASKED);
        break;
    case SDL_CONTROLLERDEVICEADDED: open_pad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close_pad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
        pad_used(pad_by_id(e.cbutton.which));
        if (!s.pressed_button) s.pressed_button = button_code(e.cbutton.button);
        if (button_code(e.cbutton.button) == bindings().button[BIND_PAUSE]) ask_pause(PAUSE_ASKED);
        break;
    case SDL_CONTROLLERAXISMOTION: axis_moved(e.caxis); break;
    default: break;
    }
}

// Keyboard directions and buttons: cursor keys or numeric pad 2/4/6/8, then the fire and special
// keys (Z and X unless changed) and buttons 3..8 on C A S D Q W.
struct KeyBit {
    SDL_Scancode key;
    int bit;
};
// Two keys may share a bit: the bits are ORed together, so holding both is the same as holding
// one.
constexpr KeyBit kDirectionKeys[] = {
    {SDL_SCANCODE_DOWN, 1},  {SDL_SCANCODE_KP_2, 1}, {SDL_SCANCODE_LEFT, 2}, {SDL_SCANCODE_KP_4, 2},
    {SDL_SCANCODE_RIGHT, 4}, {SDL_SCANCODE_KP_6, 4}, {SDL_SCANCODE_UP, 8},   {SDL_SCANCODE_KP_8, 8},
};
constexpr KeyBit kExtraButtonKeys[] = {
    {SDL_SCANCODE_C, 64},  {SDL_SCANCODE_A, 128},  {SDL_SCANCODE_S, 256},
    {SDL_SCANCODE_D, 512}, {SDL_SCANCODE_Q, 1024}, {SDL_SCANCODE_W, 2048},
};
// Keys with a fixed job of their own, which no choice may take.
constexpr SDL_Scancode kReservedKeys[] = {
    SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4,  SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_KP_6, SDL_SCANCODE_UP,   SDL_SCANCODE_KP_8, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE,
    SDL_SCANCODE_O,    SDL_SCANCODE_F11,  SDL_SCANCODE_F12,  SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER,
};

// Controller buttons 3..8 (buttons 1 and 2 are the fire and special buttons, A and B unless changed).
constexpr SDL_GameControllerButton kExtraPadButtons[6] = {
    SDL_CONTROLLER_BUTTON_X,            SDL_CONTROLLER_BUTTON_Y,    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// The game's key codes are the classic keyboard scan codes.
struct GameKey {
    int code;
    SDL_Scancode key;
};
constexpr GameKey kGameKeys[] = {
    {KEY_ESCAPE, SDL_SCANCODE_ESCAPE}, {KEY_P, SDL_SCANCODE_P},     {KEY_SPACE, SDL_SCANCODE_SPACE},
    {KEY_O, SDL_SCANCODE_O},
    {28, SDL_SCANCODE_RETURN},         {44, SDL_SCANCODE_Z},        {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},              {200, SDL_SCANCODE_UP},      {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},         {208, SDL_SCANCODE_DOWN},
    {2, SDL_SCANCODE_1},               {3, SDL_SCANCODE_2},         {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},               {6, SDL_SCANCODE_5},         {7, SDL_SCANCODE_6},
    {KEY_PERIOD, SDL_SCANCODE_PERIOD}, {KEY_DELETE, SDL_SCANCODE_DELETE},
};

// The SDL key behind a game key code, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode scancode_of(int code) {
    for (const auto& g : kGameKeys)
        if (g.code == code) return g.key;
    return SDL_SCANCODE_UNKNOWN;
}

const Uint8* keyboard_state() {
    return platform::kit().headless ? ev().injected_keyboard.data() : SDL_GetKeyboardState(nullptr);
}

// The range check keeps 0, which stands for no key, and out-of-range codes from indexing the
// array.
bool held(const Uint8* keys, int key) { return key > 0 && key < SDL_NUM_SCANCODES && keys[key]; }

int keyboard_bits() {
    const Uint8* keys = keyboard_state();
    int bits = 0;
    for (const auto& k : kDirectionKeys)
        if (keys[k.key]) bits |= k.bit;
    // With fire moved to C, pressing C gives 16 from the line below and not 64 as well.
    for (const auto& k : kExtraButtonKeys)
        if (keys[k.key] && !key_has_job(k.key)) bits |= k.bit;   // a key given a job does only that
    if (held(keys, bindings().key[BIND_FIRE])) bits |= 16;
    if (held(keys, bindings().key[BIND_SPECIAL])) bits |= 32;
    return bits;
}

// The d-pad and the left stick (through its dead zone and hysteresis) of one pad.
PadDigital pad_digital(Pad& p) {
    auto b = [&p](SDL_GameControllerButton x) { return SDL_GameControllerGetButton(p.pad, x) != 0; };
    p.stick = stick_directions(SDL_GameControllerGetAxis(p.pad, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(p.pad, SDL_CONTROLLER_AXIS_LEFTY), pad_settings().dead_zone,
                               p.stick);
    PadDigital d;
    d.up = b(SDL_CONTROLLER_BUTTON_DPAD_UP) || (p.stick & 8);
    d.down = b(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || (p.stick & 1);
    d.left = b(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || (p.stick & 2);
    d.right = b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || (p.stick & 4);
    return d;
}

// Every pad's directions together: any pad steers.
PadDigital all_pads_digital() {
    PadDigital d{};
    for (auto& p : ev().pads) {
        PadDigital one = pad_digital(p);
        d.up |= one.up;
        d.down |= one.down;
        d.left |= one.left;
        d.right |= one.right;
    }
    return d;
}

bool button_held(SDL_GameController* p, int button) {
    if (is_trigger(button))
        return SDL_GameControllerGetAxis(p, button == PAD_LEFT_TRIGGER ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                                       : SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >
               kTriggerThreshold;
    return button > 0 && button < PAD_LEFT_TRIGGER &&
           SDL_GameControllerGetButton(p, (SDL_GameControllerButton)(button - 1));
}

int pad_bits(Pad& p) {
    PadDigital d = pad_digital(p);
    int bits = (d.down ? 1 : 0) | (d.left ? 2 : 0) | (d.right ? 4 : 0) | (d.up ? 8 : 0);
    for (int i = 0; i < 6; i++)
        if (!button_has_job(button_code(kExtraPadButtons[i])) && button_held(p.pad, button_code(kExtraPadButtons[i])))
            bits |= 64 << i;
    if (button_held(p.pad, bindings().button[BIND_FIRE])) bits |= 16;
    if (button_held(p.pad, bindings().button[BIND_SPECIAL])) bits |= 32;
    return bits;
}

// Pad 1 means every pad: a second controller picked up works at once.
int all_pad_bits() {
    int bits = 0;
    for (auto& p : ev().pads) bits |= pad_bits(p);
    return bits;
}

bool pads_live() {
    return platform::kit().up && platform::sdl_loaded() && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

}  // namespace

namespace platform {

// The reset drops pad handles without closing them, so events_close has to run before this is
// called again.
void events_open() {
    ev() = Events{};
    if (kit().headless) return;
    for (int i = 0; i < SDL_NumJoysticks(); i++) open_pad(i);
}

void events_close() {
    for (auto& p : ev().pads) SDL_GameControllerClose(p.pad);
    ev() = Events{};
    close_virtual_pads();
}

}  // namespace platform

int pump_messages() {
    auto& s = ev();
    if (platform::kit().up && (!platform::kit().headless || pads_live())) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle_event(e);
    }
    return s.closed ? -1 : 0;
}

int window_closed_state() { return ev().closed ? -1 : 0; }

int key_down(int key) {
    if (platform::kit().headless) {
        int k = ev().injected_keys;
        if (key == KEY_ESCAPE) return (k & INJECT_ESCAPE) ? 1 : 0;
        if (key == KEY_SPACE) return (k & INJECT_SPACE) ? 1 : 0;
        if (key == KEY_P) return (k & INJECT_PAUSE) ? 1 : 0;
        if (key == KEY_O && (k & INJECT_OPTIONS)) return 1;
        const SDL_Scancode held_key = scancode_of(key);   // keys held by inject_key
        return held_key != SDL_SCANCODE_UNKNOWN && ev().injected_keyboard[held_key] ? 1 : 0;
    }
    if (!platform::kit().up) return 0;
    const SDL_Scancode sc = scancode_of(key);
    return sc != SDL_SCANCODE_UNKNOWN && SDL_GetKeyboardState(nullptr)[sc] ? 1 : 0;
}

int joypad_state(int which) {
    if (platform::kit().headless) {
        if (!((which & 4096) || which == 1)) return 0;
        int bits = ev().injected_bits | ((which & 4096) ? keyboard_bits() : 0);
        return bits | (pads_live() ? all_pad_bits() : 0);
    }
    if (!platform::kit().up) return 0;
    int bits = 0;
    if (which & 4096) bits |= keyboard_bits() | ev().touch_bits;
    if ((which & 4095) == 1) bits |= all_pad_bits();
    return bits;
}

// The controllers' d-pads seen as the classic hat: hundredths of a degree clockwise from up.
int joypad_pov(int pad_number, int hats[4]) {
    for (int i = 0; i < 4; i++) hats[i] = -1;
    if (pad_number != 1 || !pads_live() || ev().pads.empty()) return -1;
    int dx = 0, dy = 0;
    for (auto& p : ev().pads) {
        auto b = [&p](SDL_GameControllerButton x) { return SDL_GameControllerGetButton(p.pad, x) != 0; };
        dx = (b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1 : 0) - (b(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1 : 0);
        dy = (b(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1 : 0) - (b(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1 : 0);
        if (dx || dy) break;   // the first pad pressed speaks for the hat
    }
    static const int angle[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
    hats[0] = angle[dy + 1][dx + 1];
    return 0;
}

int joypad_buttons(int pad_number, PadDigital* out) {
    if (out) *out = PadDigital{};
    if (pad_number != 1 || !pads_live() || ev().pads.empty()) return -1;
    if (out) *out = all_pads_digital();
    return 0;
}

int mouse_buttons() {
    if (platform::kit().headless || !platform::kit().up) return 0;
    Uint32 m = SDL_GetMouseState(nullptr, nullptr);
    return ((m & SDL_BUTTON_LMASK) ? 1 : 0) | ((m & SDL_BUTTON_RMASK) ? 2 : 0);
}

int pause_requested() {
    int p = ev().pause;
    ev().pause = PAUSE_NONE;
    return p;
}

void set_pause_on_focus_loss(int on) { pad_settings().focus_pause = on != 0; }

void set_injected_input(int pad_bits, int keys) {
    auto& s = ev();
    if ((keys & INJECT_PAUSE) && !(s.injected_keys & INJECT_PAUSE)) ask_pause(PAUSE_ASKED);
    // Injected input stands for the keyboard (the runner's and the tests' player).
    if ((pad_bits && pad_bits != s.injected_bits) || (keys && keys != s.injected_keys)) s.input_style = STYLE_KEYBOARD;
    s.injected_bits = pad_bits;
    s.injected_keys = keys;
}

void inject_window_close() { ev().closed = true; }

void inject_focus_loss() {
    if (pad_settings().focus_pause) ask_pause(PAUSE_FOCUS_LOST);
}

namespace platform {

void set_touch_input(int bits, int pause_pressed) {
    ev().touch_bits = bits & 63;   // the four directions, fire and special
    if (pause_pressed) ev().pause = true;
}

}  // namespace platform

// ---- Key and button choices ------------------------------------------------------------

void set_key_binding(int action, int key) {
    // An action or key out of range is ignored and the old binding stays. Whether a key is
    // reserved is a separate question, answered by key_reserved.
    if (valid_action(action) && key > 0 && key < SDL_NUM_SCANCODES) bindings().key[action] = key;
}

int key_binding(int action) { return valid_action(action) ? bindings().key[action] : 0; }

int default_key_binding(int action) { return valid_action(action) ? kDefaultBindings.key[action] : 0; }

void set_button_binding(int action, int button) {
    if (valid_action(action) && button > 0 && button < PAD_BUTTON_END) bindings().button[action] = button;
}

int button_binding(int action) { return valid_action(action) ? bindings().button[action] : 0; }

int default_button_binding(int action) { return valid_action(action) ? kDefaultBindings.button[action] : 0; }

const char* key_name(int key) {
    if (key <= 0 || key >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName((SDL_Scancode)key);
}

// A null, empty or unknown name gives 0, the same value that means no key elsewhere.
int key_from_name(const char* name) {
    if (!name || !*name) return 0;
    SDL_Scancode k = SDL_GetScancodeFromName(name);
    return k == SDL_SCANCODE_UNKNOWN ? 0 : (int)k;
}

// SDL's names ("a", "start", "leftshoulder"), and its axis names for the triggers.
const char* button_name(int button) {
    if (button == PAD_LEFT_TRIGGER) return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (button == PAD_RIGHT_TRIGGER) return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    if (button <= 0 || button > SDL_CONTROLLER_BUTTON_MAX) return "";
    const char* n = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)(button - 1));
    return n ? n : "";
}

int button_from_name(const char* name) {
    if (!name || !*name) return 0;
    for (int t : {PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER})
        if (std::strcmp(name, button_name(t)) == 0) return t;
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
    return b == SDL_CONTROLLER_BUTTON_INVALID ? 0 : button_code(b);
}

int key_reserved(int key) {
    for (SDL_Scancode k : kReservedKeys)
        if (k == key) return 1;
    return 0;
}

// The d-pad moves and the guide button belongs to the system.
int button_reserved(int button) {
    // Undoes the + 1 of button_code; code 0 becomes -1, matches no case and counts as not
    // reserved.
    switch (button - 1) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_GUIDE: return 1;
    default: return 0;
    }
}

// Clearing the latch lets the next press be recorded. A caller waiting for a new key can call this
// once beforehand to discard an old one.
int take_pressed_key() {
    int k = ev().pressed_key;
    ev().pressed_key = 0;
    return k;
}

int take_pressed_button() {
    int b = ev().pressed_button;
    ev().pressed_button = 0;
    return b;
}

void inject_key(int key, int down) {
    auto& s = ev();
    if (key <= 0 || key >= SDL_NUM_SCANCODES) return;
    if (down && !s.injected_keyboard[key]) {
        s.input_style = STYLE_KEYBOARD;
        if (!s.pressed_key) s.pressed_key = key;
        if (key == bindings().key[BIND_PAUSE]) ask_pause(PAUSE_ASKED);
    }
    s.injected_keyboard[key] = down ? 1 : 0;
}

// ---- Controllers ---------------------------------------------------------------------------

int input_style() { return ev().input_style; }

int controller_style() { return ev().controller_style; }

int controllers_connected() { return (int)ev().pads.size(); }

void set_stick_dead_zone(int percent) { pad_settings().dead_zone = std::clamp(percent, 5, 60); }

int stick_directions(int x, int y, int dead_zone_percent, int previous) {
    // The eight directions counter-clockwise from right, as bits (y grows downwards).
    static const int kBits[8] = {4, 8 | 4, 8, 8 | 2, 2, 1 | 2, 1, 1 | 4};
    constexpr double kKeep = 22.5 + 7.5;   // degrees from a held direction's middle it still holds
    const double zone = 32767.0 * dead_zone_percent / 100.0;
    const double r = std::hypot((double)x, (double)y);
    // Leaving the dead zone takes its whole radius; falling back into it takes a little less,
    // so a stick held at its edge does not chatter either.
    if (r < (previous ? zone * 0.9 : zone)) return 0;
    double angle = std::atan2(-(double)y, (double)x) * 180.0 / M_PI;
    if (angle < 0) angle += 360.0;
    for (int i = 0; i < 8; i++) {
        if (kBits[i] != previous) continue;
        double off = std::fabs(angle - 45.0 * i);
        if (off > 180.0) off = 360.0 - off;
        if (off <= kKeep) return previous;
    }
    return kBits[(int)std::lround(angle / 45.0) % 8];
}

void set_rumble(int on) { pad_settings().rumble = on != 0; }

int rumble_pads(int strength, int ms) {
    auto& s = ev();
    if (!pad_settings().rumble || strength <= 0 || ms <= 0 || !pads_live()) return 0;
    const Uint16 level = (Uint16)(std::clamp(strength, 0, 100) * 65535 / 100);
    int asked = 0;
    for (auto& p : s.pads)
        if (SDL_GameControllerHasRumble(p.pad) && SDL_GameControllerRumble(p.pad, level, level, (Uint32)ms) == 0) asked++;
    if (asked) {
        s.rumble_strength = strength;
        s.rumble_ms = ms;
        s.rumble_count++;
    }
    return asked;
}

void last_rumble(int* strength, int* ms, int* count) {
    if (strength) *strength = ev().rumble_strength;
    if (ms) *ms = ev().rumble_ms;
    if (count) *count = ev().rumble_count;
}

int load_controller_mappings(const char* path) {
    if (!path || !*path || !platform::kit().up) return -1;
    if (!platform::start_controllers()) return -1;
    int added = SDL_GameControllerAddMappingsFromFile(path);
    if (added < 0) return -1;
    // A joystick that only now has a mapping is a controller from now on.
    for (int i = 0; i < SDL_NumJoysticks(); i++) open_pad(i);
    return added;
}

void set_screenshot_folder(const char* folder) { screenshot_folder() = folder && *folder ? folder : "."; }
