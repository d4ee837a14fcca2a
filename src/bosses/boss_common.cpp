/*
 * Shared steps that boss and part behaviours call on their own records: the delayed start,
 * movement, filling in from a setup row, the death sequence of a stage boss, riding on an owner
 * and letting go of an owner. Records are tied together by parent pointers across the boss,
 * boss-part and enemy lists. Before an owner is freed, retire_owner turns those pointers to a dead
 * copy, which reap_retired_owners drops once no record in the three lists points at it.
 */
#include "bosses/boss_common.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rng.h"
#include "core/rumble.h"
#include "core/spawn.h"
#include "enemy_shots/enemy_shots.h"
#include "core/sound.h"

namespace {

constexpr int32_t kFlashType = 2;
constexpr int32_t kFlashHeading = 256;
constexpr int32_t kDeathFlashFrame = 60;
constexpr int32_t kDeathLastFrame = 80;
constexpr int32_t kDeathBurstEvery = 20;
constexpr int32_t kSinkPerFrame = 512;          // half a pixel down a frame
constexpr int32_t kShotClearFrames = 20;

// Frozen copies of freed owners, kept while something still points at them.
std::vector<std::unique_ptr<GameObject>>& retired() {
    // Held by pointer so that a copy keeps its address when the vector grows or is compacted;
    // records point straight at it.
    static std::vector<std::unique_ptr<GameObject>> copies;
    return copies;
}

bool points_at(const ObjectList& list, const GameObject* owner) {
    for (const GameObject* r = list.head; r; r = r->next)
        if (r->parent == owner) return true;
    return false;
}

bool referenced(const GameObject* owner) {
    // These must be the same lists that retire_owner repoints, or a copy could be dropped while
    // still pointed at.
    return points_at(boss_list, owner) || points_at(boss_part_list, owner) || points_at(enemy_list, owner);
}

void repoint(ObjectList& list, const GameObject* from, GameObject* to) {
    for (GameObject* r = list.head; r; r = r->next)
        if (r->parent == from) r->parent = to;
}

}  // namespace

// ---- Records ----------------------------------------------------------------------------

bool boss_started(GameObject* b) {
    // The delay is lowered before the test: 0 starts on the first call, 3 on the fourth.
    // Afterwards state_timer must stay nonzero, or the countdown resumes.
    if (b->state_timer == 0) {
        b->delay -= 1;
        if (b->delay < 0) b->state_timer = 1;
    }
    return b->state_timer != 0;
}

void boss_tick(GameObject* b) { b->ticks = (b->ticks + 1) % 65535; }

void boss_move_along_heading(GameObject* b) {
    b->vx = b->speed * cos_table[wrap_angle(b->angle2)];
    b->vy = b->speed * sin_table[wrap_angle(b->angle2)];
    b->x += b->vx;
    b->y += b->vy;
}

void boss_speed_toward(GameObject* b, int32_t target) {
    if (b->speed < target) b->speed += 1;
    else if (b->speed > target) b->speed -= 1;
}

// Plain clamping without wrapping, so lo must not exceed hi.
int32_t clamp_angle(int32_t a, int32_t lo, int32_t hi) { return std::clamp(a, lo, hi); }

void boss_set_up(GameObject* b, const BossSetup& row) {
    b->state = STATE_ACTIVE;
    b->delay = 0;
    b->aux_x = 8;
    b->aux_y = 0;
    b->vx = 0;
    b->vy = 2048;
    b->anim_tick = b->anim_frame = 0;
    b->ticks = 0;
    b->state_timer = 0;
    for (int32_t& w : b->work) w = 0;
    b->angle = 512;
    b->hp = row.hp;
    b->score = row.hp;
    b->box1_hw = row.box1_hw;
    b->box1_hh = row.box1_hh;
    b->box1_dx = row.box1_dx;
    b->box1_dy = row.box1_dy;
    b->box2_hw = row.box2_hw;
    b->box2_hh = row.box2_hh;
    b->box2_dx = row.box2_dx;
    b->box2_dy = row.box2_dy;
    b->scale = row.scale;
    b->speed = row.speed;
}

// ---- The stage-boss template --------------------------------------------------------------

void stage_boss_arrives() { game.boss_phase = 9; }

