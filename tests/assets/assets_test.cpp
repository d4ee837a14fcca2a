// The baked pictures against the layout table: every sheet the game names exists, decodes in
// its declared format at the declared size, and every cell the game cuts holds a picture.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
#include "stage/stage_internal.h"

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

// ---- Background layers as the stage draws them -----------------------------------------------

namespace {

// A tile as drawn: a cut of a decoded sheet. Sheets without alpha see through pure black.
struct TileView {
    const Picture* pic = nullptr;
    Cut cut{};
    bool valid() const { return pic != nullptr; }
    // rgba of the tile's pixel; alpha 0 where the game would draw nothing
    void at(int x, int y, unsigned char out[4]) const {
        const unsigned char* p = &pic->rgba[(static_cast<size_t>(cut.y + y) * pic->w + cut.x + x) * 4];
        std::memcpy(out, p, 4);
        if (!pic->alpha && (p[0] | p[1] | p[2]) == 0) out[3] = 0;
    }
};

// The decoded sheets of one stage and its tiles by table entry.
struct StageTiles {
    std::vector<Picture> pics;  // kept whole while the views point into them
    std::vector<TileView> far, near;
};

StageTiles load_stage_tiles(int stage) {
    StageTiles st;
    st.pics.reserve(kSheetCount);
    st.far.resize(kFrameTableCapacity[FT_FAR_TILE]);
    st.near.resize(kFrameTableCapacity[FT_NEAR_TILE]);
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        if (s.group != SHEET_STAGE || !(s.stage_mask & (1 << stage))) continue;
        bool wanted = false;
        for (int r = 0; r < s.rule_count; ++r)
            wanted |= s.rules[r].table == FT_FAR_TILE || s.rules[r].table == FT_NEAR_TILE;
        if (!wanted) continue;
        st.pics.emplace_back();
        Picture& pic = st.pics.back();
        const std::string path = data_file(s);
        if (!(s.format == FORMAT_PNG ? decode_png(path, pic) : decode_jpeg(path, pic))) {
            ADD_FAILURE() << "cannot decode " << path;
            continue;
        }
        for (int r = 0; r < s.rule_count; ++r) {
            const CellRule& rule = s.rules[r];
            std::vector<TileView>* group = rule.table == FT_FAR_TILE ? &st.far : rule.table == FT_NEAR_TILE ? &st.near : nullptr;
            if (!group) continue;
            for (int k = 0; k < rule.count; ++k) (*group)[rule.first + k] = {&pic, cell_of(rule, k)};
        }
    }
    return st;
}

// An RGBA strip the width of one column, painted over transparent.
struct Strip {
    int w, h;
    std::vector<unsigned char> rgba;
    Strip(int w_, int h_) : w(w_), h(h_), rgba(static_cast<size_t>(w_) * h_ * 4, 0) {}
    unsigned char* px(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    void fill_rows(int y0, int y1, const unsigned char rgb[3]) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = 0; x < w; ++x) {
                std::memcpy(px(x, y), rgb, 3);
                px(x, y)[3] = 255;
            }
    }
    // source-over, as the game's drawing blends
    void draw(const TileView& t, int x0, int y0) {
        for (int y = 0; y < t.cut.h; ++y)
            for (int x = 0; x < t.cut.w; ++x) {
                const int dx = x0 + x, dy = y0 + y;
                if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
                unsigned char s[4];
                t.at(x, y, s);
                unsigned char* d = px(dx, dy);
                for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
                d[3] = static_cast<unsigned char>(std::max<int>(d[3], s[3]));
            }
    }
};

