// Shots that fly straight: with their spawn velocity, building up speed along their angle,
// drifting with a growing sideways speed, or tossed on an arc.
#include <cstdint>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rng.h"
#include "enemy_shots/shot_common.h"

namespace {

enum Motion : int {
    PLAIN,          // the spawn velocity every frame
    UPRIGHT,        // plain, the sprite always standing
    ACCELERATING,   // from standstill along angle, by `step` a frame up to the scaled speed
    DRIFTING,       // growing speed along angle, the spawn argument as a constant fall
    SPIN_DRIFT,     // as DRIFTING from -30 along angle2, the sprite spinning
    SPINNING,       // plain, the sprite spinning by 128 a frame
};

enum Anim : int {
    ANIM_A,         // rule A(k)
    ANIM_B,         // rule B(k)
    CELLS_0_TO_3,   // 0..3, a step every 4 ticks
    CELLS_2_TO_3,   // 2..3, a step every 3 ticks
};

struct StraightShot {
    ShotSetup setup;
    Anim anim;
    int32_t k;
    Motion motion;
    int32_t step;
};

constexpr SoundEffect T = SE_TEKITAMA;

//                                   box    dmg draw    sound              anim  k  motion        step
constexpr StraightShot kAcceleratingRound{{3, 3, 8, 8, 8, T, 0}, ANIM_A, 4, ACCELERATING, 1};
constexpr StraightShot kPlainSmall{{3, 3, 8, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainMedium{{4, 4, 8, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainLargeUpright{{5, 5, 8, 8, 8, T, 0}, ANIM_A, 4, UPRIGHT, 0};
constexpr StraightShot kPlainHeavy{{5, 5, 10, 0, 0, SE_GUN, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kDrifting{{3, 3, 8, 8, 7, T, 0}, ANIM_A, 4, DRIFTING, 0};
constexpr StraightShot kFastAccelerating{{6, 6, 8, 8, 8, T, 0}, ANIM_B, 2, ACCELERATING, 2};
constexpr StraightShot kAcceleratingLarge{{14, 14, 10, 15, 15, T, 0}, CELLS_0_TO_3, 3, ACCELERATING, 3};
constexpr StraightShot kSpinningDrift{{3, 3, 8, 0, 0, T, 0}, ANIM_A, 4, SPIN_DRIFT, 0};
constexpr StraightShot kAccelerating{{3, 3, 6, 8, 8, T, 0}, ANIM_A, 4, ACCELERATING, 1};
constexpr StraightShot kPlainShots{{3, 3, 6, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainShots27{{4, 4, 6, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainUpright{{5, 5, 6, 8, 8, T, 0}, ANIM_A, 4, UPRIGHT, 0};
constexpr StraightShot kAcceleratingLight{{3, 3, 4, 8, 8, T, 0}, ANIM_A, 4, ACCELERATING, 1};
constexpr StraightShot kPlainLight30{{3, 3, 4, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainLight31{{4, 4, 4, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlainLightUpright{{5, 5, 4, 8, 8, T, 0}, ANIM_A, 4, UPRIGHT, 0};
constexpr StraightShot kSpinningDisc{{12, 12, 8, 0, 0, SE_TEKITAMA2, 0}, CELLS_2_TO_3, 3, SPINNING, 0};
constexpr StraightShot kPlainLight35{{3, 3, 6, 0, 0, T, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kPlain36{{5, 5, 6, 0, 0, T, 0}, ANIM_A, 2, PLAIN, 0};
constexpr StraightShot kPlain37{{4, 4, 6, 0, 0, SE_GUN, 0}, ANIM_A, 4, PLAIN, 0};
constexpr StraightShot kAcceleratingMedium{{6, 6, 8, 8, 8, T, 0}, ANIM_A, 4, ACCELERATING, 1};

void animate(GameObject* s, const StraightShot& row) {
    switch (row.anim) {
    case ANIM_A: shot_anim_a(s, row.k); break;
    case ANIM_B: shot_anim_b(s, row.k); break;
    case CELLS_0_TO_3:
        if (s->ticks % 4 == 0) s->anim_frame = (s->anim_frame + 1) % 4;
        break;
    case CELLS_2_TO_3:
        if (s->ticks % 3 == 0) s->anim_frame = s->anim_frame == 2 ? 3 : 2;
        break;
    }
}

void fly(GameObject* s, const StraightShot& row) {
    switch (row.motion) {
    case PLAIN: shot_move_plain(s); break;
    case UPRIGHT:
        s->angle = 256;
        shot_move_plain(s);
        break;
    case SPINNING:
        s->angle += 128;
        if (s->angle >= 1024) s->angle -= 1024;
        shot_move_plain(s);
        break;
    case ACCELERATING:
        // The current speed builds up from standstill to the scaled spawn speed.
        if (s->work[0] < s->speed) s->work[0] += row.step;
        shot_move_along(s, s->work[0], s->angle);
        break;
    case DRIFTING:
        if (s->ticks % 2 == 0) s->work[0] += 1;
        s->vx = s->work[0] * cos_table[wrap_angle(s->angle)];
        s->vy = s->work[3] * sin_table[256];   // the unscaled argument: a steady fall
        shot_move_plain(s);
        break;
    case SPIN_DRIFT:
        if (s->ticks % 2 == 0) s->work[0] += 1;
        s->vx = s->work[0] * cos_table[wrap_angle(s->angle2)];
        s->vy = s->work[3] * sin_table[256];
        s->angle += 64;
        if (s->angle >= 1024) s->angle -= 1024;
        shot_move_plain(s);
        break;
    }
}

void straight_shot(GameObject* s, const StraightShot& row) {
    switch (s->state) {
    case STATE_NEW:
        if (row.motion == UPRIGHT) s->angle = 256;
        if (row.motion == ACCELERATING || row.motion == DRIFTING) s->work[0] = 0;
        if (row.motion == SPIN_DRIFT) s->work[0] = -30;
        shot_set_up(s, row.setup);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        animate(s, row);
        fly(s, row);
        break;
    default: break;
    }
}

constexpr ShotSetup kTossedPellet{3, 3, 6, 8, 8, T, 0};
constexpr ShotSetup kFountainPellet{3, 3, 6, 8, 8, T, 0};

}  // namespace

void accelerating_round_shot(GameObject* s) { straight_shot(s, kAcceleratingRound); }
void plain_shot_small(GameObject* s) { straight_shot(s, kPlainSmall); }
void plain_shot_medium(GameObject* s) { straight_shot(s, kPlainMedium); }
void plain_shot_large_upright(GameObject* s) { straight_shot(s, kPlainLargeUpright); }
void plain_shot_heavy(GameObject* s) { straight_shot(s, kPlainHeavy); }
void drifting_accelerating_shot(GameObject* s) { straight_shot(s, kDrifting); }
void fast_accelerating_shot(GameObject* s) { straight_shot(s, kFastAccelerating); }
void accelerating_large_shot(GameObject* s) { straight_shot(s, kAcceleratingLarge); }
void spinning_drifting_shot(GameObject* s) { straight_shot(s, kSpinningDrift); }
void accelerating_shot(GameObject* s) { straight_shot(s, kAccelerating); }
void plain_shots(GameObject* s) { straight_shot(s, s->type == 27 ? kPlainShots27 : kPlainShots); }
void plain_shot_upright(GameObject* s) { straight_shot(s, kPlainUpright); }
void accelerating_light_shot(GameObject* s) { straight_shot(s, kAcceleratingLight); }
void plain_light_shots(GameObject* s) { straight_shot(s, s->type == 31 ? kPlainLight31 : kPlainLight30); }
void plain_light_shot_upright(GameObject* s) { straight_shot(s, kPlainLightUpright); }
void spinning_disc(GameObject* s) { straight_shot(s, kSpinningDisc); }
void plain_light_shot(GameObject* s) { straight_shot(s, kPlainLight35); }
void plain_shot(GameObject* s) { straight_shot(s, s->type == 37 ? kPlain37 : kPlain36); }
void accelerating_shot_medium(GameObject* s) { straight_shot(s, kAcceleratingMedium); }

// Tossed up with a random lift and sideways speed, then falling ever faster.
// work[0] holds the lift, work[1] the sideways speed.
void tossed_pellet(GameObject* s) {
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = (game_rand() % 100 + 60) / 2;   // drawn first: the lift, 30..79
        s->work[1] = game_rand() % 80;
        s->angle2 = 512;
        shot_set_up(s, kTossedPellet);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 4);
        s->work[0] -= 1;
        s->vx = cos_table[512] * s->work[1];
        s->vy = s->work[0] * sin_table[768];
        shot_move_plain(s);
        break;
    default: break;
    }
}

// A fountain pellet's spawn angle carries its speeds: the last digit r gives the sideways
// speed 10 r and the lift 20 - 2 r; angles from 100 up fall to the left.
void fountain_pellet(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: {
        const int32_t r = s->angle % 10;
        s->work[1] = 10 * r;
        s->work[0] = 20 - 2 * r;
        s->angle2 = s->angle < 100 ? 0 : 512;
        s->angle = 512;
        shot_set_up(s, kFountainPellet);
        break;
    }
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->ticks % 3 == 0) {
            shot_anim_b(s, 4);
            s->work[0] -= 1;
        }
        s->vx = cos_table[s->angle2] * s->work[1];
        s->vy = s->work[0] * sin_table[768];
        shot_move_plain(s);
        break;
    default: break;
    }
}
