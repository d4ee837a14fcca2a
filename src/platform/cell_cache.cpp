// Turned and scaled cells for SDL's software renderer.
//
// SDL turns a cell on the CPU by copying it into a fresh surface, scaling, rotating into another
// fresh surface and blending the result: on every draw. The game turns the same few cells by
// the same few angles over and over (a shot keeps its heading, an explosion runs through its
// sizes), so each distinct draw is turned once, by SDL itself into a texture, read back and
// kept; later draws put the kept pixels into the picture as SDL would have blended or added the
// turned cell (picture_blend.cpp), without the work or the memory churn.
//
// Additive draws at full strength (the explosions) are most of a busy frame's pixels: for those
// the cache keeps the turned cell's colours already multiplied by their alpha (what SDL's
// additive blend adds), so they are simply added.
//
// Only the part of a cell with pixels that show is kept and drawn: a blend or an addition leaves
// the picture as it was under fully transparent pixels. Least recently used cells make room
// when the cache holds its budget.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/platform_internal.h"

namespace {

constexpr long kBudgetPixels = 4L << 20;         // 16 MB of cached cells at most
constexpr long kLargestEntryPixels = 512 * 512;  // larger draws are rare: SDL turns them itself
constexpr int kMargin = 3;                       // pixels around the turned cell's bounding box

struct Key {
    SDL_Texture* sheet;
    SDL_Rect src;
    float w, h;        // the drawn size
    double angle;      // degrees
    bool mirror;
    bool summed;       // kept as colours times alpha, for additive draws at full strength
    bool operator==(const Key& o) const {
        return sheet == o.sheet && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
               w == o.w && h == o.h && angle == o.angle && mirror == o.mirror && summed == o.summed;
    }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t words[5];
        words[0] = (uint64_t)(uintptr_t)k.sheet;
        words[1] = (uint64_t)(uint32_t)k.src.x << 32 | (uint32_t)k.src.y;
        words[2] = (uint64_t)(uint32_t)k.src.w << 32 | (uint32_t)k.src.h;
        uint32_t fw, fh;
        std::memcpy(&fw, &k.w, 4);
        std::memcpy(&fh, &k.h, 4);
        words[3] = (uint64_t)fw << 32 | fh;
        std::memcpy(&words[4], &k.angle, 8);
        uint64_t h = (k.mirror ? 0x9E3779B97F4A7C15ull : 0) ^ (k.summed ? 0xC2B2AE3D27D4EB4Full : 0);
        for (uint64_t w : words) h = (h ^ w) * 0x100000001B3ull + (h >> 29);
        return (size_t)h;
    }
};

struct Entry {
    Key key{};
    bool used = false;
    std::vector<uint32_t> pixels;     // the shown part (colours times alpha when summed)
    int w = 0, h = 0;                 // the turned cell's size, margin included
    int ox = 0, oy = 0;               // where the drawn rectangle's corner sits in it
    SDL_Rect shown{};                 // the part with pixels that show (w = 0: none)
    int newer = -1, older = -1;       // the recency list
    long size() const { return (long)pixels.size(); }
};

