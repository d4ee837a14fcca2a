// The enemy list: each frame every enemy runs its behaviour, may ram the ship, loses score
// multiplier while it stays alive, and is removed once finished or far off screen.
#include "enemies/enemies.h"

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_common.h"
#include "platform/media.h"
#include "player/player.h"

namespace {

using EnemyBehaviour = void (*)(GameObject*);

// One row of the dispatch: the behaviour of a (type, stage) pair and how far past the screen
// edge (pixels) it may fly before it is dropped.
struct EnemyRow {
    EnemyBehaviour behaviour;   // null: the record is left as spawned
    int32_t offscreen_margin;
};

constexpr int32_t kMargin = 120;          // most enemies
constexpr int32_t kWideMargin = 240;      // the stage-1 homing missile loops far out
constexpr int32_t kLargeMargin = 320;     // big or looping fliers
constexpr int32_t kNeverCull = 9000;      // the stage-4 twins roam freely
constexpr int32_t kNoCullLimit = 10000;   // margins from here on switch culling off

// Types whose number means something different on each stage.
EnemyRow stage_row(uint32_t type, int32_t stage) {
    switch (type) {
    case 13:
        switch (stage) {
        case 1: return {homing_missile, kWideMargin};
        case 2: return {corner_turning_flier, kMargin};
        case 3: return {armoured_wagon, kMargin};
        case 4: return {fragile_chaser, kMargin};
        case 6: return {rising_spray_flier, kMargin};
        default: break;
        }
        break;
    case 14:
        switch (stage) {
        case 2: return {flier_stream_spawner, kMargin};
        case 3: return {thrown_debris, kMargin};
        case 5: return {hovering_fan_tank, kMargin};
        case 6: return {spinning_chaser, kMargin};
        default: break;
        }
        break;
    case 16:
        switch (stage) {
        case 2: return {lane_holder, kMargin};
        case 3: return {petal_pod, kMargin};
        case 4: return {fragile_homer, kMargin};
        case 5: return {rear_bomber, kMargin};
        case 6: return {lane_holding_chaser, kMargin};
        default: break;
        }
        break;
    case 17:
        switch (stage) {
        case 2: return {scattering_cruiser, kMargin};
        case 5: return {rear_gunner, kMargin};
        case 6: return {cross_shot_spinner, kMargin};
        default: break;
        }
        break;
    case 19:
        switch (stage) {
        case 3: return {curler_stream_spawner, kMargin};
        case 5: return {dropped_bomb, kMargin};
        case 6: return {retreating_dart, kLargeMargin};
        default: break;
        }
        break;
    case 25:
        switch (stage) {
        case 3: return {twin_box_drone_a, kMargin};
        case 5: return {twin_box_drone_b, kMargin};
        case 6: return {stage6_midboss_first_form, kLargeMargin};
        default: break;
        }
        break;
    case 27:
        switch (stage) {
        case 3: return {braking_homer, kMargin};
        case 4: return {stage4_twin_lower, kNeverCull};
        case 6: return {tumbling_gunner, kMargin};
        default: break;
        }
        break;
    case 28:
        switch (stage) {
        case 3: return {climbing_gunner, kMargin};
        case 4: return {stage4_twin_upper, kNeverCull};
        case 6: return {swinging_arm_cruiser, kMargin};
        default: break;
        }
        break;
    default: break;
    }
    return {nullptr, kMargin};
}

EnemyRow enemy_row(uint32_t type, int32_t stage) {
    switch (type) {
    case 1: return {turret_gunship_a, kMargin};
    case 2: return {homing_dart, kMargin};
    case 3: return {carrier, kMargin};
    case 4: return {turret_gunship_b, kMargin};
    case 5: return {swinging_flier, kMargin};
    case 6: return {diver, kMargin};
    case 7: return {twin_gun_cruiser, kMargin};
    case 8: return {hovering_launcher_a, kMargin};
    case 9: return {pod_release_marker, kMargin};
    case 10: return {swinging_flier_unarmed, kMargin};
    case 11: return {hovering_launcher_b, kMargin};
    case 12: return {formation_spawner, kMargin};
    case 15: return {turret_gunship_c, kMargin};
    case 18: return {curling_flier, kMargin};
    case 20: return {escort_upper, kMargin};
    case 21: return {escort_lower, kMargin};
    case 22: return {homing_gunner, kMargin};
    case 23: return {triple_shot_homer, kMargin};
    case 24: return {launched_drone, kMargin};
    case 26: return {stage6_midboss_second_form, kLargeMargin};
    case 29: return {launching_cruiser, kMargin};
    case 30: return {launched_triple_gunner, kMargin};
    case 31: return {orbiting_heavy, kLargeMargin};
    case 32: return {falling_wreck, kMargin};
    case 33: return {partner_wreck, kMargin};
    default: return stage_row(type, stage);
    }
}

// Ramming: an enemy at exactly full size that touches the ship's hit circle hurts it by a
// twentieth of its hit points, clamped to 5..10 plus its ram bonus; one with 100 hp or less
// breaks on the ship.
void ram_player(GameObject* e) {
    if (e->state != STATE_NEW && e->state != STATE_ACTIVE) return;
    if (e->scale != 100 || game.death_timer != 0 || game.invuln_timer != 0) return;
    const int32_t px_ = player.x + player.box1_dx * 1024;
    const int32_t py_ = player.y + player.box1_dy * 1024;
    if (!hit_test_body(e, px_, py_, player.box1_hw)) return;
    int32_t d = e->hp / 20;
    if (d < 5) {
        d = e->aux_y + 5;
    } else if (d > 10) {
        d = e->aux_y + 10;
    }
    damage_player(d, &player, &effect_list);
    if (e->hp <= 100) award_kill(&popup_list, e);
}

// The multiplier falls one step every 10 ticks while the enemy is out and fully grown.
void decay_multiplier(GameObject* e) {
    if (e->state == STATE_ACTIVE && e->scale >= 100 && e->delay <= 0 && e->ticks % 10 == 0 &&
        e->multiplier > 1)
        e->multiplier -= 1;
}

bool beyond_margin(const GameObject* e, int32_t m) {
    if (m >= kNoCullLimit) return false;
    const int32_t hw = game.half_width;
    const int32_t hh = game.half_height;
    // Compared in 64 bits: the margin row itself may be large.
    const int64_t lim_x = static_cast<int64_t>(m + hw) * 1024;
    const int64_t lim_y = static_cast<int64_t>(m + hh) * 1024;
    return e->x < -lim_x || e->x > lim_x || e->y < -lim_y || e->y > lim_y;
}

// Draw rotation: sprites are drawn facing left at angle 512.
double draw_rotation(int32_t angle) { return wrap_angle(angle - 512) * 0.006135; }

}  // namespace