// The far column of one code, 160 pixels wide and the screen's height, as the stage draws it
// (tile 7 of the final stage is the small piece placed lower and narrower). `behind` adds what
// every stage draws under the far layer across the whole width.
Strip far_column(int stage, const StageTiles& st, int32_t code, bool behind) {
    Strip s(160, 480);
    const int drop = stage == 5 ? 51 : 0;
    if (behind && stage == 2) {
        const unsigned char sky[3] = {141, 154, 245};
        s.fill_rows(0, 160, sky);
    }
    if (behind && stage == 5) s.draw(st.far[1], 0, 0);  // the fixed backdrop's right end
    const BackgroundLayer& layer = far_layer(stage);
    if (code <= 0 || code >= layer.code_count) return s;
    for (int row = 0; row < kFarRows; ++row) {
        const int tile = layer.tiles[code][row];
        if (tile <= 0 || !st.far[tile - 1].valid()) continue;
        if (stage == 6 && tile == 7)
            s.draw(st.far[tile - 1], 40, row * 160 + drop + 80);
        else
            s.draw(st.far[tile - 1], 0, row * 160 + drop);
    }
    return s;
}

// The biggest 4-connected patch of pixels that show nothing or pure black.
int biggest_hole(Strip& s) {
    std::vector<char> seen(static_cast<size_t>(s.w) * s.h, 0);
    auto hole = [&](int x, int y) {
        const unsigned char* p = s.px(x, y);
        return p[3] == 0 || std::max({p[0], p[1], p[2]}) <= 2;
    };
    int biggest = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (seen[y * s.w + x] || !hole(x, y)) continue;
            int size = 0;
            stack.push_back({x, y});
            seen[y * s.w + x] = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++size;
                const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= s.w || ny[k] >= s.h) continue;
                    if (seen[ny[k] * s.w + nx[k]] || !hole(nx[k], ny[k])) continue;
                    seen[ny[k] * s.w + nx[k]] = 1;
                    stack.push_back({nx[k], ny[k]});
                }
            }
            biggest = std::max(biggest, size);
        }
    return biggest;
}

// Every column index the scroll can show, in order, with its right-hand neighbour: the stretch
// before the loop, the loop and its wrap, or up to the final stage's end column.
std::set<std::pair<int32_t, int32_t>> neighbouring_codes(const BackgroundLayer& layer) {
    std::set<std::pair<int32_t, int32_t>> pairs;
    const int last = layer.loop_length > 0 ? layer.loop_start + layer.loop_length : layer.column_count - 1;
    for (int i = 0; i < last; ++i) {
        const int32_t a = layer.codes[wrap_column(i, layer.loop_start, layer.loop_length)];
        const int32_t b = layer.codes[wrap_column(i + 1, layer.loop_start, layer.loop_length)];
        if (a == kColumnEnd) break;
        if (b == kColumnEnd) {
            pairs.insert({a, 0});
            break;
        }
        pairs.insert({a, b});
    }
    return pairs;
}

constexpr int kMaxHolePixels = 12;  // a few pixels of dark detail at most

}  // namespace

// The far layer is the stage's backdrop: every column the tables show covers the whole screen
// height, and no tile has a see-through or pure-black patch that would read as a missing tile.
TEST(AssetsBaked, BackgroundsHaveNoHoles) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    for (int stage = 1; stage <= 6; ++stage) {
        const StageTiles st = load_stage_tiles(stage);
        for (size_t t = 0; t < st.far.size(); ++t) {
            if (!st.far[t].valid()) continue;
            Strip s(st.far[t].cut.w, st.far[t].cut.h);
            s.draw(st.far[t], 0, 0);
            EXPECT_LE(biggest_hole(s), kMaxHolePixels) << "stage " << stage << " far tile " << t + 1;
        }
        const BackgroundLayer& layer = far_layer(stage);
        for (const auto& [code, next] : neighbouring_codes(layer)) {
            (void)next;
            Strip s = far_column(stage, st, code, true);
            EXPECT_LE(biggest_hole(s), kMaxHolePixels) << "stage " << stage << " far column code " << code;
        }
    }
}

