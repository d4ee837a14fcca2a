// The bosses and mid-bosses of stages 2..6 and the scenery that rides in the boss list. Each
// body is drawn around the record's centre (the cell's centre) with the nose on the left, its
// hull placed over the hit boxes the behaviour sets up, so what the player shoots is what the
// player sees. Scenery is drawn darker and hazier than anything that can be hit.
#include <algorithm>
#include <cmath>

#include "paint_foes.h"

Metal metal_of(int stage, double warmth) {
    const StagePalette& p = palette(stage);
    Metal m{};
    m.mid = mix(p.hull, rgb(210, 150, 80), warmth);
    m.light = lighten(m.mid, 0.4);
    m.dark = darken(p.hull_dark, 0.1);
    m.accent = p.accent;
    return m;
}

void plate(cairo_t* cr, double y0, double y1, const Metal& m, double line) {
    cairo_path_t* p = cairo_copy_path(cr);
    fill_vgrad(cr, y0, y1, m.light, m.dark);
    cairo_append_path(cr, p);
    set(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_path_destroy(p);
}

void poly(cairo_t* cr, const double* xy, int n) {
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

void seam(cairo_t* cr, double x0, double y0, double x1, double y1, const Metal& m) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    set(cr, darken(m.mid, 0.45), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void rivets(cairo_t* cr, double x0, double x1, double y, int n, const Metal& m) {
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, x0 + (x1 - x0) * i / std::max(1, n - 1), y, 1.8, 0, 2 * M_PI);
        set(cr, darken(m.mid, 0.5));
        cairo_fill(cr);
    }
}

// A row of lit windows; which ones are bright walks with the frame.
void windows(cairo_t* cr, double x0, double y, double step, int n, double w, double h, int frame, RGB lit) {
    for (int i = 0; i < n; ++i) {
        cairo_rectangle(cr, x0 + i * step, y, w, h);
        set(cr, (i + frame) % 4 == 0 ? kWhite : (i + frame) % 2 ? lit : darken(lit, 0.45));
        cairo_fill(cr);
    }
}

void thruster(cairo_t* cr, double x, double y, double r, int frame, RGB col) {
    const double k = frame % 2 ? 1.0 : 0.78;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_fill(cr);
    glow(cr, x + r * 0.8, y, r * 2.0 * k, col, 0.9);
    glow(cr, x + r * 0.3, y, r * 0.8 * k, rgb(255, 250, 220));
}

void lens(cairo_t* cr, double x, double y, double r, RGB col, int frame) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fill_rgrad(cr, x - r * 0.3, y - r * 0.3, r, lighten(col, 0.6), darken(col, 0.5));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    glow(cr, x, y, r * (frame % 2 ? 1.3 : 1.0), col, 0.6);
}

void disc(cairo_t* cr, double x, double y, double r, const Metal& m, double line) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fill_rgrad(cr, x - r * 0.35, y - r * 0.35, r * 1.3, m.light, m.dark);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void barrel(cairo_t* cr, double x, double y, double len, double thick, const Metal& m) {
    rounded_rect(cr, x - len, y - thick / 2, len, thick, thick * 0.3);
    plate(cr, y - thick / 2, y + thick / 2, m, 1.5);
    cairo_rectangle(cr, x - len - 2, y - thick * 0.65, 5, thick * 1.3);
    plate(cr, y - thick * 0.65, y + thick * 0.65, m, 1.2);
}

void spokes(cairo_t* cr, double cx, double cy, double r0, double r1, int n, const Metal& m) {
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * M_PI / n;
        seam(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r1 * std::cos(a), cy + r1 * std::sin(a), m);
    }
}

