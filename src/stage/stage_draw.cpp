// The stage picture, back to front: background layers, scenery, bosses, enemies, effects,
// the ship and its shots, enemy shots, overlays and the status display.
#include <algorithm>

#include "core/game_session.h"
#include "records/options.h"
#include "bosses/bosses.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/spawn.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"
#include "platform/media.h"
#include "player/player.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

constexpr int kFarColumnWidth = 160;
constexpr int kNearColumnWidth = 80;
constexpr int kStage5FarDrop = 51;        // stage 5 hangs its far layer below a fixed skyline
constexpr int kStage6WideTile = 7;        // stage 6's far tile 7 is drawn narrower, lower
constexpr int kFarVisible = 5;           // columns of each layer that can be on screen
constexpr int kNearVisible = 9;
constexpr int32_t kTallyStart = 200;

int32_t column_code(const BackgroundLayer& layer, int32_t index) {
    index = wrap_column(index, layer.loop_start, layer.loop_length);
    // Past the table the background has ended: stop rather than show nothing.
    if (index < 0 || index >= layer.column_count) return kColumnEnd;
    return layer.codes[index];
}

const int8_t* column_tiles(const BackgroundLayer& layer, int32_t code) {
    if (code <= 0 || code >= layer.code_count) return nullptr;
    return layer.tiles[code];
}

void draw_far_tile(int stage, int tile, int x, int y) {
    if (tile <= 0) return;
    if (stage == kStageCount && tile == kStage6WideTile)
        draw_image(x - 40, y + 80, frame(FT_FAR_TILE, tile - 1));
    else
        draw_image(x - 80, y, frame(FT_FAR_TILE, tile - 1));
}

// The x of column k of a layer and its code, scrolled by `scroll` with columns `width` wide.
struct ColumnAt {
    int x;
    int32_t code;
};
ColumnAt column_at(const BackgroundLayer& layer, int32_t scroll, int width, int k) {
    return {width / 2 - scroll % width + width * k, column_code(layer, scroll / width + k)};
}

void draw_far_layer(int stage) {
    const BackgroundLayer& layer = far_layer(stage);
    const int drop = stage == 5 ? kStage5FarDrop : 0;
    for (int k = 0; k < kFarVisible; ++k) {
        const ColumnAt c = column_at(layer, game.scroll_half, kFarColumnWidth, k);
        const int8_t* tiles = c.code == kColumnEnd ? nullptr : column_tiles(layer, c.code);
        if (!tiles) continue;
        for (int row = 0; row < kFarRows; ++row) draw_far_tile(stage, tiles[row], c.x, row * 160 + drop);
    }
}

void draw_near_layer(int stage) {
    const BackgroundLayer& layer = near_layer(stage);
    for (int k = 0; k < kNearVisible; ++k) {
        const ColumnAt c = column_at(layer, game.scroll_pos, kNearColumnWidth, k);
        const int8_t* tiles = c.code == kColumnEnd ? nullptr : column_tiles(layer, c.code);
        if (!tiles) continue;
        for (int row = 0; row < kNearRows; ++row)
            if (tiles[row] > 0) draw_image(c.x - 40, row * 80, frame(FT_NEAR_TILE, tiles[row] - 1));
    }
}

// True when the layer's end column has come within `reach` of the left edge.
bool end_column_in_view(const BackgroundLayer& layer, int32_t scroll, int width, int visible, int reach) {
    for (int k = 0; k < visible; ++k) {
        const ColumnAt c = column_at(layer, scroll, width, k);
        if (c.code == kColumnEnd && c.x <= reach) return true;
    }
    return false;
}

// Stages 3..5 (and the final stage once its wall stands) set their scenery behind the bosses.
int scenery_behind_bosses(int stage) {
    return (stage >= 3 && stage <= 5) || (stage == kStageCount && game.late_scenery);
}

// The thunder special lights the whole screen on every other frame.
void draw_thunder_flash() {
    if (game.bomb_timer <= 0 || game.special_kind != PARTNER_THUNDER) return;
    if (game.stage_frame % 2 != 0) return;
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(0, 0, 639, 479, make_color(120, 185, 185), 1);
    const int bolt = frame(FT_FIRE, (game.stage_frame / 4) % 2);
    for (int i = 0; i < 4; ++i) {
        draw_image(50 + 160 * i, 0, bolt);
        draw_image(50 + 160 * i, 240, bolt);
    }
}

