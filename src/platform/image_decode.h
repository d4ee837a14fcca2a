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

enum PictureKind { PICTURE_UNKNOWN = 0, PICTURE_PNG, PICTURE_JPEG };
PictureKind sniff_image_format(const uint8_t* data, size_t size);

// No picture is ever larger than this (the largest sheet is 2048 x 3400): a header that
// declares more is refused before a pixel buffer is allocated, so a small hostile file cannot
// make the decoder claim gigabytes.
constexpr int64_t kMaxImagePixels = 2048 * 4096;
// A progressive JPEG needs a handful of scans; thousands of them are a way to burn time.
constexpr int kMaxJpegScans = 100;

// What the header says, read without decoding a pixel.
struct ImageHeader {
    PictureKind kind = PICTURE_UNKNOWN;
    int width = 0;
    int height = 0;
    // The probe saw the whole file: false for a JPEG whose picture data it cannot count (no
    // restart markers, or several scans), which only a decode can prove whole.
    bool proven_whole = true;
};

// False for an empty, truncated, corrupt or unknown image; nothing is printed and nothing leaks.
// width and height above 0 are the size the picture must have: a header that disagrees fails
// before any pixel memory is taken. A JPEG whose picture data is corrupt or cut short fails too
// (libjpeg would fill the gap with grey and call it a warning).
// Pictures without an alpha channel (every JPEG, PNGs without alpha or tRNS) get black
// (0, 0, 0) as their transparent colour.
bool decode_image(const uint8_t* data, size_t size, DecodedImage& out, int width = 0, int height = 0);

// Where a decode puts its pixels, a row at a time, so that a caller keeping only part of a
// picture never holds the whole of it: `begin` learns the size (false refuses the picture), then
// `row` gets each row's R, G, B, A bytes, top to bottom. Rows already handed over stay with the
// caller when a later one fails to decode: the caller drops them when the decode returns false.
struct DecodeSink {
    void* context;
    bool (*begin)(void* context, int width, int height);
    void (*row)(void* context, int y, const uint8_t* rgba);
};
bool decode_image_rows(const uint8_t* data, size_t size, const DecodeSink& sink, int width = 0, int height = 0);
// The cheap check: the header parses within the limits above (and gives width x height when
// they are above 0) and the file is whole: a PNG's chunks run, checksums intact, to its end
// chunk; a JPEG's markers run to its one end marker and, where the picture has restart
// markers, its scan holds every one of them in order (a JPEG cut short fails even with its end
// marker put back). Decodes nothing.
bool probe_image(const uint8_t* data, size_t size, ImageHeader& out, int width = 0, int height = 0);
