// The software renderer's shortcuts (opaque cells copied, see-through borders skipped, turned
// and scaled cells cached, cells blended and added in memory four pixels at a time, state set
// only when it changes)
// must draw exactly what SDL draws when asked plainly. The reference here is SDL itself: the
// same pixels as a texture of a second software renderer, drawn with plain SDL calls.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/platform_fixtures.h"
#include "platform/platform_internal.h"

using namespace platform_test;

namespace {

constexpr int kSheetW = 96, kSheetH = 64;

// A sheet with every kind of cell: random colours whose alpha is 0, 255 or anything (with a
// see-through border around everything), a fully opaque block and a fully blank block.
std::vector<Rgba> test_sheet(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Rgba> px((size_t)kSheetW * kSheetH);
    for (int y = 0; y < kSheetH; y++)
        for (int x = 0; x < kSheetW; x++) {
            Rgba& p = px[(size_t)y * kSheetW + x];
            p = Rgba{(uint8_t)rng(), (uint8_t)rng(), (uint8_t)rng(), 0};
            const int kind = (int)(rng() % 3);
            p.a = kind == 0 ? 0 : kind == 1 ? 255 : (uint8_t)rng();
            if (x < 4 || y < 3 || x >= 60) p.a = 0;          // see-through borders
            if (x >= 40 && x < 60 && y >= 40) p.a = 255;     // an opaque block
        }
    return px;
}

// SDL drawing the same things the plain way, into a picture of its own.
struct Reference {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(picture);
    SDL_Texture* sheet = nullptr;
    SDL_Texture* background = nullptr;

    SDL_Texture* texture(const std::vector<Rgba>& px, int w, int h) {
        std::vector<uint32_t> argb(px.size());
        for (size_t i = 0; i < px.size(); i++)
            argb[i] = (uint32_t)px[i].a << 24 | (uint32_t)px[i].r << 16 | (uint32_t)px[i].g << 8 | px[i].b;
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        return t;
    }
    void blend(SDL_Texture* t, int mode, int amount, int transparent) {
        SDL_SetTextureBlendMode(t, mode == BLEND_ADD     ? SDL_BLENDMODE_ADD
                                   : mode == BLEND_ALPHA ? SDL_BLENDMODE_BLEND
                                   : transparent         ? SDL_BLENDMODE_BLEND
                                                         : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(t, mode == BLEND_OPAQUE ? 255 : (Uint8)amount);
    }
    ~Reference() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(picture);
    }
};

struct Draw {
    SDL_Rect cell;
    int mode, amount, transparent;
    int x, y;
    double scale, angle;   // scale 0: draw_image
    int mirror;
    const char* what;
};

const Draw kDraws[] = {
    {{0, 0, 40, 30}, BLEND_OPAQUE, 255, 1, 17, 23, 0, 0, 0, "plain, see-through border"},
    {{40, 40, 20, 24}, BLEND_OPAQUE, 255, 1, 300, 200, 0, 0, 0, "opaque block"},
    {{36, 36, 24, 28}, BLEND_OPAQUE, 255, 1, 301, 240, 0, 0, 0, "partly opaque"},
    {{64, 32, 32, 32}, BLEND_OPAQUE, 255, 1, 400, 100, 0, 0, 0, "blank block"},
    {{0, 0, 40, 30}, BLEND_OPAQUE, 255, 0, 500, 400, 0, 0, 0, "black drawn too"},
    {{0, 0, 40, 30}, BLEND_ALPHA, 100, 1, 630, 470, 0, 0, 0, "translucent, past the corner"},
    {{0, 0, 40, 30}, BLEND_ADD, 255, 1, -20, -11, 0, 0, 0, "additive, past the corner"},
    {{5, 4, 33, 27}, BLEND_ADD, 255, 1, 320, 240, 1.83, 0, 0, "additive, scaled"},
    {{5, 4, 33, 27}, BLEND_ADD, 255, 1, 100, 300, 1.0, 1.7, 1, "additive, turned and mirrored"},
    {{5, 4, 33, 27}, BLEND_ADD, 140, 1, 200, 300, 0.5, 4.0, 0, "additive at part strength"},
    {{5, 4, 33, 27}, BLEND_OPAQUE, 255, 1, 2, 470, 2.5, 0.9, 0, "turned and scaled, past the edge"},
    {{5, 4, 33, 27}, BLEND_OPAQUE, 255, 1, 250, 150, 1.0, 0, 1, "mirrored"},
    {{5, 4, 33, 27}, BLEND_ALPHA, 200, 1, 450, 330, 0.75, 5.5, 0, "translucent, turned"},
    {{5, 4, 33, 27}, BLEND_OPAQUE, 255, 0, 560, 60, 1.5, 2.2, 0, "turned with black"},
    {{5, 4, 33, 27}, BLEND_OPAQUE, 255, 1, 77, 88, 1.0, 0, 0, "centred at scale 1"},
    {{0, 0, 60, 60}, BLEND_OPAQUE, 255, 1, 320, 240, 3.0, 0, 0, "scaled only"},
    {{1, 0, 39, 30}, BLEND_ALPHA, 255, 1, 101, 51, 0, 0, 0, "translucent mode at full strength"},
    {{0, 1, 37, 29}, BLEND_ADD, 90, 1, 203, 61, 0, 0, 0, "additive at part strength, unturned"},
    {{0, 0, 40, 30}, BLEND_ALPHA, 0, 1, 303, 63, 0, 0, 0, "translucent at no strength"},
    {{5, 4, 33, 27}, BLEND_ALPHA, 255, 0, 405, 65, 1.0, 0.7, 0, "translucent mode turned, black too"},
    {{5, 4, 33, 27}, BLEND_ADD, 60, 1, 505, 165, 1.6, 0, 0, "additive at part strength, scaled"},
};

class PlatformDrawShortcuts : public HeadlessKit {
protected:
    Reference ref;
    int background = 0;

