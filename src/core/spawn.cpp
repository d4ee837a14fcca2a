// The shared spawners: each allocates one record, resets it, fills the listed fields and
// appends it at the tail of its list. Refusals are silent and return nullptr.
#include "core/spawn.h"

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"

namespace {

// Shot speed grows with the rank level 1..10 (s * 90 / D)...
constexpr int32_t kShotRankDivisor[10] = {82, 81, 80, 79, 78, 77, 76, 75, 74, 73};
// ...and with the difficulty (16 * s / E).
constexpr int32_t kShotDifficultyDivisor[4] = {15, 14, 13, 12};
// The plain spawners add a fixed amount per difficulty instead.
constexpr int32_t kPlainSpeedBonus[4] = {0, 2, 4, 6};

// Values outside 0..3 are clamped because the result indexes four-entry tables; a difficulty of 7
// uses the last entry.
int32_t difficulty_index() { return game.difficulty < 0 ? 0 : game.difficulty > 3 ? 3 : game.difficulty; }

// Beams, tethered and hazard shots (types 9..11) keep their speed and ignore every edge.
bool shot_is_exempt(uint32_t type) { return type == 9 || type == 10 || type == 11; }

// Both divisions truncate, so their order matters. A speed of 20 at rank 1, difficulty 0 becomes
// 1800 / 82 = 21, then 336 / 15 = 22; at rank 10, difficulty 3 it becomes 24, then 384 / 12 = 32.
int32_t scaled_shot_speed(int32_t speed) {
    // The rank level must be 1..10 here, since level 1 reads entry 0 and nothing clamps it.
    int32_t s = speed * 90 / kShotRankDivisor[rank_level() - 1];
    return 16 * s / kShotDifficultyDivisor[difficulty_index()];
}

// Rank plays no part here: a speed of 20 stays 20 at difficulty 0 and becomes 26 at difficulty 3.
int32_t plain_shot_speed(int32_t speed) { return speed + kPlainSpeedBonus[difficulty_index()]; }

// Aimed shots never appear far behind the ship's side of the screen, on top of the ship, or
// off screen (edges allowed).
bool aimed_shot_refused(const GameObject* ship, int32_t x, int32_t y) {
    // World x is 0 at the middle of the screen, so this turns away shots starting more than 80
    // pixels left of centre.
    if (x < -px(80)) return true;
    // A null ship means the distance is measured from the global player.
    if (!ship) ship = &player;
    // Both positions drop to whole pixels before the subtraction, so the distance test below works
    // in pixels.
    int32_t dx = x / kSubPixel - ship->x / kSubPixel;
    int32_t dy = y / kSubPixel - ship->y / kSubPixel;
    // Squared distances avoid a root, and 64 bits keep the products from overflowing. Offsets of
    // 20 and 24 give 976 and are refused; 20 and 25 give 1025 and pass.
    if (static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy < 32 * 32) return true;
    int64_t sx = static_cast<int64_t>(x) + px(game.half_width);
    // The camera moves only the vertical axis and is held in whole pixels, so it is scaled up
    // before being taken from the sub-pixel y.
    int64_t sy = static_cast<int64_t>(y) - static_cast<int64_t>(game.camera_y) * kSubPixel + px(game.half_height);
    return sx < 0 || sx > 2 * px(game.half_width) || sy < 0 || sy > 2 * px(game.half_height);
}

// Free shots may start up to 20 pixels off screen.
bool free_shot_refused(int32_t x, int32_t y) {
    // Same conversion to screen position as for aimed shots, but without the ship: a free shot may
    // start right on top of it or far to the left.
    int64_t sx = static_cast<int64_t>(x) + px(game.half_width);
    int64_t sy = static_cast<int64_t>(y) - static_cast<int64_t>(game.camera_y) * kSubPixel + px(game.half_height);
    return sx < -px(20) || sx > 2 * px(game.half_width) + px(20) || sy < -px(20) ||
           sy > 2 * px(game.half_height) + px(20);
}

// The angle must already be wrapped, because it indexes the sine and cosine tables directly. s is
// the speed the shot flies at, base_speed the one its caller asked for.
GameObject* make_shot(ObjectList* list, int32_t angle, int32_t s, int32_t base_speed, int32_t x, int32_t y,
                      uint32_t type, int32_t flash_frames) {
    GameObject* rec = new_object();
    rec->x = x;
    rec->y = y;
    rec->state = STATE_NEW;
    rec->angle = rec->angle2 = angle;
    rec->speed = s;
    rec->vx = s * cos_table[angle];
    rec->vy = s * sin_table[angle];
    rec->box1_hw = rec->box1_hh = 2;
    rec->type = type;
    rec->anim_frame = 1;
    // The speed before rank and difficulty scaling is kept here, beside the scaled one in speed.
    rec->work[3] = base_speed;
    if (flash_frames > 0) {
        // The spawn flash is drawn where the shot appeared.
        rec->aux_x = x;
        rec->aux_y = y;
        rec->trail = flash_frames;
    }
    append_object(list, rec);
    return rec;
}

// Types 6 and 8 flash twice as long as the others.
int32_t flash_frames_for(uint32_t type) { return type == 6 || type == 8 ? 6 : 3; }

}  // namespace

