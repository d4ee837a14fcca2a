// The end of every frame.
#include "core/frame.h"

#include "core/game_session.h"
#include "core/sound.h"
#include "platform/input.h"
#include "platform/media.h"

int end_frame() {
    tick_se_cooldowns();
    // The window closed: seen by the last frame's pump (input is read right after the frame
    // wait), it ends the play here, before this frame is shown, and the program after it.
    if (window_closed_state() == -1) {
        game.window_closed = 1;
        game.stage_over = 1;
        game.quit_requested = 1;
        game.death_timer = 1;
        game.stage = 0;
        game.docked_partner = 0;
        game.special_ready = 0;
        return -1;
    }
    present_frame();
    return 0;
}
