// The scenes: title cells and logo, the font and labels, portraits and name plates, the
// dialogue strips (with the story), the score-screen characters, and the whole-screen
// pictures of the opening, title, dialogue, score screen, ending and final-stage demo.
#include <algorithm>
#include <cmath>
#include <string>

#include "paint.h"

namespace {

// Paints the cells of the menus, text, portraits and dialogue, and the pictures that fill a whole
// screen. Cell painters pick their content from the index, and paint_dialogue_text also needs the
// speaker's letter to choose a table of lines. paint_picture works from a file name instead and
// reports whether it knew that name. Scenes are built from back to front with the shared helpers:
// starfield covers the whole area, then come planet, crown, ship or logo, then the caption and the
// frame. The helpers leave font, colour and line settings on the context, so a later step has to
// set what it needs.
const RGB kCool = rgb(185, 255, 255);

// Starts from the defaults of TextStyle and sets four fields, so callers change weight or
// alignment on the returned copy. An outline of 0 is what logo_text uses for measuring.
TextStyle style(double size, RGB fill, Align a = ALIGN_CENTER, double outline = 2) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = outline;
    st.align = a;
    return st;
}

void plate(cairo_t* cr, double w, double h, RGB edge, double alpha = 0.85) {
    // The rounded shape sits 1 unit inside the cell, which leaves room for the outer half of the
    // border. Low plates get a smaller corner radius, a third of the height, so the corners cannot
    // meet.
    rounded_rect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
    set(cr, rgb(12, 26, 60), alpha);
    cairo_fill_preserve(cr);
    set(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void starfield(cairo_t* cr, double w, double h, uint32_t seed, RGB top, RGB bottom) {
    // Fills the whole area, so it has to be the first step of a picture; anything painted earlier
    // would be covered.
    cairo_rectangle(cr, 0, 0, w, h);
    fill_vgrad(cr, 0, h, top, bottom);
    // The seed decides where clouds and stars fall. paint_picture gives its scenes different
    // numbers, so their skies differ.
    Rng rng(seed);
    // The three large clouds are laid down before the stars, which keeps the stars crisp on top of
    // them.
    for (int k = 0; k < 3; ++k)
        glow(cr, rng.range(0, w), rng.range(0, h), rng.range(120, 260), mix(rgb(120, 60, 200), rgb(40, 120, 220), rng.unit()), 0.35);
    for (int k = 0; k < 220; ++k) {
        const double r = rng.range(0.5, 1.6);
        cairo_arc(cr, rng.range(0, w), rng.range(0, h), r, 0, 2 * M_PI);
        set(cr, mix(kWhite, rgb(160, 200, 255), rng.unit()), rng.range(0.4, 1.0));
        cairo_fill(cr);
    }
}

void planet(cairo_t* cr, double cx, double cy, double r, RGB light, RGB dark) {
    // The halo is 1.15 times the planet's radius and is painted first. The disc then hides its
    // middle and leaves a thin rim of light.
    glow(cr, cx, cy, r * 1.15, lighten(light, 0.3), 0.5);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fill_rgrad(cr, cx, cy, r, light, dark);
}

// The hollow crown: a ring of alien struts around a burning eye.
void crown(cairo_t* cr, double cx, double cy, double r, double open) {
    // The glow lies under the struts and reaches 1.4 r, beyond their outer tips at 1.15 r.
    glow(cr, cx, cy, r * 1.4, rgb(200, 60, 200), 0.5);
    // Twelve struts stand 30 degrees apart. Each runs from 0.7 r out to 1.15 r and bends back to
    // 0.95 r while it turns 0.3 radians, less than the 0.52 to its neighbour, so they read as
    // separate hooks. They collect in one path and are stroked together.
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_move_to(cr, cx + r * 0.7 * std::cos(a), cy + r * 0.7 * std::sin(a));
        cairo_line_to(cr, cx + r * 1.15 * std::cos(a + 0.12), cy + r * 1.15 * std::sin(a + 0.12));
        cairo_line_to(cr, cx + r * 0.95 * std::cos(a + 0.3), cy + r * 0.95 * std::sin(a + 0.3));
    }
    set(cr, rgb(150, 60, 170));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    set(cr, rgb(90, 30, 110));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle scaled this way becomes the eye: with r = 50 and open = 0.2 it is 25 units to
    // each side and 5 up and down. The lower bound of 0.08 leaves a slit for a closed eye and
    // keeps the scale above zero, which cairo rejects as an invalid matrix.
    cairo_scale(cr, r * 0.5, r * 0.5 * std::max(0.08, open));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The current path is not part of the saved state, so the ellipse survives the restore and is
    // filled below in normal coordinates.
    cairo_restore(cr);
    set(cr, rgb(255, 220, 120));
    cairo_fill(cr);
    glow(cr, cx, cy, r * 0.3 * std::max(0.2, open), kWhite);
}

// The game's name in block letters with a cool gradient; phase 0 outline, 1 filled, 2 shining.
void logo_text(cairo_t* cr, double cx, double cy, double w, int phase) {
    // Measuring starts at size 80 and goes down in steps of 1 until the name fits into w, stopping
    // at 8 even if it is still too wide.
    TextStyle st = style(80, kWhite, ALIGN_CENTER, 0);
    while (st.size > 8 && text_width(cr, "ZENTRIGON", st) > w) st.size -= 1;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "ZENTRIGON", &e);
    // cairo places text by its baseline. Half the advance to the left centres the name, and half
    // the letter height below cy centres the capitals, which stand on the baseline.
    const double x = cx - e.x_advance / 2, y = cy + e.height / 2;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, "ZENTRIGON");
    // The letter shapes are used up to three times, and a stroke or fill empties the path, so the
    // copy is appended again before each later pass and freed after the last.
    cairo_path_t* p = cairo_copy_path(cr);
    set(cr, rgb(10, 20, 60));
    // This wide dark line goes first. The fill then covers its inner half, and about 4 units
    // remain as an edge around the letters. In phase 0 there is no fill, so the dark line stays
    // visible behind the thin bright one.
    cairo_set_line_width(cr, 8);
    // Round joins keep the sharp corners of letters such as Z and N from growing spikes at this
    // line width.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    if (phase >= 1) {
        cairo_append_path(cr, p);
        // The gradient is set in the same coordinates as the text, from the top of the letters at
        // y - e.height to the baseline at y, so its three colours span the letters at any size.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - e.height, 0, y);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.97, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.35, 0.75, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.15, 0.30, 0.80);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source holds its own reference to the pattern, so this only gives up the one
        // from its creation.
        cairo_pattern_destroy(g);
    }
    cairo_append_path(cr, p);
    set(cr, phase >= 1 ? kWhite : kCool, phase >= 1 ? 0.8 : 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_path_destroy(p);
    if (phase >= 2) {
        glow(cr, cx + w * 0.3, cy - e.height * 0.3, e.height * 0.5, kWhite, 0.9);
        glow(cr, cx - w * 0.35, cy + e.height * 0.2, e.height * 0.25, kCool, 0.8);
    }
}

