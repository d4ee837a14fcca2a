// ZENTRIGON: with no argument it starts as always (the opening); `zentrigon REPLAY` first plays
// that replay file (with its ".sum" beside it) and then goes on at the title. Records go to the
// working directory of a portable game and to the player's XDG folders of an installed one
// (records/record_folders.h).
#include <cstdio>

#include "app/app.h"
#include "app/web_app.h"
#include "records/record_folders.h"

int main(int argc, char** argv) {
    const char* replay = nullptr;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: zentrigon [REPLAY]\n");
        return 2;
    }
    if (argc == 2) replay = argv[1];
#ifdef __EMSCRIPTEN__
    web_set_up();   // in a browser the records live in the browser's own store
#else
    choose_record_folders(data_place());
#endif
    int started = start_up();
    if (started != 0) return started;   // -1: no media platform; 1: a broken install
    run_game_after_replay(replay);
    shut_down();
    return 0;
}
