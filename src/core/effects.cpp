// Explosions, sparks and debris; kill scoring; the multiplier popups.
#include <algorithm>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/effect_rows.h"
#include "core/spawn.h"
#include "core/sound.h"

namespace {

// State 1 waits out `delay`; returns true once the effect has started.
bool effect_started(GameObject* e) {
    if (e->state != STATE_NEW) return true;
    e->delay -= 1;
    if (e->delay >= 0) return false;
    if (e->type == 2 || e->type == 4 || e->type == 8) play_se(SE_BAKU5);
    e->state = STATE_ACTIVE;
    return true;
}

void update_effect(GameObject* e) {
    if (!effect_started(e)) return;
    e->age = std::min(e->age + 1, 256);
    const int32_t a = wrap_angle(e->angle);
    e->vx = e->speed * cos_table[a];
    e->vy = e->speed * sin_table[a];
    e->x += e->vx;
    e->y += e->vy;
    e->ticks = (e->ticks + 1) % 65535;

    const EffectRow& row = effect_row(e->type);
    e->box1_hw = row.half_size;
    if (row.trail_kind >= 0 && e->ticks % 8 == 0) spawn_spark(&effect_list, e->x, e->y, row.trail_kind);

    e->anim_tick += 1;
    if (e->anim_tick > row.step) {
        e->anim_frame = (e->anim_frame + 1) % row.frames;
        e->anim_loops += 1;
        e->anim_tick = 0;
        if (e->speed > 2) e->speed -= 1;   // sparks slow down as they burn out
    }
    if (e->anim_loops > row.loop_limit) e->state = STATE_DEAD;   // the walk frees it
}

ScorePopup* add_popup(NodeList<ScorePopup>* list, int32_t x, int32_t y, int32_t value, int32_t big) {
    ScorePopup* p = new ScorePopup{};
    p->x = x;
    p->y = y;
    p->value = value;
    p->big = big;
    append_node(list, p);
    return p;
}

}  // namespace

void update_effects() { walk_list(&effect_list, update_effect); }

void award_kill(NodeList<ScorePopup>* popups, GameObject* rec) {
    play_se(SE_BAK2);
    rec->state = STATE_DYING;
    rec->state_timer = 0;
    // Once the stage boss fight begins, kills no longer score.
    if (game.boss_phase != 10) return;
    game.total_score += rec->score * rec->multiplier;
    if (rec->multiplier >= 2 && rec->score > 0) {
        add_popup(popups, rec->x, rec->y, rec->multiplier, rec->multiplier >= 12 ? 1 : 0);
    }
}

void explode_at_offset(GameObject* rec, ObjectList* effects) {
    spawn_explosion(effects, rec->x + rec->aux_x * kSubPixel, rec->y + rec->aux_y * kSubPixel, 40, 0, 2);
    play_se(SE_BAK2);
}

// A popup shows for 50 frames, then fades through two colours and goes at frame 61.
void update_popups() {
    for (ScorePopup* p = popup_list.head; p;) {
        p->count += 1;
        p->phase = p->count <= 50 ? 0 : p->count <= 55 ? 1 : 2;
        if (p->count >= 61) {
            ScorePopup* next = unlink_node(&popup_list, p);
            delete p;
            p = next;
        } else {
            p = p->next;
        }
    }
}

void draw_popups() {
    for (const ScorePopup* p = popup_list.head; p; p = p->next) {
        draw_popup_number(p->value, screen_x(p->x), screen_y(p->y), p->big, p->phase);
    }
}
