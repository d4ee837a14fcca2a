// The overlays on top of the stage: score, boss timer and gauge, the ship panel, the stage
// title card and the docking cut-in.
#include <cstdio>
#include <cstring>

#include "core/game_session.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/media.h"
#include "core/sound.h"
#include "player/player.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

constexpr int kPanelRow = 449;
constexpr int kTitleFrames = 150;     // the title card covers the scene this long
constexpr int kBarGap = 16;           // the title's black bars stand 16 pixels apart

uint32_t cyan() { return make_color(185, 255, 255); }
uint32_t red() { return make_color(255, 0, 0); }
uint32_t black() { return make_color(0, 0, 0); }

void draw_score() {
    draw_number(game.total_score, 200, 0, 10);
}

int32_t boss_time_shown() {
    return game.boss_time == 0 ? 0 : game.boss_time / 100 + 1;
}

// The gauge keeps a one-pixel sliver while the boss has any energy left.
int32_t boss_gauge_width() {
    const int stage = game.stage >= 1 && game.stage <= kStageCount ? game.stage : 1;
    const int32_t full = game.boss_hp_max[stage];
    if (full <= 0 || game.boss_hp <= 0) return 0;
    int32_t w = game.boss_hp * 90 / full;
    if (w < 1) w = 1;
    return w;
}

void draw_boss_timer() {
    if (game.boss_phase >= 10) return;
    draw_text(502, 0, "TIME");
    draw_number(boss_time_shown(), 563, 0, 3);
    draw_image(539, 12, frame(FT_STATUS, STATUS_BOSS_GAUGE));
    const int32_t w = boss_gauge_width();
    if (w > 0) draw_box(543, 26, 543 + w, 39, cyan(), 1);
}

// The panel slides below the screen when the ship flies low, out of its way.
int panel_row() {
    const int ship_y = player.y / kSubPixel + 240;
    return ship_y > kPanelRow - 16 ? ship_y + 16 : kPanelRow;
}

void draw_energy(int y) {
    draw_image(3, y, frame(FT_STATUS, STATUS_ENERGY));
    const int low = player.hp <= 18 && game.docked_partner == 0;
    const uint32_t colour = low && game.stage_frame % 2 == 1 ? red() : cyan();
    draw_box(27, y + 8, 27 + player.hp, y + 21, colour, 1);
}

void draw_charge(int y) {
    draw_image(233, y, frame(FT_STATUS, STATUS_CHARGE));
    draw_box(236, y + 14, 388, y + 26, cyan(), 0);
    const int32_t needed = charge_needed(game.docked_partner);
    const int releasing = player.work[2] > 0;
    const int32_t m = releasing ? release_frames(game.docked_partner) : needed;
    if (m <= 0 || player.work[0] <= 0) return;
    const int full = player.work[0] >= needed;
    const uint32_t colour = (releasing || full) && game.stage_frame % 2 == 0 ? red() : cyan();
    draw_box(237, y + 15, 237 + player.work[0] * 150 / m, y + 25, colour, 1);
}

void draw_partner(int y) {
    const int kind = game.docked_partner;
    if (kind < PARTNER_ROCKET || kind > PARTNER_DRILL) return;
    draw_image(123, y, frame(FT_STATUS, STATUS_PARTNER_FRAME));
    draw_image(127, y, frame(FT_STATUS, STATUS_PARTNER_ICON + kind - 1));
    draw_box(151, y + 8, 151 + game.partner_hp[kind], y + 21, cyan(), 1);
    draw_image(198, y, frame(FT_STATUS, game.special_ready ? STATUS_SPECIAL_READY : STATUS_SPECIAL_SPENT));
}

void draw_ship_panel() {
    if (game.dock_timer >= 20) return;   // the cut-in covers it
    const int y = panel_row();
    draw_energy(y);
    draw_charge(y);
    draw_partner(y);
}

void draw_black_bars(int width) {
    if (width <= 0) return;
    for (int x = 0; x < 640; x += kBarGap) draw_box(x, 0, x + width - 1, 479, black(), 1);
}

// The cut-in's large partner picture; the ship itself when nothing was docked before.
void draw_previous_partner() {
    const int prev = game.previous_partner;
    if (prev >= PARTNER_ROCKET && prev <= PARTNER_DRILL) {
        draw_image(192, 54, frame(FT_PANEL, PANEL_PARTNER_LARGE + prev - 1));
    } else {
        draw_image(247, 91, frame(FT_DOCKING, DOCK_SHIP));
        draw_image(247, 286, frame(FT_DOCKING, DOCK_SHIP + 1));
        draw_image(321, 286, frame(FT_DOCKING, DOCK_SHIP + 2));
    }
}

void draw_cutin_strips() {
    for (int y = 0; y < 480; y += 120) draw_image(170, y, frame(FT_DOCKING, DOCK_BACKING));
    draw_image(170, game.cutin_strip_a, frame(FT_DOCKING, DOCK_STRIP));
    draw_image(170, game.cutin_strip_b, frame(FT_DOCKING, DOCK_STRIP));
}

