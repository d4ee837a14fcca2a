// Image sheets: decoding by content, the black key, cutting, and the picture as a screenshot.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "platform/crafted_images.h"
#include "platform/media.h"
#include "platform/platform_fixtures.h"

using namespace platform_test;

namespace {

// Tests here draw through the public calls and judge the result from a saved screenshot, so a
// wrong pixel may come from loading, drawing or saving. HeadlessKit gives each test its own kit
// and folder.
class PlatformImage : public HeadlessKit {
protected:
    // The back buffer as the screenshot shows it.
    std::vector<Rgba> snap() {
        // Each snap overwrites the last one's file; the returned pixels are a copy, so earlier
        // pictures stay usable.
        std::string path = dir.file("shot.png");
        EXPECT_EQ(save_screenshot(path.c_str()), 0);
        int w = 0, h = 0;
        std::vector<Rgba> px;
        EXPECT_TRUE(read_png(path, w, h, px));
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        return px;
    }
    // Has no bounds check: px must hold the full 640 x 480 picture, with x and y inside it.
    static Rgba at(const std::vector<Rgba>& px, int x, int y) { return px[(size_t)y * 640 + x]; }
};

// Compares the three colours only; alpha is left out. The default tolerance of 0 demands an exact
// match.
void expect_rgb(Rgba p, int r, int g, int b, int tolerance = 0, const char* what = "") {
    EXPECT_NEAR(p.r, r, tolerance) << what;
    EXPECT_NEAR(p.g, g, tolerance) << what;
    EXPECT_NEAR(p.b, b, tolerance) << what;
}

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

// How many pixels of two pictures differ in colour.
int differing_pixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
    return n + (int)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// A 2 x 1 sheet: black, then red.
std::vector<Rgba> black_red() { return {kBlack, kRed}; }

}  // namespace

// A PNG without alpha keys out black; one with alpha keeps its black; the name means nothing.
TEST_F(PlatformImage, PngBlackIsTransparentOnlyWithoutAlpha) {
    write_png(dir.file("plain.dat"), 2, 1, black_red(), false);
    write_png(dir.file("alpha.jpg"), 2, 1, black_red(), true);   // a misleading name on purpose
    int plain = load_image(dir.file("plain.dat").c_str());
    int alpha = load_image(dir.file("alpha.jpg").c_str());
    ASSERT_GT(plain, 0);
    ASSERT_GT(alpha, 0);
    EXPECT_EQ(image_width(plain), 2);
    EXPECT_EQ(image_height(plain), 1);

    // Blue occurs in neither sheet, so a keyed-out pixel reads as blue and a drawn black one as 0,
    // 0, 0. The far corner is 639, 479 because boxes include both corners.
    draw_box(0, 0, 639, 479, make_color(0, 0, 255), 1);
    draw_image(10, 10, plain);
    draw_image(20, 20, alpha);
    auto px = snap();
    expect_rgb(at(px, 10, 10), 0, 0, 255, 0, "plain black lets the blue through");
    expect_rgb(at(px, 11, 10), 255, 0, 0, 0, "plain red");
    expect_rgb(at(px, 20, 20), 0, 0, 0, 0, "an alpha sheet's black is drawn");
    expect_rgb(at(px, 21, 20), 255, 0, 0, 0, "alpha red");
}

// JPEG sheets never carry alpha, so their black is always the transparent colour.
TEST_F(PlatformImage, JpegDecodesWithBlackKeyedOut) {
    std::vector<Rgba> px16(16 * 16);
    // Each 8 x 8 block is one flat grey, so compression adds no ripples at the edge between the
    // halves. A ripple would lift some black pixels off pure black and blur what the key is tested
    // on.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) px16[y * 16 + x] = x < 8 ? kBlack : kWhite;   // whole 8 x 8 blocks
    write_jpeg(dir.file("sheet.dat"), 16, 16, px16);
    int h = load_image(dir.file("sheet.dat").c_str());
    ASSERT_GT(h, 0);
    EXPECT_EQ(image_width(h), 16);
    EXPECT_EQ(image_height(h), 16);
    draw_box(0, 0, 639, 479, make_color(0, 255, 0), 1);
    draw_image(100, 100, h);
    auto px = snap();
    // Screen x 103 and 112 are sheet columns 3 and 12, inside the black and white halves. The
    // backdrop must show through exactly, while drawn white may be off by a little JPEG rounding.
    expect_rgb(at(px, 103, 104), 0, 255, 0, 0, "black half is transparent");
    expect_rgb(at(px, 112, 104), 255, 255, 255, 3, "white half is drawn");
}

