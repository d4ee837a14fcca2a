// A 32-bit linear congruential generator: recorded replays depend on exactly these constants.
#include "core/rng.h"

namespace {
uint32_t g_seed = 1;
}

void seed_random(uint32_t seed) { g_seed = seed; }

int32_t game_rand() {
    g_seed = g_seed * 214013u + 2531011u;   // unsigned: wraps mod 2^32
    return static_cast<int32_t>((g_seed >> 16) & 32767u);
}

uint32_t random_seed() { return g_seed; }
