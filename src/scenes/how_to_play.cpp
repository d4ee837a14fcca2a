// How to play: a few pages of pictures made of the game's own sprites, with a few words each,
// naming the keys (and the controller's buttons when one is connected) as the player has set
// them. Reached from the title, and offered once before the first play ever.
#include "scenes/scenes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/game_session.h"
#include "core/images.h"
#include "core/prompts.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "scenes/scene_kit.h"
#include "stage/stage.h"

namespace {

const char* const kEnemySheet = "data/teki2.dat";   // the first stage's foes, for the ramming page

// Passed to frame(FT_SHIP, ...) both by draw_ship and by the enlarged ship on the hit circle page,
// so changing it changes every ship drawn here.
constexpr int kShipStraight = 4;          // the ship's level-flight cell (bank row 2, first frame)
// Three lines of text fall at 318, 337 and 356; pictures on a page have to end above the first
// line that page uses.
constexpr int kTextTop = 318, kLinePitch = 19;

uint32_t cyan() { return make_color(185, 255, 255); }
uint32_t yellow() { return make_color(255, 230, 90); }

bool controller_connected() { return controllers_connected() > 0; }

// "Z", or "Z / A" with a controller connected: the key and the button the job has now, in the
// words of that controller.
std::string binding_label(int action) {
    // The label is looked up on each call, and the pages call this every frame, so a controller
    // plugged in while a page is open shows up at the next frame.
    std::string s = prompt_label_for(action, STYLE_KEYBOARD);
    if (controller_connected()) s += " / " + prompt_label_for(action, controller_style());
    return s;
}

// `lines` must hold at least `count` strings.
void text_lines(const char* const* lines, int count) {
    for (int i = 0; i < count; i++) draw_compact_text_centred(kTextTop + kLinePitch * i, lines[i]);
}

// An arrow from (x1, y) to (x2, y) (either way), or, with vertical set, from (x, y1) to (x, y2).
void draw_arrow(int x1, int y1, int x2, int y2, uint32_t colour) {
    const bool vertical = x1 == x2;
    const int dir = vertical ? (y2 > y1 ? 1 : -1) : (x2 > x1 ? 1 : -1);
    // The corners are sorted with min and max, so an arrow running left or up still gives draw_box
    // its smaller coordinate first.
    if (vertical)
        draw_box(x1 - 2, std::min(y1, y2), x1 + 2, std::max(y1, y2), colour, 1);
    else
        draw_box(std::min(x1, x2), y1 - 2, std::max(x1, x2), y1 + 2, colour, 1);
    for (int k = 0; k < 9; k++) {   // the head: a triangle of shrinking bars
        const int along = (vertical ? y2 : x2) - dir * k;
        const int half = 9 - k;
        if (vertical)
            draw_box(x1 - half, along, x1 + half, along, colour, 1);
        else
            draw_box(along, y1 - half, along, y1 + half, colour, 1);
    }
}

// (sx, sy) is a point within the ship, not the picture's corner: at (200, 170) the picture starts
// at (130, 146). Arrows and shots are placed from the same point.
void draw_ship(int sx, int sy) { draw_image(sx - 70, sy - 24, frame(FT_SHIP, kShipStraight)); }

void draw_ship_with_partner(int sx, int sy, int kind) {
    draw_ship(sx, sy);
    // The drill has to be tested first, because its kind also passes the test below. The others
    // step five cells per kind: rocket is 2, needle 7 and thunder 12. With no partner the ship is
    // drawn alone.
    if (kind == PARTNER_DRILL)
        draw_image(sx - 18, sy - 36, frame(FT_PARTNER, 2));
    else if (kind >= PARTNER_ROCKET)
        draw_image(sx - 67, sy - 36, frame(FT_SHIP_PARTS, (kind - 1) * 5 + 2));
}

void draw_key_caption(int x, int y, const std::string& key, const char* what) {
    // A caption longer than 95 characters is cut short by snprintf rather than overrunning the
    // buffer.
    char line[96];
    std::snprintf(line, sizeof line, "%s: %s", key.c_str(), what);
    draw_compact_text(x, y, line);
}

// The charge gauge as the play shows it, filled to `percent`.
void draw_charge_gauge(int x, int y, int percent) {
    draw_image(x, y, frame(FT_STATUS, STATUS_CHARGE));
    draw_box(x + 3, y + 14, x + 155, y + 26, cyan(), 0);
    // `percent` is expected within 0..100, as nothing here clamps it. The fill is 150 pixels at
    // most: 50 ends at x + 79, and 100 ends at x + 154, one pixel inside the outline. At zero no
    // fill is drawn.
    if (percent > 0) draw_box(x + 4, y + 15, x + 4 + 150 * percent / 100, y + 25, cyan(), 1);
}

void draw_energy_bar(int x, int y, int hp, bool low) {
    draw_image(x, y, frame(FT_STATUS, STATUS_ENERGY));
    // One pixel stands for one point of energy, so a full 90 is 90 pixels wide.
    draw_box(x + 24, y + 8, x + 24 + hp, y + 21, low ? make_color(255, 0, 0) : cyan(), 1);
}

// ---- the pages ----------------------------------------------------------------------------

void page_move_and_fire(int t) {
    const int sx = 200, sy = 170;
    draw_ship(sx, sy);
    draw_arrow(sx, sy - 40, sx, sy - 90, yellow());
    draw_arrow(sx, sy + 40, sx, sy + 90, yellow());
    draw_arrow(sx - 85, sy, sx - 135, sy, yellow());
    // the three-way volley leaving the nose, moving with the clock
    for (int k = 0; k < 3; k++) {
        // Three volleys follow each other 60 pixels apart, moving 6 pixels a frame and starting
        // over after 180. At t = 10 they stand at 60, 120 and 0. The outer shots drift away by a
        // quarter of that distance: at 120 they are 38 pixels off the middle line.
        const int d = (t * 6 + k * 60) % 180;
        draw_image_rotated(sx + 90 + d, sy, 1.0, 0.0, frame(FT_PLAYER_SHOT, 1 * 16));
        draw_image_rotated(sx + 86 + d, sy - d / 4 - 8, 1.0, -0.1, frame(FT_PLAYER_SHOT, 0 * 16));
        draw_image_rotated(sx + 86 + d, sy + d / 4 + 8, 1.0, 0.1, frame(FT_PLAYER_SHOT, 0 * 16));
    }
    // The gauge gains 2 percent a frame, is full at frame 50, stays full through frame 59 and
    // starts again from empty at 60.
    draw_charge_gauge(380, 250, (t * 2) % 120 > 100 ? 100 : (t * 2) % 120);
    draw_key_caption(60, 270, binding_label(PROMPT_MOVE), "MOVE");
    const std::string fire = binding_label(PROMPT_FIRE);
    // These lines are built at run time from the current binding, so they are std::strings and
    // cannot go through text_lines; the loop below repeats its layout.
    const std::string lines[] = {fire + ": FIRE. HOLD IT DOWN TO FILL THE CHARGE GAUGE",
                                 "LET GO WHEN IT IS FULL: A CHARGED SHOT (A PUNCH)",
                                 "THE PUNCH HITS HARDER WHILE THE ENERGY IS LOW"};
    for (int i = 0; i < 3; i++) draw_compact_text_centred(kTextTop + kLinePitch * i, lines[i].c_str());
}

void page_energy(int t) {
    draw_energy_bar(140, 110, 90, false);
    draw_compact_text(272, 118, "FULL: 90");
    // The low bar is red for ten frames, then in the normal colour for ten.
    draw_energy_bar(140, 160, 14, t % 20 < 10);
    draw_compact_text(272, 168, "LOW: THE BAR BLINKS RED");
    draw_image(150, 215, frame(FT_STATUS, STATUS_TALLY_SHIP));
    draw_arrow(290, 240, 340, 240, yellow());
    // Runs from 40 to 90, one point every two frames, then drops back to 40. The outline below
    // sits one pixel outside the full bar, which ends at 450.
    const int repaired = 40 + (t / 2) % 51;
    draw_box(360, 233, 360 + repaired, 246, cyan(), 1);
    draw_box(359, 232, 451, 247, cyan(), 0);
    const char* const lines[] = {"ONE ENERGY BAR AND NO SPARE SHIPS: AT ZERO THE PLAY ENDS",
                                 "EVERY HIT TAKES ENERGY; A DOCKED PARTNER TAKES IT TOO",
                                 "AT EACH STAGE'S END THE SHIP AND PARTNERS ARE REPAIRED"};
    text_lines(lines, 3);
}

void page_pods(int t) {
    // The pod slides from 470 to 381 in 90 frames. The portrait changes on the same 90-frame beat,
    // so a new partner appears just as the pod jumps back to the right.
    const int pod_x = 470 - (t % 90);
    draw_image(pod_x - 30, 140, frame(FT_PARTNER_PORTRAIT, 1 + (t / 90) % 4));
    // The arrow's tail follows the pod but gets no nearer than 341, so it always points left to
    // 300.
    draw_arrow(pod_x - 40, 171, 300, 171, yellow());
    draw_ship(200, 170);
    draw_ship_with_partner(200, 260, PARTNER_ROCKET);
    draw_compact_text(290, 254, "DOCKED: IT FIGHTS BESIDE YOU");
    const char* const lines[] = {"PARTNERS ARRIVE IN PODS: FLY INTO ONE TO DOCK IT",
                                 "A POD CAUGHT WITH A PARTNER ON BOARD SWAPS THEM",
                                 "EACH PARTNER HAS ITS OWN ENERGY BAR BESIDE THE SHIP'S"};
    text_lines(lines, 3);
}

struct PartnerRow { const char* name; const char* weapon; const char* charged; const char* special; };
// The order of the rows must match the icon cells that follow STATUS_PARTNER_ICON, since
// page_partners uses one index for both.
constexpr PartnerRow kPartnerRows[4] = {
    {"ROCKET", "ROCKETS FAN OUT UP AND DOWN", "CHARGED: ONE BIG ROCKET", "SPECIAL: A STORM OF ROCKETS"},
    {"NEEDLE", "NEEDLES SPREAD AHEAD", "CHARGED: A LONG BURST", "SPECIAL: A LANCE THROUGH ALL"},
    {"THUNDER", "BOLTS ROLL OVER AND UNDER", "CHARGED: A STREAM OF BOLTS", "SPECIAL: THE WHOLE SCREEN"},
    {"DRILL", "A DRILL FOR CLOSE WORK", "CHARGES AT A TAP: A DRILL", "SPECIAL: A GIANT DRILL"},
};

void page_partners(int t) {
    for (int k = 0; k < 4; k++) {
        const int y = 64 + 58 * k;
        draw_image(40, y, frame(FT_STATUS, STATUS_PARTNER_FRAME));
        draw_image(44, y, frame(FT_STATUS, STATUS_PARTNER_ICON + k));
        draw_compact_text(124, y + 8, kPartnerRows[k].name);
        draw_compact_text(230, y, kPartnerRows[k].weapon);
        draw_compact_text(230, y + 16, kPartnerRows[k].charged);
        draw_compact_text(230, y + 32, kPartnerRows[k].special);
    }
    // The lamp changes every 30 frames, starting with the spent one.
    const int cell = (t / 30) % 2 ? STATUS_SPECIAL_READY : STATUS_SPECIAL_SPENT;
    draw_image(120, 298, frame(FT_STATUS, cell));
    const std::string special = binding_label(PROMPT_SPECIAL) + ": THE PARTNER'S SPECIAL, ONCE PER DOCKING";
    // The text starts on the second line, leaving the first free for the lamp drawn at 298.
    draw_compact_text_centred(kTextTop + kLinePitch, special.c_str());
    draw_compact_text_centred(kTextTop + 2 * kLinePitch, "THE LAMP BESIDE THE PARTNER SAYS IF IT IS READY");
}

void page_hit_circle(int t) {
    const int sx = 230, sy = 170;
    draw_image_rotated(sx, sy + 1, 2.0, 0.0, frame(FT_SHIP, kShipStraight));
    // the hit circle at twice the size, as the marker shows it
    draw_circle(sx, sy, 15, make_color(190, 240, 255), 0);
    // The larger dark disc is drawn before the small bright one; the other way round it would
    // cover it.
    draw_circle(sx, sy, 14, make_color(20, 10, 40), 1);
    draw_circle(sx, sy, 8, make_color(255, 255, 200), 1);
    draw_arrow(420, sy, sx + 22, sy, yellow());
    draw_compact_text(430, sy - 6, "ONLY HERE");
    for (int k = 0; k < 3; k++) {   // shots passing over a wing
        // The shots are 90 pixels apart, move 3 pixels a frame and wrap after 100 frames. Their
        // heights are 55, 43 and 31 pixels above the middle, well clear of the circle's radius of
        // 15.
        const int x = 560 - (t * 3 + k * 90) % 300;
        draw_image_rotated(x, sy - 55 + 12 * k, 1.0, 0.0, frame(FT_ENEMY_SHOT, 16 * 1 + 1));
    }
    const char* const lines[] = {"ONLY THE SMALL CIRCLE AT THE SHIP'S MIDDLE CAN BE HIT:",
                                 "SHOTS OVER THE WINGS AND NOSE DO NO HARM",
                                 "THE MARKER SHOWS THE CIRCLE (ITS SIZE IS IN THE OPTIONS)"};
    text_lines(lines, 3);
}

void page_ramming_and_rank(int t) {
    const int sx = 170, sy = 140;
    draw_ship(sx, sy);
    const int ex = 330 - (t % 60);
    draw_image_rotated(ex, sy, 1.0, 0.0, frame(FT_ENEMY, 1 * 16));
    // The burst shows only in the last 14 frames of each approach, when the enemy is nearest, with
    // a new cell every three frames.
    if (t % 60 > 45) draw_image_rotated(sx + 40, sy, 1.0, 0.0, frame(FT_BAKU2, (t / 3) % 4));
    draw_compact_text(380, sy - 6, "RAMMING HURTS");
    // the rank: a rising bar that falls back at a hit
    const int level = (t % 200) < 150 ? (t % 200) / 2 : 75 - ((t % 200) - 150);
    draw_box(120, 230, 420, 250, cyan(), 0);
    draw_box(121, 231, 121 + level * 298 / 75, 249, make_color(255, 140, 90), 1);
    draw_compact_text(430, 234, "RANK");
    const char* const lines[] = {"FLYING INTO AN ENEMY TAKES ENERGY LIKE A SHOT DOES",
                                 "THE RANK RISES AS YOU SURVIVE: MORE SHOTS, AND FASTER",
                                 "A HIT BRINGS IT DOWN. IT IS NEVER SHOWN IN PLAY"};
    text_lines(lines, 3);
}

// `draw` gets the page's own clock, which run_how_to_play restarts at each turn, so each animation
// begins at its first frame.
struct Page { const char* title; void (*draw)(int t); };
constexpr Page kPages[] = {
    {"MOVE AND FIRE", page_move_and_fire},
    {"ENERGY", page_energy},
    {"PODS AND PARTNERS", page_pods},
    {"THE FOUR PARTNERS", page_partners},
    {"THE HIT CIRCLE", page_hit_circle},
    {"RAMMING AND RANK", page_ramming_and_rank},
};
// Counted from the table, so a new row also updates the heading, the last-page hint and the paging
// limits.
constexpr int kPageCount = sizeof kPages / sizeof kPages[0];

void draw_page(int page, int t) {
    char head[48];
    std::snprintf(head, sizeof head, "HOW TO PLAY  %d/%d", page + 1, kPageCount);
    draw_compact_text(24, 14, head);
    // Centres the title by counting 18 pixels a character: "ENERGY" is 108 wide and starts at 266.
    draw_text(320 - 18 * (int)std::string(kPages[page].title).size() / 2, 34, kPages[page].title);
    // The mode is set before the page and again after it, so a page may change the blend mode
    // without affecting the hints drawn next.
    set_blend_mode(BLEND_OPAQUE, 0);
    kPages[page].draw(t);
    set_blend_mode(BLEND_OPAQUE, 0);
    // The hint has to agree with run_how_to_play, where the forward press turns the page until the
    // last one and closes there.
    const std::string turn = page + 1 < kPageCount ? prompt_hint(PROMPT_CHANGE, "TURN THE PAGE")
                                                   : prompt_hint(PROMPT_CONFIRM, "CLOSE");
    draw_menu_hints(turn.c_str());
}

}  // namespace

