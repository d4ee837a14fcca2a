// The list of kept plays, from the title: newest first, one line a play; a play's details with
// its score at every stage end; deleting one (after a question); choosing one to watch; with a
// score board, uploading a finished one.
#include "scenes/scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/prompts.h"
#include "core/rules_version.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "platform/web_page.h"
#include "records/board_upload.h"
#include "records/options.h"
#include "records/records.h"
#include "records/replay_library.h"
#include "scenes/scene_kit.h"

namespace {

constexpr int kRows = 12;                 // lines shown at once
// Row i is drawn at 96 + 24 * i, so the twelfth stands at 360 and the legend, placed after twelve
// steps, at 392.
constexpr int kTop = 96, kRowStep = 24;
// Columns: date, difficulty, partner at the end, stage reached, score, length, marks.
constexpr int kDateX = 10, kDifficultyX = 196, kPartnerX = 272, kStageX = 382, kScoreX = 420, kLengthX = 530,
              kMarksX = 596;
// The list's narrow column; the details say it in full.
const char* const kShortDifficulty[4] = {"EASY", "NORMAL", "HARD", "S.HARD"};

// Path of the play picked to be watched. It is emptied whenever the list opens and filled only on
// the way out with PLAY, so a non-empty path means a choice nobody has taken yet.
std::string chosen_replay;
int list_cursor = 0;          // kept while the list is away (a play watched, the title left)
bool reopen_list = false;

// Only the replay file itself has to be whole. A missing, damaged or foreign sum never stops a
// play from being watched.
bool playable(const ReplayEntry& e) { return e.whole; }
// The sum's contents are looked at only when sum_state is 1; with any other state the answer is
// no, whatever the sum holds.
bool other_rules(const ReplayEntry& e) { return e.sum_state == 1 && sum_from_other_rules(e.sum); }

// Without a header the play carries no date of its own, so the file's time stands in for it.
int64_t date_of(const ReplayEntry& e) { return e.has_header ? e.play.date : e.file_time; }

void format_date(const ReplayEntry& e, char (&out)[20]) {
    // Shown in the machine's local time. A date such as "2024-05-01 18:30" takes 16 characters and
    // its end mark, which the 20 hold.
    const std::time_t t = std::time_t(date_of(e));
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &tm);
}

// Play frames as minutes and seconds; "-" when no sum says how long the play was.
void format_length(const ReplayEntry& e, char (&out)[16]) {
    if (e.sum_state != 1) {
        std::snprintf(out, sizeof out, "-");
        return;
    }
    // Counts 60 frames to a second and drops the rest: 7530 frames give 125 seconds, shown as
    // "2:05". Minutes do not roll over into hours, so a long play can read "75:00".
    const int seconds = e.sum.frames / 60;
    std::snprintf(out, sizeof out, "%d:%02d", seconds / 60, seconds % 60);
}

// The header's score goes before the sum's. With neither, the result is -1, and callers must test
// for a negative score before they print it.
int32_t score_of(const ReplayEntry& e) {
    if (e.has_header) return kept_final_score(e.play);
    return e.sum_state == 1 ? e.sum.score : -1;
}

// Marks are packed to the left: x moves on only past a mark that was drawn, so a trainer play that
// is no best play has its T at 596 instead of 608.
void draw_marks(int y, const ReplayEntry& e) {
    int x = kMarksX;
    if (e.has_header && e.play.best) {
        draw_circle(x + 4, y + 6, 4, make_color(255, 220, 40), 1);   // a best play
        x += 12;
    }
    if (e.has_header && e.play.trainer) {
        draw_compact_text(x, y, "T");
        x += 11;
    }
    // A play without a sum (state 0) gets no mark here; only a file that is not whole or a
    // negative state earns "!". That goes before "R", so a damaged file from other rules shows "!"
    // alone.
    if (!playable(e) || e.sum_state < 0) draw_compact_text(x, y, "!");
    else if (other_rules(e)) draw_compact_text(x, y, "R");
}

