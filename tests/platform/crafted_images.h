// Image files made in memory for the decoder's tests and benchmarks: PNGs whose header claims
// any size over a few hundred bytes, JPEGs baseline or progressive, and a JPEG's frame header
// rewritten to claim other sides (decompression bombs).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>
#include <zlib.h>

namespace crafted {

using Bytes = std::vector<uint8_t>;

inline void put_be32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline void put_chunk(Bytes& out, const char* type, const Bytes& body) {
    put_be32(out, uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_be32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A PNG whose header declares w x h RGB over a few hundred bytes of compressed zeros: a
// decompression bomb when the sides are large.
inline Bytes png_claiming(uint32_t w, uint32_t h) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    Bytes zeros(1 << 16), packed(compressBound(uLong(zeros.size())));
    uLongf n = uLongf(packed.size());
    compress(packed.data(), &n, zeros.data(), uLong(zeros.size()));
    packed.resize(n);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

constexpr int kStandardProgression = -1;   // jpeg_bytes: libjpeg's own progressive scan script

// A w x h JPEG of a colour ramp: baseline when scans is 0; progressive with `scans` scans when
// scans > 0 (the DC, then each AC band of each colour in its own scan); progressive by libjpeg's
// standard script when scans is kStandardProgression.
inline Bytes jpeg_bytes(int w, int h, int scans = 0) {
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
    std::vector<jpeg_scan_info> script;
    if (scans == kStandardProgression) {
        jpeg_simple_progression(&c);
    } else if (scans > 0) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int k = 1; (int)script.size() < scans && k <= 63; k++)
            for (int comp = 0; comp < 3 && (int)script.size() < scans; comp++)
                script.push_back({1, {comp, 0, 0, 0}, k, k, 0, 0});
        c.scan_info = script.data();
        c.num_scans = (int)script.size();
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; x++) {
            row[x * 3] = uint8_t(x * 7);
            row[x * 3 + 1] = uint8_t(c.next_scanline * 5);
            row[x * 3 + 2] = 200;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// Rewrites the frame header's sides (the SOF0 or SOF2 marker) to w x h.
inline Bytes with_sides(Bytes jpeg, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < jpeg.size(); i++) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
            break;
        }
    }
    return jpeg;
}

}  // namespace crafted
