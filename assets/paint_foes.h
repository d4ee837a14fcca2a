// The foes' own pictures (the bosses and mid-bosses, the boss list's ships and scenery, the
// enemies' layers), painted apart from the generic hulls of paint_foes.cpp, and the metal
// plating they share.
#pragma once
#include "paint.h"

// Warm metal of a stage's foes: light, mid and dark tones and the accent of its lights.
struct Metal {
    RGB light, mid, dark, accent;
};
Metal metal_of(int stage, double warmth);
// Fills the current path with a top-lit gradient and outlines it.
void plate(cairo_t* cr, double y0, double y1, const Metal& m, double line = 2.0);
// Starts a closed path through n points (x, y pairs).
void poly(cairo_t* cr, const double* xy, int n);
// A dark panel line, a row of n rivets, and a row of lit windows whose bright ones walk with
// the frame.
void seam(cairo_t* cr, double x0, double y0, double x1, double y1, const Metal& m);
void rivets(cairo_t* cr, double x0, double x1, double y, int n, const Metal& m);
void windows(cairo_t* cr, double x0, double y, double step, int n, double w, double h, int frame, RGB lit);
// An engine nozzle with its flame glowing out to the right, flickering by frame.
void thruster(cairo_t* cr, double x, double y, double r, int frame, RGB col);
// A glass sensor eye of colour col.
void lens(cairo_t* cr, double x, double y, double r, RGB col, int frame);
// A top-lit round plate with its outline; n dark spokes on a ring from radius r0 to r1.
void disc(cairo_t* cr, double x, double y, double r, const Metal& m, double line = 1.5);
void spokes(cairo_t* cr, double cx, double cy, double r0, double r1, int n, const Metal& m);
// A gun barrel pointing left from its pivot at (x, y), with its breech block.
void barrel(cairo_t* cr, double x, double y, double len, double thick, const Metal& m);

// Paints the cell when it is one of the later stages' own pictures; false leaves it to the
// generic painter. A controller's cell is left fully transparent on purpose.
bool paint_later_boss(const Cell& c);
// The later stages' carrier, interceptors, capsules and the later bosses' layer sprites.
bool paint_later_ship(const Cell& c);
// The same for the boss parts of stages 2..6.
bool paint_later_part(const Cell& c);
// The boss list's own ships and small craft that have no painter above (tankers, cruiser,
// gunboat, hatch ship, barge, homing pods, weavers, escape craft, droppers, turrets, the
// final stage's debris and missiles) and the mid-bosses' layer cells.
bool paint_fleet(const Cell& c);
// The boss parts' own layer cells that have no painter above (the stage-5 mid-boss's bridge).
bool paint_fleet_part(const Cell& c);
// The enemy list's mid-bosses (the stage-4 twins, the final stage's gunship), and the enemies'
// layer cells (turrets, flames, petals, rotors, arms) by what their rows carry; false leaves
// the cell to the generic painter.
bool paint_enemy_midboss(const Cell& c);
bool paint_enemy_layer(const Cell& c);