struct Cache {
    std::vector<Entry> entries;
    std::vector<int> free_slots;
    std::unordered_map<Key, int, KeyHash> index;
    int newest = -1, oldest = -1;
    long pixels = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

void unlink(Cache& c, int i) {
    Entry& e = c.entries[(size_t)i];
    if (e.newer >= 0) c.entries[(size_t)e.newer].older = e.older; else c.newest = e.older;
    if (e.older >= 0) c.entries[(size_t)e.older].newer = e.newer; else c.oldest = e.newer;
    e.newer = e.older = -1;
}

void link_newest(Cache& c, int i) {
    Entry& e = c.entries[(size_t)i];
    e.older = c.newest;
    e.newer = -1;
    if (c.newest >= 0) c.entries[(size_t)c.newest].newer = i;
    c.newest = i;
    if (c.oldest < 0) c.oldest = i;
}

void remove_entry(Cache& c, int i) {
    Entry& e = c.entries[(size_t)i];
    unlink(c, i);
    c.index.erase(e.key);
    c.pixels -= e.size();
    e = Entry{};
    c.free_slots.push_back(i);
}

// Reads the render target (w x h) back and keeps the part with pixels that show; summed entries
// keep that part's colours times alpha, as SDL's additive blend computes them. False when SDL
// cannot read it back.
bool read_back(Entry& e) {
    static std::vector<uint32_t> pixels;   // kept: a miss reads back without allocating
    pixels.resize((size_t)e.w * e.h);
    SDL_Renderer* r = platform::kit().renderer;
    if (SDL_RenderReadPixels(r, nullptr, platform::kPixelFormat, pixels.data(), e.w * 4) != 0) return false;
    int x0 = e.w, y0 = e.h, x1 = -1, y1 = -1;
    for (int y = 0; y < e.h; y++)
        for (int x = 0; x < e.w; x++)
            if (pixels[(size_t)y * e.w + x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    e.shown = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    e.pixels.resize((size_t)e.shown.w * e.shown.h);
    for (int y = 0; y < e.shown.h; y++)
        for (int x = 0; x < e.shown.w; x++) {
            const uint32_t p = pixels[(size_t)(e.shown.y + y) * e.w + e.shown.x + x], a = p >> 24;
            if (!e.key.summed) {
                e.pixels[(size_t)y * e.shown.w + x] = p;
                continue;
            }
            const uint32_t r8 = (p >> 16 & 255) * a / 255, g8 = (p >> 8 & 255) * a / 255, b8 = (p & 255) * a / 255;
            e.pixels[(size_t)y * e.shown.w + x] = r8 << 16 | g8 << 8 | b8;   // alpha 0: the picture keeps its own
        }
    return true;
}

// Turns the cell, exactly as SDL would draw it at a whole-pixel corner, into a texture.
bool fill_entry(Entry& e, SDL_Texture* sheet, platform::TextureState& sheet_state) {
    auto& k = platform::kit();
    const double radians = e.key.angle * M_PI / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const int dw = (int)e.key.w, dh = (int)e.key.h;
    e.w = std::max((int)std::ceil(e.key.w * c + e.key.h * s), dw) + 2 * kMargin;
    e.h = std::max((int)std::ceil(e.key.w * s + e.key.h * c), dh) + 2 * kMargin;
    e.ox = (e.w - dw) / 2;
    e.oy = (e.h - dh) / 2;
    if ((long)e.w * e.h > kLargestEntryPixels) return false;
    SDL_Texture* turned = SDL_CreateTexture(k.renderer, platform::kPixelFormat, SDL_TEXTUREACCESS_TARGET, e.w, e.h);
    if (!turned) return false;
    SDL_Texture* was = SDL_GetRenderTarget(k.renderer);
    bool ok = SDL_SetRenderTarget(k.renderer, turned) == 0;
    if (ok) {
        platform::set_draw_state(SDL_BLENDMODE_NONE, 0);   // fully see-through
        SDL_RenderClear(k.renderer);
        // Copied, not blended: the texture keeps the cell's own colours and alpha, and the draw
        // that uses them blends them as SDL would have blended the turned cell.
        platform::set_texture_state(sheet, sheet_state, SDL_BLENDMODE_NONE, 255);
        SDL_FRect at{(float)e.ox, (float)e.oy, e.key.w, e.key.h};
        ok = SDL_RenderCopyExF(k.renderer, sheet, &e.key.src, &at, e.key.angle, nullptr,
                               e.key.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
        ok = ok && read_back(e);
    }
    SDL_SetRenderTarget(k.renderer, was);
    SDL_DestroyTexture(turned);
    return ok;
}

// The entry for a draw, turned now if it is not cached yet; nullptr when it is not cacheable.
Entry* find_or_fill(const Key& key, SDL_Texture* sheet, platform::TextureState& sheet_state) {
    Cache& c = cache();
    auto found = c.index.find(key);
    int i;
    if (found != c.index.end()) {
        i = found->second;
        unlink(c, i);
    } else {
        Entry fresh;
        fresh.key = key;
        if (!fill_entry(fresh, sheet, sheet_state)) return nullptr;
        fresh.used = true;
        while (c.oldest >= 0 && c.pixels + fresh.size() > kBudgetPixels) remove_entry(c, c.oldest);
        if (c.free_slots.empty()) {
            c.entries.emplace_back();
            c.free_slots.push_back((int)c.entries.size() - 1);
        }
        i = c.free_slots.back();
        c.free_slots.pop_back();
        c.pixels += fresh.size();
        c.entries[(size_t)i] = std::move(fresh);
        c.index.emplace(key, i);
    }
    link_newest(c, i);
    return &c.entries[(size_t)i];
}

}  // namespace

namespace platform {

bool put_turned_cell(SDL_Texture* sheet, TextureState& sheet_state, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, bool mirror, PictureOp op, int amount) {
    if (!kit().surface) return false;
    const bool summed = op == PictureOp::ADD && amount >= 255;
    Entry* e = find_or_fill(Key{sheet, src, dst.w, dst.h, angle, mirror, summed}, sheet, sheet_state);
    if (!e) return false;
    // SDL places the drawn rectangle's corner at the whole pixels of dst's corner (truncated).
    put_into_picture(e->pixels.data(), e->shown.w, e->shown.w, e->shown.h, (int)dst.x - e->ox + e->shown.x,
                     (int)dst.y - e->oy + e->shown.y, summed ? PictureOp::ADD_SUM : op, amount);
    return true;
}

void forget_cached_cells(SDL_Texture* sheet) {
    Cache& c = cache();
    for (size_t i = 0; i < c.entries.size(); i++)
        if (c.entries[i].used && c.entries[i].key.sheet == sheet) remove_entry(c, (int)i);
}

long cached_cell_pixels() { return cache().pixels; }

void clear_cell_cache() {
    Cache& c = cache();
    c = Cache{};
}

}  // namespace platform
