// The title: the logo builds up, then the main menu, the difficulty menu with the best scores,
// and the stage-select screen (stage, rank, partner).
#include "scenes/scenes.h"

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "core/prompts.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "platform/web_page.h"
#include "records/options.h"
#include "records/record_folders.h"
#include "records/records.h"
#include "scenes/scene_kit.h"
#include "stage/stage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kSpaceFile = "data/space.dat";
const char* const kLogoFile = "data/titlelogo.dat";

enum SubScreen { MAIN_MENU = 0, DIFFICULTY_MENU = 1, STAGE_SELECT = 2, TRAINER_SETUP = 3 };
enum MainItem { ITEM_NEW_GAME, ITEM_STAGE_SELECT, ITEM_REPLAY, ITEM_REPLAY_LIST, ITEM_TRAINER, ITEM_HOW_TO_PLAY,
                ITEM_EXIT };
enum SelectRow { ROW_STAGE = 0, ROW_RANK = 1, ROW_PARTNER = 2, ROW_BACK = 3 };
enum TrainerRow { TRAINER_STAGE = 0, TRAINER_SPEED = 1, TRAINER_START = 2, TRAINER_BACK = 3 };

constexpr int kLogoFrames = 70;          // the menus wake once the logo is built
constexpr int kMaxSelectRank = 100;
constexpr int kMaxPartner = PARTNER_DRILL;

// When each picture piece of the logo appears, and where.
struct LogoPiece { int after_tick, x, y; };
constexpr LogoPiece kLogoPieces[5] = {
    {4, 222, 203}, {18, 93, 161}, {24, 273, 271}, {30, 50, 284}, {36, 347, 192}};

// The main menu, top to bottom: the rules' four items in their order, beside the replay item the
// list of kept plays in words, and the trainer and the pages on how to play before the exit. A new
// item is a row here and a case in choose_main_item.
struct MainMenuRow {
    MainItem item;
    int cell;            // FT_TITLE cell, or -1: the label drawn as text
    const char* label;
    int x, y;            // the cell's (or the label's) top-left
};
constexpr int kMainItemTop = 278, kMainItemPitch = 28;   // six 28-pixel cells above the hints
constexpr int main_row_y(int row) { return kMainItemTop + kMainItemPitch * row; }
constexpr MainMenuRow kMainMenu[] = {
    {ITEM_NEW_GAME, kTitleMenuItem + 0, nullptr, 253, main_row_y(0)},
    {ITEM_STAGE_SELECT, kTitleMenuItem + 1, nullptr, 253, main_row_y(1)},
    {ITEM_REPLAY, kTitleMenuItem + 2, nullptr, 253, main_row_y(2)},
    {ITEM_REPLAY_LIST, -1, "REPLAY LIST", 436, main_row_y(2)},
    {ITEM_TRAINER, kTitleExtraItem + 0, nullptr, 253, main_row_y(3)},
    {ITEM_HOW_TO_PLAY, kTitleExtraItem + 1, nullptr, 253, main_row_y(4)},
    {ITEM_EXIT, kTitleMenuItem + 3, nullptr, 253, main_row_y(5)},
};
constexpr int kMainItems = sizeof kMainMenu / sizeof kMainMenu[0];

// The rows on offer, in order: the items beyond the rules' four only where records are kept (a
// run that keeps none, as the runner's without a records folder, has the rules' four alone), and
// no EXIT in a browser, whose page cannot close itself.
bool beyond_the_rules(MainItem item) {
    return item == ITEM_REPLAY_LIST || item == ITEM_TRAINER || item == ITEM_HOW_TO_PLAY;
}
struct ShownRows {
    const MainMenuRow* rows[kMainItems];
    int count = 0;
};
ShownRows shown_main_rows() {
    ShownRows shown;
    for (const MainMenuRow& row : kMainMenu) {
        if (beyond_the_rules(row.item) && !records_enabled()) continue;
#ifdef __EMSCRIPTEN__
        if (row.item == ITEM_EXIT) continue;
#endif
        shown.rows[shown.count++] = &row;
    }
    return shown;
}
constexpr int kTrainerSpeeds[] = {100, 75, 50};
constexpr int kTrainerSpeedCount = sizeof kTrainerSpeeds / sizeof kTrainerSpeeds[0];

