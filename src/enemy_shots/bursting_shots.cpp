// Carrier shots: they fly, stop or wait, then release other shots (rings, fans, fountains,
// beams) and vanish in the frame they release their load.
#include <cstdint>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/spawn.h"
#include "enemy_shots/shot_common.h"

namespace {

constexpr SoundEffect T = SE_TEKITAMA;

constexpr ShotSetup kSplittingMine{10, 10, 6, 16, 16, T, 0};
constexpr ShotSetup kTurningMine{12, 12, 10, 0, 0, T, 0};
constexpr ShotSetup kZigzagCarrier{4, 4, 8, 0, 0, T, 1};
constexpr ShotSetup kRisingMortar{5, 5, 6, 0, 0, T, 0};
constexpr ShotSetup kBrakingShell{4, 4, 8, 0, 0, T, 0};
constexpr ShotSetup kSpinningMine{6, 6, 8, 0, 0, T, 1};
constexpr ShotSetup kLobbedShell{3, 3, 6, 8, 8, T, 0};
constexpr ShotSetup kFanLauncher{5, 5, 10, 0, 0, SE_GUN, 0};
constexpr ShotSetup kTripleFirePod{4, 4, 8, 0, 0, T, 0};
constexpr ShotSetup kDelayedRefire{3, 3, 6, 8, 8, T, 0};

// The EASY swarm: a centre and eight points around it (pixels, body frame).
struct Offset {
    int32_t x, y;
};
constexpr Offset kSwarmRing[9] = {{0, 0}, {0, -25}, {0, 25}, {-25, 0}, {25, 0},
                                  {17, -17}, {-17, 17}, {17, 17}, {-17, -17}};
constexpr int32_t kSwarmRingSlowdown[3] = {0, 6, 12};
constexpr uint32_t kSwarmType = 29;
constexpr uint32_t kMineSideShotType = 32;
constexpr int32_t kMineSpreadStep = 32;
constexpr int32_t kMineSpreadDone = 10000;   // no more side shots

// On EASY the mine never flies: three rings of light shots spread along its line of fire.
void release_swarm(GameObject* s) {
    for (int32_t slow : kSwarmRingSlowdown) {
        for (const Offset& o : kSwarmRing) {
            const int32_t x = rotate_x(s->angle, o.y, o.x, s->x);
            const int32_t y = rotate_y(s->angle, o.y, o.x, s->y);
            spawn_shot_free_plain(s->angle, s->speed - slow, &enemy_shot_list, x, y, kSwarmType);
        }
    }
    s->state = STATE_DEAD;
}

// Released shots are fired through spawn_shot_free with a muzzle flash unless told.
void release(GameObject* s, int32_t angle, int32_t speed, uint32_t type, int no_flash = 0) {
    spawn_shot_free(angle, speed, &enemy_shot_list, s->x, s->y, type, no_flash);
}

}  // namespace

void splitting_mine(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[3] = s->speed;   // the side shots' speed starts from the scaled speed
        s->work[0] = 0;
        s->work[2] = 0;
        if (shot_set_up(s, kSplittingMine) && game.difficulty == EASY) release_swarm(s);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 4);
        if (s->work[0] < s->speed) s->work[0] += 1;
        if (s->ticks % 6 == 2 && s->work[2] < 256) {
            s->work[3] = s->work[3] - 2 < 4 ? 4 : s->work[3] - 2;
            spawn_shot(s->angle + s->work[2], s->work[3], &player, &enemy_shot_list, s->x, s->y, kMineSideShotType, 1);
            spawn_shot(s->angle - s->work[2], s->work[3], &player, &enemy_shot_list, s->x, s->y, kMineSideShotType, 1);
            s->work[2] += kMineSpreadStep;
            if (s->work[2] >= 256) s->work[2] = kMineSpreadDone;
        }
        shot_move_along(s, s->work[0], s->angle);
        break;
    default: break;
    }
}

