// Spawners, launchers and dropped objects: enemies whose main work is to put other objects
// into play (formations, partner pods, mines, bombs) and the things that fall.
#include <algorithm>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_common.h"
#include "enemies/enemy_family_kit.h"
#include "player/player.h"

using namespace family;

namespace {

// ==== Hovering launchers ======================================================================

enum HoverPhase : int32_t { HOVER = 0, BRAKE_TO_LEAVE = 1, LEAVE = 2 };

constexpr int32_t kStopTravel = px(160);   // a hover leg ends after this much travel
constexpr int32_t kStopFrames = 20;
constexpr int32_t kHoverMinSpeed = 12;
constexpr uint32_t kMineType = 7;          // boss-list mine

struct LauncherRow {
    EnemySetup setup;
    int32_t hover_brake_every;   // speed -1 every this many ticks while hovering
    int32_t leave_brake_every;   // speed -1 every this many ticks while braking to leave
    int32_t reposition_speed;    // speed after a stop, toward the new heading
    int32_t leave_after;         // ticks before it leaves on its own
};

//                                  hp   score box1 hw,hh,dx,dy  box2        scale speed delay
constexpr LauncherRow kLauncherA{{240, 240, 32, 32, 0, 0, 0, 0, 0, 0, 100, 40, 0}, 2, 4, 30, 300};
constexpr LauncherRow kFanTank{{600, 600, 48, 48, 0, 0, 0, 0, 0, 0, 100, 40, 0}, 5, 8, 20, 800};
constexpr EnemySetup kLauncherB{240, 240, 32, 32, 0, 0, 0, 0, 0, 0, 100, 30, 0};

// Pods in flight, the stage-6 hold and the music change before the boss all send them away.
bool launchers_called_off() { return game.music_change || game.pod_timer > 0 || game.script_hold > 0; }

// After a stop the launcher repositions around the ship in a three-step cycle.
int32_t pick_hover_heading(GameObject* e) {
    const int32_t a = wrap_angle(aim_at_player(e));
    const bool ship_left = player.x < e->x;
    const bool left_half = e->x < px(320);
    const int32_t step = e->work[3];
    e->work[3] = (step + 1) % 3;
    if (a >= 512) {   // the ship is above
        if (step == 0) return ship_left ? 640 : 896;
        if (step == 1) return left_half ? 896 : 640;
        return 768;
    }
    if (step == 0) return ship_left ? 384 : 128;
    if (step == 1) return left_half ? 128 : 384;
    return 256;
}

// Hover legs of 160 pixels, each ended by a 20-frame stop.
void hover(GameObject* e, const LauncherRow& row) {
    if (e->work[2] == 0) {
        if (per(e, row.hover_brake_every)) slow_down(e, 1, kHoverMinSpeed);
        e->work[1] += e->speed * cos_table[0];
        if (e->work[1] > kStopTravel) {
            e->work[1] = 0;
            e->speed = 0;
            e->work[2] = kStopFrames;
        }
        return;
    }
    const int32_t left = e->work[2];
    e->work[2] -= 1;
    if (left == 1 && e->speed == 0) {
        e->angle2 = pick_hover_heading(e);
        e->speed = row.reposition_speed;
    }
}

// The shared route of launcher A and the fan tank; it moves by the step it had on entry.
void hovering_route(GameObject* e, const LauncherRow& row) {
    const int32_t vx = e->speed * cos_table[e->angle2];
    const int32_t vy = e->speed * sin_table[e->angle2];
    if (e->work[0] == HOVER && (e->ticks > row.leave_after || launchers_called_off())) e->work[0] = BRAKE_TO_LEAVE;
    switch (e->work[0]) {
    case HOVER: hover(e, row); break;
    case BRAKE_TO_LEAVE:
        if (e->work[2] > 0) {
            e->work[2] -= 1;   // a running stop is sat out first
        } else if (per(e, row.leave_brake_every)) {
            e->speed -= 1;
            if (e->speed < 0) {
                e->speed = 0;
                e->work[0] = LEAVE;
                e->angle2 = 512;
            }
        }
        break;
    default:
        if (per(e, 4)) speed_up(e, 1, 40);
        break;
    }
    e->vx = vx;
    e->vy = vy;
    e->x += vx;
    e->y += vy;
    e->anim_frame = 0;
    enemy_tick(e);
}

void fire_twin_guns(const GameObject* e) {
    shoot_from_muzzle(e, 512, -35, -22, 32, 31);
    shoot_from_muzzle(e, 512, -35, 22, 32, 31);
}

void drop_mine(const GameObject* e) { spawn_boss(&boss_list, kMineType, e->x - px(30), e->y, 0); }

// ==== Spawners ================================================================================

constexpr EnemySetup kSpawner{kFromSpawner, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0};   // never hit, never rams

// Spawners keep their spawn angle in work[1] (the skeleton faces every body left).
void set_up_spawner(GameObject* e) {
    const int32_t a = e->angle;
    enemy_set_up(e, kSpawner, 512);
    e->work[1] = a;
}

// Spawners vanish without an explosion: two dying frames, then removed.
void vanish(GameObject* e) {
    e->state_timer += 1;
    if (e->state_timer > 1) e->state = STATE_DEAD;
}

void start_vanishing(GameObject* e) {
    e->state = STATE_DYING;
    e->state_timer = 0;
}

constexpr int32_t kStreamEvery = 8;   // frames between rounds of a stream spawner

// ==== Rear entries ============================================================================

enum RearPhase : int32_t { REAR_IN = 0, REAR_TURN = 1, REAR_DASH = 2 };

constexpr EnemySetup kRearBomber{kFromSpawner, 320, 15, 15, 13, -6, 0, 0, 0, 0, 100, 20, 30};
constexpr EnemySetup kRearGunner{kFromSpawner, 320, 14, 24, -9, 0, 0, 0, 0, 0, 100, 40, 30};
constexpr uint32_t kRearWarning = 9;   // marker kind of the warning at the left edge

// Rear entries do not come while a pod is flying; otherwise a warning shows where they enter.
bool set_up_rear_entry(GameObject* e, const EnemySetup& row) {
    if (game.pod_timer > 0) {
        e->state = STATE_DEAD;
        return false;
    }
    spawn_marker(-px(258), e->y + px(2), kRearWarning);
    enemy_set_up(e, row, 0);
    return true;
}

// ==== Falling things ==========================================================================

constexpr EnemySetup kThrownDebris{30, 30, 19, 19, 0, 0, 0, 0, 0, 0, 10, 0, 0};
constexpr EnemySetup kDroppedBomb{kFromSpawner, 120, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Wrecks hold scale 98: they can neither be shot nor ram.
constexpr EnemySetup kWreck{240, 240, 45, 12, 0, 0, 0, 0, 0, 0, 98, -16, 0};
constexpr EnemyExplosion kWreckBoom{0, 0, 0};

void fall(GameObject* e) {
    e->speed += 1;
    e->vy = e->speed * sin_table[64];
    e->y += e->vy;
}

}  // namespace

// The three portraits that come up when the stage-6 gunship is done with: by its wreck, or
// when it gives up and flies off.
void put_up_wreck_portraits() {
    spawn_marker(-px(100), -px(74), 2);
    spawn_marker(px(5), -px(74), 4);
    spawn_marker(-px(64), -px(103), 6);
}

// ==== Hovering launchers ======================================================================

void hovering_launcher_a(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kLauncherA.setup, e->angle); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        hovering_route(e, kLauncherA);
        if (e->work[0] == HOVER) {
            if (game.difficulty > EASY && e->ticks % fire_period(30) == 0) fire_twin_guns(e);
            // mines are dropped on every difficulty
            if (e->ticks % fire_period(240) > 40 && e->ticks % 8 == 0) drop_mine(e);
        }
        return;
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

void hovering_launcher_b(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: enemy_set_up(e, kLauncherB, e->angle); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == HOVER && launchers_called_off()) e->work[0] = BRAKE_TO_LEAVE;
        switch (e->work[0]) {
        case HOVER:   // no stops: it glides in and slows to hovering speed
            if (per(e, 2)) e->speed -= 1;
            if (e->speed < kHoverMinSpeed) {
                e->speed = kHoverMinSpeed;
                e->work[0] = BRAKE_TO_LEAVE;
            }
            break;
        case BRAKE_TO_LEAVE:
            if (per(e, 2)) e->speed -= 1;
            if (e->speed <= 0) {
                e->speed = 0;
                e->work[0] = LEAVE;
                e->angle2 = 512;
            }
            break;
        default:
            if (per(e, 2)) speed_up(e, 1, 40);
            break;
        }
        enemy_move_along(e, e->angle2);
        e->anim_frame = 0;
        enemy_tick(e);
        if (e->work[0] != LEAVE) {
            if (game.difficulty > EASY && e->ticks % fire_period(30) == 0) fire_twin_guns(e);
            if (e->ticks % fire_period(240) < 200 && e->ticks % 8 == 0) drop_mine(e);
        }
        return;
    case STATE_DYING: enemy_die(e, kBigBoom); return;
    default: return;
    }
}

