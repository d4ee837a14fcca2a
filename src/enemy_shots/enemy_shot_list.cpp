// The enemy-shot list: every bullet, beam and mine of enemies and bosses. Each frame a shot
// runs its behaviour (or fades if cancelled), may be erased by the ship's charged shots and
// specials, hits the ship, and is removed when it has hit, lost its owner or left the screen.
#include "enemy_shots/enemy_shots.h"

#include <array>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "enemy_shots/shot_common.h"
#include "platform/media.h"
#include "player/player.h"

namespace {

using ShotBehaviour = void (*)(GameObject*);

constexpr int32_t kFadeFrame = 8;   // anim_frame 8..15: cancelled and fading out

// A stand-in for an owner that has been freed: its shots read state 0 and vanish.
GameObject dead_owner{};

// Types whose number means something different on each stage.
constexpr ShotBehaviour stage_behaviour(uint32_t type, int32_t stage) {
    switch (type) {
    case 15:
        switch (stage) {
        case 1: return wide_bar;
        case 3: return fast_accelerating_shot;
        case 4: return braking_shot_turning_left;
        case 5: return curving_shot;
        case 6: return turning_mine;
        default: return nullptr;
        }
    case 18:
        switch (stage) {
        case 2: return smoke_puff_hazard;
        case 3: return accelerating_large_shot;
        case 4: return growing_ball;
        case 5: return rising_mortar;
        case 6: return spinning_drifting_shot;
        default: return nullptr;
        }
    case 22:
        switch (stage) {
        case 2: return growing_beam_segment;
        case 3: return tossed_pellet;
        case 4: return large_beam_ball;
        case 5: return lobbed_shell;
        case 6: return fan_launcher;
        default: return nullptr;
        }
    case 24:
        switch (stage) {
        case 2: return homing_large_shot_with_smoke;
        case 3: return braking_reaiming_shot;
        case 4: return growing_shot;
        case 5: return fountain_pellet;
        case 6: return fan_launcher;
        default: return nullptr;
        }
    case 35:
        switch (stage) {
        case 1: return spinning_disc;
        case 3: return column_beam;
        case 4: return plain_light_shot;
        case 5: return returning_wheel;
        case 6: return triple_fire_pod;
        default: return nullptr;
        }
    case 36:
        switch (stage) {
        case 3: return waiting_homer;
        case 4: return plain_shot;
        case 5: return row_beam;
        case 6: return delayed_refire;
        default: return nullptr;
        }
    case 37:
        switch (stage) {
        case 4: return swerving_shot;
        case 6: return plain_shot;
        default: return nullptr;
        }
    default: return nullptr;
    }
}

constexpr ShotBehaviour shot_behaviour(uint32_t type, int32_t stage) {
    switch (type) {
    case 0: case 7: case 48: return accelerating_round_shot;
    case 1: case 44: return plain_shot_small;
    case 2: case 45: return plain_shot_medium;
    case 3: case 46: return plain_shot_large_upright;
    case 4: case 33: case 47: return braking_reaiming_shot;
    case 5: case 49: return plain_shot_heavy;
    case 6: return nullptr;   // never given a behaviour
    case 8: return splitting_mine;
    case 9: return tethered_beam_emitter;
    case 10: case 11: return beam_segment;
    case 12: return short_burst_shot;
    case 13: return pausing_reaimed_dart;
    case 14: return drifting_accelerating_shot;
    case 16: return homing_missile_with_smoke;
    case 17: return zigzag_carrier;
    case 19: return stop_and_go_dart;
    case 20: return braking_shell;
    case 21: return spinning_mine;
    case 23: return smoke_trail_puff;
    case 25: return accelerating_shot;
    case 26: case 27: return plain_shots;
    case 28: return plain_shot_upright;
    case 29: case 34: return accelerating_light_shot;
    case 30: case 31: return plain_light_shots;
    case 32: return plain_light_shot_upright;
    case 38: case 39: return side_step_then_dash;
    case 40: case 41: return side_step_aim_dash;
    case 42: return growing_horizontal_beam;
    case 43: return accelerating_shot_medium;
    case 50: return beam_flash;
    case 51: return row_marker;
    default: return stage_behaviour(type, stage);
    }
}

// The behaviours above as a table by stage and type, read once a shot a frame where the two
// switches would branch twice; types and stages beyond it ask the switches.
constexpr uint32_t kTabledTypes = 52;
constexpr int32_t kTabledStages = 8;
using BehaviourTable = std::array<std::array<ShotBehaviour, kTabledTypes>, kTabledStages>;

constexpr BehaviourTable tabulate_behaviours() {
    BehaviourTable t{};
    for (int32_t stage = 0; stage < kTabledStages; ++stage)
        for (uint32_t type = 0; type < kTabledTypes; ++type) t[stage][type] = shot_behaviour(type, stage);
    return t;
}
constexpr BehaviourTable kBehaviours = tabulate_behaviours();

ShotBehaviour behaviour_of(uint32_t type, int32_t stage) {
    if (type < kTabledTypes && stage >= 0 && stage < kTabledStages) return kBehaviours[stage][type];
    return shot_behaviour(type, stage);
}

// The emitter (9), its aiming line (10) and the boss-position flash (50) ride out every
// cancelling effect.
bool survives_cancelling(uint32_t type) { return type == 9 || type == 10 || type == 50; }

bool cancelling_effect_runs() {
    return game.shot_clear_timer > 0 || (game.bomb_timer > 0 && game.special_kind == PARTNER_THUNDER);
}

constexpr int kChargedShotRow = 44;
constexpr int kFirstSpecialRow = 76;
constexpr int kLastSpecialRow = 115;

// Shot-table rows that erase bullets: bursting rocket bombs and the drill special in flight,
// the needle blast and the bomb bursts, the drill charged shot and the low-energy punch.
bool row_erases_bullets(int row) {
    const int32_t st = shot_table.state[row];
    const int32_t ty = shot_table.type[row];
    return (st == 3 && ty == 14) || (st > 1 && ty == 16) || (st == 4 && (ty == 13 || ty == 15)) ||
           (st == 6 && (ty == 11 || ty == 18));
}

// The rows that erase bullets this frame, in the order they are tried: the charged shot, then
// the specials. Enemy shots never change the shot table, so the walk finds them once.
int erasing_rows[1 + kLastSpecialRow - kFirstSpecialRow + 1];
int erasing_row_count = 0;

void find_erasing_rows() {
    erasing_row_count = 0;
    if (row_erases_bullets(kChargedShotRow)) erasing_rows[erasing_row_count++] = kChargedShotRow;
    for (int row = kFirstSpecialRow; row <= kLastSpecialRow; ++row)
        if (row_erases_bullets(row)) erasing_rows[erasing_row_count++] = row;
}

void erase_by_player_weapons(GameObject* s) {
    for (int i = 0; i < erasing_row_count; ++i) {
        const int row = erasing_rows[i];
        if (hit_test_shot(s, shot_table.x[row], shot_table.y[row], shot_table.half_w[row], 1)) {
            s->anim_frame = kFadeFrame;
            return;
        }
    }
}

// The ship's hit point in whole pixels, taken as the walk begins: the ship does not move while the
// shots fly (no shot moves it, nor does a hit).
int32_t ship_hit_x, ship_hit_y;

void take_ship_hit_point() {
    ship_hit_x = (player.x + player.box1_dx * 1024) / kSubPixel;
    ship_hit_y = (player.y + player.box1_dy * 1024) / kSubPixel;
}

void hit_player(GameObject* s) {
    if (game.death_timer != 0 || game.invuln_timer != 0 || s->anim_frame >= kFadeFrame) return;
    if (!hit_test_shot_at_pixel(s, ship_hit_x, ship_hit_y, player.box1_hw, 0)) return;
    damage_player(s->hp, &player, &effect_list);
    if (s->layer_kind[0] == 0) s->state = STATE_DEAD;
}

bool owner_gone(const GameObject* s) {
    if (!s->parent) return false;
    const int32_t st = s->parent->state;
    return st == STATE_DEAD || st == STATE_DYING || st == 5;
}

// Shots fly 448 pixels either side of the centre and 128 past the top and bottom edges.
bool off_screen(const GameObject* s) {
    const int64_t sx = int64_t{s->x} + px(320);
    const int64_t sy = int64_t{s->y} + int64_t{240 - game.camera_y} * 1024;
    return sx < -px(128) || sx > px(768) || sy < -px(128) || sy > px(608);
}

void update_shot(GameObject* s, bool cancelling) {
    // 1. a cancelling effect turns every ordinary shot into a fading one
    if (cancelling && s->anim_frame < kFadeFrame && !survives_cancelling(s->type)) s->anim_frame = kFadeFrame;
    // 2. fade, or fly
    if (s->anim_frame >= kFadeFrame) {
        s->state = STATE_NEW;
        cancel_shot(s);
    } else {
        run_shot_behaviour(s, game.stage);
    }
    // 3. the muzzle flash burns down
    if (s->trail > 0) s->trail -= 1;
    if (s->state != STATE_ACTIVE) return;
    // 4. contact: the aiming line (10), the emitter (9) and the row marker (51) never touch
    if (s->type != 9 && s->type != 10 && s->type != 51 && s->anim_frame < kFadeFrame) {
        if (erasing_row_count > 0 && s->type != 50) erase_by_player_weapons(s);
        hit_player(s);
    }
    if (s->state == STATE_ACTIVE && s->anim_frame < kFadeFrame) {
        if (owner_gone(s) || off_screen(s)) s->state = STATE_DEAD;
    }
}

}  // namespace

