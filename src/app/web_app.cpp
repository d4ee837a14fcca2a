// The browser build's side of the game (see web_app.h). The page and its test read the game's
// progress from here; nothing in it changes a rule of play.
#ifdef __EMSCRIPTEN__
#include "app/web_app.h"

#include <emscripten.h>
#include <cstdio>

#include "app/install_check.h"
#include "core/game_session.h"
#include "core/sound.h"
#include "stage/state_checksum.h"
#include "platform/web_page.h"
#include "records/records.h"
#include "stage/stage.h"

namespace {

// Every stage end goes to the page as the runner prints it, so a play in the browser can be
// compared with the same replay played by zentrigon-run.
EM_JS(void, publish_stage_end, (const char* json), {
    var end = JSON.parse(UTF8ToString(json));
    (Module.zentrigonStageEnds = Module.zentrigonStageEnds || []).push(end);
    console.log('ZENTRIGON stage end ' + UTF8ToString(json));
});

void stage_ended_in_page() {
    char json[256];
    std::snprintf(json, sizeof json,
                  "{\"stage\":%d,\"play_mode\":%d,\"difficulty\":%d,\"score\":%d,\"result\":%d,"
                  "\"replay_pos\":%d,\"checksum\":\"%08x\"}",
                  game.loaded_stage, game.play_mode, game.difficulty, game.total_score, game.result,
                  game.replay_pos, state_checksum());
    publish_stage_end(json);
}

}  // namespace

void web_set_up() {
    web_prepare_platform();
    // The page's data arrives whole (its package is checked as it loads): the pictures' headers
    // are enough here, which shows the first picture sooner; the music follows later.
    set_install_check_depth(INSTALL_CHECK_HEADERS);
    set_records_folder(web_open_records_folder());
    stage_end_hook = stage_ended_in_page;
}

// The page has fetched the music (after the first picture): the tracks of the scene now
// playing join in.
extern "C" EMSCRIPTEN_KEEPALIVE void zentrigon_music_arrived() { load_late_music(); }

// The page's view of the game: where it is and what the records hold.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zentrigon_state() {
    static char json[320];
    std::snprintf(json, sizeof json,
                  "{\"stage\":%d,\"loaded_stage\":%d,\"play_mode\":%d,\"difficulty\":%d,\"result\":%d,"
                  "\"sub_screen\":%d,\"stage_frame\":%d,\"score\":%d,\"hiscore\":[%d,%d,%d,%d],"
                  "\"sound_started\":%d,\"input\":%d}",
                  game.stage, game.loaded_stage, game.play_mode, game.difficulty, game.result,
                  game.sub_screen, game.stage_frame, game.total_score, game.hiscore[0], game.hiscore[1],
                  game.hiscore[2], game.hiscore[3], web_sound_started(), game.input);
    return json;
}

#endif
