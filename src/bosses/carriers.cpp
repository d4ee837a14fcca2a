// The large ships of the stages and what they let loose: carriers that grow in from the
// background, the gunboat, the hatch ship and its capsules, the barges, the tankers with their
// tethered turrets and the wrecks they break into, the cruiser, the mine, and the capsules that
// fly a short way and then open into enemies.
#include <algorithm>
#include <cstdint>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rank.h"
#include "core/rng.h"
#include "core/spawn.h"

namespace {

// Set-up constants of a type: the common row and the heading it sets off on.
struct CarrierSetup {
    BossSetup base;
    int32_t heading;    // angle2
};

//                                   hp    box1 hw,hh,dx,dy    box2 hw,hh,dx,dy    scale speed heading
constexpr CarrierSetup kBigCarrier{  2400, 72, 39, 0, -21,     10, 43, 0, 0,       50,   40,   0};
constexpr CarrierSetup kWeaver{       240, 45, 12, 0, 0,       0, 0, 0, 0,         50,   7,    512};
constexpr CarrierSetup kMine{           4, 6, 6, -8, 0,        8, 8, 10, 0,        100,  70,   512};
constexpr CarrierSetup kGunboat{     1800, 39, 39, 1, -20,     31, 25, 6, 32,      100,  20,   512};
constexpr CarrierSetup kHatchShip{    450, 25, 35, 0, 0,       0, 0, 0, 0,         100,  50,   512};
constexpr CarrierSetup kBarge{       2400, 123, 20, 0, 0,      50, 40, 0, 0,       100,  20,   768};
constexpr CarrierSetup kCapsuleB{     120, 8, 8, -14, 0,       8, 8, 2, 0,         100,  40,   640};
constexpr CarrierSetup kCapsuleC{     200, 16, 16, 0, 0,       0, 0, 0, 0,         100,  20,   512};
constexpr CarrierSetup kCapsuleD{     160, 16, 16, 0, 0,       0, 0, 0, 0,         100,  12,   256};
constexpr CarrierSetup kCapsuleE{     200, 16, 16, 0, 0,       0, 0, 0, 0,         100,  20,   512};
constexpr CarrierSetup kCapsuleF{      30, 16, 16, 0, 0,       0, 0, 0, 0,         100,  30,   256};
constexpr CarrierSetup kTanker4{     9600, 201, 39, 23, 16,    96, 53, 74, 8,      100,  8,    768};
constexpr CarrierSetup kTanker5{     9600, 221, 38, 11, 6,     15, 10, -222, -6,   100,  8,    768};
constexpr CarrierSetup kWreck{        120, 0, 0, 0, 0,         0, 0, 0, 0,         98,   40,   512};
constexpr CarrierSetup kTurret{       640, 11, 11, 0, 0,       0, 0, 0, 0,         100,  0,    512};
constexpr CarrierSetup kCruiser{     4400, 125, 14, 19, 18,    89, 27, 39, 3,      50,   40,   512};

// The values every type's first update writes, then its row's own.
void carrier_set_up(GameObject* b, const CarrierSetup& row) {
    boss_set_up(b, row.base);
    b->angle2 = row.heading;
}

bool on_period(const GameObject* b, int32_t period) { return b->ticks % period == 0; }

void explode(int32_t x, int32_t y, int32_t size, uint32_t kind, int32_t sparks) {
    spawn_explosion(&effect_list, x, y, size, kind, sparks);
}

void shoot(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type) {
    spawn_shot(angle, speed, &player, &enemy_shot_list, x, y, type, 0);
}

// A muzzle given in the body's own frame (pixels, facing left) turned by `angle` about (cx, cy).
int32_t muzzle_x(int32_t angle, int32_t off_x, int32_t off_y, int32_t cx) { return rotate_x(angle, off_y, off_x, cx); }
int32_t muzzle_y(int32_t angle, int32_t off_x, int32_t off_y, int32_t cy) { return rotate_y(angle, off_y, off_x, cy); }

int32_t next_frame(int32_t frame, int32_t first, int32_t last) {
    return (frame < first || frame >= last) ? first : frame + 1;
}

// A small hit that dies in a puff: the same explosion on each of its two dying frames.
void die_in_two_frames(GameObject* b, int32_t size, uint32_t kind, int32_t sparks) {
    explode(b->x, b->y, size, kind, sparks);
    b->state_timer += 1;
    if (b->state_timer > 1) b->state = STATE_DEAD;
}

// Small blasts scattered over a sinking hull, the y offset drawn first.
void hull_blast(const GameObject* b, int32_t spread_x, int32_t spread_y) {
    const int32_t r2 = game_rand();
    const int32_t r1 = game_rand();
    explode(b->x + px(r1 % spread_x) - px(spread_x / 2), b->y + px(r2 % spread_y) - px(spread_y / 2), 70, 0, 2);
}

// A large ship sinks for 20 frames, breaking up, then blows apart. True on its last frame.
bool sink_and_break(GameObject* b, int32_t spread_x, int32_t spread_y) {
    b->state_timer += 1;
    b->y += 512;
    if (b->state_timer % 4 == 1) hull_blast(b, spread_x, spread_y);
    return b->state_timer > 20;
}

// Moves the record's base point (base x in work[4], and y) along its heading.
void move_base_x(GameObject* b) {
    const int32_t a = wrap_angle(b->angle2);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->work[4] += b->vx;
    b->y += b->vy;
}

// The carrier holds back the script rows of the band of the screen it flies in.
int carrier_gate(int32_t y) {
    if (y < -px(120)) return 0;
    if (y <= 0) return 1;
    if (y <= px(120)) return 2;
    return 3;
}

// ==== Big carrier ============================================================================

void big_carrier_guns(GameObject* b) {
    const int32_t t = b->ticks;
    const int32_t cycle = t % fire_period(200);
    const int32_t lx = b->x - px(86), rx = b->x + px(86), my = b->y - px(16);
    if (cycle < 24) {
        b->work[5] = 128;
        b->work[6] = 0;
        if (on_period(b, fire_period(8))) {
            shoot(angle_to(player.x, player.y, lx, my), 36, lx, my, 26);
            shoot(angle_to(player.x, player.y, rx, my), 36, rx, my, 26);
        }
        if (on_period(b, fire_period(16)))
            for (int32_t a = 64; a < 1024; a += 128) shoot(a, 32, b->x, b->y - px(19), 12);
    }
    if (cycle >= 80 && b->work[6] <= 0) {
        // one sweep per cycle: the side guns fan out from below toward each other
        b->work[5] -= 3;
        if (b->work[5] < -512) {
            b->work[6] = 1;
            b->work[5] = 128;
            return;
        }
        if (b->work[5] >= -255 && on_period(b, fire_period(8))) {
            shoot(b->work[5] + 512, 20, lx, my, 26);
            shoot(1024 - b->work[5], 20, rx, my, 26);
        }
        if (on_period(b, fire_period(32)))
            for (int32_t a = 192; a <= 320; a += 32) shoot(a, 20, b->x, b->y + px(40), 26);
    }
}

// ==== Gunboat ================================================================================

constexpr int32_t kGunboatStop = 280;   // pixels: it stops here to fire
constexpr int32_t kGunboatStay = 640;

void gunboat_aim(GameObject* b) {
    const int32_t gx = b->x + b->layer_dx[0], gy = b->y + b->layer_dy[0];
    const int32_t want = clamp_angle(angle_to(player.x, player.y, gx, gy), 384, 640);
    b->layer_angle[0] = turn_toward(4, want, b->layer_angle[0]);
    // the gun rides up its mount as it swings down
    b->layer_dy[0] = px((640 - b->layer_angle[0]) / 24 - 29);
}

// Volleys widen by one shot per step (1..6 shots), then six silent steps while it re-aims.
void gunboat_volley(GameObject* b) {
    const int32_t s = b->work[1];
    b->work[1] += 1;
    if (b->work[1] > 11) b->work[1] = 0;
    if (s > 5) return;
    const int32_t g = b->layer_angle[0];
    const int32_t gx = b->x + b->layer_dx[0], gy = b->y + b->layer_dy[0];
    const int32_t mx = muzzle_x(g, -27, 2, gx), my = muzzle_y(g, -27, 2, gy);
    for (int32_t k = 0; k <= s; ++k) shoot(g - 8 * s + 16 * k, 35 - s, mx, my, 0);
}

// ==== Barge ==================================================================================

constexpr int32_t kBargeWait = 100;
constexpr int32_t kBargeRespawnX = 160;   // pixels: destroyed further right, another one comes
constexpr int32_t kBargeEntryY = 300;

void barge_guns(GameObject* b) {
    const int32_t t = b->ticks;
    if (t < 160) {
        if (t % fire_period(25) == 2) {
            for (int32_t a = 0; a < 1024; a += 64) shoot(a, 32, b->x, b->y, 28);
            for (int32_t a = 32; a < 1024; a += 64) shoot(a, 24, b->x, b->y, 28);
        }
        return;
    }
    if (t % fire_period(12) != 2) return;
    if (b->work[5] < 16) {
        for (int32_t a = 0; a <= 512; a += 64) shoot(a, 50, b->x, b->y + px(45), 33);
        for (int32_t a = 512; a <= 1024; a += 64) shoot(a, 50, b->x, b->y - px(45), 33);
    }
    b->work[5] = (b->work[5] + 1) % 25;
}

// ==== Capsules ===============================================================================

// The capsule opens into its enemy, which takes over the remaining hit points.
void capsule_opens(GameObject* b, uint32_t enemy_type, int32_t x, int32_t y, int32_t angle) {
    spawn_enemy_hp(&enemy_list, enemy_type, x, y, angle, b->hp);
    b->state = STATE_DEAD;
}

void capsule_blink(GameObject* b) {
    if (b->ticks % 4 == 0) b->anim_frame ^= 1;
}

// Common frame of a capsule: returns true while it still flies this frame. A capsule that
// faces its heading is drawn turned and hands that angle to its enemy.
bool capsule_state(GameObject* b, const CarrierSetup& row, bool faces_heading = false) {
    switch (b->state) {
    case STATE_NEW: {
        const int32_t spawn_angle = b->angle;
        carrier_set_up(b, row);
        b->work[1] = spawn_angle;   // the release lane of the rear capsules
        if (faces_heading) b->angle = row.heading;
        return false;
    }
    case STATE_ACTIVE:
        return boss_started(b);
    case STATE_DYING:
        die_in_two_frames(b, 40, 0, 2);
        return false;
    default:
        return false;
    }
}

void move_heading(GameObject* b, int32_t heading) {
    const int32_t a = wrap_angle(heading);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->x += b->vx;
    b->y += b->vy;
}

constexpr int32_t kRearStopX = -400;    // pixels: rear capsules wait here, off the left edge
constexpr int32_t kRearWait = 81;

// The rear capsules fly left past the screen edge, wait, and open behind the ship.
// True on the frame they open.
bool rear_capsule_flies(GameObject* b) {
    if (b->x < px(kRearStopX)) {
        b->speed = 0;
        b->work[2] += 1;
        if (b->work[2] >= kRearWait) return true;
    } else if (b->ticks % 2 == 0) {
        b->speed = std::min(b->speed + 1, 80);
    }
    move_heading(b, 512);
    capsule_blink(b);
    boss_tick(b);
    return false;
}

// ==== Tankers ================================================================================

struct TankerRow {
    const CarrierSetup* setup;
    int32_t speed_every;        // ticks between speed steps while it leaves
    int32_t wreck_l_dx, wreck_r_dx;
    uint32_t turret_type;
};
constexpr TankerRow kTanker4Row{&kTanker4, 2, -118, 123, 16};
constexpr TankerRow kTanker5Row{&kTanker5, 3, -130, 127, 16};

constexpr int32_t kTankerCruise = 150;    // frames before it brakes
constexpr int32_t kTankerStay = 1280;
constexpr uint32_t kWreckLeft = 14, kWreckRight = 15;
constexpr uint32_t kCapsuleFType = 18;

void tanker_gate(const GameObject* b) {
    if (b->y > 0) game.spawn_gate[2] = 20;
    else game.spawn_gate[0] = 20;
}

// A turret tethered to the tanker at a body offset (pixels).
void tether_turret(GameObject* tanker, uint32_t type, int32_t dx, int32_t dy) {
    if (game.boss_phase == 0) return;
    GameObject* t = spawn_boss(&boss_list, type, tanker->x + px(dx), tanker->y + px(dy), 512);
    if (!t) return;
    t->parent = tanker;
    t->vx = dx;
    t->vy = dy;
    t->aux_x = 0;
}

void tanker_set_up(GameObject* b, const TankerRow& row) {
    const int32_t spawn_angle = b->angle;
    const bool from_below = b->y > 0;
    carrier_set_up(b, *row.setup);
    b->angle2 = from_below ? 768 : 256;
    b->work[4] = b->y;
    if (row.setup == &kTanker4) {
        spawn_boss_part(&boss_part_list, 5, 105, -82, 512, b);
        spawn_boss_part(&boss_part_list, 4, 71, 36, 512, b);
        spawn_boss_part(&boss_part_list, spawn_angle == 512 ? 6 : 7, 120, -19, 512, b);
        tether_turret(b, row.turret_type, -48, -43);
        tether_turret(b, row.turret_type, -5, -53);
    } else {
        spawn_boss_part(&boss_part_list, 5, 202, 14, 512, b);
        tether_turret(b, row.turret_type, -138, -42);
        tether_turret(b, row.turret_type, -32, -42);
        tether_turret(b, row.turret_type, 55, -47);
    }
}

enum TankerPhase : int32_t { TANKER_ARRIVE = 0, TANKER_HOLD = 1, TANKER_LEAVE = 2 };

void tanker_fly(GameObject* b, const TankerRow& row) {
    switch (b->work[0]) {
    case TANKER_ARRIVE:
        if (b->ticks >= kTankerCruise && b->ticks % 4 == 0) {
            b->speed -= 1;
            if (b->speed <= 0) {
                b->speed = 0;
                b->work[0] = TANKER_HOLD;
            }
        }
        break;
    case TANKER_HOLD:
        b->angle2 = 512;
        if (b->ticks > kTankerStay || game.pod_timer > 0) b->work[0] = TANKER_LEAVE;
        break;
    default:
        if (b->ticks % row.speed_every == 0) b->speed = std::min(b->speed + 1, 40);
        break;
    }
    if (b->work[0] != TANKER_ARRIVE && b->ticks % 2 == 0)
        b->work[3] = wrap_angle(b->work[3] + (b->y <= 0 ? 4 : -4));
    const int32_t a = wrap_angle(b->angle2);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->x += b->vx;
    b->work[4] += b->vy;
    b->y = b->work[0] == TANKER_ARRIVE ? b->work[4] : b->work[4] + sin_table[b->work[3]] * 80;
    if (b->work[0] < TANKER_LEAVE && b->x > px(80)) b->x -= game.scroll_speed;
    boss_tick(b);
}

// Only a tanker above the centre line drops capsules from its belly.
void tanker4_drops(GameObject* b) {
    const int32_t t = b->ticks;
    if (b->y >= 0 || b->work[0] != TANKER_HOLD || t % 240 <= 140) return;
    const int32_t p = fire_period(44);
    if (t % p == 0) spawn_boss(&boss_list, kCapsuleFType, b->x + px(32), b->y + px(55), 512);
    if (t % p == 8) spawn_boss(&boss_list, kCapsuleFType, b->x + px(96), b->y + px(55), 512);
}

void tanker_dies(GameObject* b, const TankerRow& row) {
    b->state_timer += 1;
    if (b->state_timer == 2) {
        explode(b->x, b->y, 100, 2, 6);
        spawn_flash(256, &flash_list, b->x, b->y, 2);
        // the hull breaks in two and both halves fall away
        spawn_boss(&boss_list, kWreckLeft, b->x + px(row.wreck_l_dx), b->y, 512);
        spawn_boss(&boss_list, kWreckRight, b->x + px(row.wreck_r_dx), b->y, 512);
    }
    if (b->state_timer == 3) b->state = STATE_DEAD;
}

void tanker(GameObject* b, const TankerRow& row) {
    tanker_gate(b);
    switch (b->state) {
    case STATE_NEW:
        tanker_set_up(b, row);
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        tanker_dies(b, row);
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    tanker_fly(b, row);
    if (row.setup == &kTanker4) tanker4_drops(b);
}

// ---- Tethered turrets -----------------------------------------------------------------------

struct TurretRow {
    int32_t fire_window;    // fires while ticks mod 320 is below this
    int32_t shot_speed;
    bool free_shot;         // fired without the aimed-shot refusal
};
constexpr TurretRow kTurret4Row{180, 30, false};
constexpr TurretRow kTurret5Row{200, 31, true};

void tanker_turret(GameObject* b, const TurretRow& row) {
    place_on_owner(b);   // it rides on the tanker in every state
    switch (b->state) {
    case STATE_NEW: {
        const int32_t dx = b->vx, dy = b->vy;   // the tether offset lives in the velocity
        carrier_set_up(b, kTurret);
        b->vx = dx;
        b->vy = dy;
        b->aux_x = 0;
        b->score = 0;   // the tanker is the prize
        b->layer_kind[0] = 16;
        b->layer_frame[0] = 0;
        b->layer_angle[0] = 512;
        b->layer_dx[0] = px(-8);
        b->layer_dy[0] = px(-3);
        b->layer_kind[1] = 16;
        b->layer_frame[1] = 1;
        b->layer_angle[1] = 512;
        b->layer_dx[1] = b->layer_dy[1] = 0;
        return;
    }
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        die_in_two_frames(b, 40, 0, 2);
        return;
    default:
        return;
    }
    const int32_t gx = b->x + b->layer_dx[0], gy = b->y + b->layer_dy[0];
    const int32_t a = angle_to(player.x, player.y, gx, gy);
    b->layer_angle[0] = turn_toward(4, clamp_angle(a, 512, 704), b->layer_angle[0]);
    if (!boss_started(b)) return;
    boss_tick(b);
    const int32_t t = b->ticks;
    if (t % 320 >= row.fire_window || a < 449 || a > 767 || t % fire_period_d(28) != 0) return;
    const int32_t g = b->layer_angle[0];
    const int32_t mx = muzzle_x(g, -18, 0, gx), my = muzzle_y(g, -18, 0, gy);
    if (row.free_shot) spawn_shot_free(g, row.shot_speed, &enemy_shot_list, mx, my, 2, 0);
    else shoot(g, row.shot_speed, mx, my, 2);
}

// ---- Tanker parts ---------------------------------------------------------------------------

// The spinner's turning step by ticks mod 480: speeds up, reverses, rests.
struct SpinRow {
    int32_t until;
    int32_t step;
};
constexpr SpinRow kSpinSteps[] = {
    {40, 28}, {120, 56}, {160, 28}, {200, -28}, {280, -56}, {320, -28}, {480, 0},
};

// Common frame of a part that rides on its owner; false when it does nothing more this frame.
bool part_rides(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !p->parent) return false;
    if (!boss_started(p)) return false;
    place_on_owner(p);
    return true;
}

// ==== Falling wrecks =========================================================================

void falling_wreck(GameObject* b, int32_t spin) {
    if (b->state == STATE_NEW) {
        carrier_set_up(b, kWreck);
        b->state = STATE_DYING;   // wreckage: never a target, never harmful
        return;
    }
    if (b->state != STATE_DYING) return;
    b->y += 512;
    b->x -= 256;
    b->angle = wrap_angle(b->angle + spin);
    b->state_timer += 1;
    if (b->state_timer % 6 == 1) {
        const int32_t r2 = game_rand();
        const int32_t r1 = game_rand();
        explode(b->x + px(r1 % 140) - px(70), b->y + px(r2 % 160) - px(80), 70, 0, 2);
    }
    if (b->state_timer > 80) {
        explode(b->x, b->y, 100, 4, 6);
        b->state = STATE_DEAD;
    }
}

// ==== Cruiser ================================================================================

enum CruiserPhase : int32_t { CRUISER_ARRIVE = 0, CRUISER_HOLD = 1, CRUISER_WAIT = 2, CRUISER_LEAVE = 3 };

constexpr uint32_t kCruiserDeckPart = 8;
constexpr uint32_t kCapsuleDType = 11;

void cruiser_fly(GameObject* b) {
    switch (b->work[0]) {
    case CRUISER_ARRIVE:
        if (b->ticks % 2 == 0 && b->scale < 100) {
            b->scale += 1;
            if (b->scale == 100) {
                b->anim_frame = 1;
                spawn_boss_part(&boss_part_list, kCruiserDeckPart, 34, 19, 512, b);
            }
        }
        if (b->ticks % 4 == 0) {
            b->speed -= 1;
            if (b->speed < -2) {
                b->speed = -2;   // it backs off slowly
                b->work[0] = CRUISER_HOLD;
            }
        }
        break;
    case CRUISER_HOLD:
        if (b->x > px(160)) b->speed = std::min(b->speed + 1, 0);
        if (b->ticks > 640 || game.pod_timer > 0) b->work[0] = CRUISER_WAIT;
        break;
    case CRUISER_WAIT:
        if (b->ticks > 720 || game.pod_timer > 0) b->work[0] = CRUISER_LEAVE;
        break;
    default:
        if (b->ticks % 2 == 0) b->speed = std::min(b->speed + 1, 40);
        break;
    }
    move_heading(b, 512);
    boss_tick(b);
}

void cruiser_guns(GameObject* b) {
    const int32_t t = b->ticks;
    if (t % fire_period(120) == 0 && !game.no_shots) spawn_tethered_shot(&enemy_shot_list, b);
    if (t % 190 > 60 && t % fire_period(40) == 0)
        spawn_boss(&boss_list, kCapsuleDType, b->x + px(28), b->y + px(24), 512);
}

}  // namespace

