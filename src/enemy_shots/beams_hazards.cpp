// Shots that are not bullets: the tethered beam emitter with its aiming line and beam, bars
// and balls that grow after they are fired, beams that follow a position a boss publishes in
// the script gates, and smoke puffs left behind by missiles.
#include <cstdint>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/spawn.h"
#include "enemy_shots/shot_common.h"
#include "core/sound.h"

namespace {

constexpr SoundEffect T = SE_TEKITAMA;

constexpr ShotSetup kEmitter{6, 6, 8, 0, 0, SE_NONE, 0};
constexpr ShotSetup kAimingLine{5, 5, 8, 0, 0, SE_NONE, 0};   // never applied: never hit-tested
constexpr ShotSetup kBeam{5, 5, 10, 0, 0, SE_NONE, 0};
constexpr ShotSetup kWideBar{40, 4, 10, 23, 8, T, 0};
constexpr ShotSetup kSmokePuff{14, 14, 10, 15, 15, SE_NONE, 1};
constexpr ShotSetup kSmokeTrail{3, 3, 8, 9, 9, SE_NONE, 1};
constexpr ShotSetup kLargeBeamBall{30, 30, 10, 0, 0, SE_BOSS_LASER, 1};
constexpr ShotSetup kColumnBeam{30, 30, 10, 0, 0, SE_BOSS_LASER, 1};
constexpr ShotSetup kRowBeam{30, 30, 10, 0, 0, SE_BOSS_LASER, 1};
constexpr ShotSetup kRowMarker{30, 30, 0, 0, 0, SE_NONE, 1};

// Growing members: base half sizes scaled by work[6] percent, recomputed every update.
struct GrowingShot {
    ShotSetup setup;
    int32_t base_w, base_h;
    int32_t start, step, cap;   // work[6] in percent
};
constexpr GrowingShot kGrowingBall{{2, 2, 8, 0, 0, T, 0}, 20, 20, 10, 10, 100};
constexpr GrowingShot kGrowingShot{{1, 1, 8, 0, 0, T, 0}, 10, 10, 10, 10, 100};
constexpr GrowingShot kGrowingBar{{1, 12, 10, 0, 0, SE_TEKITAMA2, 1}, 8, 64, 20, 4, 150};
constexpr GrowingShot kGrowingBeam{{9, 0, 10, 0, 0, SE_TEKITAMA2, 1}, 92, 7, 10, 4, 100};
constexpr GrowingShot kBeamFlash{{0, 0, 10, 0, 0, SE_NONE, 1}, 40, 40, 0, 0, 0};

constexpr int32_t kEmitterLineFrames = 40;    // the harmless aiming line
constexpr int32_t kEmitterLastBeam = 59;
constexpr int32_t kEmitterEnd = 60;
constexpr int32_t kBeamSpeed = 180;

void grow(GameObject* s, const GrowingShot& g, int32_t cap) {
    s->work[6] = s->work[6] == 0 ? g.start : s->work[6] + g.step;
    if (s->work[6] > cap) s->work[6] = cap;
}

void size_box(GameObject* s, const GrowingShot& g) {
    s->box1_hw = g.base_w * s->work[6] / 100;
    s->box1_hh = g.base_h * s->work[6] / 100;
}

bool owner_gone(const GameObject* s) {
    const int32_t st = s->parent->state;
    return st == STATE_DEAD || st == STATE_DYING || st == 5;
}

// Plain-moving members that only set up, animate and drift.
void plain_member(GameObject* s, const ShotSetup& row) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, row); break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_move_plain(s);
        break;
    default: break;
    }
}

}  // namespace

// Rides on its boss at a fixed offset: draws a harmless aiming line for 40 frames, rings the
// laser, then fires the damaging beam along the same line for 19 frames.
void tethered_beam_emitter(GameObject* s) {
    if (s->parent) {
        const GameObject* p = s->parent;
        s->x = rotate_x(p->angle, s->work[5], s->work[4], p->x);
        s->y = rotate_y(p->angle, s->work[5], s->work[4], p->y);
        if (owner_gone(s)) s->state = STATE_DEAD;
    }
    switch (s->state) {
    case STATE_NEW:
        s->work[0] = 0;
        shot_set_up(s, kEmitter);
        s->anim_frame = 0;
        break;
    case STATE_ACTIVE:
        s->anim_frame = (s->anim_frame + 1) % 4;
        shot_tick(s);
        if (s->ticks < kEmitterLineFrames) {
            spawn_shot_free(s->angle, kBeamSpeed, &enemy_shot_list, s->x, s->y, 10, 1);
        } else if (s->ticks == kEmitterLineFrames) {
            play_se(SE_LASER);
        } else if (s->ticks <= kEmitterLastBeam) {
            spawn_shot_free(s->angle, kBeamSpeed, &enemy_shot_list, s->x, s->y, 11, 1);
        } else if (s->ticks >= kEmitterEnd) {
            s->state = STATE_DEAD;
        }
        break;
    default: break;
    }
}