GameObject* spawn_boss(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle) {
    // The test comes before the allocation, so a refusal leaves no record behind. Of the spawners
    // here, this one alone rejects type 0.
    if (type == 0 || game.boss_phase == 0) return nullptr;
    GameObject* rec = new_object();
    rec->type = type;
    rec->x = x;
    rec->y = y;
    rec->angle = angle;
    rec->state = STATE_NEW;
    append_object(list, rec);
    return rec;
}

GameObject* spawn_boss_part(ObjectList* list, uint32_t type, int32_t dx, int32_t dy, int32_t angle,
                            GameObject* parent) {
    // A part is refused in the same phase as a boss or an enemy; its x and y are not filled here.
    if (game.boss_phase == 0) return nullptr;
    GameObject* rec = new_object();
    rec->type = type;
    rec->vx = dx;   // parts keep their offset from the boss in the velocity
    rec->vy = dy;
    rec->state = STATE_NEW;
    rec->angle = angle;
    rec->parent = parent;
    append_object(list, rec);
    return rec;
}

GameObject* spawn_enemy(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle) {
    if (game.boss_phase == 0) return nullptr;   // nothing new once the boss has fallen
    GameObject* rec = new_object();
    rec->type = type;
    rec->x = x;
    rec->y = y;
    rec->state = STATE_NEW;
    rec->angle = angle;
    append_object(list, rec);
    return rec;
}

GameObject* spawn_enemy_hp(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle, int32_t hp) {
    GameObject* rec = spawn_enemy(list, type, x, y, angle);
    // The record is already on the list by now; the check covers a spawn that was refused.
    if (rec) rec->hp = hp;
    return rec;
}

// The angle is wrapped before make_shot looks it up, and the edge tests run before anything is
// allocated. Exempt types skip both the scaling and the tests, but game.no_shots still stops them.
GameObject* spawn_shot(int32_t angle, int32_t speed, const GameObject* ship, ObjectList* list, int32_t x,
                       int32_t y, uint32_t type, int no_flash) {
    if (game.no_shots) return nullptr;
    angle = wrap_angle(angle);
    int32_t s = speed;
    if (!shot_is_exempt(type)) {
        s = scaled_shot_speed(speed);
        if (aimed_shot_refused(ship, x, y)) return nullptr;
    }
    return make_shot(list, angle, s, speed, x, y, type, no_flash ? 0 : flash_frames_for(type));
}

