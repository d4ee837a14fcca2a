// The game's one random source: a 32-bit linear congruential generator, seeded with 1 at every
// play start and drawn in update order, so a replay reproduces every choice.
#pragma once
#include <cstdint>

void seed_random(uint32_t seed);
int32_t game_rand();          // 0..32767
uint32_t random_seed();       // the generator's state, for checksums
