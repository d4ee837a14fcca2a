// The later stages' bosses, mid-bosses and boss-list scenery, painted apart from the generic
// hulls of paint_foes.cpp.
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

// Paints the cell when it is one of the later stages' own pictures; false leaves it to the
// generic painter. A controller's cell is left fully transparent on purpose.
bool paint_later_boss(const Cell& c);
// The later stages' carrier, interceptors, capsules and the later bosses' layer sprites.
bool paint_later_ship(const Cell& c);
// The same for the boss parts of stages 2..6.
bool paint_later_part(const Cell& c);
