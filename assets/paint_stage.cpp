// Stage art: far and near background tiles in each stage's palette, scenery pieces, markers,
// the loading pictures, the stage title cells and the stage name strips.
#include <algorithm>
#include <cmath>
#include <string>

#include "paint.h"

namespace {

TextStyle title_style(double size, RGB fill, Align a = ALIGN_CENTER) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = 2;
    st.align = a;
    return st;
}

// Where a far tile sits on the screen (its top y), so the sky gradient lines up.
double far_tile_top(int stage, int index) {
    switch (stage) {
    case 1: return 0;
    case 2: {
        static const double kTop[9] = {0, 160, 320, 160, 320, 0, 0, 0, 320};
        return kTop[std::clamp(index, 0, 8)];
    }
    case 5: return index <= 1 ? 0 : (index <= 5 ? 160 : 320);
    case 6: return index == 6 ? 80 : (index >= 7 ? 320 : 160.0 * (index / 3));
    default: return 160.0 * (index / 3);
    }
}

void sky(cairo_t* cr, const StagePalette& p, double w, double h, double top, int stage) {
    cairo_rectangle(cr, 0, 0, w, h);
    // Stage 2 draws a flat box of its sky colour over the top 160 rows beside its first tile,
    // so its gradient starts below that band and the two meet without a seam.
    const double from = stage == 2 ? 160 : 0;
    // The final stage sets its tiles in any row, and stage 5 stacks its tiles under a fixed
    // backdrop: one flat colour lets any tile sit beside or below any other.
    if (stage == 6) {
        set(cr, mix(p.sky_top, p.sky_bottom, 0.5));
        cairo_fill(cr);
    } else if (stage == 5 && top > 0) {
        set(cr, p.sky_bottom);
        cairo_fill(cr);
    } else {
        // stage 2's dusk falls fast below its open sky, so the dunes stay dark behind the shots
        const double to = stage == 5 ? 352 : stage == 2 ? 250 : 480;
        fill_vgrad(cr, from - top, to - top, p.sky_top, p.sky_bottom);
    }
}

void city_column(cairo_t* cr, const StagePalette& p, double w, double top, int seed) {
    Rng rng(seed * 13 + 5);
    // the setting sun behind the first column
    if (seed == 0) glow(cr, 80, 300 - top, 78, rgb(236, 150, 110), 0.55);  // kept inside the column: no seam
    // two layers of towers: far (paler) and near (darker, with windows)
    // Towers stay inside their column: columns are shuffled by the tables, so a tower cut by
    // the border would end in a straight seam against the next one.
    for (int layer = 0; layer < 2; ++layer) {
        double x = 3;
        while (x < w - 25) {
            const double bw = std::min(rng.range(22, 46), w - 3 - x);
            const double bh = layer == 0 ? rng.range(120, 230) : rng.range(60, 170);
            const double y0 = 480 - bh - top;
            cairo_rectangle(cr, x, y0, bw, 480 - y0);
            set(cr, layer == 0 ? mix(p.far_b, p.sky_bottom, 0.35) : p.far_a);
            cairo_fill(cr);
            if (layer == 1) {
                for (double wy = y0 + 8; wy < 470 - top; wy += 12)
                    for (double wx = x + 4; wx < x + bw - 5; wx += 8)
                        if (rng.unit() < 0.35) {
                            cairo_rectangle(cr, wx, wy, 3, 5);
                            set(cr, p.detail, 0.85);
                            cairo_fill(cr);
                        }
            } else if (rng.unit() < 0.4) {
                cairo_rectangle(cr, x + bw / 2 - 1, y0 - 18, 2, 18);
                set(cr, mix(p.far_b, p.sky_bottom, 0.35));
                cairo_fill(cr);
                cairo_rectangle(cr, x + bw / 2 - 1.5, y0 - 20, 3, 3);  // a dim aircraft light
                set(cr, mix(rgb(255, 80, 80), p.far_b, 0.45));
                cairo_fill(cr);
            }
            x += bw + rng.range(2, 10);
        }
    }
    // the street level: low roofs close the gaps between towers, so no bright sliver of the
    // sunset shows down at the ground where the shots fly
    cairo_rectangle(cr, 0, 404 - top, w, 76);
    fill_vgrad(cr, 404 - top, 480 - top, darken(p.far_a, 0.1), darken(p.far_a, 0.4));
}

// Far tiles are shuffled into columns by the tables, so everything that reaches a tile's left or
// right border is the same on every tile of that row (bands at fixed heights, ridges that end at
// a fixed height); free details keep a margin from the borders.
constexpr double kMargin = 14;

// ---- Stage 4: the foundry ------------------------------------------------------------------
// Tiles of a row are shuffled, so what crosses a border (the girder, the pipe run, the wall
// band, the molten channel) sits at one height on every tile; machines keep clear of borders.

struct GradientStop {
    double at;  // 0 the top of the screen, 1 its bottom
    RGB colour;
};

