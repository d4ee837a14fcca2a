// The ship's shot table: set-up and flight of every shot type, hits on bosses, enemies and
// scenery, area damage, bursting, the spent flashes, the thunder strikes, and the drawing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game_session.h"
#include "core/checksum.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/media.h"
#include "core/sound.h"
#include "player/player.h"
#include "player/player_internal.h"

// Runs a fixed table of shots in which each row holds one shot and its state decides how it is
// treated. fire_shot fills a free row as SHOT_FIRED; the next update_shots lets the behaviour for
// its type set it up and move it, and the state it is left in then picks the hit test. Flying
// shots stop at one target, while areas stay and strike repeatedly. Hits therefore use this
// frame's position. settle_new_shots has to run after the updates and before the drawing, because
// it chooses which rows show their launch picture.
ShotTable shot_table;

namespace {

ShotTable& S = shot_table;

// The values carry meaning: drawing takes cell type * 16 + frame of the shot pictures, and burst
// turns a shot into its blast by adding 1 to the type. Renumbering would break both.
enum ShotType : int32_t {
    ANGLED = 0, STRAIGHT = 1, ROCKET_CHARGE = 2, ROCKET_BLAST = 3, NEEDLE = 4, NEEDLE_BURST = 5,
    MISSILE = 6, PUNCH = 7, BOLT = 8, THUNDER_BEAM = 9, DRILL = 10, DRILL_CHARGE = 11,
    UNUSED = 12, NEEDLE_BLAST = 13, ROCKET_BOMB = 14, BOMB_BLAST = 15, DRILL_SPECIAL = 16,
    NEEDLE_SIDE = 17, HARD_PUNCH = 18
};

constexpr int32_t kEdgeX = 352 * 1024;           // shots are freed beyond these
constexpr int32_t kEdgeY = 272 * 1024;
constexpr int32_t kPunchCatch = 36;              // a returning punch is caught this close (pixels)
// One sub-pixel short of 320 * 1024, so a drill shot counts as beyond it from 320 pixels right of
// centre.
constexpr int32_t kDrillTurnX = 0x4ffff;         // the drill shot turns back beyond here
constexpr uint32_t kHitSpark = 1;                // effect type of the spark at a hit
constexpr uint32_t kPuffEffect = 5;              // the punch's smoke puff
constexpr uint32_t kDrillEffect = 6;             // extra effect of the drill and blast hits
constexpr uint32_t kSceneryBlast = 2;            // a shot-down building's explosion
constexpr int32_t kStrikeDamage = 4;

// One shot's set-up values (first update).
struct ShotSetup {
    int32_t state, damage, speed_k, half;   // speed_k: velocity from the angle x k (0: none)
};

// Steps through the cells first..last in a loop. A frame outside the range, such as one left by an
// earlier phase, restarts at first.
void step_frame(int r, int first, int last) {
    S.frame[r] += 1;
    if (S.frame[r] > last || S.frame[r] < first) S.frame[r] = first;
}

void set_box(int r, int32_t half) { S.half_w[r] = S.half_h[r] = half; }

// The angle is wrapped before it indexes the tables, so callers may pass a value outside one turn
// of 1024 units.
void velocity_from_angle(int r, int32_t angle, int32_t k) {
    const int32_t a = wrap_angle(angle);
    S.vx[r] = cos_table[a] * k;
    S.vy[r] = sin_table[a] * k;
}

void move(int r) {
    S.x[r] += S.vx[r];
    S.y[r] += S.vy[r];
}

// Shots that travel with the ship: the anchor flies, the ship's movement since firing is added.
void move_with_ship(int r) {
    // The shot's own path is kept in the anchor and x, y are rebuilt from it each time, so the
    // ship's movement is not added twice. If the ship has moved 10240 sub-pixels since firing, the
    // shot is drawn and tested 10 pixels away from its anchor.
    S.anchor_x[r] += S.vx[r];
    S.anchor_y[r] += S.vy[r];
    S.x[r] = S.anchor_x[r] + (player.x - S.fire_x[r]);
    S.y[r] = S.anchor_y[r] + (player.y - S.fire_y[r]);
}

void free_row(int r) { S.state[r] = SHOT_FREE; }

bool off_screen(int r) {
    return S.x[r] < -kEdgeX || S.x[r] > kEdgeX || S.y[r] < -kEdgeY || S.y[r] > kEdgeY;
}

// Takes a row out of SHOT_FIRED, which is why the callers' set-up branch runs once per shot. A
// speed_k of 0 leaves the velocity as it was; the behaviour then supplies its own.
void setup(int r, const ShotSetup& s) {
    S.state[r] = s.state;
    S.damage[r] = s.damage;
    set_box(r, s.half);
    if (s.speed_k != 0) velocity_from_angle(r, S.angle[r], s.speed_k);
}

// ---- behaviours, one per shot family ----

void straight_shot(int r, const ShotSetup& s) {
    if (S.state[r] == SHOT_FIRED) setup(r, s);
    move(r);
}

void rocket_charge(int r) {
    // Damage is 0 because the rocket itself does no harm: on contact burst turns it into
    // ROCKET_BLAST, which brings its own damage.
    if (S.state[r] == SHOT_FIRED) {
        setup(r, {SHOT_BURSTING, 0, 0, 20});
        S.power[r] = 32;
    }
    S.age[r] += 1;
    if (S.age[r] % 3 == 0) step_frame(r, 1, 3);
    // Moves before the new velocity is worked out, so the first update leaves the rocket at its
    // launch point; it first moves on the second, with power 34.
    move(r);
    S.power[r] += 2;   // it gathers speed
    velocity_from_angle(r, S.angle[r], S.power[r]);
}

// Blasts grow to their full size and fade; `last_age` ends them.
void grow_blast(int r, int32_t max_scale) {
    // Scale is in tenths, so full drawing size 10 gives a half box of 45 pixels and the rocket's
    // limit of 35 gives 157. The box follows the picture; the callers free the row by age.
    S.scale[r] = std::min(S.scale[r] + 1, max_scale);
    set_box(r, S.scale[r] * 45 / 10);
}

// Entered only through burst, with age 0 and scale 5. Scale reaches 35 at age 30, and the row is
// freed at age 41. sweep_area strikes on even ages, so a target covered throughout takes 80 damage
// 20 times.
void rocket_blast(int r) {
    S.damage[r] = 80;
    S.age[r] += 1;
    const int32_t age = S.age[r];
    if (age <= 25) S.frame[r] = 0;
    else if (age <= 30) S.frame[r] = 1;
    else if (age <= 35) S.frame[r] = 2;
    else S.frame[r] = 3;
    // Overrides the cell chosen above on even ages, so the fading blast flickers between cell 4
    // and cell 2 or 3.
    if (age >= 31 && age % 2 == 0) S.frame[r] = 4;
    if (age > 40) {
        free_row(r);
        return;
    }
    grow_blast(r, 35);
}

// Missiles and bombs fan out, slow to a stop, then turn forward and accelerate.
void missile(int r, int32_t start_speed, int32_t brake, int32_t boost, int32_t setup_state, int32_t half) {
    // power is the phase here: 0 while braking, 1 once turned forward. A bursting bomb gets damage
    // 0, since its blast does the harm.
    if (S.state[r] == SHOT_FIRED) {
        S.state[r] = setup_state;
        S.damage[r] = setup_state == SHOT_BURSTING ? 0 : 40;
        set_box(r, half);
        S.speed[r] = start_speed;
        S.power[r] = 0;
        S.angle[r] = 0;   // drawn unrotated; `heading` steers
    }
    S.age[r] += 1;
    const bool even = S.age[r] % 2 == 0;
    if (S.power[r] == 0) {
        if (even) step_frame(r, 1, 2);
        // A missile starts at 64 and loses 6 per update, so it drops below 0 and stops on the
        // 11th; a bomb with 128 and 12 also takes 11. From there heading 0 sends both forward,
        // gaining speed up to 192.
        S.speed[r] -= brake;
        if (S.speed[r] < 0) {
            S.speed[r] = 0;
            S.power[r] = 1;
            S.heading[r] = 0;
            S.frame[r] = 3;
        }
    } else {
        if (even) step_frame(r, 3, 4);
        S.speed[r] = std::min(S.speed[r] + boost, 192);
    }
    velocity_from_angle(r, S.heading[r], S.speed[r]);
    move(r);
}

int32_t pixel_distance_sq(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Widened to 64 bits and capped, because the square of a large pixel distance would overflow
    // 32 bits.
    const int64_t dx = (x1 - x2) / 1024;
    const int64_t dy = (y1 - y2) / 1024;
    return static_cast<int32_t>(std::min<int64_t>(dx * dx + dy * dy, INT32_MAX));
}

// The punch flies out, turns back at the edge and homes on the ship until caught.
void punch(int r, int32_t damage, int32_t return_damage) {
    // speed doubles as the phase: 128 on the way out, 96 on the way back. A change to either
    // number must be made in the tests below as well.
    if (S.state[r] == SHOT_FIRED) {
        setup(r, {SHOT_AREA, damage, 0, 22});
        S.speed[r] = 128;
    }
    // draw_player reads this flag to switch the ship to its second picture set.
    game.punch_in_flight = 1;
    S.age[r] += 1;
    if (S.age[r] % 4 == 0) step_frame(r, 0, 2);
    // Aims at the ship again on every update of the return, so the punch follows a moving ship.
    if (S.speed[r] == 96) S.angle[r] = angle_to(player.x, player.y, S.x[r], S.y[r]);
    velocity_from_angle(r, S.angle[r], S.speed[r]);
    move(r);
    // Only the right edge turns the punch; areas of this type are not freed off the screen, so it
    // has to be fired towards that side.
    if (S.x[r] > kEdgeX) {
        S.angle[r] = 512;
        S.damage[r] = return_damage;
        S.speed[r] = 96;
    }
    // Also tested on the way out: a punch still within 36 pixels of the ship after its first step
    // is caught at once.
    if (pixel_distance_sq(S.x[r], S.y[r], player.x, player.y) <= kPunchCatch * kPunchCatch) free_row(r);
}

void thunder_bolt(int r) {
    if (S.state[r] == SHOT_FIRED) setup(r, {SHOT_FLYING, 25, 0, 4});
    S.age[r] += 1;
    if (S.age[r] % 2 == 0) {
        S.angle[r] = turn_toward(32, 0, S.angle[r]);
        step_frame(r, 1, 4);
    }
    velocity_from_angle(r, S.angle[r], 128);
    move_with_ship(r);
}

void thunder_beam(int r) {
    if (S.state[r] == SHOT_FIRED) setup(r, {SHOT_FLYING, 100, 192, 43});
    S.age[r] += 1;
    if (S.age[r] % 2 == 0) step_frame(r, 1, 4);
    move_with_ship(r);
}

// The drill bits shrink as they fly and vanish at size 0.
void drill_bit(int r, const ShotSetup& s, int32_t start_scale, int32_t shrink_every, int32_t shrink,
               int32_t box_k) {
    if (S.state[r] == SHOT_FIRED) {
        setup(r, s);
        S.scale[r] = start_scale;
    }
    S.frame[r] = 4;
    S.age[r] += 1;
    // The row goes when scale falls below 0, not at 0. DRILL starts at 20 and loses 1 per update,
    // so it is freed on the 21st; DRILL_SPECIAL starts at 30 and loses 3 every second update, so
    // it is freed on the 22nd. The box shrinks along with the scale, replacing the half size from
    // setup.
    if (S.age[r] % shrink_every == 0) S.scale[r] -= shrink;
    set_box(r, S.scale[r] * box_k / 10);
    move_with_ship(r);
    if (S.scale[r] < 0) free_row(r);
}

// The drill's charged shot bores forward, then drifts back, always steering to the ship's row.
void drill_charge(int r) {
    if (S.state[r] == SHOT_FIRED) {
        setup(r, {SHOT_AREA, 30, 32, 36});
        S.power[r] = 32;
    }
    S.age[r] = (S.age[r] + 1) % 255;
    const int32_t age = S.age[r];
    // power is the forward speed. It climbs from 32 to 47 over ages 1 to 15, then falls by 1 per
    // update to 0 and holds there. It climbs again after age 150, beyond the turn line, or as soon
    // as the drill partner is no longer docked, until sweep_area frees the shot off the screen.
    if (age >= 16 && age <= 150 && S.x[r] <= kDrillTurnX && game.docked_partner == PARTNER_DRILL) {
        if (age % 3 == 0) step_frame(r, 0, 3);
        move(r);
        S.power[r] = std::max(S.power[r] - 1, 0);
    } else {
        if (age % 6 == 0) step_frame(r, 0, 3);
        move(r);
        S.power[r] += 1;
    }
    S.vx[r] = cos_table[wrap_angle(S.angle[r])] * S.power[r];
    // Vertical speed changes by half a pixel per update, up to 4 pixels, while the shot is more
    // than 8 pixels off the ship's row. Inside that band it is worn down: 4096 falls to 512 in
    // seven updates and stays there.
    const int32_t below = S.y[r] - player.y;
    if (below > 8192) S.vy[r] = std::max(S.vy[r] - 512, -4096);
    else if (below < -8192) S.vy[r] = std::min(S.vy[r] + 512, 4096);
    else if (S.vy[r] > 512) S.vy[r] -= 512;      // a drift of one step is kept on purpose
    else if (S.vy[r] < -512) S.vy[r] += 512;
    // Publishes the position for this frame; with several such shots, the highest row wins.
    game.drill_beam_x = S.x[r];
    game.drill_beam_y = S.y[r];
}

void needle_blast(int r) {
    if (S.state[r] == SHOT_FIRED) {
        S.state[r] = SHOT_BLAST;
        S.age[r] = 0;
        S.scale[r] = 5;
        S.damage[r] = 80;
    }
    // Scale starts at 5 and grows by 1 per update without a cap, so at age 80 it is 85 and the
    // half box is 382 pixels. The row is freed at age 81, before the age could wrap.
    S.age[r] = (S.age[r] + 1) % 255;
    S.frame[r] = (S.age[r] > 50 && S.age[r] % 2 == 1) ? 1 : 0;
    if (S.age[r] > 80) {
        free_row(r);
        return;
    }
    S.scale[r] += 1;
    set_box(r, S.scale[r] * 45 / 10);
}

// Entered through burst at age 0 and freed at age 7, so sweep_area strikes on ages 2, 4 and 6: at
// most 48 damage to a target.
void bomb_blast(int r) {
    S.damage[r] = 16;
    S.age[r] += 1;
    const int32_t age = S.age[r];
    if (age == 4) S.frame[r] = 1;
    else if (age == 5) S.frame[r] = 2;
    else if (age >= 6) S.frame[r] = 3;
    if (age >= 7) {
        free_row(r);
        return;
    }
    grow_blast(r, 10);
}

void run_behaviour(int r) {
    switch (S.type[r]) {
    case ANGLED: straight_shot(r, {SHOT_FLYING, 40, 128, 4}); break;
    case STRAIGHT: straight_shot(r, {SHOT_FLYING, 30, 128, 4}); break;
    case ROCKET_CHARGE: rocket_charge(r); break;
    case ROCKET_BLAST: rocket_blast(r); break;
    case NEEDLE: straight_shot(r, {SHOT_FLYING, 25, 128, 4}); break;
    case NEEDLE_BURST: straight_shot(r, {SHOT_FLYING, 50, 256, 4}); break;
    case MISSILE: missile(r, 64, 6, 4, SHOT_FLYING, 4); break;
    case PUNCH: punch(r, 140, 96); break;
    case BOLT: thunder_bolt(r); break;
    case THUNDER_BEAM: thunder_beam(r); break;
    case DRILL: drill_bit(r, {SHOT_AREA, 30, 72, 4}, 20, 1, 1, 39); break;
    case DRILL_CHARGE: drill_charge(r); break;
    case NEEDLE_BLAST: needle_blast(r); break;
    case ROCKET_BOMB: missile(r, 128, 12, 8, SHOT_BURSTING, 8); break;
    case BOMB_BLAST: bomb_blast(r); break;
    case DRILL_SPECIAL: drill_bit(r, {SHOT_AREA, 40, 144, 4}, 30, 2, 3, 42); break;
    case NEEDLE_SIDE: straight_shot(r, {SHOT_FLYING, 100, 278, 8}); break;
    case HARD_PUNCH: punch(r, 180, 128); break;
    default: break;   // type 12 is never fired
    }
    // Keeps the shared timers up while such a shot has a row; count_down_charge_timers takes 1 off
    // per frame, so they run out soon after the last one is gone. A ROCKET_CHARGE that bursts
    // becomes type 3 and stops renewing its timer.
    switch (S.type[r]) {
    case ROCKET_CHARGE: case NEEDLE_BURST: case PUNCH: case THUNDER_BEAM: case DRILL_CHARGE:
    case NEEDLE_SIDE: case HARD_PUNCH:
        game.charged_alive_timer = 8;
        break;
    case NEEDLE_BLAST: case ROCKET_BOMB: case BOMB_BLAST: case DRILL_SPECIAL:
        game.bomb_timer = 2;
        break;
    default:
        break;
    }
}

// ---- targets ----

bool is_target(const GameObject* rec) { return rec->state == STATE_ACTIVE && rec->scale > 98; }

void hit_spark(int32_t x, int32_t y) { spawn_spark(&effect_list, x, y, kHitSpark); }

// Takes damage off a record; a record pushed below 0 is shot down.
void damage_record(GameObject* rec, int32_t damage) {
    rec->hp -= damage;
    // A record left with exactly 0 hp survives: 30 damage on 30 hp does not kill, on 29 it does.
    if (rec->hp < 0) award_kill(&popup_list, rec);
}

int32_t piece_cx(const SceneryPiece* s) { return s->x / 1024 + s->box_dx; }
int32_t piece_cy(const SceneryPiece* s) { return s->y / 1024 + s->box_dy; }

// A piece is hit only while its box lies on the screen.
bool piece_hit(const SceneryPiece* s, int32_t x, int32_t y, int32_t reach_x, int32_t reach_y) {
    const int32_t px = x / 1024, py = y / 1024;
    const int32_t cx = piece_cx(s), cy = piece_cy(s);
    // Equal half sizes mean a round piece, for which reach_y is not used; others are tested as
    // boxes. Everything is converted to pixels first.
    if (s->box_hw == s->box_hh)
        return circle_hit_on_screen(px, py, cx, cy, reach_x + s->box_hw, s->box_hw) != 0;
    return box_hit_on_screen(s->box_hw, cx, cy, px, py, s->box_hw + reach_x, s->box_hh + reach_y, s->box_hh) != 0;
}

void damage_piece(SceneryPiece* s, int32_t damage) {
    s->energy -= damage;
    // Unlike a record, a piece falls at exactly 0. Callers pass only pieces with energy above 0,
    // so the explosion and sound come once per piece.
    if (s->energy > 0) return;
    // the building falls: its update shows the ruin from the next frame
    spawn_explosion(&effect_list, s->x, s->y, 0, kSceneryBlast, 0);
    play_se(SE_BAK2);
}

// Thunder special: every target on the screen is struck every eighth frame.
void thunder_strikes() {
    if (game.bomb_timer <= 0 || game.special_kind != PARTNER_THUNDER || game.stage_frame % 8 != 0) return;
    for (ObjectList* list : {&boss_list, &enemy_list}) {
        // rec->next is read after award_kill, so that call must leave the record linked in its
        // list.
        for (GameObject* rec = list->head; rec; rec = rec->next) {
            if (!is_target(rec)) continue;
            rec->hp -= kStrikeDamage;
            play_se(SE_HIT);
            hit_spark(rec->x / 2, rec->y / 2);   // the spark lands halfway to the centre, as it always has
            if (rec->hp < 0) award_kill(&popup_list, rec);
        }
    }
    for (SceneryPiece* s = scenery_list.head; s; s = s->next)
        if (s->energy > 0) damage_piece(s, kStrikeDamage);
}

// The hit point: halfway between shot and target, kept inside the shot's box.
void hit_point(int r, int32_t tx, int32_t ty, int32_t& hx, int32_t& hy) {
    // Keeps the spark near the shot when the target is large. With the shot at x 0, a half width
    // of 4 pixels and the target centre at 20480, the midpoint 10240 is held to 4096.
    const int32_t bw = S.half_w[r] * 1024, bh = S.half_h[r] * 1024;
    hx = std::clamp((tx + S.x[r]) / 2, S.x[r] - bw, S.x[r] + bw);
    hy = std::clamp((ty + S.y[r]) / 2, S.y[r] - bh, S.y[r] + bh);
}

void burst(int r) {
    // Works only for types whose blast is the next value. Damage stays 0 until the blast's own
    // behaviour sets it on the next update.
    S.type[r] += 1;   // 2 -> 3, 14 -> 15
    S.state[r] = SHOT_BLAST;
    S.age[r] = 0;
    S.scale[r] = 5;
    S.frame[r] = 0;
    S.damage[r] = 0;
    play_se(SE_GURE);
}

void spend(int r) {
    play_se(SE_HIT);
    S.state[r] = SHOT_SPENT;
    S.flash_tick[r] = 0;
    S.frame[r] = 5;
}

// The bosses' and then the enemies' records that are targets as the shots' walk begins, in
// their lists' order. The walk adds and frees no record, and a hit can only end a target (shot
// down, it is dying), never make one, so each is asked again as it is tried.
std::vector<GameObject*> targets;

void gather_targets() {
    targets.clear();
    for (ObjectList* list : {&boss_list, &enemy_list})
        for (GameObject* rec = list->head; rec; rec = rec->next)
            if (is_target(rec)) targets.push_back(rec);
}

GameObject* first_record_hit(int r) {
    for (GameObject* rec : targets)
        if (is_target(rec) && rec->state_timer != 0 && hit_test_reach(rec, S.x[r], S.y[r], S.half_w[r], S.half_h[r]))
            return rec;
    return nullptr;
}

// The pieces with energy left as the shots' walk begins, in the list's order. Most pieces are
// spent, and every flying shot looks for the first piece it touches; the walk adds and removes
// no piece and hits only take energy away, so a piece spent at its start stays spent to its end.
std::vector<SceneryPiece*> pieces_with_energy;

void gather_pieces_with_energy() {
    pieces_with_energy.clear();
    for (SceneryPiece* s = scenery_list.head; s; s = s->next)
        if (s->energy > 0) pieces_with_energy.push_back(s);
}

SceneryPiece* first_piece_hit(int r, int32_t reach_x, int32_t reach_y) {
    for (SceneryPiece* s : pieces_with_energy)
        if (s->energy > 0 && piece_hit(s, S.x[r], S.y[r], reach_x, reach_y)) return s;
    return nullptr;
}

// A flying shot stops at the first thing it touches.
void fly(int r) {
    S.flash_tick[r] = 0;
    // Remembered because the next line may free the row, and the branches below still need to know
    // whether the shot bursts. A hit then puts the row back in use as spent or as a blast.
    const int32_t was = S.state[r];
    if (off_screen(r)) free_row(r);   // freed, but it still hits this frame
    int32_t hx, hy;
    if (GameObject* rec = first_record_hit(r)) {
        if (was == SHOT_BURSTING) {
            burst(r);
            return;
        }
        spend(r);
        hit_point(r, rec->x, rec->y, hx, hy);
        rec->hp -= S.damage[r];
        hit_spark(hx, hy);
        if (rec->hp < 0) award_kill(&popup_list, rec);
        return;
    }
    // Scenery is tried only when no record was hit, so one shot damages one target.
    if (SceneryPiece* s = first_piece_hit(r, S.half_w[r], S.half_h[r])) {
        if (was == SHOT_BURSTING) {
            burst(r);
            return;
        }
        spend(r);
        hit_point(r, s->x, s->y, hx, hy);
        hit_spark(hx, hy);
        damage_piece(s, S.damage[r]);
    }
}

void area_extra_effect(int r, int32_t hx, int32_t hy) {
    switch (S.type[r]) {
    case PUNCH: case HARD_PUNCH: spawn_explosion(&effect_list, hx, hy, 0, kPuffEffect, 0); break;
    case DRILL: case DRILL_CHARGE: case DRILL_SPECIAL:
        spawn_explosion(&effect_list, hx, hy, 0, kDrillEffect, 0);
        break;
    default: break;
    }
}

// Areas are not used up by hits: they strike everything they cover every second frame.
void sweep_area(int r) {
    if (S.type[r] == DRILL_CHARGE && off_screen(r)) {
        free_row(r);
        return;
    }
    if (S.age[r] % 2 != 0) return;
    const int32_t radius = S.half_w[r];
    int32_t hx, hy;
    for (GameObject* rec : targets) {
        if (!is_target(rec) || !hit_test_rounded(rec, S.x[r], S.y[r], radius)) continue;
        play_se(SE_HIT);
        hit_point(r, rec->x, rec->y, hx, hy);
        hit_spark(hx, hy);
        area_extra_effect(r, hx, hy);
        damage_record(rec, S.damage[r]);
    }
    if (SceneryPiece* s = first_piece_hit(r, radius, radius)) {
        play_se(SE_HIT);
        hit_point(r, s->x, s->y, hx, hy);
        hit_spark(hx, hy);
        if (S.type[r] == PUNCH || S.type[r] == HARD_PUNCH)
            spawn_explosion(&effect_list, hx, hy, 0, kPuffEffect, 0);
        damage_piece(s, S.damage[r]);
    }
}

void age_spent(int r) {
    // Each cell lasts five calls. A STRAIGHT shot shows cells 5, 6 and 7 and is freed on the 15th
    // call; until then its row cannot be fired again.
    S.flash_tick[r] += 1;
    if (S.flash_tick[r] <= 4) return;
    S.flash_tick[r] = 0;
    S.frame[r] += 1;
    if (S.frame[r] > 7) free_row(r);
}

constexpr double kRadiansPerUnit = 6.283185307179586 / 1024;

// Which rows show their launch picture this frame: the picture only, never the rules.
int32_t launch_shown[kShotRows];

void draw_row(int r) {
    // Blasts are left to draw_blasts, which needs another blend mode.
    if (S.state[r] <= SHOT_FREE || S.state[r] == SHOT_BLAST) return;
    const int sx = S.x[r] / 1024 + 320;
    const int sy = S.y[r] / 1024 + 240;
    const int32_t cell = launch_shown[r] ? 0 : S.frame[r];
    draw_image_rotated(sx, sy, S.scale[r] / 10.0, S.angle[r] * kRadiansPerUnit,
                       frame(FT_PLAYER_SHOT, S.type[r] * 16 + cell));
}

void draw_blasts() {
    set_blend_mode(BLEND_ADD, 200);
    for (int r = 0; r < kShotRows; ++r) {
        if (S.state[r] != SHOT_BLAST) continue;
        draw_image_rotated(S.x[r] / 1024 + 320, S.y[r] / 1024 + 240, S.scale[r] / 10.0, 0.0,
                           frame(FT_PLAYER_SHOT, S.type[r] * 16 + S.frame[r]));
    }
    // Restores normal drawing, or whatever is drawn next would be blended too.
    set_blend_mode(BLEND_OPAQUE, 255);
}

}  // namespace