// Returns 1 when the player escaped or the frame loop was told to stop, otherwise whatever the
// wait for space returns. The backdrop may be null in this loop.
int run_how_to_play(void (*draw_backdrop)()) {
    load_sheet(kEnemySheet);   // the title has no stage's foes in memory
    int page = 0;
    latch_a = latch_left = latch_right = 1;   // the press that opened the pages does not turn one
    menu_pressed(read_menu_input(), IN_B);
    // Space has no latch, so its last state is kept here. Starting as held means a space already
    // down on entry must be let go before it can close the pages.
    bool space_held = true;
    int quit = 0;
    for (int t = 0;; t++) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(224);
        const int bits = read_menu_input();
        // Must come before the fresh_press tests, which depend on the latches of released buttons
        // having been cleared.
        release_latches(bits);
        const bool space = key_down(KEY_SPACE) != 0;
        const bool space_pressed = space && !space_held;
        space_held = space;
        // Only noted here: the page is still drawn and its frame finished before the loop ends,
        // and a quit in that same frame wins over it.
        bool close = menu_pressed(bits, IN_B) || space_pressed;
        if (fresh_press(bits, IN_RIGHT, latch_right) || fresh_press(bits, IN_A, latch_a)) {
            if (page + 1 < kPageCount) {
                page++;
                // The page is drawn with 0 later in this same pass; the loop's increment comes
                // after that.
                t = 0;
                play_se(SE_CURSOR);
            } else {
                close = true;
            }
        }
        if (fresh_press(bits, IN_LEFT, latch_left) && page > 0) {
            page--;
            t = 0;
            play_se(SE_CURSOR);
        }
        draw_page(page, t);
        if (scene_end_frame() == -1 || escape_or_closed()) {
            quit = 1;
            break;
        }
        if (close) {
            play_se(SE_DECIDE);
            break;
        }
    }
    // Both ways out of the loop break to this point, so the sheet loaded at the top is released on
    // either.
    release_sheet(kEnemySheet);
    if (quit) return 1;
    return wait_for_space_release(draw_backdrop);
}

