// The later stages' own smaller ships and overlays: the carrier, the interceptors, the drop
// capsules, and the layer sprites the later bosses put over their bodies (exhausts, racks, lids,
// lamps, cannons, launchers). Warm metal facing left, like every foe.
#include <algorithm>
#include <cmath>

#include "paint_foes.h"

namespace {

void jet(cairo_t* cr, double x, double y, double r, int frame, RGB col) {
    const double k = frame % 2 ? 1.0 : 0.75;
    glow(cr, x + r * 0.7, y, r * 1.6 * k, col, 0.9);
    glow(cr, x + r * 0.3, y, r * 0.6 * k, rgb(255, 250, 220));
}

// ---- Ships ----

// The carrier: a long flight deck with lit launch bays, a bridge island and four engines.
void carrier(cairo_t* cr, double w, double h, int stage, int frame) {
    const Metal t = metal_of(stage, 0.15);
    for (int i = 0; i < 2; ++i) jet(cr, w * 0.46, -h * 0.05 + i * h * 0.22, h * 0.1, frame + i, t.accent);
    const double hull[] = {-w * 0.49, -h * 0.02, -w * 0.4, -h * 0.16, w * 0.46, -h * 0.16, w * 0.46, h * 0.26,
                           w * 0.3, h * 0.36, -w * 0.36, h * 0.36, -w * 0.46, h * 0.2};
    poly(cr, hull, 7);
    plate(cr, -h * 0.16, h * 0.36, t, 2);
    // the bridge island
    const double island[] = {w * 0.1, -h * 0.16, w * 0.14, -h * 0.44, w * 0.3, -h * 0.44, w * 0.34, -h * 0.16};
    poly(cr, island, 4);
    plate(cr, -h * 0.44, -h * 0.16, t, 1.5);
    cairo_rectangle(cr, w * 0.16, -h * 0.36, w * 0.12, h * 0.06);
    set(cr, rgb(255, 220, 140));
    cairo_fill(cr);
    // launch bays down the side, lit in turn
    for (int i = 0; i < 5; ++i) {
        const double x = -w * 0.34 + i * w * 0.13;
        rounded_rect(cr, x, h * 0.02, w * 0.09, h * 0.2, 2);
        set(cr, darken(t.dark, 0.4));
        cairo_fill(cr);
        if ((i + frame) % 5 < 2) glow(cr, x + w * 0.045, h * 0.12, h * 0.12, t.accent, 0.8);
    }
    // deck lights
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, -w * 0.38 + i * w * 0.1, -h * 0.13, 3, 2);
        set(cr, (i + frame) % 4 == 0 ? kWhite : rgb(255, 200, 90));
        cairo_fill(cr);
    }
}

// The stage-2 interceptors: swept darts with a canopy; each variant its own planform.
void interceptor(cairo_t* cr, double w, double h, int variant, int frame) {
    const Metal t = metal_of(2, 0.2 + 0.2 * variant);
    jet(cr, w * 0.38, 0, h * 0.14, frame, t.accent);
    if (variant == 1) {  // forward-swept wings
        const double wing[] = {w * 0.2, -h * 0.08, -w * 0.12, -h * 0.46, -w * 0.02, -h * 0.46, w * 0.34, -h * 0.06,
                               w * 0.34, h * 0.06, -w * 0.02, h * 0.46, -w * 0.12, h * 0.46, w * 0.2, h * 0.08};
        poly(cr, wing, 8);
    } else if (variant == 2) {  // a heavy twin-boom
        cairo_new_path(cr);
        rounded_rect(cr, -w * 0.2, -h * 0.4, w * 0.6, h * 0.16, h * 0.08);
        rounded_rect(cr, -w * 0.2, h * 0.24, w * 0.6, h * 0.16, h * 0.08);
    } else {  // a delta
        const double wing[] = {-w * 0.1, 0, w * 0.36, -h * 0.44, w * 0.42, -h * 0.4, w * 0.3, 0, w * 0.42, h * 0.4, w * 0.36, h * 0.44};
        poly(cr, wing, 6);
    }
    plate(cr, -h * 0.46, h * 0.46, t, 1.5);
    const double body[] = {-w * 0.48, 0, -w * 0.2, -h * 0.14, w * 0.4, -h * 0.12, w * 0.4, h * 0.12, -w * 0.2, h * 0.14};
    poly(cr, body, 5);
    plate(cr, -h * 0.14, h * 0.14, t, 1.5);
    cairo_save(cr);
    cairo_translate(cr, -w * 0.16, -h * 0.04);
    cairo_scale(cr, w * 0.12, h * 0.07);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fill_rgrad(cr, -w * 0.18, -h * 0.06, w * 0.12, rgb(255, 230, 160), rgb(120, 60, 30));
    if (variant == 2) {
        for (int i = -1; i <= 1; i += 2) glow(cr, -w * 0.22, i * h * 0.32, h * 0.08, frame % 2 ? t.accent : kWhite, 0.9);
    }
}