namespace {

// ---- Stage 2: a swept-wing warship. Long keel (the wide box), a raised bridge over its middle
// (the tall box), wings swept back to a pair of engine nacelles.
void warship2(cairo_t* cr, int frame) {
    const Metal m = metal_of(2, 0.15);
    // upper and lower swept wings behind the bridge
    for (int s = -1; s <= 1; s += 2) {
        const double w[] = {-10, s * 12.0, 70, s * 78.0, 110, s * 84.0, 96, s * 16.0};
        poly(cr, w, 4);
        plate(cr, s < 0 ? -84 : 12, s < 0 ? -12 : 84, m);
        seam(cr, 20, s * 30.0, 92, s * 74.0, m);
        thruster(cr, 104, s * 70.0, 8, frame + (s > 0), m.accent);
    }
    // the keel
    const double keel[] = {-96, 2, -70, -12, 60, -14, 118, -8, 124, 8, 60, 14, -70, 14};
    poly(cr, keel, 7);
    plate(cr, -14, 14, m);
    windows(cr, -50, -3, 14, 8, 7, 4, frame, m.accent);
    // the bridge
    const double bridge[] = {-30, -12, -14, -46, 20, -58, 46, -50, 52, -12};
    poly(cr, bridge, 5);
    plate(cr, -58, -12, metal_of(2, 0.35));
    const double glass[] = {-16, -34, -6, -48, 14, -52, 10, -36};
    poly(cr, glass, 4);
    fill_vgrad(cr, -52, -34, rgb(255, 220, 150), rgb(200, 90, 40));
    rivets(cr, -18, 44, -18, 6, m);
    thruster(cr, 122, 0, 9, frame, m.accent);
}

// ---- Stage 3: the wide flying fortress. A long flat wing (the wide box) with a thick central
// keep (the tall box); the turrets and hatches are its layers at the wing tips.
void fortress3(cairo_t* cr, int frame) {
    const Metal m = metal_of(3, 0.2);
    const Metal dark = metal_of(3, 0.0);
    // the wing, thin at the tips
    const double wing[] = {-222, -4, -200, -26, 186, -26, 196, -10, 196, 20, -200, 20};
    poly(cr, wing, 6);
    plate(cr, -26, 20, dark);
    for (int i = 0; i < 12; ++i) seam(cr, -190 + i * 32, -24, -186 + i * 32, 18, dark);
    // the keep
    const double keep[] = {-150, -4, -128, -40, -60, -46, 40, -46, 108, -38, 116, 32, 60, 40, -120, 40};
    poly(cr, keep, 8);
    plate(cr, -46, 40, m, 2.5);
    windows(cr, -112, -30, 18, 12, 9, 6, frame, rgb(255, 200, 120));
    rivets(cr, -120, 100, 24, 14, m);
    // the bay on its belly, where the column of shots pours out
    rounded_rect(cr, -40, 28, 56, 14, 5);
    set(cr, kInk);
    cairo_fill(cr);
    glow(cr, -12, 36, 14 + 4 * (frame % 2), m.accent, 0.8);
    // the prow
    const double prow[] = {-150, -4, -196, 4, -150, 24};
    poly(cr, prow, 3);
    plate(cr, -4, 24, m);
    thruster(cr, 188, -12, 8, frame, m.accent);
    thruster(cr, 188, 8, 8, frame + 1, m.accent);
}

// The gunship's front, the part that stays on screen while it fights from the right edge: a
// geared machine, not a barrel -- hazard-striped shield, a sensor eye, twin cannons, pistons
// and a turning gear.
void gunship4_front(cairo_t* cr, int frame, const Metal& m, const Metal& steel) {
    // pistons linking the shield to the hull
    for (int i = 0; i < 2; ++i) {
        const double y = i ? 28 : -28, ext = 4 * ((frame + i) % 4);
        cairo_rectangle(cr, -38, y - 4, 22 + ext, 8);
        plate(cr, y - 4, y + 4, steel, 1.2);
        cairo_rectangle(cr, -18 + ext, y - 6, 10, 12);
        plate(cr, y - 6, y + 6, m, 1.2);
    }
    // hazard stripes across the shield
    const double nose[] = {-30, -38, -62, -30, -74, 0, -62, 34, -30, 42};
    cairo_save(cr);
    poly(cr, nose, 5);
    cairo_clip(cr);
    for (int i = -6; i < 6; ++i) {
        const double x = -74 + i * 12;
        cairo_move_to(cr, x, 44);
        cairo_line_to(cr, x + 6, 44);
        cairo_line_to(cr, x + 36, -40);
        cairo_line_to(cr, x + 30, -40);
        cairo_close_path(cr);
    }
    set(cr, rgb(240, 190, 40), 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // twin cannons out of the shield, muzzles ringed
    for (int i = 0; i < 2; ++i) {
        const double y = i ? 22 : -22;
        rounded_rect(cr, -100, y - 5, 36, 10, 3);
        plate(cr, y - 5, y + 5, steel, 1.5);
        cairo_rectangle(cr, -102, y - 7, 6, 14);
        plate(cr, y - 7, y + 7, m, 1.5);
        glow(cr, -103, y, 5 + 2 * ((frame + i) % 2), m.accent, 0.8);
    }
    // the sensor eye in the middle of the shield
    cairo_arc(cr, -54, 0, 11, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_fill(cr);
    lens(cr, -54, 0, 8, rgb(255, 60, 40), frame);
    glow(cr, -54, 0, 12 + 2 * (frame % 3), rgb(255, 90, 50), 0.6);
    // a turning gear on the flank behind the shield
    const double gx = -8, gy = -2, turn = frame * M_PI / 16;
    cairo_new_path(cr);
    for (int t = 0; t < 20; ++t) {
        const double a = turn + t * M_PI / 10;
        const double r = t % 2 ? 12 : 16;
        cairo_line_to(cr, gx + r * std::cos(a), gy + r * std::sin(a));
    }
    cairo_close_path(cr);
    plate(cr, gy - 16, gy + 16, steel, 1.5);
    cairo_arc(cr, gx, gy, 5, 0, 2 * M_PI);
    set(cr, darken(m.mid, 0.5));
    cairo_fill(cr);
}

// ---- Stage 4: a heavy gunship. A thick armoured block (the wide box, right of centre) and a
// tall nose shield (the narrow box on the left) from which its volleys come.
void gunship4(cairo_t* cr, int frame) {
    const Metal m = metal_of(4, 0.25);
    const Metal steel = metal_of(4, 0.0);
    const double hull[] = {-40, -22, 10, -26, 90, -22, 108, -6, 108, 30, 80, 38, -40, 36};
    poly(cr, hull, 7);
    plate(cr, -26, 38, m, 2.5);
    for (int i = 0; i < 5; ++i) seam(cr, -20 + i * 24, -22, -20 + i * 24, 34, m);
    windows(cr, 0, 6, 16, 6, 8, 5, frame, m.accent);
    rivets(cr, -30, 96, -15, 10, m);
    // the dorsal fin and its vents
    const double fin[] = {30, -24, 58, -44, 84, -44, 90, -22};
    poly(cr, fin, 4);
    plate(cr, -44, -22, steel);
    // the nose shield
    const double nose[] = {-30, -38, -62, -30, -74, 0, -62, 34, -30, 42};
    poly(cr, nose, 5);
    plate(cr, -38, 42, steel, 2.5);
    seam(cr, -66, -12, -34, -12, steel);
    seam(cr, -66, 14, -34, 14, steel);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, -70, -18 + i * 18, 4, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
        glow(cr, -70, -18 + i * 18, 5, (i + frame) % 3 ? m.accent : rgb(255, 240, 160), 0.8);
    }
    thruster(cr, 108, 4, 9, frame, m.accent);
    thruster(cr, 108, 24, 7, frame + 1, m.accent);
    gunship4_front(cr, frame, m, steel);
}

// ---- Stage 5: the long battleship. A low hull (the long box) with a tall command tower near
// the stern that reaches down below the keel as a fin (the tall box).
void battleship5(cairo_t* cr, int frame) {
    const Metal m = metal_of(5, 0.2);
    const Metal dark = metal_of(5, 0.0);
    const double hull[] = {-196, 40, -160, 16, 200, 16, 222, 30, 222, 84, 190, 104, -120, 104, -170, 76};
    poly(cr, hull, 8);
    plate(cr, 16, 104, m, 2.5);
    for (int i = 0; i < 9; ++i) seam(cr, -150 + i * 40, 20, -150 + i * 40, 100, m);
    windows(cr, -150, 44, 18, 18, 8, 5, frame, rgb(255, 210, 140));
    rivets(cr, -140, 200, 92, 20, m);
    // belly bays
    for (int i = 0; i < 3; ++i) {
        rounded_rect(cr, -110 + i * 70, 96, 36, 10, 3);
        set(cr, darken(m.dark, 0.4));
        cairo_fill(cr);
    }
    // the tower and the keel fin
    const double tower[] = {42, 16, 46, -80, 62, -108, 92, -108, 98, -80, 100, 16};
    poly(cr, tower, 6);
    plate(cr, -108, 16, dark, 2.5);
    windows(cr, 50, -96, 12, 4, 6, 8, frame, m.accent);
    for (int i = 0; i < 4; ++i) seam(cr, 46, -60 + i * 18, 98, -60 + i * 18, dark);
    const double keel[] = {50, 100, 92, 100, 84, 116, 58, 116};
    poly(cr, keel, 4);
    plate(cr, 100, 116, dark);
    // the bow gun (where the beam comes from)
    rounded_rect(cr, -210, 34, 40, 10, 4);
    plate(cr, 34, 44, dark);
    glow(cr, -208, 39, 8 + 3 * (frame % 2), m.accent);
    thruster(cr, 222, 46, 10, frame, m.accent);
    thruster(cr, 222, 74, 10, frame + 1, m.accent);
}

// ---- Stage 6: the huge round machine, radius 125, with a dark socket where its cores show.
void machine6(cairo_t* cr, int frame) {
    const Metal m = metal_of(6, 0.3);
    const double r = 124;
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    fill_rgrad(cr, -30, -40, r * 1.3, m.light, m.dark);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // armour segments around the rim
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * M_PI / 6 + 0.05, a1 = a0 + M_PI / 6 - 0.1;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r - 6, a0, a1);
        cairo_arc_negative(cr, 0, 0, r - 30, a1, a0);
        cairo_close_path(cr);
        plate(cr, -r, r, metal_of(6, i % 2 ? 0.45 : 0.2), 1.5);
        const double am = (a0 + a1) / 2;
        glow(cr, (r - 18) * std::cos(am), (r - 18) * std::sin(am), 5, (i + frame) % 4 == 0 ? kWhite : m.accent, 0.8);
    }
    // the inner ring and the socket
    cairo_arc(cr, 0, 0, 70, 0, 2 * M_PI);
    fill_rgrad(cr, 0, 0, 70, darken(m.mid, 0.3), darken(m.dark, 0.5));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + frame * M_PI / 32;
        seam(cr, 36 * std::cos(a), 36 * std::sin(a), 68 * std::cos(a), 68 * std::sin(a), m);
    }
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    set(cr, rgb(20, 8, 26));
    cairo_fill(cr);
    glow(cr, 0, 0, 34, rgb(255, 120, 240), 0.35 + 0.1 * (frame % 2));
    // a prow spike on the left
    const double prow[] = {-r + 8, -18, -r - 18, 0, -r + 8, 18};
    poly(cr, prow, 3);
    plate(cr, -18, 18, m);
}

