// The score screen after a game over or an all-clear: the best score of the difficulty and the
// score of this play for 200 frames. After an all-clear with a partner the player has often
// flown with, that partner's picture stands beside the scores. With a score board set in the
// options, fire uploads the play, and the screen stays until the board's verdict is shown.
#include "scenes/scenes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "records/board_upload.h"
#include "records/options.h"
#include "records/records.h"
#include "records/replay_sum.h"
#include "scenes/scene_kit.h"

namespace {

const char* const kBackgroundFile = "data/score_back.dat";
const char* const kCharaFile = "data/scorechala.dat";
constexpr int kScoreFrames = 200;
constexpr int kFriendshipTalks = 6;   // talks with a partner before its picture appears

// Where each character picture stands (left edge; top at 1), by partner kind.
constexpr int kCharaX[5] = {382, 417, 417, 417, 417};

// A dark plate with a bright rim behind the scores, so they read on any background.
void draw_plate(int x1, int y1, int x2, int y2) {
    set_blend_mode(BLEND_ALPHA, 200);
    draw_box(x1, y1, x2, y2, make_color(6, 12, 30), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(x1, y1, x2, y2, make_color(120, 220, 255), 0);
    draw_box(x1 + 1, y1 + 1, x2 - 1, y2 - 1, make_color(40, 90, 140), 0);
}

// Under the scores: "NEW RECORD" in large blinking letters when this play beat the best, or,
// after a trainer play, that it was one and how often the ship was hit.
void draw_verdict(int centre_x, int frame_no, bool new_record) {
    if (new_record && frame_no % 30 < 22) {
        draw_large_text(centre_x, 184, "NEW RECORD");
    } else if (game.trainer) {
        char line[40];
        std::snprintf(line, sizeof line, "TRAINER PLAY: %d HITS", game.trainer_hits);
        draw_compact_text(centre_x - compact_text_width(line) / 2, 184, line);
        draw_compact_text(centre_x - compact_text_width("NO RECORD IS KEPT") / 2, 202, "NO RECORD IS KEPT");
    }
}

void draw_scores(int x_label, int x_value) {
    draw_plate(x_label - 16, 112, x_value + 10 * 18 + 32, 216);
    draw_text(x_label, 128, "HI-SCORE");
    draw_number(game.hiscore[game.difficulty], x_value, 128, 10);
    draw_text(x_label, 152, "SCORE");
    draw_number(game.total_score, x_value, 152, 10);
}

// Records this play could not save (a best, its replay, the table...), under everything else:
// the player learns it here, not only on stderr. Each a file and what happened, in the order
// they happened, wrapped to the screen's width.
constexpr int kNoticeTop = 344;
constexpr int kNoticeStep = 18;
constexpr int kNoticeLines = 6;        // below the heading
constexpr size_t kNoticeWidth = 54;    // letters of the compact font across the screen

std::vector<std::string> wrapped(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > kNoticeWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> save_notice_lines() {
    std::vector<std::string> lines;
    for (const RecordProblem& p : record_problems()) {
        if (!p.lost) continue;
        const size_t slash = p.file.find_last_of('/');
        const std::string file = slash == std::string::npos ? p.file : p.file.substr(slash + 1);
        for (const std::string& l : wrapped(file + ": " + p.what)) lines.push_back(l);
    }
    if (lines.size() > kNoticeLines) lines.resize(kNoticeLines);   // stderr has them all
    return lines;
}

void draw_save_notices(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    draw_compact_text_centred(kNoticeTop, "COULD NOT BE SAVED:");
    for (size_t i = 0; i < lines.size(); i++)
        draw_compact_text_centred(kNoticeTop + kNoticeStep * int(i + 1), lines[i].c_str());
}

void draw_centred(int cell, int frame_no, bool new_record) {

    draw_scores(156, 282);
    draw_verdict(320, frame_no, new_record);
    draw_image(220, 225, frame(FT_LABEL, cell));
}

constexpr int kVerdictFrames = 60 * 5;   // a verdict stays this long (fire closes it sooner)
constexpr int kUploadLineY = 330;

// Only a finished normal play can be ranked: a replay, a stage-select or trainer play, or one with
// the test switch on cannot.
bool play_can_be_uploaded() {
    return !board_for_uploads().empty() && game.play_mode == PLAY_NORMAL && !game.trainer &&
           !game.invulnerable_cheat &&
           (game.result == RESULT_GAME_OVER || game.result == RESULT_ALL_CLEAR);
}

void start_upload() {
    const std::vector<uint8_t> replay(replay_buffer, replay_buffer + kReplaySize);
    start_board_upload(board_for_uploads(), replay, play_sum_text(replay.data(), replay.size()),
                       options.player_name);
}

void draw_upload_line(bool started, const UploadStatus& u) {
    const std::string line = started ? upload_status_line(u)
                                     : screen_words(prompt_hint(PROMPT_CONFIRM, "UPLOAD THIS PLAY TO THE SCORE BOARD"));
    draw_compact_text_centred(kUploadLineY, line.c_str());
    // While the board re-plays the run, fire moves on.
    if (started && u.state == UPLOAD_WAITING)
        draw_compact_text_centred(kUploadLineY + 20,
                                  screen_words(prompt_hint(PROMPT_CONFIRM, "CONTINUE (THE VERDICT WILL BE ON THE BOARD)")).c_str());
}

bool verdict_in(const UploadStatus& u) { return u.state != UPLOAD_SENDING && u.state != UPLOAD_WAITING; }

}  // namespace

void run_score_screen(bool new_record) {
    bool all_clear = game.result == RESULT_ALL_CLEAR;
    int partner = game.docked_partner;
    if (partner < PARTNER_NONE || partner > PARTNER_DRILL) partner = PARTNER_NONE;
    int background = -1;
    bool with_picture = false;
    if (all_clear) {
        background = load_sheet(kBackgroundFile);
        load_sheet(kCharaFile);
        with_picture = game.talk_count[partner] >= kFriendshipTalks;
    }
    const std::vector<std::string> notices = save_notice_lines();
    load_scene_music(MUSIC_GAME_OVER);
    if (!all_clear) play_music(0);   // an all-clear stays quiet

    const bool can_upload = play_can_be_uploaded();
    bool uploading = false;
    bool verdict_shown = false;
    int end_at = kScoreFrames;          // an upload keeps the screen until its verdict has been read
    if (can_upload) fresh_press_a(read_menu_input());   // fire still held from the play does not upload
    for (int i = 0; i < end_at; i++) {
        if (can_upload) {
            const bool fire = fresh_press_a(read_menu_input());
            const UploadStatus u = board_upload_status();
            if (!uploading) {
                if (fire) {
                    uploading = true;
                    start_upload();
                    end_at = std::max(end_at, i + 2);
                }
            } else if (!verdict_in(u)) {
                // While the board re-plays the run, fire moves on; the verdict will be on the board.
                end_at = fire && u.state == UPLOAD_WAITING ? i + 1 : std::max(end_at, i + 2);
            } else if (!verdict_shown) {
                verdict_shown = true;
                end_at = std::max(end_at, i + kVerdictFrames);
            } else if (fire) {
                end_at = i + 1;
            }
        }
        if (all_clear) draw_image(0, 0, background);
        if (all_clear && with_picture) {
            draw_scores(61, 187);
            draw_verdict(225, i, new_record);
            draw_image(125, 225, frame(FT_LABEL, kLabelAllClear));
            draw_image(kCharaX[partner], 1, frame(FT_SCORE_CHARA, partner));
        } else {
            draw_centred(all_clear ? kLabelAllClear : kLabelGameOver, i, new_record);
        }
        draw_save_notices(notices);
        if (can_upload) draw_upload_line(uploading, board_upload_status());
        if (scene_end_frame() == -1) break;
        if (escape_or_closed()) {   // nothing else ends it early
            leave_by_escape();
            break;
        }
    }
    if (all_clear) {
        release_sheet(kCharaFile);
        release_sheet(kBackgroundFile);
    }
}
