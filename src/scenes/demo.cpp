// The story before the final stage: five pictures with black-bar transitions over the warning
// and demo music, and a cue at the fourth picture. A skips the first picture, later the rest.
#include "scenes/scenes.h"

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "scenes/scene_kit.h"

namespace {

struct DemoSection { const char* picture; int32_t start, end; };
constexpr DemoSection kSections[5] = {
    {"data/gogo01.dat", 0, 490},
    {"data/gogo02.dat", 490, 600},
    {"data/gogo03.dat", 600, 710},
    {"data/gogo04.dat", 710, 820},
    {"data/gogo05.dat", 820, 1250},
};
constexpr int32_t kDemoEnd = 1250;
constexpr int32_t kCueAt = 711;   // the fourth picture's first frame on screen
constexpr int32_t kQuietFrames = 16;   // no press is taken near a section's start or the skip target

int section_of(int32_t u) {
    for (int i = 4; i > 0; i--)
        if (u >= kSections[i].start) return i;
    return 0;
}

// The bars for one clock value: black at the section's start, opening after it, closing
// before its end.
void draw_section_bars(int32_t value, const DemoSection& sec) {
    if (value == sec.start) draw_black_screen();
    else if (value < sec.start + 16) draw_transition_bars(sec.start + 16 - value);
    else if (value > sec.end - 16) draw_transition_bars(value - sec.end + 16);
}

}  // namespace

void run_demo() {
    int pictures[5];
    for (int i = 0; i < 5; i++) pictures[i] = load_sheet(kSections[i].picture);
    int32_t& t = game.stage_frame;   // the scene clock
    t = 0;
    int32_t u = 0;                   // the picture clock: only the first picture's skip moves it
    latch_a = 1;
    // The dialogue before the final stage has usually started this music already.
    if (scene_music_set != MUSIC_DEMO) load_scene_music(MUSIC_DEMO);
    play_music(2);

    for (;;) {
        if (t >= kDemoEnd) {
            scene_end_frame();
            break;
        }
        int k = section_of(u);
        const DemoSection& sec = kSections[k];
        // A press in the first picture only closes that picture; later ones close the demo.
        int32_t skip_target = k == 0 ? sec.end : kDemoEnd;
        draw_image(0, 0, pictures[k]);
        if (u == kCueAt) play_se(SE_GOGOH_COME);
        t++;
        u++;
        draw_section_bars(u, sec);
        draw_section_bars(t, sec);
        if (t < kDemoEnd - 16) draw_skip_hint(t);
        if (escape_or_closed()) {
            leave_by_escape();
            break;
        }
        if (t - sec.start > kQuietFrames && skip_target - t > kQuietFrames && fresh_press_a(read_menu_input())) {
            t = skip_target - 16;
            if (skip_target == kSections[0].end) u = skip_target - 16;
        }
        if (scene_end_frame() == -1) break;
    }
    for (int i = 0; i < 5; i++) release_sheet(kSections[i].picture);
}
