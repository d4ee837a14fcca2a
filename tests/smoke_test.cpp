/*
 * Checks the global session's starting difficulty.
 */
#include <gtest/gtest.h>
#include "core/game_session.h"
// No fixture resets game here; it is read as it stands.
TEST(Session, StartsOnNormal) { EXPECT_EQ(game.difficulty, NORMAL); }