// Neighbouring far columns meet without a jump: down their shared border, the last pixel column
// of the left one and the first of the right one agree within a tolerance in every band of
// eight rows (bands, so a single stray pixel of texture does not count but a cut stripe does).
TEST(AssetsBaked, BackgroundColumnsMeetWithoutSeams) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    constexpr int kBand = 8, kTolerance = 24;
    for (int stage = 1; stage <= 6; ++stage) {
        const StageTiles st = load_stage_tiles(stage);
        for (const auto& [a, b] : neighbouring_codes(far_layer(stage))) {
            if (b == 0) continue;  // the end of the final stage's journey
            Strip left = far_column(stage, st, a, false), right = far_column(stage, st, b, false);
            int worst = 0, worst_y = 0;
            for (int y0 = 0; y0 < 480; y0 += kBand) {
                int sum = 0;
                for (int y = y0; y < y0 + kBand; ++y)
                    for (int c = 0; c < 4; ++c) sum += std::abs(left.px(159, y)[c] - right.px(0, y)[c]);
                if (sum / (kBand * 3) > worst) {
                    worst = sum / (kBand * 3);
                    worst_y = y0;
                }
            }
            EXPECT_LE(worst, kTolerance) << "stage " << stage << " far codes " << a << " | " << b << " differ by "
                                         << worst << " at rows " << worst_y << "..";
        }
    }
}

// ---- Contrast of the things a player must follow ---------------------------------------------

namespace {

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Relative luminance of an sRGB colour given as 0..255 floats.
double luminance(const double rgb[3]) {
    return 0.2126 * linear(rgb[0] / 255) + 0.7152 * linear(rgb[1] / 255) + 0.0722 * linear(rgb[2] / 255);
}
double contrast_ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// The mean colour behind the play: the far columns the tables show (with what lies under them),
// and over them the near columns.
double background_luminance(int stage, const StageTiles& st) {
    double far[3] = {0, 0, 0};
    int strips = 0;
    for (const auto& [code, next] : neighbouring_codes(far_layer(stage))) {
        (void)next;
        Strip s = far_column(stage, st, code, true);
        for (size_t i = 0; i < s.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c) far[c] += s.rgba[i + c];
        ++strips;
    }
    for (double& c : far) c /= static_cast<double>(strips) * 160 * 480;
    double sum[3] = {0, 0, 0};
    int columns = 0;
    for (const auto& [code, next] : neighbouring_codes(near_layer(stage))) {
        (void)next;
        const BackgroundLayer& layer = near_layer(stage);
        if (code <= 0 || code >= layer.code_count) continue;
        for (int row = 0; row < kNearRows; ++row) {
            const int tile = layer.tiles[code][row];
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x) {
                    unsigned char p[4] = {0, 0, 0, 0};
                    if (tile > 0 && st.near[tile - 1].valid()) st.near[tile - 1].at(x, y, p);
                    for (int c = 0; c < 3; ++c) sum[c] += (p[c] * p[3] + far[c] * (255 - p[3])) / 255.0;
                }
        }
        ++columns;
    }
    for (double& c : sum) c /= static_cast<double>(columns) * 80 * 480;
    return luminance(sum);
}

// Mean luminance of a sprite's visible pixels (weighted by their opacity); -1 for an empty cell.
double sprite_luminance(const Picture& pic, const Cut& c) {
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) {
            const unsigned char* p = &pic.rgba[(static_cast<size_t>(y) * pic.w + x) * 4];
            const double a = pic.alpha ? p[3] / 255.0 : ((p[0] | p[1] | p[2]) ? 1.0 : 0.0);
            for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
            weight += a;
        }
    if (weight < 1) return -1;
    for (double& v : sum) v /= weight;
    return luminance(sum);
}

// One sprite the contrast is measured for: a table's entries as one mean each.
struct SpriteGroup {
    const char* name;
    FrameTable table;
    int first, count, step;  // entries first + step * k, k < count
    int cells;               // cells of each entry averaged together (frames)
};

struct Measured {
    std::string what;
    double ratio;
};