bool shot_has_behaviour(uint32_t type, int32_t stage) { return behaviour_of(type, stage) != nullptr; }

void run_shot_behaviour(GameObject* s, int32_t stage) {
    if (ShotBehaviour b = behaviour_of(s->type, stage)) b(s);
}

void release_shot_owner(const GameObject* owner) {
    if (!owner) return;
    dead_owner.state = STATE_DEAD;
    dead_owner.x = owner->x;
    dead_owner.y = owner->y;
    dead_owner.angle = owner->angle;
    for (GameObject* s = enemy_shot_list.head; s; s = s->next)
        if (s->parent == owner) s->parent = &dead_owner;
}

void cancel_shot(GameObject* s) {
    s->box1_hw = 5;
    s->box1_hh = 5;
    s->hp = 0;
    s->state = STATE_ACTIVE;
    // The wide bar, the turning mine and the growing beam bar keep their rotated drawing.
    const bool rotated = (s->type == 15 && (game.stage == 1 || game.stage == 6)) || (s->type == 22 && game.stage == 2);
    s->scale = rotated ? 0 : 15;
    s->anim_loops = rotated ? 0 : 15;
    s->ticks = (s->ticks + 1) % 65535;
    if (s->ticks % 4 == 0) s->anim_frame += 1;
    if (s->anim_frame > 15) s->state = STATE_DEAD;
    s->x += s->vx;
    s->y += s->vy;
}

