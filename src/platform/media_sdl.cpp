// The window and the 640 x 480 picture: start-up, drawing, the image handle table and
// screenshots. A real window scales the picture with its aspect kept; headless runs draw
// with SDL's software renderer into an offscreen surface and never touch a display.
#include "platform/media.h"

#include <cmath>
#include <vector>

#include "platform/image_decode.h"
#include "platform/platform_internal.h"

namespace platform {

Kit& kit() {
    static Kit k;
    return k;
}

int new_handle() {
    static int next = 1;
    return next++;
}

}  // namespace platform

using platform::kit;
using platform::kScreenH;
using platform::kScreenW;

// ---- Window and start-up -------------------------------------------------------------

void set_window_title(const char* text) {
    kit().title = text ? text : "";
    if (kit().window) SDL_SetWindowTitle(kit().window, kit().title.c_str());
}

void set_windowed(int on) { kit().windowed = on != 0; }

// The picture is always stretched to the window with its aspect kept.
void set_window_resizable(int on, int stretch) { kit().resizable = on != 0; }

int ask_yes_no(const char* text, const char* caption) {
    if (kit().headless) return 0;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, caption ? caption : "", text ? text : "",
                           SDL_arraysize(buttons), buttons, nullptr};
    int chosen = 0;
    // Without a window system the box cannot show; the game then starts windowed.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return 0;
    return chosen == 1 ? 1 : 0;
}

void show_message(const char* text, const char* caption) {
    if (kit().headless) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", text ? text : "", nullptr);
}

void set_headless(int on) {
    if (!kit().up) kit().headless = on != 0;
}

int is_headless() { return kit().headless ? 1 : 0; }

namespace {

int init_headless() {
    auto& k = kit();
    k.surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!k.surface) return -1;
    k.renderer = SDL_CreateSoftwareRenderer(k.surface);
    if (!k.renderer) {
        SDL_FreeSurface(k.surface);
        k.surface = nullptr;
        return -1;
    }
    return 0;
}

int init_window() {
    auto& k = kit();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return -1;
    k.sdl_subsystems = true;
    // Scale smoothly when the window is not a whole multiple of 640 x 480.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (k.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!k.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    k.fullscreen = !k.windowed;
    k.window = SDL_CreateWindow(k.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenW, kScreenH, flags);
    if (!k.window) return -1;
    // No vsync: the frame pacer keeps time.
    k.renderer = SDL_CreateRenderer(k.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!k.renderer) k.renderer = SDL_CreateRenderer(k.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!k.renderer) return -1;
    SDL_RenderSetLogicalSize(k.renderer, kScreenW, kScreenH);
    // The picture is drawn into its own 640 x 480 texture so screenshots and scaling see the
    // same pixels whatever the window size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    k.back = SDL_CreateTexture(k.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kScreenW, kScreenH);
    if (!k.back) return -1;
    SDL_SetTextureScaleMode(k.back, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(k.renderer, k.back);
    return 0;
}

}  // namespace

int kit_init() {
    auto& k = kit();
    if (k.up) return 0;
    platform::clock_reset();
    int r = k.headless ? init_headless() : init_window();
    if (r != 0) {
        k.up = true;   // let kit_end release whatever was made
        kit_end();
        return -1;
    }
    k.up = true;
    k.frames_presented = 0;
    k.blend_mode = BLEND_OPAQUE;
    k.blend_amount = 255;
    platform::events_open();
    platform::audio_open();
    clear_screen();
    return 0;
}

void kit_end() {
    auto& k = kit();
    if (!k.up) return;
    platform::audio_close();
    platform::events_close();
    platform::release_all_images();
    if (k.back) SDL_DestroyTexture(k.back);
    if (k.renderer) SDL_DestroyRenderer(k.renderer);
    if (k.window) SDL_DestroyWindow(k.window);
    if (k.surface) SDL_FreeSurface(k.surface);
    k.back = nullptr;
    k.renderer = nullptr;
    k.window = nullptr;
    k.surface = nullptr;
    if (k.sdl_subsystems) SDL_Quit();
    k.sdl_subsystems = false;
    k.frame_hook = nullptr;
    k.up = false;
}