// ---- Mid-bosses (cells 0..7 body; their layers are painted with the fleet). Each pair is its
// first and second form.

// Stage 2: a twin-orb machine, the big orb right of centre and a smaller one on the left.
void midboss2(cairo_t* cr, int frame, bool second) {
    const Metal m = metal_of(2, second ? 0.4 : 0.15);
    rounded_rect(cr, -56, -10, 70, 20, 8);
    plate(cr, -10, 10, m);
    cairo_arc(cr, -54, 0, 29, 0, 2 * M_PI);
    fill_rgrad(cr, -62, -8, 34, m.light, m.dark);
    cairo_arc(cr, -54, 0, 29, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 8, 0, 38, 0, 2 * M_PI);
    fill_rgrad(cr, -4, -12, 46, m.light, m.dark);
    cairo_arc(cr, 8, 0, 38, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) seam(cr, 8 + 22 * std::cos(i * M_PI / 3), 22 * std::sin(i * M_PI / 3), 8 + 36 * std::cos(i * M_PI / 3), 36 * std::sin(i * M_PI / 3), m);
    lens(cr, second ? 8 : -54, 0, second ? 16 : 11, m.accent, frame);
    if (second) {
        // the shell peeled back: glowing seams
        for (int s = -1; s <= 1; s += 2) glow(cr, 8, s * 30, 10, rgb(255, 200, 90), 0.8);
    }
    thruster(cr, 48, -14, 6, frame, m.accent);
    thruster(cr, 48, 14, 6, frame + 1, m.accent);
}

