// Explosions, sparkles, score popups, the status display cells, the thunder special's
// lightning and every enemy shot (bright cores with dark rims, readable on any background).
#include <algorithm>
#include <cmath>
#include <string>

#include "paint.h"

namespace {

// The count turns a cell index into progress as index / (n - 1), so the last cell lands on 1:
// FT_BAKU1 has 10 frames and index 9 gives 9 / 9. Every count is above 1, which keeps that
// division valid. FT_BAKU5 and FT_ROCKBAKU carry their own divisors in paint_explosion, so a new
// count for them must be changed there too.
int frames_of(FrameTable t) {
    switch (t) {
    case FT_BAKU1: case FT_BAKU2: return 10;
    case FT_BAKU3: case FT_BAKU4: return 12;
    case FT_BAKU5: return 4;
    case FT_BAKU6: return 6;
    default: return 8;
    }
}

// One frame of a fireball: it swells, burns from white to red and turns to smoke.
void fireball(cairo_t* cr, double cx, double cy, double R, double p, uint32_t seed) {
    // The same seed repeats the same picture, so the order of draws is part of the look. The smoke
    // loop uses 14 draws once p passes 0.3, which also shifts the positions of the hot blobs after
    // it.
    Rng rng(seed);
    // The square root makes the ball swell quickly and then settle: 0.35 R at p = 0, already 0.675
    // R at p = 0.25, and R at p = 1.
    const double r = R * (0.35 + 0.65 * std::sqrt(p));
    // the last frame keeps a faint ember so the animation never ends on an empty cell
    const double fade = p < 0.55 ? 1.0 : std::max(0.15, 1.0 - (p - 0.55) / 0.45);
    // The clamp holds the mix at its cooler end from p = 0.625 on, while the rim below keeps
    // darkening until p = 1.
    const RGB hot = mix(rgb(255, 255, 220), rgb(255, 140, 30), std::min(1.0, p * 1.6));
    const RGB rim = mix(rgb(255, 120, 20), rgb(120, 40, 30), p);
    // smoke puffs around the rim, later frames
    if (p > 0.3) {
        // Drawn first so the burning body covers the inner part of the smoke. A puff can reach 0.8
        // r + 0.45 r = 1.25 r, past the nominal radius; bake_sheet's clip keeps that out of the
        // neighbouring cells.
        for (int i = 0; i < 7; ++i) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(0.4, 0.8) * r;
            glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * 0.45, rgb(90, 70, 70), 0.55 * fade);
        }
    }
    glow(cr, cx, cy, r, rim, 0.95 * fade);
    for (int i = 0; i < 6; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0.1, 0.5) * r;
        // Just one argument here draws from rng. C++ does not fix the order in which arguments are
        // evaluated, so a second draw in this call could change the picture between compilers.
        glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * rng.range(0.3, 0.5), hot, 0.9 * fade);
    }
    // The core shrinks relative to the ball, from 0.55 r at the start to 0.22 r at the end, which
    // leaves the cooler layers showing around it.
    glow(cr, cx, cy, r * 0.55 * (1 - p * 0.6), rgb(255, 255, 235), fade);
}

TextStyle popup_style(double size, RGB fill) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = 1.6;
    st.align = ALIGN_CENTER;
    st.mono = true;
    return st;
}

