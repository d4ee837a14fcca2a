// Keyboard, game controllers and mouse, polled once a frame; or, headless, the input the
// runner injects. F11 / Alt+Enter (window or full screen) and F12 (screenshot) are handled
// here and never reach the game's input bits, so replays are unaffected.
#include "platform/media.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/platform_internal.h"
#include "platform/web_page.h"

namespace {

struct Events {
    bool closed = false;
    bool pause = false;
    std::vector<SDL_GameController*> pads;   // in the order they were plugged in; pads[0] is pad 1
    int injected_bits = 0;
    int injected_keys = 0;
    std::vector<uint8_t> injected_keyboard = std::vector<uint8_t>(SDL_NUM_SCANCODES, 0);
    int pressed_key = 0;      // first key pressed since take_pressed_key last looked
    int pressed_button = 0;   // likewise for controller buttons (button + 1)
};

// A controller button as the game counts it: SDL's button + 1, so that 0 means none.
constexpr int button_code(int sdl_button) { return sdl_button + 1; }

// Which key and which controller button does fire, special and pause. Outlives a kit restart.
struct Bindings {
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

constexpr int kStickThreshold = 16384;   // about half way: a deliberate push

void open_pad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (auto* p : ev().pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;   // already open
    if (SDL_GameController* p = SDL_GameControllerOpen(device_index)) ev().pads.push_back(p);
}

void close_pad(SDL_JoystickID id) {
    auto& pads = ev().pads;
    for (size_t i = 0; i < pads.size(); i++)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) {
            SDL_GameControllerClose(pads[i]);
            pads.erase(pads.begin() + (long)i);
            return;
        }
}

SDL_GameController* pad(int which) {
    auto& pads = ev().pads;
    int i = which - 1;
    return (i >= 0 && i < (int)pads.size()) ? pads[i] : nullptr;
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
    switch (e.type) {
    case SDL_QUIT: s.closed = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.pause = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (!s.pressed_key) s.pressed_key = e.key.keysym.scancode;
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            platform::toggle_fullscreen();
        else if (e.key.keysym.sym == SDLK_F12)
            screenshot_key();
        else if (e.key.keysym.scancode == bindings().key[BIND_PAUSE])
            s.pause = true;
        break;
    case SDL_CONTROLLERDEVICEADDED: open_pad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close_pad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (!s.pressed_button) s.pressed_button = button_code(e.cbutton.button);
        if (button_code(e.cbutton.button) == bindings().button[BIND_PAUSE]) s.pause = true;
        break;
    default: break;
    }
}

// Keyboard directions and buttons: cursor keys or numeric pad 2/4/6/8, then the fire and special
// keys (Z and X unless changed) and buttons 3..8 on C A S D Q W.
struct KeyBit {
    SDL_Scancode key;
    int bit;
};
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
};

const Uint8* keyboard_state() {
    return platform::kit().headless ? ev().injected_keyboard.data() : SDL_GetKeyboardState(nullptr);
}

bool held(const Uint8* keys, int key) { return key > 0 && key < SDL_NUM_SCANCODES && keys[key]; }

int keyboard_bits() {
    const Uint8* keys = keyboard_state();
    int bits = 0;
    for (const auto& k : kDirectionKeys)
        if (keys[k.key]) bits |= k.bit;
    for (const auto& k : kExtraButtonKeys)
        if (keys[k.key] && !key_has_job(k.key)) bits |= k.bit;   // a key given a job does only that
    if (held(keys, bindings().key[BIND_FIRE])) bits |= 16;
    if (held(keys, bindings().key[BIND_SPECIAL])) bits |= 32;
    return bits;
}

PadDigital pad_digital(SDL_GameController* p) {
    auto b = [p](SDL_GameControllerButton x) { return SDL_GameControllerGetButton(p, x) != 0; };
    int sx = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX);
    int sy = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY);
    PadDigital d;
    d.up = b(SDL_CONTROLLER_BUTTON_DPAD_UP) || sy < -kStickThreshold;
    d.down = b(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || sy > kStickThreshold;
    d.left = b(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || sx < -kStickThreshold;
    d.right = b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || sx > kStickThreshold;
    return d;
}

bool button_held(SDL_GameController* p, int button) {
    return button > 0 && SDL_GameControllerGetButton(p, (SDL_GameControllerButton)(button - 1));
}

int pad_bits(SDL_GameController* p) {
    PadDigital d = pad_digital(p);
    int bits = (d.down ? 1 : 0) | (d.left ? 2 : 0) | (d.right ? 4 : 0) | (d.up ? 8 : 0);
    for (int i = 0; i < 6; i++)
        if (!button_has_job(button_code(kExtraPadButtons[i])) && button_held(p, button_code(kExtraPadButtons[i])))
            bits |= 64 << i;
    if (button_held(p, bindings().button[BIND_FIRE])) bits |= 16;
    if (button_held(p, bindings().button[BIND_SPECIAL])) bits |= 32;
    return bits;
}

}  // namespace

