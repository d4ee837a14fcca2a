// The boss list's own ships and small craft: the tankers and their tethered turrets, the
// stage-4 cruiser, the gunboat and the hatch ship, the barge and the homing pods, the weavers
// and the escape craft, the droppers and spreaders that ride on the bosses, the stage-5 boss's
// turrets and the final stage's debris and missiles; and the mid-bosses' layer cells (guns,
// plates, a core). Warm metal facing left, like every foe.
//
// A ship is drawn in its own pixels around the record's centre, placed over the hit boxes its
// behaviour sets up; where its cell is smaller than the ship the whole picture is scaled down
// evenly to fit, so a cell grown to the ship's size shows it at its true size.
#include <algorithm>
#include <cmath>

#include "paint_foes.h"

namespace {

// Scales the drawing of a ship with half sizes (hw, hh) down to fit the cell.
// Shapes are drawn in screen pixels; a body the game draws at `drawn` (0.5 for the half-size
// ships) is painted 1 / drawn times larger, so it reaches its hit boxes on the screen.
void fit(cairo_t* cr, const Cell& c, double hw, double hh, double drawn = 1.0) {
    const double s = std::min({1.0 / drawn, (c.w - 2) / (2 * hw), (c.h - 2) / (2 * hh)});
    cairo_scale(cr, s, s);
}

// ---- The large ships ----

// A tanker: a long hull under a row of fuel tanks, a cab at the nose, a raised pump house,
// engines at the stern. The two stages' tankers differ in length and fittings.
struct Mount {
    double x, y;  // where a tethered turret sits, from the ship's centre
};
struct TankerShape {
    double x0, x1, top, bottom;      // the hull (its main hit box)
    double house_x0, house_x1, house_top;
    double hw, hh;                   // half sizes for fitting
    bool probe;                      // stage 5: a sensor probe ahead of the nose
    Mount mounts[3];                 // turret rings at the tethers' offsets (x 0: none)
    Mount mast;                      // the radar mast's platform (x 0: none)
};
constexpr TankerShape kTanker4 = {-178, 224, -23, 55, -22, 170, -45, 228, 90, false,
                                  {{-48, -43}, {-5, -53}, {0, 0}}, {105, -82}};
constexpr TankerShape kTanker5 = {-210, 232, -32, 44, 60, 190, -50, 240, 56, true,
                                  {{-138, -42}, {-32, -42}, {55, -47}}, {0, 0}};

// A turret's ring on a short pedestal down to the deck, so the turret sits on the ship.
void turret_ring(cairo_t* cr, const Mount& at, double deck, const Metal& m) {
    if (deck > at.y) {
        cairo_rectangle(cr, at.x - 6, at.y, 12, deck - at.y + 2);
        plate(cr, at.y, deck + 2, m, 1.5);
    }
    cairo_arc(cr, at.x, at.y, 10, 0, 2 * M_PI);
    plate(cr, at.y - 10, at.y + 10, m, 1.5);
}

// A lattice mast from the pump house's roof up to the platform its radar stands on.
void radar_mast(cairo_t* cr, const Mount& at, double roof, const Metal& m) {
    const double legs[] = {at.x - 9, roof, at.x - 3, at.y, at.x + 3, at.y, at.x + 9, roof};
    poly(cr, legs, 4);
    plate(cr, at.y, roof, m, 1.5);
    set(cr, darken(m.dark, 0.3));
    cairo_set_line_width(cr, 1.2);
    for (double y = at.y + 6; y < roof - 4; y += 8) {
        cairo_move_to(cr, at.x - 6, y + 8);
        cairo_line_to(cr, at.x + 6, y);
    }
    cairo_stroke(cr);
    rounded_rect(cr, at.x - 14, at.y - 4, 28, 8, 3);
    plate(cr, at.y - 4, at.y + 4, m, 1.5);
}

void tanker(cairo_t* cr, int stage, int frame) {
    const TankerShape& t = stage == 5 ? kTanker5 : kTanker4;
    const Metal m = metal_of(stage, 0.35), steel = metal_of(stage, 0.05);
    const double mid = (t.top + t.bottom) / 2;
    // stern engines
    for (int i = 0; i < 2; ++i) thruster(cr, t.x1 - 6, mid - 12 + i * 26, 9, frame + i, m.accent);
    if (t.probe) {
        const double probe[] = {t.x0 + 6, -10, t.x0 - 28, -6, t.x0 + 6, -1};
        poly(cr, probe, 3);
        plate(cr, -10, -1, steel, 1.5);
        glow(cr, t.x0 - 26, -6, 5, frame % 2 ? m.accent : kWhite);
    }
    // the hull
    const double hull[] = {t.x0, mid + 4, t.x0 + 26, t.top + 8, t.x1 - 14, t.top + 8, t.x1, t.top + 20,
                           t.x1, t.bottom - 10, t.x1 - 20, t.bottom, t.x0 + 34, t.bottom};
    poly(cr, hull, 7);
    plate(cr, t.top + 8, t.bottom, steel, 2.5);
    seam(cr, t.x0 + 30, t.bottom - 14, t.x1 - 12, t.bottom - 14, steel);
    rivets(cr, t.x0 + 40, t.x1 - 30, t.bottom - 7, 18, steel);
    // the fuel tanks along the deck, each banded
    const int tanks = stage == 5 ? 4 : 3;
    const double tx0 = t.x0 + 44, tx1 = t.house_x0 - 6;
    const double tw = (tx1 - tx0) / tanks;
    for (int i = 0; i < tanks; ++i) {
        const double x = tx0 + i * tw;
        rounded_rect(cr, x + 2, t.top - 12, tw - 4, 34, 15);
        plate(cr, t.top - 12, t.top + 22, m, 2);
        for (int b = 1; b < 3; ++b) seam(cr, x + b * tw / 3, t.top - 10, x + b * tw / 3, t.top + 20, m);
        cairo_rectangle(cr, x + tw * 0.2, t.top - 4, tw * 0.6, 3);
        set(cr, lighten(m.light, 0.4), 0.6);
        cairo_fill(cr);
    }
    // the pump house with its lit windows
    rounded_rect(cr, t.house_x0, t.house_top, t.house_x1 - t.house_x0, t.top + 20 - t.house_top, 6);
    plate(cr, t.house_top, t.top + 20, m, 2);
    windows(cr, t.house_x0 + 10, t.house_top + 10, 16, static_cast<int>((t.house_x1 - t.house_x0 - 16) / 16), 9, 6,
            frame, rgb(255, 210, 140));
    rivets(cr, t.house_x0 + 8, t.house_x1 - 8, t.top + 14, 10, m);
    if (t.mast.x != 0) radar_mast(cr, t.mast, t.house_top + 2, steel);
    for (const Mount& at : t.mounts) {
        if (at.x == 0) continue;
        const bool on_house = at.x >= t.house_x0 && at.x <= t.house_x1;
        turret_ring(cr, at, on_house ? t.house_top + 2 : t.top - 10, steel);
    }
    // the cab at the nose
    const double cab[] = {t.x0 + 4, mid, t.x0 + 22, t.top - 2, t.x0 + 52, t.top - 6, t.x0 + 56, mid};
    poly(cr, cab, 4);
    plate(cr, t.top - 6, mid, m, 2);
    const double glass[] = {t.x0 + 16, mid - 8, t.x0 + 26, t.top + 4, t.x0 + 44, t.top + 2, t.x0 + 44, mid - 8};
    poly(cr, glass, 4);
    fill_vgrad(cr, t.top, mid, rgb(255, 230, 160), rgb(190, 90, 40));
    // hazard stripe and running lights along the keel
    for (int i = 0; i < 10; ++i) {
        const double x = t.x0 + 60 + i * (t.x1 - t.x0 - 100) / 10;
        cairo_rectangle(cr, x, t.bottom - 26, 10, 5);
        set(cr, (i + frame) % 2 ? rgb(230, 180, 40) : kInk);
        cairo_fill(cr);
    }
    glow(cr, t.x0 + 30, t.bottom - 6, 6, frame % 2 ? rgb(255, 80, 60) : rgb(120, 40, 30));
}

// The stage-4 cruiser: a long low hull (the wide box) under a stepped superstructure (the
// tall box), the beam emitter at the bow and the capsule bay under its middle.
void cruiser(cairo_t* cr, int frame) {
    const Metal m = metal_of(4, 0.3), steel = metal_of(4, 0.05);
    thruster(cr, 146, 10, 8, frame, m.accent);
    thruster(cr, 146, 26, 7, frame + 1, m.accent);
    const double hull[] = {-108, 14, -90, 2, 140, 2, 148, 10, 148, 30, 130, 34, -80, 34};
    poly(cr, hull, 7);
    plate(cr, 2, 34, steel, 2);
    windows(cr, -70, 14, 14, 14, 7, 4, frame, rgb(255, 210, 140));
    // the superstructure in three steps up to the bridge
    const double works[] = {-50, 4, -40, -8, 10, -10, 20, -22, 80, -24, 92, -10, 128, -8, 130, 4};
    poly(cr, works, 8);
    plate(cr, -24, 4, m, 2);
    rivets(cr, -36, 120, -2, 12, m);
    const double glass[] = {26, -18, 34, -22, 74, -22, 80, -16};
    poly(cr, glass, 4);
    fill_vgrad(cr, -22, -16, rgb(255, 230, 160), rgb(190, 90, 40));
    // the beam emitter at the bow
    rounded_rect(cr, -104, 6, 30, 10, 4);
    plate(cr, 6, 16, steel, 1.5);
    lens(cr, -100, 11, 5, m.accent, frame);
    // the capsule bay
    rounded_rect(cr, 14, 22, 30, 10, 3);
    set(cr, kInk);
    cairo_fill(cr);
    if (frame % 2) glow(cr, 29, 27, 8, m.accent, 0.8);
}

// The stage-3 gunboat: a round armoured dome (its circle box) on a short boat hull below (the
// lower box); its gun is a layer at the dome's upper left.
void gunboat(cairo_t* cr, int frame) {
    const Metal m = metal_of(3, 0.3), steel = metal_of(3, 0.05);
    thruster(cr, 40, 34, 7, frame, m.accent);
    const double hull[] = {-30, 8, 40, 8, 44, 40, 32, 58, -18, 58, -30, 36};
    poly(cr, hull, 6);
    plate(cr, 8, 58, steel, 2);
    windows(cr, -16, 30, 12, 4, 6, 4, frame, rgb(255, 210, 140));
    disc(cr, 1, -20, 39, m, 2.5);
    // armour bands round the dome
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 1, -20, 39 - 10 * i - 8, M_PI * 0.9, M_PI * 2.1);
        set(cr, darken(m.mid, 0.4), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // the gun's mount where the layer pivots, and a sensor slit lit in turn
    disc(cr, -27, -29, 10, steel);
    cairo_rectangle(cr, -4, -40, 26, 5);
    set(cr, kInk);
    cairo_fill(cr);
    glow(cr, -2 + 10 * frame, -38, 5, m.accent);
}

// The gunboat's gun: a heavy twin barrel pointing left from its pivot.
void gunboat_gun(cairo_t* cr) {
    const Metal steel = metal_of(3, 0.05), m = metal_of(3, 0.3);
    barrel(cr, 0, -4, 30, 6, steel);
    barrel(cr, 0, 4, 30, 6, steel);
    disc(cr, 0, 0, 9, m);
}

// The stage-3 hatch ship: an upright hull with a bay in its middle, under the lid that is its
// own boss part; cells 0..5 fly on its lift jets, cell 6 hovers with the bay lit.
void hatch_ship(cairo_t* cr, int frame) {
    const Metal m = metal_of(3, 0.35), steel = metal_of(3, 0.05);
    const bool hover = frame >= 6;
    for (int s = -1; s <= 1; s += 2) {
        const double y = s * 30.0;
        if (!hover) glow(cr, 14, y + s * 8, 8 + 3 * (frame % 3), m.accent, 0.8);
        rounded_rect(cr, 4, y - 8, 24, 16, 6);
        plate(cr, y - 8, y + 8, steel, 1.5);
    }
    const double hull[] = {-26, -10, -14, -36, 14, -38, 26, -14, 26, 14, 14, 38, -14, 36, -26, 10};
    poly(cr, hull, 8);
    plate(cr, -38, 38, m, 2);
    rounded_rect(cr, -17, -17, 34, 34, 6);
    set(cr, rgb(20, 14, 16));
    cairo_fill(cr);
    glow(cr, 0, 0, hover ? 18 : 8, hover ? rgb(255, 200, 120) : m.accent, 0.8);
    rivets(cr, -16, 16, -28, 5, m);
    rivets(cr, -16, 16, 28, 5, m);
    glow(cr, -24, 0, 4, frame % 2 ? kWhite : m.accent);
}

// The stage-2 barge: a long flat deck (the wide box) of cargo around a round hub (the tall
// box) with its muzzle blisters above and below.
void barge(cairo_t* cr, int frame) {
    const Metal m = metal_of(2, 0.3), steel = metal_of(2, 0.05);
    thruster(cr, 122, -8, 6, frame, m.accent);
    thruster(cr, 122, 8, 6, frame + 1, m.accent);
    const double deck[] = {-124, 0, -110, -18, 118, -18, 124, -8, 124, 8, 118, 18, -110, 18};
    poly(cr, deck, 7);
    plate(cr, -18, 18, steel, 2);
    for (int i = 0; i < 8; ++i) {
        const double x = (i < 4 ? -104 : 54) + (i % 4) * 12.5;
        rounded_rect(cr, x, -14, 10, 28, 2);
        set(cr, i % 3 ? mix(m.mid, rgb(120, 140, 150), 0.4) : mix(m.mid, rgb(190, 70, 40), 0.4));
        cairo_fill(cr);
    }
    for (int s = -1; s <= 1; s += 2) disc(cr, 0, s * 38.0, 9, steel);
    disc(cr, 0, 0, 36, m, 2.5);
    spokes(cr, 0, 0, 20, 34, 8, m);
    lens(cr, 0, 0, 12, m.accent, frame);
}

// The stage-2 boss's homing pod: a seeker head (the front circle) on a finned body (the back
// circle); three frames of its motor.
void homing_pod(cairo_t* cr, int frame) {
    const Metal m = metal_of(2, 0.4), steel = metal_of(2, 0.05);
    glow(cr, 22, 0, 10 + 2 * frame, m.accent, 0.9);
    glow(cr, 18, 0, 5, rgb(255, 250, 220));
    for (int s = -1; s <= 1; s += 2) {
        const double fin[] = {2, s * 8.0, 16, s * 18.0, 20, s * 18.0, 16, s * 6.0};
        poly(cr, fin, 4);
        plate(cr, s < 0 ? -18 : 6, s < 0 ? -6 : 18, steel, 1.2);
    }
    rounded_rect(cr, -30, -12, 48, 24, 11);
    plate(cr, -12, 12, m, 1.5);
    seam(cr, -8, -11, -8, 11, m);
    cairo_arc(cr, -30, 0, 12, M_PI * 0.5, M_PI * 1.5);
    cairo_close_path(cr);
    fill_rgrad(cr, -36, -4, 12, rgb(255, 220, 150), rgb(150, 60, 30));
    glow(cr, -36, 0, 4 + 2 * (frame % 2), rgb(255, 90, 60));
}

// A weaver: a slim fuselage (its box) with gun pods above and below, where its shots leave;
// cells 0..5 while it comes in from afar, 8..13 at full size with its guns lit.
void weaver(cairo_t* cr, int stage, int frame, bool close) {
    const Metal m = metal_of(stage, 0.3), steel = metal_of(stage, 0.05);
    thruster(cr, 42, 0, 6, frame, m.accent);
    for (int s = -1; s <= 1; s += 2) {
        const double pylon[] = {-6, s * 4.0, 6, s * 20.0, 22, s * 20.0, 20, s * 4.0};
        poly(cr, pylon, 4);
        plate(cr, s < 0 ? -20 : 4, s < 0 ? -4 : 20, steel, 1.2);
        rounded_rect(cr, -10, s * 22.0 - 5, 34, 10, 5);
        plate(cr, s * 22.0 - 5, s * 22.0 + 5, m, 1.2);
        if (close) glow(cr, -10, s * 22.0, 4 + (frame + (s > 0)) % 3, m.accent);
    }
    const double body[] = {-46, 0, -24, -10, 30, -10, 42, -5, 42, 5, 30, 10, -24, 10};
    poly(cr, body, 7);
    plate(cr, -10, 10, m, 1.5);
    const double glass[] = {-30, -2, -20, -8, -6, -8, -6, -2};
    poly(cr, glass, 4);
    fill_vgrad(cr, -8, -2, rgb(255, 230, 160), rgb(190, 90, 40));
}

// The escape craft a beaten mid-boss leaves: a small lifeboat on a big engine.
void escape_craft(cairo_t* cr, int stage) {
    const Metal m = metal_of(stage, 0.45), steel = metal_of(stage, 0.05);
    glow(cr, 44, 0, 16, m.accent, 0.9);
    glow(cr, 40, 0, 7, rgb(255, 250, 220));
    rounded_rect(cr, 14, -11, 26, 22, 6);
    plate(cr, -11, 11, steel, 1.5);
    const double body[] = {-46, 2, -30, -12, 20, -12, 24, 0, 20, 12, -30, 12};
    poly(cr, body, 6);
    plate(cr, -12, 12, m, 1.5);
    windows(cr, -24, -5, 9, 4, 5, 4, 0, rgb(255, 210, 140));
}

// ---- Riders on the bosses ----

// The bay a boss drops its drones from: iris doors opening over cells 0..3, the drone's lamp
// growing inside.
void drop_bay(cairo_t* cr, int stage, int frame, double r) {
    const Metal steel = metal_of(stage, 0.05), m = metal_of(stage, 0.3);
    const double open = std::min(frame, 3) / 3.0;
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    set(cr, rgb(20, 14, 16));
    cairo_fill(cr);
    glow(cr, 0, 0, r * (0.3 + 0.5 * open), m.accent, 0.9);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + open * 0.5, inner = r * open * 0.8;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, a, a + M_PI / 3);
        cairo_line_to(cr, inner * std::cos(a + M_PI / 3), inner * std::sin(a + M_PI / 3));
        cairo_line_to(cr, inner * std::cos(a), inner * std::sin(a));
        cairo_close_path(cr);
        plate(cr, -r, r, steel, 1);
    }
    cairo_arc(cr, 0, 0, r + 3, 0, 2 * M_PI);
    set(cr, m.dark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The stage-4 boss's spreader: a cluster pod with two ejector rings (its muzzles at its upper
// right and lower right), shrinking away as it spends itself.
void spreader(cairo_t* cr, int frame) {
    const Metal m = metal_of(4, 0.4), steel = metal_of(4, 0.05);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 1.5);
    cairo_arc(cr, 0, -8, 18, 0, 2 * M_PI);
    cairo_restore(cr);
    plate(cr, -39, 15, m, 1.5);
    for (int i = 0; i < 3; ++i) seam(cr, -14, -26 + i * 14, 14, -26 + i * 14, m);
    for (const double y : {-36.0, 13.0}) {
        cairo_arc(cr, 22, y, 8, 0, 2 * M_PI);
        plate(cr, y - 8, y + 8, steel, 1.2);
        glow(cr, 22, y, 5 + 2 * (frame % 2), m.accent);
    }
}

