// The main loop: opening, title, a play of up to six stages, the records and the closing scenes.
#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "platform/input.h"
#include "platform/media.h"
#include "player/player.h"
#include "core/sound.h"
#include "records/options.h"
#include "app/replay_playback.h"
#include "records/records.h"
#include "records/replay_library.h"
#include "records/score_table.h"
#include "records/replay_sum.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "stage/stage.h"

void (*play_stage)(int stage) = start_stage;

namespace {

constexpr int32_t kReplayStart = 32;   // the first recorded byte is the one after this
constexpr int32_t kBeforeBoss = 10;

// Escape or a closed window ends the program at the next chance.
bool leaving_program() { return game.window_closed || game.escape_flag; }

bool new_best_of_normal_play() {
    return game.play_mode == PLAY_NORMAL && !game.trainer &&
           (game.result == RESULT_GAME_OVER || game.result == RESULT_ALL_CLEAR) &&
           game.total_score > game.hiscore[game.difficulty];
}

// A play given up with Space: the records say nothing of it, but after a minute it is kept.
bool abandoned_play() { return game.result == RESULT_PLAYING && !leaving_program(); }

// Every finished normal play goes to the replays folder as the player's option says: a game
// over, an all clear, or a play given up after a minute. Replays and stage-select plays have no
// recording of their own.
void keep_finished_play(bool best) {
    if (game.play_mode != PLAY_NORMAL || leaving_program() || !records_enabled()) return;
    if (game.trainer) return;   // a trainer play has its own file, apart from the kept plays
    ReplaySum sum = play_sum();
    if (abandoned_play()) {
        if (sum.frames < kKeepAbandonedAfter) return;
        sum.stopped = SUM_ABANDONED;   // a verifier gives it up at the same frame
    }
    KeptPlay play = kept_play_so_far();
    play.difficulty = game.difficulty;
    play.result = game.result;
    play.stage = game.result == RESULT_ALL_CLEAR ? kKeptAllClear : game.loaded_stage;
    if (play.stage < 1 || play.stage > kKeptAllClear) play.stage = 1;
    play.partner = partner_at_play_end();
    play.best = best ? 1 : 0;
    play.date = int64_t(std::time(nullptr));
    if (keep_replay(replay_buffer, sum, play, options.keep_replays, options.replay_cap, nullptr) < 0)
        report_record_problem(replays_folder(), "this play's replay not kept (the folder cannot be written or is full)",
                              true);
}

// A play starts from the same values whatever ran before it in this run (earlier plays, the
// menus, the scenes), so its replay plays alike from a bare start. What carries over: the menus'
// choices, the records, the game-wide talk counters and the program's own flags.
void reset_session_for_play() {
    GameSession fresh;
    fresh.difficulty = game.difficulty;
    fresh.stage = game.stage;
    fresh.play_mode = game.play_mode;
    std::copy(std::begin(game.hiscore), std::end(game.hiscore), fresh.hiscore);
    std::copy(std::begin(game.reached_stage), std::end(game.reached_stage), fresh.reached_stage);
    fresh.select_rank = game.select_rank;
    fresh.select_partner = game.select_partner;
    // A trainer play: as the title chose it for a play of its own, as its mark says for a replay.
    fresh.trainer = game.play_mode == PLAY_REPLAY ? replay_start().trainer
                    : game.play_mode == PLAY_NORMAL ? game.trainer != 0 : 0;
    if (game.trainer_speed == 75 || game.trainer_speed == 50) fresh.trainer_speed = game.trainer_speed;
    fresh.quit_requested = game.quit_requested;
    fresh.escape_flag = game.escape_flag;
    fresh.window_closed = game.window_closed;
    fresh.sound_on = game.sound_on;
    fresh.invulnerable_cheat = game.invulnerable_cheat;
    fresh.sub_screen = game.sub_screen;
    std::copy(std::begin(game.talk_count), std::end(game.talk_count), fresh.talk_count);
    game = fresh;
}

}  // namespace

