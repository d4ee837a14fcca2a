// The boss list: the stage bosses, mid-bosses, large ships and what they release. Each frame
// every record runs its behaviour, the stage boss publishes its energy and place, the boss
// timer or the boss's fall ends whatever is still out, solid records ram the ship, and records
// whose owner is gone or that fly too far are removed.
#include "bosses/bosses.h"

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/media.h"
#include "player/player.h"

namespace {

using BossBehaviour = void (*)(GameObject*);

// One row of the dispatch: the behaviour of a (type, stage) pair and how far past the play area
// (pixels) it may go before it is dropped.
struct BossRow {
    BossBehaviour behaviour;   // null: the record stays as spawned
    int32_t margin;
};

constexpr int32_t kMargin = 120;
constexpr int32_t kWreckMargin = 160;
constexpr int32_t kStreakMargin = 240;
constexpr int32_t kWideMargin = 320;
constexpr int32_t kLongShipMargin = 500;     // the stage-5 mid-boss's bridge
constexpr int32_t kLongerShipMargin = 600;   // the stage-5 mid-boss enters far off screen
constexpr int32_t kBackdropMargin = 3200;
constexpr int32_t kNever = kBossNeverCulled;

constexpr uint32_t kStageBossType = 1;
constexpr uint32_t kTwiceOnWreckStages = 15;   // this wreck runs two steps a frame on stages 4 and 5

BossRow stage_boss_row(int32_t stage) {
    switch (stage) {
    case 1: return {stage1_boss, kNever};
    case 2: return {stage2_boss, kNever};
    case 3: return {stage3_boss, kNever};
    case 4: return {stage4_boss, kNever};
    case 5: return {stage5_boss, kNever};
    case 6: return {stage6_boss, kNever};
    default: return {nullptr, kMargin};
    }
}

BossRow boss_row(uint32_t type, int32_t stage) {
    switch (type) {
    case 1: return stage_boss_row(stage);
    case 2: return {stage == 2 ? interceptor : nullptr, kWideMargin};
    case 3: return {big_carrier, kMargin};
    case 4: return {weaver, kMargin};
    case 5:
        switch (stage) {
        case 1: return {midboss1, kWideMargin};
        case 2: return {midboss2, kWideMargin};
        case 3: return {midboss3, kWideMargin};
        case 4: return {midboss4, kWideMargin};
        case 5: return {midboss5, kLongerShipMargin};
        case 6: return {finale_director, kWideMargin};
        default: return {nullptr, kWideMargin};
        }
    case 6:
        switch (stage) {
        case 1: return {midboss1_b, kWideMargin};
        case 2: return {midboss2_b, kWideMargin};
        case 3: return {midboss3_b, kWideMargin};
        case 4: return {midboss4_b, kWideMargin};
        case 5: return {midboss5_b, kLongShipMargin};
        default: return {nullptr, kWideMargin};
        }
    case 7: return {mine, kMargin};
    case 8:
        switch (stage) {
        case 1: return {claw, kMargin};
        case 2: return {interceptor_b, kWideMargin};
        case 3: return {gunboat, kMargin};
        case 4: return {capsule_a, kMargin};
        default: return {nullptr, kMargin};
        }
    case 9:
        switch (stage) {
        case 1: return {seed_pod, kMargin};
        case 2: return {interceptor_c, kWideMargin};
        case 3: return {hatch_ship, kMargin};
        case 4: return {spreader, kMargin};
        case 5: return {dropper_a, kMargin};
        default: return {nullptr, kMargin};
        }
    case 10:
        switch (stage) {
        case 2: return {barge, kMargin};
        case 3: return {capsule_b, kMargin};
        case 5: return {capsule_c, kWideMargin};
        default: return {nullptr, kMargin};
        }
    case 11:
        switch (stage) {
        case 2: return {homing_pod, kMargin};
        case 4: return {capsule_d, kWideMargin};
        case 5: return {capsule_e, kWideMargin};
        default: return {nullptr, kMargin};
        }
    case 12: return {escape_craft, kMargin};
    case 13:
        switch (stage) {
        case 3: return {dropper_b, kMargin};
        case 4: return {tanker4, kWideMargin};
        case 5: return {tanker5, kWideMargin};
        default: return {nullptr, kMargin};
        }
    case 14:
        switch (stage) {
        case 3: return {dropper_c, kWreckMargin};
        case 4: case 5: return {falling_wreck_l, kWreckMargin};
        default: return {nullptr, kWreckMargin};
        }
    case 15: return {falling_wreck_r, kWreckMargin};
    case 16:
        switch (stage) {
        case 4: return {tanker_turret4, kWideMargin};
        case 5: return {tanker_turret5, kWideMargin};
        case 6: return {falling_debris, kMargin};
        default: return {nullptr, kMargin};
        }
    case 17:
        switch (stage) {
        case 4: return {cruiser, kWreckMargin};
        case 5: return {boss5_turret, kNever};
        case 6: return {missile_streak, kStreakMargin};
        default: return {nullptr, kMargin};
        }
    case 18: return {capsule_f, kMargin};
    case 19:
        switch (stage) {
        case 3: return {drifter, kMargin};
        case 6: return {finale_actor_a, kMargin};
        default: return {nullptr, kMargin};
        }
    case 20:
        switch (stage) {
        case 3: return {drifter_director, kMargin};
        case 6: return {finale_actor_b, kMargin};
        default: return {nullptr, kMargin};
        }
    case 21: return {finale_actor_b, kMargin};
    case 22: return {finale_actor_c, kMargin};
    case 23: return {finale_actor_d, kMargin};
    case 24: return {finale_actor_e, kMargin};
    case 25: return {finale_actor_f, kMargin};
    case 26: return {ally_ship, kWideMargin};
    case 27: case 28: case 29: case 30: return {backdrop, kBackdropMargin};
    default: return {nullptr, kMargin};
    }
}

// The fight is over (the boss fell or its time ran out): whatever is still out goes down.
void end_with_the_fight(GameObject* b) {
    if ((b->state == STATE_NEW || b->state == STATE_ACTIVE) && (game.boss_phase == 0 || game.boss_time == 0)) {
        b->state = STATE_DYING;
        b->state_timer = 0;
    }
}

// The multiplier falls one step every 10 ticks while the record is out and shootable.
void decay_multiplier(GameObject* b) {
    if (b->state == STATE_ACTIVE && b->scale >= 99 && b->delay <= 0 && b->ticks % 10 == 0 && b->multiplier > 1)
        b->multiplier -= 1;
}

// Ramming: a solid record touching the ship hurts it by a twentieth of its hit points, 5..10
// plus its ram bonus; a weak one (100 hp or less) breaks on the ship.
void ram_player(GameObject* b) {
    if (b->state != STATE_NEW && b->state != STATE_ACTIVE) return;
    if (b->scale != 100 || game.death_timer != 0 || game.invuln_timer != 0) return;
    const int32_t sx = player.x + player.box1_dx * 1024;
    const int32_t sy = player.y + player.box1_dy * 1024;
    if (!hit_test_body(b, sx, sy, player.box1_hw)) return;
    int32_t d = b->hp / 20;
    if (d < 5) {
        d = b->aux_y + 5;
    } else if (d > 10) {
        d = b->aux_y + 10;
    }
    damage_player(d, &player, &effect_list);
    if (b->hp <= 100) award_kill(&popup_list, b);
}

// Something hanging on an owner ends with it.
void follow_owner_out(GameObject* b) {
    if (b->parent && (b->parent->state == STATE_DEAD || b->parent->state == STATE_DYING ||
                      b->parent->state == STATE_HIDDEN))
        b->state = STATE_DEAD;
}

bool beyond_margin(const GameObject* b, int32_t margin) {
    if (margin >= kBossNeverCulled) return false;
    const int64_t lim_x = static_cast<int64_t>(margin + game.half_width) * 1024;
    const int64_t lim_y = static_cast<int64_t>(margin + game.half_height) * 1024;
    return b->x < -lim_x || b->x > lim_x || b->y < -lim_y || b->y > lim_y;
}

// Sprites are drawn facing left at angle 512.
double draw_rotation(int32_t angle) { return wrap_angle(angle - 512) * 0.006135923151542559; }

void draw_layers(const GameObject* b) {
    for (int i = 0; i < 4; ++i) {
        if (b->layer_kind[i] <= 0) continue;
        draw_image_rotated(screen_x(b->x + b->layer_dx[i]), screen_y(b->y + b->layer_dy[i]), 1.0,
                           draw_rotation(b->layer_angle[i]),
                           frame(FT_BOSS, b->layer_kind[i] * 16 + 8 + b->layer_frame[i]));
    }
}

void draw_body(const GameObject* b) {
    const double size = b->scale >= 98 ? 1.0 : b->scale / 100.0;
    draw_image_rotated(screen_x(b->x), screen_y(b->y), size, draw_rotation(b->angle),
                       frame(FT_BOSS, static_cast<int>(b->type) * 16 + b->anim_frame));
}

}  // namespace

