// Drawing off: for runs that only simulate (the runner's --no-draw and --verify). The game then
// skips its pictures, the draw calls return at once, and an image load reads just the size from
// the file's header; the pixels are decoded only if a picture is drawn after all (a screenshot).
#include <cstdio>

#include "platform/image_decode.h"
#include "platform/media.h"
#include "platform/platform_internal.h"

namespace {

bool drawing_on = true;

uint32_t big_endian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// PNG: the IHDR chunk comes first, right after the signature.
bool png_size(const uint8_t* d, size_t n, int* w, int* h) {
    if (n < 24 || big_endian(d + 12, 4) != 0x49484452u) return false;   // "IHDR"
    *w = int(big_endian(d + 16, 4));
    *h = int(big_endian(d + 20, 4));
    return true;
}

// JPEG: the first start-of-frame segment holds the size; the segments before it are skipped.
bool jpeg_size(const uint8_t* d, size_t n, int* w, int* h) {
    size_t i = 2;
    while (i + 9 < n) {
        if (d[i] != 0xFF) return false;
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {   // fill byte
            ++i;
            continue;
        }
        const size_t length = big_endian(d + i + 2, 2);
        // SOF0..SOF15, except the Huffman table (C4), JPG (C8) and arithmetic table (CC) markers
        const bool start_of_frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame) {
            *h = int(big_endian(d + i + 5, 2));
            *w = int(big_endian(d + i + 7, 2));
            return true;
        }
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

}  // namespace

void set_drawing(int on) {
    drawing_on = on != 0;
    if (drawing_on) platform::make_headless_picture();
}
int drawing_enabled() { return drawing_on ? 1 : 0; }

namespace platform {

bool image_file_size(const char* path, int* w, int* h) {
    // Our sheets put the size within the first few hundred bytes; a header this long is plenty.
    static uint8_t head[1 << 16];
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    bool ok = false;
    switch (sniff_image_format(head, n)) {
    case PICTURE_PNG: ok = png_size(head, n, w, h); break;
    case PICTURE_JPEG: ok = jpeg_size(head, n, w, h); break;
    default: break;
    }
    return ok && *w > 0 && *h > 0 && *w <= 65535 && *h <= 65535;
}

}  // namespace platform