// Broken or foreign files give -1, quietly, and leave nothing behind (the sanitizer checks leaks).
TEST_F(PlatformImage, BadFilesGiveMinusOneQuietly) {
    write_png(dir.file("good.png"), 32, 32, std::vector<Rgba>(32 * 32, kRed), false);
    std::vector<uint8_t> good_png = read_bytes(dir.file("good.png"));
    std::vector<Rgba> px(16 * 16, kWhite);
    write_jpeg(dir.file("good.jpg"), 16, 16, px);
    std::vector<uint8_t> good_jpg = read_bytes(dir.file("good.jpg"));
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise) b = (uint8_t)gen();
    // The first 8 bytes are the PNG signature. Keeping them makes the file look like a PNG at the
    // start, so the noise is met further into decoding than in the plain random case. The JPEG
    // variant below does the same with its opening marker bytes.
    std::vector<uint8_t> png_then_noise(good_png.begin(), good_png.begin() + 8);
    png_then_noise.insert(png_then_noise.end(), noise.begin(), noise.end());
    std::vector<uint8_t> jpeg_then_noise{0xFF, 0xD8, 0xFF};
    jpeg_then_noise.insert(jpeg_then_noise.end(), noise.begin(), noise.end());
    std::vector<uint8_t> png_corrupt_data = good_png;
    // Signature and header fill the first 33 bytes (8 + 25) and the closing IEND chunk the last
    // 12. Both stay intact, so the damage lies between a good start and a good end.
    for (size_t i = 40; i < png_corrupt_data.size() - 12; i++) png_corrupt_data[i] ^= 0x5A;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated png", std::vector<uint8_t>(good_png.begin(), good_png.begin() + (long)good_png.size() / 2)},
        {"png header only", std::vector<uint8_t>(good_png.begin(), good_png.begin() + 33)},
        {"png with scrambled data", png_corrupt_data},
        {"truncated jpeg", std::vector<uint8_t>(good_jpg.begin(), good_jpg.begin() + (long)good_jpg.size() / 2)},
        {"random bytes", noise},
        {"png signature then noise", png_then_noise},
        {"jpeg marker then noise", jpeg_then_noise},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases) {
        std::string path = dir.file("bad.dat");
        write_bytes(path, c.bytes);
        // Captured around each load so that unwanted output is blamed on the right case.
        // GoogleTest allows one stdout capture at a time, so the matching GetCapturedStdout must
        // run before the next round.
        testing::internal::CaptureStdout();
        int h = load_image(path.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(h, -1) << c.name;
        EXPECT_EQ(out, "") << c.name;
    }
    EXPECT_EQ(load_image(dir.file("missing.dat").c_str()), -1);
    EXPECT_EQ(load_image(nullptr), -1);
    // Filled with 7 beforehand so that finding -1 proves the failed load wrote each entry, and
    // callers aren't left with stale numbers that look like handles.
    int table[4] = {7, 7, 7, 7};
    EXPECT_EQ(load_image_grid(dir.file("missing.dat").c_str(), 4, 2, 2, 8, 8, table), -1);
    for (int t : table) EXPECT_EQ(t, -1);
}