// The one-pixel inset leaves room for the outer half of the 1.5-wide edge line. The corner radius
// is 6 for heights of 18 and up and a third of the height below that, so it stays under half the
// height on thin plates.
void plate(cairo_t* cr, double w, double h, RGB edge, double alpha = 0.85) {
    rounded_rect(cr, 1, 1, w - 2, h - 2, std::min(6.0, h / 3));
    set(cr, rgb(12, 26, 60), alpha);
    // Keeps the path, because a plain fill would clear it and leave the edge stroke nothing to
    // draw.
    cairo_fill_preserve(cr);
    set(cr, edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Alignment stays at the left default, so callers that pass a cell's centre as x must set
// ALIGN_CENTER themselves.
TextStyle hud_style(double size, RGB fill = rgb(185, 255, 255)) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = 1.2;
    return st;
}

// The colour family of an enemy shot type: warm pinks, hot oranges or electric cyan.
RGB shot_colour(int type) {
    // The type is the cell index divided by 16, as paint_enemy_shot computes it. Types not listed
    // fall to the amber default, and some shapes, such as the smoke puffs of type 23, use their
    // own colours instead.
    switch (type) {
    case 0: case 7: case 48: case 4: case 47: return rgb(255, 60, 200);
    case 1: case 2: case 3: case 5: case 44: case 45: case 46: case 49: return rgb(255, 150, 30);
    // hot pink: cyan would read as the player's own shots
    case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34: return rgb(255, 96, 170);
    case 8: case 21: case 20: case 17: return rgb(255, 230, 40);
    case 9: case 10: case 11: case 42: case 50: return rgb(255, 70, 70);
    case 16: case 24: case 36: return rgb(255, 110, 60);
    case 38: case 39: case 40: case 41: case 37: return rgb(190, 120, 255);
    default: return rgb(255, 200, 60);
    }
}

// A bright orb: thin dark rim, coloured body, a wide white core; pulse 0..1 swells it. The
// core carries most of the area so the shot is bright on the palest background too.
void orb(cairo_t* cr, double cx, double cy, double r, RGB col, double pulse) {
    // The body breathes between 0.82 r and r. The halo reaches 1.25 times that, so at full pulse
    // in a 16-pixel cell r is 7 and the halo's 8.75 is cut by the cell's clip.
    const double rr = r * (0.82 + 0.18 * pulse);
    glow(cr, cx, cy, rr * 1.25, lighten(col, 0.2), 0.5);
    // cairo_arc draws a line from the current point if there is one, so callers must arrive with
    // an empty path. Each fill below clears the path again before the next arc.
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_fill(cr);
    // Covers all but the outer 12 percent of the ink disc, and that remainder is the dark rim:
    // about 0.8 pixels when rr is 7.
    cairo_arc(cr, cx, cy, rr * 0.88, 0, 2 * M_PI);
    set(cr, lighten(col, 0.15));
    cairo_fill(cr);
    glow(cr, cx, cy, rr * 0.75, kWhite, 1);
    cairo_arc(cr, cx, cy, rr * 0.5, 0, 2 * M_PI);
    set(cr, kWhite);
    cairo_fill(cr);
}

// An elongated bullet pointing right.
void bullet(cairo_t* cr, double w, double h, RGB col, double pulse) {
    // The half height runs from 0.36 h to 0.44 h, so a 10-pixel cell gets a bullet 7.2 to 8.8
    // pixels tall and never fills its height.
    const double cy = h / 2.0, hh = h * (0.36 + 0.08 * pulse);
    // a short halo: in a dense fan each bullet keeps a dark gap from the next
    glow(cr, w * 0.45, cy, h * 0.5, lighten(col, 0.2), 0.3);
    rounded_rect(cr, 1, cy - hh, w - 2, hh * 2, hh);
    set(cr, kInk);
    cairo_fill(cr);
    // The smaller shape leaves ink visible as the outline: one pixel at each end and a fifth of hh
    // above and below.
    rounded_rect(cr, 2, cy - hh * 0.8, w - 4, hh * 1.6, hh * 0.8);
    set(cr, lighten(col, 0.15));
    cairo_fill(cr);
    // The white core runs from 0.2 w to 0.94 w, closer to the nose than to the tail, which shows
    // the direction of flight.
    rounded_rect(cr, w * 0.2, cy - hh * 0.5, w * 0.74, hh, hh * 0.5);
    set(cr, kWhite);
    cairo_fill(cr);
}

// Sixteen points 22.5 degrees apart alternate between r and 0.62 r, giving eight spikes. With the
// path emptied first, the first cairo_line_to only sets the starting point. The steady white orb
// goes on last, over the middle of the star.
void spiky(cairo_t* cr, double cx, double cy, double r, RGB col, double turn) {
    cairo_new_path(cr);
    for (int k = 0; k < 16; ++k) {
        const double a = turn + k * M_PI / 8;
        const double d = k % 2 ? r * 0.62 : r;
        cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
    }
    cairo_close_path(cr);
    fill_stroke(cr, col, kInk, 1.5);
    orb(cr, cx, cy, r * 0.5, kWhite, 0.5);
}

}  // namespace

