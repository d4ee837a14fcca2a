// The install check: a data folder with one file missing, cut short or swapped stops the game
// and the runner with exit code 1 and names that file; a sound one passes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/game_session.h"
#include "app/install_check.h"
#include "core/images.h"
#include "platform/crafted_images.h"
#include "platform/media.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A data folder of links to the baked files, so one entry can be spoilt cheaply.
class InstallCheck : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zentrigon-install-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        data = root / "data";
        fs::create_directory(data);
        for (const auto& e : fs::directory_iterator(ZENTRIGON_DATA_DIR))
            fs::create_symlink(e.path(), data / e.path().filename());
        set_data_dir(data.c_str());
        game = GameSession{};
        game.sound_on = 1;
    }
    void TearDown() override {
        set_data_dir(ZENTRIGON_DATA_DIR);
        fs::remove_all(root);
    }
    // Replaces a linked file by a real one holding these bytes.
    void spoil(const std::string& name, const std::string& bytes) {
        fs::remove(data / name);
        write_bytes(data / name, bytes);
    }
    std::string baked(const std::string& name) { return read_bytes(fs::path(ZENTRIGON_DATA_DIR) / name); }
    fs::path root, data;
};

TEST_F(InstallCheck, EachSpoiltFileIsNamedAlone) {
    std::string jpeg = baked("OP1.dat");
    // Cut mid-picture with the end marker put back: libjpeg would grey out the rest quietly.
    std::string cut_jpeg = jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9";
    // A picture of the same size without restart markers: its structure cannot be counted, so
    // only its decode shows the cut.
    const crafted::Bytes plain = crafted::jpeg_bytes(640, 480);
    std::string cut_plain_jpeg = std::string(plain.begin(), plain.begin() + long(plain.size() / 2)) + "\xFF\xD9";
    std::string png = baked("jiki2.dat");
    std::string flipped_png = png;
    flipped_png[png.size() / 2] ^= 0x20;
    std::string ogg = baked("title.ogg");
    std::string flipped_ogg = ogg;
    flipped_ogg[ogg.size() / 2] ^= 0x20;
    struct Row {
        const char* what;
        std::string file;
        std::function<void()> spoil_it;
        InstallCheckDepth depth;   // the shallowest check that finds it
        const char* says;
    };
    const Row rows[] = {
        {"a missing sheet", "jiki2.dat", [&] { fs::remove(data / "jiki2.dat"); }, INSTALL_CHECK_HEADERS, "missing"},
        {"an empty sheet", "teki.dat", [&] { spoil("teki.dat", ""); }, INSTALL_CHECK_HEADERS, "damaged"},
        {"a truncated PNG", "jiki2.dat", [&] { spoil("jiki2.dat", png.substr(0, png.size() - 100)); },
         INSTALL_CHECK_HEADERS, "damaged"},
        {"a PNG with a flipped bit", "jiki2.dat", [&] { spoil("jiki2.dat", flipped_png); }, INSTALL_CHECK_HEADERS,
         "damaged"},
        {"a truncated JPEG", "OP1.dat", [&] { spoil("OP1.dat", jpeg.substr(0, jpeg.size() / 2)); },
         INSTALL_CHECK_HEADERS, "damaged"},
        {"another sheet's picture", "jiki.dat", [&] { spoil("jiki.dat", png); }, INSTALL_CHECK_HEADERS, "512 x 256"},
        {"a pipe", "face.dat", [&] { fs::remove(data / "face.dat"); mkfifo((data / "face.dat").c_str(), 0600); },
         INSTALL_CHECK_HEADERS, "not a data file"},
        {"a JPEG cut with its end marker put back", "OP1.dat", [&] { spoil("OP1.dat", cut_jpeg); },
         INSTALL_CHECK_HEADERS, "damaged"},
        {"a JPEG without restart markers, cut so", "OP1.dat", [&] { spoil("OP1.dat", cut_plain_jpeg); },
         INSTALL_CHECK_WHOLE, "does not decode"},
        {"a missing effect", "hit.wav", [&] { fs::remove(data / "hit.wav"); }, INSTALL_CHECK_HEADERS, "missing"},
        {"a truncated effect", "shot.wav", [&] { spoil("shot.wav", baked("shot.wav").substr(0, 100)); },
         INSTALL_CHECK_HEADERS, "damaged"},
        {"a truncated track", "title.ogg", [&] { spoil("title.ogg", ogg.substr(0, ogg.size() * 2 / 3)); },
         INSTALL_CHECK_HEADERS, "damaged"},
        {"a track with a flipped bit", "title.ogg", [&] { spoil("title.ogg", flipped_ogg); }, INSTALL_CHECK_HEADERS,
         "damaged"},
    };
    // The baked data passes, and every picture of it decodes (the full decode runs once: it is
    // slow under the sanitizers). Every fault below is found without it.
    EXPECT_EQ(check_install(INSTALL_CHECK_HEADERS), std::vector<std::string>{});
    EXPECT_EQ(check_install(INSTALL_CHECK_DECODE), std::vector<std::string>{});
    ASSERT_EQ(game.sound_on, 1);
    for (const Row& r : rows) {
        r.spoil_it();
        // Sounds are looked at only when the row spoils one: it keeps the sanitized run short.
        bool sound = r.file.find(".wav") != std::string::npos || r.file.find(".ogg") != std::string::npos;
        game.sound_on = sound ? 1 : 0;
        for (InstallCheckDepth depth : {INSTALL_CHECK_HEADERS, INSTALL_CHECK_WHOLE, INSTALL_CHECK_DECODE}) {
            if (depth > r.depth) continue;
            std::vector<std::string> problems = check_install(depth);
            if (depth < r.depth) {
                EXPECT_TRUE(problems.empty()) << r.what << " needs the deeper check";
                continue;
            }
            ASSERT_EQ(problems.size(), 1u) << r.what;
            EXPECT_EQ(problems[0].rfind((data / r.file).string() + ": ", 0), 0u) << problems[0];
            EXPECT_NE(problems[0].find(r.says), std::string::npos) << problems[0];
        }
        fs::remove(data / r.file);
        fs::create_symlink(fs::path(ZENTRIGON_DATA_DIR) / r.file, data / r.file);
    }
    // With sound off the sounds are not needed.
    fs::remove(data / "hit.wav");
    game.sound_on = 0;
    EXPECT_TRUE(check_install(INSTALL_CHECK_HEADERS).empty());
    // No data folder at all: one line says so, not a hundred.
    fs::remove_all(data);
    std::vector<std::string> problems = check_install(INSTALL_CHECK_HEADERS);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the data folder is missing"), std::string::npos);
}