// Takes the aimed tests of spawn_shot but the flat speed bonus, and the flash lasts 3 frames for
// every type, 6 and 8 included.
GameObject* spawn_shot_plain(int32_t angle, int32_t speed, const GameObject* ship, ObjectList* list, int32_t x,
                             int32_t y, uint32_t type) {
    if (game.no_shots) return nullptr;
    angle = wrap_angle(angle);
    int32_t s = speed;
    if (!shot_is_exempt(type)) {
        s = plain_shot_speed(speed);
        if (aimed_shot_refused(ship, x, y)) return nullptr;
    }
    return make_shot(list, angle, s, speed, x, y, type, 3);
}

// Scaled like spawn_shot, but needs no ship, since only the wider screen edges can refuse it.
GameObject* spawn_shot_free(int32_t angle, int32_t speed, ObjectList* list, int32_t x, int32_t y, uint32_t type,
                            int no_flash) {
    if (game.no_shots) return nullptr;
    angle = wrap_angle(angle);
    int32_t s = speed;
    if (!shot_is_exempt(type)) {
        s = scaled_shot_speed(speed);
        if (free_shot_refused(x, y)) return nullptr;
    }
    return make_shot(list, angle, s, speed, x, y, type, no_flash ? 0 : flash_frames_for(type));
}

// Combines the flat bonus of plain_shot_speed with the free edge test.
GameObject* spawn_shot_free_plain(int32_t angle, int32_t speed, ObjectList* list, int32_t x, int32_t y,
                                  uint32_t type) {
    if (game.no_shots) return nullptr;
    angle = wrap_angle(angle);
    int32_t s = speed;
    if (!shot_is_exempt(type)) {
        s = plain_shot_speed(speed);
        if (free_shot_refused(x, y)) return nullptr;
    }
    return make_shot(list, angle, s, speed, x, y, type, 3);
}

// Unlike the other shot spawners this one does not look at game.no_shots and cannot refuse, so the
// result is never null through a check here.
GameObject* spawn_tethered_shot(ObjectList* list, GameObject* parent) {
    GameObject* rec = new_object();
    rec->type = 9;
    // Position and its copy in work[4], work[5] start at the boss's muzzle offset; the shot's
    // own update places it relative to the parent.
    rec->x = rec->work[4] = -118;
    rec->y = rec->work[5] = 9;
    rec->state = STATE_NEW;
    // Half of the 1024-step circle, which points left.
    rec->angle = rec->angle2 = 512;
    rec->box1_hw = rec->box1_hh = 2;
    rec->parent = parent;
    append_object(list, rec);
    return rec;
}

GameObject* spawn_flash(int32_t angle, ObjectList* list, int32_t x, int32_t y, uint32_t type) {
    int32_t sx = screen_x(x), sy = screen_y(y);
    // Compared in whole screen pixels, edges included; a flash outside is dropped before anything
    // is allocated.
    if (sx < 0 || sx > 2 * game.half_width || sy < 0 || sy > 2 * game.half_height) return nullptr;
    angle = wrap_angle(angle);
    GameObject* rec = new_object();
    rec->state = STATE_NEW;
    rec->speed = 1;
    rec->x = x;
    rec->y = y;
    rec->angle = angle;
    // With a speed of 1 the velocity is just the table entry.
    rec->vx = cos_table[angle];
    rec->vy = sin_table[angle];
    rec->box1_hw = rec->box1_hh = 2;
    rec->type = type;
    append_object(list, rec);
    return rec;
}

