// ZENTRIGON: reads no arguments and no environment; records go to the working directory.
#include "app/app.h"
#include "app/web_app.h"

int main() {
#ifdef __EMSCRIPTEN__
    web_set_up();   // in a browser the records live in the browser's own store
#endif
    if (start_up() != 0) return -1;
    run_game();
    shut_down();
    return 0;
}
