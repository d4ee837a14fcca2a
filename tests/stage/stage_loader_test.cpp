// The per-stage picture set: loaded once per stage, and loaded again after anything released it.
#include <filesystem>

#include "core/images.h"
#include "stage/stage_fixture.h"

using StageLoader = StageState;

TEST_F(StageLoader, SameStageAfterAReleaseLoadsAgain) {
    const bool have_data = std::filesystem::exists(ZENTRIGON_DATA_DIR "/haikei1_1.dat");
    if (have_data) set_data_dir(ZENTRIGON_DATA_DIR);
    load_stage_assets(1);
    EXPECT_EQ(game.loaded_stage, 1);
    if (have_data) { EXPECT_NE(frame(FT_FAR_TILE, 0), 0); }

    // The title releases the set before every play.
    release_stage_assets();
    EXPECT_EQ(game.loaded_stage, 0);
    EXPECT_EQ(frame(FT_FAR_TILE, 0), 0);

    load_stage_assets(1);
    EXPECT_EQ(game.loaded_stage, 1);
    if (have_data) { EXPECT_NE(frame(FT_FAR_TILE, 0), 0) << "a second play of stage 1 must show its background"; }
    release_stage_assets();
}
