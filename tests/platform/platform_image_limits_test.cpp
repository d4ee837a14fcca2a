// The decoder's limits: a header that claims a size other than the sheet's, or more pixels
// than any sheet has, is refused before a pixel buffer exists; a JPEG with damaged picture data
// or endless scans fails instead of loading; the cheap check needs a whole file.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <zlib.h>

#include "core/sheet_layout.h"
#include "platform/image_decode.h"
#include "platform/media.h"
#include "platform/platform_fixtures.h"

using namespace platform_test;

namespace {

using Bytes = std::vector<uint8_t>;

void put_be32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void put_chunk(Bytes& out, const char* type, const Bytes& body) {
    put_be32(out, uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_be32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A PNG whose header declares w x h RGB over a few hundred bytes of compressed zeros: a
// decompression bomb when the sides are large.
Bytes png_claiming(uint32_t w, uint32_t h) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    Bytes zeros(1 << 16), packed(compressBound(uLong(zeros.size())));
    uLongf n = uLongf(packed.size());
    compress(packed.data(), &n, zeros.data(), uLong(zeros.size()));
    packed.resize(n);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

// A w x h JPEG of a colour ramp; progressive with `scans` scans when scans > 0 (each AC band of
// each colour in its own scan, then the DC), baseline otherwise.
Bytes jpeg_bytes(int w, int h, int scans = 0) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int k = 1; (int)script.size() < scans && k <= 63; k++)
            for (int comp = 0; comp < 3 && (int)script.size() < scans; comp++)
                script.push_back({1, {comp, 0, 0, 0}, k, k, 0, 0});
        c.scan_info = script.data();
        c.num_scans = (int)script.size();
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; x++) {
            row[x * 3] = uint8_t(x * 7);
            row[x * 3 + 1] = uint8_t(c.next_scanline * 5);
            row[x * 3 + 2] = 200;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

// Rewrites the frame header's sides (the SOF0 or SOF2 marker) to w x h.
Bytes with_sides(Bytes jpeg, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < jpeg.size(); i++) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
            break;
        }
    }
    return jpeg;
}

bool decodes(const Bytes& b, int w = 0, int h = 0) {
    DecodedImage img;
    return decode_image(b.data(), b.size(), img, w, h);
}
bool probes(const Bytes& b, int w = 0, int h = 0) {
    ImageHeader header;
    return probe_image(b.data(), b.size(), header, w, h);
}

}  // namespace

TEST(ImageLimits, SizesAreCheckedBeforeAnyPixelIsDecoded) {
    TempDir dir;
    write_png(dir.file("small.png"), 32, 16, std::vector<Rgba>(32 * 16, Rgba{255, 0, 0, 255}), false);
    Bytes png = read_bytes(dir.file("small.png"));
    Bytes jpeg = jpeg_bytes(32, 16);
    Bytes progressive = jpeg_bytes(32, 16, 10);
    struct Row {
        const char* what;
        Bytes bytes;
        int w, h;   // the size asked for (0 = any)
        bool ok;
    };
    const Row rows[] = {
        {"a PNG at its own size", png, 32, 16, true},
        {"a PNG, any size", png, 0, 0, true},
        {"a PNG wider than asked", png, 31, 16, false},
        {"a PNG shorter than asked", png, 32, 17, false},
        {"a JPEG at its own size", jpeg, 32, 16, true},
        {"a JPEG turned on its side", jpeg, 16, 32, false},
        {"a progressive JPEG at its own size", progressive, 32, 16, true},
        {"a PNG bomb of 16384 x 16384", png_claiming(16384, 16384), 0, 0, false},
        {"a PNG over the pixel cap", png_claiming(4096, 4096), 0, 0, false},
        {"a PNG bomb asked at the sheet's size", png_claiming(16384, 16384), 640, 480, false},
        {"a progressive JPEG bomb of 16384 x 16384", with_sides(progressive, 16384, 16384), 0, 0, false},
        {"a baseline JPEG bomb of 16384 x 16384", with_sides(jpeg, 16384, 16384), 0, 0, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(decodes(r.bytes, r.w, r.h), r.ok) << r.what;
        EXPECT_EQ(probes(r.bytes, r.w, r.h), r.ok) << r.what;
    }
}

// libjpeg paints missing or broken picture data grey and calls it a warning: that is a
// failure here. So is a file that never stops starting new scans.
TEST(ImageLimits, DamagedJpegDataAndEndlessScansFail) {
    Bytes whole = jpeg_bytes(256, 128);
    ASSERT_TRUE(decodes(whole));
    Bytes cut(whole.begin(), whole.begin() + (long)whole.size() / 2);
    Bytes cut_with_end = cut;
    cut_with_end.insert(cut_with_end.end(), {0xFF, 0xD9});
    Bytes scrambled = whole;
    for (size_t i = whole.size() / 2; i < whole.size() / 2 + 40; i++) scrambled[i] = 0xFF;
    EXPECT_FALSE(decodes(cut)) << "cut short";
    EXPECT_FALSE(decodes(cut_with_end)) << "cut mid-picture, end marker put back";
    EXPECT_FALSE(decodes(scrambled)) << "picture data overwritten";
    EXPECT_FALSE(probes(cut)) << "the cheap check sees the lost end marker";
    EXPECT_TRUE(decodes(jpeg_bytes(64, 64, kMaxJpegScans))) << "as many scans as allowed";
    EXPECT_FALSE(decodes(jpeg_bytes(64, 64, kMaxJpegScans + 1))) << "one scan too many";
}

TEST(ImageLimits, CheapCheckNeedsAWholePng) {
    TempDir dir;
    write_png(dir.file("p.png"), 64, 64, std::vector<Rgba>(64 * 64, Rgba{0, 255, 0, 255}), false);
    Bytes png = read_bytes(dir.file("p.png"));
    ASSERT_TRUE(probes(png, 64, 64));
    Bytes cut(png.begin(), png.end() - 12);   // the end chunk lost
    Bytes flipped = png;
    flipped[png.size() / 2] ^= 1;
    Bytes no_data = png_claiming(64, 64);
    no_data.erase(no_data.begin() + 33, no_data.end() - 12);   // header, then straight to the end
    EXPECT_FALSE(probes(cut));
    EXPECT_FALSE(probes(flipped)) << "a chunk's checksum no longer matches";
    EXPECT_FALSE(probes(no_data)) << "no picture data at all";
}

// Every sheet of the layout table fits the pixel cap, so the cap never refuses real art.
TEST(ImageLimits, EverySheetFitsTheCap) {
    for (int i = 0; i < kSheetCount; i++)
        EXPECT_LE(int64_t(kSheets[i].width) * kSheets[i].height, kMaxImagePixels) << kSheets[i].file;
}

// load_image passes the size on: a sheet of another size does not load.
class ImageLimitsLoad : public HeadlessKit {};
TEST_F(ImageLimitsLoad, LoadImageRefusesTheWrongSize) {
    write_png(dir.file("s.png"), 8, 4, std::vector<Rgba>(32, Rgba{1, 2, 3, 255}), false);
    EXPECT_GT(load_image(dir.file("s.png").c_str(), 0, 8, 4), 0);
    EXPECT_EQ(load_image(dir.file("s.png").c_str(), 0, 4, 8), -1);
}