void hovering_fan_tank(GameObject* e) {
    if (e->state == STATE_DEAD) return;
    game.spawn_gate[1] = 10;
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kFanTank.setup, e->angle);
        set_enemy_layer(e, 0, 14, 0, 512, 45, -4);
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        hovering_route(e, kFanTank);
        if (e->ticks % 3 == 0) e->layer_frame[0] ^= 1;
        if (e->work[0] == HOVER && e->ticks % fire_period(40) == 0) {
            // a fan from the upper and the lower gun in turn, six fans in every eleven beats
            if (e->work[6] >= 0 && e->work[6] <= 5) {
                const int32_t off_y = e->work[6] % 2 == 0 ? -36 : 36;
                const int32_t mx = muzzle_x(e, 512, -40, off_y);
                const int32_t my = muzzle_y(e, 512, -40, off_y);
                constexpr int32_t kAngles[5] = {448, 480, 512, 544, 576};
                constexpr int32_t kSpeeds[5] = {30, 31, 32, 31, 30};
                for (int i = 0; i < 5; ++i) shoot(kAngles[i], kSpeeds[i], mx, my, 2);
            }
            e->work[6] = (e->work[6] + 1) % 11;
        }
        return;
    case STATE_DYING: enemy_die(e, kFanTankBoom); return;
    default: return;
    }
}