// A tethered turret's mount: the armoured ring its barrel and sensor sit on.
void turret_mount(cairo_t* cr, int stage) {
    const Metal steel = metal_of(stage, 0.05), m = metal_of(stage, 0.3);
    const double base[] = {-16, 14, -12, 4, 12, 4, 16, 14};
    poly(cr, base, 4);
    plate(cr, 4, 14, steel, 1.5);
    disc(cr, 0, 2, 12, m);
    rivets(cr, -8, 8, 10, 3, steel);
}

// The stage-5 boss's turrets: the housing (cell 0), the barrel (cells 8 and 10, pivoting at
// the cell's centre, its tip 32 pixels out) and the dome (9 facing left, 11 facing right).
void boss5_turret(cairo_t* cr, int k) {
    const Metal m = metal_of(5, 0.3), steel = metal_of(5, 0.05);
    if (k < 8) {
        const double housing[] = {-26, 28, -22, -4, -12, -14, 12, -14, 22, -4, 26, 28};
        poly(cr, housing, 6);
        plate(cr, -14, 28, steel, 2);
        rivets(cr, -18, 18, 20, 6, steel);
        cairo_rectangle(cr, -18, 8, 36, 4);
        set(cr, kInk);
        cairo_fill(cr);
        return;
    }
    if (k % 2 == 0) {
        barrel(cr, 0, 0, 32, 8, steel);
        seam(cr, -26, 0, -4, 0, steel);
        return;
    }
    cairo_save(cr);
    if (k == 11) cairo_scale(cr, -1, 1);
    cairo_arc(cr, 0, 0, 15, M_PI, 2 * M_PI);
    cairo_line_to(cr, 15, 6);
    cairo_line_to(cr, -15, 6);
    cairo_close_path(cr);
    plate(cr, -15, 6, m, 1.5);
    lens(cr, -6, -5, 4, m.accent, k);
    cairo_restore(cr);
}