// ==== Behaviours =============================================================================

void big_carrier(GameObject* b) {
    game.spawn_gate[carrier_gate(b->y)] = 10;
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kBigCarrier);
        b->work[4] = b->x;   // base x; the body sways about it
        b->work[5] = 128;
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        if (sink_and_break(b, 128, 64)) {
            explode(b->x, b->y, 100, 4, 6);
            b->state = STATE_DEAD;
        }
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    // it grows in from the background once past the centre and slows to a stop
    if (b->work[0] == 0 && b->work[4] > 0 && b->ticks % 2 == 0) {
        if (b->scale < 100 && ++b->scale == 100) b->anim_frame = 1;
        b->speed = std::max(b->speed - 1, 0);
    }
    if (b->ticks > (game.stage == 1 ? 1280 : 420)) {
        b->work[0] = 1;
        b->angle2 = 512;
        if (b->ticks % 2 == 0) b->speed = std::min(b->speed + 1, 40);
    }
    if (b->ticks % 2 == 0) b->work[3] = (b->work[3] + 16) % 1024;
    move_base_x(b);
    b->x = b->work[4] + cos_table[b->work[3]] * 240;
    boss_tick(b);
    if (b->work[0] == 0 && b->scale == 100) big_carrier_guns(b);
}

void weaver(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kWeaver);
        b->work[4] = b->x;
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        die_in_two_frames(b, 70, 0, 4);
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    if (b->work[0] == 0 && b->work[4] < px(240) && b->ticks % 2 == 0) {
        b->scale = std::min(b->scale + 1, 100);
        b->speed = std::max(b->speed - 1, 0);
    }
    if (b->ticks > 320) {
        b->work[0] = 1;
        b->angle2 = 512;
        if (b->ticks % 2 == 0) b->speed = std::min(b->speed + 1, 40);
    }
    if (b->ticks % 2 == 0) b->work[3] = (b->work[3] + 16) % 1024;
    move_base_x(b);
    b->x = b->work[4] + cos_table[b->work[3]] * 200;
    if (b->ticks % 4 == 0) {
        b->anim_frame = b->scale < 100 ? next_frame(b->anim_frame, 0, 5) : next_frame(b->anim_frame, 8, 13);
    }
    boss_tick(b);
    if (b->work[0] == 0 && b->scale == 100 && b->ticks % fire_period(16) == 2) {
        shoot(768, 32, b->x, b->y - px(22), 12);
        shoot(256, 32, b->x, b->y + px(22), 12);
    }
}