// Every column is cleared first, since behaviours count on age, frame, power and velocity starting
// at 0 whatever the row held before. A field added to ShotTable has to join this list and the one
// in shot_table_checksum. The ship's position is stored for move_with_ship, and scale 10 is normal
// size.
bool fire_shot(int row, int32_t type, int32_t angle, int32_t x, int32_t y) {
    if (row < 0 || row >= kShotRows || S.state[row] != SHOT_FREE) return false;
    for (int32_t* column : {S.x, S.y, S.vx, S.vy, S.anchor_x, S.anchor_y, S.half_w, S.half_h, S.state,
                            S.age, S.damage, S.type, S.angle, S.flash_tick, S.frame, S.speed, S.fire_x,
                            S.fire_y, S.scale, S.heading, S.power})
        column[row] = 0;
    S.state[row] = SHOT_FIRED;
    S.type[row] = type;
    S.x[row] = S.anchor_x[row] = x;
    S.y[row] = S.anchor_y[row] = y;
    S.fire_x[row] = player.x;
    S.fire_y[row] = player.y;
    S.angle[row] = wrap_angle(angle);
    S.scale[row] = 10;
    S.heading[row] = S.angle[row];
    return true;
}

// All zeros works as an empty table because SHOT_FREE is 0.
void clear_shots() { std::memset(&shot_table, 0, sizeof shot_table); }