TEST_F(PlatformImage, CutsStayInsideTheirSheet) {
    write_png(dir.file("sheet.png"), 64, 32, std::vector<Rgba>(64 * 32, kRed), false);
    int sheet = load_image(dir.file("sheet.png").c_str());
    ASSERT_GT(sheet, 0);
    // This cell is the right half of the sheet, 32 x 32. A cut of it at x = 1 and width 32 would
    // end at 33, past the cell's own edge.
    int cell = cut_image(32, 0, 32, 32, sheet);
    ASSERT_GT(cell, 0);
    // The overflow row has x + w = 4,000,000,000, beyond a 32-bit int. Wrapped, the sum would be
    // -294,967,296 and would seem to lie within the 64 columns, so the bounds test mustn't rely on
    // a plain int sum.
    struct Case {
        int x, y, w, h, source;
        bool ok;
        const char* what;
    } cases[] = {
        {0, 0, 64, 32, sheet, true, "the whole sheet"},
        {63, 31, 1, 1, sheet, true, "the last pixel"},
        {64, 0, 1, 1, sheet, false, "just right of the sheet"},
        {0, 31, 1, 2, sheet, false, "one row past the bottom"},
        {-1, 0, 4, 4, sheet, false, "left of the sheet"},
        {0, 0, 0, 4, sheet, false, "no width"},
        {2000000000, 0, 2000000000, 1, sheet, false, "overflowing edge"},
        {0, 0, 32, 32, cell, true, "a cut of a cut, inside it"},
        {1, 0, 32, 32, cell, false, "a cut of a cut past its edge (though inside the sheet)"},
        {0, 0, 1, 1, -1, false, "failed source"},
        {0, 0, 1, 1, 0, false, "empty source"},
    };
    for (const auto& c : cases) {
        int h = cut_image(c.x, c.y, c.w, c.h, c.source);
        // Only checks success against failure; the else branch below then insists on exactly -1,
        // so a refused cut returning 0 also fails.
        EXPECT_EQ(h > 0, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(image_width(h), c.w) << c.what;
            EXPECT_EQ(image_height(h), c.h) << c.what;
        } else {
            EXPECT_EQ(h, -1) << c.what;
        }
    }
    // Every call shrugs off the handles -1 and 0.
    for (int bad : {-1, 0}) {
        // These calls have nothing to compare: the check is that they come back without crashing.
        draw_image(0, 0, bad);
        draw_image_rotated(0, 0, 1.0, 1.0, bad);
        free_handle(bad);
        set_sound_volume(5000, bad);
        play_sound(bad, PLAY_ONCE);
        stop_sound(bad);
        EXPECT_EQ(sound_playing(bad), 0);
        EXPECT_EQ(image_width(bad), 0);
    }
}

// A grid sheet cut row by row; cells keep drawing after the sheet handle itself is freed.
TEST_F(PlatformImage, GridCellsShareTheSheetAndOutliveItsHandle) {
    std::vector<Rgba> px(4 * 2);
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // Paints each 2 x 1 cell in one colour, numbered row by row: x = 2, y = 1 gives 1 * 2 + 2 / 2
    // = 3, yellow. A cell cut in the wrong order would show another cell's colour.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) px[y * 4 + x] = colours[(y / 1) * 2 + x / 2];
    write_png(dir.file("grid.png"), 4, 2, px, false);
    int table[5];
    // Asks for five cells from a sheet that holds 2 x 2, so the fifth entry has no cell to point
    // to.
    int sheet = load_image_grid(dir.file("grid.png").c_str(), 5, 2, 2, 2, 1, table);
    ASSERT_GT(sheet, 0);
    EXPECT_EQ(table[4], -1) << "beyond the grid";
    free_handle(sheet);
    for (int i = 0; i < 4; i++) draw_image(10 * i, 0, table[i]);
    auto shot = snap();
    for (int i = 0; i < 4; i++) expect_rgb(at(shot, 10 * i, 0), colours[i].r, colours[i].g, colours[i].b, 0, "cell");
    for (int i = 0; i < 4; i++) free_handle(table[i]);
    draw_image(0, 0, table[0]);   // freed: draws nothing, no crash
    // A second free of the same handle must be ignored too.
    free_handle(table[0]);
}