// start_up refuses before it opens anything; the runner exits 1 and names the file.
TEST_F(InstallCheck, GameAndRunnerStopWithExitOne) {
    fs::remove(data / "jiki2.dat");
    set_headless(1);
    set_install_check_depth(INSTALL_CHECK_HEADERS);
    testing::internal::CaptureStderr();
    EXPECT_EQ(start_up(), 1);
    std::string said = testing::internal::GetCapturedStderr();
    set_install_check_depth(INSTALL_CHECK_WHOLE);
    EXPECT_NE(said.find((data / "jiki2.dat").string() + ": missing"), std::string::npos) << said;
    EXPECT_NE(said.find("./scripts/play.sh"), std::string::npos) << said;

    std::string cmd = "cd '" + root.string() + "' && '" ZENTRIGON_RUNNER "' --data '" + data.string() +
                      "' --frames 5 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("jiki2.dat: missing"), std::string::npos) << out;
}

TEST(SoundFiles, WholeOnlyWhenEveryPartIsThere) {
    std::string wav = read_bytes(fs::path(ZENTRIGON_DATA_DIR) / "hit.wav");
    std::string ogg = read_bytes(fs::path(ZENTRIGON_DATA_DIR) / "clear.ogg");
    auto whole_wav = [](const std::string& s) { return wav_file_whole((const uint8_t*)s.data(), s.size()); };
    auto whole_ogg = [](const std::string& s) { return ogg_file_whole((const uint8_t*)s.data(), s.size()); };
    EXPECT_TRUE(whole_wav(wav));
    EXPECT_TRUE(whole_ogg(ogg));
    EXPECT_FALSE(whole_wav(wav.substr(0, wav.size() - 1))) << "one byte short";
    EXPECT_FALSE(whole_ogg(ogg.substr(0, ogg.size() - 1))) << "one byte short";
    EXPECT_FALSE(whole_ogg(ogg + "OggS")) << "bytes after the last page";
    EXPECT_FALSE(whole_wav(ogg));
    EXPECT_FALSE(whole_ogg(wav));
    EXPECT_FALSE(whole_wav(""));
    EXPECT_FALSE(whole_ogg(""));
}

}  // namespace
