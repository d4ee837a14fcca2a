// The enemy list's own cells: the mid-bosses that fly in it (the stage-4 twins and the
// final stage's gunship in its two forms), and the layer cells (cells 8..15 of an enemy row),
// painted by what each foe draws over or beside its body: the gunships' turrets and engine
// flames, the stage-1 missile's fin and flame, the petal pod's petals, the fan tank's rotor,
// the twins' engines and guns, and the final stage's gunship rotor, swinging arms and hatch
// lights. Layers are centred on their pivots, pointing left (the draw turns them by the
// layer's angle).
#include <algorithm>
#include <cmath>

#include "paint_foes.h"

namespace {

// A flame blowing out to the right from (x, 0), longer with `step` 0..3.
void flame(cairo_t* cr, double x, double len, double thick, int step, RGB col) {
    const double l = len * (0.6 + 0.14 * step);
    glow(cr, x + l * 0.45, 0, l * 0.55, col, 0.85);
    cairo_move_to(cr, x, -thick / 2);
    cairo_curve_to(cr, x + l * 0.5, -thick * 0.6, x + l * 0.8, -thick * 0.2, x + l, 0);
    cairo_curve_to(cr, x + l * 0.8, thick * 0.2, x + l * 0.5, thick * 0.6, x, thick / 2);
    cairo_close_path(cr);
    set(cr, rgb(255, 245, 200), 0.9);
    cairo_fill(cr);
}

// A domed turret with its barrel pointing left.
void turret(cairo_t* cr, double len, double r, const Metal& m, const Metal& steel, int frame) {
    barrel(cr, 0, 0, len, r * 0.6, steel);
    disc(cr, 0, 0, r, m);
    lens(cr, r * 0.1, 0, r * 0.35, m.accent, frame);
}

// A leaf of armour pivoting at its right end, pointing left.
void petal(cairo_t* cr, double len, double wide, const Metal& m, int frame) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -len * 0.3, -wide, -len * 0.8, -wide * 0.8, -len, 0);
    cairo_curve_to(cr, -len * 0.8, wide * 0.8, -len * 0.3, wide, 0, 0);
    cairo_close_path(cr);
    plate(cr, -wide, wide, m, 1.5);
    seam(cr, -len * 0.1, 0, -len * 0.85, 0, m);
    glow(cr, -len * 0.85, 0, wide * 0.4, frame % 2 ? m.accent : kWhite, 0.8);
}

// A rotor seen edge-on: blurred blades sweeping round a hub, turned by the frame.
void rotor(cairo_t* cr, double r, int frame, const Metal& steel, RGB heat) {
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    set(cr, darken(steel.dark, 0.2), 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = frame * M_PI / 6 + i * 2 * M_PI / 3;
        cairo_save(cr);
        cairo_rotate(cr, a);
        cairo_scale(cr, 1.0, 0.28);
        cairo_arc(cr, r * 0.5, 0, r * 0.5, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, steel.light, 0.75);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, r * 0.25, 0, 2 * M_PI);
    fill_rgrad(cr, -r * 0.1, -r * 0.1, r * 0.3, steel.light, steel.dark);
    glow(cr, 0, 0, r * 0.2, heat, 0.7);
}

// A swinging arm ending in a claw that fires from its tip, pointing left.
void arm(cairo_t* cr, bool right, const Metal& m, const Metal& steel, int frame) {
    cairo_save(cr);
    if (right) cairo_scale(cr, -1, 1);
    rounded_rect(cr, -24, -5, 30, 10, 5);
    plate(cr, -5, 5, steel, 1.5);
    const double claw[] = {-22, -10, -36, -16, -34, -6, -28, -2, -28, 2, -34, 6, -36, 16, -22, 10};
    poly(cr, claw, 8);
    plate(cr, -16, 16, m, 1.5);
    disc(cr, 6, 0, 9, m);
    cairo_restore(cr);
    glow(cr, right ? 34 : -34, 0, 4 + (frame % 2) * 2, m.accent);
}

// ---- The enemy list's mid-bosses ----