std::vector<Measured> measure_contrast() {
    static const SpriteGroup kGroups[] = {
        {"ship", FT_SHIP, 4, 1, 1, 2},
        {"ship shot", FT_PLAYER_SHOT, 0, 19, 16, 8},
        {"enemy shot", FT_ENEMY_SHOT, 16, 51, 16, 7},
    };
    // every cut of the common sheets, decoded once
    std::vector<Picture> pics(kSheetCount);
    std::vector<std::pair<const Picture*, Cut>> cut_of[FT_COUNT];
    for (auto& v : cut_of) v.clear();
    for (FrameTable t : {FT_SHIP, FT_PLAYER_SHOT, FT_ENEMY_SHOT}) cut_of[t].assign(kFrameTableCapacity[t], {nullptr, Cut{}});
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        if (s.group != SHEET_COMMON) continue;
        bool wanted = false;
        for (int r = 0; r < s.rule_count; ++r)
            wanted |= !cut_of[s.rules[r].table].empty();
        if (!wanted) continue;
        const std::string path = data_file(s);
        if (!(s.format == FORMAT_PNG ? decode_png(path, pics[i]) : decode_jpeg(path, pics[i]))) continue;
        for (int r = 0; r < s.rule_count; ++r)
            if (!cut_of[s.rules[r].table].empty())
                for (int k = 0; k < s.rules[r].count; ++k)
                    cut_of[s.rules[r].table][s.rules[r].first + k] = {&pics[i], cell_of(s.rules[r], k)};
    }
    std::vector<Measured> out;
    for (int stage = 1; stage <= 6; ++stage) {
        const StageTiles st = load_stage_tiles(stage);
        const double bg = background_luminance(stage, st);
        if (std::getenv("ZENTRIGON_CONTRAST_REPORT")) std::printf("stage %d background luminance %.3f\n", stage, bg);
        for (const SpriteGroup& g : kGroups)
            for (int k = 0; k < g.count; ++k) {
                double sum = 0;
                int n = 0;
                for (int f = 0; f < g.cells; ++f) {
                    const auto& [pic, cut] = cut_of[g.table][g.first + g.step * k + f];
                    if (!pic) continue;
                    const double l = sprite_luminance(*pic, cut);
                    if (l < 0) continue;
                    sum += l;
                    ++n;
                }
                if (n == 0) continue;
                char lum[32];
                std::snprintf(lum, sizeof lum, " (%.3f)", sum / n);
                out.push_back({"stage " + std::to_string(stage) + " " + g.name + " " + std::to_string(k) + lum,
                               contrast_ratio(sum / n, bg)});
            }
    }
    std::sort(out.begin(), out.end(), [](const Measured& a, const Measured& b) { return a.ratio < b.ratio; });
    return out;
}

}  // namespace

// The ship, its shots and the enemy shots keep a clear difference in brightness from every
// stage's background, so none of them melts into the scenery.
// ZENTRIGON_CONTRAST_REPORT=1 prints every figure, worst first.
TEST(AssetsBaked, ShipAndShotsStandOutFromEveryBackground) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    constexpr double kMinimumRatio = 2.0;
    const std::vector<Measured> all = measure_contrast();
    ASSERT_FALSE(all.empty());
    if (std::getenv("ZENTRIGON_CONTRAST_REPORT"))
        for (const Measured& m : all) std::printf("%6.2f  %s\n", m.ratio, m.what.c_str());
    for (const Measured& m : all) EXPECT_GE(m.ratio, kMinimumRatio) << m.what;
}

// ---- Foe cells -----------------------------------------------------------------------------

namespace {

// Where a sheet holds table entry `entry`; false when it does not.
bool find_cut(const SheetLayout& s, FrameTable t, int entry, Cut* out) {
    for (int r = 0; r < s.rule_count; ++r) {
        const CellRule& rule = s.rules[r];
        if (rule.table != t || entry < rule.first || entry >= rule.first + rule.count) continue;
        *out = cell_of(rule, entry - rule.first);
        return true;
    }
    return false;
}

bool covered(const Picture& pic, const Cut& c, int x, int y) {
    return pic.rgba[(static_cast<size_t>(c.y + y) * pic.w + c.x + x) * 4 + 3] > 16;
}

// The share of the pixels covered in either cell that only one of them covers (0: the same
// silhouette, 1: nothing in common). Both cells have one size: they are cut from one row.
double silhouette_difference(const Picture& pic, const Cut& a, const Cut& b) {
    int either = 0, one = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const bool ca = covered(pic, a, x, y), cb = covered(pic, b, x, y);
            either += ca || cb;
            one += ca != cb;
        }
    return either ? static_cast<double>(one) / either : 0.0;
}

}  // namespace

