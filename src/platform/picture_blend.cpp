// Cells put into the picture in memory (SDL's software renderer), with exactly the arithmetic
// SDL's own blitters use, so a frame is the same to the last bit either way:
//   - a plain blend (no alpha modulation) is SDL's per-pixel alpha blitter:
//       c = (s * a >> 8) + (d * (255 - a) >> 8), alpha 0 keeps the picture, 255 copies;
//   - a blend or addition at part strength is SDL's general blitter: the alpha is scaled first
//       (A = a * amount / 255), the colour taken times A / 255, then blended (+ d * (255 - A) / 255)
//       or added with saturation;
//   - a sum is a cell already multiplied by its alpha, added with saturation.
// SDL does these a pixel at a time; here four pixels go at once, and runs of fully see-through
// or fully opaque pixels (most of a sprite) are skipped or copied whole.
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/platform_internal.h"

namespace {

inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }   // exact for x <= 65025

// ---- One pixel at a time (the tail of a row, and machines without SSE2) ----

inline uint32_t blend_pixel(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = s >> shift & 255, dc = d >> shift & 255;
        const uint32_t weight = shift == 24 ? 255 : a;   // the alpha byte takes a * 255
        out |= ((sc * weight >> 8) + (dc * (255 - a) >> 8)) << shift;
    }
    return out;
}

inline uint32_t blend_pixel_part(uint32_t d, uint32_t s, uint32_t amount) {
    const uint32_t a = div255((s >> 24) * amount);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = shift == 24 ? 255 : s >> shift & 255, dc = d >> shift & 255;
        out |= (div255(sc * a) + div255(dc * (255 - a))) << shift;
    }
    return out;
}

inline uint32_t add_pixel_part(uint32_t d, uint32_t s, uint32_t amount) {
    const uint32_t a = div255((s >> 24) * amount);
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(div255((s >> shift & 255) * a) + (d >> shift & 255), 255u) << shift;
    return out;
}

inline uint32_t add_sum_pixel(uint32_t d, uint32_t s) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) out |= std::min((d >> shift & 255) + (s >> shift & 255), 255u) << shift;
    return out;
}

#ifdef __SSE2__

// Four pixels' alphas, each repeated into its pixel's four 16-bit lanes, two pixels a vector.
struct Alphas {
    __m128i lo, hi;
};

inline Alphas spread(__m128i a32) {
    const __m128i pairs = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}

inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// The 16-bit lanes that hold a pixel's alpha byte (B, G, R, A in memory).
inline __m128i alpha_lanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }

inline __m128i blend4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
    const __m128i a32 = _mm_srli_epi32(s, 24);
    const Alphas a = spread(a32);
    const __m128i lanes = alpha_lanes();
    auto half = [&](__m128i sc, __m128i dc, __m128i al) {
        const __m128i weight = _mm_or_si128(_mm_andnot_si128(lanes, al), _mm_and_si128(lanes, ff));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sc, weight), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dc, _mm_sub_epi16(ff, al)), 8));
    };
    __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), a.lo),
                                 half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), a.hi));
    const __m128i opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255)), clear = _mm_cmpeq_epi32(a32, zero);
    r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
}

// The cell's alpha scaled by `amount`, and its colours times that alpha (the alpha byte's lane
// becomes the scaled alpha itself when `keep_alpha`, else 0).
struct Scaled {
    Alphas a;
    __m128i lo, hi;
};

inline Scaled scale4(__m128i s, __m128i amount, bool keep_alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a32 = _mm_srli_epi32(s, 24);
    Alphas a = spread(a32);
    a.lo = div255x8(_mm_mullo_epi16(a.lo, amount));
    a.hi = div255x8(_mm_mullo_epi16(a.hi, amount));
    const __m128i colours = keep_alpha ? _mm_or_si128(s, _mm_set1_epi32((int)0xFF000000u))
                                       : _mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF));
    return {a, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(colours, zero), a.lo)),
            div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(colours, zero), a.hi))};
}

inline __m128i blend4_part(__m128i d, __m128i s, __m128i amount) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
    const Scaled sc = scale4(s, amount, true);
    const __m128i lo = _mm_add_epi16(sc.lo, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(ff, sc.a.lo))));
    const __m128i hi = _mm_add_epi16(sc.hi, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(ff, sc.a.hi))));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i add4_part(__m128i d, __m128i s, __m128i amount) {
    const Scaled sc = scale4(s, amount, false);
    return _mm_adds_epu8(d, _mm_packus_epi16(sc.lo, sc.hi));
}

inline __m128i load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

#endif

void blend_row(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = load4(src + i), a32 = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xFFFF) continue;   // nothing shows
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, full)) == 0xFFFF) {          // all covers
            store4(dst + i, s);
            continue;
        }
        store4(dst + i, blend4(load4(dst + i), s));
    }
#endif
    for (; i < n; i++) dst[i] = blend_pixel(dst[i], src[i]);
}