// The dialogue text: one pair of lines per strip. Pilot sheet: strips 0..14; partner sheets:
// strips 0..11. Strips 0, 3, 4, 5 are the partners' first to fourth talks before stages 2, 4
// and 5; strip 2 (first) and 1 (later) before stage 3; 6..11 the pairs before the last stage.
struct Lines {
    // The upper line also sets the look of the strip: paint_dialogue_text switches to alarm
    // colours when it begins with WARNING.
    const char* a;
    const char* b;
};
// The position in the table is the strip number, so a new pair in the middle would shift the later
// ones. Several strips are alternatives by who is left: 0 speaks for a full team and 1 after
// losses; 9 and 10 are for everyone, 11 and 12 for the pilot alone, 13 and 14 for a partly lost
// team.
const Lines kPilot[15] = {
    {"City sector clear. All four partner units report green.", "Next stop: the Rustline refinery. Stay sharp, everyone."},
    {"City sector clear... but not every partner made it back.", "I'll carry their share. Heading for the Rustline refinery."},
    {"The refinery burns behind me. Sonar shows a vault under the sea.", "Whatever feeds the Crown is down there. Diving in."},
    {"Systems check: hull holding, cannons warm.", "No partner on my wing. Just me and the engine's hum."},
    {"Signal spikes ahead. The Crown knows we are coming.", "Let it watch."},
    {"All partners still flying with me. The Iron Hive is dead ahead.", "Its foundries build the Crown's drones. We shut them down today."},
    {"Fewer voices on the channel than this morning.", "The Iron Hive won't care. I'm going in anyway."},
    {"Four partners, one ship, zero losses. I'll take those odds.", "The Glass Tundra hides the Crown's last relay. Break it."},
    {"The cold out here is nothing next to the empty slots on my wing.", "Glass Tundra. The last relay before the Crown itself."},
    {"Everyone made it. Every single one of you.", "Beyond this ridge the Hollow Crown is waking up."},
    {"WARNING: Crown core detected. Defences at maximum.", "All units, full power. This ends now!"},
    {"The partner channel is silent. I'm the last one flying.", "Then I'll fly for all of them."},
    {"WARNING: Hollow Crown core detected. It's just me against it.", "Zentrigon, don't fail me now!"},
    {"Not all of us are left, but those who are fly with me.", "The Hollow Crown is right ahead."},
    {"WARNING: Crown core detected. Defences at maximum.", "Stay close. We finish this together!"},
};
// The four partner tables share one layout, so a strip number has the same role for every partner.
// From 6 on the strips come in twos, a talk and then a warning, which puts the warnings at 7, 9
// and 11.
const Lines kRocket[12] = {
    {"ASTER here, rocket unit locked on! Did you see that blast radius?", "Keep me docked and I'll clear the sky for you."},
    {"Back together again, huh? The sea vault's next.", "Missiles don't mind water. Probably."},
    {"Under the sea? My rockets hate getting wet.", "Fine. Point me at something and I'll make it boil."},
    {"Second sortie side by side. You fly, I blow things up.", "Deal?"},
    {"We're getting good at this. Three for three!", "Let's see the Crown's drones dodge a full salvo."},
    {"Four runs together. I'm painting a tally mark on your hull.", "Don't tell the mechanics."},
    {"The Hollow Crown... so that's what's been pulling the strings.", "Every missile I own is loaded. Every single one."},
    {"WARNING: core reaction rising! Here it comes!", "Stay on my lead, pilot. Rockets out!"},
    {"We've been through a lot, you and me.", "Whatever sits at the centre of that thing, we hit it together."},
    {"WARNING: core reaction rising! It's huge!", "Huge just means easier to hit. Let's go!"},
    {"Six battles with you. I stopped counting the explosions.", "Let's make this one the loudest."},
    {"WARNING: core reaction rising! Final approach!", "Full salvo on my mark... MARK!"},
};
const Lines kNeedle[12] = {
    {"Needle unit LYNNE, linked. Firing lines calibrated to your ship.", "Aim where I aim. I don't miss."},
    {"Together again. The pressure down there will be crushing.", "My needles go straight through water. Let me lead."},
    {"An undersea vault. Targets will hide in the dark.", "I'll thread them one by one."},
    {"Second mission. Your evasion patterns are improving.", "Slightly."},
    {"Three sorties. I've mapped how you fly. It helps.", "Keep steady and I'll do the rest."},
    {"Four times now. I trust your flying more than my scanners.", "Don't let that go to your head."},
    {"The lattice ahead is the Hollow Crown. Its core is one point.", "One point is all I need."},
    {"WARNING: core signature confirmed. Locking on.", "Hold your course. I'll make the opening."},
    {"We've flown this far together. That is not luck.", "It's precision. Yours and mine."},
    {"WARNING: core signature confirmed. Hundreds of targets.", "Then we thread all of them."},
    {"I used to fly alone. I prefer this.", "Let's finish it cleanly."},
    {"WARNING: core signature confirmed. Final lock.", "Needles ready. Fire on my count: three, two, one!"},
};
const Lines kThunder[12] = {
    {"BRAMM, thunder unit, standing by. Hear that crackle? That's me.", "Anything that gets close gets fried."},
    {"Back on your wing. Water and lightning, eh?", "Stay clear of my arcs. Down we go."},
    {"A sea vault? Salt water conducts beautifully.", "This is going to be fun."},
    {"Second run. My capacitors like your rhythm.", "Keep the enemies bunched up for me."},
    {"Three sorties. You're getting the hang of thunder-weather.", "Charge up, let it roll."},
    {"Four sorties! The mechanics say my coils never ran this hot.", "Good. Keep them busy."},
    {"That's the Hollow Crown. A big, shiny conductor.", "I'll give it every volt I have."},
    {"WARNING: massive energy surge ahead! Ha! Now we're talking.", "Thunder unit, full discharge!"},
    {"Long road to get here, pilot. Glad it was you.", "Let's light up the sky one last time."},
    {"WARNING: massive energy surge ahead!", "Ride the storm with me!"},
    {"Six runs. I'd follow your ship into any storm.", "Good thing, 'cause here's the biggest one."},
    {"WARNING: massive energy surge! This is it!", "Everything into the coils... NOW!"},
};
const Lines kDrill[12] = {
    {"TOKK and the drill unit, reporting! Nothing's too thick to bore.", "Just get me close!"},
    {"Docked again! The vault walls down there look nice and thick.", "My drill has been waiting for this."},
    {"A vault? Walls? Armour? Oh, this is my kind of mission!", "Let's dig!"},
    {"Second sortie with you! The drill bit's polished and ready.", "Find me something hard."},
    {"Three in a row. You steer, I dig. Perfect team.", "Next target, please!"},
    {"Four sorties! I've worn out two drill bits in this war.", "Worth every one."},
    {"The Hollow Crown. Big shell, soft core, I bet.", "Let's find out!"},
    {"WARNING: core shell hardening! Ha, let it try.", "Drill unit, maximum spin!"},
    {"Remember the first armour we cracked? Feels like years ago.", "This one's the last."},
    {"WARNING: core shell hardening!", "Nothing stops this drill. Nothing!"},
    {"Six sorties with you. Best partner a drill could ask for.", "Let's break through together."},
    {"WARNING: core shell hardening! Final dig!", "Full spin... BREAK THROUGH!"},
};