// ==== Pod release marker ======================================================================

namespace {
// A partner's pod is offered only while that partner still has energy.
bool partner_alive(int32_t kind) { return kind >= 1 && kind <= 4 && game.partner_hp[kind] > 0; }

void release_pod(const GameObject* e, int32_t kind) {
    spawn_drifter(&pod_list, e->x, e->y, static_cast<uint32_t>(kind - 1));
}
}  // namespace

void pod_release_marker(GameObject* e) {
    if (e->state != STATE_NEW) return;
    e->state = STATE_DEAD;   // never seen: it only releases
    const int32_t a = e->angle;
    if (a >= 0 && a <= 3) {
        const int32_t kind = a + 1;
        if (kind != game.docked_partner && partner_alive(kind)) release_pod(e, kind);
    } else if (a == 100 || a == 102) {
        if (game.offer_next != 0 && partner_alive(game.offer_next)) release_pod(e, game.offer_next);
        if (a == 102) cycle_stock(10000);
    } else if (a == 101) {
        const int32_t kind = game.offer_after;
        if (kind != 0 && kind != game.offer_next && partner_alive(kind)) release_pod(e, kind);
        cycle_stock(0);   // the offer moves on whether a pod came or not
    }
}

// ==== Spawners ================================================================================

void formation_spawner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: set_up_spawner(e); return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        const int32_t a = e->work[1];
        if (a > 0) {   // a wedge of homing missiles
            spawn_enemy(&enemy_list, 13, e->x, e->y, a);
            spawn_enemy(&enemy_list, 13, e->x + px(80), e->y - px(150), a);
            spawn_enemy(&enemy_list, 13, e->x + px(80), e->y + px(150), a);
        } else {       // a wedge of swinging fliers
            spawn_enemy(&enemy_list, 10, e->x, e->y, a);
            spawn_enemy(&enemy_list, 10, e->x + px(40), e->y - px(120), a);
            spawn_enemy(&enemy_list, 10, e->x + px(40), e->y + px(120), a);
        }
        start_vanishing(e);
        return;
    }
    case STATE_DYING: vanish(e); return;
    default: return;
    }
}

void flier_stream_spawner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: set_up_spawner(e); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        enemy_tick(e);
        if (e->ticks % kStreamEvery == 0) {
            spawn_enemy(&enemy_list, 13, e->x, e->y, e->work[1]);
            e->work[2] += 1;
            if (e->work[2] >= 16) start_vanishing(e);
        }
        return;
    case STATE_DYING: vanish(e); return;
    default: return;
    }
}

void curler_stream_spawner(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: set_up_spawner(e); return;
    case STATE_ACTIVE: {
        if (!enemy_started(e)) return;
        enemy_tick(e);
        if (e->ticks % kStreamEvery != 0) return;
        const int32_t a = e->work[1];
        const bool lower = e->y >= 0;
        if (a == 0) {   // a fan of four curlers
            const int32_t first = lower ? 640 : 192;
            for (int i = 0; i < 4; ++i) spawn_enemy(&enemy_list, 18, e->x, e->y, first + 64 * i);
        } else if (a == 1) {   // a zigzag stream of single curlers
            const bool alt = e->work[3] != 0;
            const int32_t heading = lower ? (alt ? 640 : 672) : (alt ? 384 : 352);
            spawn_enemy(&enemy_list, 18, e->x, e->y, heading);
            e->work[3] = !alt;
        }
        e->work[2] += 1;
        if (e->work[2] >= (a == 0 ? 5 : 10)) start_vanishing(e);
        return;
    }
    case STATE_DYING: vanish(e); return;
    default: return;
    }
}

// ==== Thrown debris ===========================================================================