void start_play() {
    reset_session_for_play();
    seed_random(1);
    play_se(SE_BAK3);
    clear_list(&player_list);
    reset_player_for_play();
    game.total_score = 0;
    game.rank = 0;
    game.replay_pos = kReplayStart;
    game.boss_phase = kBeforeBoss;
    if (game.play_mode == PLAY_NORMAL) mark_replay_start(game.trainer, game.stage, game.difficulty);
    // The enemy and boss timers are zeroed by every stage start.
    if (game.play_mode == PLAY_SELECT) {
        game.rank = game.select_rank * 2;
        game.docked_partner = game.select_partner;
        if (game.docked_partner > 0) {
            game.special_ready = 1;
            cycle_stock(game.docked_partner);
        }
    }
    // Stage 1 on EASY opens without enemy fire; the stage-1 boss switches it on.
    game.no_shots = game.stage == 1 && game.difficulty == EASY;
    begin_play_sum();
    begin_kept_play();
    clear_record_problems();   // the score screen tells only this play's
}

void run_play_stages() {
    while (game.stage >= 1 && game.stage <= kStageCount) {
        int played = game.stage;
        play_stage(played);
        // A cleared stage has already moved on to the next one (to 0 after the last).
        bool cleared = game.stage == played + 1;
        if (cleared && !leaving_program()) {
            run_dialogue();   // talks about the coming stage
            if (game.play_mode != PLAY_SELECT && game.stage == kStageCount) run_demo();
        }
        if (leaving_program() || game.stage == 0) break;
    }
}

void end_play() {
    clear_all_lists();
    // A trainer play keeps its replay, whatever ended it, in its own file: never a best play's.
    if (game.trainer && game.play_mode == PLAY_NORMAL && !game.window_closed) save_trainer_replay();
    if (leaving_program()) return;
    const bool new_record = new_best_of_normal_play();
    {
        // One save at a time in the folder: this play's replay, sum, best and row go in together,
        // and the play joins the kept ones.
        RecordsLock lock;
        // A best play: it beat the best of its difficulty (another copy's better one may stand).
        bool best = false;
        if (new_record) best = save_best_play() != 0;
        record_play_in_score_table();   // the ten best of each difficulty, beside the one best
        keep_finished_play(best);
    }
    switch (game.result) {
    case RESULT_GAME_OVER:
        run_score_screen(new_record);
        break;
    case RESULT_ALL_CLEAR:
        if (game.play_mode == PLAY_NORMAL) run_ending();
        if (!leaving_program()) run_score_screen(new_record);
        break;
    default:   // abandoned with Space: nothing more
        break;
    }
}

namespace {

// A play chosen on the title's list of kept plays is watched under the viewer's control, and
// the list comes back after it.
bool watch_chosen_replay() {
    const std::string path = take_chosen_replay();
    if (path.empty()) return false;
    watch_replay_file(path);
    reopen_replay_list();
    return true;
}

// One pass of the main loop: the opening (unless skipped), the title and a play with its end.
// True when the next pass goes straight to the title (a replay from the list was watched).
bool run_pass(bool with_opening) {
    game.escape_flag = 0;
    game.sub_screen = 0;
    if (with_opening) run_opening();
    if (leaving_program()) return false;
    run_title();
    if (leaving_program() || game.quit_requested) return false;
    if (watch_chosen_replay()) return true;
    start_play();
    run_play_stages();
    end_play();
    return false;
}

// Escape and the title's exit item end the program. A browser page cannot close itself, so
// there they lead back to the title instead, once Escape is let go.
bool back_to_title() {
#ifdef __EMSCRIPTEN__
    if (game.window_closed) return false;
    game.quit_requested = 0;
    game.escape_flag = 0;
    while (key_down(KEY_ESCAPE))
        if (end_frame() < 0) return false;
    load_scene_music(MUSIC_TITLE);   // the opening would have loaded it
    return true;
#else
    return false;
#endif
}

}  // namespace

void skip_first_play_offer() { options.how_to_play_offered = 1; }

void run_game() { run_game_after_replay(nullptr); }

void run_game_after_replay(const char* replay_path) {
    bool with_opening = true;
    if (replay_path) {
        watch_replay_file(replay_path);
        with_opening = false;   // back to the title, not the opening
        if (leaving_program() && !back_to_title()) return;
    }
    while (!game.quit_requested) {
        with_opening = !run_pass(with_opening);
        if (leaving_program() || game.quit_requested) {
            if (!back_to_title()) break;
            with_opening = false;
        }
    }
}
