// ZENTRIGON: reads no arguments and no environment; records go to the working directory.
#include "app/app.h"

int main() {
    if (start_up() != 0) return -1;
    run_game();
    shut_down();
    return 0;
}