void draw_row(int y, const ReplayEntry& e, bool chosen) {
    if (chosen) {
        set_blend_mode(BLEND_ALPHA, 110);
        draw_box(6, y - 4, 633, y + 17, make_color(60, 140, 220), 1);
        set_blend_mode(BLEND_OPAQUE, 0);
    }
    char date[20], length[16], text[24];
    format_date(e, date);
    draw_compact_text(kDateX, y, date);
    // The mask keeps the index within the four names even when the stored difficulty is out of
    // range.
    draw_compact_text(kDifficultyX, y, kShortDifficulty[e.play.difficulty & 3]);
    draw_compact_text(kPartnerX, y, e.has_header ? partner_name(e.play.partner) : "?");
    if (!e.has_header) std::snprintf(text, sizeof text, "?");
    else if (e.play.stage == kKeptAllClear) std::snprintf(text, sizeof text, "ALL");
    else std::snprintf(text, sizeof text, "%d", int(e.play.stage));
    draw_compact_text(kStageX, y, text);
    const int32_t score = score_of(e);
    // Known and unknown scores are both padded to nine characters, so the "?" lands at the end of
    // the field, where a score has its last digit.
    if (score >= 0) std::snprintf(text, sizeof text, "%9d", int(score));
    else std::snprintf(text, sizeof text, "%9s", "?");
    draw_compact_text(kScoreX, y, text);
    format_length(e, length);
    draw_compact_text(kLengthX, y, length);
    draw_marks(y, e);
}

// Centres the text by taking 18 pixels a letter, half of that to each side: "REPLAYS" has seven
// letters and starts at 320 - 63 = 257.
void draw_heading(const char* text) { draw_text(320 - 9 * int(std::strlen(text)), 24, text); }

void draw_list(const std::vector<ReplayEntry>& list, int cursor, int first) {
    char heading[40];
    // The singular text has no place for the count; printf-style calls ignore a surplus argument,
    // so one call serves both texts.
    std::snprintf(heading, sizeof heading, list.size() == 1 ? "1 KEPT PLAY" : "%zu KEPT PLAYS", list.size());
    draw_heading("REPLAYS");
    draw_compact_text_centred(50, heading);
    const int head_y = kTop - 26;
    draw_compact_text(kDateX, head_y, "DATE");
    draw_compact_text(kDifficultyX, head_y, "LEVEL");
    draw_compact_text(kPartnerX, head_y, "PARTNER");
    draw_compact_text(kStageX - 22, head_y, "STAGE");
    draw_compact_text(kScoreX + 44, head_y, "SCORE");
    draw_compact_text(kLengthX, head_y, "TIME");
    // Stops at the window's twelve rows or at the list's end, whichever comes first: with 20 plays
    // and first at 9, the rows show entries 9 to 19.
    for (int i = 0; i < kRows && first + i < int(list.size()); i++)
        draw_row(kTop + kRowStep * i, list[size_t(first + i)], first + i == cursor);
    if (list.empty()) {
        draw_compact_text_centred(kTop + kRowStep * 4, "NO PLAY KEPT YET");
        draw_compact_text_centred(kTop + kRowStep * 5, "EVERY FINISHED PLAY IS KEPT HERE (SEE OPTIONS)");
    }
    if (first > 0) draw_compact_text(620, kTop - 8, "^");
    // The arrow goes once the last play is in view: with 30 plays and first at 18, 18 + 12 is no
    // longer below 30.
    if (first + kRows < int(list.size())) draw_compact_text(620, kTop + kRowStep * kRows - 12, "v");
    // The marks, explained where they are used.
    const int legend_y = kTop + kRowStep * kRows + 8;
    draw_circle(56, legend_y + 6, 4, make_color(255, 220, 40), 1);
    draw_compact_text(66, legend_y, "BEST PLAY  T TRAINER  R OTHER RULES  ! DAMAGED");
    const std::string extra = prompt_hint(PROMPT_CONFIRM, "DETAILS AND PLAY") + "  DELETE KEY: DELETE  LEFT/RIGHT: PAGE";
    draw_menu_hints(extra.c_str());
}