void blend_row_part(uint32_t* dst, const uint32_t* src, int n, int amount) {
    int i = 0;
#ifdef __SSE2__
    const __m128i by = _mm_set1_epi16((short)amount), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i s = load4(src + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        store4(dst + i, blend4_part(load4(dst + i), s, by));
    }
#endif
    for (; i < n; i++) dst[i] = blend_pixel_part(dst[i], src[i], (uint32_t)amount);
}

void add_row_part(uint32_t* dst, const uint32_t* src, int n, int amount) {
    int i = 0;
#ifdef __SSE2__
    const __m128i by = _mm_set1_epi16((short)amount);
    for (; i + 4 <= n; i += 4) store4(dst + i, add4_part(load4(dst + i), load4(src + i), by));
#endif
    for (; i < n; i++) dst[i] = add_pixel_part(dst[i], src[i], (uint32_t)amount);
}

// dst = min(255, dst + src) for each colour byte (the source's alpha byte is 0).
void add_sum_row(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) store4(dst + i, _mm_adds_epu8(load4(dst + i), load4(src + i)));
#endif
    for (; i < n; i++) dst[i] = add_sum_pixel(dst[i], src[i]);
}

void put_row(uint32_t* dst, const uint32_t* src, int n, platform::PictureOp op, int amount) {
    switch (op) {
    case platform::PictureOp::COPY: std::memcpy(dst, src, (size_t)n * 4); break;
    case platform::PictureOp::BLEND:
        if (amount == 255)
            blend_row(dst, src, n);
        else
            blend_row_part(dst, src, n, amount);
        break;
    case platform::PictureOp::ADD: add_row_part(dst, src, n, amount); break;
    case platform::PictureOp::ADD_SUM: add_sum_row(dst, src, n); break;
    }
}

// ---- The clear, put off block by block ----

constexpr int kBlock = 32;
constexpr int kBlockColumns = 640 / kBlock, kBlockRows = 480 / kBlock;
static_assert(kBlockRows == sizeof(platform::Kit::uncleared) / sizeof(uint32_t), "one word per row of blocks");
constexpr uint32_t kClearColour = 0xFF000000u;   // what SDL's clear to opaque black writes

void clear_block(SDL_Surface* pic, int column, int row) {
    for (int y = row * kBlock; y < (row + 1) * kBlock; y++) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pic->pixels) + (size_t)y * pic->pitch);
        std::fill(out + column * kBlock, out + (column + 1) * kBlock, kClearColour);
    }
}

// Before a draw into [x0, x1) x [y0, y1): the blocks it touches that are still to be cleared are
// cleared, except those a copy covers whole (`covers`), which it overwrites anyway.
void clear_blocks_for(platform::Kit& k, int x0, int y0, int x1, int y1, bool covers) {
    if (!k.any_uncleared) return;
    for (int row = y0 / kBlock; row <= (y1 - 1) / kBlock; row++) {
        uint32_t& bits = k.uncleared[row];
        if (!bits) continue;
        const bool rows_inside = covers && y0 <= row * kBlock && (row + 1) * kBlock <= y1;
        for (int column = x0 / kBlock; column <= (x1 - 1) / kBlock; column++) {
            const uint32_t bit = 1u << column;
            if (!(bits & bit)) continue;
            if (!(rows_inside && x0 <= column * kBlock && (column + 1) * kBlock <= x1)) clear_block(k.surface, column, row);
            bits &= ~bit;
        }
    }
}

}  // namespace

namespace platform {

void clear_picture_later() {
    auto& k = kit();
    if (!k.surface) return;
    for (uint32_t& bits : k.uncleared) bits = (1u << kBlockColumns) - 1;
    k.any_uncleared = true;
}

void finish_clearing_picture() {
    auto& k = kit();
    if (!k.any_uncleared || !k.surface) return;
    SDL_RenderFlush(k.renderer);
    clear_blocks_for(k, 0, 0, k.surface->w, k.surface->h, false);
    k.any_uncleared = false;
}

void put_into_picture(const uint32_t* src, int pitch, int w, int h, int x, int y, PictureOp op, int amount) {
    auto& k = kit();
    SDL_Surface* pic = k.surface;
    if (!pic || !src || w <= 0 || h <= 0) return;
    if (op != PictureOp::COPY && amount <= 0) return;   // nothing of it shows
    const int x0 = std::max(x, 0), x1 = std::min(x + w, pic->w);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, pic->h);
    if (x0 >= x1 || y0 >= y1) return;
    SDL_RenderFlush(k.renderer);   // whatever SDL still holds goes under this
    clear_blocks_for(k, x0, y0, x1, y1, op == PictureOp::COPY);
    for (int row = y0; row < y1; row++) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pic->pixels) + (size_t)row * pic->pitch);
        put_row(out + x0, src + (size_t)(row - y) * pitch + (x0 - x), x1 - x0, op, std::min(amount, 255));
    }
}

}  // namespace platform
