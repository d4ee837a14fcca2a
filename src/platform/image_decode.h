// Decoding the image sheets: PNG or JPEG, told apart by the first bytes, into RGBA pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes: R, G, B, A
};

enum ImageFormat { IMAGE_UNKNOWN = 0, IMAGE_PNG, IMAGE_JPEG };
ImageFormat sniff_image_format(const uint8_t* data, size_t size);

// False for an empty, truncated, corrupt or unknown image; nothing is printed and nothing leaks.
// Pictures without an alpha channel (every JPEG, PNGs without alpha or tRNS) get black
// (0, 0, 0) as their transparent colour.
bool decode_image(const uint8_t* data, size_t size, DecodedImage& out);
