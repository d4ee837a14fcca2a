// Placeholder bodies: the owner of this area replaces this file.
#include "app/app.h"

void run_game() {}
void start_play() {}
int start_up() { return {};}
void shut_down() {}
#include "app/game_session.h"
GameSession game;
void run_play_stages() {}
void end_play() {}
