// The sheet decoder against any bytes: the full decode (with and without the size a layout
// row would expect) and the header-only check must never crash, leak or exceed the caps.
#include <cstddef>
#include <cstdint>

#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedImage img;
    ImageHeader header;
    bool decoded = decode_image(data, size, img);
    if (decoded) {
        if (int64_t(img.width) * img.height > kMaxImagePixels) __builtin_trap();
        if (img.rgba.size() != size_t(img.width) * img.height * 4) __builtin_trap();
        // Asking for another size refuses it on sight.
        DecodedImage other;
        if (decode_image(data, size, other, img.width + 1, img.height)) __builtin_trap();
    }
    if (probe_image(data, size, header)) {
        if (int64_t(header.width) * header.height > kMaxImagePixels) __builtin_trap();
        // A whole file reports the size the decoder finds.
        if (decoded && (header.width != img.width || header.height != img.height)) __builtin_trap();
    }
    probe_image(data, size, header, 640, 480);
    return 0;
}