// A stage-4 twin: a long low gun barge (the wide box) through a tower amidships (the tall
// box); its engine and gun are layers at the stern. The two differ in the warmth of their metal.
void twin(cairo_t* cr, int type, int frame) {
    const Metal m = metal_of(4, type == 27 ? 0.25 : 0.45), steel = metal_of(4, 0.05);
    rounded_rect(cr, -11, -20, 22, 40, 5);
    plate(cr, -20, 20, m, 1.5);
    windows(cr, -6, -15, 6, 3, 3, 4, frame, rgb(255, 210, 140));
    windows(cr, -6, 11, 6, 3, 3, 4, frame + 1, rgb(255, 210, 140));
    const double hull[] = {-58, 0, -46, -8, 52, -8, 58, -3, 58, 4, 50, 8, -46, 8};
    poly(cr, hull, 7);
    plate(cr, -8, 8, steel, 1.5);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, -40 + i * 14, -2, 8, 4);
        set(cr, (i + frame) % 2 ? rgb(230, 180, 40) : kInk);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -58, 0);
    cairo_line_to(cr, -66, 0);
    set(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The final stage's gunship, first form: a small armoured core (its circle) between swept
// wings, its muzzles at the nose; the whole ship turns to aim.
void gunship6(cairo_t* cr, int frame) {
    const Metal m = metal_of(6, 0.3), steel = metal_of(6, 0.05);
    for (int s = -1; s <= 1; s += 2) {
        const double wing[] = {-10, s * 10.0, 40, s * 50.0, 62, s * 54.0, 46, s * 12.0};
        poly(cr, wing, 4);
        plate(cr, s < 0 ? -54 : 10, s < 0 ? -10 : 54, steel, 1.5);
        seam(cr, 4, s * 16.0, 46, s * 46.0, steel);
        cairo_move_to(cr, -22, s * 11.0);
        cairo_line_to(cr, -34, s * 11.0);
        set(cr, kInk);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        thruster(cr, 58, s * 44.0, 5, frame + (s > 0), m.accent);
    }
    const double body[] = {-30, 0, -18, -14, 30, -12, 44, 0, 30, 12, -18, 14};
    poly(cr, body, 6);
    plate(cr, -14, 14, m, 2);
    disc(cr, -8, 0, 16, m, 2);
    lens(cr, -10, 0, 6, m.accent, frame);
    thruster(cr, 44, 0, 6, frame, m.accent);
}

// Its second form: the core alone in a round armoured ring (its circle) under the rotor, the
// gun at the nose charging through cells 0..3 and cooling through 4..6.
void gunship6_core(cairo_t* cr, int frame) {
    const Metal m = metal_of(6, 0.3), steel = metal_of(6, 0.05);
    const int charge = frame <= 3 ? frame : std::max(0, 6 - frame);  // cells 4..6 cool down
    disc(cr, 0, 0, 29, steel, 2.5);
    spokes(cr, 0, 0, 20, 28, 8, steel);
    cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
    fill_rgrad(cr, -5, -5, 22, m.light, m.dark);
    rounded_rect(cr, -42, -5, 18, 10, 3);
    plate(cr, -5, 5, steel, 1.5);
    glow(cr, -40, 0, 3 + 3 * charge, charge == 3 ? rgb(255, 250, 220) : rgb(255, 150, 60), 0.9);
}

}  // namespace

bool paint_enemy_midboss(const Cell& c) {
    const int type = c.index / 16, k = c.index % 16;
    if (k >= 8 || !((c.stage == 4 && (type == 27 || type == 28)) || (c.stage == 6 && (type == 25 || type == 26))))
        return false;
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    if (type == 25) gunship6(c.cr, k);
    else if (type == 26) gunship6_core(c.cr, k);
    else twin(c.cr, type, k);
    cairo_restore(c.cr);
    return true;
}

bool paint_enemy_layer(const Cell& c) {
    const int type = c.index / 16, k = c.index % 16, f = k - 8;
    const int stage = c.stage;
    if (k < 8) return false;
    const Metal m = metal_of(stage, 0.3), steel = metal_of(stage, 0.05);
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    bool done = true;
    if (type == 1 || type == 15) {
        // the gunships: cell 0 the turret (its pivot at the cell's centre), 1..4 the engine flame
        if (f == 0) turret(cr, std::min(34.0, c.w / 2.0 - 5), type == 15 ? 8 : 10, m, steel, f);
        else flame(cr, -6, c.w / 2.0, 10, f - 1, m.accent);
    } else if (type == 13 && stage == 1) {
        // the homing missile: its swinging fin (0) on a mount (1), its flame flickering (2, 3)
        if (f == 0) {
            const double fin[] = {2, -2, -12, -4, -14, 0, -12, 4, 2, 2};
            poly(cr, fin, 5);
            plate(cr, -4, 4, steel, 1);
        } else if (f == 1) {
            cairo_arc(cr, 0, 0, 3, 0, 2 * M_PI);
            fill_stroke(cr, m.mid, kInk, 1);
        } else {
            flame(cr, 4, 16, 6, f == 3 ? 3 : 0, m.accent);
        }
    } else if (type == 16 && stage == 3) {
        petal(cr, 58, 16, m, f);
    } else if (type == 14 && stage == 5) {
        rotor(cr, 18, f * 2, steel, m.accent);
    } else if (type == 27 && stage == 4) {
        // the twins: the stern engine (0..3) and the gun, stowed (4) to deployed (6)
        if (f < 4) {
            rounded_rect(cr, -10, -12, 20, 24, 5);
            plate(cr, -12, 12, steel, 1.5);
            flame(cr, 8, 30, 12, f, m.accent);
        } else {
            const double out = (std::min(f, 6) - 4) / 2.0;
            cairo_save(cr);
            cairo_translate(cr, 12 * (1 - out), 0);
            turret(cr, 10 + 20 * out, 9, m, steel, f);
            cairo_restore(cr);
        }
    } else if (type == 28 && stage == 4) {
        // the twin's charge lamps, running along its hull while it charges
        for (int i = 0; i < 4; ++i) glow(cr, -30 + i * 20, 12, i == f ? 9 : 4, i == f ? rgb(255, 120, 60) : m.accent, 0.8);
    } else if (type == 26 && stage == 6) {
        // the gunship's rotor; hot once its gun is armed (4..7)
        rotor(cr, 46, f % 4, steel, f >= 4 ? rgb(255, 120, 60) : m.accent);
    } else if (type == 28 && stage == 6) {
        arm(cr, f == 1, m, steel, f);
    } else if (type == 29 && stage == 6) {
        // the launching cruiser's bay lights, running in turn
        for (int i = 0; i < 4; ++i) glow(cr, -24 + i * 16, 0, i == f ? 7 : 3, i == f ? kWhite : m.accent, 0.9);
    } else {
        done = false;
    }
    cairo_restore(cr);
    return done;
}
