#include "scenes/scene_kit.h"

#include "app/game_session.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/sound.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/images.h"
#include "core/prompts.h"

int scene_music_set = 0;

void draw_black_screen() { draw_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, make_color(0, 0, 0), 1); }

void draw_transition_bars(int width) {
    if (width <= 0) return;
    if (width > kBarPitch) width = kBarPitch;   // wider bars would only overlap
    uint32_t black = make_color(0, 0, 0);
    for (int j = 0; j < kBarCount; j++)
        draw_box(kBarPitch * j, 0, kBarPitch * j + width - 1, kScreenHeight - 1, black, 1);
}

void darken_screen(int alpha) {
    set_blend_mode(BLEND_ALPHA, alpha);
    draw_black_screen();
    set_blend_mode(BLEND_OPAQUE, 0);
}

void draw_menu_hints(const char* extra, bool back) {
    std::string line = prompt_hint(PROMPT_CHOOSE, "CHOOSE") + "  " + prompt_hint(PROMPT_CONFIRM, "SELECT");
    if (back) line += "  " + prompt_hint(PROMPT_BACK, "BACK");
    line += "  " + prompt_hint(PROMPT_QUIT, "QUIT");
    const int top = extra ? 446 : 462;
    set_blend_mode(BLEND_ALPHA, 160);
    draw_box(0, top, kScreenWidth - 1, kScreenHeight - 1, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    if (extra) draw_compact_text_centred(451, extra);
    draw_compact_text_centred(466, line.c_str());
}

void draw_skip_hint(int32_t scene_clock) {
    constexpr int32_t kAfter = 60;
    if (scene_clock < kAfter) return;
    const std::string hint = prompt_hint(PROMPT_CONFIRM, "SKIP");
    const char* text = hint.c_str();
    const int w = compact_text_width(text);
    set_blend_mode(BLEND_ALPHA, 160);
    draw_box(kScreenWidth - w - 16, kScreenHeight - 22, kScreenWidth - 1, kScreenHeight - 1, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_compact_text(kScreenWidth - w - 8, kScreenHeight - 17, text);
}

int wait_for_space_release(void (*draw_backdrop)()) {
    while (key_down(KEY_SPACE)) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(208);
        if (scene_end_frame() == -1 || escape_or_closed()) return 1;
    }
    latch_a = 1;
    return 0;
}

int scene_end_frame() {
    int r = end_frame();
    pause_requested();
    return r;
}

void release_latches(int bits) {
    if (!(bits & IN_A)) latch_a = 0;
    if (!(bits & IN_UP)) latch_up = 0;
    if (!(bits & IN_DOWN)) latch_down = 0;
    if (!(bits & IN_LEFT)) latch_left = 0;
    if (!(bits & IN_RIGHT)) latch_right = 0;
}

bool fresh_press(int bits, int bit, int32_t& latch) {
    if (!(bits & bit) || latch != 0) return false;
    latch = 1;
    return true;
}

bool fresh_press_a(int bits) {
    if (!(bits & IN_A)) latch_a = 0;
    return fresh_press(bits, IN_A, latch_a);
}

bool escape_or_closed() { return key_down(KEY_ESCAPE) || game.window_closed; }

void leave_by_escape() {
    game.escape_flag = 1;
    game.stage = 0;
}

void load_scene_music(int set) {
    load_music_set(set);
    scene_music_set = set;
}