void draw_lethal_ring() {
    if (game.lethal_ring_x >= 10000) return;
    set_blend_mode(BLEND_ALPHA, 128);
    draw_circle(game.lethal_ring_x, game.lethal_ring_y, game.lethal_ring_radius, make_color(255, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
}

void draw_white_flash() {
    if (game.white_flash <= 0) return;
    set_blend_mode(BLEND_ALPHA, game.white_flash);
    draw_box(0, 0, 639, 479, make_color(255, 255, 255), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
}

// The ship's hit circle made visible: a bright core in a dark ring with a pale rim, so it reads
// on the pale ship and on every stage's sky, while anything can hit the ship. Sized by the
// options. Drawing only: it changes nothing in the play.
struct MarkerLook { int core, ring; };
constexpr MarkerLook kMarkerLooks[4] = {{0, 0}, {3, 5}, {4, 7}, {6, 10}};   // off, small, medium, large

void draw_hit_marker() {
    const int size = options.hit_marker;
    if (size <= HIT_MARKER_OFF || size > HIT_MARKER_LARGE) return;
    if (game.death_timer != 0 || game.invuln_timer != 0 || player.hp <= 0) return;
    if (game.dock_timer > 19) return;   // the cut-in holds the play still
    const int x = player.x / kSubPixel + 320 + player.box1_dx;
    const int y = player.y / kSubPixel + 240 + player.box1_dy;
    const MarkerLook look = kMarkerLooks[size];
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_circle(x, y, look.ring + 1, make_color(190, 240, 255), 0);
    draw_circle(x, y, look.ring, make_color(20, 10, 40), 1);
    draw_circle(x, y, look.core, make_color(255, 255, 200), 1);
}

void draw_scene() {
    const int stage = game.stage;
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_background();
    if (scenery_behind_bosses(stage)) draw_scenery();
    draw_bosses();
    draw_boss_parts();
    if (!scenery_behind_bosses(stage)) draw_scenery();
    draw_enemies();
    draw_effects();
    draw_thunder_flash();
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_shots_under_ship();
    draw_player();
    draw_shots_over_ship();
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_ship_instruction();
    draw_popups();
    draw_enemy_shots();
    draw_flashes();
    draw_pods();
    draw_markers();
    draw_hit_marker();
    set_blend_mode(BLEND_OPAQUE, 0);
    if (game.dock_timer > 19) draw_docking_cutin();
    draw_lethal_ring();
    draw_white_flash();
    draw_status_display();
    draw_stage_title();
}

}  // namespace

void draw_background() {
    const int stage = game.stage;
    if (stage < 1 || stage > kStageCount) return;
    set_blend_mode(BLEND_OPAQUE, 0);
    if (stage == 2) {
        draw_box(0, 0, 639, 159, make_color(141, 154, 245), 1);   // open sky above the far layer
        draw_image(0, 0, frame(FT_FAR_TILE, 0));
    } else if (stage == 5) {
        draw_image(0, 0, frame(FT_FAR_TILE, 0));
        draw_image(480, 0, frame(FT_FAR_TILE, 1));
    }
    draw_far_layer(stage);
    draw_near_layer(stage);
}

int32_t wrap_column(int32_t index, int loop_start, int loop_length) {
    if (loop_length > 0)
        while (index >= loop_start) index -= loop_length;
    return index;
}

// The final stage's journey ends where its background does: the scroll stops once the end
// column of either layer comes into view.
void stop_scroll_at_background_end() {
    const int stage = game.stage;
    if (stage < 1 || stage > kStageCount) return;
    if (end_column_in_view(far_layer(stage), game.scroll_half, kFarColumnWidth, kFarVisible, 720) ||
        end_column_in_view(near_layer(stage), game.scroll_pos, kNearColumnWidth, kNearVisible, 680))
        game.scroll_speed = 0;
}

void draw_stage() {
    // Once the boss is down the counter steps every frame, so the frame shown is one behind it.
    const int32_t shown = game.clear_counter - 1;
    if (shown > kTallyStart)
        draw_clear_tally(shown);
    else
        draw_scene();
    draw_play_kind();
}
