// Program start-up and shut-down.
#include "app/app.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/sound.h"
#include "records/records.h"

namespace {

// The stage bosses' full energy, stages 1..6 (the stage start lowers stage 1 on EASY).
constexpr int32_t kBossHpMax[kStageCount + 1] = {0, 50000, 60000, 45000, 60000, 80000, 150000};

void ask_screen_mode() {
    if (ask_yes_no("FULL SCREEN GO", "フルスクリーンで起動しますか？") != 1) {
        set_windowed(1);
        set_window_resizable(1, 1);
    }
}

std::string trimmed_lower(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace((unsigned char)text[a])) a++;
    while (b > a && std::isspace((unsigned char)text[b - 1])) b--;
    std::string out = text.substr(a, b - a);
    for (char& c : out) c = (char)std::tolower((unsigned char)c);
    return out;
}

// The renderer the player chose in "options.txt" in the records folder (auto when none).
int read_renderer_option() {
    if (!records_enabled()) return RENDERER_AUTO;
    std::ifstream in(record_path("options.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return renderer_option(text.str());
}

// Loading the sound effects takes a moment, so the loading picture goes up first.
void set_up_sound() {
    draw_image(119, 220, frame(FT_TITLE, kTitleLoadingLeft));
    draw_image(319, 220, frame(FT_TITLE, kTitleLoadingRight));
    read_sound_setting();
    if (game.sound_on > 0) load_sound_catalogue();
    end_frame();
    // The loading cells belong to the common title sheet, which the stage start uses again,
    // so they stay cut.
}

}  // namespace

int renderer_option(const std::string& options_text) {
    int choice = RENDERER_AUTO;
    std::istringstream lines(options_text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || trimmed_lower(line.substr(0, eq)) != "renderer") continue;
        const std::string value = trimmed_lower(line.substr(eq + 1));
        choice = value == "gpu" ? RENDERER_GPU : value == "software" ? RENDERER_SOFTWARE : RENDERER_AUTO;
    }
    return choice;
}

int start_up() {
    set_window_title("ZENTRIGON");
    ask_screen_mode();
    set_renderer_preference(read_renderer_option());
    if (kit_init() == -1) return -1;
    set_screen_mode(640, 480, 32, 60);
    // The stage loader fills these per stage; until then they hold no image.
    clear_frame_table(FT_BOSS);
    clear_frame_table(FT_ENEMY);
    clear_frame_table(FT_BOSS_PART);
    for (int s = 1; s <= kStageCount; s++) game.boss_hp_max[s] = kBossHpMax[s];
    load_sheet_group(SHEET_COMMON, 0);
    load_records();
    build_trig_tables();
    // The object lists are globals: nothing to bind.
    set_latches_from_held_input();   // a key held while the program starts does nothing
    game.difficulty = NORMAL;
    set_up_sound();
    return 0;
}

void shut_down() {
    free_all_images();
    if (game.sound_on > 0) free_all_sounds();
    kit_end();
}