void run_boss_behaviour(GameObject* b, int32_t stage) {
    const BossRow row = boss_row(b->type, stage);
    if (!row.behaviour) return;
    row.behaviour(b);
    if (b->type == kTwiceOnWreckStages && (stage == 4 || stage == 5)) row.behaviour(b);
}

int32_t boss_margin(uint32_t type, int32_t stage) { return boss_row(type, stage).margin; }

void update_boss_list() {
    reap_retired_owners();
    game.boss1_x = -614400;   // 600 pixels left of centre while no stage-1 boss is out
    for (GameObject* b = boss_list.head; b;) {
        // 1. behaviour
        run_boss_behaviour(b, game.stage);
        // 2. the stage boss publishes its energy (and on stage 1 its place, for the scenery)
        if (b->type == kStageBossType) {
            game.boss_hp = b->hp;
            if (game.stage == 1) game.boss1_x = b->x;
        }
        // 3. time-out, or the boss has fallen
        end_with_the_fight(b);
        // 4. removal is decided now: a record ended below runs once more first
        const bool remove = b->state == STATE_DEAD;
        // 5. multiplier
        decay_multiplier(b);
        // 6. ramming
        ram_player(b);
        // 7. owner gone
        follow_owner_out(b);
        // 8. off the play area
        if (beyond_margin(b, boss_margin(b->type, game.stage))) {
            b->state = STATE_DEAD;
            b->state_timer = 0;
        }
        // 9. removal
        if (remove) {
            retire_owner(b);
            GameObject* succ = unlink_object(&boss_list, b);
            free_object(b);
            b = succ;
        } else {
            b = b->next;
        }
    }
}

void draw_bosses() {
    for (const GameObject* b = boss_list.head; b; b = b->next) {
        if (b->state == STATE_DEAD || b->state == STATE_HIDDEN || b->scale == 0) continue;
        const bool layers = b->state == STATE_NEW || b->state == STATE_ACTIVE;
        const bool under = b->type == 6 || b->type == 8;   // these carry their layers beneath
        if (layers && under) draw_layers(b);
        draw_body(b);
        if (layers && !under) draw_layers(b);
    }
}
