// Shared pieces of the picture painter: colours, shapes, glows and text on cairo, the
// per-stage palettes, and one painter per frame table.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

#include "core/sheet_layout.h"

struct RGB {
    double r, g, b;
};
constexpr RGB rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
RGB mix(RGB a, RGB b, double t);
RGB lighten(RGB c, double t);  // toward white
RGB darken(RGB c, double t);   // toward black
constexpr RGB kWhite = {1, 1, 1};
constexpr RGB kBlack = {0, 0, 0};
// Near-black for sprite outlines: pure black is the see-through colour of sheets without alpha.
constexpr RGB kInk = {10 / 255.0, 12 / 255.0, 22 / 255.0};

void set(cairo_t* cr, RGB c, double a = 1.0);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A soft round light: colour c at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double a = 1.0);
// Fills the current path with a vertical gradient from top to bottom colour.
void fill_vgrad(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a = 1.0);
// Fills the current path with a radial gradient (centre light, rim dark).
void fill_rgrad(cairo_t* cr, double cx, double cy, double r, RGB centre, RGB rim, double a = 1.0);
// Fill and outline of the current path.
void fill_stroke(cairo_t* cr, RGB fill, RGB line, double width);

enum Align { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT };
struct TextStyle {
    double size = 16;
    bool bold = true;
    bool mono = false;
    bool serif = false;
    RGB fill = kWhite;
    double outline = 0;  // outline width, 0 for none
    RGB outline_colour = kInk;
    Align align = ALIGN_LEFT;
};
// Draws text with its baseline at y; x is the left edge, centre or right edge by style.
void draw_text_at(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st);
// Like draw_text_at but shrinks the size until the text fits max_w; y is the vertical centre.
void draw_text_fit(cairo_t* cr, const std::string& s, double x, double cy, double max_w,
                   TextStyle st);
double text_width(cairo_t* cr, const std::string& s, const TextStyle& st);

// A small deterministic random source for texture detail.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    double unit() { return (next() & 0xffff) / 65535.0; }
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// Each stage's colours.
struct StagePalette {
    RGB sky_top, sky_bottom;  // far background
    RGB far_a, far_b;         // far shapes
    RGB ground, ground_edge;  // near tiles
    RGB detail;               // lights and trims
    RGB hull, hull_dark;      // enemy metal
    RGB accent;               // enemy lights and engines
    const char* name;
};
const StagePalette& palette(int stage);

// The lowest stage a per-stage sheet belongs to (0 for the common sheets).
int sheet_stage(const SheetLayout& s);

// Painters. Each paints entry `index` of its table into a w x h cell whose top-left corner is
// the cairo origin, on a transparent background.
struct Cell {
    cairo_t* cr;
    int index;
    int w, h;
    int stage;  // the sheet's stage (0 for common sheets)
};
void paint_ship(const Cell& c);
void paint_ship_parts(const Cell& c);
void paint_partner(const Cell& c);
void paint_partner_small(const Cell& c);
void paint_partner_portrait(const Cell& c);
void paint_charge_glow(const Cell& c);
void paint_aura(const Cell& c);
void paint_instruction(const Cell& c);
void paint_docking(const Cell& c);
void paint_panel(const Cell& c);
void paint_player_shot(const Cell& c);
void paint_enemy_common(const Cell& c);

void paint_explosion(const Cell& c, FrameTable t);
void paint_flash(const Cell& c);
void paint_popup(const Cell& c, FrameTable t);
void paint_status(const Cell& c);
void paint_lightning(const Cell& c);
void paint_enemy_shot(const Cell& c);

void paint_enemy(const Cell& c);
void paint_boss(const Cell& c);
void paint_boss_part(const Cell& c);

void paint_far_tile(const Cell& c);
void paint_near_tile(const Cell& c);
void paint_scenery(const Cell& c);
void paint_marker(const Cell& c);
void paint_loading(const Cell& c);
void paint_stage_num(const Cell& c);
void paint_subtitle(const Cell& c);

void paint_title(const Cell& c);
void paint_font(const Cell& c);
void paint_label(const Cell& c);
void paint_logo(const Cell& c);
void paint_face_portrait(const Cell& c);
void paint_dialogue_face(const Cell& c);
void paint_name_plate(const Cell& c);
void paint_dialogue_text(const Cell& c, char speaker);
void paint_score_chara(const Cell& c);
void paint_ending_caption(const Cell& c);

// Whole pictures (sheets without cells), by file name; false when the name is unknown.
bool paint_picture(cairo_t* cr, const std::string& file, int w, int h);

// Shared figure drawing.
// A character bust filling (w x h): kind 0 the pilot, 1..4 the partners.
void draw_character(cairo_t* cr, int kind, double w, double h, int mood);
// The player's ship centred at (cx, cy), nose right, length len; tilt -1..1 for banking.
void draw_player_ship(cairo_t* cr, double cx, double cy, double len, double tilt, int anim, bool punch);
// The desktop icons: "<dir>/hicolor/<n>x<n>/apps/<name>.png" at every theme size and
// "<dir>/hicolor/scalable/apps/<name>.svg"; false when one could not be written.
bool bake_icons(const std::string& dir, const std::string& name);
// Partner identity colours, 0 the pilot.
RGB partner_colour(int kind);
const char* partner_name(int kind);
const char* partner_unit(int kind);