void mine(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kMine);
        b->work[0] = 1;   // velocity factor
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        die_in_two_frames(b, 0, 0, 8);
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    b->vx = b->speed * cos_table[512] * b->work[0];
    b->vy = b->speed * sin_table[512] * b->work[0];
    b->x += b->vx;
    b->y += b->vy;
    if (b->ticks % 4 == 0) b->anim_frame ^= 1;
    boss_tick(b);
}

void gunboat(GameObject* b) {
    game.spawn_gate[3] = 10;
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kGunboat);
        b->layer_kind[0] = 8;
        b->layer_frame[0] = 0;
        b->layer_angle[0] = 512;
        b->layer_dx[0] = px(-27);
        b->layer_dy[0] = px(-29);
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        die_in_two_frames(b, 100, 4, 6);
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    if (b->work[0] == 0 && b->x <= px(kGunboatStop)) {
        b->speed = 0;
        b->work[0] = 1;
    }
    if (b->work[0] < 2 && (b->ticks > kGunboatStay || game.music_change)) {
        b->work[0] = 2;
        b->speed = 20;   // away to the left
    }
    move_heading(b, b->angle2);
    if (b->work[1] > 6) gunboat_aim(b);
    if (b->work[0] == 1) {
        if (b->ticks % 9 == 0 && --b->anim_frame < 0) b->anim_frame = 2;
    } else if (b->ticks % 6 == 0) {
        b->anim_frame = (b->anim_frame + 1) % 3;
    }
    boss_tick(b);
    if (b->work[0] == 1 && on_period(b, fire_period(6))) gunboat_volley(b);
}

