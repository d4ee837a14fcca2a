// Placeholder bodies: the owner of this area replaces this file.
#include "scenes/scenes.h"

void run_opening() {}
void run_title() {}
void run_dialogue() {}
void run_demo() {}
void run_ending() {}
void run_score_screen() {}