// Stage 3: a gun platform (a round core over a long low deck), later a bare core with a spike.
void midboss3(cairo_t* cr, int frame, bool second) {
    const Metal m = metal_of(3, 0.25);
    if (!second) {
        const double deck[] = {-40, 4, -30, 0, 76, 2, 80, 30, 72, 38, -30, 38};
        poly(cr, deck, 6);
        plate(cr, 0, 38, metal_of(3, 0.0));
        windows(cr, -20, 22, 14, 6, 8, 5, frame, m.accent);
    } else {
        const double spike[] = {6, -40, 22, -40, 24, 70, 14, 84, 4, 70};
        poly(cr, spike, 5);
        plate(cr, -40, 84, metal_of(3, 0.0));
    }
    const double r = second ? 38 : 33, cy = 5, cx = second ? 5 : 3;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fill_rgrad(cr, cx - 10, cy - 10, r * 1.3, m.light, m.dark);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    lens(cr, cx - 6, cy, r * 0.38, second ? rgb(255, 90, 60) : m.accent, frame);
}

// Stage 4: a cross-shaped gun pod (tall core, wide arms) that opens into a larger frame.
void midboss4(cairo_t* cr, int frame, bool second) {
    const Metal m = metal_of(4, 0.3);
    const double open = second ? std::min(frame, 6) / 6.0 : 0.0;
    const double dy = second ? -30 * open : 0;
    if (second) {
        // the opened frame: a wide top deck and a tall spine
        rounded_rect(cr, -48, -50 * open - 4, 106, 42 * open + 8, 6);
        plate(cr, -54, 0, metal_of(4, 0.0));
        rounded_rect(cr, -4, -50, 42, 110 * open + 8, 6);
        plate(cr, -57, 67, metal_of(4, 0.0));
    }
    const double arms[] = {-60, dy - 6, -40, dy - 16, 58, dy - 14, 60, dy + 14, -40, dy + 16};
    poly(cr, arms, 5);
    plate(cr, dy - 16, dy + 16, m);
    rounded_rect(cr, -16, dy - 32, 32, 64, 10);
    plate(cr, dy - 32, dy + 32, metal_of(4, 0.5), 2.5);
    lens(cr, -2, dy, 9, m.accent, frame);
    for (int s = -1; s <= 1; s += 2) thruster(cr, 58, dy + s * 8, 5, frame + (s > 0), m.accent);
}

