// The recurring figures: the player's ship and the five characters (the pilot and the four
// partner crews), drawn at any size so every sheet shows the same cast.
#include <cmath>

#include "paint.h"

namespace {
// These shades belong to the ship alone; the characters take their colours from look_of.
const RGB kHullLight = rgb(214, 230, 246);
const RGB kHullMid = rgb(120, 160, 210);
const RGB kHullDark = rgb(36, 62, 112);
const RGB kGlass = rgb(90, 230, 255);

struct Look {
    RGB skin, hair, suit, eyes;
    // The number decides more than the hair: 2 also swaps the eyes for a visor and 4 swaps the
    // headset for goggles, so a new style must be checked against each test in draw_character.
    int hair_style;  // 0 short, 1 spiky, 2 long, 3 bald with beard, 4 goggles and tousled
};
// Kind 0 and any number outside 1 to 4 share the default, so an unexpected kind still draws the
// pilot.
Look look_of(int kind) {
    switch (kind) {
    case 1: return {rgb(240, 200, 170), rgb(230, 90, 60), partner_colour(1), rgb(40, 120, 110), 1};
    case 2: return {rgb(235, 215, 205), rgb(215, 220, 240), partner_colour(2), rgb(90, 70, 200), 2};
    case 3: return {rgb(200, 160, 130), rgb(120, 110, 110), partner_colour(3), rgb(40, 90, 140), 3};
    case 4: return {rgb(245, 205, 165), rgb(140, 90, 50), partner_colour(4), rgb(50, 120, 60), 4};
    default: return {rgb(238, 205, 180), rgb(30, 40, 80), partner_colour(0), rgb(30, 80, 160), 0};
    }
}
}  // namespace

// Parts are painted back to front, so the order of the blocks decides what hides what. The ship is
// centred on (cx, cy) with its nose to the right, and the outer save and restore leave the
// caller's transform as it was.
void draw_player_ship(cairo_t* cr, double cx, double cy, double len, double tilt, int anim, bool punch) {
    // L is half the length and H half the body height, so every shape scales with len. For len
    // 200, L is 100 and H is 22.
    const double L = len / 2, H = len * 0.11;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // engine flame behind the tail, flickering between two lengths
    const double flame = (anim % 2 ? 0.30 : 0.22) * len;
    // The flame reaches past the nominal length: for len 200 it starts at x -80 and ends at -124
    // or -140, so the caller has to leave room on the left.
    glow(cr, -L * 0.92, 0, H * 1.8, rgb(80, 200, 255), 0.8);
    cairo_move_to(cr, -L * 0.80, -H * 0.45);
    cairo_line_to(cr, -L * 0.80 - flame, 0);
    cairo_line_to(cr, -L * 0.80, H * 0.45);
    cairo_close_path(cr);
    set(cr, rgb(170, 240, 255), 0.9);
    cairo_fill(cr);
    // far wing (behind the body), shifted by the bank
    const double wy = tilt * H * 0.9;
    // Only the tips take wy; the roots stay on the body. With tilt 1 this tip moves from -2.6 H to
    // -1.7 H while the near one goes from 2.7 H to 3.6 H, which reads as a roll.
    cairo_move_to(cr, -L * 0.15, -H * 0.2);
    cairo_line_to(cr, -L * 0.75, -H * 2.6 + wy);
    cairo_line_to(cr, -L * 0.55, -H * 2.6 + wy);
    cairo_line_to(cr, L * 0.20, -H * 0.3);
    cairo_close_path(cr);
    fill_stroke(cr, kHullMid, kHullDark, 1.2);
    // body
    cairo_move_to(cr, -L * 0.85, -H * 0.8);
    cairo_line_to(cr, L * 0.35, -H * 1.0);
    cairo_line_to(cr, L * (punch ? 0.62 : 0.70), -H * 0.35);
    cairo_line_to(cr, L * (punch ? 0.62 : 0.70), H * 0.45);
    cairo_line_to(cr, L * 0.30, H * 1.0);
    cairo_line_to(cr, -L * 0.85, H * 0.8);
    cairo_close_path(cr);
    // The copy lets the same outline be stroked after the gradient fill, and it is owned here
    // until cairo_path_destroy.
    cairo_path_t* body = cairo_copy_path(cr);
    fill_vgrad(cr, -H, H, kHullLight, kHullMid);
    cairo_append_path(cr, body);
    set(cr, kHullDark);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_path_destroy(body);
    // the fist on the nose (missing while the punch flies)
    if (!punch) {
        // The fist spans 0.62 L to 0.98 L, so it overlaps the 0.70 L nose. With punch set the nose
        // is cut back to 0.62 L, where the fist began.
        rounded_rect(cr, L * 0.62, -H * 0.75, L * 0.36, H * 1.5, H * 0.5);
        fill_stroke(cr, rgb(80, 150, 235), kHullDark, 1.2);
        set(cr, kWhite, 0.6);
        cairo_rectangle(cr, L * 0.70, -H * 0.5, L * 0.18, H * 0.25);
        cairo_fill(cr);
    }
    // canopy
    cairo_save(cr);
    cairo_translate(cr, L * 0.10, -H * 0.55);
    // The unit arc becomes a half ellipse through this scale. Restoring before the stroke keeps
    // the outline evenly thick, since cairo fixes path points when they are added but applies the
    // pen under the current transform.
    cairo_scale(cr, L * 0.28, H * 0.55);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
    fill_stroke(cr, kGlass, kHullDark, 1.0);
    // near wing, in front
    cairo_move_to(cr, -L * 0.20, H * 0.3);
    cairo_line_to(cr, -L * 0.78, H * 2.7 + wy);
    cairo_line_to(cr, -L * 0.52, H * 2.7 + wy);
    cairo_line_to(cr, L * 0.22, H * 0.5);
    cairo_close_path(cr);
    fill_stroke(cr, rgb(160, 195, 235), kHullDark, 1.2);
    // stripes and lights
    set(cr, rgb(60, 200, 255));
    cairo_rectangle(cr, -L * 0.55, -H * 0.15, L * 0.6, H * 0.22);
    cairo_fill(cr);
    // The lamp takes wy as well, so it stays on the near wing tip when the ship banks.
    glow(cr, -L * 0.62, H * 2.45 + wy, H * 0.5, rgb(120, 255, 200));
    cairo_restore(cr);
}

