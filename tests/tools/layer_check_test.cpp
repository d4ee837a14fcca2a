// The layer check refuses what breaks the stack: an include of a higher layer, SDL or the image
// libraries outside the platform, folders of one layer in a circle, a folder without a layer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SourceFile {
    const char* path;
    const char* text;
};

// Runs the check over a tree of the given files; its exit status and what it printed.
int check_tree(const std::vector<SourceFile>& files, std::string* out) {
    char tmpl[] = "/tmp/zentrigon-layers-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    for (const SourceFile& f : files) {
        std::filesystem::create_directories((dir / f.path).parent_path());
        std::ofstream(dir / f.path) << f.text;
    }
    const std::string cmd = "'" ZENTRIGON_SOURCE_DIR "/scripts/check-layers.sh' '" + dir.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) *out += buf;
    const int st = p ? pclose(p) : -1;
    std::filesystem::remove_all(dir);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A small tree that keeps to its layers.
const std::vector<SourceFile> kGood = {
    {"platform/media.h", "#pragma once\n#include <cstdint>\n"},
    {"platform/media.cpp", "#include \"platform/media.h\"\n#include <SDL.h>\n#include <png.h>\n"},
    {"core/game.h", "#pragma once\n#include \"platform/media.h\"\n"},
    {"enemies/enemies.h", "#pragma once\n#include \"core/game.h\"\n#include \"player/player.h\"\n"},
    {"player/player.h", "#pragma once\n#include \"core/game.h\"\n"},
    {"stage/stage.cpp", "#include \"stage_internal.h\"\n#include \"enemies/enemies.h\"\n#include <vector>\n"},
    {"app/main.cpp", "#include \"stage/stage.h\"\n"},
};

}  // namespace

TEST(LayerCheck, RefusesWhatBreaksTheStack) {
    struct Case {
        const char* what;
        SourceFile planted;
        const char* says;
    } cases[] = {
        {"an upward include", {"core/rank.cpp", "#include \"stage/stage.h\"\n"}, "core/rank.cpp:1: includes stage/stage.h"},
        {"the platform reaching up", {"platform/input.cpp", "#include <cstdio>\n#include \"core/game.h\"\n"}, "platform/input.cpp:2"},
        {"SDL outside the platform", {"core/sound.cpp", "#include <SDL_mixer.h>\n"}, "<SDL_mixer.h> outside platform/"},
        {"SDL by its folder", {"scenes/title.cpp", "#include <SDL2/SDL.h>\n"}, "<SDL2/SDL.h> outside platform/"},
        {"libpng outside the platform", {"records/shot.cpp", "  #  include <png.h>\n"}, "<png.h> outside platform/"},
        {"libjpeg outside the platform", {"stage/load.cpp", "#include <jpeglib.h>\n"}, "<jpeglib.h> outside platform/"},
        {"one layer's folders in a circle", {"player/ship.cpp", "#include \"enemies/enemies.h\"\n"}, "in a circle"},
        {"a folder without a layer", {"extras/x.cpp", "#include \"core/game.h\"\n"}, "extras/ has no layer"},
    };
    std::string out;
    ASSERT_EQ(check_tree(kGood, &out), 0) << out;
    for (const Case& c : cases) {
        std::vector<SourceFile> files = kGood;
        files.push_back(c.planted);
        out.clear();
        EXPECT_EQ(check_tree(files, &out), 1) << c.what << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.what << "\n" << out;
    }
}
