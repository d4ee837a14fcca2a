// The window's size and full screen, as the options screen sets them. The picture stays
// 640 x 480: a window shows it 1, 2 or 3 times over; full screen keeps its aspect with black
// bars beside it.
#include "platform/media.h"

#include "platform/platform_internal.h"
#include "platform/web_page.h"

using platform::kit;

namespace {

int g_window_scale = 1;

void resize_window() {
    auto& k = kit();
    if (!k.window) return;
    // Also the size the window returns to when full screen is left.
    SDL_SetWindowSize(k.window, platform::kScreenW * g_window_scale, platform::kScreenH * g_window_scale);
    if (!k.fullscreen) SDL_SetWindowPosition(k.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

void set_fullscreen(int on) {
#ifdef __EMSCRIPTEN__
    // The page's own full screen, as its button and F11 ask for it.
    if (web_is_fullscreen() != (on != 0)) web_toggle_fullscreen();
    return;
#endif
    auto& k = kit();
    if (!k.up) {
        k.windowed = !on;   // before kit_init: the window opens this way
        return;
    }
    if (!k.window || k.fullscreen == (on != 0)) return;
    platform::toggle_fullscreen();
    if (!k.fullscreen) resize_window();
}

int is_fullscreen() {
#ifdef __EMSCRIPTEN__
    return web_is_fullscreen();
#endif
    auto& k = kit();
    return k.up ? (k.fullscreen ? 1 : 0) : (k.windowed ? 0 : 1);
}

void set_window_scale(int scale) {
    g_window_scale = scale < 1 ? 1 : scale > 3 ? 3 : scale;
    resize_window();
}