// A sheet loaded for its cells keeps only their pixels, packed: every cell draws exactly as the
// same rectangle cut from the whole sheet, plainly, blended, turned, scaled and mirrored;
// overlapping cells share their pixels; the sheet's own handle gives the size but draws and cuts
// nothing; a cell outside the picture and a damaged sheet give -1 handles.
TEST_F(PlatformImage, CellsKeptPackedDrawAsCutFromTheWholeSheet) {
    // 256 x 256, mostly empty: a few small patches with a different colour in every pixel and
    // half-transparent edges.
    constexpr int kW = 256, kH = 256;
    std::vector<Rgba> px(kW * kH, Rgba{0, 0, 0, 0});
    const ImageCell cells[] = {
        {2, 2, 20, 12},      // alone
        {200, 10, 30, 30},   // overlaps the next: one region
        {215, 25, 30, 30},
        {2, 2, 20, 12},      // the first again
        {100, 200, 16, 40},
        {250, 250, 10, 10},  // past the edge
        {40, 120, 0, 5},     // no width
    };
    constexpr int kCells = sizeof cells / sizeof cells[0];
    for (const ImageCell& c : cells)
        for (int y = c.y; y < c.y + c.h && y < kH; y++)
            for (int x = c.x; x < c.x + c.w && x < kW; x++) {
                const bool edge = x == c.x || y == c.y;
                px[y * kW + x] = Rgba{(uint8_t)(x * 7), (uint8_t)(y * 5), (uint8_t)(x ^ y), (uint8_t)(edge ? 128 : 255)};
            }
    write_png(dir.file("sheet.dat"), kW, kH, px, true);
    const std::string path = dir.file("sheet.dat");

    const int whole = load_image(path.c_str(), 0, kW, kH);
    ASSERT_GT(whole, 0);
    int cut[kCells], kept[kCells];
    for (int i = 0; i < kCells; i++) cut[i] = cut_image(cells[i].x, cells[i].y, cells[i].w, cells[i].h, whole);
    const int sheet = load_image_cells(path.c_str(), kW, kH, cells, kCells, kept);
    ASSERT_GT(sheet, 0);
    EXPECT_EQ(image_width(sheet), kW);
    EXPECT_EQ(image_height(sheet), kH);
    EXPECT_EQ(cut_image(0, 0, 4, 4, sheet), -1) << "the packed sheet cuts nothing";
    for (int i = 0; i < kCells; i++) {
        EXPECT_EQ(kept[i] > 0, cut[i] > 0) << "cell " << i;
        EXPECT_EQ(image_width(kept[i]), image_width(cut[i])) << "cell " << i;
        EXPECT_EQ(image_height(kept[i]), image_height(cut[i])) << "cell " << i;
    }

    // The same draws of the cut cells and of the kept ones, side by side on a patterned ground.
    auto draw_all = [&](const int* handles) {
        set_blend_mode(BLEND_OPAQUE, 255);
        for (int y = 0; y < 480; y += 8) draw_box(0, y, 639, y + 3, make_color(30, 60, 90), 1);
        for (int i = 0; i < kCells; i++) {
            draw_image(10 + 60 * i, 10, handles[i]);
            draw_image(10 + 60 * i, 60, handles[i], 0);   // black drawn too
            draw_image_rotated(40 + 60 * i, 160, 1.0, 0.7, handles[i]);
            draw_image_rotated(40 + 60 * i, 240, 1.5, 0.0, handles[i], 1, 1);
            set_blend_mode(BLEND_ADD, 200);
            draw_image_rotated(40 + 60 * i, 320, 0.75, 2.0, handles[i]);
            set_blend_mode(BLEND_ALPHA, 100);
            draw_image(10 + 60 * i, 380, handles[i]);
            set_blend_mode(BLEND_OPAQUE, 255);
        }
    };
    clear_screen();
    draw_all(cut);
    const std::vector<Rgba> from_whole = snap();
    clear_screen();
    draw_all(kept);
    draw_image(0, 0, sheet);   // nothing
    EXPECT_EQ(differing_pixels(snap(), from_whole), 0);

    // Undecoded (drawing off), the cells are cut from the sheet as it is and decoded when drawn.
    int undecoded[kCells];
    set_drawing(0);
    const int later = load_image_cells(path.c_str(), kW, kH, cells, kCells, undecoded);
    set_drawing(1);
    ASSERT_GT(later, 0);
    clear_screen();
    draw_all(undecoded);
    EXPECT_EQ(differing_pixels(snap(), from_whole), 0) << "decoded on the first draw";

    // A sheet that does not load, or not at the size asked, leaves every handle -1.
    std::vector<uint8_t> bytes = read_bytes(path);
    write_bytes(dir.file("cut.dat"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)bytes.size() / 2));
    int none[kCells];
    for (const auto& [file, w] : {std::pair{dir.file("cut.dat"), kW}, std::pair{path, kW + 1}}) {
        EXPECT_EQ(load_image_cells(file.c_str(), w, kH, cells, kCells, none), -1) << file;
        for (int h : none) EXPECT_EQ(h, -1) << file;
    }
}