// The result serves twice in paint_dialogue_text, to choose the table and the border colour.
// Lower-case letters and unknown ones fall through to 0, the pilot.
int speaker_kind(char speaker) {
    switch (speaker) {
    case 'R': return 1;
    case 'N': return 2;
    case 'T': return 3;
    case 'D': return 4;
    default: return 0;
    }
}

void scene_frame(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 6, 6, w - 12, h - 12);
    set(cr, kCool, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void caption(cairo_t* cr, double w, double y, const std::string& s, RGB col = kWhite) {
    // Centres the text on the picture and passes a width of w - 40, a margin of 20 on either side.
    draw_text_fit(cr, s, w / 2, y, w - 40, style(30, col));
}

}  // namespace

void paint_title(const Cell& c) {
    cairo_t* cr = c.cr;
    static const char* const kMenu[4] = {"NEW GAME", "STAGE SELECT", "REPLAY", "EXIT"};
    static const char* const kSelect[4] = {"STAGE", "RANK", "PARTNER", "BACK"};
    // The tests below run upwards through the index, and each relies on the ones before it having
    // failed, so their order matters. An index of 20 or more matches none and leaves the cell
    // empty.
    const int i = c.index;
    if (i <= 2) {
        const char* s = i == 0 ? "NOW LOADING" : i == 1 ? "PLEASE WAIT" : "LOADING...";
        plate(cr, c.w, c.h, kCool, 0.6);
        draw_text_fit(cr, s, c.w / 2.0, c.h / 2.0, c.w - 16, style(26, kCool));
    } else if (i <= 6) {
        rounded_rect(cr, 0, 2, c.w, c.h - 4, 6);
        set(cr, rgb(6, 14, 40), 0.7);
        cairo_fill(cr);
        // Subtracting the first index of the group gives the entry: cell 5 shows kMenu[2], REPLAY.
        // The select labels work the same way from 14, so cell 16 shows PARTNER.
        draw_text_fit(cr, kMenu[i - 3], 6, c.h / 2.0, c.w - 12, style(22, kWhite, ALIGN_LEFT));
    } else if (i == 7) {
        TextStyle st = style(13, rgb(200, 210, 230), ALIGN_CENTER, 1);
        st.bold = false;
        draw_text_fit(cr, "Z: SELECT   ESC: QUIT", c.w / 2.0, c.h / 2.0, c.w - 4, st);
    } else if (i == 8) {
        draw_text_fit(cr, "SELECT DIFFICULTY", 4, c.h / 2.0, c.w - 8, style(28, kCool, ALIGN_LEFT));
    } else if (i <= 12) {
        const int level = i - 8;  // 1..4
        // The colour moves from blue to red in thirds: level 1 mixes at 0, level 2 at 0.33 and
        // level 4 at 1.
        const RGB col = mix(rgb(120, 230, 255), rgb(255, 110, 90), (level - 1) / 3.0);
        rounded_rect(cr, 1, 1, c.w - 2, c.h - 2, 8);
        set(cr, rgb(12, 26, 60), 0.75);
        cairo_fill_preserve(cr);
        set(cr, col);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Four dots are drawn at any level and the first ones, as many as the level, are lit. The
        // last ends at x 61, clear of the text that starts at 76.
        for (int k = 0; k < 4; ++k) {
            cairo_arc(cr, 14 + k * 14, 14, 5, 0, 2 * M_PI);
            set(cr, k < level ? col : rgb(50, 60, 80));
            cairo_fill(cr);
        }
        TextStyle st = style(12, col, ALIGN_LEFT, 1);
        draw_text_at(cr, "LEVEL " + std::to_string(level), 76, 19, st);
    } else if (i == 13) {
        draw_text_fit(cr, "HI-SCORE", 2, c.h / 2.0, c.w - 4, style(16, rgb(255, 230, 120), ALIGN_LEFT, 1.5));
    } else if (i <= 17) {
        draw_text_fit(cr, kSelect[i - 14], 2, c.h / 2.0, c.w - 4, style(16, kCool, ALIGN_LEFT, 1.5));
    } else if (i <= 19) {  // the main menu's later items, in the look of the first four
        // These two cannot simply follow in kMenu, because cell 7, right after the first four
        // items, holds the key hint.
        rounded_rect(cr, 0, 2, c.w, c.h - 4, 6);
        set(cr, rgb(6, 14, 40), 0.7);
        cairo_fill(cr);
        draw_text_fit(cr, i == 18 ? "TRAINER" : "HOW TO PLAY", 6, c.h / 2.0, c.w - 12, style(22, kWhite, ALIGN_LEFT));
    }
}