const char* result_words(const KeptPlay& p) {
    switch (p.result) {
    case RESULT_GAME_OVER: return "GAME OVER";
    case RESULT_ALL_CLEAR: return "ALL STAGES CLEARED";
    default: return "GIVEN UP";
    }
}

// What the sum says of the replay: whether this game can play it as it was played.
const char* sum_words(const ReplayEntry& e) {
    // The first test that holds gives the words, so the order matters. File damage hides whatever
    // the sum says, and a stale sum is named before the general case of a negative state, which
    // would otherwise swallow it if both hold.
    if (!e.whole) return "THE REPLAY FILE IS DAMAGED (NOT 216000 BYTES)";
    if (e.sum_state == 0) return "NO SUM: IT PLAYS, BUT CANNOT BE CHECKED";
    if (e.stale_sum) return "ITS SUM BELONGS TO ANOTHER RECORDING: UNCHECKED";
    if (e.sum_state < 0) return "ITS SUM IS DAMAGED: IT CANNOT BE CHECKED";
    if (other_rules(e)) return "SAVED UNDER OTHER RULES: IT WILL NOT PLAY AS PLAYED";
    return "SAVED UNDER THESE RULES, WITH ITS OWN SUM";
}

// The details' choices, left to right; in a browser the replay and its sum can be downloaded,
// and with a score board a finished play can be uploaded.
enum DetailItem { DETAIL_PLAY, DETAIL_DELETE, DETAIL_DOWNLOAD, DETAIL_UPLOAD, DETAIL_BACK };
struct DetailRow {
    DetailItem item;
    const char* label;
};
// The order here is the order on screen. Rows can be left out by platform or by play, so a row's
// place must be looked up with detail_row and not taken from the DetailItem value.
constexpr DetailRow kDetailRows[] = {
    {DETAIL_PLAY, "PLAY"},
    {DETAIL_DELETE, "DELETE"},
#ifdef __EMSCRIPTEN__
    {DETAIL_DOWNLOAD, "DOWNLOAD"},
#endif
    {DETAIL_UPLOAD, "UPLOAD"},
    {DETAIL_BACK, "BACK"},
};

// The rows a play's details offer: UPLOAD only for a play a board can rank, when there is a board.
std::vector<DetailRow> detail_rows(const ReplayEntry& e) {
    const bool upload = kept_play_can_be_ranked(e) && !board_for_uploads().empty();
    std::vector<DetailRow> rows;
    for (const DetailRow& r : kDetailRows)
        if (r.item != DETAIL_UPLOAD || upload) rows.push_back(r);
    return rows;
}

// The fallback 0 is the PLAY row. The callers here ask only for PLAY, DELETE and BACK, which
// detail_rows never leaves out.
int detail_row(const std::vector<DetailRow>& rows, DetailItem item) {
    for (size_t i = 0; i < rows.size(); i++)
        if (rows[i].item == item) return int(i);
    return 0;
}

// The kept play last sent to the board (one upload at a time): its details show how it went.
std::string uploaded_path;
std::string unread_reason;    // why its files could not be read, when they could not

// Sends a kept play as it lies on disk, its sum too.
void upload_kept_play(const ReplayEntry& e) {
    std::vector<uint8_t> replay, sum;
    const char* reason = "";
    // The path is noted before the files are read, so that a failed read also shows in this play's
    // details. The old reason is cleared so it cannot hide the status of the new upload.
    uploaded_path = e.path;
    unread_reason.clear();
    // The || stops at the first file that fails, so the reason kept belongs to that file, and
    // nothing is sent unless both were read.
    if (read_regular_file(e.path.c_str(), kReplaySize, &replay, &reason) != 0 ||
        read_regular_file(sum_path_of(e.path).c_str(), 1 << 20, &sum, &reason) != 0) {
        unread_reason = reason;
        return;
    }
    start_board_upload(board_for_uploads(), replay, std::string(sum.begin(), sum.end()), options.player_name);
}

// A failed read never reached the board, so its reason goes first; otherwise the board's status
// would be shown for an upload that was not started. The status is asked again each time the line
// is drawn, which lets it change while the details stay open.
std::string kept_upload_line() {
    if (unread_reason.empty()) return upload_status_line(board_upload_status());
    return screen_words("NOT UPLOADED: ITS FILES COULD NOT BE READ (" + unread_reason + ")");
}