// Returns 1 to show the pages, 0 to start the play and -1 when the player escaped or the frame
// loop was told to stop.
int run_first_play_offer(void (*draw_backdrop)()) {
    const char* const choices[2] = {"SHOW ME HOW TO PLAY", "START THE PLAY"};
    int cursor = 0;
    latch_a = 1;
    menu_pressed(read_menu_input(), IN_B);
    for (;;) {
        if (draw_backdrop) draw_backdrop();
        darken_screen(208);
        const int bits = read_menu_input();
        release_latches(bits);
        if (fresh_press(bits, IN_UP, latch_up) || fresh_press(bits, IN_DOWN, latch_down)) {
            // With two choices, up and down both switch to the other one.
            cursor ^= 1;
            play_se(SE_CURSOR);
        }
        const bool chosen = fresh_press(bits, IN_A, latch_a);
        const bool skipped = menu_pressed(bits, IN_B) || key_down(KEY_SPACE);
        draw_text(320 - 18 * 12 / 2, 130, "FIRST FLIGHT");
        draw_compact_text_centred(166, "A FEW PICTURES SHOW HOW TO FLY, FIGHT AND DOCK.");
        draw_compact_text_centred(184, "THEY ARE ON THE TITLE TOO: HOW TO PLAY.");
        for (int i = 0; i < 2; i++) {
            // Rows are 32 pixels apart and the highlight is 26 high, so the bars of the two
            // choices do not overlap.
            const int y = 232 + 32 * i;
            if (i == cursor) draw_highlight_bar(200, y - 7, 440, y + 19);
            draw_compact_text_centred(y, choices[i]);
        }
        draw_menu_hints(prompt_hint(PROMPT_BACK, "START THE PLAY AT ONCE").c_str(), false);
        if (scene_end_frame() == -1 || escape_or_closed()) return -1;
        if (chosen || skipped) {
            play_se(SE_DECIDE);
            // Only A on the first choice asks for the pages. B or space alone starts the play
            // wherever the cursor stands; if A comes in the same frame, the cursor decides.
            const int answer = chosen && cursor == 0 ? 1 : 0;
            // Only the start of play waits for space to be let go. The other answer needs no wait
            // before run_how_to_play, which ignores a space already held when it opens.
            if (answer == 0 && wait_for_space_release(draw_backdrop)) return -1;
            return answer;
        }
    }
}
