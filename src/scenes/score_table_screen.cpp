// The ten best plays of each difficulty, from the difficulty menu: score, stage reached,
// partner and date. Left and right turn to the other difficulties.
#include "scenes/scenes.h"

#include <cstdio>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/prompts.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/score_table.h"
#include "scenes/scene_kit.h"

namespace {

constexpr int kTop = 110, kRowStep = 26;
// Columns: place, score, stage, partner, date.
constexpr int kPlaceX = 64, kScoreX = 112, kStageX = 260, kPartnerX = 340, kDateX = 450;

// place counts from 0 and is shown from 1. The widest text, a score of up to eleven characters,
// fits the 16 bytes with its terminator.
void draw_row(int y, int place, const ScoreRow& r) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", place + 1);
    draw_compact_text(kPlaceX, y, text);
    std::snprintf(text, sizeof text, "%10d", (int)r.score);
    draw_compact_text(kScoreX, y, text);
    if (r.stage == kAllClearStage) std::snprintf(text, sizeof text, "ALL");
    else std::snprintf(text, sizeof text, "%d", (int)r.stage);
    draw_compact_text(kStageX, y, text);
    draw_compact_text(kPartnerX, y, partner_name(r.partner));
    draw_compact_text(kDateX, y, r.date);
}

void draw_table(int difficulty) {
    char heading[40];
    std::snprintf(heading, sizeof heading, "BEST PLAYS - %s", difficulty_name(difficulty));
    // Nine pixels is half a letter's step: the 17 letters of "BEST PLAYS - HARD" start at 320 -
    // 153 = 167.
    draw_text(320 - 9 * (int)std::char_traits<char>::length(heading), 44, heading);
    const int head_y = kTop - 32;
    draw_compact_text(kPlaceX, head_y, " #");
    // Moved right because the scores below are padded on the left to ten places.
    draw_compact_text(kScoreX + 55, head_y, "SCORE");
    draw_compact_text(kStageX, head_y, "STAGE");
    draw_compact_text(kPartnerX, head_y, "PARTNER");
    draw_compact_text(kDateX, head_y, "DATE");
    // difficulty indexes the table unchecked here; the caller keeps it within 0..3.
    const int n = score_table.count[difficulty];
    for (int i = 0; i < n; i++) draw_row(kTop + kRowStep * i, i, score_table.rows[difficulty][i]);
    if (n == 0) draw_compact_text_centred(kTop + kRowStep * 4, "NO PLAY FINISHED ON THIS DIFFICULTY YET");
    draw_menu_hints(prompt_hint(PROMPT_CHANGE, "OTHER DIFFICULTIES").c_str());
}

}  // namespace

int run_score_table_screen(int difficulty, void (*draw_backdrop)()) {
    if (difficulty < 0 || difficulty > 3) difficulty = 0;
    bool space_held = true;   // Space counts once it has been seen up
    // The press that opened this screen may still be held, and without this it would close the
    // screen at once.
    latch_a = 1;
    for (;;) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(208);
        const int bits = read_menu_input();
        release_latches(bits);
        if (fresh_press(bits, IN_LEFT, latch_left)) {
            // Adding 3 steps back by one without going negative: 0 becomes 3, and 2 becomes 5 % 4
            // = 1.
            difficulty = (difficulty + 3) % 4;
            play_se(SE_CURSOR);
        }
        if (fresh_press(bits, IN_RIGHT, latch_right)) {
            difficulty = (difficulty + 1) % 4;
            play_se(SE_CURSOR);
        }
        const bool space = key_down(KEY_SPACE) != 0;
        // Space has no latch, so it is compared with the previous frame; space_held may be updated
        // only after this test.
        const bool back = fresh_press(bits, IN_A, latch_a) || menu_pressed(bits, IN_B) || (space && !space_held);
        space_held = space;
        draw_table(difficulty);
        // The frame is finished even when back was pressed, and leaving by Escape or a closed
        // window wins over it.
        if (scene_end_frame() == -1 || escape_or_closed()) return 1;
        if (back) break;
    }
    // Space may be what closed the screen, so its release is awaited; the result is still 1 if
    // Escape or a closed window comes meanwhile.
    return wait_for_space_release(draw_backdrop);
}