// Turns level (to face left), stops, then fires a growing beam and is gone.
void turning_mine(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[1] = s->angle2 > 512 ? 1 : -1;
        s->work[2] = 0;
        shot_set_up(s, kTurningMine);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->work[1] == 1) {
            s->angle -= 3;
            if (s->angle <= 512) {
                s->angle = 512;
                s->work[1] = 0;
            }
        } else if (s->work[1] == -1) {
            s->angle += 3;
            if (s->angle >= 512) {
                s->angle = 512;
                s->work[1] = 0;
            }
        } else {
            s->work[2] += 1;
            if (s->work[2] >= 10) s->speed = 0;
            if (s->work[2] >= 30) {
                spawn_shot_free(512, 32, &enemy_shot_list, s->x, s->y, 42, 0);
                s->state = STATE_DEAD;
                break;
            }
        }
        if (s->speed != 0) {
            if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame >= 4 ? 1 : s->anim_frame + 1;
        } else if (s->ticks % 2 == 0) {
            s->anim_frame += 1;
            if (s->anim_frame > 7) s->anim_frame = 5;
        }
        shot_move_along(s, s->speed, s->angle);
        break;
    default: break;
    }
}

// Zigzags in steps of 9 frames (moving, standing, mirrored), then fires five shots, aimed
// at the ship when it was spawned with an odd angle.
void zigzag_carrier(GameObject* s) {
    constexpr int32_t kStepFrames = 9;
    constexpr int32_t kFinaleStep = 6;
    switch (s->state) {
    case STATE_NEW:
        s->work[3] = s->angle2 % 2;
        shot_set_up(s, kZigzagCarrier);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 4);
        s->work[0] += 1;
        if (s->work[0] % kStepFrames == 0 && s->work[1] < kFinaleStep) {
            s->work[1] += 1;
            if (s->work[1] == 2 || s->work[1] == 4) s->angle = wrap_angle(1024 - s->angle);
            if (s->work[1] == kFinaleStep) {
                const bool aimed = s->work[3] != 0;
                const int32_t a = aimed ? shot_aim(s) : 512;
                const int32_t first = aimed ? 28 : 30;
                for (int i = 0; i < 5; ++i) release(s, a, first - 2 * i, 1);
                s->state = STATE_DEAD;
                break;
            }
        }
        if (s->work[1] % 2 == 0) {
            shot_move_along(s, s->speed, s->angle);
        } else {
            s->vx = 0;
            s->vy = 0;
        }
        break;
    default: break;
    }
}

// Rises at a fixed speed and, once high above the centre, slows and bursts into a fountain.
void rising_mortar(GameObject* s) {
    constexpr int32_t kFountain[5] = {104, 102, 0, 2, 4};
    switch (s->state) {
    case STATE_NEW:
        s->speed = 18;
        shot_set_up(s, kRisingMortar);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 4);
        if (s->y < -px(200)) {
            s->speed -= 5;
            if (s->speed <= 0) {
                for (int32_t a : kFountain) release(s, a, 0, 24);
                s->state = STATE_DEAD;
                break;
            }
        }
        shot_move_along(s, s->speed, s->angle);
        break;
    default: break;
    }
}

void braking_shell(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 56;
        shot_set_up(s, kBrakingShell);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_a(s, 2);
        if (s->ticks > 18) s->work[0] = s->work[0] > 3 ? s->work[0] - 3 : 0;
        if (s->ticks > 40) {
            for (int k = 0; k < 8; ++k) release(s, s->angle + 128 * k, 16, 2, 1);
            s->state = STATE_DEAD;
            break;
        }
        shot_move_along(s, s->work[0], s->angle);
        break;
    default: break;
    }
}

// Crawls forward spinning; the boss's signal in the fourth script gate arms it, and 20
// frames later it bursts into two rings.
void spinning_mine(GameObject* s) {
    constexpr int32_t kCrawl = 8;
    constexpr int32_t kFuse = 20;
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 48;
        s->work[1] = 0;
        s->work[2] = 0;
        shot_set_up(s, kSpinningMine);
        break;
    case STATE_ACTIVE: {
        shot_tick(s);
        if (s->work[0] > kCrawl) {
            s->work[0] -= 4;
            if (s->work[0] < kCrawl) s->work[0] = kCrawl;
        } else {
            s->work[0] = kCrawl;   // also the crawl after the arming frame's stop
        }
        s->anim_frame = 1;
        s->angle = wrap_angle(s->angle + 4);
        if (s->work[1] == 0) {
            if (game.spawn_gate[3] > 0) {
                s->work[1] = 1;
                s->work[2] = kFuse;
                s->work[0] = 0;
            }
        } else {
            if (s->ticks % 4 > 1) s->anim_frame = 0;
            s->work[2] -= 1;
            if (s->work[2] <= 0) {
                for (int k = 0; k < 8; ++k) release(s, 128 * k, 16, 28);
                for (int k = 0; k < 8; ++k) release(s, 64 + 128 * k, 12, 28);
                s->state = STATE_DEAD;
                break;
            }
        }
        shot_move_along(s, s->work[0], s->angle2);
        break;
    }
    default: break;
    }
}