struct TitleState {
    int cursor = 0;
    int stage_choice = 0;   // 0-based
    bool trainer = false;   // the difficulty menu leads to the trainer's set-up
    int trainer_stage = 1;
    int trainer_speed = 0;  // index into kTrainerSpeeds
    int title_tick = 0;
    bool leave = false;
    int space = -1;
    bool o_held = true;     // O opens the options once it has been seen up
};

int g_space_picture = -1;   // the backdrop the options screen is drawn over

void draw_title_backdrop() { draw_image(0, 0, g_space_picture); }

// Escape, a closed window or the exit item: the program ends after the title.
void quit_from_title(TitleState& s) {
    game.stage = 0;
    game.quit_requested = 1;
    game.escape_flag = 1;
    s.leave = true;
}

// Up and down move through the rows (four unless said) with wrap-around.
void move_cursor(TitleState& s, int bits, int rows = 4) {
    if (fresh_press(bits, IN_UP, latch_up)) {
        s.cursor = (s.cursor + rows - 1) % rows;
        play_se(SE_CURSOR);
    }
    if (fresh_press(bits, IN_DOWN, latch_down)) {
        s.cursor = (s.cursor + 1) % rows;
        play_se(SE_CURSOR);
    }
}

bool confirm(int bits) {
    if (!fresh_press(bits, IN_A, latch_a)) return false;
    play_se(SE_DECIDE);
    return true;
}

// Builds the logo piece by piece, a tick a frame; returns true once it is whole.
bool build_logo(TitleState& s) {
    bool building = game.sub_screen == MAIN_MENU && s.title_tick < kLogoFrames;
    if (building) s.title_tick++;
    return !building;
}

void draw_logo(const TitleState& s) {
    for (int i = 0; i < 5; i++)
        if (s.title_tick > kLogoPieces[i].after_tick)
            draw_image(kLogoPieces[i].x, kLogoPieces[i].y, frame(FT_LOGO, kLogoPiece + 1 + i));
    // The logo itself shows on the main menu only: the other menus' headings stand where it was.
    if (s.title_tick > 48 && game.sub_screen == MAIN_MENU) {
        int f = s.title_tick <= 58 ? 0 : s.title_tick <= 68 ? 1 : 2;
        draw_image(140, 5, frame(FT_LOGO, kLogoFrame + f));
        draw_image(292, 164, frame(FT_LOGO, kLogoSmall + f));
    }
}

// The difficulty menu opens on NORMAL, for whichever kind of play is on its way.
void open_difficulty_menu(TitleState& s, int play_mode, bool trainer) {
    game.stage = 1;
    game.play_mode = play_mode;
    s.trainer = trainer;
    s.cursor = 1;
    game.sub_screen = DIFFICULTY_MENU;
}

// The list of kept plays over the title's backdrop; a play chosen there is watched by the game
// flow, which then comes back to the list.
void open_replay_list(TitleState& s) {
    if (run_replay_browser(draw_title_backdrop)) {
        quit_from_title(s);
        return;
    }
    latch_a = 1;
    if (replay_chosen()) {
        game.stage = 1;
        game.play_mode = PLAY_REPLAY;
        s.leave = true;
    }
}

// The list stands to the right of REPLAY: right and left step between the two.
void step_beside_replay(TitleState& s, const ShownRows& shown, int bits) {
    for (int i = 0; i + 1 < shown.count; i++) {
        if (shown.rows[i]->item != ITEM_REPLAY || shown.rows[i + 1]->item != ITEM_REPLAY_LIST) continue;
        if ((s.cursor == i && fresh_press(bits, IN_RIGHT, latch_right)) ||
            (s.cursor == i + 1 && fresh_press(bits, IN_LEFT, latch_left))) {
            s.cursor = s.cursor == i ? i + 1 : i;
            play_se(SE_CURSOR);
        }
    }
}

void choose_main_item(TitleState& s, MainItem item) {
    switch (item) {
    case ITEM_NEW_GAME: open_difficulty_menu(s, PLAY_NORMAL, false); break;
    case ITEM_STAGE_SELECT: open_difficulty_menu(s, PLAY_SELECT, false); break;
    case ITEM_REPLAY: open_difficulty_menu(s, PLAY_REPLAY, false); break;
    case ITEM_REPLAY_LIST: open_replay_list(s); break;
    case ITEM_TRAINER: open_difficulty_menu(s, PLAY_NORMAL, true); break;
    case ITEM_HOW_TO_PLAY:
        if (run_how_to_play(draw_title_backdrop)) quit_from_title(s);
        menu_pressed(read_menu_input(), IN_B);   // the X that closed the pages opens nothing here
        break;
    case ITEM_EXIT: quit_from_title(s); break;
    }
}