// Each branch turns the cell index into progress p from 0 to 1 and scales its shapes by R, half
// the shorter side, so the blast stays round in a cell that is not square. Seeds are built from
// the index, so a rebake gives the same picture.
void paint_explosion(const Cell& c, FrameTable t) {
    cairo_t* cr = c.cr;
    const int n = frames_of(t);
    const double cx = c.w / 2.0, cy = c.h / 2.0, R = std::min(c.w, c.h) / 2.0;
    switch (t) {
    case FT_BAKU5: {  // the expanding ring
        const double p = c.index / 3.0;
        // Over four frames the radius grows from 0.55 R to 0.95 R while the line thins from 10 to
        // 5 and fades from 0.9 to 0.4.
        cairo_arc(cr, cx, cy, R * (0.55 + 0.4 * p), 0, 2 * M_PI);
        set(cr, rgb(140, 220, 255), 0.9 - 0.5 * p);
        cairo_set_line_width(cr, 10 - 5 * p);
        cairo_stroke(cr);
        // The stroke cleared the path, so the same arc is built again for the thin white line
        // along the middle of the blue ring.
        cairo_arc(cr, cx, cy, R * (0.55 + 0.4 * p), 0, 2 * M_PI);
        set(cr, kWhite, 0.9 - 0.6 * p);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    case FT_BAKU6: {  // debris and ground bursts: a spray of dirt and sparks
        const double p = c.index / double(n - 1);
        Rng rng(600 + c.index);
        for (int i = 0; i < 9; ++i) {
            // Cairo's y axis points down, so these negative angles all aim upward: the spray forms
            // a fan above a point 8 pixels below the centre.
            const double a = rng.range(-M_PI * 0.95, -M_PI * 0.05), d = R * (0.2 + 0.7 * p) * rng.range(0.5, 1.0);
            glow(cr, cx + d * std::cos(a), cy + 8 + d * std::sin(a), R * 0.3 * (1 - p * 0.5),
                 mix(rgb(255, 200, 80), rgb(130, 100, 80), p), 1 - p * 0.7);
        }
        // The flash dies out exactly on the last frame, where both radius and alpha reach 0.
        glow(cr, cx, cy + 8, R * 0.5 * (1 - p), rgb(255, 240, 180), 1 - p);
        return;
    }
    case FT_ROCKBAKU: {  // crumbling rock: chunks flying apart in a dust cloud
        // The table holds runs of eight frames, so the index wraps for progress but not for the
        // seeds. Index 10 is frame 2 with p = 2/7 and seed 810, while index 2 has the same
        // progress with seed 802 and other chunks.
        const int f = c.index % 8;
        const double p = f / 7.0;
        Rng rng(800 + c.index);
        glow(cr, cx, cy, R * (0.5 + 0.5 * p), rgb(160, 140, 120), 0.7 * (1 - p));
        for (int i = 0; i < 8; ++i) {
            // At p = 0 every chunk sits on the centre; by p = 1 they have spread to between 0.3 R
            // and 0.75 R.
            const double a = rng.range(0, 2 * M_PI), d = R * 0.75 * p * rng.range(0.4, 1.0);
            const double s = R * 0.14 * (1 - 0.5 * p);
            const double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
            cairo_move_to(cr, x - s, y - s * 0.4);
            cairo_line_to(cr, x + s * 0.2, y - s);
            cairo_line_to(cr, x + s, y + s * 0.3);
            cairo_line_to(cr, x - s * 0.3, y + s);
            cairo_close_path(cr);
            fill_stroke(cr, rgb(150, 120, 100), rgb(60, 45, 40), 1);
        }
        // Painted over the chunks, and running ahead of them: frame 5 is at 0.93 and frames 6 and
        // 7 are both clamped to 1, so the fire has burnt down before the rock stops moving.
        fireball(cr, cx, cy, R * 0.7, std::min(1.0, p * 1.3), 900 + c.index);
        return;
    }
    case FT_BAKU3: {  // the large blast (the ship's end, a boss's great explosions)
        const double p = c.index / double(n - 1);
        // a white-hot flash that fills the cell in the first frames
        if (p < 0.35) glow(cr, cx, cy, R * (0.7 + 0.8 * p), kWhite, 0.9 * (1 - p / 0.35));
        // Multiplying the table number by 100 keeps two tables from sharing a seed as long as an
        // index stays below 100. With 0.8 R, the farthest smoke at 1.25 times the radius just
        // touches the cell's edge.
        fireball(cr, cx, cy, R * 0.8, p, static_cast<uint32_t>(t) * 100 + c.index);
        // the shock ring running out past the fire
        const double ring = R * (0.3 + 0.66 * std::sqrt(p));
        cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
        set(cr, rgb(255, 210, 150), 0.75 * (1 - p));
        cairo_set_line_width(cr, R * 0.09 * (1 - 0.6 * p));
        cairo_stroke(cr);
        // embers thrown clear of the fire
        Rng rng(700 + c.index / 3);
        // The seed changes every third frame, so frames 0 to 2 share their twelve angles and the
        // embers travel outward along the same rays; frame 3 starts a new set. Another draw inside
        // this loop would shift the later angles.
        for (int i = 0; i < 12; ++i) {
            const double a = rng.range(0, 2 * M_PI), d0 = R * (0.15 + 0.7 * p), len = R * 0.16 * (1 - 0.5 * p);
            cairo_move_to(cr, cx + d0 * std::cos(a), cy + d0 * std::sin(a));
            cairo_line_to(cr, cx + (d0 + len) * std::cos(a), cy + (d0 + len) * std::sin(a));
        }
        set(cr, rgb(255, 190, 90), 0.9 * (1 - p));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        return;
    }
    default: {
        const double p = c.index / double(n - 1);
        // Frames are seeded one by one, so the blobs flicker instead of drifting. In a 10-frame
        // table, index 5 is p = 0.56, just where the fade begins.
        fireball(cr, cx, cy, R * 0.98, p, static_cast<uint32_t>(t) * 100 + c.index);
        return;
    }
    }
}

// The centre and radius are fixed numbers, not taken from the cell: at full size the points span 1
// to 21 on both axes, so the cell needs about 22 pixels each way. By frame 7 the radius is down to
// 4.
void paint_flash(const Cell& c) {
    // a four-point sparkle that shrinks and cools over its eight frames
    cairo_t* cr = c.cr;
    const double p = c.index / 7.0, cx = 11, cy = 11, r = 10 * (1 - 0.6 * p);
    const RGB col = mix(rgb(200, 255, 255), rgb(80, 160, 255), p);
    glow(cr, cx, cy, r, col, 1 - 0.4 * p);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx, cy - r * 0.18);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r * 0.18);
    cairo_close_path(cr);
    // Both diamonds run clockwise and are filled together. Under cairo's default winding rule the
    // overlap stays solid; reversing one of them would cut a hole in the middle.
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.18, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.18, cy);
    cairo_close_path(cr);
    set(cr, kWhite, 1 - 0.3 * p);
    cairo_fill(cr);
}