// A drop capsule: a finned pod with a lit seam; frames 0 and 1 blink its beacon. Each stage
// trims it its own way so it is never mistaken for a shot.
void capsule(cairo_t* cr, double w, double h, int stage, int variant, int frame) {
    const Metal t = metal_of(stage, 0.3 + 0.15 * (variant % 3));
    const double r = std::min(w * 0.42, h * 0.46);
    // tail fins
    const double fins[] = {r * 0.3, -r * 0.3, r * 1.05, -r * 0.85, r * 0.95, 0, r * 1.05, r * 0.85, r * 0.3, r * 0.3};
    poly(cr, fins, 5);
    plate(cr, -r * 0.85, r * 0.85, metal_of(stage, 0.0), 1.5);
    // the pod: nose left
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, r * 0.92, 0, 2 * M_PI);
    cairo_restore(cr);
    plate(cr, -r * 0.66, r * 0.66, t, 2);
    // the seam where it splits open
    cairo_move_to(cr, -r * 0.2, -r * 0.62);
    cairo_curve_to(cr, -r * 0.05, -r * 0.2, -r * 0.05, r * 0.2, -r * 0.2, r * 0.62);
    set(cr, lighten(t.accent, 0.3), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // variant marks: bands, a window or a ring
    if (variant % 3 == 0) {
        cairo_rectangle(cr, r * 0.25, -r * 0.55, r * 0.12, r * 1.1);
        set(cr, darken(t.dark, 0.3));
        cairo_fill(cr);
    } else if (variant % 3 == 1) {
        cairo_arc(cr, -r * 0.5, 0, r * 0.16, 0, 2 * M_PI);
        fill_rgrad(cr, -r * 0.52, -r * 0.05, r * 0.16, rgb(255, 240, 190), rgb(120, 70, 30));
    } else {
        cairo_arc(cr, 0, 0, r * 0.4, 0, 2 * M_PI);
        set(cr, darken(t.dark, 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    glow(cr, -r * 0.55, -r * 0.35, r * (frame % 2 ? 0.3 : 0.16), frame % 2 ? rgb(255, 80, 60) : rgb(255, 200, 120));
}

// ---- Layer sprites of the later bosses ----

// The warship's twin nacelle exhaust: two jets whose length and heat ring pulse by frame.
void exhaust(cairo_t* cr, double w, double h, int frame) {
    for (int i = 0; i < 2; ++i) {
        const double y = (i ? 0.16 : -0.16) * h, len = w * (((frame + i) % 2) ? 0.44 : 0.3);
        glow(cr, len * 0.4, y, len * 0.55, rgb(255, 130, 50), 0.85);
        cairo_save(cr);
        cairo_translate(cr, len * 0.45, y);
        cairo_scale(cr, len * 0.5, h * 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, rgb(255, 245, 200), 0.9);
        cairo_fill(cr);
        cairo_arc(cr, len * 0.15, y, h * 0.09, 0, 2 * M_PI);
        set(cr, rgb(255, 200, 120), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// A missile rack holding `loaded` of six missiles.
void rack(cairo_t* cr, double w, double h, int loaded, const Metal& t) {
    rounded_rect(cr, -w * 0.44, h * 0.12, w * 0.88, h * 0.18, 3);
    plate(cr, h * 0.12, h * 0.3, t, 1.5);
    for (int i = 0; i < 6; ++i) {
        const double x = -w * 0.38 + i * w * 0.14;
        if (i < loaded) {
            rounded_rect(cr, x, -h * 0.3, w * 0.08, h * 0.42, w * 0.04);
            plate(cr, -h * 0.3, h * 0.12, Metal{rgb(240, 236, 230), rgb(200, 196, 190), rgb(110, 100, 96), t.accent}, 1.5);
            cairo_rectangle(cr, x, -h * 0.3, w * 0.08, h * 0.08);
            set(cr, rgb(230, 60, 40));
            cairo_fill(cr);
        } else {
            cairo_rectangle(cr, x + w * 0.03, 0, w * 0.02, h * 0.12);
            set(cr, darken(t.dark, 0.3));
            cairo_fill(cr);
        }
    }
}

// A hatch lid swinging open over cells 0..3 (the other side's lid mirrored in 4..7).
void lid(cairo_t* cr, double w, double h, int frame, const Metal& t) {
    const double open = std::min(frame % 4, 3) / 3.0;
    const bool mirrored = frame >= 4;
    cairo_save(cr);
    if (mirrored) cairo_scale(cr, -1, 1);
    rounded_rect(cr, -w * 0.4, -h * 0.2, w * 0.8, h * 0.4, 4);
    set(cr, darken(t.dark, 0.5));
    cairo_fill(cr);
    if (open > 0) glow(cr, 0, 0, h * 0.3 * open, t.accent, 0.8);
    cairo_translate(cr, -w * 0.4, -h * 0.2);
    cairo_rotate(cr, -open * 1.2);
    rounded_rect(cr, 0, 0, w * 0.8, h * 0.4 * (1 - 0.5 * open), 4);
    plate(cr, 0, h * 0.4, t, 1.5);
    cairo_restore(cr);
}

// Stage 4's lamp (cells 0..1) and its recoiling cannon (cells 4..7).
void lamp_or_cannon(cairo_t* cr, double w, double h, int frame, const Metal& t) {
    if (frame < 4) {
        cairo_arc(cr, 0, 0, h * 0.16, 0, 2 * M_PI);
        plate(cr, -h * 0.16, h * 0.16, t, 1.5);
        glow(cr, 0, 0, h * (frame % 2 ? 0.36 : 0.18), frame % 2 ? rgb(255, 70, 40) : rgb(120, 40, 30));
        return;
    }
    const double recoil = (frame - 4) * w * 0.05;
    rounded_rect(cr, -w * 0.46 + recoil, -h * 0.08, w * 0.6, h * 0.16, 3);
    plate(cr, -h * 0.08, h * 0.08, metal_of(4, 0.0), 1.5);
    cairo_rectangle(cr, -w * 0.48 + recoil, -h * 0.11, w * 0.06, h * 0.22);
    plate(cr, -h * 0.11, h * 0.11, t, 1.5);
    rounded_rect(cr, w * 0.08, -h * 0.2, w * 0.34, h * 0.4, 6);
    plate(cr, -h * 0.2, h * 0.2, t, 2);
    if (frame == 4) glow(cr, -w * 0.48, 0, h * 0.2, rgb(255, 230, 150));
}

// Stage 5: the upper hull (cell 0) and the launcher, shut (1) to open (4).
void hull_or_launcher(cairo_t* cr, double w, double h, int frame, const Metal& t) {
    if (frame == 0) {
        const double top[] = {-w * 0.46, h * 0.2, -w * 0.3, -h * 0.22, w * 0.4, -h * 0.26, w * 0.46, h * 0.2};
        poly(cr, top, 4);
        plate(cr, -h * 0.26, h * 0.2, t, 2);
        for (int i = 0; i < 5; ++i) {
            cairo_rectangle(cr, -w * 0.24 + i * w * 0.13, -h * 0.05, w * 0.06, h * 0.08);
            set(cr, rgb(255, 210, 140));
            cairo_fill(cr);
        }
        return;
    }
    const double open = (std::min(frame, 4) - 1) / 3.0;
    rounded_rect(cr, -w * 0.36, -h * 0.26, w * 0.72, h * 0.52, 5);
    plate(cr, -h * 0.26, h * 0.26, t, 2);
    for (int i = 0; i < 3; ++i) {
        const double y = -h * 0.16 + i * h * 0.16;
        cairo_arc(cr, -w * 0.2, y, h * 0.06, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
        if (open > 0) glow(cr, -w * 0.2, y, h * 0.08 * (0.5 + open), rgb(255, 120, 60), open);
    }
    // the doors slide back as it opens
    cairo_rectangle(cr, -w * 0.34 + open * w * 0.3, -h * 0.24, w * 0.3, h * 0.48);
    plate(cr, -h * 0.24, h * 0.24, metal_of(5, 0.0), 1);
}

// A tethered turret's overlays: its barrel (0) and its sensor (1).
void turret_overlay(cairo_t* cr, double w, double h, int frame, const Metal& t) {
    if (frame % 2 == 0) {
        rounded_rect(cr, -w * 0.46, -h * 0.08, w * 0.5, h * 0.16, 2);
        plate(cr, -h * 0.08, h * 0.08, t, 1.5);
    } else {
        cairo_arc(cr, 0, 0, h * 0.14, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
        glow(cr, 0, 0, h * 0.2, t.accent);
    }
}

}  // namespace

bool paint_later_ship(const Cell& c) {
    const int type = c.index / 16, k = c.index % 16;
    // the carrier also crosses stage 1
    if (c.w <= 16 || (c.stage < 2 && !(type == 3 && k < 8))) return false;
    const int stage = c.stage;
    cairo_t* cr = c.cr;
    const double w = c.w - 2, h = c.h - 2;
    const Metal t = metal_of(stage, 0.25);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    bool done = true;
    const bool capsule_row = (type == 8 && stage == 4) || (type == 10 && (stage == 3 || stage == 5)) ||
                             (type == 11 && (stage == 4 || stage == 5)) || type == 18;
    if (k < 8 && type == 3) {
        carrier(cr, w, h, stage, k);
    } else if (k < 8 && stage == 2 && (type == 2 || type == 8 || type == 9)) {
        interceptor(cr, w, h, type == 2 ? 0 : type == 8 ? 1 : 2, k);
    } else if (k < 8 && capsule_row) {
        capsule(cr, w, h, stage, type, k);
    } else if (k >= 8 && stage == 2 && type == 2) {
        // the interceptor's blinking running lights over its body
        glow(cr, -w * 0.3, 0, h * (k % 2 ? 0.16 : 0.1), k % 2 ? kWhite : t.accent, 0.9);
    } else if (k >= 8 && type == 1 && stage == 2) {
        exhaust(cr, std::min(w, 96.0), std::min(h, 64.0), k - 8);
    } else if (k >= 8 && type == 11 && stage == 2) {
        rack(cr, std::min(w, 128.0), std::min(h, 64.0), k - 8, t);
    } else if (k >= 8 && (type == 1 || type == 10) && stage == 3) {
        lid(cr, std::min(w, 64.0), std::min(h, 40.0), k - 8, t);
    } else if (k >= 8 && type == 1 && stage == 4) {
        lamp_or_cannon(cr, std::min(w, 96.0), std::min(h, 64.0), k - 8, t);
    } else if (k >= 8 && type == 1 && stage == 5) {
        hull_or_launcher(cr, std::min(w, 128.0), std::min(h, 96.0), k - 8, t);
    } else if (k >= 8 && type == 16) {
        turret_overlay(cr, w, h, k - 8, t);
    } else {
        done = false;
    }
    cairo_restore(cr);
    return done;
}
