/*
 * Makes small picture and sound files for the tests and reads pictures and bytes back. The picture
 * writers push a row-by-row pixel vector through libpng or libjpeg straight to a path, while the
 * WAV and Ogg builders assemble their bytes in memory and return them, ready for write_bytes.
 * Pixel vectors passed in must hold at least w * h entries, as nothing here checks their size.
 */
#include "platform/platform_fixtures.h"

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <jpeglib.h>

namespace platform_test {

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A failed open ends only this function, since ASSERT_NE merely returns from it; the calling test
// carries on with the failure recorded.
void write_png(const std::string& path, int w, int h, const std::vector<Rgba>& pixels, bool alpha, bool interlaced) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // For Adam7 this is 7, and libpng wants the full rows again on each pass, picking out the
    // pixels that pass needs itself.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    int n = alpha ? 4 : 3;
    std::vector<uint8_t> row((size_t)w * n);
    for (int pass = 0; pass < passes; pass++)
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                const Rgba& p = pixels[(size_t)y * w + x];
                uint8_t c[4] = {p.r, p.g, p.b, p.a};
                // With n at 3 the copy stops before the alpha byte.
                std::memcpy(&row[(size_t)x * n], c, n);
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Alpha is dropped, and JPEG stays lossy even at quality 100, so pixels read back may differ
// slightly.
void write_jpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Must follow jpeg_set_defaults, which would put the default quality back.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; x++) {
            const Rgba& p = pixels[(size_t)c.next_scanline * w + x];
            row[x * 3] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// w and h are already set when the pixel data itself fails to decode, so trust them only on true.
bool read_png(const std::string& path, int& w, int& h, std::vector<Rgba>& pixels) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // libpng converts whatever the file holds to four bytes a pixel, with alpha 255 where it has
    // none; Rgba must therefore be exactly r, g, b, a bytes.
    img.format = PNG_FORMAT_RGBA;
    w = (int)img.width;
    h = (int)img.height;
    pixels.assign((size_t)w * h, Rgba{});
    return png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr) != 0;
}

// Low byte first, as both RIFF and Ogg store numbers.
static void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; i++) v.push_back((uint8_t)(x >> (8 * i)));
}
static void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}

std::vector<uint8_t> wav_bytes(int ms, int rate, int channels, int bits) {
    uint32_t block = (uint32_t)channels * bits / 8;
    // Widened to 64 bits before multiplying, then cut to whole frames: 1000 ms at 22050 Hz, stereo
    // 16-bit, gives 22050 * 4 = 88200 bytes.
    uint32_t data = (uint32_t)((uint64_t)rate * ms / 1000) * block;
    std::vector<uint8_t> v{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    put32(v, 36 + data);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);
    put16(v, (uint16_t)channels);
    put32(v, (uint32_t)rate);
    put32(v, (uint32_t)rate * block);
    put16(v, (uint16_t)block);
    put16(v, (uint16_t)bits);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, data);
    // Silence is the midpoint 128 for unsigned 8-bit samples and 0 for signed wider ones.
    v.insert(v.end(), data, (uint8_t)(bits == 8 ? 128 : 0));
    return v;
}

static void ogg_page(std::vector<uint8_t>& v, uint64_t granule, uint32_t seq, const std::vector<uint8_t>& packet) {
    v.insert(v.end(), {'O', 'g', 'g', 'S', 0, (uint8_t)(seq == 0 ? 2 : 4)});
    put32(v, (uint32_t)granule);
    put32(v, (uint32_t)(granule >> 32));
    put32(v, 0x5A5A);   // stream serial
    put32(v, seq);
    put32(v, 0);        // checksum (not checked by the length reader)
    v.push_back(1);
    // A single lacing value describes the packet, so it must stay under 255 bytes.
    v.push_back((uint8_t)packet.size());
    v.insert(v.end(), packet.begin(), packet.end());
}

std::vector<uint8_t> ogg_bytes(int ms, int rate) {
    std::vector<uint8_t> ident{1, 'v', 'o', 'r', 'b', 'i', 's'};
    put32(ident, 0);
    ident.push_back(2);
    put32(ident, (uint32_t)rate);
    ident.insert(ident.end(), 13, 0);
    std::vector<uint8_t> v;
    ogg_page(v, 0, 0, ident);
    ogg_page(v, (uint64_t)rate * ms / 1000 / 2, 1, std::vector<uint8_t>(40, 0x11));
    // The last page's granule position carries the length in samples: 2000 ms at 44100 Hz gives
    // 88200, after 44100 on the page before. The packet bodies are filler, not audio.
    ogg_page(v, (uint64_t)rate * ms / 1000, 2, std::vector<uint8_t>(40, 0x22));
    return v;
}

}  // namespace platform_test
