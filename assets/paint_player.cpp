// The player's side: the ship, the partners that dock with it, their portraits, the charge
// glow and aura, the docking cut-in and every player shot. Cool colours, facing right.
#include <cmath>
#include <string>

#include "paint.h"

namespace {
// Paints one cell at a time. A paint_ function receives a Cell with the cairo context, the cell's
// size and an index, splits the index into things such as partner kind, bank row, frame or mood,
// and draws in the cell's own coordinates. The ship and its partner units share the bank rows 0 to
// 4, with 2 as level flight, so matching rows belong together when they are laid over each other.
// Nothing is kept between cells except what stays set on the context, so a drawing step sets its
// own colour and line width first.
const RGB kPanelBlue = rgb(16, 34, 70);
const RGB kCyan = rgb(120, 230, 255);

// A partner's pod pair wrapping the back of the ship; (sx, sy) is the ship's centre in the cell.
void draw_partner_unit(cairo_t* cr, int kind, double sx, double sy, int bank_row) {
    const RGB col = partner_colour(kind);
    // Banking brings the pods closer to the hull: 24 units from the centre line when level, 22 in
    // rows 1 and 3, 20 in rows 0 and 4.
    const double spread = 24 + (bank_row == 2 ? 0 : (bank_row == 1 || bank_row == 3 ? -2 : -4));
    // The upper pod takes the whole shift and the lower one half. In row 4 the shift is 4, which
    // puts the pods at sy - 16 and sy + 22 instead of an even 20 on both sides.
    const double shift = (bank_row - 2) * 2.0;
    for (int side = -1; side <= 1; side += 2) {
        const double py = sy + side * spread + shift * (side < 0 ? 1 : 0.5);
        // strut to the ship
        cairo_move_to(cr, sx - 52, sy);
        cairo_line_to(cr, sx - 40, py);
        set(cr, rgb(70, 90, 130));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // the pod
        rounded_rect(cr, sx - 62, py - 8, 82, 16, 8);
        // The outline follows the same shape as the gradient fill, so the path is copied before
        // the fill and appended again for the stroke. The copy belongs to this function and is
        // destroyed once in each pass.
        cairo_path_t* pod = cairo_copy_path(cr);
        fill_vgrad(cr, py - 8, py + 8, lighten(col, 0.45), darken(col, 0.35));
        cairo_append_path(cr, pod);
        set(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_path_destroy(pod);
        switch (kind) {
        case 1:  // rocket: missile heads peeking out
            // The pod's nose is at sx + 20, so heads running to sx + 26 show 6 units beyond it.
            // They lie at py - 5, py and py + 5, inside the pod's height of 16.
            for (int m = 0; m < 3; ++m) {
                cairo_move_to(cr, sx + 14 + m * 0, py - 5 + m * 5);
                cairo_line_to(cr, sx + 26, py - 5 + m * 5);
                set(cr, rgb(240, 250, 255));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                glow(cr, sx + 27, py - 5 + m * 5, 3, rgb(255, 120, 80));
            }
            break;
        case 2:  // needle: a long thin lance
            cairo_move_to(cr, sx + 18, py);
            cairo_line_to(cr, sx + 30, py);
            set(cr, rgb(230, 225, 255));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        case 3:  // thunder: coils with a crackle
            // Coils of radius 5 set 12 apart, from sx - 40 to sx - 4, leave a gap of 2 between
            // circles. Stroking inside the loop empties the path, so no line joins one circle to
            // the next.
            for (int m = 0; m < 4; ++m) {
                cairo_arc(cr, sx - 40 + m * 12, py, 5, 0, 2 * M_PI);
                set(cr, rgb(255, 240, 120));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            glow(cr, sx + 22, py, 6, rgb(255, 255, 160));
            break;
        default: break;
        }
        glow(cr, sx - 62, py, 7, rgb(120, 220, 255));
    }
}

// The drill partner: two arms running forward with their bits; (sx, sy) the ship's centre.
void draw_drill_unit(cairo_t* cr, double sx, double sy, int bank_row, bool bits) {
    // Kind 4 has this function to itself, because the switch in draw_partner_unit adds no weapon
    // for it.
    const RGB col = partner_colour(4);
    // Unlike the pods, both arms close in evenly whichever way the ship banks: 25 units out in row
    // 2, 23 in rows 1 and 3, 21 in rows 0 and 4.
    const double spread = 25 - std::abs(bank_row - 2) * 2;
    for (int side = -1; side <= 1; side += 2) {
        const double py = sy + side * spread;
        rounded_rect(cr, sx - 14, py - 8, 56, 16, 6);
        cairo_path_t* p = cairo_copy_path(cr);
        fill_vgrad(cr, py - 8, py + 8, lighten(col, 0.4), darken(col, 0.4));
        cairo_append_path(cr, p);
        set(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_path_destroy(p);
        cairo_move_to(cr, sx + 8, sy + side * 6);
        cairo_line_to(cr, sx + 8, py);
        set(cr, rgb(70, 90, 110));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        if (bits) {
            cairo_move_to(cr, sx + 42, py - 9);
            cairo_line_to(cr, sx + 74, py);
            cairo_line_to(cr, sx + 42, py + 9);
            cairo_close_path(cr);
            fill_stroke(cr, rgb(200, 210, 220), kInk, 1.2);
        }
    }
}

// The inset of 1 is half the line width of 2, so the border stays whole inside the cell. The
// corner radius is a third of the height up to 8, so a plate 18 high gets 6. The alpha applies to
// the fill and not to the edge.
void plate(cairo_t* cr, double w, double h, RGB edge, double alpha = 0.9) {
    rounded_rect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
    set(cr, kPanelBlue, alpha);
    cairo_fill_preserve(cr);
    set(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

TextStyle label_style(double size, RGB fill = kWhite) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = 1.5;
    st.align = ALIGN_CENTER;
    return st;
}
}  // namespace

void paint_ship(const Cell& c) {
    // Index 13 gives set 1, row 1 and column 1: a tilt of -0.5 with the last ship argument true.
    // Two columns per row and five rows make the ten cells of a set.
    const int set_ = c.index / 10, row = (c.index % 10) / 2, col = c.index % 2;
    const double tilt = (row - 2) * 0.5;  // row 0 climbing hard, row 4 diving hard
    cairo_save(c.cr);
    // banking squashes the ship a little toward the viewer
    cairo_translate(c.cr, 70, 24);
    // Scaling after the translation squashes the ship about its own centre, which stays at (70,
    // 24). The height factor is 1.0 in row 2, 0.94 in rows 1 and 3, and 0.88 in rows 0 and 4.
    cairo_scale(c.cr, 1.0, 1.0 - std::abs(row - 2) * 0.06);
    draw_player_ship(c.cr, 0, 0, 124, tilt, col, set_ == 1);
    cairo_restore(c.cr);
}

void paint_ship_parts(const Cell& c) {
    // Cells 0 to 14 are three kinds with five bank rows each: index 7 is kind 2 in row 2. The
    // labels start at 15 with kind 1 and reach the drill, kind 4, at 18.
    if (c.index < 15) {
        draw_partner_unit(c.cr, c.index / 5 + 1, 67, 36, c.index % 5);
        return;
    }
    // pod labels: the partner a pod carries
    const int kind = c.index - 14;
    plate(c.cr, c.w, c.h, partner_colour(kind));
    draw_text_fit(c.cr, partner_unit(kind), c.w / 2.0, c.h / 2.0, c.w - 10, label_style(16, partner_colour(kind)));
}

// The index is the bank row itself. In row 2 the arms lie at y 11 and 61, the same heights at
// which paint_partner_small places its cones.
void paint_partner(const Cell& c) { draw_drill_unit(c.cr, 18, 36, c.index, true); }

void paint_partner_small(const Cell& c) {
    // the drill bits spinning: stripes move along the cone with each frame
    cairo_t* cr = c.cr;
    for (int side = -1; side <= 1; side += 2) {
        const double py = 36 + side * 25;
        cairo_move_to(cr, 1, py - 10);
        cairo_line_to(cr, 36, py);
        cairo_line_to(cr, 1, py + 10);
        cairo_close_path(cr);
        // The cone is needed three times, for the gradient, the clip and the outline, and
        // cairo_clip and cairo_stroke both empty the current path. One copy serves them and is
        // freed at the end of the pass.
        cairo_path_t* cone = cairo_copy_path(cr);
        fill_vgrad(cr, py - 10, py + 10, rgb(230, 240, 250), rgb(110, 130, 150));
        cairo_save(cr);
        cairo_append_path(cr, cone);
        cairo_clip(cr);
        for (int k = -1; k < 5; ++k) {
            // Stripes are 8 apart and move 2 per frame, so after four frames the pattern falls on
            // itself and the spin can loop without a jump. Starting at k = -1 supplies the stripe
            // that enters from the left: in frame 3 it runs from x -2 to 4.
            const double x = k * 8 + c.index * 2;
            cairo_move_to(cr, x, py - 12);
            cairo_line_to(cr, x + 6, py + 12);
            set(cr, rgb(60, 180, 100), 0.8);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // A clip can be widened again only by restoring the saved state. The outline comes
        // afterwards, otherwise the outer half of its line would be cut away.
        cairo_restore(cr);
        cairo_append_path(cr, cone);
        set(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_path_destroy(cone);
    }
}

void paint_partner_portrait(const Cell& c) {
    cairo_t* cr = c.cr;
    // Cells 0 to 4 show the five characters in mood 0. From 5 on the character is always kind 0,
    // the pilot, in mood 0, 2 and then 3, so cells 0 and 5 hold the same picture.
    const int kind = c.index <= 4 ? c.index : 0;
    const int mood = c.index <= 4 ? 0 : (c.index == 5 ? 0 : c.index == 6 ? 2 : 3);
    rounded_rect(cr, 1, 1, c.w - 2, c.h - 2, 8);
    cairo_path_t* frame_path = cairo_copy_path(cr);
    fill_vgrad(cr, 0, c.h, darken(partner_colour(kind), 0.2), darken(partner_colour(kind), 0.75));
    cairo_save(cr);
    cairo_append_path(cr, frame_path);
    // The clip holds the figure inside the rounded frame. It is lifted before the border is
    // stroked, so the border covers the figure's edge at full width.
    cairo_clip(cr);
    draw_character(cr, kind, c.w, c.h + 2, mood);
    cairo_restore(cr);
    cairo_append_path(cr, frame_path);
    set(cr, lighten(partner_colour(kind), 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_path_destroy(frame_path);
}

void paint_charge_glow(const Cell& c) {
    // The wide blue glow goes down first and the white one, half its radius, on top; in the other
    // order the blue would tint the core.
    glow(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, rgb(80, 200, 255), 1.0);
    glow(c.cr, c.w / 2.0, c.h / 2.0, c.w / 4.0, kWhite, 1.0);
}

void paint_aura(const Cell& c) {
    cairo_t* cr = c.cr;
    const double r = 8.5;
    cairo_arc(cr, 10.5, 10.5, r, 0, 2 * M_PI);
    set(cr, kCyan, 0.35 + c.index * 0.12);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // a notch that shows the aura's rotation
    for (int k = 0; k < 3; ++k) {
        // The three dots sit 120 degrees apart and turn 0.4 radians a frame. Five steps make 2.0
        // radians, just short of the 2.09 at which the pattern repeats.
        const double a = k * 2 * M_PI / 3 + c.index * 0.4;
        glow(cr, 10.5 + r * std::cos(a), 10.5 + r * std::sin(a), 2.5, kWhite);
    }
}

// A plain plate: the game writes the hint's words itself, from the keys and buttons in use.
void paint_instruction(const Cell& c) { plate(c.cr, c.w, c.h, kCyan, 0.75); }

void paint_docking(const Cell& c) {
    cairo_t* cr = c.cr;
    // The index picks a separate piece of the cut-in, not a frame of one animation. Cells 2 and 3
    // share a plate and differ in their words, 5 and 6 share a panel and differ in the part shown.
    switch (c.index) {
    case 0: {  // backing: a tech panel
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fill_vgrad(cr, 0, c.h, rgb(14, 40, 90), rgb(10, 22, 56));
        set(cr, rgb(80, 160, 255), 0.35);
        cairo_set_line_width(cr, 1);
        for (int x = 0; x < c.w; x += 20) {
            cairo_move_to(cr, x + 0.5, 0);
            cairo_line_to(cr, x + 0.5, c.h);
        }
        for (int y = 0; y < c.h; y += 20) {
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, c.w, y + 0.5);
        }
        // Both sets of lines go into one path and are stroked once, so the translucent colour does
        // not build up where they cross. The half-unit offset keeps a line of width 1 on a single
        // row or column of pixels.
        cairo_stroke(cr);
        break;
    }
    case 1: {  // the sliding strip: chevrons rushing up
        // Chevrons repeat every 60 units and fill y + 10 to y + 40 of their step, with the point
        // at the top. The last one may run past the bottom of the cell.
        for (int y = 0; y < c.h; y += 60) {
            cairo_move_to(cr, 20, y + 40);
            cairo_line_to(cr, c.w / 2.0, y + 10);
            cairo_line_to(cr, c.w - 20, y + 40);
            set(cr, rgb(120, 220, 255), 0.45);
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
        }
        break;
    }
    case 2: case 3: {
        plate(cr, c.w, c.h, rgb(255, 220, 100));
        draw_text_fit(cr, c.index == 2 ? "DOCKING" : "LINK OK", c.w / 2.0, c.h / 2.0, c.w - 12,
                      label_style(22, rgb(255, 230, 120)));
        break;
    }
    case 4: {  // the ship seen nose up
        cairo_save(cr);
        cairo_translate(cr, c.w / 2.0, c.h / 2.0);
        // With y pointing down, a quarter turn of -M_PI / 2 takes the right-facing nose to the
        // top. The ship is drawn at the moved origin, so it turns about the middle of the cell and
        // its length of 170 runs along the height.
        cairo_rotate(cr, -M_PI / 2);
        draw_player_ship(cr, 0, 0, 170, 0, 1, false);
        cairo_restore(cr);
        break;
    }
    case 5: case 6: {  // close-ups: engine and cannon
        rounded_rect(cr, 2, 2, c.w - 4, c.h - 4, 10);
        fill_stroke(cr, rgb(170, 200, 235), rgb(36, 62, 112), 2);
        if (c.index == 5) {
            glow(cr, c.w / 2.0, c.h * 0.7, 24, rgb(100, 220, 255));
            glow(cr, c.w / 2.0, c.h * 0.7, 10, kWhite);
        } else {
            rounded_rect(cr, c.w / 2.0 - 8, 10, 16, c.h - 30, 6);
            fill_stroke(cr, rgb(80, 150, 235), rgb(36, 62, 112), 2);
        }
        break;
    }
    default: {  // the ship's side panel
        plate(cr, c.w, c.h, kCyan);
        draw_player_ship(cr, c.w / 2.0, c.h / 2.0 - 6, 150, 0, 0, false);
        draw_text_fit(cr, "ZENTRIGON", c.w / 2.0, c.h - 14, c.w - 20, label_style(14, kCyan));
        break;
    }
    }
}

void paint_panel(const Cell& c) {
    cairo_t* cr = c.cr;
    // Each group of four cells runs through kinds 1 to 4, and the group decides the layout: index
    // 6 is kind 3 on a side panel, index 9 is kind 2 on a name cell.
    const int kind = c.index % 4 + 1;
    const RGB col = partner_colour(kind);
    if (c.index < 4) {  // the partner's large picture
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, 0, 2 * M_PI);
        fill_rgrad(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, lighten(col, 0.3), darken(col, 0.7));
        cairo_save(cr);
        // The circle is built three times, because the clip and the stroke use up the path. The
        // rim, 4 wide, ends 2 units inside the cell's edge.
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, 0, 2 * M_PI);
        cairo_clip(cr);
        draw_character(cr, kind, c.w, c.h, 3);
        cairo_restore(cr);
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, 0, 2 * M_PI);
        set(cr, lighten(col, 0.5));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (c.index < 8) {  // side panel: the partner unit and its role
        plate(cr, c.w, c.h, col);
        // The offsets bring each unit to the middle of the panel. The drill reaches from sx - 14
        // to sx + 74, so its middle is sx + 30 and the call subtracts 30; the pods reach from sx -
        // 62 to sx + 20, middle sx - 21, and the call adds 20.
        if (kind == 4)
            draw_drill_unit(cr, c.w / 2.0 - 30, c.h / 2.0 - 4, 2, true);
        else
            draw_partner_unit(cr, kind, c.w / 2.0 + 20, c.h / 2.0 - 4, 2);
        draw_text_fit(cr, std::string(partner_unit(kind)) + " UNIT", c.w / 2.0, c.h - 12, c.w - 20, label_style(13, col));
    } else {  // name cell
        plate(cr, c.w, c.h, col);
        TextStyle st = label_style(24, lighten(col, 0.3));
        draw_text_fit(cr, std::string(partner_name(kind)) + "  /  " + partner_unit(kind), c.w / 2.0, c.h / 2.0, c.w - 16, st);
    }
}

void paint_enemy_common(const Cell& c) {
    // a pod shell with the partner's colour in its window
    cairo_t* cr = c.cr;
    // Kind 0 is the pilot, so cell 0 starts at kind 1.
    const RGB col = partner_colour(c.index + 1);
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, 27, 0, 2 * M_PI);
    fill_rgrad(cr, c.w / 2.0, c.h / 2.0, 27, rgb(220, 230, 245), rgb(70, 90, 130));
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, 27, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, 15, 0, 2 * M_PI);
    fill_rgrad(cr, c.w / 2.0, c.h / 2.0, 15, lighten(col, 0.5), darken(col, 0.3));
}

// Player shots, pointing right; frames 5..7 of the flying shots are the hit flash.
void paint_player_shot(const Cell& c) {
    cairo_t* cr = c.cr;
    // Sixteen cells make a row and a row is one shot type: index 170 is type 10, frame 10.
    const int type = c.index / 16, f = c.index % 16;
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const double r = std::min(c.w, c.h) / 2.0;
    // This test comes before the others, so frames 8 to 15 of any type are sparks and do not reach
    // the hit flash or the switch below.
    if (f >= 8) {
        // drill sparks (row 10) and the drill-special strip (row 16)
        const int k = f - 8;
        // The seed depends on type and frame alone, which gives neighbouring frames different
        // sparks. They fly out within 1.2 radians of straight ahead.
        Rng rng(type * 97 + k);
        for (int i = 0; i < 7; ++i) {
            const double a = rng.range(-1.2, 1.2), d = rng.range(4, r);
            glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), 3 + (type == 16 ? 2 : 0),
                 type == 16 ? rgb(160, 255, 170) : rgb(255, 240, 150));
        }
        glow(cr, cx, cy, r * (0.5 + 0.1 * k), type == 16 ? rgb(120, 255, 160) : rgb(255, 255, 200), 0.7);
        return;
    }
    // Types outside this list, such as the blasts, fists and drill waves, go on to the switch with
    // frames 5 to 7 as well, so their animation can use eight frames.
    const bool flying_type = type == 0 || type == 1 || type == 4 || type == 5 || type == 6 || type == 8 ||
                             type == 9 || type == 14 || type == 17 || type == 2;
    if (flying_type && f >= 5) {  // hit flash
        // Frames 5, 6 and 7 give k of 1/3, 2/3 and 1. The flash widens from 0.73 r to the full r
        // while its alpha falls from 0.83 to 0.5, and the white core fades faster, from 0.8 to
        // 0.4.
        const double k = (f - 4) / 3.0;
        glow(cr, cx, cy, r * (0.6 + 0.4 * k), rgb(200, 240, 255), 1.0 - 0.5 * k);
        glow(cr, cx, cy, r * 0.3, kWhite, 1.0 - 0.6 * k);
        return;
    }
    switch (type) {
    case 0: case 1: case 4: case 5: case 17: {  // bolts
        const RGB col = type == 4 || type == 5 || type == 17 ? rgb(190, 170, 255) : rgb(110, 230, 255);
        rounded_rect(cr, 1, cy - c.h * 0.3, c.w - 2, c.h * 0.6, c.h * 0.3);
        set(cr, col, 0.85);
        cairo_fill(cr);
        rounded_rect(cr, c.w * 0.3, cy - c.h * 0.15, c.w * 0.68, c.h * 0.3, c.h * 0.15);
        set(cr, kWhite);
        cairo_fill(cr);
        break;
    }
    case 2: case 3: case 13: case 15: {  // charged balls and blast areas
        const bool area = type != 2;
        // Blast areas shrink by 8 percent of their size a frame, down to 0.44 in frame 7. The
        // charged ball, type 2, keeps its size and leaves its last frames to the hit flash.
        const double k = area ? 1.0 - f * 0.08 : 1.0;
        const RGB col = type == 13 ? rgb(170, 150, 255) : rgb(255, 190, 90);
        glow(cr, cx, cy, r * k, col, 0.9);
        glow(cr, cx, cy, r * 0.5 * k, kWhite, 0.9);
        cairo_arc(cr, cx, cy, r * 0.8 * k, 0, 2 * M_PI);
        set(cr, lighten(col, 0.4), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    case 6: case 14: {  // missiles and bombs
        rounded_rect(cr, c.w * 0.15, cy - c.h * 0.28, c.w * 0.7, c.h * 0.56, c.h * 0.28);
        fill_stroke(cr, rgb(230, 240, 250), rgb(40, 70, 120), 1);
        cairo_move_to(cr, c.w * 0.85, cy - c.h * 0.28);
        cairo_line_to(cr, c.w - 1, cy);
        cairo_line_to(cr, c.w * 0.85, cy + c.h * 0.28);
        set(cr, rgb(70, 220, 200));
        cairo_fill(cr);
        // The exhaust flickers between 0.36 of the cell height in even frames and 0.54 in odd
        // ones.
        glow(cr, c.w * 0.12, cy, c.h * 0.45 * (f % 2 ? 1.2 : 0.8), rgb(140, 230, 255));
        break;
    }
    case 7: case 18: {  // the flying fist
        const RGB col = type == 18 ? rgb(255, 196, 130) : rgb(140, 205, 255);
        glow(cr, cx - r * 0.5, cy, r * 0.6, rgb(160, 235, 255), 0.6 + 0.1 * f);
        rounded_rect(cr, cx - r * 0.6, cy - r * 0.55, r * 1.5, r * 1.1, r * 0.35);
        fill_stroke(cr, col, rgb(30, 50, 100), 2);
        rounded_rect(cr, cx - r * 0.45, cy - r * 0.42, r * 1.2, r * 0.4, r * 0.2);  // the lit knuckles
        set(cr, kWhite, 0.85);
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, cx + r * 0.55, cy - r * 0.35 + k * r * 0.35);
            cairo_line_to(cr, cx + r * 0.85, cy - r * 0.35 + k * r * 0.35);
        }
        set(cr, rgb(30, 50, 100));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    case 8: case 9: {  // lightning bolts and the charged thunder beam
        Rng rng(type * 31 + f);
        const double len = c.w - 4;
        cairo_move_to(cr, 2, cy);
        // Inner points stray up to 35 percent of the cell height, while the first and sixth stay
        // on the middle line, so the bolt starts and ends level 2 units from the cell's sides.
        for (int k = 1; k <= 6; ++k)
            cairo_line_to(cr, 2 + len * k / 6.0, cy + (k < 6 ? rng.range(-c.h * 0.35, c.h * 0.35) : 0));
        set(cr, rgb(150, 210, 255), 0.7);
        cairo_set_line_width(cr, type == 9 ? 10 : 5);
        // The path is kept so that the narrow white core follows exactly the same zigzag as the
        // coloured halo under it.
        cairo_stroke_preserve(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, type == 9 ? 4 : 2);
        cairo_stroke(cr);
        if (type == 9) glow(cr, cx, cy, r * 0.7, rgb(120, 200, 255), 0.6);
        break;
    }
    case 10: case 11: case 16: {  // drill waves
        const RGB col = rgb(120, 255, 160);
        // The arcs have radii 0.4, 0.65 and 0.9 of r and fade from alpha 0.9 to 0.4. Their centre
        // lies 0.3 r behind the middle, so the widest one reaches 0.6 r ahead of it.
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, cx - r * 0.3, cy, r * (0.4 + 0.25 * k), -0.9, 0.9);
            set(cr, col, 0.9 - 0.25 * k);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        glow(cr, cx, cy, r * 0.45, lighten(col, 0.5), 0.8);
        break;
    }
    // Type 12 and numbers above 18 have no case of their own and show as a plain glow.
    default:
        glow(cr, cx, cy, r, kCyan);
        break;
    }
}