namespace platform {

void events_open() {
    ev() = Events{};
    if (kit().headless) return;
    for (int i = 0; i < SDL_NumJoysticks(); i++) open_pad(i);
}

void events_close() {
    for (auto* p : ev().pads) SDL_GameControllerClose(p);
    ev() = Events{};
}

}  // namespace platform

int pump_messages() {
    auto& s = ev();
    if (!platform::kit().headless && platform::kit().up) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle_event(e);
    }
    return s.closed ? -1 : 0;
}

int key_down(int key) {
    if (platform::kit().headless) {
        int k = ev().injected_keys;
        if (key == KEY_ESCAPE) return (k & INJECT_ESCAPE) ? 1 : 0;
        if (key == KEY_SPACE) return (k & INJECT_SPACE) ? 1 : 0;
        if (key == KEY_P) return (k & INJECT_PAUSE) ? 1 : 0;
        if (key == KEY_O) return (k & INJECT_OPTIONS) ? 1 : 0;
        return 0;
    }
    if (!platform::kit().up) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (const auto& g : kGameKeys)
        if (g.code == key) return keys[g.key] ? 1 : 0;
    return 0;
}

int joypad_state(int which) {
    if (platform::kit().headless) {
        if (!((which & 4096) || which == 1)) return 0;
        return ev().injected_bits | ((which & 4096) ? keyboard_bits() : 0);
    }
    if (!platform::kit().up) return 0;
    int bits = 0;
    if (which & 4096) bits |= keyboard_bits();
    if (SDL_GameController* p = pad(which & 4095)) bits |= pad_bits(p);
    return bits;
}

// The controller's d-pad seen as the classic hat: hundredths of a degree clockwise from up.
int joypad_pov(int pad_number, int hats[4]) {
    SDL_GameController* p = platform::kit().headless ? nullptr : pad(pad_number);
    for (int i = 0; i < 4; i++) hats[i] = -1;
    if (!p) return -1;
    auto b = [p](SDL_GameControllerButton x) { return SDL_GameControllerGetButton(p, x) != 0; };
    int dx = (b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1 : 0) - (b(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1 : 0);
    int dy = (b(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1 : 0) - (b(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1 : 0);
    static const int angle[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
    hats[0] = angle[dy + 1][dx + 1];
    return 0;
}

int joypad_buttons(int pad_number, PadDigital* out) {
    SDL_GameController* p = platform::kit().headless ? nullptr : pad(pad_number);
    if (out) *out = PadDigital{};
    if (!p) return -1;
    if (out) *out = pad_digital(p);
    return 0;
}

int mouse_buttons() {
    if (platform::kit().headless || !platform::kit().up) return 0;
    Uint32 m = SDL_GetMouseState(nullptr, nullptr);
    return ((m & SDL_BUTTON_LMASK) ? 1 : 0) | ((m & SDL_BUTTON_RMASK) ? 2 : 0);
}

int pause_requested() {
    bool p = ev().pause;
    ev().pause = false;
    return p ? 1 : 0;
}

void set_injected_input(int pad_bits, int keys) {
    auto& s = ev();
    if ((keys & INJECT_PAUSE) && !(s.injected_keys & INJECT_PAUSE)) s.pause = true;
    s.injected_bits = pad_bits;
    s.injected_keys = keys;
}

void inject_window_close() { ev().closed = true; }

// ---- Key and button choices ------------------------------------------------------------

void set_key_binding(int action, int key) {
    if (valid_action(action) && key > 0 && key < SDL_NUM_SCANCODES) bindings().key[action] = key;
}

int key_binding(int action) { return valid_action(action) ? bindings().key[action] : 0; }

int default_key_binding(int action) { return valid_action(action) ? kDefaultBindings.key[action] : 0; }

void set_button_binding(int action, int button) {
    if (valid_action(action) && button > 0 && button <= SDL_CONTROLLER_BUTTON_MAX) bindings().button[action] = button;
}

int button_binding(int action) { return valid_action(action) ? bindings().button[action] : 0; }

int default_button_binding(int action) { return valid_action(action) ? kDefaultBindings.button[action] : 0; }

const char* key_name(int key) {
    if (key <= 0 || key >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName((SDL_Scancode)key);
}

int key_from_name(const char* name) {
    if (!name || !*name) return 0;
    SDL_Scancode k = SDL_GetScancodeFromName(name);
    return k == SDL_SCANCODE_UNKNOWN ? 0 : (int)k;
}

const char* button_name(int button) {
    if (button <= 0 || button > SDL_CONTROLLER_BUTTON_MAX) return "";
    const char* n = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)(button - 1));
    return n ? n : "";
}

int button_from_name(const char* name) {
    if (!name || !*name) return 0;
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
    switch (button - 1) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_GUIDE: return 1;
    default: return 0;
    }
}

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
        if (!s.pressed_key) s.pressed_key = key;
        if (key == bindings().key[BIND_PAUSE]) s.pause = true;
    }
    s.injected_keyboard[key] = down ? 1 : 0;
}

void set_screenshot_folder(const char* folder) { screenshot_folder() = folder && *folder ? folder : "."; }