// Fills a tile with a gradient laid down the whole screen height (the tile's top at `top`), so
// tiles of any row line up with their neighbours above and below.
template <size_t N>
void screen_gradient(cairo_t* cr, double w, double h, double top, const GradientStop (&stops)[N]) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -top, 0, 480 - top);
    for (const GradientStop& s : stops) cairo_pattern_add_color_stop_rgb(g, s.at, s.colour.r, s.colour.g, s.colour.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The foundry's air: cold steel under the roof, warming toward the furnaces below.
void foundry_air(cairo_t* cr, double w, double h, double top) {
    static const GradientStop kAir[] = {
        {0.0, rgb(18, 20, 28)}, {0.45, rgb(40, 36, 42)}, {0.8, rgb(70, 44, 34)}, {1.0, rgb(92, 46, 26)}};
    screen_gradient(cr, w, h, top, kAir);
}

// A wide, dim light: molten metal seen through smoke, never a small bright spot.
void furnace_light(cairo_t* cr, double cx, double cy, double r, double a) {
    glow(cr, cx, cy, r, rgb(190, 80, 30), a);
}

// Steel with a lit upper edge: girders, pipes and housings.
void steel_bar(cairo_t* cr, double x, double y, double w, double h, RGB base) {
    cairo_rectangle(cr, x, y, w, h);
    fill_vgrad(cr, y, y + h, lighten(base, 0.18), darken(base, 0.35));
    cairo_rectangle(cr, x, y + h - 1, w, 1);
    set(cr, darken(base, 0.6));
    cairo_fill(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, RGB base) {
    cairo_new_path(cr);
    for (int k = 0; k < teeth * 4; ++k) {
        const double a = turn + k * M_PI / (teeth * 2);
        const double d = (k / 2) % 2 ? r * 0.86 : r;
        cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
    }
    cairo_close_path(cr);
    fill_rgrad(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, lighten(base, 0.12), darken(base, 0.4));
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * M_PI);
    set(cr, darken(base, 0.45));
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {  // spokes between hub and rim
        const double a = turn + k * 2 * M_PI / 5;
        cairo_move_to(cr, cx + r * 0.2 * std::cos(a), cy + r * 0.2 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
    }
    set(cr, darken(base, 0.1));
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
    fill_stroke(cr, darken(base, 0.15), darken(base, 0.6), 1.5);
}

// The roof: one girder at a fixed height, its bracing, and what hangs from the crane rail.
void foundry_roof(cairo_t* cr, const StagePalette& p, double w, int index, Rng& rng) {
    const RGB steel = mix(p.far_b, rgb(60, 58, 66), 0.5);
    // bracing from border to border, the same on every roof tile
    cairo_set_line_width(cr, 5);
    set(cr, darken(steel, 0.35));
    cairo_move_to(cr, 0, 34);
    cairo_line_to(cr, w / 2, 78);
    cairo_line_to(cr, w, 34);
    cairo_stroke(cr);
    steel_bar(cr, 0, 74, w, 8, darken(steel, 0.2));
    steel_bar(cr, 0, 20, w, 16, steel);
    for (double x = 10; x < w; x += 20) {  // rivets, in step with the border
        cairo_arc(cr, x, 28, 1.6, 0, 2 * M_PI);
        set(cr, darken(steel, 0.55));
        cairo_fill(cr);
    }
    const double x = rng.range(kMargin + 24, w - kMargin - 24);
    switch (index % 3) {
    case 0: {  // a crane hook on its chain
        for (double y = 82; y < 126; y += 7) {
            rounded_rect(cr, x - 2.5, y, 5, 8, 2.5);
            set(cr, darken(steel, 0.1));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_arc(cr, x, 136, 8, 0, M_PI * 1.3);
        set(cr, darken(steel, 0.05));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    }
    case 1: {  // a hanging lamp throwing a dim cone downwards
        cairo_move_to(cr, x, 82);
        cairo_line_to(cr, x, 100);
        set(cr, darken(steel, 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 12, 110);
        cairo_line_to(cr, x - 5, 100);
        cairo_line_to(cr, x + 5, 100);
        cairo_line_to(cr, x + 12, 110);
        cairo_close_path(cr);
        fill_stroke(cr, darken(steel, 0.2), darken(steel, 0.6), 1);
        cairo_move_to(cr, x - 11, 110);
        cairo_line_to(cr, x - 34, 160);
        cairo_line_to(cr, x + 34, 160);
        cairo_line_to(cr, x + 11, 110);
        cairo_close_path(cr);
        fill_vgrad(cr, 110, 160, rgb(150, 130, 100), rgb(150, 130, 100), 0.12);
        break;
    }
    default: {  // a trolley on the rail with its cable block
        rounded_rect(cr, x - 20, 82, 40, 14, 3);
        fill_stroke(cr, darken(steel, 0.1), darken(steel, 0.6), 1.5);
        for (int k = -1; k <= 1; k += 2) {
            cairo_arc(cr, x + k * 12, 82, 5, 0, 2 * M_PI);
            fill_stroke(cr, darken(steel, 0.3), darken(steel, 0.6), 1);
        }
        cairo_move_to(cr, x - 4, 96);
        cairo_line_to(cr, x - 4, 140);
        cairo_move_to(cr, x + 4, 96);
        cairo_line_to(cr, x + 4, 140);
        set(cr, darken(steel, 0.4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        rounded_rect(cr, x - 9, 138, 18, 12, 2);
        fill_stroke(cr, rgb(120, 84, 40), darken(steel, 0.6), 1.5);
        break;
    }
    }
}

// The machine hall: a pipe run at fixed heights and one machine a tile.
void foundry_machines(cairo_t* cr, const StagePalette& p, double w, int index, Rng& rng) {
    const RGB steel = mix(p.far_b, rgb(66, 60, 62), 0.5);
    switch (index % 3) {
    case 0: {  // meshing gears behind the pipes
        furnace_light(cr, 80, 120, 60, 0.18);
        gear(cr, 70, 72, 46, 10, rng.range(0, 1), darken(steel, 0.15));
        gear(cr, 122, 118, 24, 7, rng.range(0, 1), darken(steel, 0.05));
        break;
    }
    case 1: {  // a ladle tipping a stream of metal into the furnace below
        furnace_light(cr, 78, 130, 66, 0.3);
        cairo_rectangle(cr, 74, 58, 9, 102);
        fill_vgrad(cr, 58, 160, rgb(200, 96, 34), rgb(150, 54, 24), 0.85);
        cairo_save(cr);
        cairo_translate(cr, 66, 44);
        cairo_rotate(cr, 0.35);
        cairo_move_to(cr, -30, -18);
        cairo_line_to(cr, 30, -18);
        cairo_line_to(cr, 22, 20);
        cairo_line_to(cr, -22, 20);
        cairo_close_path(cr);
        fill_vgrad(cr, -18, 20, lighten(steel, 0.1), darken(steel, 0.45));
        cairo_rectangle(cr, -30, -20, 60, 5);
        set(cr, rgb(170, 80, 30));
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    default: {  // two press cylinders with their rods and a dark gauge
        for (int k = 0; k < 2; ++k) {
            const double x = 34 + k * 56, top = rng.range(18, 34);
            steel_bar(cr, x - 3, top, 6, 60, lighten(steel, 0.2));
            rounded_rect(cr, x - 18, top + 56, 36, 54, 5);
            fill_vgrad(cr, top + 56, top + 110, lighten(steel, 0.08), darken(steel, 0.45));
            cairo_rectangle(cr, x - 18, top + 70, 36, 4);
            set(cr, darken(steel, 0.5));
            cairo_fill(cr);
        }
        cairo_arc(cr, 80, 40, 10, 0, 2 * M_PI);
        fill_stroke(cr, rgb(52, 50, 48), darken(steel, 0.6), 2);
        cairo_move_to(cr, 80, 40);
        cairo_line_to(cr, 86, 34);
        set(cr, rgb(150, 60, 40));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    }
    }
    // the pipe run crosses every tile at the same heights
    steel_bar(cr, 0, 128, w, 12, darken(steel, 0.1));
    steel_bar(cr, 0, 146, w, 6, darken(steel, 0.3));
    const double fx = rng.range(kMargin + 8, w - kMargin - 16);
    cairo_rectangle(cr, fx, 126, 8, 16);
    set(cr, darken(steel, 0.45));
    cairo_fill(cr);
}

// The furnace floor: a wall band of plates, furnace mouths, and the molten channel.
void foundry_floor(cairo_t* cr, const StagePalette& p, double w, int index, Rng& rng) {
    const RGB wall = mix(p.far_a, rgb(62, 52, 50), 0.5);
    cairo_rectangle(cr, 0, 18, w, 106);
    fill_vgrad(cr, 18, 124, darken(wall, 0.1), darken(wall, 0.4));
    // plates of differing widths; every tile starts and ends on a joint at its border
    double x = 0;
    const double widths[3][4] = {{40, 56, 64, 0}, {72, 48, 40, 0}, {36, 36, 88, 0}};
    for (int k = 0; k < 3; ++k) {
        const double pw = widths[index % 3][k];
        cairo_rectangle(cr, x + 0.5, 18.5, pw - 1, 105);
        set(cr, darken(wall, 0.55));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (double ry = 26; ry < 120; ry += 26)
            for (double rx : {x + 5, x + pw - 5}) {
                cairo_arc(cr, rx, ry, 1.4, 0, 2 * M_PI);
                set(cr, darken(wall, 0.6));
                cairo_fill(cr);
            }
        x += pw;
    }
    if (index % 3 != 2) {  // a furnace mouth: a wide, deep glow, dimmed by its grate
        const double mx = rng.range(kMargin + 30, w - kMargin - 30);
        furnace_light(cr, mx, 96, 52, 0.35);
        cairo_move_to(cr, mx - 24, 124);
        cairo_line_to(cr, mx - 24, 82);
        cairo_arc(cr, mx, 82, 24, M_PI, 2 * M_PI);
        cairo_line_to(cr, mx + 24, 124);
        cairo_close_path(cr);
        cairo_path_t* mouth = cairo_copy_path(cr);
        fill_vgrad(cr, 58, 124, rgb(120, 46, 22), rgb(170, 72, 28));
        for (double gx = mx - 18; gx <= mx + 18; gx += 9) {
            cairo_rectangle(cr, gx - 1.5, 60, 3, 64);
            set(cr, rgb(40, 30, 30));
            cairo_fill(cr);
        }
        cairo_append_path(cr, mouth);
        set(cr, darken(wall, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_path_destroy(mouth);
    } else {  // warning stripes on a low guard wall
        cairo_save(cr);
        cairo_rectangle(cr, kMargin + 6, 92, w - 2 * kMargin - 12, 14);
        cairo_clip(cr);
        for (double sx = kMargin - 20; sx < w; sx += 16) {
            cairo_move_to(cr, sx, 106);
            cairo_line_to(cr, sx + 8, 106);
            cairo_line_to(cr, sx + 22, 92);
            cairo_line_to(cr, sx + 14, 92);
            cairo_close_path(cr);
            set(cr, rgb(120, 100, 40));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // the molten channel runs the whole width under the wall
    cairo_rectangle(cr, 0, 124, w, 36);
    fill_vgrad(cr, 124, 160, rgb(80, 40, 28), rgb(60, 34, 28));
    cairo_rectangle(cr, 0, 134, w, 10);
    fill_vgrad(cr, 134, 144, rgb(170, 70, 26), rgb(120, 44, 22));
    steel_bar(cr, 0, 124, w, 6, darken(wall, 0.2));
}

void foundry_tile(cairo_t* cr, const StagePalette& p, double w, double h, double top, int index) {
    foundry_air(cr, w, h, top);
    Rng rng(400 + index);
    if (top < 160)
        foundry_roof(cr, p, w, index, rng);
    else if (top < 320)
        foundry_machines(cr, p, w, index, rng);
    else
        foundry_floor(cr, p, w, index, rng);
}

// ---- Stage 2: the rust flats at dusk -------------------------------------------------------
// Painted in screen rows (y from the top of the screen), so a tile of any row lines up with its
// neighbours: the sky is a gradient of y alone, and every ridge meets the borders at one height.

// Sky, haze and sand by screen row: a clear evening sky warming to a hazy horizon.
void flats_air(cairo_t* cr, double w, double h, double top) {
    static const GradientStop kAir[] = {{0.0, rgb(118, 128, 220)}, {0.25, rgb(176, 150, 200)},
                                        {0.42, rgb(206, 140, 140)}, {0.52, rgb(128, 76, 86)}, {1.0, rgb(58, 36, 38)}};
    screen_gradient(cr, w, h, top, kAir);
}

// A cloud bank: overlapping puffs lit from the low sun below, shadowed on top.
void cloud(cairo_t* cr, double cx, double cy, double len, double tall, Rng& rng) {
    cairo_new_path(cr);
    const int puffs = 4 + static_cast<int>(len / 30);
    for (int k = 0; k < puffs; ++k) {
        const double t = (k + 0.5) / puffs;
        const double r = tall * (0.45 + 0.55 * std::sin(t * M_PI)) * rng.range(0.75, 1.0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - len / 2 + t * len, cy - r * 0.35, r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    rounded_rect(cr, cx - len / 2, cy - tall * 0.3, len, tall * 0.55, tall * 0.27);
    cairo_path_t* shape = cairo_copy_path(cr);
    fill_vgrad(cr, cy - tall * 1.1, cy + tall * 0.3, rgb(150, 140, 196), rgb(230, 172, 176), 0.92);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - len, cy + tall * 0.05, len * 2, tall * 0.25);
    set(cr, rgb(236, 196, 170), 0.55);  // the sunlit underside
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_path_destroy(shape);
}

void flats_sky(cairo_t* cr, double w, double top, int index, Rng& rng) {
    switch (index) {
    case 6:  // light falling through a gap in the clouds, slanting with the low sun
        for (int k = 0; k < 3; ++k) {
            const double x = 40 + k * 30;
            cairo_move_to(cr, x, 40 - top);
            cairo_line_to(cr, x + 12, 40 - top);
            cairo_line_to(cr, x + 34, 160 - top);
            cairo_line_to(cr, x + 10, 160 - top);
            cairo_close_path(cr);
            fill_vgrad(cr, 40 - top, 160 - top, rgb(255, 226, 200), rgb(255, 226, 200), 0.10);
        }
        cloud(cr, 76, 36 - top, 110, 26, rng);
        break;
    case 7:
        cloud(cr, 60, 96 - top, 80, 18, rng);
        cloud(cr, 112, 40 - top, 56, 14, rng);
        break;
    default:  // index 5 and the fixed left tile: a long, thin bank high up and a wisp
        cloud(cr, 82, 56 - top, 120, 20, rng);
        cloud(cr, 50, 124 - top, 46, 10, rng);
        break;
    }
}

// The relief on the horizon: pale far mesas, nearer dark buttes, and the refinery's towers.
void flats_relief(cairo_t* cr, const StagePalette& p, double w, double top, int index, Rng& rng) {
    // far range: meets the borders at y 236
    cairo_move_to(cr, 0, 236 - top);
    const double m = rng.range(30, 60), mw = rng.range(40, 70);
    cairo_line_to(cr, m, 236 - top);
    cairo_line_to(cr, m + 8, 200 - top);
    cairo_line_to(cr, m + mw, 198 - top);
    cairo_line_to(cr, m + mw + 10, 236 - top);
    cairo_line_to(cr, w, 236 - top);
    cairo_line_to(cr, w, 320 - top);
    cairo_line_to(cr, 0, 320 - top);
    cairo_close_path(cr);
    fill_vgrad(cr, 198 - top, 320 - top, rgb(150, 104, 128), rgb(120, 78, 96));
    // nearer buttes: meet the borders at y 268
    cairo_move_to(cr, 0, 268 - top);
    const double b = rng.range(kMargin + 40, w - kMargin - 40);
    cairo_curve_to(cr, b - 40, 268 - top, b - 30, 240 - top, b - 18, 238 - top);
    cairo_line_to(cr, b + 16, 240 - top);
    cairo_curve_to(cr, b + 26, 250 - top, b + 40, 268 - top, w, 268 - top);
    cairo_line_to(cr, w, 320 - top);
    cairo_line_to(cr, 0, 320 - top);
    cairo_close_path(cr);
    fill_vgrad(cr, 238 - top, 320 - top, rgb(104, 64, 70), rgb(76, 46, 48));
    if (index == 3) {  // the refinery: cracking towers, a sphere tank and a flare stack
        const RGB iron = rgb(62, 40, 46);
        for (int k = 0; k < 2; ++k) {
            const double x = 26 + k * 22, ht = 70 - k * 18;
            cairo_rectangle(cr, x, 268 - ht - top, 10, ht);
            set(cr, iron);
            cairo_fill(cr);
            for (double y = 268 - ht + 8; y < 264; y += 12) {
                cairo_rectangle(cr, x - 2, y - top, 14, 2);
                cairo_fill(cr);
            }
        }
        cairo_arc(cr, 96, 256 - top, 16, 0, 2 * M_PI);
        fill_rgrad(cr, 90, 250 - top, 20, rgb(96, 66, 72), iron);
        cairo_rectangle(cr, 128, 200 - top, 5, 68);
        set(cr, iron);
        cairo_fill(cr);
        // the flare: a tall, soft flame bent by the wind, dimmed by the haze
        cairo_move_to(cr, 130, 201 - top);
        cairo_curve_to(cr, 124, 190 - top, 132, 180 - top, 126, 164 - top);
        cairo_curve_to(cr, 138, 176 - top, 140, 192 - top, 132, 201 - top);
        cairo_close_path(cr);
        fill_vgrad(cr, 164 - top, 201 - top, rgb(200, 120, 90), rgb(190, 90, 50), 0.8);
        glow(cr, 130, 190 - top, 22, rgb(200, 120, 90), 0.25);
    }
}

// The dunes in front: sand in long ridges and a pipeline on its trestles.
void flats_dunes(cairo_t* cr, const StagePalette& p, double w, double top, int index, Rng& rng) {
    cairo_move_to(cr, 0, 352 - top);
    const double c1 = rng.range(-16, 10), c2 = rng.range(-10, 16);
    cairo_curve_to(cr, w * 0.3, 352 + c1 - top, w * 0.65, 352 + c2 - top, w, 352 - top);
    cairo_line_to(cr, w, 480 - top);
    cairo_line_to(cr, 0, 480 - top);
    cairo_close_path(cr);
    fill_vgrad(cr, 336 - top, 480 - top, rgb(110, 66, 50), rgb(62, 38, 32));
    // wind lines on the sand, away from the borders
    set(cr, rgb(130, 84, 62), 0.6);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 5; ++k) {
        const double x = rng.range(kMargin, w - kMargin - 40), y = rng.range(372, 460);
        cairo_move_to(cr, x, y - top);
        cairo_curve_to(cr, x + 12, y - 3 - top, x + 26, y - 3 - top, x + 40, y - top);
    }
    cairo_stroke(cr);
    // the pipeline crosses every tile at one height; trestles stand inside the tile
    cairo_rectangle(cr, 0, 366 - top, w, 6);
    fill_vgrad(cr, 366 - top, 372 - top, rgb(120, 86, 76), rgb(70, 44, 42));
    for (double x = 40; x < w; x += 80) {
        cairo_move_to(cr, x - 8, 392 - top);
        cairo_line_to(cr, x, 372 - top);
        cairo_line_to(cr, x + 8, 392 - top);
        set(cr, rgb(70, 44, 42));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (index == 8) {  // a half-buried tank
        cairo_move_to(cr, 50, 400 - top);
        cairo_curve_to(cr, 60, 376 - top, 110, 376 - top, 120, 400 - top);
        cairo_close_path(cr);
        fill_vgrad(cr, 380 - top, 400 - top, rgb(110, 72, 62), rgb(66, 42, 40));
    }
}

void flats_tile(cairo_t* cr, const StagePalette& p, double w, double h, double top, int index) {
    flats_air(cr, w, h, top);
    Rng rng(200 + index);
    if (top < 160) flats_sky(cr, w, top, index, rng);
    if (top + h > 160 && top < 320) flats_relief(cr, p, w, top, index, rng);
    if (top + h > 320) flats_dunes(cr, p, w, top, index, rng);
}

void far_detail(cairo_t* cr, int stage, const StagePalette& p, double w, double h, double top, int index) {
    Rng rng(stage * 100 + index);
    switch (stage) {
    case 3: {  // light shafts through water, rocks at the bottom
        for (int k = 0; k < 3; ++k) {
            const double x = rng.range(0, w - 82);
            cairo_move_to(cr, x, -top);
            cairo_line_to(cr, x + 30, -top);
            cairo_line_to(cr, x + 80, 480 - top);
            cairo_line_to(cr, x + 20, 480 - top);
            cairo_close_path(cr);
            set(cr, rgb(140, 230, 255), 0.06);
            cairo_fill(cr);
        }
        if (top >= 320) {
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, h - 40);
            for (int k = 1; k < 8; ++k) cairo_line_to(cr, k * w / 8, h - rng.range(30, 110));
            cairo_line_to(cr, w, h - 40);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            set(cr, p.far_a);
            cairo_fill(cr);
        }
        for (int k = 0; k < 6; ++k)
            glow(cr, rng.range(kMargin, w - kMargin), rng.range(0, h), rng.range(2, 5), rgb(180, 255, 255), 0.6);
        break;
    }
    case 5: {  // ice ridges and crystal spires under the polar night
        const double base = index <= 1 ? 352 : h;
        for (int k = 0; k < 4; ++k) {
            const double sh = rng.range(50, index <= 1 ? 200 : 110);
            const double x = rng.range(42, w - 42);
            cairo_move_to(cr, x - 40, base);
            cairo_line_to(cr, x, base - sh);
            cairo_line_to(cr, x + 40, base);
            cairo_close_path(cr);
            fill_vgrad(cr, base - sh, base, mix(p.far_b, kWhite, rng.range(0.0, 0.25)), p.far_a);
        }
        for (int k = 0; k < 5; ++k)
            glow(cr, rng.range(kMargin, w - kMargin), rng.range(4, index <= 1 ? 200 : h * 0.5), 2, kWhite, 0.8);
        break;
    }
    case 6: {  // the lattice: glowing hex struts, one pattern for every row and column
        set(cr, p.far_b, 0.7);
        cairo_set_line_width(cr, 3);
        for (double y = -80; y < h + 80; y += 40)
            for (double x = -40; x < w + 40; x += 40) {
                const double ox = (static_cast<int>(std::lround(y)) / 40 % 2 != 0) ? 20 : 0;
                cairo_move_to(cr, x + ox, y);
                cairo_line_to(cr, x + ox + 20, y + 13);
                cairo_line_to(cr, x + ox + 20, y + 40);
            }
        cairo_stroke(cr);
        // lattice nodes: dark hub plates with a faint rim, never a glowing dot that reads as a shot
        for (int k = 0; k < 4; ++k) {
            const double nx = rng.range(kMargin, w - kMargin), ny = rng.range(kMargin, h - kMargin);
            const double nr = rng.range(4, 10);
            cairo_new_path(cr);
            for (int v = 0; v < 6; ++v) cairo_line_to(cr, nx + nr * std::cos(v * M_PI / 3), ny + nr * std::sin(v * M_PI / 3));
            cairo_close_path(cr);
            fill_stroke(cr, darken(p.far_a, 0.3), mix(p.far_b, p.sky_bottom, 0.3), 1.5);
        }
        break;
    }
    default: break;
    }
}

// A block of ground texture in the stage's style.
void ground_block(cairo_t* cr, const StagePalette& p, int stage, double x, double y, double w, double h, int seed) {
    cairo_rectangle(cr, x, y, w, h);
    fill_vgrad(cr, y, y + h, p.ground, darken(p.ground, 0.35));
    Rng rng(stage * 31 + seed);
    switch (stage) {
    case 4: {  // tread plate warmed from below by the furnaces
        fill_vgrad(cr, y, y + h, mix(p.ground, rgb(70, 50, 44), 0.5), darken(p.ground, 0.45));
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        set(cr, darken(p.ground, 0.55), 0.8);
        cairo_set_line_width(cr, 1.5);
        for (double ty = y + 6; ty < y + h; ty += 12)
            for (double tx = x + ((static_cast<int>(ty - y) / 12) % 2 ? 10 : 2); tx < x + w; tx += 16) {
                cairo_move_to(cr, tx, ty + 3);
                cairo_line_to(cr, tx + 6, ty - 1);
            }
        cairo_stroke(cr);
        cairo_restore(cr);
        set(cr, darken(p.ground, 0.6));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x + w / 2 + 0.5, y);
        cairo_line_to(cr, x + w / 2 + 0.5, y + h);
        cairo_stroke(cr);
        break;
    }
    case 1:  // panels and rivets
        set(cr, darken(p.ground, 0.5));
        cairo_set_line_width(cr, 1);
        for (double yy = y + 20; yy < y + h; yy += 20) {
            cairo_move_to(cr, x, yy + 0.5);
            cairo_line_to(cr, x + w, yy + 0.5);
        }
        cairo_move_to(cr, x + w / 2 + 0.5, y);
        cairo_line_to(cr, x + w / 2 + 0.5, y + h);
        cairo_stroke(cr);
        break;
    case 2: case 5:  // grainy sand or snow
        for (int k = 0; k < 30; ++k) {
            cairo_rectangle(cr, x + rng.range(0, w), y + rng.range(0, h), 2, 2);
            set(cr, lighten(p.ground, 0.3), 0.6);
            cairo_fill(cr);
        }
        break;
    case 3:  // rock with coral lights
        for (int k = 0; k < 4; ++k) glow(cr, x + rng.range(0, w), y + rng.range(0, h), rng.range(6, 14), darken(p.ground, 0.4), 0.8);
        glow(cr, x + rng.range(0, w), y + rng.range(0, h), 4, p.detail, 0.8);
        break;
    default:  // alien veins
        cairo_move_to(cr, x + rng.range(0, w), y);
        cairo_curve_to(cr, x + rng.range(0, w), y + h / 3, x + rng.range(0, w), y + 2 * h / 3, x + rng.range(0, w), y + h);
        set(cr, p.detail, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
}

void edge_line(cairo_t* cr, const StagePalette& p, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    set(cr, p.ground_edge);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0 + 3);
    cairo_line_to(cr, x1, y1 + 3);
    set(cr, p.detail, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A lamp set into a surface: a dark housing with a dim lit slit. Round bright lights in the
// scenery read as shots, so lamps are flat and muted.
void marker_lamp(cairo_t* cr, const StagePalette& p, double cx, double cy, RGB light) {
    rounded_rect(cr, cx - 7, cy - 3, 14, 6, 2);
    set(cr, darken(p.ground, 0.5));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 5, cy - 1, 10, 2);
    set(cr, mix(light, p.ground, 0.7));
    cairo_fill(cr);
}

void sign(cairo_t* cr, double w, double h, const std::string& text, RGB fill, RGB edge, RGB ink) {
    rounded_rect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
    fill_stroke(cr, fill, edge, 2);
    draw_text_fit(cr, text, w / 2, h / 2, w - 12, title_style(h * 0.55, ink));
}

}  // namespace

void paint_far_tile(const Cell& c) {
    const StagePalette& p = palette(c.stage);
    const double top = far_tile_top(c.stage, c.index);
    sky(c.cr, p, c.w, c.h, top, c.stage);
    if (c.stage == 1)
        city_column(c.cr, p, c.w, top, c.index);
    else if (c.stage == 2)
        flats_tile(c.cr, p, c.w, c.h, top, c.index);
    else if (c.stage == 4)
        foundry_tile(c.cr, p, c.w, c.h, top, c.index);
    else
        far_detail(c.cr, c.stage, p, c.w, c.h, top, c.index);
}

void paint_near_tile(const Cell& c) {
    cairo_t* cr = c.cr;
    const StagePalette& p = palette(c.stage);
    const int n = c.index + 1;  // the tile number of the column tables
    const double W = c.w, H = c.h;
    switch (n) {
    case 1: case 2: case 3:  // floor surface: ground below a lit edge
        ground_block(cr, p, c.stage, 0, 20 + (n - 2) * 4, W, H, n);
        edge_line(cr, p, 0, 20 + (n - 2) * 4, W, 20 + (n - 2) * 4);
        if (n == 2) marker_lamp(cr, p, W / 2, 16, p.detail);
        break;
    case 4: case 5: case 6:
        ground_block(cr, p, c.stage, 0, 0, W, H, n);
        break;
    case 7: case 8: case 9:  // ceiling edge
        ground_block(cr, p, c.stage, 0, 0, W, 60 - (n - 8) * 4, n);
        edge_line(cr, p, 0, 60 - (n - 8) * 4, W, 60 - (n - 8) * 4);
        break;
    case 10: case 11: case 12:
        ground_block(cr, p, c.stage, 0, 0, W, H, n);
        break;
    case 13: case 14: case 15: {  // a pillar
        ground_block(cr, p, c.stage, 22, n == 13 ? 12 : 0, W - 44, n == 15 ? H - 12 : H, n);
        if (n == 13) edge_line(cr, p, 18, 12, W - 18, 12);
        if (n == 15) edge_line(cr, p, 18, H - 12, W - 18, H - 12);
        break;
    }
    case 16: case 17: case 18: {  // a floating platform
        const double x0 = n == 16 ? 12 : 0, x1 = n == 18 ? W - 12 : W;
        ground_block(cr, p, c.stage, x0, 28, x1 - x0, 26, n);
        edge_line(cr, p, x0, 28, x1, 28);
        if (n != 17) marker_lamp(cr, p, n == 16 ? x0 + 10 : x1 - 10, 58, p.detail);
        break;
    }
    case 19: case 20: case 21: {  // floor details: antenna, vent, lamp on a surface
        ground_block(cr, p, c.stage, 0, 56, W, H - 56, n);
        edge_line(cr, p, 0, 56, W, 56);
        if (n == 19) {
            cairo_rectangle(cr, W / 2 - 2, 10, 4, 46);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            marker_lamp(cr, p, W / 2, 10, rgb(255, 90, 80));
        } else if (n == 20) {
            rounded_rect(cr, 16, 36, W - 32, 20, 4);
            fill_stroke(cr, darken(p.ground, 0.2), p.ground_edge, 2);
        } else {
            cairo_rectangle(cr, 30, 30, 20, 26);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            marker_lamp(cr, p, 40, 32, p.detail);
        }
        break;
    }
    default: {  // slopes
        cairo_new_path(cr);
        if (n == 22) {
            cairo_move_to(cr, 0, H);
            cairo_line_to(cr, W, 0);
            cairo_line_to(cr, W, H);
        } else if (n == 23) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, W, H);
            cairo_line_to(cr, 0, H);
        } else {
            cairo_rectangle(cr, 0, H / 2, W, H / 2);
        }
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_clip(cr);
        ground_block(cr, p, c.stage, 0, 0, W, H, n);
        cairo_restore(cr);
        if (n == 22) edge_line(cr, p, 0, H, W, 0);
        else if (n == 23) edge_line(cr, p, 0, 0, W, H);
        else edge_line(cr, p, 0, H / 2, W, H / 2);
        break;
    }
    }
}

namespace {

void scenery_piece(const Cell& c) {
    cairo_t* cr = c.cr;
    const StagePalette& p = palette(c.stage);
    const int kind = c.index + 1;
    const double W = c.w, H = c.h;
    Rng rng(c.stage * 1000 + kind);
    if (c.stage == 1 && kind <= 16) {
        // buildings (odd) and their ruins (even); the draw offset puts the centre at (24, 36)
        const bool ruin = kind % 2 == 0;
        const double roof = ruin ? H * 0.45 : 4 + (kind % 5) * 3;
        cairo_move_to(cr, 3, H);
        cairo_line_to(cr, 3, roof + (ruin ? 8 : 0));
        if (ruin) {
            cairo_line_to(cr, W * 0.3, roof - 6);
            cairo_line_to(cr, W * 0.5, roof + 10);
            cairo_line_to(cr, W * 0.75, roof - 2);
        }
        cairo_line_to(cr, W - 3, roof);
        cairo_line_to(cr, W - 3, H);
        cairo_close_path(cr);
        cairo_path_t* b = cairo_copy_path(cr);
        fill_vgrad(cr, roof, H, mix(p.ground_edge, p.far_b, 0.3), p.ground);
        cairo_append_path(cr, b);
        set(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_path_destroy(b);
        for (double y = roof + 8; y < H - 6; y += 10)
            for (double x = 8; x < W - 8; x += 9) {
                cairo_rectangle(cr, x, y, 4, 5);
                const bool lit = !ruin && rng.unit() < 0.55;
                set(cr, lit ? p.detail : darken(p.ground, 0.4));
                cairo_fill(cr);
            }
        if (ruin) {
            glow(cr, W * 0.5, roof + 12, 10, rgb(255, 140, 40), 0.8);
            glow(cr, W * 0.4, roof, 14, rgb(90, 80, 80), 0.6);
        } else if (kind % 4 == 1) {
            cairo_rectangle(cr, W / 2 - 1, 0, 2, roof);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            glow(cr, W / 2, 2, 3, rgb(255, 80, 80));
        }
        return;
    }
    if (c.stage == 1 && (kind == 19 || kind == 20)) {
        // an allied cruiser's wreck in the street; sinking, it smokes
        cairo_move_to(cr, 4, H * 0.75);
        cairo_line_to(cr, W * 0.2, H * 0.45);
        cairo_line_to(cr, W * 0.85, H * 0.35);
        cairo_line_to(cr, W - 4, H * 0.6);
        cairo_line_to(cr, W * 0.7, H - 4);
        cairo_line_to(cr, W * 0.15, H - 4);
        cairo_close_path(cr);
        fill_stroke(cr, rgb(110, 130, 160), kInk, 1.5);
        cairo_rectangle(cr, W * 0.35, H * 0.5, W * 0.3, H * 0.06);
        set(cr, rgb(60, 200, 255), 0.7);
        cairo_fill(cr);
        glow(cr, W * 0.6, H * 0.45, 14, rgb(255, 150, 40), kind == 20 ? 1.0 : 0.6);
        if (kind == 20) glow(cr, W * 0.5, H * 0.25, 30, rgb(100, 90, 90), 0.6);
        return;
    }
    if (c.stage == 6 && kind >= 17) {
        // lattice wall pieces: a glowing node whose pulse steps through the group of four
        const int phase = (kind - 1) % 4;
        cairo_new_path(cr);
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3 + M_PI / 6;
            cairo_line_to(cr, W / 2 + 36 * std::cos(a), H / 2 + 36 * std::sin(a));
        }
        cairo_close_path(cr);
        fill_stroke(cr, p.ground, p.ground_edge, 3);
        glow(cr, W / 2, H / 2, 12 + phase * 4, p.detail, 0.9);
        return;
    }
    if (c.stage == 4) {
        if (kind == 1) {  // the hangar
            rounded_rect(cr, 4, 30, W - 8, H - 30, 20);
            fill_stroke(cr, p.ground, kInk, 2);
            cairo_rectangle(cr, W * 0.25, H * 0.45, W * 0.5, H * 0.55);
            set(cr, darken(p.ground, 0.6));
            cairo_fill(cr);
            for (int k = 0; k < 6; ++k) {
                cairo_rectangle(cr, W * 0.25, H * 0.45 + k * 18, W * 0.5, 4);
                set(cr, rgb(240, 200, 60), 0.8);
                cairo_fill(cr);
            }
            return;
        }
        if (kind == 2) {  // a hanging crane
            cairo_rectangle(cr, W / 2 - 6, 0, 12, H * 0.6);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            rounded_rect(cr, 10, H * 0.55, W - 20, H * 0.35, 8);
            fill_stroke(cr, rgb(220, 170, 40), kInk, 2);
            return;
        }
        // kinds 3..8: an ore crawler rolling right, its treads stepping. Painted in the foes'
        // warm metal with a lit top edge, so it stands out from the dark foundry behind it.
        const RGB hull = mix(p.hull, p.ground_edge, 0.3);
        rounded_rect(cr, 8, H * 0.7, W - 16, H * 0.24, H * 0.12);  // the tread band
        fill_stroke(cr, rgb(64, 58, 56), kInk, 2);
        for (int k = 0; k < 7; ++k) {
            const double wx = 24 + k * (W - 48) / 6.0;
            cairo_arc(cr, wx, H * 0.82, 12, 0, 2 * M_PI);
            fill_stroke(cr, rgb(110, 104, 100), kInk, 1.5);
            const double a = (kind - 3) * M_PI / 9;  // the hub's spoke turns with the frame
            cairo_move_to(cr, wx - 8 * std::cos(a), H * 0.82 - 8 * std::sin(a));
            cairo_line_to(cr, wx + 8 * std::cos(a), H * 0.82 + 8 * std::sin(a));
            set(cr, kInk);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        const double body[] = {10, H * 0.7, 22, H * 0.36, W - 60, H * 0.36, W - 40, H * 0.2, W - 12, H * 0.2, W - 8, H * 0.7};
        cairo_move_to(cr, body[0], body[1]);
        for (int k = 1; k < 6; ++k) cairo_line_to(cr, body[2 * k], body[2 * k + 1]);
        cairo_close_path(cr);
        fill_vgrad(cr, H * 0.2, H * 0.7, lighten(hull, 0.25), darken(hull, 0.3));
        cairo_move_to(cr, body[0], body[1]);
        for (int k = 1; k < 6; ++k) cairo_line_to(cr, body[2 * k], body[2 * k + 1]);
        cairo_close_path(cr);
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 24, H * 0.36 + 2);  // the lit top edge
        cairo_line_to(cr, W - 62, H * 0.36 + 2);
        set(cr, lighten(hull, 0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {  // ore hoppers, glowing dull red with hot slag
            const double hx = 30 + k * (W - 110) / 4.0, hw = (W - 110) / 4.0 - 8;
            cairo_rectangle(cr, hx, H * 0.42, hw, H * 0.2);
            fill_stroke(cr, darken(hull, 0.35), kInk, 1.5);
            cairo_rectangle(cr, hx + 3, H * 0.42 + 3, hw - 6, 5);
            set(cr, rgb(170, 70, 30));
            cairo_fill(cr);
        }
        for (double sx = 16; sx < W - 20; sx += 14) {  // hazard stripes along the skirt
            cairo_move_to(cr, sx, H * 0.7);
            cairo_line_to(cr, sx + 7, H * 0.7);
            cairo_line_to(cr, sx + 3, H * 0.66);
            cairo_line_to(cr, sx - 4, H * 0.66);
            cairo_close_path(cr);
            set(cr, rgb(200, 160, 50));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, W - 36, H * 0.26, 18, H * 0.08);  // the cab's window
        set(cr, rgb(150, 190, 200));
        cairo_fill(cr);
        return;
    }
    // stages 2, 3, 5 and 6: structures standing on the ground (centre at (80, 30))
    const double base = H;
    switch (kind % 3) {
    case 1: {  // a tank farm / dome
        cairo_arc(cr, W / 2, base, std::min(W / 2 - 6, H - 4), M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill_stroke(cr, mix(p.ground, p.ground_edge, 0.4), kInk, 1.5);
        glow(cr, W / 2, base - H * 0.5, 6, p.detail);
        break;
    }
    case 2: {  // a tower pair
        for (int k = 0; k < 2; ++k) {
            cairo_rectangle(cr, 30 + k * 70, 6, 24, base - 6);
            fill_stroke(cr, mix(p.ground, p.ground_edge, 0.3), kInk, 1.5);
            glow(cr, 42 + k * 70, 8, 5, p.detail);
        }
        cairo_rectangle(cr, 30, base * 0.5, 94, 6);
        set(cr, p.ground_edge);
        cairo_fill(cr);
        break;
    }
    default: {  // a low bunker
        rounded_rect(cr, 8, base * 0.4, W - 16, base * 0.6, 8);
        fill_stroke(cr, mix(p.ground, p.ground_edge, 0.2), kInk, 1.5);
        for (int k = 0; k < 4; ++k) {
            cairo_rectangle(cr, 24 + k * 30, base * 0.55, 16, 6);
            set(cr, p.detail, 0.8);
            cairo_fill(cr);
        }
        break;
    }
    }
}

// Stages 1 and 2 draw their scenery over the bosses: it is painted as far away (darker, hazier,
// with little contrast and dim lights), so a boss passing behind it still reads as the target.
void distance_haze(cairo_t* cr, double w, double h, const StagePalette& p) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, 0, 0, w, h);
    set(cr, mix(darken(p.far_a, 0.35), p.sky_bottom, 0.25), 0.62);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void paint_scenery(const Cell& c) {
    scenery_piece(c);
    if (c.stage == 1 || c.stage == 2) distance_haze(c.cr, c.w, c.h, palette(c.stage));
}

void paint_marker(const Cell& c) {
    cairo_t* cr = c.cr;
    const int type = c.index / 4, f = c.index % 4;
    switch (type) {
    case 1: case 2: case 3: {
        // portraits: the pilot (1), the headquarters operator (2, and 3 talking)
        const int kind = type == 1 ? 0 : 2;
        rounded_rect(cr, 1, 1, c.w - 2, c.h - 2, 6);
        cairo_path_t* fr = cairo_copy_path(cr);
        fill_vgrad(cr, 0, c.h, rgb(30, 60, 110), rgb(10, 20, 50));
        cairo_save(cr);
        cairo_append_path(cr, fr);
        cairo_clip(cr);
        draw_character(cr, kind, c.w, c.h + 4, type == 3 && f > 0 ? 1 : 0);
        cairo_restore(cr);
        cairo_append_path(cr, fr);
        set(cr, rgb(120, 220, 255));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_path_destroy(fr);
        break;
    }
    case 4: {  // the speech cell: an incoming transmission
        rounded_rect(cr, 1, 1, c.w - 2, c.h - 2, 8);
        set(cr, rgb(10, 30, 70), 0.85);
        cairo_fill_preserve(cr);
        set(cr, rgb(120, 220, 255));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        TextStyle st = title_style(12, rgb(185, 255, 255), ALIGN_LEFT);
        st.outline = 1;
        draw_text_fit(cr, "INCOMING", 10, 16, c.w - 20, st);
        cairo_move_to(cr, 10, 44);
        Rng rng(7);
        for (int k = 0; k < 24; ++k) cairo_line_to(cr, 10 + k * 5, 44 + rng.range(-10, 10));
        set(cr, rgb(120, 255, 180));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    case 5: sign(cr, c.w, c.h, "MISSION START", rgb(10, 30, 70), rgb(120, 220, 255), rgb(185, 255, 255)); break;
    // the mid-boss: put up as it comes in, and again as it falls or flies off
    case 6: sign(cr, c.w, c.h, "MID-BOSS", rgb(60, 40, 10), rgb(255, 190, 80), rgb(255, 220, 140)); break;
    case 7:
        sign(cr, c.w, c.h, f == 0 ? "CAUTION" : "DANGER!", f == 0 ? rgb(60, 50, 10) : rgb(80, 10, 10),
             rgb(255, 220, 60), f == 0 ? rgb(255, 230, 90) : rgb(255, 120, 90));
        break;
    case 8: sign(cr, c.w, c.h, "WARNING!!", rgb(90, 10, 10), rgb(255, 80, 60), rgb(255, 230, 90)); break;
    case 9: sign(cr, c.w, c.h, "<< REAR", rgb(90, 10, 10), rgb(255, 220, 60), rgb(255, 240, 120)); break;
    case 10: sign(cr, c.w, c.h, "<< REAR", rgb(255, 220, 60), rgb(90, 10, 10), rgb(90, 10, 10)); break;
    default: break;
    }
}

void paint_loading(const Cell& c) {
    cairo_t* cr = c.cr;
    static const char* const kCaptions[4] = {"SCANNING TERRAIN...", "SYNCING PARTNERS...",
                                             "CHARGING CANNONS...", "PLOTTING COURSE..."};
    if (c.index <= 3) {
        // small vignettes: the ship over four landscapes
        const int st = c.index + 2;
        const StagePalette& p = palette(st);
        rounded_rect(cr, 2, 2, c.w - 4, c.h - 4, 12);
        cairo_path_t* fr = cairo_copy_path(cr);
        fill_vgrad(cr, 0, c.h, p.sky_top, p.sky_bottom);
        cairo_save(cr);
        cairo_append_path(cr, fr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, c.h * 0.72, c.w, c.h);
        set(cr, p.ground);
        cairo_fill(cr);
        draw_player_ship(cr, c.w * 0.5, c.h * 0.45, c.w * 0.6, 0, 1, false);
        cairo_restore(cr);
        cairo_append_path(cr, fr);
        set(cr, kWhite);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_path_destroy(fr);
    } else if (c.index <= 7) {
        draw_text_fit(cr, kCaptions[c.index - 4], c.w / 2.0, c.h / 2.0, c.w - 20, title_style(30, kWhite));
    } else if (c.index == 8) {
        draw_text_fit(cr, "FINAL STAGE: INTO THE HOLLOW CROWN", c.w / 2.0, c.h / 2.0, c.w - 20,
                      title_style(28, rgb(255, 140, 230)));
    } else {
        draw_text_fit(cr, "NOW LOADING", c.w / 2.0, c.h / 2.0, c.w - 10, title_style(26, rgb(185, 255, 255)));
    }
}

void paint_stage_num(const Cell& c) {
    cairo_t* cr = c.cr;
    if (c.index == 0 || c.index == 6) {
        TextStyle st = title_style(36, c.index == 0 ? rgb(185, 255, 255) : rgb(255, 140, 230), ALIGN_LEFT);
        st.outline = 2.5;
        // The stage number is drawn 64 pixels into the "STAGE" cell, so the word keeps to its left;
        // the final stage's cell stands alone and may use the whole width.
        const double room = c.index == 0 ? 58 : c.w - 8;
        draw_text_fit(cr, c.index == 0 ? "STAGE" : "FINAL STAGE", 4, c.h / 2.0, room, st);
    } else {
        TextStyle st = title_style(36, rgb(255, 240, 140));
        draw_text_fit(cr, std::to_string(c.index), c.w / 2.0, c.h / 2.0, c.w - 2, st);
    }
}

void paint_subtitle(const Cell& c) {
    cairo_t* cr = c.cr;
    const int stage = c.index + 1;
    static const char* const kTag[6] = {"The city burns at dusk", "Refinery in the dunes",
                                        "Beneath the tide", "The machine foundry",
                                        "Relay in the ice", "The alien lattice"};
    const StagePalette& p = palette(stage);
    cairo_rectangle(cr, 0, 30, c.w, 2);
    set(cr, p.detail, 0.8);
    cairo_fill(cr);
    draw_text_fit(cr, p.name, 20, 56, c.w - 40, title_style(40, lighten(p.detail, 0.3), ALIGN_LEFT));
    TextStyle st = title_style(18, rgb(220, 230, 240), ALIGN_LEFT);
    st.bold = false;
    st.outline = 1;
    draw_text_fit(cr, kTag[c.index], 24, 90, c.w - 48, st);
}