// The mid-bosses' layer cells (guns, plates, a core, drawn at their own offsets over or under
// the body) are pieces of their own, not the whole body once more: a copy shows the mid-boss
// twice, one over the other.
TEST(AssetsBaked, MidBossLayersAreNotCopiesOfTheirBodies) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    struct LayerCell {
        const char* file;
        int row, cell;  // the layer's row and cell; the row's cell 0 is the body
    };
    const LayerCell layers[] = {
        {"data/boss1.dat", 5, 8}, {"data/boss2.dat", 5, 8}, {"data/boss3.dat", 5, 8}, {"data/boss3.dat", 5, 9},
        {"data/boss3.dat", 6, 8}, {"data/boss4.dat", 5, 8}, {"data/boss4.dat", 5, 11}, {"data/boss4.dat", 6, 8},
        {"data/boss4.dat", 6, 9}, {"data/boss4.dat", 6, 10},
    };
    std::string loaded;
    Picture pic;
    for (const LayerCell& l : layers) {
        const SheetLayout* s = find_sheet(l.file);
        ASSERT_NE(s, nullptr) << l.file;
        if (loaded != l.file) {
            ASSERT_TRUE(decode_png(data_file(*s), pic)) << l.file;
            loaded = l.file;
        }
        Cut body{}, layer{};
        ASSERT_TRUE(find_cut(*s, FT_BOSS, l.row * 16, &body));
        ASSERT_TRUE(find_cut(*s, FT_BOSS, l.row * 16 + l.cell, &layer));
        EXPECT_TRUE(cell_shows_something(pic, layer)) << l.file << " row " << l.row << " cell " << l.cell;
        EXPECT_GT(silhouette_difference(pic, body, layer), 0.3) << l.file << " row " << l.row << " cell " << l.cell;
    }
}

// ---- Only shots look like shots --------------------------------------------------------------

namespace {

// A colour reduced to 4 bits a channel: close colours share a bucket.
int bucket_of(const unsigned char* p) { return (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4); }

bool bright(const unsigned char* p) {
    const double c[3] = {double(p[0]), double(p[1]), double(p[2])};
    return luminance(c) > 0.25;
}

// The bright colours the enemy shots are painted in: every bucket that holds at least one in a
// thousand of the shots' bright, opaque pixels.
std::vector<char> shot_palette() {
    std::vector<long> count(4096, 0);
    long total = 0;
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        if (s.group != SHEET_COMMON) continue;
        Picture pic;
        bool has_shots = false;
        for (int r = 0; r < s.rule_count; ++r) has_shots |= s.rules[r].table == FT_ENEMY_SHOT;
        if (!has_shots) continue;
        const std::string path = data_file(s);
        if (!(s.format == FORMAT_PNG ? decode_png(path, pic) : decode_jpeg(path, pic))) continue;
        for (int r = 0; r < s.rule_count; ++r) {
            if (s.rules[r].table != FT_ENEMY_SHOT) continue;
            for (int k = 0; k < s.rules[r].count; ++k) {
                const Cut c = cell_of(s.rules[r], k);
                for (int y = c.y; y < c.y + c.h; ++y)
                    for (int x = c.x; x < c.x + c.w; ++x) {
                        const unsigned char* p = &pic.rgba[(static_cast<size_t>(y) * pic.w + x) * 4];
                        if (p[3] < 200 || !bright(p)) continue;
                        ++count[bucket_of(p)];
                        ++total;
                    }
            }
        }
    }
    // a colour one step from a shot's in every channel reads as the same shot
    std::vector<char> palette(4096, 0);
    for (int b = 0; b < 4096; ++b) {
        if (total == 0 || count[b] * 1000 < total) continue;
        const int r = b >> 8, g = b >> 4 & 15, bl = b & 15;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
                for (int db = -1; db <= 1; ++db) {
                    const int nr = r + dr, ng = g + dg, nb = bl + db;
                    if (nr >= 0 && nr < 16 && ng >= 0 && ng < 16 && nb >= 0 && nb < 16) palette[nr << 8 | ng << 4 | nb] = 1;
                }
    }
    return palette;
}