// Decoded on a worker thread, a sheet's handles are there at once and its cells draw as when
// loaded at once; a sheet released before it is ever drawn goes quietly. One whose structure is
// whole but whose picture data runs out halfway (the start-up's check passes it) draws nothing
// and is named on stderr; a missing file fails at once.
TEST_F(PlatformImage, CellsDecodedBesideTheGame) {
    constexpr int kW = 64, kH = 64;
    std::vector<Rgba> px(kW * kH);
    for (int i = 0; i < kW * kH; i++) px[i] = Rgba{(uint8_t)(i * 5), (uint8_t)(i / 7), (uint8_t)(200 - i % 50), 255};
    write_png(dir.file("good.dat"), kW, kH, px, true);
    const crafted::Bytes half = crafted::png_with_data(kW, kH, crafted::deflated(crafted::black_rows(kW, kH / 2)));
    write_bytes(dir.file("half.dat"), half);
    const ImageCell cells[] = {{0, 0, 16, 16}, {40, 30, 20, 30}};
    auto draw_both = [&](const int* h) {
        clear_screen();
        draw_image(10, 10, h[0]);
        draw_image_rotated(100, 100, 1.5, 0.5, h[1]);
        return snap();
    };
    int now[2], later[2], dropped[2], broken[2], missing[2];
    ASSERT_GT(load_image_cells(dir.file("good.dat").c_str(), kW, kH, cells, 2, now), 0);
    ASSERT_GT(load_image_cells_in_background(dir.file("good.dat").c_str(), kW, kH, cells, 2, later), 0);
    const int gone = load_image_cells_in_background(dir.file("good.dat").c_str(), kW, kH, cells, 2, dropped);
    ASSERT_GT(gone, 0);
    for (int h : {gone, dropped[0], dropped[1]}) free_handle(h);   // never drawn: the decode is dropped or waited out
    testing::internal::CaptureStderr();
    const int damaged = load_image_cells_in_background(dir.file("half.dat").c_str(), kW, kH, cells, 2, broken);
    EXPECT_EQ(load_image_cells_in_background(dir.file("missing.dat").c_str(), kW, kH, cells, 2, missing), -1);
    for (int h : missing) EXPECT_EQ(h, -1);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(image_width(later[i]), cells[i].w);
        EXPECT_EQ(image_height(broken[i]), cells[i].h);
    }
    EXPECT_EQ(differing_pixels(draw_both(later), draw_both(now)), 0);
    ASSERT_GT(damaged, 0);
    const std::vector<Rgba> blank = draw_both(std::array<int, 2>{0, 0}.data());
    EXPECT_EQ(differing_pixels(draw_both(broken), blank), 0) << "a sheet that does not decode draws nothing";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(dir.file("half.dat") + ": damaged"), std::string::npos) << said;
}