// The upper part flows down by y, and a line that does not apply leaves no gap. With all nine
// lines the stage table's heading is at 56 + 9 * 20 + 4 = 240 and its first row at 262. The line
// at 392 and the choices at 414 are fixed, so added lines push the table towards them.
void draw_detail(const ReplayEntry& e, const std::vector<DetailRow>& rows, int item) {
    draw_heading("REPLAY");
    char line[96], date[20], length[16];
    format_date(e, date);
    format_length(e, length);
    int y = 56;
    // y is captured by reference: each call moves the shared position down 20 for whatever is
    // drawn next.
    auto put = [&y](const char* label, const char* value) {
        draw_compact_text(120, y, label);
        draw_compact_text(290, y, value);
        y += 20;
    };
    put("DATE", date);
    put("DIFFICULTY", difficulty_name(e.play.difficulty & 3));
    if (e.has_header) {
        if (e.play.stage == kKeptAllClear) std::snprintf(line, sizeof line, "%s", result_words(e.play));
        else std::snprintf(line, sizeof line, "%s IN STAGE %d", result_words(e.play), int(e.play.stage));
        put("END", line);
        put("PARTNER AT END", partner_name(e.play.partner, "NONE"));
    }
    const int32_t score = score_of(e);
    std::snprintf(line, sizeof line, "%d", int(score < 0 ? 0 : score));
    put("SCORE", score < 0 ? "?" : line);
    put("LENGTH", length);
    if (e.sum_state == 1) {
        if (other_rules(e)) std::snprintf(line, sizeof line, "VERSION %d (THIS GAME: %d)", int(e.sum.rules), kRulesVersion);
        else std::snprintf(line, sizeof line, "VERSION %d, THIS GAME'S", int(e.sum.rules));
        put("RULES", line);
        // The shortened build name is a temporary string that lives only to the end of this
        // statement, so put must be done with the pointer when it returns.
        put("BUILD", e.sum.build.empty() ? "UNKNOWN" : e.sum.build.substr(0, 28).c_str());
    }
    if (e.has_header) {
        const char* kinds = e.play.best && e.play.trainer ? "BEST PLAY, TRAINER"
                            : e.play.best                 ? "BEST PLAY OF ITS DIFFICULTY"
                            : e.play.trainer              ? "TRAINER PLAY"
                                                          : "";
        if (*kinds) put("KIND", kinds);
    }
    // The score at each stage's end and what the stage itself brought.
    y += 4;
    draw_compact_text(120, y, "STAGE");
    draw_compact_text(250, y, "SCORE AT ITS END");
    draw_compact_text(450, y, "IN THE STAGE");
    y += 22;
    int32_t before = 0;
    for (int s = 0; s < kKeptStageCount && e.has_header; s++) {
        const int32_t at_end = e.play.stage_end_score[s];
        // A negative score marks a stage whose end was not reached. The table ends at the first of
        // these, and later entries are not looked at.
        if (at_end < 0) break;
        std::snprintf(line, sizeof line, "%d", s + 1);
        draw_compact_text(140, y, line);
        std::snprintf(line, sizeof line, "%10d", int(at_end));
        draw_compact_text(250, y, line);
        // The gain is the difference from the stage before, with its sign shown: ends of 12000 and
        // 30000 give +12000 and +18000. The first row's gain equals its score, since before starts
        // at 0.
        std::snprintf(line, sizeof line, "%+10d", int(at_end - before));
        draw_compact_text(420, y, line);
        before = at_end;
        y += 20;
    }
    if (!e.has_header) {
        draw_compact_text_centred(y, "THIS REPLAY DOES NOT SAY HOW ITS STAGES WENT");
        y += 20;
    }
    // Once the play is sent, how the upload goes stands where the sum's words were.
    if (e.path == uploaded_path) draw_compact_text_centred(392, kept_upload_line().c_str());
    else draw_compact_text_centred(392, sum_words(e));
    const int count = int(rows.size());
    // Each choice has a slot of 110 pixels, and half the slots go left of the middle: three
    // choices start at 155, 265 and 375, five at 45.
    int x = 320 - 55 * count;
    for (int i = 0; i < count; i++) {
        const char* label = rows[size_t(i)].label;
        if (i == item) {
            set_blend_mode(BLEND_ALPHA, 120);
            draw_box(x - 8, 414, x + compact_text_width(label) + 6, 434, make_color(60, 140, 220), 1);
            set_blend_mode(BLEND_OPAQUE, 0);
        }
        draw_compact_text(x, 419, label);
        x += 110;
    }
    draw_menu_hints("LEFT/RIGHT: CHOOSE WHAT TO DO WITH IT");
}