// The main blast goes on the list first, with its sparks behind it. Only the main record is
// returned; the sparks are reached through the list.
GameObject* spawn_explosion(ObjectList* list, int32_t x, int32_t y, int32_t size, uint32_t type, int32_t sparks) {
    GameObject* main = new_object();
    main->x = x;
    main->y = y;
    main->state = STATE_NEW;
    main->type = type;
    main->delay = 4;
    main->angle = 256;
    append_object(list, main);
    if (size <= 0) return main;   // no sparks, and no random numbers drawn

    // Fifteen steps at this speed span the spark's starting distance of 4 * size: size 15 gives 4,
    // and 15 * 4 = 60. Division truncates, so sizes 1 to 3 give sparks with no velocity.
    const int32_t d = 4 * size / 15;
    const uint32_t spark_type = type == 8 ? 102 : type == 9 ? 103 : 101;
    for (int32_t i = 0; i < sparks; ++i) {
        GameObject* s = new_object();
        s->state = STATE_NEW;
        // Each spark takes two random numbers, this one giving a delay of 0..3. Changing their
        // count or order shifts every later draw from the shared generator.
        s->delay = game_rand() % 4;       // drawn first
        s->type = spark_type;
        s->angle = game_rand() % 1024;    // then the heading
        s->x = x + size * cos_table[s->angle] * 4;
        s->y = y + size * sin_table[s->angle] * 4;
        s->speed = d;
        s->vx = d * cos_table[s->angle];
        s->vy = d * sin_table[s->angle];
        append_object(list, s);
    }
    return main;
}

// Only the heading is set, with no speed or velocity.
GameObject* spawn_spark(ObjectList* list, int32_t x, int32_t y, uint32_t type) {
    GameObject* rec = new_object();
    rec->x = x;
    rec->y = y;
    rec->state = STATE_NEW;
    rec->type = type;
    rec->angle = 512;
    append_object(list, rec);
    return rec;
}

// Makes four pieces from the same point and draws eight random numbers, angle before speed for
// each piece.
void spawn_debris(ObjectList* list, int32_t x, int32_t y) {
    for (int i = 0; i < 4; ++i) {
        GameObject* rec = new_object();
        rec->type = 3;
        rec->x = x;
        rec->y = y;
        rec->state = STATE_NEW;
        rec->angle = game_rand() % 600 + 300;   // thrown left, up or down, never to the right
        // Gives 4..35, so no piece starts at rest.
        rec->speed = game_rand() % 32 + 4;
        rec->vx = rec->speed * cos_table[rec->angle];
        rec->vy = rec->speed * sin_table[rec->angle];
        append_object(list, rec);
    }
}

// The caller chooses only x and the angle. Speed is set but vx and vy are not derived from it
// here.
GameObject* spawn_ground_burst(ObjectList* list, int32_t x, int32_t angle) {
    GameObject* rec = new_object();
    rec->type = 7;
    rec->x = x;
    rec->y = px(240);   // the bottom edge
    rec->state = STATE_NEW;
    rec->angle = angle;
    rec->speed = 20;
    append_object(list, rec);
    return rec;
}

GameObject* spawn_drifter(ObjectList* list, int32_t x, int32_t y, uint32_t type) {
    GameObject* rec = new_object();
    rec->type = type;
    rec->x = x;
    rec->y = y;
    rec->state = STATE_NEW;
    rec->vx = 64;
    // y grows downwards, so a negative value rises, four times as fast as the sideways drift.
    rec->vy = -256;
    rec->box1_hw = rec->box1_hh = 32;
    append_object(list, rec);
    return rec;
}

// Markers, popups and scenery go to their own global lists rather than to one the caller passes.
Marker* spawn_marker(int32_t x, int32_t y, uint32_t type) {
    Marker* m = new Marker{};
    m->type = type;
    m->x = x;
    m->y = y;
    append_node(&marker_list, m);
    return m;
}

ScorePopup* spawn_popup(int32_t x, int32_t y, int32_t value, int32_t big) {
    ScorePopup* p = new ScorePopup{};
    p->x = x;
    p->y = y;
    p->value = value;
    // Only exactly 1 counts as big; 2 or any other value is stored as 0.
    p->big = big == 1 ? 1 : 0;
    append_node(&popup_list, p);
    return p;
}

SceneryPiece* spawn_scenery(int32_t x, int32_t y, int32_t kind) {
    SceneryPiece* s = new SceneryPiece{};
    s->x = x;
    s->y = y;
    s->kind = kind;
    // The tick count starts at 1, not 0.
    s->ticks = 1;
    append_node(&scenery_list, s);
    return s;
}
