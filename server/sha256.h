// SHA-256 of an uploaded replay: the name it is stored under, so a second upload of the same
// bytes finds the first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Lower-case hex, 64 characters.
std::string sha256_hex(const uint8_t* data, size_t size);
