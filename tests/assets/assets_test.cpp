// The baked pictures against the layout table: every sheet the game names exists, decodes in
// its declared format at the declared size, and every cell the game cuts holds a picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// jpeglib needs size_t and FILE declared first
#include <jpeglib.h>

#include "core/sheet_layout.h"

namespace {

struct Cut {
    int x, y, w, h;
};
Cut cell_of(const CellRule& r, int k) {
    const int per_row = r.per_row > 0 ? r.per_row : r.count;
    return {r.x0 + (k % per_row) * r.step_x, r.y0 + (k / per_row) * r.step_y, r.w, r.h};
}

struct Picture {
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel
};

bool read_file_start(const std::string& path, unsigned char* buf, size_t n) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool ok = std::fread(buf, 1, n, f) == n;
    std::fclose(f);
    return ok;
}

bool decode_png(const std::string& path, Picture& pic) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    pic.w = static_cast<int>(img.width);
    pic.h = static_cast<int>(img.height);
    pic.alpha = true;
    pic.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    return png_image_finish_read(&img, nullptr, pic.rgba.data(), 0, nullptr) != 0;
}

bool decode_jpeg(const std::string& path, Picture& pic) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    pic.w = static_cast<int>(cinfo.output_width);
    pic.h = static_cast<int>(cinfo.output_height);
    pic.alpha = false;
    pic.rgba.assign(static_cast<size_t>(pic.w) * pic.h * 4, 255);
    std::vector<unsigned char> row(static_cast<size_t>(pic.w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        for (int x = 0; x < pic.w; ++x)
            for (int c = 0; c < 3; ++c) pic.rgba[(static_cast<size_t>(y) * pic.w + x) * 4 + c] = row[x * 3 + c];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

// A cell shows something when any pixel is visible: not see-through, and not the pure black
// that sheets without alpha treat as see-through.
bool cell_shows_something(const Picture& pic, const Cut& c) {
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) {
            const unsigned char* p = &pic.rgba[(static_cast<size_t>(y) * pic.w + x) * 4];
            if (p[3] != 0 && (p[0] | p[1] | p[2]) != 0) return true;
        }
    return false;
}

// Cells that are blank on purpose: the font's control codes and space (the terminating zero
// of every string is drawn as cell 0), and the boss rows of the invisible controllers that
// stage scenes without being seen (the final stage's fleet director, row 5, and the stage-3
// traffic director, row 20).
bool blank_on_purpose(const char* file, FrameTable t, int entry) {
    if (t == FT_FONT) return entry <= 32 || entry >= 127;
    if (t != FT_BOSS) return false;
    const std::string f = file;
    return (f == "data/boss6.dat" && entry / 16 == 5) || (f == "data/boss3.dat" && entry / 16 == 20);
}

std::string data_file(const SheetLayout& s) {
    std::string name = s.file;
    if (name.rfind("data/", 0) == 0) name = name.substr(5);
    return std::string(ZENTRIGON_DATA_DIR) + "/" + name;
}

}  // namespace

TEST(AssetsLayout, EveryCellLiesInsideItsSheetAndTable) {
    ASSERT_GT(kSheetCount, 0);
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        EXPECT_EQ(std::string(s.file).rfind("data/", 0), 0u) << s.file;
        EXPECT_GT(s.width, 0) << s.file;
        EXPECT_GT(s.height, 0) << s.file;
        if (s.group == SHEET_STAGE) {
            EXPECT_NE(s.stage_mask & 0x7e, 0) << s.file;
        }
        for (int r = 0; r < s.rule_count; ++r) {
            const CellRule& rule = s.rules[r];
            EXPECT_GT(rule.count, 0) << s.file << " rule " << r;
            for (int k = 0; k < rule.count; ++k) {
                const Cut c = cell_of(rule, k);
                EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= s.width && c.y + c.h <= s.height)
                    << s.file << " rule " << r << " cell " << k << " at (" << c.x << ", " << c.y << ")";
                EXPECT_LT(rule.first + k, kFrameTableCapacity[rule.table]) << s.file << " rule " << r;
                EXPECT_GE(rule.first + k, 0) << s.file << " rule " << r;
            }
        }
    }
}

