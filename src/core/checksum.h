// The hash step of the state checksum (FNV-1a), for every area that feeds its own values in.
#pragma once
#include <cstdint>

uint32_t fnv_add(uint32_t h, int64_t value);
constexpr uint32_t kFnvBasis = 2166136261u;
