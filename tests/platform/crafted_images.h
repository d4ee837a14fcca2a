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
inline Bytes deflated(const Bytes& raw) {
    Bytes packed(compressBound(uLong(raw.size())));
    uLongf n = uLongf(packed.size());
    compress2(packed.data(), &n, raw.data(), uLong(raw.size()), 9);
    packed.resize(n);
    return packed;
}

// A w x h RGB PNG whose one data chunk holds `idat` as it is, with a right checksum: every
// chunk checks out, whether or not its data inflates to the picture. `extra_count` chunks of
// `extra_type` come before the data.
inline Bytes png_with_data(uint32_t w, uint32_t h, const Bytes& idat, const char* extra_type = nullptr,
                           const Bytes& extra = {}, int extra_count = 0) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    for (int i = 0; i < extra_count; i++) put_chunk(out, extra_type, extra);
    put_chunk(out, "IDAT", idat);
    put_chunk(out, "IEND", {});
    return out;
}
// The raw rows of a black w x h RGB picture (each led by filter byte 0), `rows` of them.
inline Bytes black_rows(uint32_t w, uint32_t rows) { return Bytes(size_t(rows) * (1 + 3 * size_t(w)), 0); }

// A PNG whose header declares w x h RGB over a few hundred bytes of compressed zeros: a
// decompression bomb when the sides are large.
inline Bytes png_claiming(uint32_t w, uint32_t h) { return png_with_data(w, h, deflated(Bytes(1 << 16, 0))); }

// A whole w x h black PNG carrying `chunks` zTXt chunks of `inflated` bytes each (compressed to
// about a thousandth of that) before its picture data: the text bomb, when the decoder inflates
// text it has no use for.
inline Bytes png_with_text_bomb(uint32_t w, uint32_t h, int chunks, size_t inflated) {
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};   // keyword, then deflate
    const Bytes packed = deflated(Bytes(inflated, 'A'));
    text.insert(text.end(), packed.begin(), packed.end());
    return png_with_data(w, h, deflated(black_rows(w, h)), "zTXt", text, chunks);
}

constexpr int kStandardProgression = -1;   // jpeg_bytes: libjpeg's own progressive scan script

// A w x h JPEG of a colour ramp: baseline when scans is 0; progressive with `scans` scans when
// scans > 0 (the DC, then each AC band of each colour in its own scan); progressive by libjpeg's
// standard script when scans is kStandardProgression.
// (cmyk: four components, Adobe CMYK, which the sheets' RGB decoding cannot take)
inline Bytes jpeg_bytes(int w, int h, int scans = 0, bool cmyk = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    const int components = cmyk ? 4 : 3;
    c.input_components = components;
    c.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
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
    std::vector<uint8_t> row((size_t)w * components);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; x++) {
            uint8_t* px = &row[size_t(x) * components];
            px[0] = uint8_t(x * 7);
            px[1] = uint8_t(c.next_scanline * 5);
            px[2] = 200;
            if (cmyk) px[3] = 40;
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