// True when an item was chosen this frame.
bool main_menu(TitleState& s, int bits) {
    const ShownRows shown = shown_main_rows();
    move_cursor(s, bits, shown.count);
    step_beside_replay(s, shown, bits);
    if (!confirm(bits)) return false;
    choose_main_item(s, shown.rows[s.cursor]->item);
    return true;
}

// X (button B) or O opens the options over the title's backdrop.
void open_options(TitleState& s, int bits) {
    const bool o = key_down(KEY_O) != 0;
    const bool o_pressed = o && !s.o_held;
    s.o_held = o;
    if (!menu_pressed(bits, IN_B) && !o_pressed) return;
    play_se(SE_DECIDE);
    if (run_options_screen(draw_title_backdrop)) quit_from_title(s);
    s.o_held = true;
}

// An item without a cell of its own: its words on a plate the size of the cells' height.
void draw_label_plate(int x, int y, const char* label) {
    const int w = compact_text_width(label) + 16;
    set_blend_mode(BLEND_ALPHA, 200);
    draw_box(x, y, x + w, y + 25, make_color(12, 18, 48), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(x, y, x + w, y + 25, make_color(90, 120, 190), 0);
    draw_compact_text(x + 8, y + 8, label);
}

void draw_main_menu(const TitleState& s) {
    const ShownRows shown = shown_main_rows();
    const MainMenuRow& at = *shown.rows[s.cursor];
    const int bar_w = at.cell >= 0 ? 160 : compact_text_width(at.label) + 16;
    draw_highlight_bar(at.x - 22, at.y + 1, at.x + bar_w + 3, at.y + kMainItemPitch - 2);
    for (int i = 0; i < shown.count; i++) {
        const MainMenuRow& row = *shown.rows[i];
        if (row.cell >= 0) draw_image(row.x, row.y, frame(FT_TITLE, row.cell));
        else draw_label_plate(row.x, row.y, row.label);
    }
    draw_text(at.x - 16, at.y + 7, ">");
    // The hints stand where the caption cell was: they also name the options, which the special
    // opens here (there is nothing to go back to).
    draw_menu_hints(prompt_hint(PROMPT_OPTIONS, "OPTIONS").c_str(), false);
}

bool replay_saved(int difficulty) {
    const char* name = replay_file_name(difficulty);
    if (!name || !records_enabled()) return false;
    RecordState state;   // opened without waiting: a pipe in its place is no saved replay
    int fd = open_record(record_path(name).c_str(), &state);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// A notice over the dimmed backdrop, one line every 24 pixels around the middle, for `frames`
// frames; fire after a moment cuts it short; Escape quits.
void show_notice(TitleState& s, const std::vector<std::string>& lines, int frames) {
    constexpr int kQuietFrames = 20, kLinePitch = 24;
    const int top = 234 - kLinePitch * (int)(lines.size() - 1) / 2;
    latch_a = 1;
    for (int t = 0; t < frames; t++) {
        draw_title_backdrop();
        darken_screen(208);
        for (size_t i = 0; i < lines.size(); i++) draw_compact_text_centred(top + kLinePitch * (int)i, lines[i].c_str());
        if (scene_end_frame() == -1 || escape_or_closed()) {
            quit_from_title(s);
            return;
        }
        if (fresh_press_a(read_menu_input()) && t > kQuietFrames) break;
    }
    latch_a = 1;
}

// A replay that was never saved has nothing to show: a short notice says so and the title's
// main menu comes back.
void show_no_replay_notice(TitleState& s) {
    show_notice(s, {"NO REPLAY SAVED FOR THIS DIFFICULTY", difficulty_name(game.difficulty), "",
                    "A NEW BEST SCORE SAVES ITS PLAY HERE"},
                120);
}

// The longest line the notice shows whole; a longer folder keeps its end.
constexpr size_t kNoticeColumns = 56;

std::string fit_notice_line(const std::string& line) {
    if (line.size() <= kNoticeColumns) return line;
    return "..." + line.substr(line.size() - (kNoticeColumns - 3));
}

// Once, when the records folder cannot be made or written: the player learns that nothing
// will be kept before playing for it.
void show_records_notice(TitleState& s) {
    const std::string notice = take_records_notice();
    if (notice.empty()) return;
    const size_t colon = notice.rfind(": ");
    show_notice(s,
                {"RECORDS CANNOT BE KEPT", fit_notice_line(notice.substr(0, colon)), fit_notice_line(notice.substr(colon + 2)),
                 "", "SCORES AND REPLAYS LAST ONLY UNTIL THE GAME ENDS"},
                60 * 6);
}

// Right on the difficulty menu opens the table of the ten best plays.
void open_score_table(TitleState& s, int bits) {
    if (!fresh_press(bits, IN_RIGHT, latch_right)) return;
    play_se(SE_DECIDE);
    if (run_score_table_screen(s.cursor, draw_title_backdrop)) quit_from_title(s);
}

void back_to_main_menu(TitleState& s);

// The first play ever offers the pages on how to play, once: the options file remembers it.
// A tool playing without a records folder is never asked.
void offer_how_to_play(TitleState& s) {
    if (!records_enabled() || options.how_to_play_offered) return;
    options.how_to_play_offered = 1;
    save_options();
    const int answer = run_first_play_offer(draw_title_backdrop);
    if (answer < 0) quit_from_title(s);
    else if (answer == 1 && run_how_to_play(draw_title_backdrop)) quit_from_title(s);
}

void difficulty_menu(TitleState& s, int bits) {
    move_cursor(s, bits);
    open_score_table(s, bits);
    if (s.leave) return;
    // The difficulty follows the cursor at once, so what is shown is what is played.
    game.difficulty = s.cursor;
    if (confirm(bits)) {
        game.stage = 1;
        switch (game.play_mode) {
        case PLAY_REPLAY:
            if (!replay_saved(game.difficulty)) {
                show_no_replay_notice(s);
                if (!s.leave) back_to_main_menu(s);
                break;
            }
            load_replay(game.difficulty);
            set_up_replay_play(game.difficulty);
            s.leave = true;
            break;
        case PLAY_SELECT:
            s.cursor = 0;
            game.sub_screen = STAGE_SELECT;
            break;
        default:
            if (s.trainer) {
                s.cursor = TRAINER_START;
                game.sub_screen = TRAINER_SETUP;
                break;
            }
            offer_how_to_play(s);
            s.leave = true;
            break;
        }
    }
}

void draw_difficulty_menu(const TitleState& s) {
    draw_image(81, 64, frame(FT_TITLE, kTitleDifficultyHead));
    if (s.trainer) draw_text(420, 78, "TRAINER");
    uint32_t yellow = make_color(255, 255, 0);
    for (int i = 0; i < 4; i++) {
        draw_image(97, 120 + 64 * i, frame(FT_TITLE, kTitleDifficulty + i));
        if (i == s.cursor) draw_highlight_bar(93, 118 + 64 * i, 590, 172 + 64 * i);
        draw_circle(390, 137 + 64 * i, 2, yellow, 1);
        draw_text(398, 131 + 64 * i, difficulty_name(i));
        if (game.play_mode != PLAY_SELECT && !s.trainer) {
            draw_image(146, 144 + 64 * i, frame(FT_TITLE, kTitleBestScore));
            draw_number(game.hiscore[i], 273, 155 + 64 * i, 10);
        }
    }
    draw_text(81, 64 * (s.cursor + 2), ">");
    draw_menu_hints(s.trainer ? "THE TRAINER: THE SHIP CANNOT FALL, NOTHING IS RECORDED" : "RIGHT: TEN BEST PLAYS");
}

// Stages on offer: as far as this difficulty has been reached, at least the first. A damaged
// start file cannot offer a stage the game does not have.
int stages_offered() {
    int n = game.reached_stage[game.difficulty];
    if (n <= 0) return 1;
    return n < kStageCount ? n : kStageCount;
}

void stage_select(TitleState& s, int bits) {
    int n = stages_offered();
    if (s.stage_choice >= n) s.stage_choice = n - 1;
    move_cursor(s, bits);
    switch (s.cursor) {
    case ROW_STAGE:
        if (fresh_press(bits, IN_LEFT, latch_left)) {
            s.stage_choice = (s.stage_choice + n - 1) % n;
            play_se(SE_CURSOR);
        }
        if (fresh_press(bits, IN_RIGHT, latch_right)) {
            s.stage_choice = (s.stage_choice + 1) % n;
            play_se(SE_CURSOR);
        }
        break;
    case ROW_RANK:   // moves every frame it is held, silently
        if ((bits & IN_LEFT) && game.select_rank > 0) game.select_rank--;
        if ((bits & IN_RIGHT) && game.select_rank < kMaxSelectRank) game.select_rank++;
        break;
    case ROW_PARTNER:
        if (fresh_press(bits, IN_LEFT, latch_left) && game.select_partner > 0) {
            game.select_partner--;
            play_se(SE_CURSOR);
        }
        if (fresh_press(bits, IN_RIGHT, latch_right) && game.select_partner < kMaxPartner) {
            game.select_partner++;
            play_se(SE_CURSOR);
        }
        break;
    default:
        break;
    }
    if (confirm(bits)) {
        if (s.cursor == ROW_BACK) {
            s.cursor = 0;
            game.sub_screen = MAIN_MENU;
            s.title_tick = 0;   // the logo builds up again
        } else {
            game.stage = s.stage_choice + 1;
            s.leave = true;
        }
    }
}

void draw_stage_select(const TitleState& s) {
    for (int i = 0; i < 4; i++) draw_image(172, 150 + 32 * i, frame(FT_TITLE, kTitleSelectLabel + i));
    draw_number(s.stage_choice + 1, 240, 160, 10);
    draw_number(game.select_rank, 240, 192, 10);
    draw_image(415, 214, frame(FT_PARTNER_PORTRAIT, game.select_partner));
    const char* name = partner_name(game.select_partner, "NO PARTNER");
    draw_compact_text(445 - compact_text_width(name) / 2, 280, name);
    draw_compact_text_centred(312, "RANK: HOW HARD THE ENEMIES START (0-100)");
    const int y = 32 * (s.cursor + 5);
    draw_highlight_bar(150, y - 10, 440, y + 14);
    draw_text(156, y, ">");
    if (stages_offered() < kStageCount) draw_compact_text_centred(338, "CLEAR A STAGE TO OPEN THE NEXT ONE HERE");
    draw_menu_hints(prompt_hint(PROMPT_CHANGE, "CHANGE THE STAGE, RANK OR PARTNER").c_str());
}

// The trainer's set-up: any stage, a slower pace if wanted, then off.
void trainer_setup(TitleState& s, int bits) {
    move_cursor(s, bits);
    const int step = fresh_press(bits, IN_RIGHT, latch_right) ? 1 : fresh_press(bits, IN_LEFT, latch_left) ? -1 : 0;
    if (step != 0 && s.cursor == TRAINER_STAGE) {
        s.trainer_stage = (s.trainer_stage - 1 + step + kStageCount) % kStageCount + 1;
        play_se(SE_CURSOR);
    }
    if (step != 0 && s.cursor == TRAINER_SPEED) {
        s.trainer_speed = (s.trainer_speed + step + kTrainerSpeedCount) % kTrainerSpeedCount;
        play_se(SE_CURSOR);
    }
    if (!confirm(bits)) return;
    if (s.cursor == TRAINER_BACK) {
        back_to_main_menu(s);
        return;
    }
    game.play_mode = PLAY_NORMAL;
    game.trainer = 1;
    game.trainer_speed = kTrainerSpeeds[s.trainer_speed];
    game.stage = s.trainer_stage;
    s.leave = true;
}

void draw_trainer_setup(const TitleState& s) {
    draw_text(320 - 18 * 7 / 2, 96, "TRAINER");
    draw_compact_text_centred(124, difficulty_name(game.difficulty));
    char stage[24], speed[24];
    std::snprintf(stage, sizeof stage, "STAGE          %d", s.trainer_stage);
    std::snprintf(speed, sizeof speed, "SPEED        %3d%%", kTrainerSpeeds[s.trainer_speed]);
    const char* const rows[4] = {stage, speed, "START", "BACK"};
    constexpr int kTop = 170, kPitch = 30, kX = 220;
    const int y = kTop + kPitch * s.cursor;
    draw_highlight_bar(kX - 22, y - 7, kX + 210, y + 19);
    for (int i = 0; i < 4; i++) draw_compact_text(kX, kTop + kPitch * i, rows[i]);
    draw_compact_text(kX - 16, y, ">");
    const char* const notes[] = {"THE SHIP CANNOT FALL: EVERY HIT IS COUNTED INSTEAD",
                                 "NO BEST SCORE, STAGE OR TEN-BEST ROW IS WRITTEN",
                                 "THE PLAY IS KEPT AS THE TRAINER REPLAY"};
    for (int i = 0; i < 3; i++) draw_compact_text_centred(310 + 20 * i, notes[i]);
    draw_menu_hints(prompt_hint(PROMPT_CHANGE, "CHANGE THE STAGE OR SPEED").c_str());
}

void title_frame(TitleState& s) {
    draw_image(0, 0, s.space);
    bool menus_awake = build_logo(s);
    draw_logo(s);
    if (game.sub_screen != MAIN_MENU) darken_screen(192);
#ifdef __EMSCRIPTEN__
    // Browsers hold sound back until the player presses a key or clicks.
    if (!web_sound_started()) draw_text(320 - 18 * 30 / 2, 12, "PRESS A KEY OR CLICK FOR SOUND");
    // Records that this tab does not keep are said where the player looks first.
    const std::string records_notice = web_records_notice();
    if (!records_notice.empty()) draw_compact_text_centred(40, records_notice.c_str());
#endif
    if (!menus_awake) return;   // no input while the logo builds
    int bits = read_menu_input();
    release_latches(bits);
    switch (game.sub_screen) {
    case MAIN_MENU:
        // After an item's own screen this frame's bits are stale: the options wait for the next.
        if (!main_menu(s, bits) && !s.leave && game.sub_screen == MAIN_MENU) open_options(s, bits);
        break;
    case DIFFICULTY_MENU:
        difficulty_menu(s, bits);
        break;
    case STAGE_SELECT:
        stage_select(s, bits);
        break;
    case TRAINER_SETUP:
        trainer_setup(s, bits);
        break;
    }
    // X goes back wherever Space does.
    if (!s.leave && game.sub_screen != MAIN_MENU && menu_pressed(bits, IN_B)) back_to_main_menu(s);
    switch (game.sub_screen) {
    case MAIN_MENU:
        draw_main_menu(s);
        break;
    case DIFFICULTY_MENU:
        draw_difficulty_menu(s);
        break;
    case STAGE_SELECT:
        draw_stage_select(s);
        break;
    case TRAINER_SETUP:
        draw_trainer_setup(s);
        break;
    }
}

// Space takes any menu back to the main menu.
void back_to_main_menu(TitleState& s) {
    game.stage = 1;
    game.play_mode = PLAY_NORMAL;
    s.trainer = false;
    if (game.sub_screen != MAIN_MENU) {
        s.cursor = 0;
        game.sub_screen = MAIN_MENU;
        s.title_tick = 0;
    }
}

}  // namespace

void run_title() {
    game.result = RESULT_PLAYING;
    game.trainer = 0;   // only the trainer's own set-up starts one
    release_stage_assets();
    play_music(0);   // the title track the opening loaded
    TitleState s;
    latch_a = 1;     // a button held from the last screen does not confirm
    menu_pressed(read_menu_input(), IN_B);   // nor does a held X open the options
    s.space = load_sheet(kSpaceFile);
    g_space_picture = s.space;
    load_sheet(kLogoFile);
    show_records_notice(s);
    // Back from a play watched from the list: the list again, over the whole logo.
    if (replay_list_to_reopen()) {
        s.title_tick = kLogoFrames;
        s.cursor = ITEM_REPLAY_LIST;   // its row: records are kept, or there would be no list
        open_replay_list(s);
    }
    while (!s.leave) {
        title_frame(s);
        if (scene_end_frame() == -1 || s.leave) break;
        if (escape_or_closed()) {
            quit_from_title(s);
            break;
        }
        if (key_down(KEY_SPACE)) back_to_main_menu(s);
        // The stage counters stay at rest while the title runs.
        game.stage_frame = 0;
        game.boss_phase = 10;
    }
    release_sheet(kLogoFile);
    release_sheet(kSpaceFile);
}