// Two rules filling the same entry at once would leave the game's picture to load order. The
// common sheets are loaded together, and so are the sheets of one stage.
TEST(AssetsLayout, NoEntryIsCutTwiceInOneLoad) {
    for (int load = 0; load <= 6; ++load) {
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < kSheetCount; ++i) {
            const SheetLayout& s = kSheets[i];
            const bool in_load = load == 0 ? s.group == SHEET_COMMON
                                           : s.group == SHEET_STAGE && (s.stage_mask & (1 << load));
            if (!in_load) continue;
            for (int r = 0; r < s.rule_count; ++r)
                for (int k = 0; k < s.rules[r].count; ++k)
                    EXPECT_TRUE(seen.insert({s.rules[r].table, s.rules[r].first + k}).second)
                        << s.file << " cuts table " << s.rules[r].table << " entry " << s.rules[r].first + k
                        << " again (load " << load << ")";
        }
    }
}

// Rectangles the draw code places by fixed coordinates: each must be cut exactly here.
TEST(AssetsLayout, FixedRectanglesSitWhereTheDrawCodeExpectsThem) {
    struct Row {
        const char* file;
        FrameTable table;
        int entry, x, y, w, h;
    };
    const Row kRows[] = {
        {"data/jiki.dat", FT_SHIP_PARTS, 7, 197, 73, 97, 71},           // second partner, row 2
        {"data/jiki.dat", FT_SHIP_PARTS, 18, 244, 218, 80, 30},         // last pod label
        {"data/jiki2.dat", FT_SHIP, 15, 142, 347, 140, 47},             // punch set, row 2, column 1
        {"data/jiki2.dat", FT_SHIP, 8, 1, 193, 140, 47},                // row 4, column 0
        {"data/jiki2.dat", FT_CHARGE_GLOW, 0, 283, 1, 101, 101},
        {"data/jiki2.dat", FT_AURA, 3, 283, 421, 21, 21},
        {"data/jiki2.dat", FT_PARTNER, 4, 405, 289, 96, 71},
        {"data/jiki2.dat", FT_PARTNER_SMALL, 3, 464, 361, 37, 71},
        {"data/jiki2.dat", FT_PARTNER_PORTRAIT, 4, 283, 229, 60, 62},
        {"data/jiki2.dat", FT_PARTNER_PORTRAIT, 7, 283, 292, 49, 62},
        {"data/jiki2.dat", FT_INSTRUCTION, 0, 284, 466, 117, 45},
        {"data/face.dat", FT_FACE_PORTRAIT, 0, 1, 299, 197, 297},
        {"data/face.dat", FT_MARKER, 3 * 4 + 2, 1, 196, 60, 64},        // type 3, second talking frame
        {"data/face.dat", FT_MARKER, 4 * 4, 1, 66, 144, 64},
        {"data/effect.dat", FT_POPUP_BIG, 27, 412, 486, 18, 24},         // colour 2, digit 7
        {"data/effect.dat", FT_POPUP_SMALL, 19, 311, 222, 14, 16},       // colour 1, digit 9
        {"data/effect.dat", FT_POPUP_SMALL, 25, 308, 65, 14, 16},        // colour 2, digit 5
        {"data/effect.dat", FT_POPUP_TIMES_SMALL, 2, 326, 239, 14, 16},
        {"data/effect.dat", FT_FLASH, 7, 169, 61, 22, 22},
        {"data/Fire.dat", FT_FIRE, 1, 0, 121, 300, 240},
        {"data/baku3.dat", FT_BAKU3, 11, 320, 480, 160, 160},
        {"data/baku6.dat", FT_BAKU6, 4, 66, 65, 64, 63},
        {"data/rockbaku.dat", FT_ROCKBAKU, 7, 736, 1, 104, 104},
        {"data/font.dat", FT_FONT, 'A', 18, 52, 18, 13},
        {"data/font.dat", FT_LABEL, kLabelGameOver, 311, 91, 199, 29},
        {"data/subtitle.dat", FT_SUBTITLE, 5, 0, 530, 640, 106},
        {"data/stagenum.dat", FT_STAGE_NUM, 5, 288, 1, 30, 38},
        {"data/titleback.dat", FT_TITLE, kTitleLoadingRight, 0, 89, 200, 65},
        {"data/loading.dat", FT_LOADING, 5, 0, 240, 406, 54},            // caption of picture 2
        {"data/haikei1_1.dat", FT_FAR_TILE, 4, 640, 0, 160, 480},
        {"data/haikei1_2.dat", FT_NEAR_TILE, 17, 400, 160, 80, 80},
        {"data/haikei1_2.dat", FT_NEAR_TILE, 23, 80, 400, 80, 80},
        {"data/haikei2_1.dat", FT_FAR_TILE, 0, 0, 0, 160, 320},
        {"data/titlelogo.dat", FT_LOGO, 10, 848, 211, 251, 288},
        {"data/titlelogo.dat", FT_LOGO, 5, 123, 454, 60, 30},
        {"data/face2.dat", FT_DIALOGUE_FACE, 3, 212, 319, 210, 317},
        {"data/face2.dat", FT_NAME_PLATE, 4, 1, 153, 177, 37},
        {"data/mesH.dat", FT_DIALOGUE_TEXT, 14, 0, 1638, 640, 116},
        {"data/scorechala.dat", FT_SCORE_CHARA, 4, 851, 1, 198, 478},
        {"data/tkend2.dat", FT_ENDING_CAPTION, 0, 41, 1, 395, 96},
    };
    for (const Row& row : kRows) {
        const SheetLayout* s = find_sheet(row.file);
        ASSERT_NE(s, nullptr) << row.file;
        int found = 0;
        for (int r = 0; r < s->rule_count; ++r) {
            const CellRule& rule = s->rules[r];
            if (rule.table != row.table || row.entry < rule.first || row.entry >= rule.first + rule.count) continue;
            const Cut c = cell_of(rule, row.entry - rule.first);
            EXPECT_EQ(std::make_tuple(c.x, c.y, c.w, c.h), std::make_tuple(row.x, row.y, row.w, row.h))
                << row.file << " table " << row.table << " entry " << row.entry;
            ++found;
        }
        EXPECT_EQ(found, 1) << row.file << " table " << row.table << " entry " << row.entry;
    }
    EXPECT_EQ(find_sheet("data/nothing.dat"), nullptr);
    EXPECT_EQ(find_sheet(nullptr), nullptr);
}

