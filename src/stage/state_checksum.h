// A fingerprint of the whole game state, so two runs of the same input can be compared.
#pragma once
#include <cstdint>

// FNV-1a over the session values, every list's records in order, the node lists, the random
// generator and the player's shot table. Pointers are never hashed, only positions in lists,
// so the same state gives the same value on every build.
uint32_t state_checksum();
