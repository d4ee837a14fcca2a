// Frame tables cut from sheets by the shared layout.
#include <gtest/gtest.h>

#include <string>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/platform_fixtures.h"

using platform_test::HeadlessKit;
using platform_test::Rgba;

// Cuts generated one-colour sheets into frame tables and checks the handles, and in one test the
// pixels drawn from them. The sheet tests write a PNG into the fixture's folder, point the global
// data folder there, load by the "data/..." name and read cells through frame(), where 0 means no
// image. DataDirGuard puts the folder back afterwards.
TEST(CoreImages, FrameIsZeroOutsideItsTable) {
    EXPECT_EQ(frame(FT_FONT, -1), 0);
    EXPECT_EQ(frame(FT_FONT, frame_table_size(FT_FONT)), 0);
    EXPECT_EQ(frame(static_cast<FrameTable>(FT_COUNT), 0), 0);
    EXPECT_EQ(frame(static_cast<FrameTable>(-1), 0), 0);
    EXPECT_EQ(frame_table_size(FT_FONT), kFrameTableCapacity[FT_FONT]);
}

// Puts the data folder back for the tests that follow.
struct DataDirGuard {
    std::string saved;
    // An empty name yields the folder with its trailing separator; pop_back drops that, since
    // set_data_dir takes the folder without one.
    DataDirGuard() : saved(data_path("")) { saved.pop_back(); }
    ~DataDirGuard() { set_data_dir(saved.c_str()); }
};

TEST(CoreImages, DataPathsFollowTheDataFolder) {
    DataDirGuard guard;
    set_data_dir("/somewhere/assets");
    // The leading "data/" is dropped and the rest joined to the folder; a name without that prefix
    // is joined as it is.
    const char* a = data_path("data/jiki.dat");
    const char* b = data_path("hit.wav");
    EXPECT_STREQ(a, "/somewhere/assets/jiki.dat") << "an earlier result stays valid";
    EXPECT_STREQ(b, "/somewhere/assets/hit.wav");
}

class CoreImageSheets : public HeadlessKit {
protected:
    // As a member it outlives the test body, so the folder is put back even when an ASSERT returns
    // early.
    DataDirGuard guard;
};

TEST_F(CoreImageSheets, SheetIsCutIntoItsTableAndReleased) {
    const SheetLayout* layout = find_sheet("data/baku1.dat");
    ASSERT_NE(layout, nullptr);
    const int cells = layout->rules[0].count;
    const int w = layout->rules[0].w;
    platform_test::write_png(dir.file("baku1.dat"), layout->width, layout->height,
                             std::vector<Rgba>(static_cast<size_t>(layout->width) * layout->height, {200, 90, 10, 255}),
                             true);
    set_data_dir(dir.path.string().c_str());

    const int sheet = load_sheet("data/baku1.dat");
    ASSERT_GT(sheet, 0);
    EXPECT_EQ(load_sheet("data/baku1.dat"), sheet) << "a loaded sheet is not loaded twice";
    for (int k = 0; k < cells; ++k) {
        const int h = frame(layout->rules[0].table, layout->rules[0].first + k);
        ASSERT_GT(h, 0) << "cell " << k;
        EXPECT_EQ(image_width(h), w);
    }
    release_sheet("data/baku1.dat");
    // Releasing must zero the table entries too, so no stale handle can be drawn.
    for (int k = 0; k < cells; ++k) EXPECT_EQ(frame(layout->rules[0].table, layout->rules[0].first + k), 0);
}

TEST_F(CoreImageSheets, MissingSheetLeavesItsTableEmpty) {
    set_data_dir(dir.path.string().c_str());
    EXPECT_EQ(load_sheet("data/baku2.dat"), -1);
    EXPECT_EQ(frame(FT_BAKU2, 0), 0);
    EXPECT_EQ(load_sheet_group(SHEET_STAGE, 1), 0);
    release_sheet_group(SHEET_STAGE);   // nothing loaded: nothing to do
    EXPECT_EQ(load_sheet(nullptr), -1);
}

TEST_F(CoreImageSheets, ExplosionIsDrawnCentredOnItsPosition) {
    const SheetLayout* layout = find_sheet("data/baku2.dat");
    ASSERT_NE(layout, nullptr);
    platform_test::write_png(dir.file("baku2.dat"), layout->width, layout->height,
                             std::vector<Rgba>(static_cast<size_t>(layout->width) * layout->height, {250, 120, 20, 255}),
                             true);
    set_data_dir(dir.path.string().c_str());
    ASSERT_GT(load_sheet("data/baku2.dat"), 0);
    // This fixture does not reset the game state, so the test saves, clears and restores it by
    // hand.
    const GameSession saved = game;
    game = GameSession{};
    clear_all_lists();
    build_trig_tables();

    // With the camera at 0 the centre lands at 320 + 10 = 330 across and 240 - 20 = 220 down.
    spawn_explosion(&effect_list, px(10), px(-20), 0, 0, 0);   // type 0: 80 x 80 cells
    for (int f = 0; f < 5; ++f) update_effects();              // past its start delay
    clear_screen();
    draw_effects();
    draw_popups();
    const std::string shot = dir.file("shot.png");
    ASSERT_EQ(save_screenshot(shot.c_str()), 0);
    int w = 0, h = 0;
    std::vector<Rgba> pixels;
    ASSERT_TRUE(platform_test::read_png(shot, w, h, pixels));
    // Pixels are stored row by row, and any non-zero colour channel counts as drawn against the
    // cleared screen.
    auto lit = [&](int x, int y) { const Rgba& p = pixels[static_cast<size_t>(y) * w + x]; return p.r + p.g + p.b > 0; };
    // Centre (330, 220); the 80-pixel cell spans 290..369 and 180..259.
    EXPECT_TRUE(lit(330, 220));
    EXPECT_TRUE(lit(290, 220));
    EXPECT_FALSE(lit(289, 220));
    EXPECT_TRUE(lit(369, 259));
    EXPECT_FALSE(lit(370, 220));
    EXPECT_FALSE(lit(330, 260));

    clear_all_lists();
    game = saved;
    release_sheet("data/baku2.dat");
}
