// A clean game state for core tests: session values and every list restored afterwards.
#pragma once
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"

// Swaps the global session for a default one before each test, empties the lists, builds the trig
// tables and seeds the generator with 1. Afterwards it empties the lists again and copies the
// saved session back.
class CoreState : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before the reset below, or TearDown would put back a blank session.
        saved_ = game;
        game = GameSession{};
        clear_all_lists();
        build_trig_tables();
        seed_random(1);
    }
    void TearDown() override {
        clear_all_lists();
        game = saved_;
    }
    static int count(const ObjectList& l) {
        int n = 0;
        for (const GameObject* r = l.head; r; r = r->next) ++n;
        return n;
    }
    template <typename Node>
    static int count(const NodeList<Node>& l) {
        int n = 0;
        for (const Node* r = l.head; r; r = r->next) ++n;
        return n;
    }

private:
    GameSession saved_;
};