// One frame of a screen over the title: the backdrop dimmed, then the screen's own picture.
// False when Escape or a closed window ends the program.
template <typename Draw>
bool present(void (*backdrop)(), Draw draw) {
    // The order counts: the dimming must fall on the backdrop but not on the screen's own picture,
    // which is drawn after it.
    if (backdrop) backdrop();
    darken_screen(216);
    draw();
    return scene_end_frame() != -1 && !escape_or_closed();
}

// "Z: YES   X/SPACE: NO" in the words of the device in hand.
std::string answers(const char* yes, const char* no) {
    return prompt_hint(PROMPT_CONFIRM, yes) + "   " + prompt_hint(PROMPT_BACK, no);
}

// A question with two answers: 1 yes, 0 no, -1 Escape or a closed window.
int ask(void (*backdrop)(), const char* first, const char* second, const char* yes_hint, const char* third = nullptr) {
    // A and Space both start as held, so the press that brought up the question cannot answer it;
    // each counts only after it has been let go.
    latch_a = 1;
    bool space_held = true;
    for (;;) {
        const int bits = read_menu_input();
        release_latches(bits);
        const bool space = key_down(KEY_SPACE) != 0;
        const bool no = menu_pressed(bits, IN_B) || (space && !space_held);
        space_held = space;
        const bool yes = fresh_press(bits, IN_A, latch_a);
        const bool alive = present(backdrop, [&] {
            draw_compact_text_centred(190, first);
            if (second) draw_compact_text_centred(214, second);
            if (third) draw_compact_text_centred(238, third);
            draw_compact_text_centred(276, yes_hint);
        });
        if (!alive) return -1;
        // The answer was read before the frame was drawn but is acted on only now, so closing the
        // window or Escape in that frame wins over it. If both answers come at once, yes wins.
        if (yes || no) {
            play_se(SE_DECIDE);
            // The A that answered is still down; latching it keeps it from choosing something on
            // the screen that asked.
            latch_a = 1;
            return yes ? 1 : 0;
        }
    }
}

// "Delete it?", naming the play: its date, difficulty, stage and score.
int ask_to_delete(void (*backdrop)(), const ReplayEntry& e) {
    char date[20], which[80];
    format_date(e, date);
    const int32_t score = score_of(e);
    std::snprintf(which, sizeof which, "%s  %s  SCORE %d", date, difficulty_name(e.play.difficulty & 3),
                  int(score < 0 ? 0 : score));
    // The string from answers lives until ask returns, so its pointer holds for every frame of the
    // question.
    return ask(backdrop, "DELETE THIS REPLAY AND ITS SUM FOR GOOD?", which, answers("DELETE", "KEEP IT").c_str());
}

// What a visit to a play's details means for the list: STAY goes back to it as it is, DELETED
// makes it read the files anew, PLAY leaves with the path chosen, and QUIT ends everything.
enum Outcome { STAY = 0, QUIT = 1, PLAY = 2, DELETED = 3 };