// Opaque, translucent and additive drawing, with the amount clamped to 0..255.
TEST_F(PlatformImage, BlendModesAndClamping) {
    // At 128, red becomes 255 * 128 / 255 = 128 and the blue beneath keeps 127 parts of 255. Full
    // add puts red 255 on top of blue 255, giving magenta.
    struct Case {
        int mode, amount;
        Rgba expect;
        const char* what;
    } cases[] = {
        {BLEND_OPAQUE, 7, {255, 0, 0, 255}, "opaque ignores the amount"},
        {BLEND_ALPHA, 128, {128, 0, 127, 255}, "half red over blue"},
        {BLEND_ALPHA, -50, {0, 0, 255, 255}, "below 0 clamps to invisible"},
        {BLEND_ADD, 300, {255, 0, 255, 255}, "above 255 clamps to full add"},
    };
    write_png(dir.file("red.png"), 4, 4, std::vector<Rgba>(16, kRed), false);
    int red = load_image(dir.file("red.png").c_str());
    for (const auto& c : cases) {
        // The previous case's mode is still set here; without this reset the blue fill would
        // itself be blended over the old picture.
        set_blend_mode(BLEND_OPAQUE, 255);
        draw_box(0, 0, 639, 479, make_color(0, 0, 255), 1);
        set_blend_mode(c.mode, c.amount);
        draw_image(0, 0, red);
        // The box repeats the image's blend in columns 10 to 13, clear of the image's 0 to 3, so x
        // = 1 and x = 11 check images and shapes separately.
        draw_box(10, 0, 13, 3, make_color(255, 0, 0), 1);
        auto px = snap();
        expect_rgb(at(px, 1, 1), c.expect.r, c.expect.g, c.expect.b, 2, c.what);
        expect_rgb(at(px, 11, 1), c.expect.r, c.expect.g, c.expect.b, 2, c.what);
    }
    set_blend_mode(BLEND_OPAQUE, 255);
}

// Boxes include both corners; rotation is clockwise about the centre, in radians, and scales.
TEST_F(PlatformImage, ShapesAndRotation) {
    // Covers x 10 to 12 and y 8 to 10. No background is filled first, so the probes for untouched
    // pixels count on the picture starting black.
    draw_box(12, 8, 10, 10, make_color(255, 255, 255), 1);   // corners given backwards
    draw_circle(100, 100, 5, make_color(0, 255, 0), 1);
    draw_circle(200, 100, 5, make_color(0, 255, 0), 0);
    // A 4 x 2 strip, left half red, right half white, turned a quarter clockwise at double size:
    // it stands 4 wide and 8 tall around (300, 300), the red half on top.
    std::vector<Rgba> strip{kRed, kRed, kWhite, kWhite, kRed, kRed, kWhite, kWhite};
    write_png(dir.file("strip.png"), 4, 2, strip, false);
    int h = load_image(dir.file("strip.png").c_str());
    draw_image_rotated(300, 300, 2.0, M_PI / 2, h);
    auto px = snap();
    expect_rgb(at(px, 10, 8), 255, 255, 255, 0, "box corner");
    expect_rgb(at(px, 12, 10), 255, 255, 255, 0, "opposite corner");
    expect_rgb(at(px, 13, 10), 0, 0, 0, 0, "past the box");
    // The radius reaches its last pixel: centre 100 less 5 is 95, and that row must be painted.
    expect_rgb(at(px, 100, 95), 0, 255, 0, 0, "filled circle top");
    expect_rgb(at(px, 100, 100), 0, 255, 0, 0, "filled circle centre");
    expect_rgb(at(px, 200, 95), 0, 255, 0, 0, "ring top");
    expect_rgb(at(px, 200, 100), 0, 0, 0, 0, "ring is hollow");
    // The turned strip spans rows 296 to 303 with its colours meeting at 300. Unturned it would
    // span only rows 298 to 301, so probes at 297 and 302 prove the turn, and red on top proves it
    // went clockwise.
    expect_rgb(at(px, 299, 297), 255, 0, 0, 0, "top half red");
    expect_rgb(at(px, 299, 302), 255, 255, 255, 0, "bottom half white");
    expect_rgb(at(px, 305, 300), 0, 0, 0, 0, "nothing beside the turned strip");
}

// A screenshot named at a pipe or a device ("/dev/stdout") is written into it, never replaced
// by a file renamed over it (as root, that would swap the device for a plain file); a folder
// at the name is refused and left alone.
TEST_F(PlatformImage, ScreenshotIntoAPipeOrAFolderLeavesItWhatItWas) {
    const std::string fifo = dir.file("shot.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        FILE* f = std::fopen(fifo.c_str(), "rb");
        if (!f) return;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) received.append(buf, n);
        std::fclose(f);
    });
    EXPECT_EQ(save_screenshot(fifo.c_str()), 0);
    reader.join();
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    ASSERT_GE(received.size(), 8u);
    EXPECT_EQ(received.substr(1, 3), "PNG");

    const std::string folder = dir.file("shots");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_NE(save_screenshot(folder.c_str()), 0);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}
