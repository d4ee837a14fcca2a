// Small files the platform tests write for themselves: PNG, JPEG, WAV and Ogg headers, in a
// temporary folder that goes away with the fixture; and a headless kit for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media.h"

namespace platform_test {

struct Rgba {
    uint8_t r, g, b, a;
};

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/zentrigon-platform-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_bytes(const std::string& path);

// pixels: w * h entries, row by row. alpha = false writes RGB (no alpha channel).
void write_png(const std::string& path, int w, int h, const std::vector<Rgba>& pixels, bool alpha,
               bool interlaced = false);
void write_jpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);
// Reads back an 8-bit RGB or RGBA PNG; false on failure.
bool read_png(const std::string& path, int& w, int& h, std::vector<Rgba>& pixels);

// A silent PCM WAV of the given length.
std::vector<uint8_t> wav_bytes(int ms, int rate = 8000, int channels = 1, int bits = 8);
// The pages of an Ogg Vorbis stream that say how long it is: the identification header and a
// last page holding the total sample count (enough for length bookkeeping without a device).
std::vector<uint8_t> ogg_bytes(int ms, int rate = 44100);

// A headless kit, brought up for one test and shut down after it.
class HeadlessKit : public ::testing::Test {
protected:
    void SetUp() override {
        set_headless(1);
        ASSERT_EQ(kit_init(), 0);
    }
    void TearDown() override { kit_end(); }
    TempDir dir;
};

}  // namespace platform_test