// ---- The final stage ----

// A hull plate torn from a large allied ship, tumbling and burning; the cells turn it.
void falling_debris(cairo_t* cr, int frame) {
    const Metal ally{rgb(190, 196, 210), rgb(140, 146, 160), rgb(60, 64, 80), rgb(140, 220, 255)};
    cairo_save(cr);
    cairo_rotate(cr, frame * M_PI / 5);
    const double piece[] = {-20, -6, -8, -16, 6, -12, 18, -18, 16, 0, 20, 12, 2, 16, -12, 10};
    poly(cr, piece, 8);
    plate(cr, -18, 16, ally, 1.5);
    seam(cr, -14, 0, 14, -4, ally);
    glow(cr, 16, 4, 9, rgb(255, 150, 50), 0.9);
    glow(cr, -16, -4, 5, rgb(255, 200, 90), 0.8);
    cairo_restore(cr);
}

// A missile streaking left into the allied fleet (each is the hit that downs a ship), its
// trail flickering over the cells.
void missile_streak(cairo_t* cr, int frame) {
    const Metal m = metal_of(6, 0.3);
    const double len = 22 + 3 * (frame % 2);
    cairo_move_to(cr, 2, -4);
    cairo_line_to(cr, 2 + len, 0);
    cairo_line_to(cr, 2, 4);
    cairo_close_path(cr);
    set(cr, m.accent, 0.55);
    cairo_fill(cr);
    glow(cr, 4, 0, 7, rgb(255, 230, 180), 0.9);
    rounded_rect(cr, -24, -3.5, 28, 7, 3.5);
    plate(cr, -3.5, 3.5, m, 1.2);
    cairo_move_to(cr, -24, -3.5);
    cairo_line_to(cr, -30, 0);
    cairo_line_to(cr, -24, 3.5);
    set(cr, rgb(220, 60, 40));
    cairo_fill(cr);
}