    void SetUp() override {
        HeadlessKit::SetUp();
        // An opaque, noisy background so every blend shows.
        std::vector<Rgba> px = test_sheet(7);
        for (Rgba& p : px) p.a = 255;
        write_png(dir.file("back.png"), kSheetW, kSheetH, px, true);
        background = load_image(dir.file("back.png").c_str());
        ref.background = ref.texture(px, kSheetW, kSheetH);
    }

    void draw_background() {
        set_blend_mode(BLEND_OPAQUE, 255);
        SDL_SetTextureBlendMode(ref.background, SDL_BLENDMODE_NONE);
        for (int y = 0; y < 480; y += kSheetH)
            for (int x = 0; x < 640; x += kSheetW) {
                draw_image(x, y, background, 0);
                SDL_Rect at{x, y, kSheetW, kSheetH};
                SDL_RenderCopy(ref.renderer, ref.background, nullptr, &at);
            }
    }

    void draw_both(const Draw& d, int sheet) {
        int cell = cut_image(d.cell.x, d.cell.y, d.cell.w, d.cell.h, sheet);
        set_blend_mode(d.mode, d.amount);
        ref.blend(ref.sheet, d.mode, d.amount, d.transparent);
        if (d.scale == 0) {
            draw_image(d.x, d.y, cell, d.transparent);
            SDL_Rect at{d.x, d.y, d.cell.w, d.cell.h};
            SDL_RenderCopy(ref.renderer, ref.sheet, &d.cell, &at);
        } else {
            draw_image_rotated(d.x, d.y, d.scale, d.angle, cell, d.transparent, d.mirror);
            float w = (float)(d.cell.w * d.scale), h = (float)(d.cell.h * d.scale);
            SDL_FRect at{(float)d.x - w / 2, (float)d.y - h / 2, w, h};
            SDL_RenderCopyExF(ref.renderer, ref.sheet, &d.cell, &at, d.angle * 180.0 / M_PI, nullptr,
                              d.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        free_handle(cell);
        set_blend_mode(BLEND_OPAQUE, 255);
    }

    // Pixels whose colour differs between the game's picture, as it is shown, and SDL's.
    int differing_pixels() {
        platform::finish_clearing_picture();
        SDL_Surface* ours = platform::kit().surface;
        SDL_RenderFlush(platform::kit().renderer);
        SDL_RenderFlush(ref.renderer);
        int differ = 0;
        for (int y = 0; y < 480; y++) {
            auto* a = (const uint32_t*)((const uint8_t*)ours->pixels + (size_t)y * ours->pitch);
            auto* b = (const uint32_t*)((const uint8_t*)ref.picture->pixels + (size_t)y * ref.picture->pitch);
            for (int x = 0; x < 640; x++) differ += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
        }
        return differ;
    }

    int load_sheet_pair(const std::vector<Rgba>& px, const std::string& name) {
        write_png(dir.file(name), kSheetW, kSheetH, px, true);
        if (ref.sheet) SDL_DestroyTexture(ref.sheet);
        ref.sheet = ref.texture(px, kSheetW, kSheetH);
        return load_image(dir.file(name).c_str());
    }
};

}  // namespace

// Each kind of draw alone, drawn twice (the second time from the cache), then all of them at
// once: every pixel as SDL draws it.
TEST_F(PlatformDrawShortcuts, DrawExactlyWhatSdlDraws) {
    int sheet = load_sheet_pair(test_sheet(1), "sheet.png");
    for (const Draw& d : kDraws) {
        for (int pass = 0; pass < 2; pass++) {
            draw_background();
            draw_both(d, sheet);
            EXPECT_EQ(differing_pixels(), 0) << d.what << (pass ? " (cached)" : "");
        }
    }
    draw_background();
    for (const Draw& d : kDraws) draw_both(d, sheet);
    EXPECT_EQ(differing_pixels(), 0) << "all together";
}

// A frame drawn on a cleared picture, over what the last frame left: wherever no draw reaches
// the picture is black, and every draw lands on that black, as after SDL's own clear. (The
// clear is put off block by block: a copy covering whole blocks skips them, the rest of a block
// it touches is cleared first, and SDL's boxes see every block cleared.)
TEST_F(PlatformDrawShortcuts, FrameOnAClearedPictureIsDrawnOnBlack) {
    int sheet = load_sheet_pair(test_sheet(3), "sheet.png");
    const Draw large{{0, 0, kSheetW, kSheetH}, BLEND_OPAQUE, 255, 0, 37, 45, 0, 0, 0, "copy over whole blocks"};
    const Draw over{{0, 0, 40, 30}, BLEND_ALPHA, 100, 1, 110, 90, 0, 0, 0, "translucent across its edge"};
    const Draw small{{40, 40, 20, 24}, BLEND_OPAQUE, 255, 1, 300, 200, 0, 0, 0, "copy inside one block"};
    const Draw added{{5, 4, 33, 27}, BLEND_ADD, 255, 1, 60, 70, 1.0, 1.7, 0, "added, turned"};
    struct Frame {
        std::vector<Draw> draws;
        bool box_first;   // a translucent box (drawn by SDL) before the draws
        const char* what;
    } frames[] = {
        {{}, false, "nothing drawn"},
        {{small}, false, "one small copy"},
        {{large, over}, false, "a large copy, a blend across its edge"},
        {{large, added, small}, true, "a box first, then copies and an addition"},
    };
    for (const Frame& f : frames) {
        draw_background();   // what the last frame left
        clear_screen();
        SDL_SetRenderDrawBlendMode(ref.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ref.renderer, 0, 0, 0, 255);
        SDL_RenderClear(ref.renderer);
        if (f.box_first) {
            set_blend_mode(BLEND_ALPHA, 120);
            draw_box(20, 30, 200, 150, make_color(200, 60, 90), 1);
            SDL_SetRenderDrawBlendMode(ref.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(ref.renderer, 200, 60, 90, 120);
            const SDL_Rect box{20, 30, 181, 121};
            SDL_RenderFillRect(ref.renderer, &box);
        }
        for (const Draw& d : f.draws) draw_both(d, sheet);
        EXPECT_EQ(differing_pixels(), 0) << f.what;
    }
}

// A sheet freed and another loaded in its place (its texture may well reuse the same memory)
// never shows the old sheet's cached cells.
TEST_F(PlatformDrawShortcuts, FreedSheetLeavesNoCachedCells) {
    const Draw added{{5, 4, 33, 27}, BLEND_ADD, 255, 1, 320, 240, 1.5, 0.7, 0, "added"};
    const Draw blended{{5, 4, 33, 27}, BLEND_OPAQUE, 255, 1, 120, 240, 1.5, 0.7, 0, "blended"};
    for (unsigned seed = 1; seed <= 3; seed++) {
        int sheet = load_sheet_pair(test_sheet(seed), "sheet" + std::to_string(seed) + ".png");
        draw_background();
        draw_both(added, sheet);
        draw_both(blended, sheet);
        EXPECT_EQ(differing_pixels(), 0) << "sheet " << seed;
        free_handle(sheet);
    }
}

// Many distinct turns fill the cache past its budget; the oldest go, and come back right.
TEST_F(PlatformDrawShortcuts, CacheStaysWithinItsBudget) {
    int sheet = load_sheet_pair(test_sheet(2), "sheet.png");
    int cell = cut_image(0, 0, 60, 60, sheet);
    set_blend_mode(BLEND_OPAQUE, 255);
    for (int i = 0; i < 150; i++) draw_image_rotated(320, 240, 3.0 + i / 1000.0, i * 0.001, cell);
    EXPECT_LE(platform::cached_cell_pixels(), 4L << 20);
    EXPECT_GT(platform::cached_cell_pixels(), 3L << 20) << "the cache was filled";
    free_handle(cell);
    const Draw first{{0, 0, 60, 60}, BLEND_OPAQUE, 255, 1, 320, 240, 3.0 + 1 / 1000.0, 0.001, 0, "evicted long ago"};
    draw_background();
    draw_both(first, sheet);
    EXPECT_EQ(differing_pixels(), 0);
}

// Only an OpenGL that runs on the CPU sends the game to SDL's software renderer.
TEST(PlatformRendererChoice, SoftwareGlIsToldByItsName) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa OffScreen / swrast", true},
        {"Software Rasterizer", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::is_software_gl(c.name), c.software) << c.name;
}
