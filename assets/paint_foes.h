// The later stages' bosses, mid-bosses and boss-list scenery, painted apart from the generic
// hulls of paint_foes.cpp.
#pragma once
#include "paint.h"

// Paints the cell when it is one of the later stages' own pictures; false leaves it to the
// generic painter. A controller's cell is left fully transparent on purpose.
bool paint_later_boss(const Cell& c);
// The later stages' carrier, interceptors, capsules and the later bosses' layer sprites.
bool paint_later_ship(const Cell& c);
// The same for the boss parts of stages 2..6.
bool paint_later_part(const Cell& c);
