// The opening: three pictures spin and zoom in to rest over the title music; on the last one a
// logo grows, holds, then flies at the viewer. A fresh press of A skips it.
#include "scenes/scenes.h"

#include <numbers>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "scenes/scene_kit.h"

namespace {

struct OpeningSection { const char* picture; int32_t start, end; };
constexpr OpeningSection kSections[3] = {
    {"data/OP1.dat", 0, 460},
    {"data/OP2.dat", 460, 1210},
    {"data/OP3.dat", 1210, 1500},   // with the logo
};
const char* const kLogoFile = "data/OP3_val01.dat";
constexpr int32_t kOpeningEnd = 1500;
constexpr int32_t kLogoHoldFrom = 1400;   // the logo stops growing ...
constexpr int32_t kLogoFlyFrom = 1460;    // ... then flies at the viewer

int section_at(int32_t t) {
    for (int i = 2; i > 0; i--)
        if (t >= kSections[i].start) return i;
    return 0;
}

double radians(int32_t angle) { return angle * 2.0 * std::numbers::pi / kAngleTurn; }

}  // namespace

void run_opening() {
    game.result = RESULT_PLAYING;
    load_scene_music(MUSIC_TITLE);   // the title keeps this set
    play_music(0);

    int32_t& t = game.stage_frame;   // the scene clock
    t = 0;
    latch_a = 1;
    int32_t zoom = 0, spin = 0, logo_size = 0;
    int section = 0;
    int picture = load_sheet(kSections[0].picture);
    int logo = load_sheet(kLogoFile);

    for (;;) {
        if (t >= kOpeningEnd) break;
        if (t == kSections[section].end) {
            release_sheet(kSections[section].picture);
            section = section_at(t);
            picture = load_sheet(kSections[section].picture);
        }
        if (t == kSections[section].start) zoom = spin = 0;

        // A quarter-second zoom while it turns 1/16 turn a frame, until upright at full size.
        zoom = zoom + 4 < 100 ? zoom + 4 : 100;
        if (!(spin == 0 && zoom == 100)) spin = (spin + 64) % kAngleTurn;
        bool last = section == 2;
        if (last) {
            if (t < kLogoHoldFrom) logo_size = logo_size + 2 < 50 ? logo_size + 2 : 50;
            else if (t >= kLogoFlyFrom) logo_size = logo_size + 8 < 1000 ? logo_size + 8 : 1000;
        }
        if (zoom > 0) draw_image_rotated(320, 240, zoom / 100.0, radians(spin), picture);
        if (last && logo_size > 0) draw_image_rotated(320, 240, logo_size / 100.0, radians(spin), logo);

        t++;
        int32_t end = kSections[section].end;
        if (t == end) draw_black_screen();
        else if (end - t < 16) draw_transition_bars(t + 16 - end);
        draw_skip_hint(t);

        if (scene_end_frame() == -1) break;
        if (escape_or_closed()) {
            leave_by_escape();
            break;
        }
        if (fresh_press_a(read_menu_input())) {
            play_se(SE_PUNCH);
            break;
        }
    }
    release_sheet(kSections[section].picture);
    release_sheet(kLogoFile);
}