void paint_popup(const Cell& c, FrameTable t) {
    static const RGB kColours[3] = {rgb(255, 245, 90), rgb(255, 160, 60), rgb(255, 80, 80)};
    const bool big = t == FT_POPUP_BIG || t == FT_POPUP_TIMES_BIG;
    const bool times = t == FT_POPUP_TIMES_BIG || t == FT_POPUP_TIMES_SMALL;
    // The digit tables hold ten digits per colour, so index 17 is a 7 in the second colour. The
    // times tables hold one "x" per colour, so there the index is the colour itself.
    const int colour = times ? c.index : c.index / 10;
    const std::string s = times ? "x" : std::string(1, static_cast<char>('0' + c.index % 10));
    TextStyle st = popup_style(big ? 21 : 14, kColours[std::clamp(colour, 0, 2)]);
    draw_text_at(c.cr, s, c.w / 2.0, c.h * (big ? 0.80 : 0.82), st);
}

void paint_status(const Cell& c) {
    cairo_t* cr = c.cr;
    const RGB cyan = rgb(185, 255, 255);
    switch (c.index) {
    case 0: {  // the "E" plate, then the frame the bar fills: (24, 8)..(114, 21) at full energy
        constexpr double kPlate = 24;
        plate(cr, kPlate, c.h, cyan);
        draw_text_fit(cr, "E", kPlate / 2.0 - 5, c.h / 2.0, kPlate - 6, hud_style(18));
        // The line is 1.5 wide, so its inner edge lies at (23.25, 7.25) and the bar starting at
        // (24, 8) does not touch it. The frame also overlaps the plate's right edge, joining the
        // two.
        cairo_rectangle(cr, 22.5, 6.5, 94, 16);
        set(cr, rgb(12, 26, 60), 0.7);
        cairo_fill_preserve(cr);
        set(cr, cyan);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    }
    case 1:  // boss gauge frame: the bar fills (4, 14)..(94, 27)
        draw_text_at(cr, "BOSS", 4, 11, hud_style(10, rgb(255, 140, 120)));
        // The inner edge of the line lies at 13.25 and 27.75 vertically, which leaves the bar's 14
        // to 27 clear.
        cairo_rectangle(cr, 2.5, 12.5, c.w - 5, 16);
        set(cr, rgb(12, 26, 60), 0.8);
        cairo_fill_preserve(cr);
        set(cr, rgb(255, 140, 120));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 2:
        draw_text_at(cr, "CHARGE", 4, 12, hud_style(11));
        break;
    case 3:  // the box around the partner icon and its bar
        rounded_rect(cr, 1, 3, c.w - 2, c.h - 5, 5);
        set(cr, rgb(12, 26, 60), 0.7);
        cairo_fill_preserve(cr);
        set(cr, cyan);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 4: case 5: case 6: case 7: {
        // Cells 4 to 7 map to partners 1 to 4, since 0 is the pilot; the letter table has no pilot
        // entry, hence kind - 1 below.
        const int kind = c.index - 3;
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, 10, 0, 2 * M_PI);
        fill_rgrad(cr, c.w / 2.0, c.h / 2.0, 10, lighten(partner_colour(kind), 0.4), darken(partner_colour(kind), 0.4));
        static const char* const kLetters[4] = {"R", "N", "T", "D"};
        TextStyle st = hud_style(13, kWhite);
        st.align = ALIGN_CENTER;
        draw_text_fit(cr, kLetters[kind - 1], c.w / 2.0, c.h / 2.0, 18, st);
        break;
    }
    case 8: case 9: {
        const bool ready = c.index == 9;
        // Goes under the plate, whose fill drops to 0.6 alpha when ready so that the light shows
        // through.
        if (ready) glow(cr, c.w / 2.0, c.h / 2.0, 16, rgb(255, 230, 90), 0.8);
        plate(cr, c.w, c.h, ready ? rgb(255, 240, 120) : rgb(90, 100, 120), ready ? 0.6 : 0.85);
        TextStyle st = hud_style(13, ready ? rgb(255, 250, 170) : rgb(110, 120, 140));
        st.align = ALIGN_CENTER;
        draw_text_fit(cr, "SP", c.w / 2.0, c.h / 2.0, c.w - 6, st);
        break;
    }
    case 10: case 12: {
        plate(cr, c.w, c.h, c.index == 10 ? rgb(255, 230, 120) : rgb(255, 120, 100));
        TextStyle st = hud_style(22, c.index == 10 ? rgb(255, 240, 150) : rgb(255, 150, 130));
        st.align = ALIGN_CENTER;
        draw_text_fit(cr, c.index == 10 ? "STAGE CLEAR" : "TIME OVER", c.w / 2.0, c.h / 2.0, c.w - 16, st);
        break;
    }
    case 11:
        cairo_move_to(cr, 0, c.h - 3);
        cairo_line_to(cr, c.w, c.h - 3);
        set(cr, cyan, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        draw_text_at(cr, "BONUS", 4, 20, hud_style(18));
        break;
    case 13: case 14:
        draw_text_at(cr, c.index == 13 ? "TIME BONUS" : "ENERGY BONUS", 2, 22, hud_style(18, rgb(255, 240, 150)));
        break;
    case 15:
        draw_player_ship(cr, c.w / 2.0, c.h / 2.0, 100, 0, 0, false);
        break;
    case 16: {
        set(cr, rgb(20, 10, 20), 0.6);
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        cairo_fill(cr);
        // Two separate lines form one path, so a single stroke draws the cross and its overlap is
        // not painted twice.
        cairo_move_to(cr, 8, 8);
        cairo_line_to(cr, c.w - 8, c.h - 8);
        cairo_move_to(cr, c.w - 8, 8);
        cairo_line_to(cr, 8, c.h - 8);
        set(cr, rgb(255, 60, 60), 0.9);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        TextStyle st = hud_style(12, rgb(255, 200, 200));
        st.align = ALIGN_CENTER;
        draw_text_fit(cr, "LOST", c.w / 2.0, c.h / 2.0, c.w - 4, st);
        break;
    }
    default: break;
    }
}