void update_enemy_shots() {
    find_erasing_rows();
    take_ship_hit_point();
    for (GameObject* s = enemy_shot_list.head; s;) {
        // A shot whose owner was freed under it (release_shot_owner) reads it as dead; the
        // effect test is made per shot, as shots fired this frame join the walk.
        update_shot(s, cancelling_effect_runs());
        if (s->state == STATE_DEAD) {
            GameObject* succ = unlink_object(&enemy_shot_list, s);
            free_object(s);
            s = succ;
        } else {
            s = s->next;
        }
    }
}

void draw_enemy_shots() {
    const int32_t cam = game.camera_y;
    for (const GameObject* s = enemy_shot_list.head; s; s = s->next) {
        const int sx = (s->x + px(320)) / 1024;
        const int sy = (s->y + (240 - cam) * 1024) / 1024;
        const int row = static_cast<int>(s->type) * 16;
        const double rot = s->angle * 0.006135;
        const double pct = s->work[6] == 0 ? 1.0 : s->work[6] / 100.0;
        if (s->anim_frame < kFadeFrame) {
            if (s->scale > 0)
                draw_image(sx - s->scale, sy - s->anim_loops, frame(FT_ENEMY_SHOT, row + s->anim_frame));
            else
                draw_image_rotated(sx, sy, pct, rot, frame(FT_ENEMY_SHOT, row + s->anim_frame));
        } else if (s->scale > 0) {
            // the common vanish animation sits in the sheet's first row
            draw_image(sx - s->scale, sy - s->anim_loops, frame(FT_ENEMY_SHOT, s->anim_frame));
        } else {
            draw_image_rotated(sx, sy, (16 - s->anim_frame) / 16.0 * pct, rot, frame(FT_ENEMY_SHOT, row + 1));
        }
        if (s->trail > 0) {
            const int fx = (s->aux_x + px(320)) / 1024;
            const int fy = (s->aux_y + (240 - cam) * 1024) / 1024;
            draw_image_rotated(fx, fy, 1.0, s->angle2 * 0.006135, frame(FT_ENEMY_SHOT, row));
        }
    }
}
