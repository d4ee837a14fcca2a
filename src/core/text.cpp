// Text and numbers in the bitmap fonts.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/images.h"
#include "core/prompts.h"
#include "core/spawn.h"
#include "platform/media.h"

namespace {

constexpr int kFontStep = 18;   // pixels between font cells
constexpr int kScreenW = 640, kScreenH = 480;

// Digits of |value|, least significant first; returns how many (0 for the value 0).
int digits_of(int32_t value, int out[10]) {
    int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
    int n = 0;
    while (v > 0 && n < 10) {
        out[n++] = static_cast<int>(v % 10);
        v /= 10;
    }
    return n;
}

}  // namespace

void draw_text(int x, int y, const char* text) {
    if (!text) return;
    const size_t len = std::strlen(text);
    // The terminating zero is drawn too, as cell 0 (a blank).
    for (size_t i = 0; i <= len; ++i) {
        unsigned c = static_cast<unsigned char>(text[i]);
        if (c >= 128) c = 0;
        draw_image(x + kFontStep * static_cast<int>(i), y, frame(FT_FONT, static_cast<int>(c)));
    }
}

void draw_number(int32_t value, int x, int y, int width) {
    int d[10];
    int n = digits_of(value, d);
    if (n == 0) d[n++] = 0;   // zero draws "0"
    int cx = x + kFontStep * width;
    for (int i = 0; i < n; ++i, cx -= kFontStep) draw_image(cx, y, frame(FT_FONT, '0' + d[i]));
    if (value < 0) draw_image(cx, y, frame(FT_FONT, '-'));
}

int popup_number_layout(int32_t value, int x, int y, int big, int* left, int* top) {
    const int w = big ? 18 : 14;
    const int margin = big ? 12 : 8;
    int d[10];
    const int n = digits_of(value, d);
    // The row of "x" and n digits is centred on x, then shifted to lie wholly on screen.
    int l = x - (n * w) / 2 - w / 2;
    const int row_w = (n + 1) * w;
    if (l + row_w > kScreenW) l = kScreenW - row_w;
    if (l < 0) l = 0;
    int t = y - margin;
    if (t + 2 * margin > kScreenH) t = kScreenH - 2 * margin;
    if (t < 0) t = 0;
    *left = l;
    *top = t;
    return n;
}

void draw_popup_number(int32_t value, int x, int y, int big, int colour) {
    const int w = big ? 18 : 14;
    colour = std::clamp(colour, 0, 2);
    int left = 0, top = 0;
    const int n = popup_number_layout(value, x, y, big, &left, &top);
    int d[10];
    digits_of(value, d);
    const FrameTable digits = big ? FT_POPUP_BIG : FT_POPUP_SMALL;
    const FrameTable times = big ? FT_POPUP_TIMES_BIG : FT_POPUP_TIMES_SMALL;
    // Digits from the right end leftwards, the "x" sign in the leftmost cell.
    for (int i = 0; i < n; ++i) draw_image(left + (n - i) * w, top, frame(digits, colour * 10 + d[i]));
    draw_image(left, top, frame(times, colour));
}

// The compact text: the font's glyphs sit in the middle of their wide cells, so each cell is
// shifted to land its glyph in a narrower step.
void draw_compact_text(int x, int y, const char* text) {
    if (!text || !drawing_enabled()) return;   // an undrawn run skips the letters' walk too
    const int shift = (kFontStep - kCompactStep) / 2;
    for (size_t i = 0; text[i]; ++i) {
        unsigned c = (unsigned char)text[i];
        if (c == ' ' || c >= 128) continue;
        draw_image(x + kCompactStep * (int)i - shift, y, frame(FT_FONT, (int)c));
    }
}

int compact_text_width(const char* text) { return text ? kCompactStep * (int)std::strlen(text) : 0; }

void draw_compact_text_centred(int y, const char* text) {
    draw_compact_text((kScreenW - compact_text_width(text)) / 2, y, text);
}

void draw_skip_hint(int32_t scene_clock) {
    constexpr int32_t kAfter = 60;
    if (scene_clock < kAfter || !drawing_enabled()) return;
    const std::string hint = prompt_hint(PROMPT_CONFIRM, "SKIP");
    const char* text = hint.c_str();
    const int w = compact_text_width(text);
    set_blend_mode(BLEND_ALPHA, 160);
    draw_box(kScreenW - w - 16, kScreenH - 22, kScreenW - 1, kScreenH - 1, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_compact_text(kScreenW - w - 8, kScreenH - 17, text);
}
