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
        static const double kTop[6] = {0, 160, 320, 160, 320, 0};
        return kTop[std::clamp(index, 0, 5)];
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
    if (seed == 0) glow(cr, 80, 300 - top, 78, rgb(255, 200, 120), 0.7);  // kept inside the column: no seam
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
                glow(cr, x + bw / 2, y0 - 18, 4, rgb(255, 80, 80));
            }
            x += bw + rng.range(2, 10);
        }
    }
}

// Far tiles are shuffled into columns by the tables, so everything that reaches a tile's left or
// right border is the same on every tile of that row (bands at fixed heights, ridges that end at
// a fixed height); free details keep a margin from the borders.
constexpr double kMargin = 14;

void far_detail(cairo_t* cr, int stage, const StagePalette& p, double w, double h, double top, int index) {
    Rng rng(stage * 100 + index);
    switch (stage) {
    case 2: {  // dunes and refinery stacks on the horizon
        if (top + h > 300) {
            const double base = 330 - top;
            cairo_move_to(cr, 0, base + 20);
            cairo_curve_to(cr, w * 0.3, base - 10, w * 0.6, base + 30, w, base + 20);
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            set(cr, p.far_a);
            cairo_fill(cr);
            for (int k = 0; k < 2; ++k) {
                const double x = 30 + k * 70 + rng.range(-10, 10);
                cairo_rectangle(cr, x, base - 60, 12, 80);
                set(cr, darken(p.far_b, 0.3));
                cairo_fill(cr);
                glow(cr, x + 6, base - 66, 10, rgb(255, 160, 60), 0.6);
            }
        }
        if (top < 160) glow(cr, w * 0.6, 60 - top, 36, rgb(255, 220, 170), 0.5);
        break;
    }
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
    case 4: {  // machinery: pipes running the whole row, lit panels between them
        Rng row(stage * 100 + static_cast<int>(top));
        for (int k = 0; k < 3; ++k) {
            const double y = row.range(10, h - 20), bh = row.range(8, 18);
            cairo_rectangle(cr, 0, y, w, bh);
            fill_vgrad(cr, y, y + bh, mix(p.far_b, kWhite, 0.1), darken(p.far_a, 0.2));
            cairo_rectangle(cr, 0, y + bh, w, 2);
            set(cr, darken(p.far_a, 0.5));
            cairo_fill(cr);
            // flanges on the pipe, away from the borders
            const double fx = rng.range(kMargin + 10, w - kMargin - 16);
            cairo_rectangle(cr, fx, y - 2, 6, bh + 4);
            set(cr, darken(p.far_b, 0.25));
            cairo_fill(cr);
        }
        for (int k = 0; k < 2; ++k) {
            const double x = rng.range(kMargin, w - 40 - kMargin), y = rng.range(10, h - 50);
            rounded_rect(cr, x, y, 40, 36, 4);
            set(cr, darken(p.far_b, 0.2));
            cairo_fill(cr);
            glow(cr, x + 20, y + 18, 8, p.detail, 0.7);
        }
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
        for (int k = 0; k < 4; ++k)
            glow(cr, rng.range(kMargin, w - kMargin), rng.range(kMargin, h - kMargin), rng.range(4, 10), p.detail, 0.7);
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
    case 1: case 4:  // panels and rivets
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
        if (n == 2) glow(cr, W / 2, 16, 6, p.detail);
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
        if (n != 17) glow(cr, n == 16 ? x0 + 6 : x1 - 6, 58, 8, p.detail);
        break;
    }
    case 19: case 20: case 21: {  // floor details: antenna, vent, lamp on a surface
        ground_block(cr, p, c.stage, 0, 56, W, H - 56, n);
        edge_line(cr, p, 0, 56, W, 56);
        if (n == 19) {
            cairo_rectangle(cr, W / 2 - 2, 10, 4, 46);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            glow(cr, W / 2, 10, 6, rgb(255, 90, 80));
        } else if (n == 20) {
            rounded_rect(cr, 16, 36, W - 32, 20, 4);
            fill_stroke(cr, darken(p.ground, 0.2), p.ground_edge, 2);
        } else {
            cairo_rectangle(cr, 30, 30, 20, 26);
            set(cr, p.ground_edge);
            cairo_fill(cr);
            glow(cr, 40, 30, 14, p.detail);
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
        // kinds 3..8: a crawler rolling right, its treads stepping
        rounded_rect(cr, 6, H * 0.35, W - 12, H * 0.4, 14);
        fill_stroke(cr, p.ground, kInk, 2);
        for (int k = 0; k < 7; ++k) {
            cairo_arc(cr, 24 + k * (W - 48) / 6.0 + (kind - 3) * 2, H * 0.82, 12, 0, 2 * M_PI);
            fill_stroke(cr, rgb(80, 80, 86), kInk, 1.5);
        }
        glow(cr, W - 24, H * 0.5, 10, p.detail);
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
