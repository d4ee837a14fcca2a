// The desktop icon: the player's ship, facing right on a night-blue tile, at every size the
// desktop asks for and once as a scalable picture.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "paint.h"

namespace {

// The hicolor theme's sizes; the desktop scales the nearest one for any other.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The icon on a square of side s at the cairo origin.
void paint_icon(cairo_t* cr, double s) {
    rounded_rect(cr, s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.2);
    fill_rgrad(cr, s * 0.5, s * 0.42, s * 0.7, rgb(34, 70, 140), rgb(6, 12, 36));
    rounded_rect(cr, s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.2);
    set(cr, rgb(120, 230, 255), 0.8);
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
    // The flame reaches 0.70 of the ship's length behind its centre and the cannon 0.49 ahead:
    // 0.8 of the tile wide, shifted so the whole ship sits in the middle.
    const double len = s * 0.8 / 1.19;
    glow(cr, s * 0.5, s * 0.5, s * 0.42, rgb(80, 200, 255), 0.35);
    draw_player_ship(cr, s * 0.5 + len * 0.105, s * 0.5, len, 0, 1, false);
}

bool write_png_icon(const std::string& path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    paint_icon(cr, size);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool write_svg_icon(const std::string& path) {
    constexpr double kSide = 128;
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    paint_icon(cr, kSide);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool bake_icons(const std::string& dir, const std::string& name) {
    bool ok = true;
    std::error_code ec;
    for (int size : kIconSizes) {
        const std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder, ec);
        ok = write_png_icon(folder + "/" + name + ".png", size) && ok;
    }
    const std::string scalable = dir + "/hicolor/scalable/apps";
    std::filesystem::create_directories(scalable, ec);
    ok = write_svg_icon(scalable + "/" + name + ".svg") && ok;
    if (!ok) std::fprintf(stderr, "cannot write the icons in %s\n", dir.c_str());
    return ok;
}