// ---- The mid-bosses' layers ----

// Stage 1, first form: a long gunboat (its box) with a nose cannon, a gun above and a gun
// below its bow; its engines and deck lights walk through cells 0..5.
void midboss1(cairo_t* cr, int frame) {
    const Metal m = metal_of(1, 0.3), steel = metal_of(1, 0.05);
    thruster(cr, 58, 6, 7, frame, m.accent);
    thruster(cr, 58, 24, 7, frame + 1, m.accent);
    for (const double y : {-8.0, 33.0}) {  // the bow guns
        barrel(cr, -17, y, 16, 5, steel);
        disc(cr, -14, y, 7, m);
    }
    const double hull[] = {-66, 15, -50, -2, 48, -4, 60, 4, 60, 28, 48, 34, -50, 32};
    poly(cr, hull, 7);
    plate(cr, -4, 34, m, 2);
    windows(cr, -36, 20, 13, 7, 7, 4, frame, rgb(255, 210, 140));
    const double bridge[] = {0, -2, 8, -16, 40, -16, 46, -2};
    poly(cr, bridge, 4);
    plate(cr, -16, -2, steel, 1.5);
    windows(cr, 12, -11, 9, 3, 5, 4, frame, m.accent);
    barrel(cr, -60, 21, 18, 8, steel);  // the nose cannon
    rivets(cr, -40, 44, 29, 9, m);
}

