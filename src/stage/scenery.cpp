// Scenery pieces: the stage furniture laid out column by column as the stage scrolls, moved
// with the near background, shot to ruins on stage 1, sunk by the stage-1 boss, and blown
// apart on the final stage.
#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "platform/media.h"
#include "core/sound.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

constexpr int32_t kWreckReach = 92160;   // 90 pixels either side of the stage-1 boss
constexpr int32_t kWreckFloor = 307200;  // 300 pixels below centre: the wreck has sunk
constexpr int32_t kGone = -614400;       // far off the left edge, so the margin test removes it

void place_pattern(int stage, int32_t value, int column_centre) {
    const ScenePattern pattern = scenery_pattern(stage, value);
    for (int i = 0; i < pattern.count; ++i) {
        const ScenePiece& piece = pattern.pieces[i];
        const int32_t x = piece.fixed ? px(piece.dx) : px(column_centre + piece.dx - 320);
        spawn_scenery(x, px(piece.y), piece.kind);
    }
}

// ---- Movement with the scroll ----------------------------------------------------------------
int scroll_moves() {
    return game.scroll_stopped != 1 && game.scroll_speed != 0;
}

void move_left(SceneryPiece* p, int32_t step) {
    if (scroll_moves()) p->x -= step;
}

void set_up(SceneryPiece* p, int32_t draw_dx, int32_t draw_dy) {
    p->draw_dx = draw_dx;
    p->draw_dy = draw_dy;
    p->energy = 0;
    p->ready = 1;
}

void set_circle(SceneryPiece* p, int32_t radius, int32_t dy) {
    p->box_hw = p->box_hh = radius;
    p->box_dx = 0;
    p->box_dy = dy;
}

int32_t next_tick(int32_t ticks) { return (ticks + 1) % 65535; }

// ---- Behaviours, one per kind of piece; each returns its removal margin in pixels ---------------

// Stage-1 buildings: odd kinds stand and can be shot; the next even kind is their ruin.
int32_t stage1_building(SceneryPiece* p) {
    const int32_t s = game.scroll_speed;
    if (!p->ready) {
        set_up(p, 24, 36);
        if (p->kind % 2 == 1) {
            const int32_t dy = p->kind == 1 ? -14 : (p->kind == 3 || p->kind == 11) ? 0 : 7;
            set_circle(p, 18, dy);
            p->energy = 200;
        }
        return 360;
    }
    if (p->kind % 2 == 1 && p->energy <= 0) p->kind += 1;   // shot down: the ruined image
    move_left(p, 2 * s);
    return 360;
}

// Hangars and structures that ride on the near background.
int32_t ground_structure(SceneryPiece* p, int32_t speed_factor, int32_t margin) {
    if (!p->ready) {
        set_up(p, 80, 30);
        return margin;
    }
    move_left(p, speed_factor * game.scroll_speed);
    return margin;
}

// Stage 4: two fixed structures, and the convoy of kinds 3..8 that drives the other way.
int32_t stage4_piece(SceneryPiece* p) {
    const int32_t s = game.scroll_speed;
    if (p->kind == 1 || p->kind == 2) {
        if (!p->ready) {
            if (p->kind == 1) set_up(p, 200, 106); else set_up(p, 58, 57);
            return p->kind == 1 ? 600 : 400;
        }
        move_left(p, 3 * s / 2);
        return p->kind == 1 ? 600 : 400;
    }
    if (!p->ready) {
        set_up(p, 111, 64);
        return 600;
    }
    if (scroll_moves()) p->x += 3 * s / 2;
    p->ticks = next_tick(p->ticks);
    if (p->ticks % 12 == 0) {
        p->kind += 1;
        if (p->kind > 8) p->kind = 3;
    }
    if (p->x > 0x6dfff) p->kind = 0;   // beyond 439 pixels right of centre
    return 600;
}