// Runs until one of the outcomes is returned. The rows are settled once on entry, so item stays a
// valid index throughout. A damaged play starts on BACK, so a plain press of A leaves. Each
// continue inside the switch goes on with the next frame of the loop.
Outcome run_detail(const ReplayEntry& e, void (*backdrop)()) {
    const std::vector<DetailRow> rows = detail_rows(e);
    const int count = int(rows.size());
    int item = detail_row(rows, playable(e) ? DETAIL_PLAY : DETAIL_BACK);   // a row of rows
    latch_a = 1;
    bool space_held = true;
    for (;;) {
        const int bits = read_menu_input();
        release_latches(bits);
        if (fresh_press(bits, IN_LEFT, latch_left) && item > 0) item--, play_se(SE_CURSOR);
        if (fresh_press(bits, IN_RIGHT, latch_right) && item < count - 1) item++, play_se(SE_CURSOR);
        const bool space = key_down(KEY_SPACE) != 0;
        const bool back = menu_pressed(bits, IN_B) || (space && !space_held);
        space_held = space;
        const bool chosen = fresh_press(bits, IN_A, latch_a);
        const bool delete_key = key_down(KEY_DELETE) != 0;
        if (!present(backdrop, [&] { draw_detail(e, rows, item); })) return QUIT;
        // Back is tested before the choice, so pressing both in one frame leaves without doing
        // anything to the play.
        if (back) return STAY;
        if (!chosen && !delete_key) continue;
        play_se(SE_DECIDE);
        // The Delete key takes the same path as choosing DELETE, and goes before an A pressed in
        // the same frame. The highlight moves along and stays there if the play is kept.
        if (delete_key) item = detail_row(rows, DETAIL_DELETE);
        switch (rows[size_t(item)].item) {
        case DETAIL_PLAY:
            if (!playable(e)) continue;
            // Only a readable sum can show that the rules differ, so a replay with no sum or a
            // damaged one starts without this question.
            if (other_rules(e)) {
                char first[64], second[64];
                std::snprintf(first, sizeof first, "THIS REPLAY WAS SAVED UNDER RULES VERSION %d;", int(e.sum.rules));
                std::snprintf(second, sizeof second, "THIS GAME PLAYS BY VERSION %d. IT WILL NOT PLAY OUT", kRulesVersion);
                const int r = ask(backdrop, first, second, answers("WATCH IT ANYWAY", "BACK").c_str(),
                                  "AS IT WAS PLAYED, AND IS MARKED SO THROUGHOUT.");
                if (r < 0) return QUIT;
                if (r == 0) continue;
            }
            return PLAY;
        case DETAIL_DELETE: {
            const int r = ask_to_delete(backdrop, e);
            // Unlike the list, this screen acts on Delete as long as it is down. Without waiting
            // for its release, a key still held after "keep it" would bring the question straight
            // back. Only the dimmed backdrop shows meanwhile.
            while (key_down(KEY_DELETE))
                if (!present(backdrop, [] {})) return QUIT;
            if (r < 0) return QUIT;
            // A deletion that fails returns STAY, so the list is not read again and the play keeps
            // its line.
            if (r == 1) return delete_kept_replay(e.path) == 0 ? DELETED : STAY;
            continue;
        }
        case DETAIL_UPLOAD: {
            // A play already sent and answered, or still on its way, is not sent again.
            const int state = board_upload_status().state;
            // Sends when this play is not the one last sent, when its files could not be read, or
            // when the board's answer was a refusal or a failure. In any other state a press of
            // UPLOAD does nothing but sound.
            if (e.path != uploaded_path || !unread_reason.empty() || state == UPLOAD_REJECTED || state == UPLOAD_FAILED)
                upload_kept_play(e);
            continue;
        }
        case DETAIL_DOWNLOAD:
#ifdef __EMSCRIPTEN__
            web_offer_copy(e.path.c_str());
            // State 0 means there is no sum to offer; a damaged one is still offered along with
            // the replay.
            if (e.sum_state != 0) web_offer_copy(sum_path_of(e.path).c_str());
#endif
            continue;
        default:
            return STAY;
        }
    }
}

}  // namespace