// Stage 1, second form: an armoured sphere (its circle) whose plates open over cells 0..5 to
// a pulsing core (6..9 loop); its cannon charges through 11..14 and fires in 15.
void midboss1_b(cairo_t* cr, int k) {
    const Metal m = metal_of(1, 0.3), steel = metal_of(1, 0.05);
    const double cx = -5, cy = 15;
    const double open = std::min(k, 6) / 6.0;
    thruster(cr, cx + 42, cy, 8, k, m.accent);
    disc(cr, cx, cy, 40, steel, 2.5);
    // the core, brighter as the plates part
    cairo_arc(cr, cx, cy, 22, 0, 2 * M_PI);
    set(cr, rgb(30, 16, 14));
    cairo_fill(cr);
    glow(cr, cx, cy, 10 + 14 * open + (k >= 6 ? 3 * (k % 2) : 0), m.accent, 0.5 + 0.5 * open);
    // four plates sliding out from the core
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2, d = 8 + 18 * open;
        cairo_save(cr);
        cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a));
        cairo_rotate(cr, a);
        rounded_rect(cr, -8, -13, 20, 26, 5);
        plate(cr, -13, 13, m, 1.5);
        cairo_restore(cr);
    }
    // the cannon at the upper left
    barrel(cr, cx - 20, cy - 28, 16, 9, steel);
    if (k >= 11) {
        const double charge = std::min(k - 10, 4) / 4.0;
        glow(cr, -37, -13, 6 + 10 * charge, k == 15 ? rgb(255, 250, 220) : rgb(255, 150, 60), 0.9);
    }
}