void update_shots() {
    thunder_strikes();
    gather_targets();
    gather_pieces_with_energy();
    game.drill_beam_x = -0x50000;
    game.drill_beam_y = 0;
    // Most rows are free: four at a time are passed over when none is in use as the walk reaches
    // them (nothing runs for a free row, so nothing changes them meanwhile).
    static_assert(kShotRows % 4 == 0);
    for (int group = 0; group < kShotRows; group += 4) {
        const int32_t* st = S.state + group;
        if ((int{st[0] > SHOT_FREE} | int{st[1] > SHOT_FREE} | int{st[2] > SHOT_FREE} | int{st[3] > SHOT_FREE}) == 0)
            continue;
        for (int r = group; r < group + 4; ++r) {
            if (S.state[r] <= SHOT_FREE) continue;
            run_behaviour(r);
            switch (S.state[r]) {
            case SHOT_FLYING: case SHOT_BURSTING: fly(r); break;
            case SHOT_BLAST: case SHOT_AREA: sweep_area(r); break;
            case SHOT_SPENT: age_spent(r); break;
            default: break;
            }
        }
    }
}

// A shot shows its launch picture (cell 0) for one frame, then moves on to its flight picture.
void settle_new_shots() {
    // Written without a branch (a shown row's cell is 0 until now), so the walk over every
    // row runs several rows at a time.
    for (int r = 0; r < kShotRows; ++r) {
        const int32_t shown = int32_t{S.state[r] > SHOT_FREE} & int32_t{S.state[r] != SHOT_BLAST} &
                              int32_t{S.frame[r] == 0};
        launch_shown[r] = shown;
        S.frame[r] += shown * (1 + int32_t{S.type[r] == DRILL_SPECIAL});
    }
}

void draw_shots_under_ship() {
    for (int r = 0; r < 12; ++r) draw_row(r);
}

void draw_shots_over_ship() {
    for (int r = 12; r < kShotRows; ++r) draw_row(r);
    draw_drill_effects();
    draw_blasts();
}

// Goes through the table field by field. The order of columns and rows affects the result, so two
// checksums compare only if both use the same order.
uint32_t shot_table_checksum(uint32_t h) {
    for (const int32_t* column : {S.x, S.y, S.vx, S.vy, S.anchor_x, S.anchor_y, S.half_w, S.half_h,
                                  S.state, S.age, S.damage, S.type, S.angle, S.flash_tick, S.frame,
                                  S.speed, S.fire_x, S.fire_y, S.scale, S.heading, S.power})
        for (int r = 0; r < kShotRows; ++r) h = fnv_add(h, column[r]);
    return h;
}
