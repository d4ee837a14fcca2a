// Decompression bombs against the sheet decoder: a PNG and a progressive JPEG whose headers
// declare 16384 x 16384 pixels over a few hundred bytes. Reports the time to refuse each and
// how far the peak resident memory rose for it (target: under 10 ms and under 10 MB). A real
// 2048 x 2048 JPEG decode is there for scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <zlib.h>
#include <unistd.h>

#include "platform/image_decode.h"

namespace {

using Bytes = std::vector<uint8_t>;

void chunk(Bytes& out, const char* type, const Bytes& body) {
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    uint32_t fields[2] = {uint32_t(body.size()), uint32_t(crc32(0, typed.data(), uInt(typed.size())))};
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(fields[0] >> s));
    out.insert(out.end(), typed.begin(), typed.end());
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(fields[1] >> s));
}

Bytes png_bomb() {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    chunk(out, "IHDR", {0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 2, 0, 0, 0});   // 16384 x 16384 RGB
    Bytes zeros(1 << 20), packed(compressBound(uLong(zeros.size())));
    uLongf n = uLongf(packed.size());
    compress2(packed.data(), &n, zeros.data(), uLong(zeros.size()), 9);
    packed.resize(n);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

// A w x h progressive JPEG (libjpeg's standard scan script).
Bytes progressive_jpeg(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3, 90);
    while (c.next_scanline < c.image_height) {
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// The same file with its frame header claiming 16384 x 16384.
Bytes jpeg_bomb() {
    Bytes j = progressive_jpeg(16, 16);
    for (size_t i = 2; i + 9 < j.size(); i++)
        if (j[i] == 0xFF && j[i + 1] == 0xC2) {
            j[i + 5] = 0x40, j[i + 6] = 0, j[i + 7] = 0x40, j[i + 8] = 0;
            break;
        }
    return j;
}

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
void BM_ProgressiveJpegBomb16384(benchmark::State& state) { decode_case(state, jpeg_bomb(), false); }
// The yardstick: a real picture near the largest sheet's size does show its memory.
void BM_ProgressiveJpeg2048x2048(benchmark::State& state) { decode_case(state, progressive_jpeg(2048, 2048), true); }

}  // namespace

BENCHMARK(BM_PngBomb16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressiveJpegBomb16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressiveJpeg2048x2048)->Unit(benchmark::kMillisecond);