void begin_form_change(GameObject* b) {
    b->scale = 98;
    b->layer_kind[0] = 0;
    b->anim_frame = 1;
    play_se(SE_BAKU5);
}

void boss_explosion_burst(int32_t cx, int32_t cy) {
    struct Blast { int32_t size; uint32_t type; int32_t sparks; };
    constexpr Blast kBurst[3] = {{100, 2, 6}, {70, 0, 4}, {40, 0, 2}};
    for (const Blast& blast : kBurst) {
        // y offset drawn before x: replays depend on the order
        const int32_t oy = game_rand() % 128 - 64;
        const int32_t ox = game_rand() % 128 - 64;
        spawn_explosion(&effect_list, cx + px(ox), cy + px(oy), blast.size, blast.type, blast.sparks);
    }
}

// Called once a frame with state_timer at 0 on entry. Bursts come at 1, 21, 41 and 61, the flash
// at 60; the 81st call sets off the last blasts, resets the timer and returns true. The caller
// must then leave this state, or the sequence begins again.
bool stage_boss_dying(GameObject* b, const BossDeathShape& shape) {
    b->y += kSinkPerFrame;
    b->state_timer += 1;
    game.shot_clear_timer = kShotClearFrames;
    game.boss_phase = 0;
    if (b->state_timer == kDeathFlashFrame) {
        for (int i = 0; i < shape.flashes; ++i)
            spawn_flash(kFlashHeading, &flash_list, b->x + px(shape.flash_dx[i]), b->y, kFlashType);
        play_se(SE_BAK3);
        rumble_for(RUMBLE_BOSS_DOWN);
    }
    if (b->state_timer > kDeathLastFrame) {
        for (int i = 0; i < shape.centres; ++i) {
            const int32_t cx = b->x + px(shape.centre_dx[i]);
            spawn_explosion(&effect_list, cx, b->y, 100, 2, 6);
            boss_explosion_burst(cx, b->y);
        }
        b->state_timer = 0;
        return true;
    }
    if (b->state_timer % kDeathBurstEvery == 1)
        for (int i = 0; i < shape.centres; ++i) boss_explosion_burst(b->x + px(shape.centre_dx[i]), b->y);
    return false;
}

// ---- Parts --------------------------------------------------------------------------------

void init_part(GameObject* p, int32_t c) {
    p->state = STATE_ACTIVE;
    p->hp = 20;
    p->delay = 0;
    p->box1_hw = p->box1_hh = 32;
    p->scale = c;
    p->score = 0;
    p->trail = 2;
    p->anim_tick = p->anim_frame = p->ticks = p->state_timer = 0;
    p->speed = 10;
    for (int32_t& w : p->work) w = 0;
}

void place_on_owner(GameObject* p) {
    const GameObject* o = p->parent;
    // Here vx and vy are the offset from the owner, not a velocity. Without an owner the part
    // stays where it is.
    if (!o) return;
    // the offset is given y first, in whole pixels
    p->x = rotate_x(o->angle, p->vy, p->vx, o->x);
    p->y = rotate_y(o->angle, p->vy, p->vx, o->y);
}

// Also true after the owner was retired, because its copy is marked dead.
bool owner_gone(const GameObject* rec) {
    const GameObject* o = rec->parent;
    return !o || o->state == STATE_DEAD || o->state == STATE_DYING || o->state == STATE_HIDDEN;
}

// ---- Freeing ------------------------------------------------------------------------------

void retire_owner(GameObject* rec) {
    // Done before the early return, so it also happens when no record has this one as parent. The
    // record must still be intact here.
    release_shot_owner(rec);
    if (!referenced(rec)) return;
    auto copy = std::make_unique<GameObject>(*rec);
    // The copy is in no list, so the links it inherited must not lead into the live one.
    copy->prev = copy->next = nullptr;
    // repoint walks only the lists, so a parent kept here could outlive its record.
    copy->parent = nullptr;
    copy->state = STATE_DEAD;
    repoint(boss_list, rec, copy.get());
    repoint(boss_part_list, rec, copy.get());
    repoint(enemy_list, rec, copy.get());
    retired().push_back(std::move(copy));
}

void reap_retired_owners() {
    auto& copies = retired();
    std::erase_if(copies, [](const std::unique_ptr<GameObject>& c) { return !referenced(c.get()); });
}

int retired_owner_count() { return static_cast<int>(retired().size()); }