void thrown_debris(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t a = e->angle;
        enemy_set_up(e, kThrownDebris, 512);
        e->speed = a == 1 ? 40 + game_rand() % 40 : 60 + game_rand() % 100;   // upward speed
        e->work[1] = game_rand() % 80;                                        // sideways speed
        e->angle2 = game_rand() % 2 == 0 ? 512 : 0;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        e->scale = std::min(e->scale + 20, 100);   // it flies up out of the wagon
        e->speed -= 2;
        e->vx = cos_table[e->angle2] * e->work[1];
        e->vy = e->speed * sin_table[768];
        e->x += e->vx - 2 * game.scroll_speed;   // scrolls at twice the ground's speed
        e->y += e->vy;
        enemy_tick(e);
        enemy_cycle_frames(e, 3, 0, 3);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ==== Rear entries ============================================================================

void rear_bomber(GameObject* e) {
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW: set_up_rear_entry(e, kRearBomber); return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == REAR_IN) {
            if (per(e, 8)) slow_down(e, 1, 15);
            if (e->x > 0) e->work[0] = REAR_DASH;
        } else if (per(e, 4)) {
            speed_up(e, 1, 50);
        }
        enemy_move_along(e, e->angle2);
        enemy_tick(e);
        if (e->ticks % 3 == 0) e->anim_frame ^= 1;
        if (e->ticks % fire_period(48) == 0) spawn_enemy(&enemy_list, 19, e->x + px(15), e->y + px(5), 512);
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

void rear_gunner(GameObject* e) {
    e->multiplier = 1;
    switch (e->state) {
    case STATE_NEW:
        if (set_up_rear_entry(e, kRearGunner)) e->work[1] = (player.y - e->y) / 30720;   // drifts to the ship's row
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (e->work[0] == REAR_IN && e->x > px(80)) e->work[0] = REAR_TURN;
        if (e->work[0] == REAR_TURN && per(e, 2)) slow_down(e, 1, -40);   // stops, then backs off
        e->vx = e->speed * cos_table[0];
        e->vy = e->work[1] * sin_table[256];
        e->x += e->vx;
        e->y += e->vy;
        enemy_tick(e);
        if (e->ticks % 4 == 0) {
            if (e->work[0] == REAR_IN) e->anim_frame ^= 1;
            else e->anim_frame = e->anim_frame >= 6 ? 5 : e->anim_frame + 1;
        }
        if (e->speed >= -9 && e->speed <= 9 && e->anim_frame >= 5 && e->ticks % fire_period(12) == 0) {
            const int32_t up = e->y - px(10);
            const int32_t down = e->y + px(10);
            shoot_free(352, 30, e->x, up, 1);
            shoot_free(432, 30, e->x, up, 1);
            shoot_free(512, 30, e->x, up, 2);
            shoot_free(512, 30, e->x, down, 2);
            shoot_free(592, 30, e->x, down, 1);
            shoot_free(672, 30, e->x, down, 1);
        }
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ==== Dropped bomb ============================================================================

void dropped_bomb(GameObject* e) {
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kDroppedBomb, 512);
        e->angle = 0;   // tips over as it leaves the bay
        return;
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        e->scale = std::min(e->scale + 10, 100);
        e->angle = std::min(e->angle + 1, 128);
        if (e->scale == 100) {
            enemy_tick(e);
            if (e->ticks % 2 == 0) e->speed -= 1;
            e->x += 2 * cos_table[0];
            e->y += e->speed * sin_table[768];
        }
        return;
    case STATE_DYING: enemy_die(e, kSmallBoom); return;
    default: return;
    }
}

// ==== Wrecks ==================================================================================

void falling_wreck(GameObject* e) {
    switch (e->state) {
    case STATE_NEW:
        enemy_set_up(e, kWreck, 512);
        game.shot_clear_timer = 20;   // every enemy shot on the screen is cancelled
        return;
    case STATE_ACTIVE: {
        const bool starting = e->state_timer == 0;
        if (!enemy_started(e)) return;
        if (starting) put_up_wreck_portraits();
        fall(e);
        e->x -= game.scroll_speed;
        enemy_tick(e);
        enemy_cycle_frames(e, 4, 0, 3);
        return;
    }
    case STATE_DYING: enemy_die(e, kWreckBoom); return;
    default: return;
    }
}

void partner_wreck(GameObject* e) {
    switch (e->state) {
    case STATE_NEW: {
        const int32_t lost_kind = e->angle;   // the lost partner's kind minus one
        enemy_set_up(e, kWreck, 512);
        e->anim_frame = lost_kind;
        return;
    }
    case STATE_ACTIVE:
        if (!enemy_started(e)) return;
        if (game.stage_frame % 4 == 0) spawn_flash(512, &flash_list, e->x, e->y, 1);   // a smoke trail
        fall(e);
        e->x -= game.scroll_speed + 1024;
        enemy_tick(e);
        return;
    case STATE_DYING: enemy_die(e, kWreckBoom); return;
    default: return;
    }
}