// Each bolt is a random walk from the top edge to the bottom, starting near 0.3 or 0.7 of the
// width. The index picks the seed, so each cell gets its own pair of bolts.
void paint_lightning(const Cell& c) {
    cairo_t* cr = c.cr;
    Rng rng(4242 + c.index);
    for (int bolt = 0; bolt < 2; ++bolt) {
        double x = c.w * (0.3 + 0.4 * bolt) + rng.range(-20, 20);
        cairo_move_to(cr, x, 0);
        // Whole steps of at least 16 pixels: a height of 250 gives 15 steps of 16.7, with the last
        // exactly on the bottom edge. A cell under 16 high gets no segments.
        const int steps = c.h / 16;
        for (int k = 1; k <= steps; ++k) {
            x += rng.range(-22, 22);
            // The walk continues from the clamped value, so it can leave the border again.
            // std::clamp needs its low bound not above the high one, so the cell must be at least
            // 20 wide.
            x = std::clamp(x, 10.0, c.w - 10.0);
            cairo_line_to(cr, x, k * c.h / double(steps));
        }
        // The wide blue stroke clears the path, so this copy lets the white core follow the same
        // zigzag. The copy belongs to this function and is destroyed at the end of each pass.
        cairo_path_t* p = cairo_copy_path(cr);
        set(cr, rgb(140, 220, 255), 0.55);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_append_path(cr, p);
        set(cr, kWhite);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        cairo_path_destroy(p);
    }
}