int set_screen_mode(int width, int height, int bits, int hz) {
    if (!kit().up) return -1;
    // The picture is fixed at 640 x 480; the window scales it.
    return (width == kScreenW && height == kScreenH) ? 0 : -1;
}

void platform::toggle_fullscreen() {
    auto& k = kit();
    if (!k.window) return;
    bool want = !k.fullscreen;
    if (SDL_SetWindowFullscreen(k.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) k.fullscreen = want;
}

// ---- Images ---------------------------------------------------------------------------
// A handle is a rectangle of a shared texture; the texture goes when its last rectangle does.

namespace {

struct SharedTexture {
    SDL_Texture* texture = nullptr;
    int refs = 0;
    std::string file;   // loaded with drawing off: decoded when first drawn
};

struct ImageSlot {
    SharedTexture* pixels = nullptr;   // null = free
    SDL_Rect rect{};
};

// Index = handle (images and sounds share one numbering; 0 is never used). Handles are not
// reused, so a stale handle draws nothing.
std::vector<ImageSlot>& images() {
    static std::vector<ImageSlot> table(1);
    return table;
}

ImageSlot* image_slot(int handle) {
    auto& t = images();
    if (handle <= 0 || (size_t)handle >= t.size() || !t[handle].pixels) return nullptr;
    return &t[handle];
}

void drop_texture(SharedTexture* s) {
    if (--s->refs == 0) {
        if (s->texture) SDL_DestroyTexture(s->texture);
        delete s;
    }
}

int new_image_handle(SharedTexture* s, SDL_Rect rect) {
    auto& t = images();
    int h = platform::new_handle();
    if (t.size() <= (size_t)h) t.resize((size_t)h + 1);
    s->refs++;
    t[h] = ImageSlot{s, rect};
    return h;
}

}  // namespace

namespace platform {
void release_all_images() {
    auto& t = images();
    for (size_t h = 1; h < t.size(); h++)
        if (t[h].pixels) {
            drop_texture(t[h].pixels);
            t[h].pixels = nullptr;
        }
}
}  // namespace platform

namespace {

// Decodes a sheet into a texture; width and height, when given, are the size the sheet must have.
SDL_Texture* texture_from_file(const char* file, int want_w, int want_h, int* w, int* h) {
    std::vector<uint8_t> bytes;
    if (!platform::read_whole_file(file, bytes)) return nullptr;
    DecodedImage img;
    if (!decode_image(bytes.data(), bytes.size(), img, want_w, want_h)) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(kit().renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) return nullptr;
    if (SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    *w = img.width;
    *h = img.height;
    return tex;
}

// Drawing off: a handle with the header's size and no pixels yet (a header that disagrees with
// the expected size is refused here too).
int load_image_undecoded(const char* file, int want_w, int want_h) {
    int w = 0, h = 0;
    if (!platform::image_file_size(file, &w, &h)) return -1;
    if ((want_w > 0 && w != want_w) || (want_h > 0 && h != want_h)) return -1;
    return new_image_handle(new SharedTexture{nullptr, 0, file}, SDL_Rect{0, 0, w, h});
}

// The pixels of an image loaded with drawing off, decoded on its first draw (null if broken).
// Its header passed the size check at load; the decoder's own pixel cap still holds.
SDL_Texture* texture_of(ImageSlot* s) {
    SharedTexture* p = s->pixels;
    if (!p->texture && !p->file.empty()) {
        int w = 0, h = 0;
        p->texture = texture_from_file(p->file.c_str(), 0, 0, &w, &h);
        p->file.clear();
    }
    return p->texture;
}

}  // namespace

int load_image(const char* file, int kind, int width, int height) {
    auto& k = kit();
    if (!k.up || !k.renderer) return -1;
    if (!drawing_enabled()) return load_image_undecoded(file, width, height);
    int w = 0, h = 0;
    SDL_Texture* tex = texture_from_file(file, width, height, &w, &h);
    if (!tex) return -1;
    auto* shared = new SharedTexture{tex, 0, {}};
    return new_image_handle(shared, SDL_Rect{0, 0, w, h});
}

int load_image_grid(const char* file, int count, int cols, int rows, int w, int h, int* table, int kind) {
    int sheet = load_image(file, kind);
    for (int i = 0; table && i < count; i++) {
        bool in_grid = cols > 0 && i < cols * rows;
        table[i] = (sheet > 0 && in_grid) ? cut_image((i % cols) * w, (i / cols) * h, w, h, sheet) : -1;
    }
    return sheet;
}

int cut_image(int x, int y, int w, int h, int source) {
    ImageSlot* src = image_slot(source);
    if (!src || w <= 0 || h <= 0 || x < 0 || y < 0) return -1;
    if ((int64_t)x + w > src->rect.w || (int64_t)y + h > src->rect.h) return -1;
    SDL_Rect r{src->rect.x + x, src->rect.y + y, w, h};
    return new_image_handle(src->pixels, r);
}

void free_handle(int handle, int kind) {
    if (ImageSlot* s = image_slot(handle)) {
        drop_texture(s->pixels);
        s->pixels = nullptr;
        return;
    }
    platform::free_sound_handle(handle);
}

void free_all_images(int kind) { platform::release_all_images(); }

int image_width(int handle) {
    ImageSlot* s = image_slot(handle);
    return s ? s->rect.w : 0;
}

int image_height(int handle) {
    ImageSlot* s = image_slot(handle);
    return s ? s->rect.h : 0;
}

// ---- Drawing --------------------------------------------------------------------------

namespace {

SDL_BlendMode sdl_blend(int mode) {
    switch (mode) {
    case BLEND_ADD: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_BLEND;
    }
}

// The blend mode in force applies to every image draw; `transparent` 0 draws black too.
void prepare_texture(SDL_Texture* tex, int transparent) {
    auto& k = kit();
    if (k.blend_mode == BLEND_OPAQUE) {
        SDL_SetTextureBlendMode(tex, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetTextureBlendMode(tex, sdl_blend(k.blend_mode));
        SDL_SetTextureAlphaMod(tex, (Uint8)k.blend_amount);
    }
}

void prepare_color(uint32_t color) {
    auto& k = kit();
    Uint8 a = k.blend_mode == BLEND_OPAQUE ? 255 : (Uint8)k.blend_amount;
    SDL_SetRenderDrawBlendMode(k.renderer, k.blend_mode == BLEND_OPAQUE ? SDL_BLENDMODE_NONE : sdl_blend(k.blend_mode));
    SDL_SetRenderDrawColor(k.renderer, (color >> 16) & 255, (color >> 8) & 255, color & 255, a);
}

}  // namespace

void draw_image(int x, int y, int handle, int transparent) {
    if (!drawing_enabled()) return;
    ImageSlot* s = image_slot(handle);
    if (!s || !kit().renderer) return;
    SDL_Texture* tex = texture_of(s);
    if (!tex) return;
    prepare_texture(tex, transparent);
    SDL_Rect dst{x, y, s->rect.w, s->rect.h};
    SDL_RenderCopy(kit().renderer, tex, &s->rect, &dst);
}

void draw_image_rotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
    if (!drawing_enabled()) return;
    ImageSlot* s = image_slot(handle);
    if (!s || !kit().renderer || !(scale > 0)) return;
    SDL_Texture* tex = texture_of(s);
    if (!tex) return;
    prepare_texture(tex, transparent);
    float w = (float)(s->rect.w * scale), h = (float)(s->rect.h * scale);
    SDL_FRect dst{(float)x - w / 2, (float)y - h / 2, w, h};
    double degrees = angle * 180.0 / M_PI;
    SDL_RenderCopyExF(kit().renderer, tex, &s->rect, &dst, degrees, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void draw_box(int x1, int y1, int x2, int y2, uint32_t color, int fill) {
    if (!kit().renderer || !drawing_enabled()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    prepare_color(color);
    SDL_Rect r{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    if (fill)
        SDL_RenderFillRect(kit().renderer, &r);
    else
        SDL_RenderDrawRect(kit().renderer, &r);
}

void draw_circle(int cx, int cy, int radius, uint32_t color, int fill) {
    if (!kit().renderer || radius < 0 || !drawing_enabled()) return;
    prepare_color(color);
    std::vector<SDL_Point> pts;
    if (fill) {
        // One span per row; rows never overlap, so translucent fills blend evenly.
        std::vector<SDL_Rect> spans;
        for (int dy = -radius; dy <= radius; dy++) {
            int dx = (int)std::sqrt((double)radius * radius - (double)dy * dy);
            spans.push_back(SDL_Rect{cx - dx, cy + dy, 2 * dx + 1, 1});
        }
        SDL_RenderFillRects(kit().renderer, spans.data(), (int)spans.size());
        return;
    }
    // Midpoint circle: the eight octants of each step.
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        const SDL_Point oct[8] = {{cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x}, {cx - x, cy + y},
                                  {cx - x, cy - y}, {cx - y, cy - x}, {cx + y, cy - x}, {cx + x, cy - y}};
        pts.insert(pts.end(), oct, oct + 8);
        y++;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            x--;
            err += 2 * (y - x) + 1;
        }
    }
    SDL_RenderDrawPoints(kit().renderer, pts.data(), (int)pts.size());
}

uint32_t make_color(int r, int g, int b) {
    auto c = [](int v) { return (uint32_t)(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

void set_blend_mode(int mode, int amount) {
    auto& k = kit();
    k.blend_mode = (mode == BLEND_ALPHA || mode == BLEND_ADD) ? mode : BLEND_OPAQUE;
    k.blend_amount = amount < 0 ? 0 : amount > 255 ? 255 : amount;
}

void set_draw_target(int target) {
    auto& k = kit();
    if (target != DRAW_TARGET_BACK || !k.renderer) return;
    if (k.back) SDL_SetRenderTarget(k.renderer, k.back);
}

void clear_screen() {
    auto& k = kit();
    if (!k.renderer || !drawing_enabled()) return;
    SDL_SetRenderDrawBlendMode(k.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    SDL_RenderClear(k.renderer);
}

void flip_screen() {
    auto& k = kit();
    if (!k.renderer) return;
    k.frames_presented++;
    if (!k.back) return;   // headless: the surface is the picture
    SDL_SetRenderTarget(k.renderer, nullptr);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    SDL_RenderClear(k.renderer);   // the bars beside a kept aspect
    SDL_SetTextureBlendMode(k.back, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(k.renderer, k.back, nullptr, nullptr);
    SDL_RenderPresent(k.renderer);
    SDL_SetRenderTarget(k.renderer, k.back);
}

int save_screenshot(const char* path) {
    auto& k = kit();
    if (!k.renderer || !path) return -1;
    if (k.surface) {
        SDL_RenderFlush(k.renderer);
        if (SDL_LockSurface(k.surface) != 0) return -1;
        int r = platform::write_png_rgb(path, (const uint8_t*)k.surface->pixels, k.surface->w, k.surface->h,
                                        k.surface->pitch);
        SDL_UnlockSurface(k.surface);
        return r;
    }
    std::vector<uint8_t> pixels((size_t)kScreenW * kScreenH * 4);
    SDL_Texture* was = SDL_GetRenderTarget(k.renderer);
    SDL_SetRenderTarget(k.renderer, k.back);
    int r = SDL_RenderReadPixels(k.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kScreenW * 4);
    SDL_SetRenderTarget(k.renderer, was);
    if (r != 0) return -1;
    return platform::write_png_rgb(path, pixels.data(), kScreenW, kScreenH, kScreenW * 4);
}

void set_frame_hook(void (*hook)(int frame)) { kit().frame_hook = hook; }

void frame_finished() {
    if (kit().frame_hook) kit().frame_hook(kit().frames_presented);
}