void beam_segment(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, s->type == 10 ? kAimingLine : kBeam); break;
    case STATE_ACTIVE:
        shot_tick(s);
        s->anim_frame = game.stage_frame % 2;
        shot_move_plain(s);
        break;
    default: break;
    }
}

void wide_bar(GameObject* s) {
    plain_member(s, kWideBar);
    if (s->anim_frame < 8) s->anim_frame = 0;
}

void large_beam_ball(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kLargeBeamBall); break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 3);
        shot_move_plain(s);
        break;
    default: break;
    }
}

// Smoke left behind by missiles: it hurts while it hangs in the air, then clears.
void smoke_puff_hazard(GameObject* s) {
    plain_member(s, kSmokePuff);
    if (s->state != STATE_ACTIVE) return;
    s->anim_frame = s->ticks / 3 > 5 ? 5 : s->ticks / 3;
    if (s->ticks > 8) s->state = STATE_DEAD;
}

void smoke_trail_puff(GameObject* s) {
    plain_member(s, kSmokeTrail);
    if (s->state != STATE_ACTIVE) return;
    s->anim_frame = s->ticks / 3 > 5 ? 5 : s->ticks / 3;
    if (s->ticks > 17) s->state = STATE_DEAD;
}

namespace {
// The growing ball and shot: they start fast and slow to their scaled speed while they grow.
void growing_round(GameObject* s, const GrowingShot& g, int32_t start_speed) {
    grow(s, g, g.cap);
    switch (s->state) {
    case STATE_NEW:
        s->angle = 512;   // drawn facing left; it flies along its spawn angle, angle2
        s->work[0] = start_speed;
        shot_set_up(s, g.setup);
        s->anim_frame = 1;
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        if (s->work[0] > s->speed) s->work[0] -= 4;
        s->anim_frame = 1;
        shot_move_along(s, s->work[0], s->angle2);
        break;
    default: break;
    }
    size_box(s, g);
}
}  // namespace

void growing_ball(GameObject* s) { growing_round(s, kGrowingBall, 80); }
void growing_shot(GameObject* s) { growing_round(s, kGrowingShot, s->work[3]); }

// A beam bar that grows tall as it flies left; its spawn angle picks how tall.
void growing_beam_segment(GameObject* s) {
    if (s->state == STATE_NEW) s->work[2] = s->angle2;
    int32_t cap = 150;
    switch (s->work[2]) {
    case 1: cap = 75; break;
    case 2: cap = 100; break;
    case 3: cap = 125; break;
    default: break;
    }
    grow(s, kGrowingBar, cap);
    switch (s->state) {
    case STATE_NEW:
        s->angle = 512;
        s->vx = s->speed * cos_table[512];
        s->vy = s->speed * sin_table[512];
        shot_set_up(s, kGrowingBar.setup);
        s->anim_frame = 1;
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        s->anim_frame = 1;
        shot_move_along(s, s->speed, 512);
        break;
    default: break;
    }
    size_box(s, kGrowingBar);
    if (s->box1_hw > 3) s->box1_hw = 3;   // never wider than 3 pixels
}

void growing_horizontal_beam(GameObject* s) {
    grow(s, kGrowingBeam, kGrowingBeam.cap);
    switch (s->state) {
    case STATE_NEW:
        s->angle = 512;
        shot_set_up(s, kGrowingBeam.setup);
        break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 4);
        shot_move_along(s, s->speed, 512);
        break;
    default: break;
    }
    size_box(s, kGrowingBeam);
}

// Follows the boss's published x (entry 0 of the gates), falling at its own speed.
void column_beam(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kColumnBeam); break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 3);
        s->x = game.spawn_gate[0] - 11 * 1024;
        s->y += s->vy;
        break;
    default: break;
    }
}

// Follows the boss's published y (entry 2 of the gates), flying at its own speed.
void row_beam(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kRowBeam); break;
    case STATE_ACTIVE:
        shot_tick(s);
        shot_anim_b(s, 3);
        s->x += s->vx;
        s->y = game.spawn_gate[2];
        break;
    default: break;
    }
}

// A three-frame flash pinned to the boss position; its spawn angle is its size in percent and
// its argument an x offset in pixels.
void beam_flash(GameObject* s) {
    s->work[6] = s->angle2;
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kBeamFlash.setup); break;
    case STATE_ACTIVE:
        shot_tick(s);
        s->x = game.spawn_gate[0] - s->work[3] * 1024;
        s->y = game.spawn_gate[1];
        s->anim_frame = 0;
        if (s->ticks > 2) s->state = STATE_DEAD;
        break;
    default: break;
    }
    size_box(s, kBeamFlash);
}

// A harmless marker riding on the row the boss publishes.
void row_marker(GameObject* s) {
    switch (s->state) {
    case STATE_NEW: shot_set_up(s, kRowMarker); break;
    case STATE_ACTIVE:
        shot_tick(s);
        s->x += s->vx;
        s->y = game.spawn_gate[2];
        s->anim_frame = 1 + game.stage_frame % 2;
        break;
    default: break;
    }
}
