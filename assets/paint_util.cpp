// Colours, shapes, gradients and text shared by every painter.
#include <algorithm>
#include <cmath>

#include "paint.h"

// Builds colours, traces and fills shapes, and draws text on a cairo context the caller owns. The
// gradient fills and fill_stroke work on the path the caller has already traced, for example with
// rounded_rect, and use it up. Glows and text add their own outlines to the current path and fill
// them at once. Source colour, font and line settings stay changed on the context afterwards, so a
// caller must set its own before drawing more. The lookups at the end turn a stage or partner
// number into colours and names, with entry 0 as the fallback.
RGB mix(RGB a, RGB b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
RGB lighten(RGB c, double t) { return mix(c, kWhite, t); }
RGB darken(RGB c, double t) {
    // never all the way to pure black: that colour is see-through on sheets without alpha
    RGB d = mix(c, kInk, t);
    return d;
}

void set(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side so opposite corners can't overlap: a 40 x 10 box asked for
    // radius 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    // Without a fresh sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    // The arcs run top right, bottom right, bottom left, top left; cairo joins each to the one
    // before with a straight line, which makes the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double a) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    // The middle stop makes the light fall off quickly and then fade slowly: with a = 0.8 it is
    // down to 0.44 at 35% of the radius.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only drops ours.
    cairo_pattern_destroy(p);
}

// Parts of the path above y0 or below y1 take the plain end colours, as cairo pads gradients by
// default.
void fill_vgrad(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The path is gone on return; an outline over the same shape needs it traced again.
    cairo_new_path(cr);
}

void fill_rgrad(cairo_t* cr, double cx, double cy, double r, RGB centre, RGB rim, double a) {
    // The bright spot sits up and left of the centre, like a lit ball: for r = 100 it is a circle
    // of radius 5, 30 units off on both axes.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

// The line goes on after the fill and straddles the edge, so half its width covers the fill.
void fill_stroke(cairo_t* cr, RGB fill, RGB line, double width) {
    set(cr, fill);
    cairo_fill_preserve(cr);
    set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

namespace {
void select_font(cairo_t* cr, const TextStyle& st) {
    // mono wins when both mono and serif are set.
    const char* family = st.mono ? "DejaVu Sans Mono" : st.serif ? "DejaVu Serif" : "DejaVu Sans";
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           st.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, st.size);
}
}  // namespace

double text_width(cairo_t* cr, const std::string& s, const TextStyle& st) {
    select_font(cr, st);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The advance, not the inked width: it counts trailing spaces and leaves out any outline.
    return e.x_advance;
}

// y is the baseline, and x is the left edge, middle or right edge of the text by st.align.
void draw_text_at(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st) {
    if (s.empty()) return;
    select_font(cr, st);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double left = x;
    if (st.align == ALIGN_CENTER) left = x - e.x_advance / 2;
    if (st.align == ALIGN_RIGHT) left = x - e.x_advance;
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, s.c_str());
    if (st.outline > 0) {
        set(cr, st.outline_colour);
        // The stroke is centred on the glyph edge and the fill then hides its inner half, so an
        // outline of 3 needs a width of 6 to show 3 outside.
        cairo_set_line_width(cr, st.outline * 2);
        // Round joins keep sharp letter corners from growing spikes.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set(cr, st.fill);
    cairo_fill(cr);
}

// Shrinks its own copy of the style in half-point steps until text and outline fit max_w. It stops
// once the size is 6 or less, so very long text can still run over.
void draw_text_fit(cairo_t* cr, const std::string& s, double x, double cy, double max_w, TextStyle st) {
    while (st.size > 6 && text_width(cr, s, st) + st.outline * 2 > max_w) st.size -= 0.5;
    // baseline so that capitals sit centred on cy
    draw_text_at(cr, s, x, cy + st.size * 0.36, st);
}

const StagePalette& palette(int stage) {
    static const StagePalette kPalettes[7] = {
        // common sheets: the player's world, cool blues
        {rgb(8, 16, 40), rgb(30, 60, 110), rgb(40, 70, 120), rgb(60, 90, 150), rgb(50, 60, 80),
         rgb(120, 140, 170), rgb(120, 220, 255), rgb(150, 150, 160), rgb(70, 70, 80), rgb(255, 120, 40), "space"},
        // 1: a city at dusk
        {rgb(40, 22, 70), rgb(238, 120, 70), rgb(70, 40, 90), rgb(110, 60, 110), rgb(52, 48, 66),
         rgb(150, 120, 140), rgb(255, 210, 110), rgb(170, 120, 90), rgb(92, 58, 50), rgb(255, 150, 40), "ASHFALL CITY"},
        // 2: desert refinery
        // (dusk-dark dunes, so the bright enemy shots stay clear against them)
        {rgb(141, 154, 245), rgb(84, 54, 72), rgb(82, 50, 38), rgb(104, 64, 44), rgb(74, 50, 38),
         rgb(146, 100, 66), rgb(255, 230, 120), rgb(180, 140, 100), rgb(100, 70, 50), rgb(255, 90, 40), "RUSTLINE FLATS"},
        // 3: ocean cavern
        {rgb(6, 30, 60), rgb(10, 80, 110), rgb(20, 70, 100), rgb(30, 100, 120), rgb(30, 60, 70),
         rgb(70, 140, 150), rgb(120, 255, 230), rgb(150, 120, 100), rgb(80, 60, 60), rgb(255, 110, 60), "TIDAL VAULT"},
        // 4: mechanical base
        {rgb(20, 22, 28), rgb(60, 60, 66), rgb(70, 74, 80), rgb(95, 98, 104), rgb(68, 62, 64),
         rgb(150, 132, 116), rgb(255, 200, 60), rgb(170, 110, 70), rgb(90, 60, 45), rgb(255, 80, 40), "IRON HIVE"},
        // 5: ice and crystal
        // (ice under the polar night: the pale ship and its cyan shots need a dark field)
        {rgb(10, 18, 48), rgb(38, 62, 104), rgb(44, 70, 110), rgb(78, 110, 150), rgb(40, 62, 96),
         rgb(120, 160, 205), rgb(130, 230, 255), rgb(180, 110, 100), rgb(110, 60, 70), rgb(255, 100, 80), "GLASS TUNDRA"},
        // 6: alien lattice
        {rgb(14, 4, 26), rgb(60, 16, 70), rgb(80, 30, 100), rgb(140, 50, 130), rgb(50, 20, 60),
         rgb(190, 80, 200), rgb(255, 120, 240), rgb(170, 90, 110), rgb(80, 30, 60), rgb(255, 180, 60), "THE HOLLOW CROWN"},
    };
    // Any number outside 1 to 6 gets the common palette.
    return kPalettes[(stage >= 1 && stage <= 6) ? stage : 0];
}

// A sheet shared by several stages takes the lowest: a mask with bits 2 and 3 set gives 2. Bit 0
// is not looked at, and 0 means the common palette.
int sheet_stage(const SheetLayout& s) {
    if (s.group != SHEET_STAGE) return 0;
    for (int n = 1; n <= 6; ++n)
        if (s.stage_mask & (1 << n)) return n;
    return 0;
}

// Uses the same numbering as partner_name and partner_unit, so a new kind must be added to all
// three.
RGB partner_colour(int kind) {
    switch (kind) {
    case 1: return rgb(70, 220, 200);   // rocket: teal
    case 2: return rgb(150, 140, 255);  // needle: violet
    case 3: return rgb(120, 200, 255);  // thunder: sky blue
    case 4: return rgb(110, 230, 130);  // drill: green
    default: return rgb(90, 170, 255);  // the pilot
    }
}
const char* partner_name(int kind) {
    static const char* const kNames[5] = {"REN", "ASTER", "LYNNE", "BRAMM", "TOKK"};
    return kNames[(kind >= 0 && kind <= 4) ? kind : 0];
}
const char* partner_unit(int kind) {
    static const char* const kUnits[5] = {"PILOT", "ROCKET", "NEEDLE", "THUNDER", "DRILL"};
    return kUnits[(kind >= 0 && kind <= 4) ? kind : 0];
}