// Returns 1 when the program is to end and 0 with chosen_replay filled when a play was picked;
// leaving by back gives the result of wait_for_space_release, with chosen_replay empty. The files
// are listed on entry and after a deletion, not every frame.
int run_replay_browser(void (*draw_backdrop)()) {
    chosen_replay.clear();
    reopen_list = false;
    std::vector<ReplayEntry> list = list_kept_replays();
    latch_a = 1;
    bool space_held = true, delete_held = true;
    int first = 0;
    for (;;) {
        const int count = int(list.size());
        // The kept cursor may lie past the end of a list that has become shorter: after the last
        // of five plays is deleted, 4 becomes 3. The inner max keeps the upper bound at 0 for an
        // empty list, as std::clamp needs bounds in order.
        list_cursor = std::clamp(list_cursor, 0, std::max(0, count - 1));
        const int bits = read_menu_input();
        release_latches(bits);
        // Wraps from the top to the bottom; adding count - 1 instead of taking 1 away keeps the
        // value from going negative. The count test also guards the remainder against division by
        // zero.
        if (count > 0 && fresh_press(bits, IN_UP, latch_up)) list_cursor = (list_cursor + count - 1) % count, play_se(SE_CURSOR);
        if (count > 0 && fresh_press(bits, IN_DOWN, latch_down)) list_cursor = (list_cursor + 1) % count, play_se(SE_CURSOR);
        // Left and right turn a page.
        if (fresh_press(bits, IN_LEFT, latch_left)) list_cursor = std::max(0, list_cursor - kRows);
        // Paging stops at the ends where single steps wrap: among 25 plays the cursor goes from 5
        // to 17, then to 24, and stays there.
        if (fresh_press(bits, IN_RIGHT, latch_right)) list_cursor = std::min(std::max(0, count - 1), list_cursor + kRows);
        // The window moves only as far as it must to hold the cursor. first starts at 0 on each
        // opening, so a kept cursor of 20 sets it to 9, with the cursor on the bottom row.
        if (list_cursor < first) first = list_cursor;
        if (list_cursor >= first + kRows) first = list_cursor - kRows + 1;
        const bool space = key_down(KEY_SPACE) != 0;
        const bool back = menu_pressed(bits, IN_B) || (space && !space_held);
        space_held = space;
        const bool del = key_down(KEY_DELETE) != 0;
        // Counts only the moment the key goes down. delete_held starts true, so a key held while
        // the list opens asks nothing.
        const bool delete_pressed = del && !delete_held;
        delete_held = del;
        const bool open = fresh_press(bits, IN_A, latch_a);
        if (!present(draw_backdrop, [&] { draw_list(list, list_cursor, first); })) return 1;
        if (back) break;
        if (count == 0 || (!open && !delete_pressed)) continue;
        play_se(SE_DECIDE);
        // A reference into list: it must not be used once the list is replaced after a deletion.
        const ReplayEntry& e = list[size_t(list_cursor)];
        Outcome o = STAY;
        if (delete_pressed) {
            const int r = ask_to_delete(draw_backdrop, e);
            if (r < 0) return 1;
            if (r == 1 && delete_kept_replay(e.path) == 0) o = DELETED;
            // The key may still be down from before the question; it has to be seen up before it
            // can ask about the next play.
            delete_held = true;
        } else {
            o = run_detail(e, draw_backdrop);
        }
        if (o == QUIT) return 1;
        if (o == PLAY) {
            // The path is copied out because the list, and the entry with it, ends with this call.
            chosen_replay = e.path;
            return 0;
        }
        if (o == DELETED) list = list_kept_replays();
        // The press that closed the details or the question may still be down; counting A and
        // Space as held keeps it from opening a play or leaving the list.
        latch_a = 1;
        space_held = true;
    }
    return wait_for_space_release(draw_backdrop);
}

// Hands the path over and leaves chosen_replay empty by the swap, so a second call gets an empty
// string and replay_chosen turns false.
std::string take_chosen_replay() {
    std::string path;
    path.swap(chosen_replay);
    return path;
}

bool replay_chosen() { return !chosen_replay.empty(); }

void reopen_replay_list() { reopen_list = true; }

// Answers yes once for a request: reading it clears it, and several requests before one reading
// count as one. Opening the list clears it too.
bool replay_list_to_reopen() {
    const bool r = reopen_list;
    reopen_list = false;
    return r;
}
