// State checksum: FNV-1a over every value that decides the game's future.
#include "stage/state_checksum.h"

#include <array>
#include <cstddef>

#include "core/checksum.h"
#include "core/game_session.h"
#include "core/game_object.h"
#include "core/rng.h"
#include "player/player.h"

namespace {

template <typename T, int N>
uint32_t add_array(uint32_t h, const T (&a)[N]) {
    for (int i = 0; i < N; ++i) h = fnv_add(h, a[i]);
    return h;
}

template <typename T, std::size_t N>
uint32_t add_array(uint32_t h, const std::array<T, N>& a) {
    for (const T& v : a) h = fnv_add(h, v);
    return h;
}

uint32_t add_session(uint32_t h) {
    const GameSession& g = game;
    // game flow
    h = fnv_add(h, g.difficulty);
    h = fnv_add(h, g.stage);
    // play_mode only says where the input comes from: a replay must hash like the play it
    // recorded, so it stays out.
    h = fnv_add(h, g.total_score);
    // The records (best scores, stages reached) come from the files in the working folder and
    // never steer a play, so they stay out: the same play hashes alike wherever it runs.
    // The stage-select menu's choices are in neither a replay nor its sum: a stage-select play
    // takes its rank and partner from them at its start, and the hashed rank and partner follow.
    h = fnv_add(h, g.rank);
    h = fnv_add(h, g.result);
    h = fnv_add(h, g.stage_over);
    h = fnv_add(h, g.quit_requested);
    h = fnv_add(h, g.escape_flag);
    h = fnv_add(h, g.window_closed);
    h = fnv_add(h, g.replay_pos);
    h = fnv_add(h, g.boss_phase);
    h = fnv_add(h, g.no_shots);
    h = fnv_add(h, g.music_change);
    // The frame's input byte as the replay holds it: live play keeps the device's wider value
    // and a replay widens a signed byte, but both act on the same low eight bits.
    h = fnv_add(h, static_cast<uint8_t>(g.input));
    // The sound setting comes from the player's folder and never steers a play: left out too.
    h = fnv_add(h, g.half_width);
    h = fnv_add(h, g.half_height);
    h = fnv_add(h, g.camera_y);
    h = fnv_add(h, g.invulnerable_cheat);
    // A trainer play is a mode of its own; a normal play hashes as it did before the trainer.
    if (g.trainer) {
        h = fnv_add(h, g.trainer);
        h = fnv_add(h, g.trainer_hits);
    }
    h = fnv_add(h, 0);   // where a pause flag once was: kept, so checksums stay as recorded
    // The title's menu position stays where the player left it through a play it started and
    // never steers one: left out, so a replay saved from the title verifies from a bare start.
    // The talk counters are game-wide (they choose dialogue lines between stages, never a rule
    // of play) and carry over from earlier plays of the run: left out for the same reason.
    // math
    h = fnv_add(h, g.nearest_shot_distance);
    // player
    h = fnv_add(h, g.docked_partner);
    h = add_array(h, g.partner_hp);
    h = fnv_add(h, g.offer_next);
    h = fnv_add(h, g.offer_after);
    h = fnv_add(h, g.lost_partner);
    h = fnv_add(h, g.special_ready);
    h = fnv_add(h, g.invuln_timer);
    h = fnv_add(h, g.death_timer);
    h = fnv_add(h, g.dock_timer);
    h = fnv_add(h, g.freeze_timer);
    h = fnv_add(h, g.stage_frame);
    h = fnv_add(h, g.previous_partner);
    h = add_array(h, g.fire_cooldown);
    h = fnv_add(h, g.charged_alive_timer);
    h = fnv_add(h, g.special_timer);
    h = fnv_add(h, g.special_kind);
    h = fnv_add(h, g.bomb_timer);
    h = fnv_add(h, g.thunder_step);
    h = fnv_add(h, g.drill_fire_flag);
    h = fnv_add(h, g.drill_special_flag);
    h = fnv_add(h, g.punch_in_flight);
    h = fnv_add(h, g.drill_beam_x);
    h = fnv_add(h, g.drill_beam_y);
    // stage
    h = fnv_add(h, g.boss_time);
    h = add_array(h, g.boss_hp_max);
    h = fnv_add(h, g.boss_hp);
    h = fnv_add(h, g.boss1_x);
    h = fnv_add(h, g.clear_counter);
    h = fnv_add(h, g.white_flash);
    h = fnv_add(h, g.lethal_ring_x);
    h = fnv_add(h, g.lethal_ring_y);
    h = fnv_add(h, g.lethal_ring_radius);
    h = add_array(h, g.spawn_gate);
    h = fnv_add(h, g.script_hold);
    h = fnv_add(h, g.shot_clear_timer);
    h = fnv_add(h, g.pod_timer);
    h = fnv_add(h, g.scroll_speed);
    h = fnv_add(h, g.scroll_stopped);
    h = fnv_add(h, g.scenery_columns_laid);
    h = fnv_add(h, g.next_scenery_column);
    h = fnv_add(h, g.late_scenery);
    h = fnv_add(h, g.scenery_blast_radius);
    h = fnv_add(h, g.loaded_stage);
    h = fnv_add(h, g.scroll_fraction);
    h = fnv_add(h, g.scroll_pos);
    h = fnv_add(h, g.scroll_half);
    h = fnv_add(h, g.script_index);
    h = fnv_add(h, g.tally_time_bonus);
    h = fnv_add(h, g.tally_energy_bonus);
    h = add_array(h, g.tally_partner_bonus);
    h = fnv_add(h, g.ship_repair_pool);
    h = fnv_add(h, g.partner_repair_pool);
    h = fnv_add(h, g.tally_fire_held);
    h = fnv_add(h, g.cutin_strip_a);
    h = fnv_add(h, g.cutin_strip_b);
    h = fnv_add(h, g.cutin_slide);
    // enemies and bosses
    h = fnv_add(h, g.finale_timer);
    h = fnv_add(h, g.boss_scratch);
    return h;
}

// Where a parent sits: its place in the boss list (1, 2, ...), in the enemy list (-1, -2, ...),
// 0 when there is none, and a fixed code for anywhere else.
int64_t parent_code(const GameObject* parent) {
    if (!parent) return 0;
    int64_t i = 1;
    for (const GameObject* r = boss_list.head; r; r = r->next, ++i)
        if (r == parent) return i;
    i = 1;
    for (const GameObject* r = enemy_list.head; r; r = r->next, ++i)
        if (r == parent) return -i;
    return INT32_MIN;
}

uint32_t add_record(uint32_t h, const GameObject& r) {
    h = fnv_add(h, parent_code(r.parent));
    const int32_t words[] = {r.x, r.y, r.vx, r.vy, r.aux_x, r.aux_y,
                             r.box1_hw, r.box1_hh, r.box1_dx, r.box1_dy,
                             r.box2_hw, r.box2_hh, r.box2_dx, r.box2_dy,
                             r.scale, r.state, r.state_timer, r.ticks, r.hp, r.trail, r.score,
                             static_cast<int32_t>(r.type), r.angle, r.angle2,
                             r.anim_tick, r.anim_frame, r.anim_loops, r.age, r.speed, r.delay};
    h = add_array(h, words);
    h = add_array(h, r.work);
    h = fnv_add(h, r.multiplier);
    h = add_array(h, r.layer_kind);
    h = add_array(h, r.layer_frame);
    h = add_array(h, r.layer_angle);
    h = add_array(h, r.layer_dx);
    h = add_array(h, r.layer_dy);
    return h;
}

uint32_t add_list(uint32_t h, const ObjectList& list) {
    int64_t count = 0;
    for (const GameObject* r = list.head; r; r = r->next, ++count) h = add_record(h, *r);
    return fnv_add(h, count);   // the count tells an empty list from a missing record
}

uint32_t add_nodes(uint32_t h) {
    int64_t n = 0;
    for (const ScorePopup* p = popup_list.head; p; p = p->next, ++n) {
        const int32_t w[] = {p->kind_word, p->x, p->y, p->big, p->phase, p->count, p->value};
        h = add_array(h, w);
    }
    h = fnv_add(h, n);
    n = 0;
    for (const SceneryPiece* s = scenery_list.head; s; s = s->next, ++n) {
        const int32_t w[] = {s->ready, s->x, s->y, s->box_hw, s->box_hh, s->box_dx, s->box_dy,
                             s->energy, s->draw_dx, s->draw_dy, s->ticks, s->kind};
        h = add_array(h, w);
    }
    h = fnv_add(h, n);
    n = 0;
    for (const Marker* m = marker_list.head; m; m = m->next, ++n) {
        const int32_t w[] = {m->zero_word, m->x, m->y, m->zero_word2, m->draw_dx, m->draw_dy,
                             m->frame, m->ticks, static_cast<int32_t>(m->type)};
        h = add_array(h, w);
    }
    return fnv_add(h, n);
}

}  // namespace

uint32_t state_checksum() {
    uint32_t h = kFnvBasis;
    h = add_session(h);
    // The ship is player_list's embedded record.
    h = add_record(h, player);
    const ObjectList* lists[] = {&effect_list, &enemy_list, &enemy_shot_list, &boss_list,
                                 &boss_part_list, &flash_list, &pod_list, &player_list};
    for (const ObjectList* l : lists) h = add_list(h, *l);
    h = add_nodes(h);
    h = fnv_add(h, random_seed());
    return shot_table_checksum(h);
}
