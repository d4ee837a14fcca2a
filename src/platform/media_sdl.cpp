// The window and the 640 x 480 picture: start-up, drawing, the image handle table and
// screenshots. A real window scales the picture with its aspect kept; headless runs draw
// with SDL's software renderer into an offscreen surface and never touch a display.
#include "platform/media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "platform/image_decode.h"
#include "platform/platform_internal.h"
#include "platform/web_page.h"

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
    platform::use_one_heap();   // before SDL's first call, which may start threads of its own
    if (!platform::load_sdl()) return 0;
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

void set_renderer_preference(int preference) {
    if (!kit().up) kit().renderer_preference = preference;
}

void begin_renderer_choice() {
    auto& k = kit();
    if (k.up || k.headless) return;
    platform::use_one_heap();
    if (!platform::load_sdl()) return;
    platform::start_gpu_probe(k.renderer_preference);   // once: kit_init's call then finds it running
}

void show_message(const char* text, const char* caption) {
    if (kit().headless || !platform::load_sdl()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", text ? text : "", nullptr);
}

void set_headless(int on) {
    if (!kit().up) kit().headless = on != 0;
}

int is_headless() { return kit().headless ? 1 : 0; }

namespace {

// SDL's software renderer drawing into a 640 x 480 picture in memory: headless, and in a window
// without a GPU (which then only shows the picture).
int init_picture_in_memory() {
    auto& k = kit();
    k.surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, platform::kPixelFormat);
    if (!k.surface) return -1;
    k.own_pixels = k.surface->pixels;
    k.drawn_into = nullptr;
    k.renderer = SDL_CreateSoftwareRenderer(k.surface);
    if (!k.renderer) return -1;
    return 0;
}

int init_window() {
    auto& k = kit();
    // Controller buttons by where they sit (south, east...), on every maker's pad alike.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    platform::start_gpu_probe(k.renderer_preference);   // answers while the window opens
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return -1;
    k.sdl_subsystems = true;
    // Scale smoothly when the window is not a whole multiple of 640 x 480.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
#ifdef __EMSCRIPTEN__
    // A page's canvas keeps the picture's own 640 x 480 pixels and the page scales it for the
    // screen's density: SDL's software drawing would fill only the window's size of a canvas
    // enlarged for it.
    Uint32 flags = 0;
#else
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (k.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!k.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    k.fullscreen = !k.windowed;
    k.window = SDL_CreateWindow(k.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenW, kScreenH, flags);
    if (!k.window) return -1;
    // No vsync: the frame pacer keeps time.
    bool software = false;
    k.presenter = platform::create_window_renderer(k.window, k.renderer_preference, &software);
    // In software the picture in memory goes straight to the window's own surface: no renderer
    // sits on the window.
    if (software) return init_picture_in_memory();
    if (!k.presenter) return -1;
    SDL_RenderSetLogicalSize(k.presenter, kScreenW, kScreenH);
    // The picture is drawn into its own 640 x 480 texture, so screenshots and scaling see the
    // same pixels whatever the window size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    k.back = SDL_CreateTexture(k.presenter, platform::kPixelFormat, SDL_TEXTUREACCESS_TARGET, kScreenW, kScreenH);
    if (!k.back) return -1;
    SDL_SetTextureScaleMode(k.back, SDL_ScaleModeLinear);
    k.renderer = k.presenter;
    SDL_SetRenderTarget(k.renderer, k.back);
    return 0;
}

}  // namespace

int kit_init() {
    auto& k = kit();
    if (k.up) return 0;
    platform::use_one_heap();
    platform::clock_reset();
    // A headless run that draws nothing needs no picture (nor SDL) until it draws one:
    // set_drawing makes it then.
    const bool picture_later = k.headless && !drawing_enabled();
    int r = picture_later ? 0 : !platform::load_sdl() ? -1 : k.headless ? init_picture_in_memory() : init_window();
    if (r != 0) {
        k.up = true;   // let kit_end release whatever was made
        kit_end();
        return -1;
    }
    k.up = true;
    k.frames_presented = 0;
    k.blend_mode = BLEND_OPAQUE;
    k.blend_amount = 255;
    k.draw_blend = -1;
    k.draw_color = -1;
    k.back_state = platform::TextureState{};
    platform::events_open();
    platform::audio_open();
    clear_screen();
    return 0;
}

void platform::make_headless_picture() {
    auto& k = kit();
    if (!k.up || !k.headless || k.renderer) return;
    if (!load_sdl() || init_picture_in_memory() != 0) {
        std::fprintf(stderr, "zentrigon: no picture could be made in memory; nothing is drawn\n");
        if (k.surface) SDL_FreeSurface(k.surface);
        k.surface = nullptr;
        return;
    }
    k.draw_blend = -1;
    k.draw_color = -1;
    clear_screen();
}

void kit_end() {
    auto& k = kit();
    if (!k.up) return;
    platform::audio_close();
    platform::events_close();
    platform::release_all_images();
    platform::finish_all_jobs();
    platform::clear_cell_cache();
    if (k.surface) k.surface->pixels = k.own_pixels;   // its own again before the window goes
    k.drawn_into = nullptr;
    if (k.back) SDL_DestroyTexture(k.back);
    if (k.renderer) SDL_DestroyRenderer(k.renderer);
    if (k.presenter && k.presenter != k.renderer) SDL_DestroyRenderer(k.presenter);
    if (k.window) SDL_DestroyWindow(k.window);
    if (k.surface) SDL_FreeSurface(k.surface);
    if (k.scaled_source) SDL_FreeSurface(k.scaled_source);
    k.scaled_source = nullptr;
    k.back = nullptr;
    k.renderer = nullptr;
    k.presenter = nullptr;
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
#ifdef __EMSCRIPTEN__
    web_toggle_fullscreen();   // the page's full screen, never SDL's own
    return;
#endif
    auto& k = kit();
    if (!k.window) return;
    bool want = !k.fullscreen;
    if (SDL_SetWindowFullscreen(k.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) k.fullscreen = want;
}

// ---- Images ---------------------------------------------------------------------------
// A handle is a rectangle of a shared texture; the texture goes when its last rectangle does.

namespace {

// One bit per pixel of a sheet, in rows of `words` 64-bit words.
struct PixelBits {
    std::vector<uint64_t> bits;
    int words = 0, w = 0, h = 0;
    void reset(int width, int height) {
        w = width;
        h = height;
        words = (w + 63) / 64;
        bits.assign((size_t)words * h, 0);
    }
    void set(int x, int y) { bits[(size_t)y * words + x / 64] |= 1ull << (x % 64); }
    // True when any bit of the rectangle is set.
    bool any(SDL_Rect r) const {
        for (int y = r.y; y < r.y + r.h; y++) {
            const uint64_t* row = bits.data() + (size_t)y * words;
            for (int x = r.x; x < r.x + r.w;) {
                const int bit = x % 64, n = std::min(64 - bit, r.x + r.w - x);
                const uint64_t mask = (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
                if (row[x / 64] & mask) return true;
                x += n;
            }
        }
        return false;
    }
};

struct SharedTexture {
    SDL_Texture* texture = nullptr;
    // With the picture in memory, the texture's own pixels (rows `pitch` pixels apart): cells are
    // put into the picture from here, faster than SDL's blitters do it.
    const uint32_t* memory = nullptr;
    int pitch = 0;
    int refs = 0;
    platform::TextureState state;
    PixelBits see_through;   // pixels not fully opaque
    PixelBits shown;         // pixels not fully transparent
    std::string file;   // loaded with drawing off: decoded when first drawn
    // Being decoded on a worker thread (null once its pixels are in, or it failed): the texture
    // is not touched until finish_background_decode.
    struct BackgroundDecode* decoding = nullptr;
};

// Once every cell of a sheet kept for its cells is measured, nothing asks its pixel bits again
// (such a sheet is never cut): they go.
void measure_every_cell(SharedTexture& s);

// A part of a sheet that is kept, and where it sits in the texture.
struct Region {
    SDL_Rect from;
    int x = 0, y = 0;
};

// How a sheet's kept parts lie in its texture: one region per group of overlapping cells (their
// bounding box), or the whole sheet as it is.
struct SheetPacking {
    std::vector<Region> regions;
    std::vector<int> region_of;   // per cell: its region, -1 when it lies outside the picture
    int width = 0, height = 0;    // the texture's size
    bool packed = false;          // false: the whole sheet, as it is
};

struct ImageSlot {
    SharedTexture* pixels = nullptr;   // null = free
    SDL_Rect rect{};
    // Every pixel of the rectangle fully opaque: copied, not blended, for the same pixels at a
    // fraction of the work.
    bool opaque = false;
    // The part of the rectangle with any pixel that is not fully transparent (w = 0: none).
    // A blended draw leaves the rest of the picture as it was, so only this part is drawn.
    SDL_Rect shown{};
    bool measured = false;             // opaque and shown known (the pixels are decoded)
    // The sheet of a load that kept only its cells: it gives its size, but its texture holds
    // only the cells, so it draws nothing and cuts nothing.
    bool cells_only = false;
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

void finish_background_decode(SharedTexture& s, bool cancel);

void drop_texture(SharedTexture* s) {
    if (--s->refs == 0) {
        if (s->decoding) finish_background_decode(*s, true);
        platform::forget_cached_cells(s->texture);
        if (s->texture) SDL_DestroyTexture(s->texture);
        delete s;
    }
}

// The smallest part of r holding every set bit (w = 0 when none is).
SDL_Rect shrink_to_bits(const PixelBits& b, SDL_Rect r) {
    auto row = [&](int y) { return SDL_Rect{r.x, y, r.w, 1}; };
    auto column = [&](int x) { return SDL_Rect{x, r.y, 1, r.h}; };
    while (r.h > 0 && !b.any(row(r.y))) r.y++, r.h--;
    while (r.h > 0 && !b.any(row(r.y + r.h - 1))) r.h--;
    if (r.h == 0) return SDL_Rect{r.x, r.y, 0, 0};
    while (!b.any(column(r.x))) r.x++, r.w--;
    while (!b.any(column(r.x + r.w - 1))) r.w--;
    return r;
}

// Notes whether a cell is opaque and which part of it shows, once its sheet's pixels are known.
void measure_cell(ImageSlot& slot) {
    const SharedTexture& s = *slot.pixels;
    const SDL_Rect& r = slot.rect;
    const bool inside = r.x + r.w <= s.see_through.w && r.y + r.h <= s.see_through.h;
    slot.opaque = inside && !s.see_through.any(r);
    slot.shown = inside ? shrink_to_bits(s.shown, r) : r;
    slot.measured = true;
}

void measure_every_cell(SharedTexture& s) {
    auto& t = images();
    const bool cells_only = std::any_of(t.begin(), t.end(), [&](const ImageSlot& i) { return i.pixels == &s && i.cells_only; });
    if (!cells_only) return;
    for (ImageSlot& i : t)
        if (i.pixels == &s && !i.measured && !i.cells_only) measure_cell(i);
    s.see_through = PixelBits{};
    s.shown = PixelBits{};
}

int new_image_handle(SharedTexture* s, SDL_Rect rect) {
    auto& t = images();
    int h = platform::new_handle();
    if (t.size() <= (size_t)h) t.resize((size_t)h + 1);
    s->refs++;
    t[h] = ImageSlot{s, rect};
    if (s->texture && !s->decoding) measure_cell(t[h]);
    return h;
}

// Notes which pixels of a texture's ARGB pixels (rows `pitch` pixels apart) are see-through and
// which show.
void note_alpha(const uint32_t* pixels, int pitch, int w, int h, SharedTexture& s) {
    s.see_through.reset(w, h);
    s.shown.reset(w, h);
    for (int y = 0; y < h; y++) {
        const uint32_t* row = pixels + (size_t)y * pitch;
        for (int x = 0; x < w; x++) {
            const uint32_t a = row[x] >> 24;
            if (a != 255) s.see_through.set(x, y);
            if (a != 0) s.shown.set(x, y);
        }
    }
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect bounding_box(const SDL_Rect& a, const SDL_Rect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return SDL_Rect{x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

bool holds(const SDL_Rect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

// The sheet as it is: one region, the whole picture.
SheetPacking whole_sheet(int w, int h, const ImageCell* cells, int count) {
    SheetPacking p;
    p.width = w;
    p.height = h;
    p.regions.push_back(Region{SDL_Rect{0, 0, w, h}, 0, 0});
    const SDL_Rect all{0, 0, w, h};
    for (int i = 0; i < count; i++) {
        const SDL_Rect r{cells[i].x, cells[i].y, cells[i].w, cells[i].h};
        p.region_of.push_back(r.w > 0 && r.h > 0 && holds(all, r) ? 0 : -1);
    }
    return p;
}

// Shelves of `width` pixels, tallest boxes first, each on the first shelf with room for it (all
// shelves above are as tall), a one-pixel gutter around every box. Returns the height used and
// each box's place.
int shelve(const std::vector<SDL_Rect>& boxes, const std::vector<size_t>& tallest_first, int width,
           std::vector<Region>& placed) {
    struct Shelf {
        int y, h, used;
    };
    std::vector<Shelf> shelves;
    int bottom = 1;
    placed.assign(boxes.size(), Region{});
    for (size_t i : tallest_first) {
        const SDL_Rect& b = boxes[i];
        Shelf* on = nullptr;
        for (Shelf& s : shelves)
            if (s.used + b.w + 1 <= width) {
                on = &s;
                break;
            }
        if (!on) {
            shelves.push_back(Shelf{bottom, b.h + 1, 1});
            bottom += b.h + 1;
            on = &shelves.back();
        }
        placed[i] = Region{b, on->used, on->y};
        on->used += b.w + 1;
    }
    return bottom;
}

// Only the cells of a sheet are ever drawn, and on the large sheets they leave a third of the
// picture empty: the cells are kept packed on shelves, each group of overlapping cells as one
// region so shared pixels are kept once, in the texture width (up to the larger of the sheet's
// and 2048) that takes the least memory. A sheet that would not shrink by a tenth is kept as it
// is.
SheetPacking pack_cells(int w, int h, const ImageCell* cells, int count) {
    const SDL_Rect all{0, 0, w, h};
    std::vector<SDL_Rect> boxes;
    for (int i = 0; i < count; i++) {
        SDL_Rect r{cells[i].x, cells[i].y, cells[i].w, cells[i].h};
        if (r.w <= 0 || r.h <= 0 || !holds(all, r)) continue;
        for (size_t b = 0; b < boxes.size();) {
            if (!overlap(boxes[b], r)) {
                b++;
                continue;
            }
            r = bounding_box(boxes[b], r);   // the grown box may reach boxes already passed
            boxes.erase(boxes.begin() + (std::ptrdiff_t)b);
            b = 0;
        }
        boxes.push_back(r);
    }
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].h > boxes[b].h; });
    int narrowest = 1;
    for (const SDL_Rect& b : boxes) narrowest = std::max(narrowest, b.w + 2);
    constexpr int kWidthStep = 32;
    SheetPacking p = whole_sheet(w, h, cells, count);
    int64_t best = (int64_t)w * h * 9 / 10;
    std::vector<Region> placed;
    for (int width = narrowest; width <= std::max(w, 2048); width = (width / kWidthStep + 1) * kWidthStep) {
        const int height = shelve(boxes, order, width, placed);
        if ((int64_t)width * height >= best || height > std::max(h, 4096)) continue;
        best = (int64_t)width * height;
        p.regions = placed;
        p.width = width;
        p.height = height;
        p.packed = true;
    }
    if (!p.packed) return p;
    p.region_of.clear();
    for (int i = 0; i < count; i++) {
        const SDL_Rect r{cells[i].x, cells[i].y, cells[i].w, cells[i].h};
        int found = -1;
        for (size_t b = 0; found < 0 && b < boxes.size(); b++)
            if (r.w > 0 && r.h > 0 && holds(boxes[b], r)) found = (int)b;
        p.region_of.push_back(found);
    }
    return p;
}

// Where cell i lies in the texture.
SDL_Rect packed_rect(const SheetPacking& p, const ImageCell& c, int i) {
    const Region& r = p.regions[p.region_of[i]];
    return SDL_Rect{r.x + c.x - r.from.x, r.y + c.y - r.from.y, c.w, c.h};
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

// A decode in progress: the texture is made once the header gives the size, and each decoded
// row's kept parts go straight into the texture's pixels (in memory) or into one buffer of the
// texture's size (a GPU's texture, filled at the end), never into a copy of the whole sheet.
struct SheetFill {
    const ImageCell* cells = nullptr;   // null: the whole sheet is kept
    int count = 0;
    SheetPacking packing;
    SDL_Texture* texture = nullptr;
    uint32_t* pixels = nullptr;   // the texture's rows, `pitch` pixels apart
    int pitch = 0;
    std::vector<uint32_t> buffer;   // a GPU's texture: its pixels until they are uploaded
    int sheet_w = 0, sheet_h = 0;
};

// Lays the sheet out and makes its texture, ready for its rows (the game thread: SDL's calls).
bool prepare_fill(SheetFill& f, int w, int h) {
    f.sheet_w = w;
    f.sheet_h = h;
    f.packing = f.cells ? pack_cells(w, h, f.cells, f.count) : whole_sheet(w, h, nullptr, 0);
    f.cells = nullptr;   // the caller's, and laid out now
    const int tw = f.packing.width, th = f.packing.height;
    // In memory, a streaming texture: SDL's software renderer lends out its pixels, to be filled
    // and read.
    const bool in_memory = kit().surface != nullptr;
    f.texture = SDL_CreateTexture(kit().renderer, platform::kPixelFormat,
                                  in_memory ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!f.texture) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (in_memory && SDL_LockTexture(f.texture, nullptr, &pixels, &pitch) == 0 && pixels && pitch >= tw * 4 &&
        pitch % 4 == 0) {
        f.pixels = static_cast<uint32_t*>(pixels);
        f.pitch = pitch / 4;
    } else {
        if (in_memory) SDL_UnlockTexture(f.texture);
        f.buffer.assign((size_t)tw * th, 0);
        f.pixels = f.buffer.data();
        f.pitch = tw;
        return true;
    }
    for (int y = 0; y < th; y++) std::memset(f.pixels + (size_t)y * f.pitch, 0, (size_t)tw * 4);   // the gutters
    return true;
}

// A fill made ready beforehand takes only a picture of the size it was made for.
bool begin_fill(void* context, int w, int h) {
    auto& f = *static_cast<SheetFill*>(context);
    if (f.texture) return w == f.sheet_w && h == f.sheet_h;
    return prepare_fill(f, w, h);
}

// R, G, B, A bytes to the picture's ARGB.
void put_row(uint32_t* to, const uint8_t* rgba, int n) {
    for (int x = 0; x < n; x++, rgba += 4)
        to[x] = (uint32_t)rgba[3] << 24 | (uint32_t)rgba[0] << 16 | (uint32_t)rgba[1] << 8 | rgba[2];
}

void fill_row(void* context, int y, const uint8_t* rgba) {
    auto& f = *static_cast<SheetFill*>(context);
    for (const Region& r : f.packing.regions)
        if (y >= r.from.y && y < r.from.y + r.from.h)
            put_row(f.pixels + (size_t)(r.y + y - r.from.y) * f.pitch + r.x, rgba + (size_t)r.from.x * 4, r.from.w);
}

// Decodes a sheet's rows into its fill; width and height, when given, are the size the sheet
// must have. With cells, only they are kept (pack_cells); `fill.packing` then says where. `into`
// learns which of the pixels are see-through and which show. A fill made ready beforehand makes
// no SDL call here: a worker thread may run it.
bool decode_sheet(const char* file, int want_w, int want_h, SheetFill& fill, SharedTexture& into) {
    std::vector<uint8_t> bytes;
    if (!platform::read_whole_file(file, bytes)) return false;
    const DecodeSink sink{&fill, begin_fill, fill_row};
    if (!decode_image_rows(bytes.data(), bytes.size(), sink, want_w, want_h)) return false;
    note_alpha(fill.pixels, fill.pitch, fill.packing.width, fill.packing.height, into);
    return true;
}

// The texture of a decoded fill, its pixels in place (null, and the texture gone, when the
// decode failed).
SDL_Texture* finish_fill(SheetFill& fill, bool decoded, SharedTexture& into) {
    const bool locked = fill.texture && fill.buffer.empty();
    if (locked) SDL_UnlockTexture(fill.texture);
    bool ok = decoded && fill.texture;
    if (ok && !locked) ok = SDL_UpdateTexture(fill.texture, nullptr, fill.buffer.data(), fill.packing.width * 4) == 0;
    fill.buffer = std::vector<uint32_t>();
    if (!ok) {
        if (fill.texture) SDL_DestroyTexture(fill.texture);
        fill.texture = nullptr;
        return nullptr;
    }
    // Only a lock that lends the very pixels just filled is read from; anything else leaves the
    // drawing to SDL.
    void* pixels = nullptr;
    int pitch = 0;
    if (locked && SDL_LockTexture(fill.texture, nullptr, &pixels, &pitch) == 0) {
        SDL_UnlockTexture(fill.texture);
        const bool lent = pixels == fill.pixels && pitch == fill.pitch * 4;
        into.memory = lent ? fill.pixels : nullptr;
        into.pitch = lent ? fill.pitch : 0;
    }
    return fill.texture;
}

SDL_Texture* texture_from_file(const char* file, int want_w, int want_h, SheetFill& fill, SharedTexture& into) {
    const bool decoded = decode_sheet(file, want_w, want_h, fill, into);
    return finish_fill(fill, decoded, into);
}

// ---- Sheets decoded beside the game ----
// The texture is made at once, so every handle is there at once; a worker decodes the rows into
// it, and the first draw of one of its cells (or its release) waits for that.

struct BackgroundDecode {
    std::string file;
    int want_w = 0, want_h = 0;
    SheetFill fill;
    SharedTexture* into = nullptr;
    bool decoded = false;
    platform::BackgroundJob job;
};

void run_background_decode(void* context) {
    auto& d = *static_cast<BackgroundDecode*>(context);
    d.decoded = decode_sheet(d.file.c_str(), d.want_w, d.want_h, d.fill, *d.into);
}

// The pixels in (or the decode dropped, with cancel, when no worker has begun it). A sheet that
// will not decode after all (its structure passed the start-up's check, its data did not) draws
// nothing, and says so on stderr and in a message box.
void finish_background_decode(SharedTexture& s, bool cancel) {
    BackgroundDecode* d = s.decoding;
    const bool ran = platform::finish_job(&d->job, cancel);
    s.texture = finish_fill(d->fill, ran && d->decoded, s);
    if (ran && !d->decoded) {
        const std::string said = d->file + ": damaged (the picture does not decode): its pictures are left out";
        std::fprintf(stderr, "zentrigon: %s\n", said.c_str());
        show_message(said.c_str(), "ZENTRIGON");   // a player started from the desktop sees no stderr
    }
    s.decoding = nullptr;
    delete d;
    if (s.texture) measure_every_cell(s);
}

// Drawing off: a handle with the header's size and no pixels yet (a header that disagrees with
// the expected size is refused here too).
int load_image_undecoded(const char* file, int want_w, int want_h) {
    int w = 0, h = 0;
    if (!platform::image_file_size(file, &w, &h)) return -1;
    if ((want_w > 0 && w != want_w) || (want_h > 0 && h != want_h)) return -1;
    auto* shared = new SharedTexture{};
    shared->file = file;
    return new_image_handle(shared, SDL_Rect{0, 0, w, h});
}

// The pixels of an image loaded with drawing off, decoded on its first draw (null if broken).
// Its header passed the size check at load; the decoder's own pixel cap still holds.
SDL_Texture* texture_of(ImageSlot* s) {
    SharedTexture* p = s->pixels;
    if (p->decoding) finish_background_decode(*p, false);
    if (!p->texture && !p->file.empty()) {
        SheetFill fill;
        p->texture = texture_from_file(p->file.c_str(), 0, 0, fill, *p);
        p->file.clear();
    }
    if (p->texture && !s->measured) measure_cell(*s);
    return p->texture;
}

}  // namespace

int load_image(const char* file, int kind, int width, int height) {
    auto& k = kit();
    if (!k.up) return -1;
    if (!drawing_enabled()) return load_image_undecoded(file, width, height);
    if (!k.renderer) return -1;
    auto* shared = new SharedTexture{};
    SheetFill fill;
    shared->texture = texture_from_file(file, width, height, fill, *shared);
    if (!shared->texture) {
        delete shared;
        return -1;
    }
    return new_image_handle(shared, SDL_Rect{0, 0, fill.sheet_w, fill.sheet_h});
}

namespace {

// The handles of a sheet loaded for its cells, once its texture is made.
int cell_handles(SharedTexture* shared, const SheetFill& fill, const ImageCell* cells, int count, int* handles) {
    const int sheet = new_image_handle(shared, SDL_Rect{0, 0, fill.sheet_w, fill.sheet_h});
    images()[sheet].cells_only = fill.packing.packed;
    for (int i = 0; i < count; i++)
        if (fill.packing.region_of[i] >= 0) handles[i] = new_image_handle(shared, packed_rect(fill.packing, cells[i], i));
    return sheet;
}

}  // namespace

int load_image_cells_in_background(const char* file, int width, int height, const ImageCell* cells, int count,
                                   int* handles) {
    auto& k = kit();
    // Drawing off, or a size not known before the header is read: loaded as it comes.
    if (!drawing_enabled() || width <= 0 || height <= 0 || !file)
        return load_image_cells(file, width, height, cells, count, handles);
    for (int i = 0; handles && i < count; i++) handles[i] = -1;
    if (!k.up || !k.renderer || !cells || !handles || count < 0) return -1;
    // A missing or unreadable file fails here, as a load at once would.
    if (access(file, R_OK) != 0) return -1;
    auto* d = new BackgroundDecode{};
    d->file = file;
    d->want_w = width;
    d->want_h = height;
    d->fill.cells = cells;
    d->fill.count = count;
    if (!prepare_fill(d->fill, width, height)) {
        if (d->fill.texture) SDL_DestroyTexture(d->fill.texture);
        delete d;
        return -1;
    }
    auto* shared = new SharedTexture{};
    shared->texture = d->fill.texture;
    shared->decoding = d;
    d->into = shared;
    d->job.run = run_background_decode;
    d->job.context = d;
    const int sheet = cell_handles(shared, d->fill, cells, count, handles);
    platform::queue_job(&d->job);
    return sheet;
}

int load_image_cells(const char* file, int width, int height, const ImageCell* cells, int count, int* handles) {
    auto& k = kit();
    for (int i = 0; handles && i < count; i++) handles[i] = -1;
    if (!k.up || !cells || !handles || count < 0) return -1;
    if (!drawing_enabled()) {
        // Undecoded, the sheet keeps its own layout: a draw decodes it whole.
        const int sheet = load_image_undecoded(file, width, height);
        for (int i = 0; sheet > 0 && i < count; i++) handles[i] = cut_image(cells[i].x, cells[i].y, cells[i].w, cells[i].h, sheet);
        return sheet;
    }
    if (!k.renderer) return -1;
    auto* shared = new SharedTexture{};
    SheetFill fill;
    fill.cells = cells;
    fill.count = count;
    shared->texture = texture_from_file(file, width, height, fill, *shared);
    if (!shared->texture) {
        delete shared;
        return -1;
    }
    const int sheet = cell_handles(shared, fill, cells, count, handles);
    measure_every_cell(*shared);
    return sheet;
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
    if (!src || src->cells_only || w <= 0 || h <= 0 || x < 0 || y < 0) return -1;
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

// The blend mode in force applies to every image draw; `transparent` 0 draws black too, and so
// does an opaque cell (it has no see-through pixel to skip), at the cost of a copy. Returns
// false for a copy, true for a blend (which leaves the picture as it was under fully
// transparent pixels).
bool prepare_texture(SDL_Texture* tex, platform::TextureState& state, int transparent, bool opaque) {
    auto& k = kit();
    if (k.blend_mode == BLEND_OPAQUE) {
        const bool blends = transparent && !opaque;
        platform::set_texture_state(tex, state, blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, 255);
        return blends;
    }
    platform::set_texture_state(tex, state, sdl_blend(k.blend_mode), k.blend_amount);
    return true;
}

// How a draw in the current blend mode goes into the picture in memory, as SDL would draw it:
// false when SDL must draw it (no picture in memory).
bool picture_op(int transparent, bool opaque, platform::PictureOp* op, int* amount) {
    auto& k = kit();
    if (!k.surface) return false;
    *amount = k.blend_amount;
    switch (k.blend_mode) {
    case BLEND_ALPHA: *op = platform::PictureOp::BLEND; break;
    case BLEND_ADD: *op = platform::PictureOp::ADD; break;
    default:
        *op = transparent && !opaque ? platform::PictureOp::BLEND : platform::PictureOp::COPY;
        *amount = 255;
        break;
    }
    return true;
}

// An unscaled, unturned draw of a cell with its top-left corner at (x, y).
void copy_cell(ImageSlot& s, int x, int y, int transparent) {
    SharedTexture& sheet = *s.pixels;
    platform::PictureOp op;
    int amount;
    if (picture_op(transparent, s.opaque, &op, &amount)) {
        // Additions come from the cache, which keeps them ready to add.
        const SDL_FRect at{(float)x, (float)y, (float)s.rect.w, (float)s.rect.h};
        if (op == platform::PictureOp::ADD &&
            platform::put_turned_cell(sheet.texture, sheet.state, s.rect, at, 0.0, false, op, amount))
            return;
        // A copy takes the whole cell; a blend leaves the picture as it was where nothing shows.
        const SDL_Rect& src = op == platform::PictureOp::COPY ? s.rect : s.shown;
        if (sheet.memory) {
            if (src.w > 0)
                platform::put_into_picture(sheet.memory + (size_t)src.y * sheet.pitch + src.x, sheet.pitch, src.w,
                                           src.h, x + src.x - s.rect.x, y + src.y - s.rect.y, op, amount);
            return;
        }
    }
    const bool blends = prepare_texture(sheet.texture, sheet.state, transparent, s.opaque);
    const SDL_Rect& src = blends ? s.shown : s.rect;
    if (src.w <= 0) return;
    const SDL_Rect dst{x + src.x - s.rect.x, y + src.y - s.rect.y, src.w, src.h};
    platform::finish_clearing_picture();
    SDL_RenderCopy(kit().renderer, sheet.texture, &src, &dst);
}

void prepare_color(uint32_t color) {
    auto& k = kit();
    platform::finish_clearing_picture();   // SDL draws boxes and circles into the picture
    uint32_t a = k.blend_mode == BLEND_OPAQUE ? 255 : (uint32_t)k.blend_amount;
    platform::set_draw_state(k.blend_mode == BLEND_OPAQUE ? SDL_BLENDMODE_NONE : sdl_blend(k.blend_mode),
                             (a << 24) | (color & 0xFFFFFF));
}

}  // namespace

void platform::set_texture_state(SDL_Texture* texture, TextureState& state, SDL_BlendMode blend, int alpha) {
    if (state.blend != (int)blend) {
        SDL_SetTextureBlendMode(texture, blend);
        state.blend = (int)blend;
    }
    if (state.alpha != alpha) {
        SDL_SetTextureAlphaMod(texture, (Uint8)alpha);
        state.alpha = alpha;
    }
}

void platform::set_draw_state(SDL_BlendMode blend, uint32_t argb) {
    auto& k = kit();
    if (k.draw_blend != (int)blend) {
        SDL_SetRenderDrawBlendMode(k.renderer, blend);
        k.draw_blend = (int)blend;
    }
    if (k.draw_color != (int64_t)argb) {
        SDL_SetRenderDrawColor(k.renderer, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24);
        k.draw_color = argb;
    }
}

void draw_image(int x, int y, int handle, int transparent) {
    if (!drawing_enabled()) return;
    ImageSlot* s = image_slot(handle);
    if (!s || s->cells_only || !kit().renderer) return;
    if (!texture_of(s)) return;
    copy_cell(*s, x, y, transparent);
}

void draw_image_rotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
    if (!drawing_enabled()) return;
    ImageSlot* s = image_slot(handle);
    auto& k = kit();
    if (!s || s->cells_only || !k.renderer || !(scale > 0) || !texture_of(s)) return;
    float w = (float)(s->rect.w * scale), h = (float)(s->rect.h * scale);
    SDL_FRect dst{(float)x - w / 2, (float)y - h / 2, w, h};
    double degrees = angle * 180.0 / M_PI;
    // Unscaled and unturned, it is a plain copy at the corner SDL would truncate dst's to.
    if (k.surface && scale == 1.0 && angle == 0.0 && !mirror) {
        copy_cell(*s, (int)dst.x, (int)dst.y, transparent);
        return;
    }
    // SDL's software renderer turns and scales a cell anew, into fresh memory, on every draw:
    // there a turned or mirrored cell comes from the cache, and so does a scaled additive one.
    // Scaled only and blended, SDL scales as it blends, with no memory of its own.
    platform::PictureOp op;
    int amount;
    if (picture_op(transparent, false, &op, &amount) && op != platform::PictureOp::COPY &&
        (angle != 0.0 || mirror || op == platform::PictureOp::ADD) &&
        platform::put_turned_cell(s->pixels->texture, s->pixels->state, s->rect, dst, degrees, mirror != 0, op, amount))
        return;
    prepare_texture(s->pixels->texture, s->pixels->state, transparent, false);
    platform::finish_clearing_picture();
    SDL_RenderCopyExF(k.renderer, s->pixels->texture, &s->rect, &dst, degrees, nullptr,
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
    // Kept between calls: circles are drawn every frame (the hit marker) and need no allocation.
    static std::vector<SDL_Point> pts;
    static std::vector<SDL_Rect> spans;
    pts.clear();
    spans.clear();
    if (fill) {
        // One span per row; rows never overlap, so translucent fills blend evenly.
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
    if (k.back && !k.surface) SDL_SetRenderTarget(k.renderer, k.back);
}

namespace {

// The same colour bytes in the same places: the picture's layout, with the window's alpha byte
// unused (X11's usual 24-bit visual) or the picture's own.
bool same_colour_layout(const SDL_PixelFormat& picture, const SDL_PixelFormat& window) {
    return window.BytesPerPixel == 4 && window.Rmask == picture.Rmask && window.Gmask == picture.Gmask &&
           window.Bmask == picture.Bmask && (window.Amask == 0 || window.Amask == picture.Amask);
}

// Software in a window: the frame about to be drawn goes straight into the window's surface
// when that holds exactly the picture (same size, rows and colour layout), else into the
// picture's own memory, presented by a copy. Chosen as a frame begins (a clear wipes the whole
// picture anyway), after the events that may have resized the window: SDL replaces the window's
// surface only when asked for it, and nothing asks while a frame is drawn.
void choose_picture_memory(platform::Kit& k) {
    if (!k.window || !k.surface) return;
    SDL_RenderFlush(k.renderer);
    SDL_Surface* window = SDL_GetWindowSurface(k.window);
    const bool direct = window && window->pixels && !SDL_MUSTLOCK(window) && window->w == kScreenW &&
                        window->h == kScreenH && window->pitch == k.surface->pitch &&
                        same_colour_layout(*k.surface->format, *window->format);
    k.surface->pixels = direct ? window->pixels : k.own_pixels;
    k.drawn_into = direct ? window : nullptr;
}

}  // namespace

void clear_screen() {
    auto& k = kit();
    if (!k.renderer || !drawing_enabled()) return;
    if (k.surface) {
        choose_picture_memory(k);
        platform::clear_picture_later();   // cleared where the frame's draws need it
        return;
    }
    platform::set_draw_state(SDL_BLENDMODE_NONE, 0xFF000000);
    SDL_RenderClear(k.renderer);
}

namespace {

// Where the 640 x 480 picture sits in a window of w x h pixels: as large as fits with its aspect
// kept, centred, with black bars on the two sides it does not reach.
SDL_Rect letterbox(int w, int h) {
    SDL_Rect r{0, 0, w, h};
    if ((int64_t)w * kScreenH > (int64_t)h * kScreenW) {
        r.w = (int)((int64_t)h * kScreenW / kScreenH);
        r.x = (w - r.w) / 2;
    } else {
        r.h = (int)((int64_t)w * kScreenH / kScreenW);
        r.y = (h - r.h) / 2;
    }
    return r;
}

void fill_bars(SDL_Surface* window, const SDL_Rect& picture) {
    const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    const int below = picture.y + picture.h, right = picture.x + picture.w;
    const SDL_Rect bars[4] = {{0, 0, window->w, picture.y},
                              {0, below, window->w, window->h - below},
                              {0, picture.y, picture.x, picture.h},
                              {right, picture.y, window->w - right, picture.h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_FillRect(window, &b, black);
}

// A window surface that keeps its colours where the picture does (X11's usual 24-bit visual:
// the picture's layout with the alpha byte unused) takes the picture's rows as they are, at the
// speed of a memory copy; SDL's blitter would rewrite each pixel's unused byte on the way. Only
// a window that has an alpha byte of its own needs the picture's format exactly. False when the
// rows cannot be copied as they are.
bool copy_rows_as_they_are(SDL_Surface* picture, SDL_Surface* window, const SDL_Rect& at) {
    // A surface that must be locked to be written (run-length coded) is left to SDL.
    if (!same_colour_layout(*picture->format, *window->format) || SDL_MUSTLOCK(window) || !window->pixels)
        return false;
    if (at.x < 0 || at.y < 0 || at.x + at.w > window->w || at.y + at.h > window->h) return false;
    for (int row = 0; row < at.h; row++)
        std::memcpy(static_cast<uint8_t*>(window->pixels) + (size_t)(at.y + row) * window->pitch + (size_t)at.x * 4,
                    static_cast<const uint8_t*>(picture->pixels) + (size_t)row * picture->pitch, (size_t)at.w * 4);
    return true;
}

// Software: the picture in memory goes to the window's surface in one pass (converted to the
// window's pixel format on the way) and the window system is shown it. A scaled window is
// filtered as the GPU path filters it; the filter needs one pixel format on both sides, so a
// picture of another format is converted first.
void present_to_window_surface(platform::Kit& k) {
    if (k.drawn_into) {   // the frame is in the window's memory already
        SDL_RenderFlush(k.renderer);
        SDL_UpdateWindowSurface(k.window);
        return;
    }
    SDL_Surface* window = SDL_GetWindowSurface(k.window);   // a new one after a resize
    if (!window) return;
    SDL_RenderFlush(k.renderer);
    SDL_Rect to = letterbox(window->w, window->h);
    fill_bars(window, to);
    SDL_SetSurfaceBlendMode(k.surface, SDL_BLENDMODE_NONE);
    if (to.w == kScreenW && to.h == kScreenH) {
        if (!copy_rows_as_they_are(k.surface, window, to)) SDL_BlitSurface(k.surface, nullptr, window, &to);
    } else {
        SDL_Surface* source = k.surface;
        const Uint32 format = window->format->format;
        if (source->format->format != format) {
            if (!k.scaled_source || k.scaled_source->format->format != format) {
                if (k.scaled_source) SDL_FreeSurface(k.scaled_source);
                k.scaled_source = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, format);
            }
            if (k.scaled_source && SDL_BlitSurface(k.surface, nullptr, k.scaled_source, nullptr) == 0)
                source = k.scaled_source;
        }
        if (source->format->format != format || SDL_SoftStretchLinear(source, nullptr, window, &to) != 0)
            SDL_BlitScaled(source, nullptr, window, &to);
    }
    SDL_UpdateWindowSurface(k.window);
}

}  // namespace

void flip_screen() {
    auto& k = kit();
    if (!k.up) return;
    k.frames_presented++;
    if (!k.renderer) return;   // headless and nothing drawn yet: no picture to show
    if (k.surface) {   // headless the surface is the picture; in a window it goes to the window
        platform::finish_clearing_picture();
        if (k.window) present_to_window_surface(k);
        return;
    }
    SDL_SetRenderTarget(k.presenter, nullptr);
    SDL_SetRenderDrawBlendMode(k.presenter, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(k.presenter, 0, 0, 0, 255);
    SDL_RenderClear(k.presenter);   // the bars beside a kept aspect
    platform::set_texture_state(k.back, k.back_state, SDL_BLENDMODE_NONE, 255);
    SDL_RenderCopy(k.presenter, k.back, nullptr, nullptr);
    SDL_RenderPresent(k.presenter);
    SDL_SetRenderTarget(k.renderer, k.back);
    k.draw_blend = -1;   // the presenter is the drawing renderer
    k.draw_color = -1;
}

int save_screenshot(const char* path) {
    auto& k = kit();
    if (!k.renderer || !path) return -1;
    // In software the surface itself is the target; on a GPU the back texture is.
    platform::finish_clearing_picture();
    std::vector<uint8_t> pixels((size_t)kScreenW * kScreenH * 4);
    SDL_Texture* was = SDL_GetRenderTarget(k.renderer);
    SDL_SetRenderTarget(k.renderer, k.surface ? nullptr : k.back);
    int r = SDL_RenderReadPixels(k.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kScreenW * 4);
    SDL_SetRenderTarget(k.renderer, was);
    if (r != 0) return -1;
    return platform::write_png_rgb(path, pixels.data(), kScreenW, kScreenH, kScreenW * 4);
}

void set_frame_hook(void (*hook)(int frame)) { kit().frame_hook = hook; }

void frame_finished() {
    if (kit().frame_hook) kit().frame_hook(kit().frames_presented);
}