// Stage 1, second form's turret (row 5, cells 8..13): three barrels spinning round a dome.
void midboss1_turret(cairo_t* cr, int frame) {
    const Metal m = metal_of(1, 0.35), steel = metal_of(1, 0.05);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, frame * M_PI / 9 + i * 2 * M_PI / 3);
        barrel(cr, -6, 0, 16, 5, steel);
        cairo_restore(cr);
    }
    disc(cr, 0, 0, 11, m, 2);
    lens(cr, 0, 0, 4, m.accent, frame);
}

// Stage 2: the gun turret on the hub, twin barrels to the left.
void midboss2_turret(cairo_t* cr, int frame) {
    const Metal m = metal_of(2, 0.4), steel = metal_of(2, 0.05);
    barrel(cr, -6, -5, 26, 5, steel);
    barrel(cr, -6, 5, 26, 5, steel);
    disc(cr, 0, 0, 13, m, 2);
    lens(cr, 2, 0, 5, m.accent, frame);
}

// Stage 3: the two gun pods swaying at the platform's ends (cell 8 the right, 9 the left).
void midboss3_gun(cairo_t* cr, int k) {
    const Metal m = metal_of(3, 0.3), steel = metal_of(3, 0.05);
    barrel(cr, -8, 0, 22, 6, steel);
    const double pod[] = {-12, -8, -4, -14, 16, -12, 20, 0, 16, 12, -4, 14, -12, 8};
    poly(cr, pod, 7);
    plate(cr, -14, 14, m, 1.5);
    glow(cr, 6, 0, 4, k % 2 ? m.accent : kWhite);
}

