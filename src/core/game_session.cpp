// The one session record of the run.
#include "core/game_session.h"

GameSession game;