// The cell number is the character code, so cell 65 is the letter A. Codes 33 to 126 get a glyph.
void paint_font(const Cell& c) {
    // Printable ASCII only; control codes (cell 0 ends every string) and the space stay empty.
    if (c.index <= 32 || c.index >= 127) return;
    TextStyle st;
    st.size = 14;
    st.mono = true;
    st.bold = true;
    st.fill = rgb(235, 250, 255);
    st.outline = 1;
    st.outline_colour = rgb(20, 40, 90);
    st.align = ALIGN_CENTER;
    const std::string s(1, static_cast<char>(c.index));
    // The game prints text a cell (18 pixels) a character; a plain monospaced glyph is half
    // that wide and numbers read as spaced-out digits, so the glyphs are drawn wide.
    cairo_save(c.cr);
    // Moving to x 9, the middle of the 18-pixel cell, has to come before the scaling. The glyph is
    // then centred on 0 and widens evenly to both sides; scaled first, the offset itself would
    // grow to 13.5.
    cairo_translate(c.cr, 9, 0);
    cairo_scale(c.cr, 1.5, 1);
    // The underscore sits below the baseline, where the 13-pixel cell ends: raised into view.
    draw_text_at(c.cr, s, 0, c.index == '_' ? 9.0 : 11.5, st);
    cairo_restore(c.cr);
}