void draw_new_partner() {
    const int t = game.dock_timer;
    const int kind = game.docked_partner;
    if (kind >= PARTNER_ROCKET && kind <= PARTNER_DRILL)
        draw_image(192, 54, frame(FT_PANEL, PANEL_PARTNER_LARGE + kind - 1));
    if (t > 100) draw_image(340, 300, frame(FT_DOCKING, DOCK_CAPTION_2));
    set_blend_mode(BLEND_ADD, game.white_flash);
    draw_box(170, 0, 470, 479, make_color(255, 255, 255), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
}

void draw_side_panels() {
    const int t = game.dock_timer;
    const int kind = game.docked_partner;
    if (t < 20 || t > 160) return;
    draw_image(-game.cutin_slide, 185, frame(FT_DOCKING, DOCK_SHIP_PANEL));
    if (kind >= PARTNER_ROCKET && kind <= PARTNER_DRILL)
        draw_image(game.cutin_slide + 444, 185, frame(FT_PANEL, PANEL_PARTNER_SIDE + kind - 1));
}

}  // namespace

void draw_status_display() {
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_score();
    draw_boss_timer();
    draw_ship_panel();
}

// What kind of play this is, on every frame of it: a playback says "REPLAY" with the replay
// viewer's mark (the viewer draws its own over it, with its speed), and a trainer play "TRAINER"
// with the hits taken so far in the bottom right corner beside the ship panel. A normal play
// shows neither.
void draw_play_kind() {
    if (game.play_mode == PLAY_REPLAY) draw_replay_mark(nullptr);
    if (!game.trainer) return;
    char line[32];
    std::snprintf(line, sizeof line, "TRAINER  HITS %d", game.trainer_hits);
    const int w = compact_text_width(line);
    set_blend_mode(BLEND_ALPHA, 150);
    draw_box(640 - w - 16, 452, 639, 475, black(), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_compact_text(640 - w - 8, 457, line);
}


void draw_stage_title() {
    const int f = game.stage_frame;
    if (f < kTitleFrames) {
        draw_box(0, 0, 639, 479, black(), 1);
        if (game.stage == kStageCount) {
            draw_image(20, 145, frame(FT_STAGE_NUM, STAGE_NUM_FINAL));
        } else {
            draw_image(20, 145, frame(FT_STAGE_NUM, STAGE_NUM_WORD));
            draw_image(84, 150, frame(FT_STAGE_NUM, STAGE_NUM_DIGIT + game.stage - 1));
        }
        draw_image(0, 187, frame(FT_SUBTITLE, game.stage - 1));
        draw_black_bars(16 - f);   // the card fades in
    } else {
        draw_black_bars(166 - f);  // and then uncovers the scene
    }
}

void draw_docking_cutin() {
    const int t = game.dock_timer;
    if (t <= 19) return;
    draw_cutin_strips();
    if (t > 150) draw_previous_partner();
    if (t >= 101 && t <= 170) draw_image(180, 300, frame(FT_DOCKING, DOCK_CAPTION));
    if (t <= 150) draw_new_partner();
    draw_side_panels();
    if (t <= 100) {
        const int kind = game.docked_partner;
        if (kind >= PARTNER_ROCKET && kind <= PARTNER_DRILL)
            draw_image(186, 350, frame(FT_PANEL, PANEL_PARTNER_NAME + kind - 1));
    }
}

// The cut-in's moving parts, one step a frame while it shows: the strips slide up, the new
// partner arrives in a flash, the side panels slide in, and a last flash as it closes.
void step_docking_cutin() {
    const int t = game.dock_timer;
    if (t <= 19) return;
    if (t == 190) {
        game.cutin_strip_a = 480;
        game.cutin_strip_b = 0;
    }
    game.cutin_strip_a -= 40;
    game.cutin_strip_b -= 40;
    if (game.cutin_strip_a < -480) game.cutin_strip_a = 480;
    if (game.cutin_strip_b < -480) game.cutin_strip_b = 480;
    if (t <= 150) {
        if (t == 150) {
            game.white_flash = 255;
            play_se(SE_DOCKING);
        }
        fade_white_flash();
    }
    if (t == 160) game.cutin_slide = 200;
    if (t >= 20 && t <= 160) {
        game.cutin_slide -= 20;
        if (game.cutin_slide < 0) game.cutin_slide = 0;
    }
    if (t == 20) game.white_flash = 255;
}

// The full-screen flash fades by 8 a frame.
void fade_white_flash() {
    game.white_flash -= 8;
    if (game.white_flash < 0) game.white_flash = 0;
}

// A playback says so on every frame: the word on a dark plate in the top-left corner, left of
// the score.
void draw_replay_mark(const char* detail) {
    constexpr int kX = 6, kY = 3, kStep = 18;
    const int letters = 6 + (detail ? 1 + int(std::strlen(detail)) : 0);
    set_blend_mode(BLEND_ALPHA, 170);
    draw_box(kX - 4, kY - 2, kX + letters * kStep + 2, kY + 15, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(kX - 4, kY - 2, kX + letters * kStep + 2, kY + 15, make_color(255, 80, 60), 0);
    draw_text(kX, kY, "REPLAY");
    if (detail) draw_text(kX + 7 * kStep, kY, detail);
}