bool enemy_has_behaviour(uint32_t type, int32_t stage) { return enemy_row(type, stage).behaviour != nullptr; }

int32_t enemy_offscreen_margin(uint32_t type, int32_t stage) { return enemy_row(type, stage).offscreen_margin; }

void update_enemies() {
    for (GameObject* e = enemy_list.head; e;) {
        // 1. behaviour
        const EnemyRow row = enemy_row(e->type, game.stage);
        if (row.behaviour) row.behaviour(e);
        // 2. forced dying once the boss is beaten or its time is up (no score)
        if ((e->state == STATE_NEW || e->state == STATE_ACTIVE) && (game.boss_phase == 0 || game.boss_time == 0)) {
            e->state = STATE_DYING;
            e->state_timer = 0;
        }
        // 3. removal is decided now: a record that rams or leaves below runs once more first
        const bool remove = e->state == STATE_DEAD;
        // 4. multiplier decay
        decay_multiplier(e);
        // 5. ramming
        ram_player(e);
        // 6. off screen, in any state
        if (beyond_margin(e, row.offscreen_margin)) {
            e->state = STATE_DEAD;
            e->state_timer = 0;
        }
        // 7. removal
        if (remove) {
            GameObject* succ = unlink_object(&enemy_list, e);
            free_object(e);
            e = succ;
        } else {
            e = e->next;
        }
    }
}

void draw_enemies() {
    const int32_t cam = game.camera_y;
    for (const GameObject* e = enemy_list.head; e; e = e->next) {
        if (e->state == STATE_DEAD || e->state == 5 || e->scale == 0) continue;
        for (int i = 0; i < 4; ++i) {
            if (e->layer_kind[i] <= 0) continue;
            const int sx = (e->x + e->layer_dx[i] + px(320)) / 1024;
            const int sy = (e->y + e->layer_dy[i] + (240 - cam) * 1024) / 1024;
            draw_image_rotated(sx, sy, 1.0, draw_rotation(e->layer_angle[i]),
                               frame(FT_ENEMY, e->layer_kind[i] * 16 + e->layer_frame[i] + 8));
        }
        const int sx = (e->x + px(320)) / 1024;
        const int sy = (e->y + (240 - cam) * 1024) / 1024;
        const int32_t pct = e->scale == 99 ? 100 : e->scale;
        draw_image_rotated(sx, sy, pct / 100.0, draw_rotation(e->angle),
                           frame(FT_ENEMY, static_cast<int>(e->type) * 16 + e->anim_frame));
    }
}
