// Placeholder bodies: the owner of this area replaces this file.
#include "core/rng.h"

void seed_random(uint32_t seed) {}
int32_t game_rand() { return {};}
uint32_t random_seed() { return {};}