// Stage 3, second form: the core that rises out of the wreck.
void midboss3_core(cairo_t* cr, int frame) {
    const Metal m = metal_of(3, 0.2);
    rounded_rect(cr, -6, 8, 12, 22, 3);
    plate(cr, 8, 30, metal_of(3, 0.0), 1.5);
    disc(cr, 0, 0, 16, m, 2);
    lens(cr, -3, 0, 8, rgb(255, 90, 60), frame);
}

// Stage 4: the gun port opening in four steps (row 5), the armour plates (row 6, cells 8 below
// and 9 above) and the engine pulsing through cells 10..13.
void midboss4_layer(cairo_t* cr, int type, int k) {
    const Metal m = metal_of(4, 0.3), steel = metal_of(4, 0.05);
    if (type == 5) {
        const double open = std::min(k, 3) / 3.0;
        disc(cr, 0, 0, 15, steel, 2);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        set(cr, rgb(20, 14, 16));
        cairo_fill(cr);
        glow(cr, 0, 0, 3 + 9 * open, m.accent, 0.9);
        for (int s = -1; s <= 1; s += 2) {  // shutters sliding apart
            cairo_rectangle(cr, -10, s < 0 ? -10 - open * 8 : open * 8, 20, 10 * (1 - open) + 0.5);
            plate(cr, -10, 10, m, 1);
        }
        return;
    }
    if (k == 0 || k == 1) {
        const double w = k == 1 ? 50 : 36, h = k == 1 ? 18 : 14;
        const double xy[] = {-w, 0, -w + 10, -h, w - 6, -h, w, -h + 8, w, h, -w + 10, h};
        poly(cr, xy, 6);
        plate(cr, -h, h, m, 2);
        rivets(cr, -w + 14, w - 10, 0, k == 1 ? 9 : 6, m);
        return;
    }
    const int pulse = k - 2;
    disc(cr, 0, 0, 14, steel, 2);
    glow(cr, 0, 0, 8 + 3 * pulse, m.accent, 0.9);
    glow(cr, 0, 0, 4 + pulse, rgb(255, 250, 220));
}

bool paint_midboss_layer(cairo_t* cr, int stage, int type, int k) {
    const int f = k - 8;
    switch (stage) {
    case 1:
        // the second form's body runs on through cells 8..15; the first form's row holds its turret
        if (type == 6) midboss1_b(cr, k);
        else midboss1_turret(cr, f);
        return true;
    case 2:
        if (type != 5) return false;
        midboss2_turret(cr, f);
        return true;
    case 3:
        if (type == 5) midboss3_gun(cr, f);
        else midboss3_core(cr, f);
        return true;
    case 4: midboss4_layer(cr, type, f); return true;
    default: return false;
    }
}

// ---- The stage-5 mid-boss's bridge pieces (boss-part rows 9 and 10, cells 8..15) ----