void paint_label(const Cell& c) {
    // An index other than kLabelAllClear gives the GAME OVER label.
    const bool clear = c.index == kLabelAllClear;
    draw_text_fit(c.cr, clear ? "ALL CLEAR!" : "GAME OVER", c.w / 2.0, c.h / 2.0, c.w - 8,
                  style(26, clear ? rgb(255, 240, 130) : rgb(255, 110, 100)));
}

void paint_logo(const Cell& c) {
    cairo_t* cr = c.cr;
    // Cells 0 to 2 pass their index straight on as the phase of logo_text, from bare outline to
    // shining.
    if (c.index <= 2) {
        logo_text(cr, c.w / 2.0, c.h / 2.0, c.w - 20, c.index);
        return;
    }
    if (c.index <= 5) {  // the small frames: a sparkle growing as the logo lands
        // k runs from 0 to 2, so the halo's radius goes 14, 18, 22 and the core's 4, 6, 8.
        const int k = c.index - 3;
        glow(cr, c.w / 2.0, c.h / 2.0, 14 + 4 * k, kCool, 0.6);
        glow(cr, c.w / 2.0, c.h / 2.0, 4 + 2 * k, kWhite, 0.9);
        return;
    }
    // the picture pieces: the pilot and the four partners gathering for the collage, kept
    // dim so the menu drawn over them stays readable
    const int kind = c.index - 6;
    const RGB col = partner_colour(kind);
    // The group collects the whole piece on a layer of its own, so it can be faded in one go at
    // the end. Fading the parts one by one would let the background show through the figure.
    cairo_push_group(cr);
    // The top edge is shifted 10 units to the right of the bottom one, so the piece is a slanted
    // strip and the corners outside it stay transparent.
    cairo_move_to(cr, 10, 0);
    cairo_line_to(cr, c.w, 0);
    cairo_line_to(cr, c.w - 10, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    cairo_path_t* fr = cairo_copy_path(cr);
    fill_vgrad(cr, 0, c.h, darken(col, 0.3), darken(col, 0.8));
    cairo_save(cr);
    cairo_append_path(cr, fr);
    cairo_clip(cr);
    draw_character(cr, kind, c.w, c.h, 3);
    // The clip has to be undone before the border, which would otherwise lose its outer half, and
    // before the group ends, since saves and restores must balance within a group.
    cairo_restore(cr);
    cairo_append_path(cr, fr);
    set(cr, lighten(col, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(fr);
    // Ends the group begun above and makes its layer the source, which the next call paints at 62
    // percent.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.62);
}

void paint_face_portrait(const Cell& c) {
    cairo_t* cr = c.cr;
    // The index is the character's kind, 0 for the pilot. The border is stroked last and so covers
    // the figure where it meets the cell's edge.
    const int kind = c.index;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    fill_vgrad(cr, 0, c.h, darken(partner_colour(kind), 0.3), darken(partner_colour(kind), 0.85));
    draw_character(cr, kind, c.w, c.h, 0);
    cairo_rectangle(cr, 1, 1, c.w - 2, c.h - 2);
    set(cr, lighten(partner_colour(kind), 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The dialogue uses the same picture, so a change to the portrait shows in both places.
void paint_dialogue_face(const Cell& c) { paint_face_portrait(c); }

void paint_name_plate(const Cell& c) {
    cairo_t* cr = c.cr;
    const int kind = c.index;
    plate(cr, c.w, c.h, partner_colour(kind), 0.9);
    TextStyle st = style(20, lighten(partner_colour(kind), 0.3), ALIGN_LEFT, 1.5);
    // Name and unit are given 80 units each, with margins of 10. A plate at least 180 wide
    // therefore keeps them apart.
    draw_text_fit(cr, partner_name(kind), 10, c.h / 2.0, 80, st);
    st.size = 11;
    st.fill = rgb(200, 210, 230);
    st.align = ALIGN_RIGHT;
    draw_text_fit(cr, partner_unit(kind), c.w - 10, c.h / 2.0, 80, st);
}

void paint_dialogue_text(const Cell& c, char speaker) {
    cairo_t* cr = c.cr;
    const int kind = speaker_kind(speaker);
    const Lines* table = kind == 1 ? kRocket : kind == 2 ? kNeedle : kind == 3 ? kThunder : kind == 4 ? kDrill : kPilot;
    // These counts repeat the table sizes by hand. They have to follow when strips are added or
    // removed, because the clamp below uses them as the bound of the array.
    const int count = kind == 0 ? 15 : 12;
    // An index outside the table shows the nearest strip: cell 14 of a partner's sheet repeats
    // strip 11, and a negative one gives strip 0.
    const Lines& ln = table[std::clamp(c.index, 0, count - 1)];
    rounded_rect(cr, 8, 4, c.w - 16, c.h - 8, 10);
    set(cr, rgb(8, 18, 44), 0.88);
    cairo_fill_preserve(cr);
    set(cr, partner_colour(kind));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The word later in the line does not count.
    const bool warning = std::string(ln.a).rfind("WARNING", 0) == 0;
    TextStyle st = style(19, warning ? rgb(255, 120, 100) : kWhite, ALIGN_LEFT, 1.2);
    st.bold = warning;
    draw_text_fit(cr, ln.a, 28, 40, c.w - 56, st);
    // The style is reused for the second line, so its colour and weight must be changed after the
    // first line is drawn. In a warning the upper line is bold red and the lower one plain yellow.
    st.fill = warning ? rgb(255, 230, 120) : rgb(210, 235, 255);
    st.bold = false;
    draw_text_fit(cr, ln.b, 28, 78, c.w - 56, st);
}

void paint_score_chara(const Cell& c) {
    cairo_t* cr = c.cr;
    const int kind = c.index;
    const RGB col = partner_colour(kind);
    // The backlight comes first, then the coat, and the bust last so that it overlaps the coat's
    // shoulders.
    glow(cr, c.w / 2.0, c.h * 0.35, c.w * 0.6, col, 0.5);
    // a long coat of the suit colour, then the bust on top
    cairo_move_to(cr, c.w * 0.08, c.h);
    cairo_line_to(cr, c.w * 0.14, c.h * 0.45);
    cairo_line_to(cr, c.w * 0.86, c.h * 0.45);
    cairo_line_to(cr, c.w * 0.92, c.h);
    cairo_close_path(cr);
    fill_vgrad(cr, c.h * 0.45, c.h, darken(col, 0.2), darken(col, 0.7));
    // The bust sits high on the coat; in the pilot's wider cell the figure is drawn larger, so it
    // comes down as far as it must to keep the head inside the picture.
    const double box_h = c.h * 0.85;
    // Takes the figure as 120 units high in a box of 100 by 120, scaled by whichever side is
    // tighter, and standing on the bottom of its box.
    const double figure_h = 120 * std::min(c.w / 100.0, box_h / 120.0);
    const double top = box_h - figure_h - c.h * 0.35;
    // Normally the figure is raised by 35 percent of the cell height. If the head would leave the
    // picture, the lift is cut to leave 6 units above it. In a cell of 100 by 200 the box is 170
    // high, the figure 120 and top is -20, so the lift is 70 - 20 - 6 = 44 instead of 70.
    const double lift = top < 0 ? c.h * 0.35 + top - 6 : c.h * 0.35;
    cairo_save(cr);
    cairo_translate(cr, 0, -lift);
    draw_character(cr, kind, c.w, box_h, 3);
    cairo_restore(cr);
}

void paint_ending_caption(const Cell& c) {
    // Positions and width are fractions of the cell, so logo and line keep their spacing at other
    // sizes.
    logo_text(c.cr, c.w / 2.0, c.h * 0.38, c.w * 0.7, 2);
    TextStyle st = style(22, rgb(255, 240, 150));
    draw_text_fit(c.cr, "MISSION COMPLETE", c.w / 2.0, c.h * 0.8, c.w - 30, st);
}

bool paint_picture(cairo_t* cr, const std::string& file, int w, int h) {
    // Names are compared in full, folder and ending included, and a match paints and returns at
    // once.
    if (file == "data/space.dat") {
        starfield(cr, w, h, 1, rgb(4, 6, 24), rgb(16, 20, 60));
        // The centre lies below the lower edge, so only the upper part of the planet rises into
        // view. With h = 480 it is at 504 and the top of the disc at 244.
        planet(cr, w * 0.78, h * 1.05, 260, rgb(80, 140, 220), rgb(10, 20, 50));
        return true;
    }
    if (file == "data/OP1.dat") {  // the home world under threat at dusk
        starfield(cr, w, h, 2, rgb(20, 10, 40), rgb(120, 60, 90));
        planet(cr, w * 0.5, h * 0.62, 150, rgb(255, 170, 110), rgb(60, 20, 50));
        crown(cr, w * 0.82, h * 0.2, 50, 0.2);
        caption(cr, w, h - 50, "The Hollow Crown seized the defence grid.");
        scene_frame(cr, w, h);
        return true;
    }
    if (file == "data/OP2.dat") {  // the ship launches with its four partners
        starfield(cr, w, h, 3, rgb(6, 12, 40), rgb(20, 40, 90));
        draw_player_ship(cr, w * 0.45, h * 0.45, 300, 0, 1, false);
        for (int k = 1; k <= 4; ++k) {
            // Steps of 72 degrees divide an ellipse around the ship into five places. The four
            // partners take k = 1 to 4, and the fifth, straight ahead of the nose, stays free.
            const double a = k * M_PI / 2.5;
            glow(cr, w * 0.45 + 220 * std::cos(a), h * 0.45 + 150 * std::sin(a), 30, partner_colour(k), 0.9);
        }
        caption(cr, w, h - 50, "One ship. Four partners. One last chance.");
        scene_frame(cr, w, h);
        return true;
    }
    if (file == "data/OP3.dat") {
        starfield(cr, w, h, 4, rgb(14, 4, 26), rgb(60, 16, 70));
        crown(cr, w * 0.5, h * 0.42, 150, 0.7);
        scene_frame(cr, w, h);
        return true;
    }
    if (file == "data/OP3_val01.dat") {
        // No starfield here: the logo is drawn alone and the rest of the surface keeps what it
        // had.
        logo_text(cr, w / 2.0, h / 2.0, w - 30, 2);
        return true;
    }
    if (file == "data/mes1.dat") {  // the cockpit channel: space for the portrait and the strip
        starfield(cr, w, h, 5, rgb(6, 10, 30), rgb(14, 24, 56));
        // The window has fixed coordinates that do not follow w and h, from x 290 to 522 and y 35
        // to 372. The scan lines below are fitted to it by hand, so moving one means moving the
        // other.
        rounded_rect(cr, 290, 35, 232, 337, 14);
        set(cr, rgb(20, 50, 100), 0.6);
        cairo_fill_preserve(cr);
        set(cr, kCool, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        set(cr, kCool, 0.15);
        cairo_set_line_width(cr, 1);
        // The lines run from y 40 to 358 and stop 2 units short of the window's sides. They share
        // one stroke at low alpha, which gives a faint, even pattern.
        for (int y = 40; y < 360; y += 6) {
            cairo_move_to(cr, 292, y + 0.5);
            cairo_line_to(cr, 520, y + 0.5);
        }
        cairo_stroke(cr);
        draw_text_at(cr, "PARTNER CHANNEL", 30, 60, style(22, kCool, ALIGN_LEFT, 1.5));
        draw_text_at(cr, "SECURE LINK", 30, 86, style(14, rgb(120, 160, 200), ALIGN_LEFT, 1));
        return true;
    }
    if (file == "data/score_back.dat") {  // dawn over the freed world
        starfield(cr, w, h, 6, rgb(20, 30, 80), rgb(255, 180, 120));
        // A centre a quarter of the height below the picture, with a radius of 380, turns the
        // planet into a broad horizon. The glow after it lies on top, like a sun at its edge.
        planet(cr, w * 0.5, h * 1.25, 380, rgb(120, 200, 255), rgb(20, 60, 110));
        glow(cr, w * 0.5, h * 0.78, 160, rgb(255, 240, 200), 0.8);
        return true;
    }
    if (file == "data/tkend.dat") {  // the ship and partners fly home into the sunrise
        starfield(cr, w, h, 7, rgb(40, 40, 110), rgb(255, 170, 110));
        glow(cr, w * 0.5, h * 0.7, 220, rgb(255, 230, 170), 0.9);
        draw_player_ship(cr, w * 0.42, h * 0.45, 220, 0, 1, false);
        // The four lights form a slanting line: each is 26 units further right and 30 further down
        // than the one before, starting from 62 percent of the width and 32 percent of the height.
        for (int k = 1; k <= 4; ++k)
            glow(cr, w * 0.62 + k * 26, h * 0.32 + k * 30, 16, partner_colour(k), 0.9);
        caption(cr, w, h - 44, "The Crown has fallen. The sky is ours again.");
        return true;
    }
    if (file == "data/tkend3.dat") {
        starfield(cr, w, h, 8, rgb(4, 6, 24), rgb(10, 16, 50));
        logo_text(cr, w / 2.0, h * 0.4, w * 0.7, 2);
        caption(cr, w, h * 0.62, "THANK YOU FOR PLAYING", rgb(255, 240, 150));
        return true;
    }
    if (file.rfind("data/gogo0", 0) == 0) {  // the demo before the final stage
        // The prefix is ten characters long, so position 10 holds the digit that follows it:
        // data/gogo03.dat gives n = 3. The digit picks the scene and also shifts the star seed, to
        // 13 in this case.
        const int n = file[10] - '0';
        starfield(cr, w, h, 10 + n, rgb(14, 4, 26), rgb(60, 16, 70));
        switch (n) {
        case 1:
            // The eye is almost shut here at 0.1 and fully open at 1.0 in scene 4.
            crown(cr, w * 0.5, h * 0.45, 170, 0.1);
            caption(cr, w, h - 50, "Beyond the last ridge, the Hollow Crown stirs.");
            break;
        case 2:
            // The ships stand at 38, 56, 74 and 92 percent of the width. Odd ones sit at 40
            // percent of the height and even ones at 30, which makes a zigzag line.
            for (int k = 1; k <= 4; ++k)
                draw_player_ship(cr, w * (0.2 + 0.18 * k), h * (0.3 + 0.1 * (k % 2)), 90, 0, k, false);
            caption(cr, w, h - 50, "Every ship that can still fly joins the line.");
            break;
        case 3:
            draw_player_ship(cr, w * 0.5, h * 0.5, 420, 0, 1, false);
            break;
        case 4:
            crown(cr, w * 0.5, h * 0.45, 200, 1.0);
            caption(cr, w, h - 50, "The eye opens.", rgb(255, 140, 230));
            break;
        // Takes whatever follows the prefix other than 1 to 4. The negative tilt is the climbing
        // direction used in paint_ship, so the ship noses up towards the crown.
        default:
            crown(cr, w * 0.75, h * 0.4, 110, 0.8);
            draw_player_ship(cr, w * 0.3, h * 0.55, 200, -0.3, 1, false);
            caption(cr, w, h - 50, "FINAL STAGE: THE HOLLOW CROWN", rgb(255, 140, 230));
            break;
        }
        // Shared by the demo scenes, and drawn after the switch so that the border lies over ships
        // and crown.
        scene_frame(cr, w, h);
        return true;
    }
    // An unknown name has painted nothing by this point, so the caller learns that the surface is
    // untouched.
    return false;
}
