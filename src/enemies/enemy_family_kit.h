// Small rules the enemy families share beyond the skeleton: speed steps counted in ticks,
// firing with a muzzle flash, explosions by row, and where a heading points.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemy_common.h"

namespace family {

constexpr int32_t kFromSpawner = -1;   // hp row value: keep what the spawner gave

constexpr EnemyExplosion kSmallBoom{40, 0, 2};
constexpr EnemyExplosion kBigBoom{70, 0, 4};
constexpr EnemyExplosion kSideBoom{70, 0, 2};
constexpr EnemyExplosion kSmallBlueBoom{40, 9, 2};
constexpr EnemyExplosion kBigBlueBoom{70, 9, 4};
constexpr EnemyExplosion kHugeBoom{100, 4, 6};
constexpr EnemyExplosion kHeavyBoom{100, 8, 6};
constexpr EnemyExplosion kFanTankBoom{100, 2, 6};

// "+1 per k": on frames where ticks, before this frame's advance, is a multiple of k.
inline bool per(const GameObject* e, int32_t k) { return e->ticks % k == 0; }
inline void speed_up(GameObject* e, int32_t step, int32_t cap) { e->speed = std::min(e->speed + step, cap); }
inline void slow_down(GameObject* e, int32_t step, int32_t floor) { e->speed = std::max(e->speed - step, floor); }

// Every enemy shot goes out with a muzzle flash.
inline void shoot(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type) {
    spawn_shot(angle, speed, &player, &enemy_shot_list, x, y, type, 0);
}
inline void shoot_free(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type) {
    spawn_shot_free(angle, speed, &enemy_shot_list, x, y, type, 0);
}
inline void shoot_aimed(const GameObject* e, int32_t speed, uint32_t type) {
    shoot(aim_at_player(e), speed, e->x, e->y, type);
}
// A shot along `angle` from a body-frame muzzle turned by the same angle.
inline void shoot_from_muzzle(const GameObject* e, int32_t angle, int32_t off_x, int32_t off_y, int32_t speed,
                              uint32_t type) {
    shoot(angle, speed, muzzle_x(e, angle, off_x, off_y), muzzle_y(e, angle, off_x, off_y), type);
}

inline void explode(int32_t x, int32_t y, const EnemyExplosion& boom) {
    spawn_explosion(&effect_list, x, y, boom.size, boom.kind, boom.sparks);
}
// An explosion somewhere on a large hull: b is drawn before a.
inline void explode_on_hull(const GameObject* e, const EnemyExplosion& boom) {
    const int32_t b = game_rand() % 64;
    const int32_t a = game_rand() % 128;
    explode(e->x + px(a - 64), e->y + px(b - 32), boom);
}

// True while the heading points toward the ship's height: down while above it, up below.
inline bool heading_toward_ship_height(const GameObject* e, int32_t heading) {
    const int32_t s = sin_table[wrap_angle(heading)];
    return (e->y < player.y && s > 0) || (e->y > player.y && s < 0);
}

// Clamps a value into lo..hi.
inline int32_t limit(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

}  // namespace family

// The portraits shown when the stage-6 gunship is done with (its wreck, or when it leaves).
void put_up_wreck_portraits();
