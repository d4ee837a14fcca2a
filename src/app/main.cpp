// ZENTRIGON: reads no arguments. Records go to the working directory of a portable game and to
// the player's XDG folders of an installed one (records/record_folders.h).
#include "app/app.h"
#include "app/web_app.h"
#include "records/record_folders.h"

int main() {
#ifdef __EMSCRIPTEN__
    web_set_up();   // in a browser the records live in the browser's own store
#else
    choose_record_folders(data_place());
#endif
    int started = start_up();
    if (started != 0) return started;   // -1: no media platform; 1: a broken install
    run_game();
    shut_down();
    return 0;
}
