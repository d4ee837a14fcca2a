// The ending after a normal play that cleared every stage: a caption, then two pictures over
// the closing track. A fresh press of A skips it after its first half second.
#include "scenes/scenes.h"

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "scenes/scene_kit.h"

namespace {

const char* const kCaptionFile = "data/tkend2.dat";
const char* const kPictureFile = "data/tkend.dat";
const char* const kLastPictureFile = "data/tkend3.dat";
constexpr int32_t kCaptionFrom = 21;
constexpr int32_t kPictureFrom = 180;
constexpr int32_t kLastPictureFrom = 1100;
constexpr int32_t kEndingEnd = 1300;
constexpr int32_t kNoSkipFrames = 30;

}  // namespace

void run_ending() {
    int32_t& t = game.stage_frame;   // the scene clock
    t = 0;
    latch_a = 1;
    load_sheet(kCaptionFile);
    int picture = load_sheet(kPictureFile);
    int last_picture = load_sheet(kLastPictureFile);
    load_scene_music(MUSIC_TITLE);
    play_music(1);   // the closing track, once

    for (;;) {
        if (t >= kEndingEnd) break;
        if (t < kPictureFrom) {
            if (t >= kCaptionFrom) draw_image(122, 192, frame(FT_ENDING_CAPTION, 0));
        } else if (t < kLastPictureFrom) {
            draw_image(0, 0, picture);
        } else {
            draw_image(0, 0, last_picture);
        }
        t++;
        draw_skip_hint(t);
        if (scene_end_frame() == -1) break;
        if (escape_or_closed()) {
            leave_by_escape();
            break;
        }
        int bits = read_menu_input();
        if (!(bits & IN_A)) latch_a = 0;
        // A press before the skip is allowed is not used up: held on, it skips at frame 31.
        if (t > kNoSkipFrames && fresh_press(bits, IN_A, latch_a)) {
            play_se(SE_PUNCH);
            break;
        }
    }
    release_sheet(kLastPictureFile);
    release_sheet(kPictureFile);
    release_sheet(kCaptionFile);
}
