// Decompression bombs against the sheet decoder: a PNG and a progressive JPEG whose headers
// declare 16384 x 16384 pixels over a few hundred bytes. Reports the time to refuse each and
// how far the peak resident memory rose for it (target: under 10 ms and under 10 MB). A real
// 2048 x 2048 JPEG decode is there for scale. The text bomb, a small 64 x 64 PNG carrying 300
// zTXt chunks that would inflate to 7.8 MB each (2.34 GB in a 2.4 MB file), must decode as its
// picture or be refused in under 50 ms and under 20 MB beyond the picture's own 16 kB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/crafted_images.h"
#include "platform/image_decode.h"

namespace {

using crafted::Bytes;

// Headers claiming 16384 x 16384 pixels over a few hundred bytes.
Bytes png_bomb() { return crafted::png_claiming(16384, 16384); }
Bytes jpeg_bomb() { return crafted::with_sides(crafted::jpeg_bytes(16, 16, crafted::kStandardProgression), 16384, 16384); }

// Peak resident size of this process in kB (it is kept across nothing: a fresh exec starts it).
long peak_kb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

// How much memory a decode takes is measured in a fresh copy of this program, so freed memory
// of earlier cases cannot hide it: started with ZENTRIGON_DECODE_FILE set it decodes that file
// (nothing when empty), prints its peak resident size and exits; that is compared with an idle
// copy's.
const bool decode_child = [] {
    const char* path = std::getenv("ZENTRIGON_DECODE_FILE");
    if (!path) return false;
    if (*path) {
        std::vector<uint8_t> bytes;
        if (FILE* f = std::fopen(path, "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
            std::fclose(f);
        }
        DecodedImage img;
        decode_image(bytes.data(), bytes.size(), img);
    }
    std::printf("%ld\n", peak_kb());
    std::exit(0);
}();

long child_peak_kb(const std::string& path) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 0;
    self[n] = 0;
    std::string cmd = "ZENTRIGON_DECODE_FILE='" + path + "' '" + self + "'";
    long kb = 0;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%ld", &kb) != 1) kb = 0;
        pclose(p);
    }
    return kb;
}

void decode_case(benchmark::State& state, const Bytes& file, bool should_decode) {
    DecodedImage img;
    for (auto _ : state) {
        bool ok = decode_image(file.data(), file.size(), img);
        if (ok != should_decode) state.SkipWithError("unexpected decode result");
        img = DecodedImage{};
    }
    std::string path = "/tmp/zentrigon-decode-bench-" + std::to_string(getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    long rise_kb = child_peak_kb(path) - child_peak_kb("");
    std::remove(path.c_str());
    state.counters["file_bytes"] = double(file.size());
    state.counters["peak_rise_MB"] = double(rise_kb) / 1024.0;
}

void BM_PngBomb16384(benchmark::State& state) { decode_case(state, png_bomb(), false); }
void BM_PngZtxtBomb300x7800kB(benchmark::State& state) {
    static const Bytes bomb = crafted::png_with_text_bomb(64, 64, 300, 7800 * 1000);
    decode_case(state, bomb, true);
}
void BM_ProgressiveJpegBomb16384(benchmark::State& state) { decode_case(state, jpeg_bomb(), false); }
// The yardstick: a real picture near the largest sheet's size does show its memory.
void BM_ProgressiveJpeg2048x2048(benchmark::State& state) { decode_case(state, crafted::jpeg_bytes(2048, 2048, crafted::kStandardProgression), true); }

}  // namespace

BENCHMARK(BM_PngBomb16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngZtxtBomb300x7800kB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressiveJpegBomb16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressiveJpeg2048x2048)->Unit(benchmark::kMillisecond);