void hatch_ship(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kHatchShip);
        spawn_boss_part(&boss_part_list, 4, 0, 0, 512, b);   // the lid
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        b->state_timer += 1;
        if (b->state_timer == 2) explode(b->x, b->y, 70, 0, 4);
        if (b->state_timer == 3) b->state = STATE_DEAD;
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    int32_t& count = b->work[1];
    int32_t& opening = b->work[2];
    switch (b->work[0]) {
    case 0:
        if (++count > 20) {
            b->speed = 0;
            b->work[0] = 1;
            count = 0;
        }
        break;
    case 1:
        if (++count > 150) b->work[0] = 2;
        opening = std::min(opening + 1, 14);
        break;
    default:
        opening = std::max(opening - 1, 0);
        b->speed = 50;
        break;
    }
    move_heading(b, b->angle2);
    b->x -= 2 * game.scroll_speed;
    if (b->speed <= 0) b->anim_frame = 6;
    else if (b->ticks % 4 == 0) b->anim_frame = (b->anim_frame + 1) % 6;
    boss_tick(b);
    if (opening == 14 && on_period(b, fire_period(20)))
        spawn_boss(&boss_list, 10, b->x - px(4), b->y - px(18), 700);
}

void hatch_ship_lid(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !p->parent) return;
    place_on_owner(p);
    p->anim_frame = p->parent->anim_frame == 6 ? 1 : 0;   // open while the ship hovers
    if (!boss_started(p)) return;
    boss_tick(p);
}

