// Program start-up and shut-down.
#include "app/app.h"

#include <string>

#include "core/frame.h"
#include "core/game_session.h"
#include "app/install_check.h"
#include "records/options.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/records.h"
#include "records/score_table.h"

namespace {

// Until the player picks full screen or a window among the options, the game asks at every start.
void ask_screen_mode() {
#ifdef __EMSCRIPTEN__
    // A page has its own full-screen button; the picture keeps the canvas's 640 x 480.
    set_windowed(1);
    return;
#endif
    const bool full = options.fullscreen == FULLSCREEN_ASK ? ask_yes_no("FULL SCREEN GO", "フルスクリーンで起動しますか？") == 1
                                                           : options.fullscreen == FULLSCREEN_ON;
    if (!full) {
        set_windowed(1);
        set_window_resizable(1, 1);
    }
}

// The renderer the player chose ("auto", "gpu" or "software") goes to the platform before the
// window opens; anything else is "auto".
void hand_over_renderer_choice(const std::string& renderer) {
    set_renderer_preference(renderer == "gpu" ? RENDERER_GPU : renderer == "software" ? RENDERER_SOFTWARE : RENDERER_AUTO);
}

// Loading the sound effects takes a moment, so the loading picture goes up first.
void set_up_sound() {
    draw_image(119, 220, frame(FT_TITLE, kTitleLoadingLeft));
    draw_image(319, 220, frame(FT_TITLE, kTitleLoadingRight));
    // "soundon.txt" was read before the install check, which skips the sounds when it says off.
    if (game.sound_on > 0) load_sound_catalogue();
    end_frame();
    // The loading cells belong to the common title sheet, which the stage start uses again,
    // so they stay cut.
}

}  // namespace

int start_up() {
    set_window_title("ZENTRIGON");
    // A broken install says so before the window opens, instead of playing without pictures.
    // With the options: an installed game's configuration folder.
    read_sound_setting(records_enabled() ? record_path("soundon.txt").c_str() : "soundon.txt");
    // The options first: the renderer they choose is found out (the GPU driver asked in a child
    // process) while the install is checked.
    load_options();
    hand_over_renderer_choice(options.renderer);
    begin_renderer_choice();
    std::vector<std::string> problems = check_install(install_check_depth());
    if (!problems.empty()) {
        report_broken_install(problems);
        return 1;
    }
    ask_screen_mode();
    if (kit_init() == -1) return -1;
    load_controller_mappings_file();
    set_screen_mode(640, 480, 32, 60);
    // The stage loader fills these per stage; until then they hold no image.
    clear_frame_table(FT_BOSS);
    clear_frame_table(FT_ENEMY);
    clear_frame_table(FT_BOSS_PART);
    load_sheet_group(SHEET_COMMON, 0);
    load_records();
    load_score_table();
    build_trig_tables();
    // The object lists are globals: nothing to bind.
    set_latches_from_held_input();   // a key held while the program starts does nothing
    game.difficulty = NORMAL;
    set_up_sound();
    apply_options();   // volumes, window size, keys and buttons
    return 0;
}

void shut_down() {
    free_all_images();
    if (game.sound_on > 0) free_all_sounds();
    kit_end();
}