// Mood 1 opens the mouth, 2 narrows the eyes and slants the brows, 3 smiles, and other values give
// a neutral face. Later parts cover earlier ones, so the order of the blocks matters.
void draw_character(cairo_t* cr, int kind, double w, double h, int mood) {
    const Look lk = look_of(kind);
    cairo_save(cr);
    // The figure is designed on a grid 100 wide and 120 high, with x 0 in the middle. The smaller
    // ratio keeps its proportions, and spare height is left above: a 50 by 120 box gives s 0.5 and
    // puts the bust in the lower 60.
    const double s = std::min(w / 100.0, h / 120.0);
    cairo_translate(cr, w / 2, h - 120 * s);
    cairo_scale(cr, s, s);
    // shoulders and suit (a bigger frame for the thunder crewman)
    const double broad = kind == 3 ? 1.15 : 1.0;
    cairo_move_to(cr, -48 * broad, 120);
    cairo_curve_to(cr, -46 * broad, 88, -30, 78, 0, 76);
    cairo_curve_to(cr, 30, 78, 46 * broad, 88, 48 * broad, 120);
    cairo_close_path(cr);
    fill_vgrad(cr, 76, 120, lighten(lk.suit, 0.2), darken(lk.suit, 0.35));
    // collar and badge
    cairo_move_to(cr, -14, 78);
    cairo_line_to(cr, 0, 96);
    cairo_line_to(cr, 14, 78);
    set(cr, darken(lk.suit, 0.55));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    glow(cr, 24, 100, 6, lighten(lk.suit, 0.6));
    // neck
    cairo_rectangle(cr, -9, 62, 18, 18);
    set(cr, darken(lk.skin, 0.12));
    cairo_fill(cr);
    // long hair falls behind the head
    if (lk.hair_style == 2) {
        // This has to come before the head, which then covers the middle and leaves the strands
        // showing at the sides.
        cairo_move_to(cr, -30, 30);
        cairo_curve_to(cr, -38, 70, -36, 88, -30, 92);
        cairo_line_to(cr, -14, 70);
        cairo_line_to(cr, 14, 70);
        cairo_line_to(cr, 30, 92);
        cairo_curve_to(cr, 36, 88, 38, 70, 30, 30);
        cairo_close_path(cr);
        set(cr, lk.hair);
        cairo_fill(cr);
    }
    // head
    cairo_save(cr);
    cairo_translate(cr, 0, 38);
    cairo_scale(cr, 26, 31);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fill_rgrad(cr, -6, 30, 34, lighten(lk.skin, 0.15), darken(lk.skin, 0.15));
    // hair on top
    switch (lk.hair_style) {
    case 0:
        cairo_move_to(cr, -27, 36);
        cairo_curve_to(cr, -30, 6, -10, 2, 4, 4);
        cairo_curve_to(cr, 22, 4, 32, 16, 27, 36);
        cairo_curve_to(cr, 18, 22, -10, 18, -27, 36);
        break;
    case 1:
        cairo_move_to(cr, -27, 34);
        for (int i = 0; i <= 6; ++i) {
            // The angle runs over the top of the head from left to right in seven steps. Each step
            // adds an outer tip and an inner notch; taking 0.2 off the tip's angle makes the
            // spikes lean. The middle tip lands near (-7, -7), above the grid's top edge.
            const double a = M_PI + i * M_PI / 6;
            cairo_line_to(cr, 36 * std::cos(a - 0.2), 30 + 34 * std::sin(a - 0.2) - 4);
            cairo_line_to(cr, 24 * std::cos(a + 0.05), 30 + 22 * std::sin(a + 0.05));
        }
        cairo_line_to(cr, 27, 34);
        break;
    case 2:
        // a fringe over the brow, the rest falls behind the head
        cairo_move_to(cr, -27, 34);
        cairo_curve_to(cr, -30, 2, 30, 0, 27, 34);
        cairo_curve_to(cr, 18, 16, -6, 10, -27, 34);
        break;
    case 3:
        // a beard instead of hair
        cairo_move_to(cr, -24, 46);
        cairo_curve_to(cr, -20, 78, 20, 78, 24, 46);
        cairo_curve_to(cr, 14, 60, -14, 60, -24, 46);
        break;
    default:
        cairo_move_to(cr, -28, 38);
        cairo_curve_to(cr, -34, 0, 34, 0, 28, 38);
        cairo_curve_to(cr, 14, 16, -14, 16, -28, 38);
        break;
    }
    cairo_close_path(cr);
    set(cr, lk.hair);
    cairo_fill(cr);
    // goggles or headset
    if (lk.hair_style == 4) {
        // The goggles sit on the forehead at y 14 to 26, clear of the eyes at 38, which are still
        // drawn.
        rounded_rect(cr, -24, 14, 48, 12, 5);
        fill_stroke(cr, rgb(70, 80, 90), kInk, 1.5);
        glow(cr, -11, 20, 6, rgb(160, 255, 200));
        glow(cr, 11, 20, 6, rgb(160, 255, 200));
    } else {
        cairo_arc(cr, -27, 40, 6, 0, 2 * M_PI);
        fill_stroke(cr, rgb(60, 70, 90), kInk, 1.5);
        // The boom runs from the bottom of the ear cup to just below the left corner of the mouth.
        cairo_move_to(cr, -27, 46);
        cairo_curve_to(cr, -24, 58, -14, 62, -6, 60);
        set(cr, rgb(60, 70, 90));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // eyes and brows
    for (int side = -1; side <= 1; side += 2) {
        const double ex = side * 10;
        if (lk.hair_style == 2) {
            // the needle crew's visor
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, ex, 38);
        cairo_scale(cr, 4.5, mood == 2 ? 2.2 : 3.8);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, kWhite);
        cairo_fill(cr);
        // Both irises are shifted the same 0.8 to the right, so the eyes look one way instead of
        // crossing.
        cairo_arc(cr, ex + 0.8, 38.5, 2.4, 0, 2 * M_PI);
        set(cr, lk.eyes);
        cairo_fill(cr);
        cairo_move_to(cr, ex - 6, mood == 2 ? 31 : 30);
        // In mood 2 the inner ends sit lower, for a frown: the left brow falls from 31 to 34
        // toward the nose, the right one from 30 to 31.
        cairo_line_to(cr, ex + 6, mood == 2 ? 32 - side * 2 : 29);
        set(cr, darken(lk.hair, 0.3));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    if (lk.hair_style == 2) {
        rounded_rect(cr, -22, 32, 44, 11, 5);
        fill_stroke(cr, rgb(120, 100, 255), kInk, 1.2);
        set(cr, kWhite, 0.7);
        cairo_rectangle(cr, -16, 34, 12, 2);
        cairo_fill(cr);
    }
    // mouth: a line, or open while talking
    if (mood == 1) {
        cairo_save(cr);
        cairo_translate(cr, 0, 56);
        cairo_scale(cr, 6, 4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, rgb(120, 40, 50));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, -6, 55);
        if (mood == 3)
            cairo_curve_to(cr, -3, 60, 3, 60, 7, 55);
        else
            cairo_line_to(cr, 6, mood == 2 ? 57 : 55);
        set(cr, rgb(120, 50, 55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
