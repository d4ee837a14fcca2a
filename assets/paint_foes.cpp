// Enemies, bosses and boss parts: warm metal hulls in each stage's palette, all facing left
// (they are drawn unrotated at angle 512). Body frames animate engines and lights; the upper
// half of every row holds the small attached sprites (turrets, arms, flames).
#include <algorithm>
#include <cmath>

#include "paint.h"
#include "paint_foes.h"

namespace {

// A set of four tones for one sprite. Gradients run from light to dark, mid is the base for flat
// details, and accent colours the engines and lamps.
struct Hull {
    RGB light, mid, dark, accent;
};
// The variant changes only the metal: remainder 0 keeps the stage's hull colour, 1 greys it and 2
// warms it, while dark and accent stay the stage's own. The callers add 0, 1 or 2 to the row
// number, so row 4 gets variant 4 (grey) as an enemy, 5 (warm) as a boss and 6 (plain) as a part.
Hull hull_of(int stage, int variant) {
    const StagePalette& p = palette(stage);
    Hull h{lighten(p.hull, 0.25), p.hull, p.hull_dark, p.accent};
    if (variant % 3 == 1) h.mid = mix(p.hull, rgb(150, 150, 160), 0.5);
    if (variant % 3 == 2) h.mid = mix(p.hull, rgb(200, 150, 80), 0.35);
    // Light is worked out again from the tinted mid, so the highlight matches the variant.
    h.light = lighten(h.mid, 0.35);
    return h;
}

// Expects a finished path and uses it up. y0 and y1 are the ends of the shading, normally the top
// and bottom of the shape. The path is copied first so that the ink outline can follow the same
// points after the fill.
void path_fill(cairo_t* cr, double y0, double y1, const Hull& h) {
    cairo_path_t* p = cairo_copy_path(cr);
    fill_vgrad(cr, y0, y1, h.light, h.dark);
    cairo_append_path(cr, p);
    set(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_path_destroy(p);
}

// An engine glow on the back (right side), flickering by frame.
void engine(cairo_t* cr, double x, double y, double r, int frame, RGB col) {
    const double k = (frame % 2) ? 1.0 : 0.75;
    // A wide coloured halo goes down first and a small pale core over it, set closer to the hull
    // so the heat seems to come from the nozzle. Both shrink to three quarters on even frames.
    glow(cr, x + r * 0.6, y, r * 1.4 * k, col, 0.9);
    glow(cr, x + r * 0.3, y, r * 0.6 * k, rgb(255, 250, 220), 1);
}

// Hull styles, all with the nose on the left; (w, h) the drawing box centred at the origin.
void fighter(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    // Drawn before the hull, so the hull covers the front of the glow and only the exhaust shows
    // behind the tail.
    engine(cr, w * 0.38, 0, h * 0.18, frame, hl.accent);
    cairo_move_to(cr, -w * 0.48, 0);
    cairo_line_to(cr, w * 0.05, -h * 0.16);
    cairo_line_to(cr, w * 0.30, -h * 0.46);
    cairo_line_to(cr, w * 0.42, -h * 0.46);
    cairo_line_to(cr, w * 0.36, -h * 0.12);
    cairo_line_to(cr, w * 0.40, 0);
    cairo_line_to(cr, w * 0.36, h * 0.12);
    cairo_line_to(cr, w * 0.42, h * 0.46);
    cairo_line_to(cr, w * 0.30, h * 0.46);
    cairo_line_to(cr, w * 0.05, h * 0.16);
    cairo_close_path(cr);
    path_fill(cr, -h / 2, h / 2, hl);
    // cockpit
    cairo_save(cr);
    cairo_translate(cr, -w * 0.12, -h * 0.02);
    // The ellipse is built under a scale that is dropped before filling. Its colour changes every
    // two frames, a cycle of four that fits twice into the eight body frames.
    cairo_scale(cr, w * 0.12, h * 0.09);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, frame % 4 < 2 ? rgb(255, 200, 90) : rgb(255, 120, 60));
    cairo_fill(cr);
}

void gunship(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    engine(cr, w * 0.42, h * 0.05, h * 0.2, frame, hl.accent);
    cairo_move_to(cr, -w * 0.48, h * 0.05);
    cairo_line_to(cr, -w * 0.30, -h * 0.30);
    cairo_line_to(cr, w * 0.40, -h * 0.30);
    cairo_line_to(cr, w * 0.45, h * 0.30);
    cairo_line_to(cr, -w * 0.30, h * 0.38);
    cairo_close_path(cr);
    path_fill(cr, -h * 0.3, h * 0.4, hl);
    for (int k = 0; k < 4; ++k) {
        // Exactly one of the four lamps is lit in each frame. Frame 0 lights lamp 0, frame 1 lamp
        // 3 and frame 2 lamp 2, so the light runs toward the nose.
        const bool lit = (frame + k) % 4 == 0;
        cairo_rectangle(cr, -w * 0.15 + k * w * 0.12, -h * 0.08, w * 0.06, h * 0.1);
        set(cr, lit ? hl.accent : darken(hl.accent, 0.5));
        cairo_fill(cr);
    }
    // With y pointing down, the arc from pi to two pi is the upper half, so this dome stands on
    // the hull's top edge at -0.30 h and peaks at -0.46 h.
    cairo_arc(cr, w * 0.05, -h * 0.30, h * 0.16, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    path_fill(cr, -h * 0.46, -h * 0.3, hl);
}

void saucer(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    const double r = std::min(w, h) * 0.46;
    cairo_save(cr);
    // The circle is squashed only while the path is built; the outline is stroked after the
    // restore and keeps an even width.
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    path_fill(cr, -r * 0.6, r * 0.6, hl);
    cairo_arc(cr, 0, -r * 0.12, r * 0.42, 0, 2 * M_PI);
    fill_rgrad(cr, 0, -r * 0.12, r * 0.42, lighten(hl.accent, 0.5), darken(hl.accent, 0.3));
    for (int k = 0; k < 6; ++k) {
        // The six lamps are 60 degrees apart and turn 15 degrees a frame. After four frames each
        // lamp stands where its neighbour was, and the colour test then gives it that neighbour's
        // colour too, so the ring loops without a jump.
        const double a = k * M_PI / 3 + frame * M_PI / 12;
        glow(cr, r * 0.78 * std::cos(a), r * 0.45 * std::sin(a), r * 0.12, (k + frame) % 3 ? hl.accent : kWhite);
    }
}

void cruiser(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    engine(cr, w * 0.44, -h * 0.1, h * 0.16, frame, hl.accent);
    // The second engine is given frame + 1, so one is bright while the other is dim.
    engine(cr, w * 0.44, h * 0.18, h * 0.16, frame + 1, hl.accent);
    cairo_move_to(cr, -w * 0.49, h * 0.10);
    cairo_line_to(cr, -w * 0.36, -h * 0.18);
    cairo_line_to(cr, -w * 0.05, -h * 0.22);
    // From here the outline steps up to -0.46 h and back down to form the bridge; the accent band
    // drawn last lies on it.
    cairo_line_to(cr, w * 0.06, -h * 0.46);
    cairo_line_to(cr, w * 0.26, -h * 0.46);
    cairo_line_to(cr, w * 0.32, -h * 0.22);
    cairo_line_to(cr, w * 0.44, -h * 0.2);
    cairo_line_to(cr, w * 0.44, h * 0.34);
    cairo_line_to(cr, -w * 0.36, h * 0.34);
    cairo_close_path(cr);
    path_fill(cr, -h * 0.46, h * 0.34, hl);
    for (int k = 0; k < 6; ++k) {
        // Every third window is dark. Frame 0 darkens windows 0 and 3, frame 1 windows 2 and 5, so
        // the gap moves toward the nose.
        cairo_rectangle(cr, -w * 0.30 + k * w * 0.11, h * 0.04, w * 0.05, h * 0.07);
        set(cr, (k + frame) % 3 ? rgb(255, 220, 140) : darken(hl.accent, 0.3));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, w * 0.08, -h * 0.38, w * 0.15, h * 0.08);
    set(cr, hl.accent);
    cairo_fill(cr);
}

void walker(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    // a hover craft: body over a skid whose lift jets blow downward (every foe flies)
    for (int k = 0; k < 3; ++k) glow(cr, -w * 0.25 + k * w * 0.25, h * 0.36, h * (frame % 2 ? 0.14 : 0.11), hl.accent, 0.9);
    rounded_rect(cr, -w * 0.45, h * 0.12, w * 0.9, h * 0.2, h * 0.1);
    // The skid has fixed greys in every stage and borrows only the accent, which keeps it apart
    // from the tinted body.
    path_fill(cr, h * 0.12, h * 0.32, Hull{rgb(90, 90, 96), rgb(70, 70, 76), rgb(40, 40, 46), hl.accent});
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, -w * 0.25 + k * w * 0.25, h * 0.26, h * 0.06, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -w * 0.42, h * 0.12);
    cairo_line_to(cr, -w * 0.25, -h * 0.30);
    cairo_line_to(cr, w * 0.38, -h * 0.30);
    cairo_line_to(cr, w * 0.42, h * 0.12);
    cairo_close_path(cr);
    path_fill(cr, -h * 0.3, h * 0.12, hl);
    glow(cr, -w * 0.2, -h * 0.08, h * 0.1, hl.accent);
}

// A wave mover: a flat ray that swings along its lanes, wide curved wings, a tail and a
// glowing eye under a ridge.
void manta(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    engine(cr, w * 0.40, 0, h * 0.12, frame, hl.accent);
    const double flap = (frame % 4 < 2 ? 0.0 : 0.05) * h;
    cairo_move_to(cr, -w * 0.48, 0);
    cairo_curve_to(cr, -w * 0.3, -h * 0.18, -w * 0.05, -h * 0.48 + flap, w * 0.22, -h * 0.46 + flap);
    cairo_curve_to(cr, w * 0.12, -h * 0.24, w * 0.28, -h * 0.1, w * 0.46, -h * 0.04);
    cairo_line_to(cr, w * 0.46, h * 0.04);
    cairo_curve_to(cr, w * 0.28, h * 0.1, w * 0.12, h * 0.24, w * 0.22, h * 0.46 - flap);
    cairo_curve_to(cr, -w * 0.05, h * 0.48 - flap, -w * 0.3, h * 0.18, -w * 0.48, 0);
    cairo_close_path(cr);
    path_fill(cr, -h / 2, h / 2, hl);
    cairo_move_to(cr, -w * 0.36, 0);  // the ridge down the back
    cairo_line_to(cr, w * 0.34, 0);
    set(cr, darken(hl.dark, 0.2));
    cairo_set_line_width(cr, std::max(1.5, h * 0.06));
    cairo_stroke(cr);
    cairo_arc(cr, -w * 0.26, 0, h * 0.09, 0, 2 * M_PI);
    set(cr, frame % 4 < 2 ? hl.accent : lighten(hl.accent, 0.3));
    cairo_fill(cr);
}

enum HullStyle { STYLE_FLIER, STYLE_GUNSHIP, STYLE_DRONE, STYLE_CRUISER, STYLE_LAUNCHER, STYLE_WAVE };

void draw_style(cairo_t* cr, int style, double w, double h, const Hull& hl, int frame) {
    switch (style) {
    case STYLE_FLIER: fighter(cr, w, h, hl, frame); break;
    case STYLE_GUNSHIP: gunship(cr, w, h, hl, frame); break;
    case STYLE_DRONE: saucer(cr, w, h, hl, frame); break;
    case STYLE_CRUISER: cruiser(cr, w, h, hl, frame); break;
    case STYLE_WAVE: manta(cr, w, h, hl, frame); break;
    default: walker(cr, w, h, hl, frame); break;
    }
}

// The hull of an enemy row by its family, so a player tells them apart at a glance: the
// turret gunships share one design (their turret and flame are layers), the steering fliers
// are darts, the drones saucers, the armed wave movers cruisers and the swinging ones rays,
// and the spawners and launchers hover on lift jets.
int body_style(int type, int stage) {
    switch (type) {
    case 1: case 4: case 15: return STYLE_GUNSHIP;
    case 3: case 7: case 29: return STYLE_CRUISER;
    case 5: case 10: return STYLE_WAVE;                    // the swinging fliers
    case 8: case 9: case 11: case 12: return STYLE_LAUNCHER;
    case 24: case 25: case 31: return STYLE_DRONE;         // launched and twin-box drones, the heavy
    case 13: return stage == 3 ? STYLE_LAUNCHER : STYLE_FLIER;  // the armoured wagon rides low
    case 14: return stage == 6 ? STYLE_FLIER : STYLE_LAUNCHER;  // stream spawners, the fan tank
    case 16: return stage == 2 ? STYLE_WAVE : STYLE_FLIER;      // the lane holder
    case 17: return stage <= 2 ? STYLE_CRUISER : STYLE_FLIER;   // the scattering cruiser
    case 19: return stage == 3 ? STYLE_LAUNCHER : STYLE_FLIER;  // the curler stream spawner
    case 28: return stage == 6 ? STYLE_CRUISER : STYLE_FLIER;   // the swinging-arm cruiser
    default: return STYLE_FLIER;                           // the steering fliers
    }
}

// A bomb tumbling as it falls (the draw turns it): a round casing, tail fins and a lit fuse.
void bomb(cairo_t* cr, double r, const Hull& hl, int frame) {
    // Five x, y pairs, in outline order; the count passed to poly has to match them. The middle
    // pair at 1.1 r makes the notch between the two fins.
    const double fins[] = {r * 0.4, -r * 0.5, r * 1.3, -r * 0.9, r * 1.1, 0, r * 1.3, r * 0.9, r * 0.4, r * 0.5};
    poly(cr, fins, 5);
    path_fill(cr, -r * 0.9, r * 0.9, Hull{rgb(110, 110, 116), rgb(80, 80, 86), rgb(40, 40, 46), hl.accent});
    cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
    path_fill(cr, -r * 0.75, r * 0.75, Hull{rgb(120, 120, 128), rgb(70, 72, 80), rgb(30, 30, 36), hl.accent});
    cairo_rectangle(cr, -r * 0.2, -r * 0.75, r * 0.2, r * 1.5);
    set(cr, rgb(230, 180, 40));
    cairo_fill(cr);
    glow(cr, -r * 0.7, 0, r * (frame % 2 ? 0.4 : 0.25), rgb(255, 80, 50));
}

// Attached sprites: turrets, barrels, arms and flames, sized to their cell.
void layer_sprite(cairo_t* cr, int kind, int frame, double w, double h, const Hull& hl) {
    const double r = std::min(w, h) * 0.28;
    switch (kind % 4) {
    case 0: {  // a turret: dome and a barrel pointing left
        // The barrel ends at 0.04 w, under the dome drawn next, so no gap shows at the joint.
        rounded_rect(cr, -w * 0.46, -r * 0.28, w * 0.5, r * 0.56, r * 0.2);
        path_fill(cr, -r * 0.3, r * 0.3, hl);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        path_fill(cr, -r, r, hl);
        glow(cr, 0, 0, r * 0.4, frame % 2 ? hl.accent : lighten(hl.accent, 0.4));
        break;
    }
    case 1: {  // an exhaust flame
        // The length grows through 0.35, 0.43, 0.51 and 0.59 of w, then starts again. The flame
        // points right, toward the back of a foe that faces left.
        const double len = w * (0.35 + 0.08 * (frame % 4));
        glow(cr, 0, 0, len * 0.6, hl.accent, 0.9);
        cairo_move_to(cr, -w * 0.1, -h * 0.15);
        cairo_line_to(cr, len, 0);
        cairo_line_to(cr, -w * 0.1, h * 0.15);
        cairo_close_path(cr);
        set(cr, rgb(255, 240, 180), 0.9);
        cairo_fill(cr);
        break;
    }
    case 2: {  // a mechanical arm segment with a claw tip, swinging with the frame
        // Subtracting 1.5 centres the swing: the four frames give -0.225, -0.075, 0.075 and 0.225
        // radians, and none is exactly level.
        const double a = (frame % 4 - 1.5) * 0.15;
        cairo_save(cr);
        cairo_rotate(cr, a);
        rounded_rect(cr, -w * 0.44, -h * 0.1, w * 0.88, h * 0.2, h * 0.1);
        path_fill(cr, -h * 0.1, h * 0.1, hl);
        cairo_arc(cr, w * 0.38, 0, h * 0.14, 0, 2 * M_PI);
        set(cr, hl.accent);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    default: {  // a hatch or panel, opening with the frame
        // Frame 0 gives 0 and frame 7 gives 1. The divisor is a floating value because
        // whole-number division would stay at 0 until the last frame.
        const double open = (frame % 8) / 7.0;
        rounded_rect(cr, -w * 0.4, -h * 0.32, w * 0.8, h * 0.64, 4);
        path_fill(cr, -h * 0.32, h * 0.32, hl);
        // The dark inset shrinks from 0.44 h to nothing as open grows, while the glow swells. The
        // extra 2 leaves a slit at the end so the shape never collapses to zero height.
        rounded_rect(cr, -w * 0.3, -h * 0.22 * (1 - open) - 1, w * 0.6, h * 0.44 * (1 - open) + 2, 3);
        set(cr, darken(hl.mid, 0.5));
        cairo_fill(cr);
        glow(cr, 0, 0, h * 0.25 * open, hl.accent);
        break;
    }
    }
}

void wreck(cairo_t* cr, double w, double h, RGB col, int frame) {
    // The frame alone picks the seed, so each frame has its own jagged outline, and wrecks of
    // different size and colour share it at the same frame.
    Rng rng(77 + frame);
    cairo_move_to(cr, -w * 0.45, -h * 0.05);
    for (int k = 0; k < 9; ++k) {
        const double a = M_PI + k * 2 * M_PI / 9;
        // The distance is a share of the full width and height, so 0.48 keeps the points just
        // inside the box edges. The sparks draw from the same generator afterwards; an extra draw
        // here would move them.
        const double d = rng.range(0.3, 0.48);
        cairo_line_to(cr, w * d * std::cos(a), h * d * std::sin(a));
    }
    cairo_close_path(cr);
    fill_stroke(cr, darken(col, 0.4), kInk, 1.5);
    for (int k = 0; k < 3; ++k) glow(cr, rng.range(-w * 0.3, w * 0.3), rng.range(-h * 0.25, h * 0.25), h * 0.2, rgb(255, 150, 50), 0.8);
}

void missile_left(cairo_t* cr, double w, double h, const Hull& hl, int frame) {
    engine(cr, w * 0.35, 0, h * 0.35, frame, hl.accent);
    rounded_rect(cr, -w * 0.35, -h * 0.22, w * 0.72, h * 0.44, h * 0.22);
    // The casing has the same pale metal in every stage; only the exhaust shows the stage's
    // accent.
    path_fill(cr, -h * 0.22, h * 0.22, Hull{rgb(235, 225, 215), rgb(200, 190, 180), rgb(110, 100, 95), hl.accent});
    cairo_move_to(cr, -w * 0.35, -h * 0.22);
    cairo_line_to(cr, -w * 0.48, 0);
    cairo_line_to(cr, -w * 0.35, h * 0.22);
    set(cr, rgb(220, 60, 40));
    cairo_fill(cr);
}

void mine(cairo_t* cr, double r, const Hull& hl, int frame) {
    // A line without a current point starts a new path in cairo, so clearing first lets the loop
    // add all its points alike and keeps leftovers from joining the outline.
    cairo_new_path(cr);
    for (int k = 0; k < 16; ++k) {
        // Sixteen points alternate between r and 0.7 r and give eight spikes. At 0.1 radians a
        // frame, eight frames turn the mine by 0.8, close to the 0.785 between spikes, so the loop
        // nearly closes.
        const double a = k * M_PI / 8 + frame * 0.1;
        const double d = k % 2 ? r * 0.7 : r;
        cairo_line_to(cr, d * std::cos(a), d * std::sin(a));
    }
    cairo_close_path(cr);
    path_fill(cr, -r, r, hl);
    glow(cr, 0, 0, r * 0.45, frame % 2 ? hl.accent : kWhite);
}

// The stage-1 boss: a tall fortress with two gun mounts on top, a central spine, a heavy
// armoured sphere at the bottom and a ram prow on the left.
void boss1_body(cairo_t* cr, const Hull& hl, int frame) {
    // top crossbar carrying the two guns
    rounded_rect(cr, -110, -132, 200, 26, 10);
    path_fill(cr, -132, -106, hl);
    // spine
    cairo_move_to(cr, -40, -110);
    cairo_line_to(cr, 36, -110);
    cairo_line_to(cr, 44, 40);
    cairo_line_to(cr, -50, 40);
    cairo_close_path(cr);
    path_fill(cr, -110, 40, hl);
    for (int k = 0; k < 5; ++k) {
        // The lit rung climbs: frame 0 lights the top one, frame 2 the fourth and frame 3 the
        // third. The lowest, at y 12, lies under the sphere that is painted next.
        cairo_rectangle(cr, -26, -92 + k * 26, 50, 8);
        set(cr, (k + frame) % 5 == 0 ? hl.accent : darken(hl.mid, 0.35));
        cairo_fill(cr);
    }
    // the sphere
    cairo_arc(cr, -8, 62, 66, 0, 2 * M_PI);
    // The sphere needs radial shading, which path_fill doesn't offer, so the same copy, fill and
    // outline steps are repeated here.
    cairo_path_t* p = cairo_copy_path(cr);
    fill_rgrad(cr, -8, 62, 66, hl.light, hl.dark);
    cairo_append_path(cr, p);
    set(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_path_destroy(p);
    for (int k = -2; k <= 2; ++k) {
        cairo_arc(cr, -8, 62, 66, M_PI * (0.5 + k * 0.12), M_PI * (0.5 + k * 0.12) + 0.01);
    }
    cairo_move_to(cr, -72, 62);
    cairo_line_to(cr, 56, 62);
    set(cr, darken(hl.mid, 0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // the prow
    cairo_move_to(cr, -50, -20);
    cairo_line_to(cr, -118, 10);
    cairo_line_to(cr, -60, 34);
    cairo_close_path(cr);
    path_fill(cr, -20, 34, hl);
    // main cannon muzzle at (-18, -19)
    cairo_arc(cr, -18, -19, 9, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_fill(cr);
    // The muzzle is painted after the spine, because the spine would otherwise cover it, and its
    // flash alternates between the accent and a pale yellow.
    glow(cr, -18, -19, 7, frame % 2 ? hl.accent : rgb(255, 240, 160));
    // engines on the back
    engine(cr, 44, -60, 12, frame, hl.accent);
    engine(cr, 44, 0, 12, frame + 1, hl.accent);
}

}  // namespace

void paint_enemy(const Cell& c) {
    if (paint_enemy_midboss(c) || paint_enemy_layer(c)) return;
    cairo_t* cr = c.cr;
    const int type = c.index / 16, k = c.index % 16;
    const Hull hl = hull_of(c.stage, type);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    const double w = c.w - 2, h = c.h - 2;
    if (k >= 8) {
        layer_sprite(cr, type, k - 8, std::min(w, 40.0), std::min(h, 40.0), hl);
    } else if (type == 9 || type == 12) {
        glow(cr, 0, 0, 5, hl.accent, 0.5);  // never seen: a faint dot
    } else if (type == 13 && c.stage == 1) {
        missile_left(cr, w, h, hl, k);
    } else if (type == 32 || (type == 14 && c.stage == 3)) {
        wreck(cr, w, h, hl.mid, k);  // a falling wreck, or the debris the armoured wagon throws
    } else if (type == 19 && c.stage == 5) {
        bomb(cr, std::min(w, h) * 0.4, hl, k);
    } else if (type == 33) {
        wreck(cr, w, h, partner_colour(std::clamp(k, 0, 3) + 1), k);
    } else if (type == 16 && c.stage == 3) {
        // the petal pod's core, nearly as wide as the circle it hits with
        cairo_arc(cr, 0, 0, w * 0.42, 0, 2 * M_PI);
        path_fill(cr, -w * 0.42, w * 0.42, hl);
        glow(cr, 0, 0, w * 0.18, hl.accent);
    } else {
        draw_style(cr, body_style(type, c.stage), w, h, hl, k);
    }
    cairo_restore(cr);
}

void paint_boss(const Cell& c) {
    if (paint_later_boss(c) || paint_later_ship(c) || paint_fleet(c)) return;
    cairo_t* cr = c.cr;
    const int type = c.index / 16, k = c.index % 16;
    const Hull hl = hull_of(c.stage, type + 1);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    const double w = c.w - 2, h = c.h - 2;
    if (c.w <= 16) {
        glow(cr, 0, 0, 6, hl.accent, 0.6);  // a row this stage never uses
    } else if (type == 1 && k < 8) {
        if (c.stage == 1) {
            boss1_body(cr, hl, k);
        } else {
            cruiser(cr, w, h * 0.8, hl, k);
            cairo_arc(cr, -w * 0.05, h * 0.1, h * 0.28, 0, 2 * M_PI);
            fill_rgrad(cr, -w * 0.05, h * 0.1, h * 0.28, lighten(hl.accent, 0.4), darken(hl.mid, 0.4));
        }
    } else if (type == 1) {
        const int f = k - 8;
        if (c.stage == 1 && f < 4) {
            // the arm that carries the claw: a hanging strut
            rounded_rect(cr, -10, -w * 0.45, 20, w * 0.9, 8);
            path_fill(cr, -w * 0.45, w * 0.45, hl);
            glow(cr, 0, -w * 0.3 + f * 6, 6, hl.accent);
        } else if (c.stage == 1) {
            // the opened bay, glowing brighter as it readies a seed pod
            cairo_arc(cr, 0, 0, 40, 0, 2 * M_PI);
            path_fill(cr, -40, 40, hl);
            glow(cr, 0, 0, 14 + 6 * (f - 4), rgb(255, 200, 80));
        } else {
            layer_sprite(cr, f, f, w, h, hl);
        }
    } else if (k >= 8 && !(type == 5 || type == 6)) {
        if (type == 8 && c.stage == 1 && k == 8) {
            // the fixed lower piece under the stage-1 boss
            rounded_rect(cr, -w * 0.45, -h * 0.3, w * 0.9, h * 0.6, 10);
            path_fill(cr, -h * 0.3, h * 0.3, hl);
        } else {
            layer_sprite(cr, type, k - 8, std::min(w, 64.0), std::min(h, 64.0), hl);
        }
    } else if (type == 8 && c.stage == 1) {
        // the claw: pincers opening and closing
        const double open = 0.25 + 0.2 * (k % 4);
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_rotate(cr, side * open);
            cairo_move_to(cr, 10, side * 4);
            cairo_curve_to(cr, -10, side * 28, -34, side * 22, -40, side * 6);
            cairo_line_to(cr, -18, side * 10);
            cairo_close_path(cr);
            path_fill(cr, -30, 30, hl);
            cairo_restore(cr);
        }
        cairo_arc(cr, 14, 0, 16, 0, 2 * M_PI);
        path_fill(cr, -16, 16, hl);
        glow(cr, 14, 0, 8, hl.accent);
    } else if (type == 9 && c.stage == 1) {
        // the seed pod
        cairo_save(cr);
        cairo_scale(cr, w * 0.45, h * 0.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        path_fill(cr, -h * 0.4, h * 0.4, hl);
        glow(cr, 0, 0, h * 0.25, k % 2 ? rgb(160, 255, 120) : rgb(255, 220, 100));
    } else if (type == 7) {
        mine(cr, std::min(w, h) * 0.45, hl, k);
    } else if (type == 14 || type == 15) {
        wreck(cr, w, h, hl.mid, k);
    } else {
        draw_style(cr, (type + 1) % 5, w, h, hl, k);
    }
    cairo_restore(cr);
}

// The last of the three cell painters, with the fleet's painter asked before the later stages'
// one. Stage 1 and stage 6 have their own parts; the other rows fall to the shared sprites at the
// end.
void paint_boss_part(const Cell& c) {
    if (paint_fleet_part(c) || paint_later_part(c)) return;
    cairo_t* cr = c.cr;
    const int type = c.index / 16, k = c.index % 16;
    const Hull hl = hull_of(c.stage, type + 2);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    const double w = c.w - 2, h = c.h - 2;
    if (c.stage == 1 && type == 1 && k < 8) {
        // the armoured cover: intact, then broken open
        rounded_rect(cr, -w * 0.45, -h * 0.45, w * 0.9, h * 0.9, 10);
        path_fill(cr, -h * 0.45, h * 0.45, hl);
        // Column 0 is the intact cover with a bolt in each corner; columns 1 to 7 all show the
        // same cracks with fire behind them.
        if (k >= 1) {
            cairo_move_to(cr, -w * 0.3, -h * 0.4);
            cairo_line_to(cr, -w * 0.05, -h * 0.05);
            cairo_line_to(cr, -w * 0.25, h * 0.35);
            cairo_move_to(cr, w * 0.1, -h * 0.05);
            cairo_line_to(cr, w * 0.35, h * 0.2);
            set(cr, kInk);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            glow(cr, 0, 0, w * 0.25, rgb(255, 140, 40));
        } else {
            for (int b = 0; b < 4; ++b) {
                // The remainder of b picks left or right and the quotient top or bottom, so b 2 is
                // the lower left bolt.
                cairo_arc(cr, (b % 2 ? 1 : -1) * w * 0.32, (b / 2 ? 1 : -1) * h * 0.32, 3, 0, 2 * M_PI);
                set(cr, darken(hl.mid, 0.5));
                cairo_fill(cr);
            }
        }
    } else if (c.stage == 1 && (type == 2 || type == 3) && k < 8) {
        // the top guns: the barrel follows the aim (cells 0 up-left, 1 left, 2 down-left)
        const double a = M_PI + (std::min(k, 2) - 1) * 0.45;
        cairo_save(cr);
        cairo_rotate(cr, a);
        rounded_rect(cr, 0, -4, w * 0.5, 8, 3);
        path_fill(cr, -4, 4, hl);
        cairo_restore(cr);
        cairo_arc(cr, 0, 0, h * 0.32, 0, 2 * M_PI);
        path_fill(cr, -h * 0.32, h * 0.32, hl);
        glow(cr, 0, 0, h * 0.14, hl.accent);
    } else if (c.stage == 6 && type >= 1 && type <= 4) {
        // the final boss's glowing cores; cells 12..15 dark, brightening toward 0..3
        const int glow_step = k % 4, phase = 3 - k / 4;
        const RGB col = type == 1 ? rgb(255, 90, 200) : type == 2 ? rgb(255, 170, 60) : type == 3 ? rgb(120, 255, 200) : rgb(255, 255, 255);
        cairo_arc(cr, 0, 0, w * 0.42, 0, 2 * M_PI);
        fill_rgrad(cr, 0, 0, w * 0.42, rgb(90, 60, 100), rgb(30, 16, 40));
        glow(cr, 0, 0, w * (0.2 + 0.06 * glow_step) * (0.4 + 0.2 * phase), col, 0.5 + 0.15 * phase);
    } else if (k >= 8) {
        // The sprite fills the whole cell here, without the size cap used for enemies and bosses.
        layer_sprite(cr, type, k - 8, w, h, hl);
    } else {
        switch (type % 3) {
        // Kind 0 is fixed, so every third row is a turret whatever its number, and the column only
        // flickers its lamp.
        case 0: layer_sprite(cr, 0, k, w, h, hl); break;  // gun
        case 1:  // armour plate
            rounded_rect(cr, -w * 0.42, -h * 0.36, w * 0.84, h * 0.72, 6);
            path_fill(cr, -h * 0.36, h * 0.36, hl);
            glow(cr, 0, 0, h * 0.12, (k % 2) ? hl.accent : lighten(hl.accent, 0.3));
            break;
        default: saucer(cr, w, h, hl, k); break;
        }
    }
    cairo_restore(cr);
}