void barge(GameObject* b) {
    switch (b->state) {
    case STATE_NEW: {
        const int32_t lane = b->angle;
        carrier_set_up(b, kBarge);
        b->delay = kBargeWait;
        b->anim_frame = 1;
        b->work[1] = lane;   // lane half-width, pixels
        b->work[4] = b->y;
        b->angle2 = b->y < 0 ? 256 : 768;
        return;
    }
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        game.shot_clear_timer = 20;
        if (sink_and_break(b, 128, 64)) {
            explode(b->x - px(50), b->y, 100, 4, 6);
            explode(b->x + px(50), b->y, 100, 4, 6);
            b->state = STATE_DEAD;
            // the convoy keeps coming while the barge went down on the right half
            if (b->x > px(kBargeRespawnX))
                spawn_boss(&boss_list, 10, b->x, b->y < 0 ? -px(kBargeEntryY) : px(kBargeEntryY), b->work[1]);
        }
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    const int32_t lane = px(b->work[1]);
    switch (b->work[0]) {
    case 0:
        if (-lane < b->work[4] && b->work[4] < lane) b->work[0] = 1;
        break;
    case 1:
        if (b->ticks % 2 == 0) b->speed = std::max(b->speed - 1, 0);
        if (b->speed == 0 && b->x < 0) {
            b->work[0] = 2;
            b->angle2 = 512;
        }
        break;
    default:
        b->speed = std::min(b->speed + 1, 40);
        break;
    }
    if (b->ticks % 2 == 0) b->work[3] = (b->work[3] + 16) % 1024;
    const int32_t a = wrap_angle(b->angle2);
    b->vx = b->speed * cos_table[a];
    b->vy = b->speed * sin_table[a];
    b->x += b->vx;
    b->work[4] += b->vy;
    b->y = b->work[4] + sin_table[b->work[3]] * 40;
    if (game.death_timer == 0) b->x -= game.scroll_speed;
    boss_tick(b);
    if (b->work[0] == 1) barge_guns(b);
}

void capsule_b(GameObject* b) {
    if (!capsule_state(b, kCapsuleB, true)) return;
    if (b->ticks > 10) {
        capsule_opens(b, 25, b->x, b->y, b->angle);
        return;
    }
    move_heading(b, b->angle);
    capsule_blink(b);
    boss_tick(b);
}

void capsule_c(GameObject* b) {
    if (!capsule_state(b, kCapsuleC)) return;
    if (rear_capsule_flies(b)) capsule_opens(b, 16, px(kRearStopX), b->work[1] == 0 ? px(-232) : px(-118), 512);
}

void capsule_e(GameObject* b) {
    if (!capsule_state(b, kCapsuleE)) return;
    if (rear_capsule_flies(b)) capsule_opens(b, 17, px(kRearStopX), px(-232), 512);
}

void capsule_d(GameObject* b) {
    if (!capsule_state(b, kCapsuleD)) return;
    if (b->ticks % 2 == 0) b->speed -= 1;
    if (b->speed < 0) {
        capsule_opens(b, 16, b->x, b->y, 512);
        return;
    }
    move_heading(b, 256);
    capsule_blink(b);
    boss_tick(b);
}

void capsule_f(GameObject* b) {
    if (!capsule_state(b, kCapsuleF)) return;
    b->speed -= 1;
    if (b->speed < 0) {
        capsule_opens(b, 24, b->x, b->y, 512);
        return;
    }
    move_heading(b, 256);
    capsule_blink(b);
    boss_tick(b);
}

void tanker4(GameObject* b) { tanker(b, kTanker4Row); }
void tanker5(GameObject* b) { tanker(b, kTanker5Row); }
void tanker_turret4(GameObject* b) { tanker_turret(b, kTurret4Row); }
void tanker_turret5(GameObject* b) { tanker_turret(b, kTurret5Row); }

void tanker4_spinner(GameObject* p) {
    if (!part_rides(p)) return;
    if (p->ticks % 2 == 0) {
        const int32_t r = p->ticks % 480;
        for (const SpinRow& row : kSpinSteps) {
            if (r < row.until) {
                p->work[0] = row.step;
                break;
            }
        }
    }
    boss_tick(p);
    if (p->work[0] == 0 || !on_period(p, fire_period(12))) return;
    p->angle = wrap_angle(p->angle + p->work[0]);
    const int32_t a = p->angle;
    struct Arm { int32_t turn, off_x, off_y; };
    constexpr Arm kArms[4] = {{0, -20, 0}, {-512, 20, 0}, {256, 0, -20}, {-256, 0, 20}};
    for (const Arm& arm : kArms)
        shoot(a + arm.turn, 20, muzzle_x(a, arm.off_x, arm.off_y, p->x), muzzle_y(a, arm.off_x, arm.off_y, p->y), 31);
}

void tanker4_gun(GameObject* p) {
    if (!part_rides(p)) return;
    p->angle = turn_toward(4, angle_to(player.x, player.y, p->x, p->y), p->angle);
    boss_tick(p);
    if (p->ticks % 360 <= 200 || !on_period(p, fire_period(40))) return;
    const int32_t a = p->angle;
    struct Barrel { int32_t turn, speed, off_x, off_y; };
    constexpr Barrel kBarrels[9] = {
        {-12, 20, -16, 0}, {0, 20, -16, 0}, {12, 20, -16, 0},
        {88, 18, -14, -16}, {96, 18, -14, -16}, {104, 18, -14, -16},
        {-88, 18, -14, 16}, {-96, 18, -14, 16}, {-104, 18, -14, 16},
    };
    for (const Barrel& br : kBarrels)
        shoot(a + br.turn, br.speed, muzzle_x(a, br.off_x, br.off_y, p->x), muzzle_y(a, br.off_x, br.off_y, p->y), 2);
}

void tanker5_bay(GameObject* p) {
    if (!part_rides(p)) return;
    boss_tick(p);
    if (p->parent->work[0] != TANKER_HOLD || p->ticks % 50 != 0) return;
    // two rear bombers' capsules, then a rear gunner's, in turn
    switch (p->work[1]) {
    case 0: spawn_boss(&boss_list, 10, p->x, p->y, 0); break;
    case 1: spawn_boss(&boss_list, 10, p->x, p->y, 1); break;
    default: spawn_boss(&boss_list, 11, p->x, p->y, 512); break;
    }
    p->work[1] = (p->work[1] + 1) % 3;
}

void falling_wreck_l(GameObject* b) { falling_wreck(b, -1); }
void falling_wreck_r(GameObject* b) { falling_wreck(b, 1); }

void cruiser(GameObject* b) {
    if (b->y < -px(80)) game.spawn_gate[0] = 10;
    else if (b->y <= px(80)) game.spawn_gate[1] = 10;
    else game.spawn_gate[2] = 10;
    switch (b->state) {
    case STATE_NEW:
        carrier_set_up(b, kCruiser);
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        if (sink_and_break(b, 314, 92)) {
            explode(b->x, b->y, 100, 4, 6);
            b->state = STATE_DEAD;
        }
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    cruiser_fly(b);
    if (b->work[0] == CRUISER_HOLD && b->scale == 100) cruiser_guns(b);
}