// Stage 5: the long ship's bridge at the stern (its deck runs off to the left as parts), and
// the bridge flying alone.
void midboss5(cairo_t* cr, int frame, bool second) {
    const Metal m = metal_of(5, 0.25);
    if (!second) {
        const double deck[] = {-96, 10, 40, 10, 56, 26, 40, 60, -96, 60};
        poly(cr, deck, 5);
        plate(cr, 10, 60, metal_of(5, 0.0));
        windows(cr, -90, 34, 14, 9, 8, 5, frame, rgb(255, 210, 140));
        const double tower[] = {40, 12, 42, -40, 58, -62, 90, -62, 96, -30, 96, 16};
        poly(cr, tower, 6);
        plate(cr, -62, 16, m, 2.5);
        windows(cr, 50, -50, 11, 4, 6, 7, frame, m.accent);
        thruster(cr, 94, 40, 8, frame, m.accent);
    } else {
        const double body[] = {-36, -4, 0, -60, 46, -62, 52, 40, 20, 60, -40, 56, -30, 20};
        poly(cr, body, 7);
        plate(cr, -62, 60, m, 2.5);
        windows(cr, 4, -48, 10, 4, 6, 7, frame, m.accent);
        seam(cr, -30, 20, 50, 20, m);
        thruster(cr, 52, 0, 8, frame, m.accent);
        thruster(cr, 52, 30, 7, frame + 1, m.accent);
    }
}

// ---- Scenery ----

// A faded, hazy silhouette: scenery reads as far away and never as a target.
void haze(cairo_t* cr, double w, double h, int stage) {
    const StagePalette& p = palette(stage);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, -w, -h, 2 * w, 2 * h);
    set(cr, mix(p.sky_bottom, p.far_b, 0.5), 0.45);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// An allied ship (variant picks its trim), sized to the cell.
void ally_ship(cairo_t* cr, double w, double h, int variant, int frame) {
    const RGB trim = partner_colour(variant % 4 + 1);
    const Metal m{rgb(190, 196, 210), rgb(140, 146, 160), rgb(60, 64, 80), trim};
    // nose on the left like every sprite; the fleet's angle turns it to fly right
    const double hull[] = {-w * 0.48, 0, -w * 0.1, -h * 0.18, w * 0.2, -h * 0.42, w * 0.38, -h * 0.40, w * 0.3, -h * 0.1,
                           w * 0.44, 0, w * 0.3, h * 0.14, w * 0.38, h * 0.36, w * 0.2, h * 0.36, -w * 0.1, h * 0.16};
    poly(cr, hull, 10);
    plate(cr, -h * 0.42, h * 0.36, m, 1.5);
    seam(cr, -w * 0.3, 0, w * 0.3, 0, m);
    cairo_rectangle(cr, -w * 0.2, -h * 0.08, w * 0.3, h * 0.06);
    set(cr, trim);
    cairo_fill(cr);
    glow(cr, w * 0.44, 0, h * 0.16 * (frame % 2 ? 1.2 : 0.9), rgb(140, 220, 255));
}