// The final stage's lattice wall: it glints, and crumbles inside the final boss's blast.
int32_t wall_piece(SceneryPiece* p) {
    game.late_scenery = 1;
    if (!p->ready) {
        set_up(p, 40, 40);
        set_circle(p, 18, 0);
        return 360;
    }
    p->ticks = next_tick(p->ticks);
    if (p->ticks % 8 == 0) {
        const int32_t old = p->kind;
        p->kind = old + 1 - (old % 4 == 0 ? 4 : 0);   // steps within its group of four
    }
    const int32_t r = game.scenery_blast_radius;
    const int32_t dx = p->x / kSubPixel, dy = p->y / kSubPixel;
    if (r * r >= dx * dx + dy * dy) {
        spawn_explosion(&effect_list, p->x, p->y, 100, 8, 6);
        p->kind = 0;
    }
    move_left(p, game.scroll_speed / 2);
    return 360;
}

// Kind 19 waits on the ground until the stage-1 boss passes over it, then sinks as kind 20.
int32_t waiting_wreck(SceneryPiece* p) {
    if (!p->ready) {
        set_up(p, 45, 59);
        return 360;
    }
    if (game.boss1_x - kWreckReach < p->x && p->x < game.boss1_x + kWreckReach) {
        p->kind = 20;
        play_se(SE_BAKU4);
    }
    move_left(p, 2 * game.scroll_speed);
    return 360;
}

int32_t sinking_wreck(SceneryPiece* p) {
    if (!p->ready) {
        set_up(p, 45, 59);
        return 360;
    }
    p->ticks = next_tick(p->ticks);
    if (p->ticks % 8 == 0) {
        p->y += px(10);
        if (p->y > kWreckFloor) p->x = kGone;
    }
    if (p->ticks % 4 == 0) {
        // The angle is drawn before the offset: keep this order for replays.
        const int32_t angle = 736 + game_rand() % 64;
        const int32_t x = p->x + (game_rand() % 90 - 45) * kSubPixel;
        spawn_ground_burst(&effect_list, x, angle);
    }
    move_left(p, 2 * game.scroll_speed);
    return 360;
}

int is_wall_kind(int32_t kind) { return kind == 17 || kind == 18 || kind > 20; }

// The dispatch: kinds above 16 are the same on every stage; 1..16 depend on the stage.
int32_t update_piece(SceneryPiece* p) {
    if (is_wall_kind(p->kind)) return wall_piece(p);
    if (p->kind == 19) return waiting_wreck(p);
    if (p->kind == 20) return sinking_wreck(p);
    switch (game.stage) {
        case 1: return stage1_building(p);
        case 3: return ground_structure(p, 2, 800);
        case 4: return stage4_piece(p);
        default: return ground_structure(p, 4, 400);   // stages 2, 5 and 6
    }
}

}  // namespace

void lay_out_scenery() {
    const int stage = game.stage;
    if (stage < 1 || stage > kStageCount) return;
    const SceneryColumns& table = scenery_columns(stage);
    const int32_t p = game.scroll_pos;
    int32_t n = game.scenery_columns_laid;
    if (n > 8) return;
    int32_t c = 80 * n - p % 80 + 40;
    int32_t m = p / 80 + n;
    // Nine columns on the first call of a stage, then the one entering at the right edge.
    for (int32_t todo = 9 - n; todo > 0; --todo) {
        game.scenery_columns_laid = n + 1 < 8 ? n + 1 : 8;
        const int32_t f = wrap_column(m, table.loop_start, table.loop_length);
        if (f == game.next_scenery_column) {
            game.next_scenery_column =
                wrap_column(game.next_scenery_column + 1, table.loop_start, table.loop_length);
            if (f >= 0 && f < kSceneryColumns) place_pattern(stage, table.values[f], c);
        }
        n = game.scenery_columns_laid;
        c += 80;
        m += 1;
    }
}

void update_scenery() {
    for (SceneryPiece* p = scenery_list.head; p;) {
        const int32_t margin = update_piece(p);
        if (p->kind == 0 || p->x < -px(margin)) {
            SceneryPiece* succ = unlink_node(&scenery_list, p);
            delete p;
            p = succ;
        } else {
            p = p->next;
        }
    }
}

void draw_scenery() {
    set_blend_mode(BLEND_OPAQUE, 0);
    for (const SceneryPiece* p = scenery_list.head; p; p = p->next) {
        if (p->kind <= 0) continue;
        draw_image(screen_x(p->x) - p->draw_dx, screen_y(p->y) - p->draw_dy, frame(FT_SCENERY, p->kind - 1));
    }
}