// The table has 16 cells per shot type: index 137 is type 8, frame 9. The shared vanish and spawn
// frames return early, so the switch sees only the flying frames.
void paint_enemy_shot(const Cell& c) {
    cairo_t* cr = c.cr;
    const int type = c.index / 16, f = c.index % 16;
    // The one pixel taken off keeps outlines drawn at the full radius from being cut hard by the
    // cell's edge.
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) / 2.0 - 1;
    const RGB col = shot_colour(type);
    if (type == 0 && f >= 8) {  // the common vanish animation: a fading ring
        const double p = (f - 8) / 7.0;
        cairo_arc(cr, cx, cy, r * (0.4 + 0.55 * p), 0, 2 * M_PI);
        set(cr, rgb(255, 200, 255), 1 - 0.8 * p);
        cairo_set_line_width(cr, 2.5 - 1.5 * p);
        cairo_stroke(cr);
        glow(cr, cx, cy, r * 0.5 * (1 - p), kWhite, 1 - p);
        return;
    }
    // Applies to every type, so the shapes below start at frame 1.
    if (f == 0) {  // spawn flash at the muzzle
        glow(cr, cx, cy, r, lighten(col, 0.3), 0.9);
        glow(cr, cx, cy, r * 0.45, kWhite, 1);
        return;
    }
    // Repeats every four frames as 0, 1/3, 2/3, 1 and then drops back to 0.
    const double pulse = (f % 4) / 3.0;
    switch (type) {
    case 1: case 44: case 2: case 45: case 5: case 49: case 26: case 27: case 30: case 31:
    case 12: case 13: case 37: case 20: case 17:
        bullet(cr, c.w, c.h, col, pulse);
        break;
    case 38: case 39: case 40: case 41: {  // darts with fins
        bullet(cr, c.w, c.h * 0.7 + 2, col, pulse);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, c.w * 0.4, cy);
        cairo_line_to(cr, 2, c.h - 2);
        set(cr, col, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    case 8: case 21:
        // A quarter radian per frame is about 14 degrees, under half of the 45 degrees between
        // spikes, so the star is seen turning forward and not backward.
        spiky(cr, cx, cy, r, col, f * 0.25);
        break;
    case 9:  // the beam emitter's eye
        orb(cr, cx, cy, r * 0.9, col, pulse);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        set(cr, rgb(255, 220, 120), 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case 10:  // the harmless aiming line: thin and see-through
        cairo_rectangle(cr, 0, 1, c.w, 2);
        set(cr, rgb(255, 120, 120), 0.6);
        cairo_fill(cr);
        break;
    case 11: case 42: {  // beam segments and the growing horizontal beam
        // Fills the cell without a margin, so segments laid end to end join without a gap.
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.2);
        // The context takes its own reference to the pattern, so the one held here can be released
        // after the fill.
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        break;
    }
    case 15: {  // the wide bar
        rounded_rect(cr, 1, 2, c.w - 2, c.h - 4, 6);
        fill_stroke(cr, col, kInk, 2);
        rounded_rect(cr, 6, cy - 2, c.w - 12, 4, 2);
        set(cr, kWhite);
        cairo_fill(cr);
        break;
    }
    case 16: {  // homing missile with a flame
        glow(cr, 4, cy, c.h * 0.45 * (0.7 + 0.3 * pulse), rgb(255, 220, 120));
        rounded_rect(cr, 3, cy - 3.5, c.w - 8, 7, 3.5);
        fill_stroke(cr, rgb(230, 230, 240), kInk, 1);
        // The nose starts one pixel inside the body, which ends at w - 5, so no gap shows. The
        // fill closes the open triangle by itself.
        cairo_move_to(cr, c.w - 6, cy - 3.5);
        cairo_line_to(cr, c.w - 1, cy);
        cairo_line_to(cr, c.w - 6, cy + 3.5);
        set(cr, col);
        cairo_fill(cr);
        break;
    }
    case 23: {  // smoke trail puffs: grow and fade over cells 0..5
        // Frame 1 gives p = 0.2, and from frame 5 on the puff stays at its largest and faintest,
        // at alpha 0.2.
        const double p = std::min(f, 5) / 5.0;
        glow(cr, cx, cy, r * (0.5 + 0.5 * p), rgb(200, 200, 210), 0.8 - 0.6 * p);
        break;
    }
    case 35: {  // spinning disc / wheel: spokes give the spin
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        fill_stroke(cr, col, kInk, 2);
        for (int k = 0; k < 4; ++k) {
            // Four full diameters make eight spokes 45 degrees apart. The turn of 0.3 radians,
            // about 17 degrees a frame, stays below half that spacing, so the spin keeps its
            // direction.
            const double a = k * M_PI / 4 + f * 0.3;
            cairo_move_to(cr, cx - r * 0.85 * std::cos(a), cy - r * 0.85 * std::sin(a));
            cairo_line_to(cr, cx + r * 0.85 * std::cos(a), cy + r * 0.85 * std::sin(a));
        }
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        orb(cr, cx, cy, r * 0.35, kWhite, pulse);
        break;
    }
    case 50:  // beam flash around a boss's muzzle
        glow(cr, cx, cy, r, col, 0.9);
        glow(cr, cx, cy, r * 0.5, kWhite, 1);
        break;
    case 51: {  // harmless row marker: a warning chevron ring
        cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
        set(cr, rgb(255, 230, 60), f % 2 ? 0.9 : 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The colour, the blinking alpha and the line width set for the ring still apply to this
        // chevron, whose tip points left.
        cairo_move_to(cr, cx + r * 0.3, cy - r * 0.4);
        cairo_line_to(cr, cx - r * 0.2, cy);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 0.4);
        cairo_stroke(cr);
        break;
    }
    case 18: case 22: case 24:  // large shots
        orb(cr, cx, cy, r, col, pulse);
        break;
    default:
        // Types without a shape of their own end here, told apart only by shot_colour and cell
        // size; type 0 uses it for frames 1 to 7.
        orb(cr, cx, cy, r, col, pulse);
        break;
    }
}
