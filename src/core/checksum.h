// The hash step of the state checksum (FNV-1a), for every area that feeds its own values in.
#pragma once
#include <cstdint>

constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// Values are fed as 8 little-endian bytes, whatever their type, so widening a field later does
// not change the checksum of an equal state. A zero byte only multiplies by the prime, so the
// zero high bytes of small values (most of the state) are one multiplication by its power: the
// same value as byte by byte, in fewer steps.
inline uint32_t fnv_add(uint32_t h, int64_t value) {
    constexpr uint32_t prime4 = kFnvPrime * kFnvPrime * kFnvPrime * kFnvPrime;
    const uint64_t v = static_cast<uint64_t>(value);
    if (v == 0) return h * (prime4 * prime4);
    const int bytes = (v >> 32) == 0 ? 4 : 8;
    for (int i = 0; i < bytes; ++i) {
        h ^= static_cast<uint8_t>(v >> (8 * i));
        h *= kFnvPrime;
    }
    return bytes == 4 ? h * prime4 : h;
}