// A figure of the crowd: a small robed shape; lit cells glow.
void crowd_figure(cairo_t* cr, double w, double h, int type, int frame) {
    const RGB robe = mix(rgb(90, 50, 90), rgb(150, 110, 80), (type % 3) / 2.0);
    const double s = std::min(w, h) / 2.0;
    cairo_move_to(cr, 0, -s * 0.55);
    cairo_line_to(cr, s * 0.45, s * 0.85);
    cairo_line_to(cr, -s * 0.45, s * 0.85);
    cairo_close_path(cr);
    fill_stroke(cr, robe, kInk, 1.2);
    cairo_arc(cr, 0, -s * 0.62, s * 0.24, 0, 2 * M_PI);
    fill_stroke(cr, lighten(robe, 0.3), kInk, 1.2);
    if (frame % 2) glow(cr, 0, -s * 0.62, s * 0.4, rgb(255, 200, 120), 0.6);
}

// A distant structure passing behind the play: a lattice spire or a hull section.
void backdrop_piece(cairo_t* cr, double w, double h, int type, int stage) {
    const StagePalette& p = palette(stage);
    const RGB col = mix(p.far_b, p.hull_dark, 0.4);
    if (type % 2) {
        const double slab[] = {-w * 0.48, h * 0.2, -w * 0.3, -h * 0.3, w * 0.35, -h * 0.36, w * 0.48, h * 0.1, w * 0.3, h * 0.4, -w * 0.3, h * 0.42};
        poly(cr, slab, 6);
    } else {
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) rounded_rect(cr, -w * 0.45 + i * w * 0.19, -h * 0.45 + (i % 2) * h * 0.2, w * 0.12, h * 0.9 - (i % 2) * h * 0.2, 4);
    }
    fill_stroke(cr, col, darken(col, 0.5), 1.5);
    Rng rng(type * 31 + stage);
    for (int i = 0; i < 10; ++i) glow(cr, rng.range(-w * 0.4, w * 0.4), rng.range(-h * 0.3, h * 0.3), 3, p.detail, 0.5);
}

// A ground vehicle of the stage-3 traffic, behind the play.
void drifter3(cairo_t* cr, double w, double h, int frame) {
    const Metal m = metal_of(3, 0.1);
    rounded_rect(cr, -w * 0.42, -h * 0.2, w * 0.84, h * 0.34, 6);
    plate(cr, -h * 0.2, h * 0.14, m, 1.5);
    const double cab[] = {-w * 0.42, -h * 0.1, -w * 0.3, -h * 0.36, -w * 0.05, -h * 0.36, -w * 0.02, -h * 0.2};
    poly(cr, cab, 4);
    plate(cr, -h * 0.36, -h * 0.1, m, 1.5);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, -w * 0.3 + i * w * 0.2 + (frame % 2), h * 0.2, h * 0.12, 0, 2 * M_PI);
        fill_stroke(cr, rgb(60, 60, 66), kInk, 1);
    }
    glow(cr, -w * 0.42, -h * 0.05, h * 0.1, rgb(255, 220, 150), 0.7);
}

}  // namespace

bool paint_later_boss(const Cell& c) {
    if (c.stage < 2 || c.w <= 16) return false;
    cairo_t* cr = c.cr;
    const int type = c.index / 16, k = c.index % 16;
    const int stage = c.stage;
    // invisible controllers: nothing to see
    if ((stage == 6 && type == 5) || (stage == 3 && type == 20)) return true;
    // from stage 2 on, cells 8..15 of the mid-boss rows are their layers (guns, plates, a core)
    const bool body = k < 8;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    const double w = c.w - 2, h = c.h - 2;
    bool done = true;
    if (type == 1 && k < 8) {
        switch (stage) {
        case 2: warship2(cr, k); break;
        case 3: fortress3(cr, k); break;
        case 4: gunship4(cr, k); break;
        case 5: battleship5(cr, k); break;
        default: machine6(cr, k); break;
        }
    } else if ((type == 5 || type == 6) && body && stage <= 5) {
        const bool second = type == 6;
        switch (stage) {
        case 2: midboss2(cr, k, second); break;
        case 3: midboss3(cr, k, second); break;
        case 4: midboss4(cr, k, second); break;
        default: midboss5(cr, k, second); break;
        }
    } else if (stage == 3 && type == 19) {
        drifter3(cr, w, h, k);
        haze(cr, w, h, stage);
    } else if (stage == 6 && type >= 19 && type <= 25) {
        crowd_figure(cr, w, h, type, k);
        haze(cr, w, h, stage);
    } else if (stage == 6 && type == 26) {
        ally_ship(cr, w, h, k, k);
    } else if (type >= 27 && type <= 30) {
        backdrop_piece(cr, w, h, type, stage);
        haze(cr, w, h, stage);
    } else {
        done = false;
    }
    cairo_restore(cr);
    return done;
}

