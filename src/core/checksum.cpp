// The hash step of the state checksum.
#include "core/checksum.h"

uint32_t fnv_add(uint32_t h, int64_t value) {
    // Values are fed as 8 little-endian bytes, whatever their type, so widening a field
    // later does not change the checksum of an equal state.
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<uint8_t>(v >> (8 * i));
        h *= 16777619u;
    }
    return h;
}