double luminance_at(Strip& s, int x, int y) {
    const unsigned char* p = s.px(x, y);
    const double c[3] = {double(p[0]), double(p[1]), double(p[2])};
    return p[3] > 0 ? luminance(c) : 0.0;
}

// Patches of shot-coloured pixels the size of a shot that stand out as bright spots: the pixels
// around them (a ring three pixels wide) are much darker. A shot-coloured stretch of a large
// cloud or a lit wall has lit surroundings and reads as part of its shape.
int shot_like_patches(Strip& s, const std::vector<char>& palette) {
    auto shot_like = [&](int x, int y) {
        const unsigned char* p = s.px(x, y);
        return p[3] > 200 && bright(p) && palette[bucket_of(p)];
    };
    std::vector<int> patch_of(static_cast<size_t>(s.w) * s.h, 0);
    int patches = 0, label = 0;
    std::vector<std::pair<int, int>> stack, members;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (patch_of[y * s.w + x] || !shot_like(x, y)) continue;
            ++label;
            members.clear();
            stack.push_back({x, y});
            patch_of[y * s.w + x] = label;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                members.push_back({cx, cy});
                x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
                const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= s.w || ny[k] >= s.h) continue;
                    if (patch_of[ny[k] * s.w + nx[k]] || !shot_like(nx[k], ny[k])) continue;
                    patch_of[ny[k] * s.w + nx[k]] = label;
                    stack.push_back({nx[k], ny[k]});
                }
            }
            const int size = static_cast<int>(members.size());
            if (size < 6 || size > 700) continue;
            double inside = 0, around = 0;
            int ring = 0;
            for (const auto& [mx, my] : members) inside += luminance_at(s, mx, my);
            for (int ry = std::max(0, y0 - 3); ry <= std::min(s.h - 1, y1 + 3); ++ry)
                for (int rx = std::max(0, x0 - 3); rx <= std::min(s.w - 1, x1 + 3); ++rx) {
                    if (patch_of[ry * s.w + rx] == label) continue;
                    around += luminance_at(s, rx, ry);
                    ++ring;
                }
            inside /= size;
            if (ring == 0 || inside < 1.6 * (around / ring)) continue;
            ++patches;
            if (std::getenv("ZENTRIGON_SHOT_LIKE_WHERE")) {
                const unsigned char* p = s.px(x, y);
                std::printf("  patch of %d px at (%d, %d) colour %d %d %d\n", size, x, y, p[0], p[1], p[2]);
            }
        }
    return patches;
}

}  // namespace

// Nothing behind the play is painted in the enemy shots' bright colours at a shot's size: a
// glowing lamp or crystal the size of a bullet makes the player dodge scenery and miss a shot.
// ZENTRIGON_CONTRAST_REPORT=1 prints the count of every layer, ZENTRIGON_SHOT_LIKE_WHERE=1 each patch.
TEST(AssetsBaked, NothingBehindThePlayLooksLikeAShot) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    const std::vector<char> palette = shot_palette();
    ASSERT_GT(std::count(palette.begin(), palette.end(), 1), 0);
    for (int stage = 1; stage <= 6; ++stage) {
        const StageTiles st = load_stage_tiles(stage);
        int far = 0, near = 0;
        for (const auto& [code, next] : neighbouring_codes(far_layer(stage))) {
            (void)next;
            Strip s = far_column(stage, st, code, true);
            far += shot_like_patches(s, palette);
        }
        for (size_t t = 0; t < st.near.size(); ++t) {
            if (!st.near[t].valid()) continue;
            Strip s(st.near[t].cut.w, st.near[t].cut.h);
            s.draw(st.near[t], 0, 0);
            near += shot_like_patches(s, palette);
        }
        if (std::getenv("ZENTRIGON_CONTRAST_REPORT"))
            std::printf("stage %d: %d shot-like patches in far columns, %d in near tiles\n", stage, far, near);
        EXPECT_EQ(far, 0) << "stage " << stage << " far columns";
        EXPECT_EQ(near, 0) << "stage " << stage << " near tiles";
    }
}