TEST(AssetsBaked, EverySheetDecodesAtItsSizeWithEveryCellPainted) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        const std::string path = data_file(s);
        unsigned char magic[4] = {};
        ASSERT_TRUE(read_file_start(path, magic, sizeof magic)) << "missing " << path;
        // the format is told by the content, as the game's loader does
        const bool png = magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G';
        const bool jpeg = magic[0] == 0xff && magic[1] == 0xd8;
        EXPECT_EQ(png, s.format == FORMAT_PNG) << path;
        EXPECT_EQ(jpeg, s.format == FORMAT_JPEG) << path;
        Picture pic;
        ASSERT_TRUE(png ? decode_png(path, pic) : decode_jpeg(path, pic)) << "cannot decode " << path;
        ASSERT_EQ(pic.w, s.width) << path;
        ASSERT_EQ(pic.h, s.height) << path;
        if (s.rule_count == 0) {
            EXPECT_TRUE(cell_shows_something(pic, {0, 0, pic.w, pic.h})) << path << " is empty";
            continue;
        }
        for (int r = 0; r < s.rule_count; ++r)
            for (int k = 0; k < s.rules[r].count; ++k) {
                const int entry = s.rules[r].first + k;
                if (blank_on_purpose(s.file, s.rules[r].table, entry)) continue;
                EXPECT_TRUE(cell_shows_something(pic, cell_of(s.rules[r], k)))
                    << path << " table " << s.rules[r].table << " entry " << entry << " is empty";
            }
    }
}

TEST(AssetsBaked, DataStaysUnderItsSizeBudget) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(ZENTRIGON_DATA_DIR))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 40u * 1024 * 1024);
}
