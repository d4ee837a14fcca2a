// The decoder's limits: a header that claims a size other than the sheet's, or more pixels
// than any sheet has, is refused before a pixel buffer exists; a JPEG with damaged picture data
// or endless scans fails instead of loading; the cheap check needs a whole file.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "core/sheet_layout.h"
#include "platform/image_decode.h"
#include "platform/media.h"
#include "platform/crafted_images.h"
#include "platform/platform_fixtures.h"

using namespace platform_test;

namespace {

using crafted::Bytes;
using crafted::jpeg_bytes;
using crafted::png_claiming;
using crafted::with_sides;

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

// Pictures whose every chunk, header and end marker check out but whose data will not decode:
// the cheap check passes them, so only a full decode can find them (what start-up does, and
// the runner before a drawn run).
TEST(ImageLimits, DataThatWillNotDecodePassesOnlyTheCheapCheck) {
    Bytes junk(4000);
    for (size_t i = 0; i < junk.size(); i++) junk[i] = uint8_t(i * 37 + 11);
    Bytes whole_jpeg = jpeg_bytes(64, 64);
    Bytes cut_jpeg(whole_jpeg.begin(), whole_jpeg.begin() + (long)whole_jpeg.size() / 2);
    cut_jpeg.insert(cut_jpeg.end(), {0xFF, 0xD9});
    const struct {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"junk picture data with right checksums", crafted::png_with_data(64, 64, junk)},
        {"picture data for half the rows", crafted::png_with_data(64, 64, crafted::deflated(crafted::black_rows(64, 32)))},
        {"a JPEG cut mid-picture, end marker put back", cut_jpeg},
        {"a CMYK JPEG", jpeg_bytes(64, 64, 0, true)},
    };
    ASSERT_TRUE(decodes(crafted::png_with_data(64, 64, crafted::deflated(crafted::black_rows(64, 64))), 64, 64));
    for (const auto& r : rows) {
        EXPECT_TRUE(probes(r.bytes, 64, 64)) << r.what;
        EXPECT_FALSE(decodes(r.bytes, 64, 64)) << r.what;
    }
}

// Chunks a sheet has no use for (text, here compressed to a thousandth) are skipped unread:
// the picture decodes as if they were not there.
TEST(ImageLimits, TextChunksAreSkippedUnread) {
    DecodedImage img;
    const Bytes bomb = crafted::png_with_text_bomb(64, 32, 20, 1 << 20);
    ASSERT_TRUE(decode_image(bomb.data(), bomb.size(), img, 64, 32));
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.rgba, std::vector<uint8_t>(64 * 32 * 4, 0)) << "black, and see-through as black is";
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
// The decoder hands its rows over one at a time; an interlaced picture, whose rows are whole
// only after its last pass, gives the same pixels as its plain twin, black keyed out alike.
TEST(ImageLimits, InterlacedPngDecodesAsItsPlainTwin) {
    platform_test::TempDir dir;
    constexpr int kW = 13, kH = 11;   // not a multiple of the interlace's 8 x 8
    std::vector<platform_test::Rgba> px(kW * kH);
    for (int i = 0; i < kW * kH; i++) px[i] = {(uint8_t)(i * 3), (uint8_t)(i % 2 ? 0 : i), (uint8_t)(i * 11 % 5), (uint8_t)(i * 17)};
    px[5] = {0, 0, 0, 255};   // black: see-through without an alpha channel
    for (bool alpha : {true, false}) {
        platform_test::write_png(dir.file("plain.png"), kW, kH, px, alpha, false);
        platform_test::write_png(dir.file("laced.png"), kW, kH, px, alpha, true);
        const std::vector<uint8_t> plain_bytes = platform_test::read_bytes(dir.file("plain.png"));
        const std::vector<uint8_t> laced_bytes = platform_test::read_bytes(dir.file("laced.png"));
        ASSERT_NE(plain_bytes, laced_bytes);
        DecodedImage plain, laced;
        ASSERT_TRUE(decode_image(plain_bytes.data(), plain_bytes.size(), plain));
        ASSERT_TRUE(decode_image(laced_bytes.data(), laced_bytes.size(), laced));
        EXPECT_EQ(laced.width, kW);
        EXPECT_EQ(laced.height, kH);
        EXPECT_EQ(plain.rgba, laced.rgba) << (alpha ? "with alpha" : "without alpha");
        EXPECT_EQ(plain.rgba[5 * 4 + 3], alpha ? 255 : 0);
    }
}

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