namespace {

enum PartRole { ROLE_NONE, ROLE_GUN, ROLE_POD, ROLE_COVER, ROLE_HATCH, ROLE_BLADE, ROLE_MAST, ROLE_RACK, ROLE_DRILL, ROLE_LIGHT };

// What each later stage's part rows are, by the behaviours that run them.
PartRole part_role(int stage, int type) {
    switch (stage) {
    case 2:
        switch (type) {
        case 4: case 5: case 6: return ROLE_POD;
        case 8: return ROLE_RACK;
        default: return ROLE_GUN;
        }
    case 3:
        switch (type) {
        case 3: case 4: case 11: case 13: case 14: case 15: case 16: return ROLE_HATCH;
        case 5: case 8: return ROLE_COVER;
        case 6: case 7: return ROLE_BLADE;
        case 9: return ROLE_MAST;
        case 12: return ROLE_POD;
        default: return ROLE_GUN;
        }
    case 4:
        switch (type) {
        case 1: return ROLE_RACK;
        case 3: return ROLE_HATCH;
        case 4: case 5: case 8: return ROLE_COVER;
        case 6: return ROLE_POD;
        case 9: return ROLE_DRILL;
        default: return ROLE_GUN;
        }
    case 5:
        switch (type) {
        case 3: case 5: return ROLE_HATCH;
        case 4: return ROLE_POD;
        case 6: case 8: return ROLE_BLADE;
        case 9: return ROLE_MAST;
        case 10: return ROLE_COVER;
        default: return ROLE_GUN;
        }
    case 6: return type == 5 ? ROLE_LIGHT : type > 5 ? ROLE_GUN : ROLE_NONE;
    default: return ROLE_NONE;
    }
}

void paint_part_role(cairo_t* cr, PartRole role, double w, double h, int stage, int k) {
    const Metal m = metal_of(stage, 0.3);
    const Metal steel = metal_of(stage, 0.05);
    switch (role) {
    case ROLE_GUN: {
        rounded_rect(cr, -w * 0.48, -4, w * 0.5, 8, 3);
        plate(cr, -4, 4, steel, 1.5);
        cairo_arc(cr, 0, 0, h * 0.26, 0, 2 * M_PI);
        fill_rgrad(cr, -h * 0.08, -h * 0.08, h * 0.3, m.light, m.dark);
        cairo_arc(cr, 0, 0, h * 0.26, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        lens(cr, 0, 0, h * 0.09, m.accent, k);
        if (k % 4 == 1) glow(cr, -w * 0.46, 0, 7, rgb(255, 240, 170));
        break;
    }
    case ROLE_POD: {
        cairo_save(cr);
        cairo_scale(cr, w * 0.42, h * 0.3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        plate(cr, -h * 0.3, h * 0.3, m, 1.5);
        for (int i = 0; i < 3; ++i) seam(cr, -w * 0.2 + i * w * 0.2, -h * 0.26, -w * 0.2 + i * w * 0.2, h * 0.26, m);
        glow(cr, -w * 0.3, 0, h * 0.12, (k % 2) ? m.accent : kWhite);
        break;
    }
    case ROLE_COVER: {
        const double xy[] = {-w * 0.44, -h * 0.2, -w * 0.3, -h * 0.4, w * 0.4, -h * 0.4, w * 0.44, h * 0.36, -w * 0.3, h * 0.4};
        poly(cr, xy, 5);
        plate(cr, -h * 0.4, h * 0.4, m, 1.5);
        rivets(cr, -w * 0.25, w * 0.35, -h * 0.28, 5, m);
        rivets(cr, -w * 0.25, w * 0.35, h * 0.28, 5, m);
        if (k % 8 >= 4) {  // damaged
            seam(cr, -w * 0.2, -h * 0.3, w * 0.05, h * 0.2, steel);
            glow(cr, 0, 0, h * 0.2, rgb(255, 150, 50), 0.7);
        }
        break;
    }
    case ROLE_HATCH: {
        const double open = (k % 8) / 7.0;
        rounded_rect(cr, -w * 0.42, -h * 0.32, w * 0.84, h * 0.64, 5);
        plate(cr, -h * 0.32, h * 0.32, steel, 1.5);
        rounded_rect(cr, -w * 0.32, -h * 0.22, w * 0.64, h * 0.44, 3);
        set(cr, rgb(20, 14, 16));
        cairo_fill(cr);
        glow(cr, 0, 0, h * 0.3 * open + 1, m.accent, 0.9);
        for (int s = -1; s <= 1; s += 2) {  // two doors sliding apart
            const double x = s < 0 ? -w * 0.32 - open * w * 0.1 : open * w * 0.1;
            cairo_rectangle(cr, x, -h * 0.22, w * 0.32 * (1 - open) + 1, h * 0.44);
            plate(cr, -h * 0.22, h * 0.22, m, 1);
        }
        break;
    }
    case ROLE_BLADE: {
        const double xy[] = {-w * 0.48, 0, -w * 0.1, -h * 0.16, w * 0.4, -h * 0.1, w * 0.4, h * 0.1, -w * 0.1, h * 0.16};
        poly(cr, xy, 5);
        plate(cr, -h * 0.16, h * 0.16, steel, 1.5);
        seam(cr, -w * 0.42, 0, w * 0.36, 0, m);
        cairo_arc(cr, w * 0.36, 0, h * 0.12, 0, 2 * M_PI);
        plate(cr, -h * 0.12, h * 0.12, m, 1.5);
        break;
    }
    case ROLE_MAST: {
        rounded_rect(cr, -w * 0.08, -h * 0.46, w * 0.16, h * 0.92, 4);
        plate(cr, -h * 0.46, h * 0.46, steel, 1.5);
        for (int i = 0; i < 4; ++i) seam(cr, -w * 0.08, -h * 0.3 + i * h * 0.2, w * 0.08, -h * 0.3 + i * h * 0.2, steel);
        glow(cr, 0, -h * 0.42, 5, k % 2 ? m.accent : kWhite);
        break;
    }
    case ROLE_RACK: {
        rounded_rect(cr, -w * 0.4, -h * 0.3, w * 0.8, h * 0.6, 4);
        plate(cr, -h * 0.3, h * 0.3, steel, 1.5);
        for (int i = 0; i < 4; ++i) {
            const bool loaded = i < 4 - (k % 8) / 2;
            rounded_rect(cr, -w * 0.34, -h * 0.24 + i * h * 0.13, w * 0.6, h * 0.09, 3);
            set(cr, loaded ? rgb(230, 220, 205) : rgb(30, 24, 24));
            cairo_fill(cr);
            if (loaded) {
                cairo_rectangle(cr, -w * 0.34, -h * 0.24 + i * h * 0.13, w * 0.08, h * 0.09);
                set(cr, rgb(220, 60, 40));
                cairo_fill(cr);
            }
        }
        break;
    }
    case ROLE_DRILL: {
        cairo_move_to(cr, -w * 0.48, 0);
        cairo_line_to(cr, w * 0.1, -h * 0.3);
        cairo_line_to(cr, w * 0.1, h * 0.3);
        cairo_close_path(cr);
        plate(cr, -h * 0.3, h * 0.3, steel, 1.5);
        for (int i = 0; i < 4; ++i) {
            const double x = -w * 0.4 + i * w * 0.13 + (k % 4) * w * 0.03;
            const double y = h * 0.3 * (x + w * 0.48) / (w * 0.58);
            seam(cr, x, -y, x + w * 0.06, y, m);
        }
        rounded_rect(cr, w * 0.1, -h * 0.34, w * 0.34, h * 0.68, 5);
        plate(cr, -h * 0.34, h * 0.34, m, 1.5);
        break;
    }
    case ROLE_LIGHT:
        cairo_arc(cr, 0, 0, w * 0.22, 0, 2 * M_PI);
        fill_rgrad(cr, 0, 0, w * 0.22, m.light, m.dark);
        glow(cr, 0, 0, w * (0.2 + 0.03 * (k % 8)), rgb(255, 140, 230), 0.9);
        break;
    default:
        break;
    }
}

}  // namespace

bool paint_later_part(const Cell& c) {
    if (c.stage < 2) return false;
    const int type = c.index / 16, k = c.index % 16;
    const PartRole role = part_role(c.stage, type);
    if (role == ROLE_NONE) return false;
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    paint_part_role(c.cr, role, c.w - 2, c.h - 2, c.stage, k);
    cairo_restore(c.cr);
    return true;
}