// Lobbed up and to the left; once its lift is spent it drifts to a stop and bursts.
void lobbed_shell(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 24;   // lift
        s->work[1] = 10;   // sideways speed
        s->work[2] = 0;
        s->angle2 = 512;
        shot_set_up(s, kLobbedShell);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->work[0] > 0) {
            if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame >= 4 ? 1 : s->anim_frame + 1;
            if (s->ticks % 2 == 0) s->work[0] -= 1;
            if (s->work[0] < 0) s->work[0] = 0;
        } else {
            if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame == 5 ? 6 : 5;
            if (s->work[1] > 0) s->work[1] -= 1;
            s->work[2] += 1;
            if (s->work[2] > 20) {
                for (int k = 0; k < 16; ++k) {
                    release(s, 64 * k, 25, 28);
                    release(s, 64 * k, 29, 28);
                }
                s->state = STATE_DEAD;
                break;
            }
        }
        s->vx = cos_table[512] * s->work[1];
        s->vy = s->work[0] * sin_table[768];
        shot_move_plain(s);
        break;
    default: break;
    }
}

// Flies out at its unscaled argument, stops, and releases a fan of nine side-steppers.
void fan_launcher(GameObject* s) {
    // 22 releases the plain dashers (38, 39), 24 the aiming ones (40, 41).
    const uint32_t up = s->type == 24 ? 40 : 38;
    const uint32_t down = up + 1;
    switch (s->state) {
    case STATE_NEW: {
        const int32_t a = wrap_angle(s->angle2);
        s->vx = s->work[3] * cos_table[a];
        s->vy = s->work[3] * sin_table[a];
        shot_set_up(s, kFanLauncher);
        break;
    }
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->anim_frame > 0) s->anim_frame = 3 - s->anim_frame;
        if (s->ticks >= 10) {
            s->vx = 0;
            s->vy = 0;
        }
        if (s->ticks >= 20) {
            for (int32_t k = 4; k >= 0; --k) release(s, s->angle2, s->work[3] + 12000 * k, up, 1);
            for (int32_t k = 1; k <= 4; ++k) release(s, s->angle2, s->work[3] + 12000 * k, down, 1);
            s->state = STATE_DEAD;
            break;
        }
        shot_move_plain(s);
        break;
    default: break;
    }
}

// Fires four volleys of four shots, sweeping the fan across; its spawn speed picks the side.
void triple_fire_pod(GameObject* s) {
    constexpr int32_t kVolleySpeeds[4] = {32, 30, 28, 28};
    switch (s->state) {
    case STATE_NEW:
        if (s->speed != 0) {
            s->work[4] = -128;
            s->work[1] = 40;
        } else {
            s->work[4] = 128;
            s->work[1] = -40;
        }
        shot_set_up(s, kTripleFirePod);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame >= 4 ? 1 : s->anim_frame + 1;
        if (s->ticks == 6 || s->ticks == 12 || s->ticks == 18 || s->ticks == 24) {
            for (int k = 0; k < 4; ++k)
                release(s, s->angle + s->work[4] + k * s->work[1], kVolleySpeeds[k], 2);
            if (s->ticks == 24) {
                s->state = STATE_DEAD;
                break;
            }
        }
        shot_move_along(s, 40, s->angle);
        break;
    default: break;
    }
}

// Drifts upright for 80 frames, then fires one aimed shot and is gone (also when refused).
void delayed_refire(GameObject* s) {
    constexpr int32_t kFuse = 80;
    s->angle = 256;
    switch (s->state) {
    case STATE_NEW:
        shot_tick(s);   // it counts from its first update
        shot_set_up(s, kDelayedRefire);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->ticks >= kFuse) {
            spawn_shot(shot_aim(s), 36, &player, &enemy_shot_list, s->x, s->y, 37, 0);
            s->state = STATE_DEAD;
            break;
        }
        shot_anim_a(s, 4);
        shot_move_plain(s);
        break;
    default: break;
    }
}
