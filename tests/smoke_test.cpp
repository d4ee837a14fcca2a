/*
 * Checks that the shared session's difficulty reads NORMAL without setting anything first.
 */
#include <gtest/gtest.h>
#include "app/game_session.h"
TEST(Session, StartsOnNormal) { EXPECT_EQ(game.difficulty, NORMAL); }
