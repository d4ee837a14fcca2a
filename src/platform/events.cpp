// Keyboard, game controllers and mouse, polled once a frame; or, headless, the input the
// runner injects. F11 / Alt+Enter (window or full screen) and F12 (screenshot) are handled
// here and never reach the game's input bits, so replays are unaffected.
#include "platform/media.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include "platform/platform_internal.h"
#include "platform/web_page.h"

namespace {

struct Events {
    bool closed = false;
    bool pause = false;
    std::vector<SDL_GameController*> pads;   // in the order they were plugged in; pads[0] is pad 1
    int injected_bits = 0;
    int injected_keys = 0;
};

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

// "screenshot-YYYYMMDD-HHMMSS.png" in the working directory; a second shot in the same second
// gets "-2", "-3" and so on instead of overwriting the first.
void screenshot_key() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32], name[64];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::snprintf(name, sizeof name, "screenshot-%s.png", stamp);
    struct stat st;
    for (int n = 2; stat(name, &st) == 0 && n < 100; n++) std::snprintf(name, sizeof name, "screenshot-%s-%d.png", stamp, n);
    save_screenshot(name);
#ifdef __EMSCRIPTEN__
    web_offer_download(name);   // the browser saves it where the player keeps downloads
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
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            platform::toggle_fullscreen();
        else if (e.key.keysym.sym == SDLK_F12)
            screenshot_key();
        else if (e.key.keysym.scancode == SDL_SCANCODE_P)
            s.pause = true;
        break;
    case SDL_CONTROLLERDEVICEADDED: open_pad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close_pad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) s.pause = true;
        break;
    default: break;
    }
}

// Keyboard directions and buttons: cursor keys or numeric pad 2/4/6/8, then Z X C A S D Q W.
struct KeyBit {
    SDL_Scancode key;
    int bit;
};
constexpr KeyBit kKeyBits[] = {
    {SDL_SCANCODE_DOWN, 1},  {SDL_SCANCODE_KP_2, 1},  {SDL_SCANCODE_LEFT, 2}, {SDL_SCANCODE_KP_4, 2},
    {SDL_SCANCODE_RIGHT, 4}, {SDL_SCANCODE_KP_6, 4},  {SDL_SCANCODE_UP, 8},   {SDL_SCANCODE_KP_8, 8},
    {SDL_SCANCODE_Z, 16},    {SDL_SCANCODE_X, 32},    {SDL_SCANCODE_C, 64},   {SDL_SCANCODE_A, 128},
    {SDL_SCANCODE_S, 256},   {SDL_SCANCODE_D, 512},   {SDL_SCANCODE_Q, 1024}, {SDL_SCANCODE_W, 2048},
};

// Controller buttons 1..8.
constexpr SDL_GameControllerButton kPadButtons[8] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// The game's key codes are the classic keyboard scan codes.
struct GameKey {
    int code;
    SDL_Scancode key;
};
constexpr GameKey kGameKeys[] = {
    {KEY_ESCAPE, SDL_SCANCODE_ESCAPE}, {KEY_P, SDL_SCANCODE_P},     {KEY_SPACE, SDL_SCANCODE_SPACE},
    {28, SDL_SCANCODE_RETURN},         {44, SDL_SCANCODE_Z},        {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},              {200, SDL_SCANCODE_UP},      {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},         {208, SDL_SCANCODE_DOWN},
};

int keyboard_bits() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    int bits = 0;
    for (const auto& k : kKeyBits)
        if (keys[k.key]) bits |= k.bit;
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

int pad_bits(SDL_GameController* p) {
    PadDigital d = pad_digital(p);
    int bits = (d.down ? 1 : 0) | (d.left ? 2 : 0) | (d.right ? 4 : 0) | (d.up ? 8 : 0);
    for (int i = 0; i < 8; i++)
        if (SDL_GameControllerGetButton(p, kPadButtons[i])) bits |= 16 << i;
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
        return 0;
    }
    if (!platform::kit().up) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (const auto& g : kGameKeys)
        if (g.code == key) return keys[g.key] ? 1 : 0;
    return 0;
}

int joypad_state(int which) {
    if (platform::kit().headless) return (which & 4096) || which == 1 ? ev().injected_bits : 0;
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