// Row 9: a radar mast (8, 9), the bridge block (10, 11) and the wheel-throwing arm (12, 13);
// row 10: the running lamp, dark and lit (8, 9). Odd cells face right, for the bridge that has
// turned round; the arm is turned by its own angle instead.
void bridge_piece(cairo_t* cr, int type, int f) {
    const Metal m = metal_of(5, 0.3), steel = metal_of(5, 0.05);
    cairo_save(cr);
    if (f % 2 && !(type == 9 && f >= 4)) cairo_scale(cr, -1, 1);
    if (type == 10) {
        rounded_rect(cr, -10, -8, 22, 16, 6);
        plate(cr, -8, 8, steel, 1.5);
        glow(cr, -8, 0, f % 2 ? 9 : 4, f % 2 ? rgb(255, 90, 60) : rgb(120, 40, 30));
    } else if (f < 2) {
        rounded_rect(cr, -2, -4, 4, 22, 2);
        plate(cr, -4, 18, steel, 1);
        cairo_arc(cr, 2, -8, 12, M_PI * 0.6, M_PI * 1.4);
        cairo_close_path(cr);
        plate(cr, -20, 4, m, 1.5);
        glow(cr, -10, -8, 3, m.accent);
    } else if (f < 4) {
        const double block[] = {-22, 10, -16, -10, 18, -12, 22, 10};
        poly(cr, block, 4);
        plate(cr, -12, 10, m, 1.5);
        windows(cr, -14, -4, 8, 4, 5, 5, f, rgb(255, 210, 140));
    } else {
        barrel(cr, 4, 0, 24, 7, steel);
        disc(cr, -23, 0, 6, m);
        disc(cr, 4, 0, 6, steel);
    }
    cairo_restore(cr);
}

}  // namespace

bool paint_fleet(const Cell& c) {
    if (c.w <= 16) return false;
    const int type = c.index / 16, k = c.index % 16;
    const int stage = c.stage;
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    bool done = true;
    if (stage == 1 && (type == 5 || type == 6) && k < 8) {
        if (type == 5) midboss1(cr, k);
        else midboss1_b(cr, k);
    } else if ((type == 5 || type == 6) && k >= 8) {
        done = paint_midboss_layer(cr, stage, type, k);
    } else if (type == 13 && (stage == 4 || stage == 5) && k < 8) {
        const TankerShape& t = stage == 5 ? kTanker5 : kTanker4;
        fit(cr, c, t.hw, t.hh);
        tanker(cr, stage, k);
    } else if (type == 17 && stage == 4 && k < 8) {
        fit(cr, c, 152, 40, 0.5);
        cruiser(cr, k);
    } else if (type == 8 && stage == 3) {
        if (k < 8) {
            fit(cr, c, 48, 62);
            gunboat(cr, k);
        } else {
            gunboat_gun(cr);
        }
    } else if (type == 9 && stage == 3 && k < 8) {
        fit(cr, c, 30, 40);
        hatch_ship(cr, k);
    } else if (type == 10 && stage == 2 && k < 8) {
        fit(cr, c, 128, 48);
        barge(cr, k);
    } else if (type == 11 && stage == 2 && k < 8) {
        homing_pod(cr, k % 3);
    } else if (type == 4) {
        fit(cr, c, 48, 28, k < 8 ? 0.5 : 1.0);  // its layers are drawn at full size
        weaver(cr, stage, k % 8, k >= 8);
    } else if (type == 12 && k < 8) {
        escape_craft(cr, stage);
    } else if (((type == 13 || type == 14) && stage == 3) || (type == 9 && stage == 5)) {
        drop_bay(cr, stage, stage == 5 ? 3 : k % 4, std::min(c.w, c.h) * 0.36);
    } else if (type == 9 && stage == 4 && k < 8) {
        fit(cr, c, 32, 46);
        spreader(cr, k);
    } else if (type == 16 && (stage == 4 || stage == 5) && k < 8) {
        turret_mount(cr, stage);
    } else if (type == 17 && stage == 5) {
        boss5_turret(cr, k);
    } else if (type == 16 && stage == 6 && k < 8) {
        fit(cr, c, 26, 26);  // room for every turn of the plate
        falling_debris(cr, k);
    } else if (type == 17 && stage == 6 && k < 8) {
        missile_streak(cr, k);
    } else {
        done = false;
    }
    cairo_restore(cr);
    return done;
}

bool paint_fleet_part(const Cell& c) {
    const int type = c.index / 16, k = c.index % 16;
    if (c.stage != 5 || k < 8 || !(type == 9 || type == 10)) return false;
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    bridge_piece(c.cr, type, k - 8);
    cairo_restore(c.cr);
    return true;
}
