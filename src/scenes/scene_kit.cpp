/*
 * Scenes build their screens and read their menus through these helpers. Those that blend put the
 * mode back to opaque before returning, so whatever is drawn next is solid. Button presses go
 * through latches shared by the scenes: a frame's input bits first clear the latches of released
 * buttons, then a held button counts once and sets its latch. Frames end through one wrapper whose
 * -1 the loops take as a reason to leave.
 */
#include "scenes/scene_kit.h"

#include "core/frame.h"
#include "core/game_session.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/images.h"
#include "core/prompts.h"
#include "records/board_upload.h"

int scene_music_set = 0;

const char* difficulty_name(int difficulty) {
    static const char* const kNames[4] = {"EASY", "NORMAL", "HARD", "SUPER HARD"};
    // The range test comes first, so a bad value gives "?" instead of reading past the table.
    return difficulty >= 0 && difficulty < 4 ? kNames[difficulty] : "?";
}

const char* partner_name(int partner, const char* none) {
    static const char* const kNames[4] = {"ROCKET", "NEEDLE", "THUNDER", "DRILL"};
    return partner >= 1 && partner <= 4 ? kNames[partner - 1] : none;
}

void draw_black_screen() { draw_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, make_color(0, 0, 0), 1); }

void draw_transition_bars(int width) {
    if (width <= 0) return;
    if (width > kBarPitch) width = kBarPitch;   // wider bars would only overlap
    uint32_t black = make_color(0, 0, 0);
    // With width 5, bar 1 covers x 16 to 20. At 16 it ends at 31, right where bar 2 begins, and 40
    // bars of 16 fill the 640 pixels.
    for (int j = 0; j < kBarCount; j++)
        draw_box(kBarPitch * j, 0, kBarPitch * j + width - 1, kScreenHeight - 1, black, 1);
}

void darken_screen(int alpha) {
    set_blend_mode(BLEND_ALPHA, alpha);
    draw_black_screen();
    set_blend_mode(BLEND_OPAQUE, 0);
}

namespace {
constexpr int kFontCellW = 18;   // the font's cells, drawn half as large again below
}  // namespace

void draw_large_text(int centre_x, int y, const char* text) {
    if (!text) return;
    const int n = (int)std::strlen(text);
    constexpr int kStep = kFontCellW * 3 / 2, kCellH = 13;
    // Ten letters are 270 pixels wide, so around centre 320 they start at 185.
    const int left = centre_x - kStep * n / 2;
    for (int i = 0; i < n; ++i) {
        unsigned c = (unsigned char)text[i];
        // A skipped character still takes its step, because positions come from i.
        if (c == ' ' || c >= 128) continue;
        // scaled about the cell's centre
        draw_image_rotated(left + kStep * i + kStep / 2, y + kCellH * 3 / 4, 1.5, 0.0, frame(FT_FONT, (int)c));
    }
}

void draw_highlight_bar(int x1, int y1, int x2, int y2) {
    set_blend_mode(BLEND_ALPHA, 110);
    draw_box(x1, y1, x2, y2, make_color(40, 150, 255), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(x1, y1, x2, y2, make_color(150, 230, 255), 0);
}

// Hints joined two spaces apart into lines that fit the screen, in order.
std::vector<std::string> hint_lines(const std::vector<std::string>& hints) {
    constexpr int kRoom = kScreenWidth - 8;
    std::vector<std::string> lines;
    for (const std::string& h : hints) {
        // The empty test must come first, as back() needs an element. A hint is never split: one
        // too wide by itself still gets its own line.
        if (!lines.empty() && compact_text_width((lines.back() + "  " + h).c_str()) <= kRoom)
            lines.back() += "  " + h;
        else
            lines.push_back(h);
    }
    return lines;
}

void draw_menu_hints(const char* extra, bool back) {
    std::vector<std::string> hints = {prompt_hint(PROMPT_CHOOSE, "CHOOSE"), prompt_hint(PROMPT_CONFIRM, "SELECT")};
    if (back) hints.push_back(prompt_hint(PROMPT_BACK, "BACK"));
    hints.push_back(prompt_hint(PROMPT_QUIT, "QUIT"));
    std::vector<std::string> lines = hint_lines(hints);   // long key names take a second line
    // Put in after the joining, so the extra text keeps a line to itself and is not wrapped.
    if (extra) lines.insert(lines.begin(), extra);
    constexpr int kLineStep = 15;
    // The block grows upward from the foot: two lines give top 447, the band starts at 445 and the
    // texts stand at 450 and 465.
    const int top = kScreenHeight - 3 - kLineStep * (int)lines.size();
    set_blend_mode(BLEND_ALPHA, 160);
    draw_box(0, top - 2, kScreenWidth - 1, kScreenHeight - 1, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    for (size_t i = 0; i < lines.size(); i++) draw_compact_text_centred(top + 3 + kLineStep * (int)i, lines[i].c_str());
}

int wait_for_space_release(void (*draw_backdrop)()) {
    while (key_down(KEY_SPACE)) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(208);
        if (scene_end_frame() == -1 || escape_or_closed()) return 1;
    }
    // A button still held must be released before the next menu takes it as a press.
    latch_a = 1;
    return 0;
}

int scene_end_frame() {
    int r = end_frame();
    pause_requested();
    return r;
}

// Only clears latches, and must run before fresh_press in a frame, or a button let go and pressed
// again would be ignored.
void release_latches(int bits) {
    if (!(bits & IN_A)) latch_a = 0;
    if (!(bits & IN_UP)) latch_up = 0;
    if (!(bits & IN_DOWN)) latch_down = 0;
    if (!(bits & IN_LEFT)) latch_left = 0;
    if (!(bits & IN_RIGHT)) latch_right = 0;
}

// A button held for three frames gives true, false, false: the first call sets the latch and the
// later ones find it set.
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

std::string screen_words(std::string text) {
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    while (!text.empty() && compact_text_width(text.c_str()) > 600) text.pop_back();
    return text;
}

std::string upload_status_line(const UploadStatus& u) {
    switch (u.state) {
    case UPLOAD_WAITING: return screen_words("THE BOARD IS RE-PLAYING YOUR RUN...");
    case UPLOAD_VERIFIED:
        // A rank of 0 or less leaves the rank part out.
        return screen_words("VERIFIED: " + std::to_string(u.score) +
                            (u.rank > 0 ? "  -  RANK " + std::to_string(u.rank) + " ON THE BOARD" : ""));
    case UPLOAD_REJECTED: return screen_words("REJECTED: " + u.message);
    case UPLOAD_FAILED: return screen_words("NOT UPLOADED: " + u.message);
    default: return screen_words("UPLOADING TO THE SCORE BOARD...");
    }
}
