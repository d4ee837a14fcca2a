// ZENTRIGON: reads no arguments and no environment; records go to the working directory.
#include "app/app.h"
#include "app/web_app.h"

int main() {
#ifdef __EMSCRIPTEN__
    web_set_up();   // in a browser the records live in the browser's own store
#endif
    int started = start_up();
    if (started != 0) return started;   // -1: no media platform; 1: a broken install
    run_game();
    shut_down();
    return 0;
}
