// Scenery in the boss list: records that are never shot and never touch the ship. On the final
// stage a director stages the opening, either a crowd of figures at the bottom right or an
// allied fleet that flies in from the left, slows down and is then hit ship after ship while
// missile streaks flash past and the largest ships dive away trailing debris. On stage 3 a
// director sends pairs of vehicles along the ground, and backdrop pieces pass on every stage
// a little faster than the scroll.
#include <algorithm>
#include <cstdint>

#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "core/fixed_math.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "core/sound.h"

namespace {

constexpr int32_t kScenicScale = 98;   // below 99: drawn, but neither a target nor solid

// Set-up constants of a scenic type. Boxes are half sizes in pixels; 0 is no box.
struct ScenicSetup {
    int32_t hp;
    int32_t box_hw, box_hh;
    int32_t speed;
    int32_t heading;   // angle2
};

//                                    hp  box hw,hh  speed heading
constexpr ScenicSetup kDirector{     240, 45, 12,    7,    512};
constexpr ScenicSetup kDebris{         0, 0, 0,      0,    256};
constexpr ScenicSetup kStreak{         0, 0, 0,      0,    512};
constexpr ScenicSetup kAllyShip{       0, 0, 0,      0,    0};
constexpr ScenicSetup kActor{          0, 0, 0,      0,    512};
constexpr ScenicSetup kDrifter{        0, 0, 0,      18,   512};
constexpr ScenicSetup kBackdrop{       0, 0, 0,      0,    512};

// The values every scenic type's first update writes, then its row's own.
void scenic_set_up(GameObject* b, const ScenicSetup& row) {
    boss_set_up(b, {row.hp, row.box_hw, row.box_hh, 0, 0, 0, 0, 0, 0, kScenicScale, row.speed});
    b->angle2 = row.heading;
}

// A cell index the boss image rows can hold.
int32_t cell_in_row(int32_t c) { return c >= 0 && c < 16 ? c : 0; }

// The scroll carries the record along with the ground.
void ride_scroll(GameObject* b) { b->x -= game.scroll_speed; }

void fly_with_scroll(GameObject* b) {
    boss_move_along_heading(b);
    ride_scroll(b);
}

void explode(const GameObject* b, int32_t size, uint32_t kind, int32_t sparks) {
    spawn_explosion(&effect_list, b->x, b->y, size, kind, sparks);
}

// The state every scenic record shares outside its own acting: scenery has no death of its
// own, so when the fight's end sends it into dying it simply leaves the scene.
bool scenic_acting(GameObject* b) {
    if (b->state == STATE_DYING) b->state = STATE_DEAD;
    return b->state == STATE_ACTIVE;
}

// ---- The finale director --------------------------------------------------------------------

constexpr uint32_t kAllyShipType = 26;
constexpr int32_t kFleetParameter = 6;
constexpr int32_t kFinaleTimerStart = 300;
constexpr int32_t kSecondWaveTick = 20;
constexpr int32_t kThirdWaveTick = 40;

// One record the director creates: type, place (pixels), spawn angle.
struct Placement {
    uint32_t type;
    int32_t x, y;
    int32_t angle;
};
struct Cast {
    int count;
    Placement rows[9];
};

// The crowd at the bottom right, by the director's parameter 1..5, in creation order.
constexpr Placement kCrowdD = {23, 360, 191, 0};
constexpr Placement kCrowdE = {24, 390, 192, 0};
constexpr Placement kCrowdF = {25, 420, 192, 0};
constexpr Placement kCrowdC = {22, 330, 195, 0};
constexpr Cast kCrowds[5] = {
    {7, {{19, 410, 137, 2}, kCrowdD, kCrowdE, kCrowdF, kCrowdC, {20, 330, 198, 0}, {21, -330, 208, 1}}},
    {7, {kCrowdD, kCrowdE, kCrowdF, kCrowdC, {19, 330, 198, 0}, {21, 420, 203, 0}, {20, -330, 208, 1}}},
    {7, {kCrowdD, kCrowdE, kCrowdF, kCrowdC, {19, -420, 198, 1}, {20, 330, 198, 0}, {21, -330, 208, 1}}},
    {4, {kCrowdD, kCrowdE, kCrowdF, kCrowdC}},
    {6, {kCrowdD, kCrowdE, kCrowdF, kCrowdC, {19, 330, 198, 0}, {21, 420, 203, 0}}},
};

// The allied fleet in three waves; an ally ship's angle is its size x 10 + its paint variant.
constexpr Cast kFleetWave1 = {9, {{26, -370, -220, 501}, {26, -320, -120, 503}, {26, -310, 120, 505},
                                  {26, -370, 220, 501}, {26, -430, -200, 503}, {26, -370, -100, 505},
                                  {26, -370, 0, 501}, {26, -390, 100, 503}, {26, -420, 200, 505}}};
constexpr Cast kFleetWave2 = {4, {{26, -420, -150, 755}, {26, -360, -50, 753}, {26, -350, 50, 751},
                                  {26, -410, 150, 755}}};
constexpr Cast kFleetWave3 = {7, {{26, -500, -123, 983}, {26, -490, 0, 981}, {26, -500, 123, 985},
                                  {26, -420, -175, 981}, {26, -360, -70, 983}, {26, -350, 70, 985},
                                  {26, -410, 175, 981}}};

void bring_on(const Cast& cast) {
    // spawn_boss refuses once the stage boss has fallen
    for (int i = 0; i < cast.count; ++i) {
        const Placement& p = cast.rows[i];
        spawn_boss(&boss_list, p.type, px(p.x), px(p.y), p.angle);
    }
}

// ---- Allied ships ----------------------------------------------------------------------------

enum AllyPhase : int32_t { ALLY_ARRIVING = 0, ALLY_CRUISING = 1, ALLY_DIVING = 2 };
enum AllyWork { ALLY_PHASE = 0, ALLY_SIZE = 1, ALLY_VARIANT = 2, ALLY_COUNTDOWN = 4, ALLY_FALL = 5 };

constexpr int32_t kAllyCountdownIdle = 10000;   // never reached: the ship is never hit
constexpr int32_t kAllyStrikeTime = 100;        // the fleet timer's value when the strike is timed
constexpr int32_t kDiveHeading = 64;
constexpr int32_t kStreakLead = px(480);        // streaks start this far ahead of the ship
constexpr uint32_t kStreakType = 17;
constexpr uint32_t kDebrisType = 16;
constexpr int32_t kFallStep = 512;              // a hit ship drops half a pixel a frame
constexpr int32_t kFallFrames = 20;

// Per size: the speed it cruises at, whether it dives when hit (else it falls), the explosion
// kind of the hit, and of the fall (every 8 frames, and the last).
struct AllyRow {
    int32_t size;
    int32_t cruise_speed;
    bool dives;
    uint32_t hit_kind;
    uint32_t fall_kind, last_kind;
};
constexpr AllyRow kAllyRows[3] = {
    {50, 1, false, 1, 1, 0},
    {75, 2, false, 0, 0, 2},
    {98, 3, true, 2, 0, 2},
};

const AllyRow& ally_row(int32_t size) {
    if (size <= kAllyRows[0].size) return kAllyRows[0];
    if (size <= kAllyRows[1].size) return kAllyRows[1];
    return kAllyRows[2];
}

// A period or divisor of the ship's rhythm; a tiny ship (not one the director sends) still
// gets a period of at least 1.
int32_t ally_period(int32_t v) { return std::max(v, 1); }

void ally_set_up(GameObject* b) {
    const int32_t a = b->angle;
    scenic_set_up(b, kAllyShip);
    const int32_t s = a / 10;
    const int32_t v = a % 10;
    b->work[ALLY_SIZE] = s;
    b->work[ALLY_VARIANT] = v;
    b->scale = s;
    b->speed = s * 40 / 100;
    b->work[ALLY_COUNTDOWN] = kAllyCountdownIdle;
    b->anim_frame = cell_in_row(v - 1);
}

void ally_arrive(GameObject* b, const AllyRow& row) {
    const int32_t s = b->work[ALLY_SIZE];
    if (b->ticks < 72 - s * 64 / 100 || b->ticks % ally_period(s / 25) != 0) return;
    b->speed -= 1;
    if (b->speed > row.cruise_speed) return;
    b->speed = row.cruise_speed;
    b->work[ALLY_PHASE] = ALLY_CRUISING;
    if (row.dives) spawn_boss(&boss_list, kDebrisType, b->x, b->y, 0);
}

// The strike is timed by the fleet timer: only ships already cruising when it reads 100 are hit.
void ally_cruise(GameObject* b, const AllyRow& row) {
    const int32_t s = b->work[ALLY_SIZE];
    int32_t& countdown = b->work[ALLY_COUNTDOWN];
    if (game.finale_timer == kAllyStrikeTime) countdown = (game_rand() % 100 + 10) * s / 100;
    countdown -= 1;
    const int32_t strike = s * 10 / 100;
    if (countdown > strike && countdown < s * 20 / 100 && countdown % ally_period(s * 6 / 100) == 0)
        spawn_boss(&boss_list, kStreakType, b->x + kStreakLead, b->y, s);
    if (countdown >= strike) return;
    explode(b, 40, row.hit_kind, 2);
    play_se(SE_BAK1);
    if (row.dives) {
        b->work[ALLY_PHASE] = ALLY_DIVING;
        return;
    }
    b->state = STATE_DYING;
    b->state_timer = 0;
}

void ally_dive(GameObject* b) {
    b->angle2 = kDiveHeading;
    if (b->ticks % 2 == 0) {
        b->speed += 1;
        b->work[ALLY_FALL] += 2;
    }
    if (game.stage_frame % 4 == 0) spawn_flash(512, &flash_list, b->x, b->y, 1);
}

void ally_move(GameObject* b) {
    if (b->work[ALLY_PHASE] != ALLY_DIVING) {
        boss_move_along_heading(b);
        return;
    }
    // the dive steepens: the extra fall adds to the downward speed only
    b->vx = b->speed * cos_table[kDiveHeading];
    b->vy = (b->speed + b->work[ALLY_FALL]) * sin_table[kDiveHeading];
    b->x += b->vx;
    b->y += b->vy;
}

void ally_animate(GameObject* b) {
    if (b->ticks % 4 != 0) return;
    const int32_t v = b->work[ALLY_VARIANT];
    b->anim_frame = b->anim_frame == cell_in_row(v) ? cell_in_row(v - 1) : cell_in_row(v);
}

// A hit ship drops, bursting every 8 frames, and blows up for good after 20.
void ally_fall(GameObject* b, const AllyRow& row) {
    b->y += kFallStep;
    b->state_timer += 1;
    if (b->state_timer % 8 == 1) explode(b, 40, row.fall_kind, 2);
    if (b->state_timer > kFallFrames) {
        explode(b, 40, row.last_kind, 2);
        b->state = STATE_DEAD;
    }
}

// ---- Finale actors ----------------------------------------------------------------------------

// Where an actor starts, by its spawn angle: its cell (or base cell), heading and speed.
struct ActorPose {
    int32_t cell;
    int32_t heading;
    int32_t speed;
};
struct ActorKind {
    int poses;
    ActorPose pose[3];
    // how the cell moves: fixed (period 0), a toggle flipped every `period` ticks (lit_after
    // below 0), or base + 1 while the new ticks mod `period` exceed `lit_after`
    int32_t period;
    int32_t lit_after;
};

constexpr int32_t kToggle = -1;
constexpr ActorKind kActorA = {3, {{0, 512, 20}, {1, 0, 20}, {2, 512, 0}}, 0, 0};
constexpr ActorKind kActorB = {2, {{0, 512, 20}, {1, 0, 20}}, 0, 0};
constexpr ActorKind kActorC = {2, {{0, 512, 4}, {2, 0, 4}}, 10, kToggle};
constexpr ActorKind kActorD = {2, {{0, 512, 0}, {2, 0, 0}}, 36, 25};
constexpr ActorKind kActorE = {2, {{0, 512, 0}, {2, 0, 0}}, 40, 22};
constexpr ActorKind kActorF = {2, {{0, 512, 0}, {2, 0, 0}}, 60, 34};

enum ActorWork { ACTOR_BASE = 1, ACTOR_TOGGLE = 2 };

void finale_actor(GameObject* b, const ActorKind& kind) {
    if (b->state == STATE_NEW) {
        const int32_t p = b->angle;
        // an angle the kind does not know stands for the first pose
        const ActorPose& pose = p >= 0 && p < kind.poses ? kind.pose[p] : kind.pose[0];
        scenic_set_up(b, kActor);
        b->speed = pose.speed;
        b->angle2 = pose.heading;
        b->work[ACTOR_BASE] = pose.cell;
        b->anim_frame = pose.cell;
        return;
    }
    if (!scenic_acting(b) || !boss_started(b)) return;
    fly_with_scroll(b);
    boss_tick(b);
    const int32_t t = b->ticks;
    if (kind.period == 0) return;
    if (kind.lit_after == kToggle) {
        if (t % kind.period == 0) b->work[ACTOR_TOGGLE] ^= 1;
        b->anim_frame = b->work[ACTOR_BASE] + b->work[ACTOR_TOGGLE];
        return;
    }
    b->anim_frame = b->work[ACTOR_BASE] + (t % kind.period > kind.lit_after ? 1 : 0);
}

// ---- Stage-3 ground traffic ----------------------------------------------------------------------

constexpr uint32_t kDrifterType = 19;
constexpr int32_t kFastLaneY = 174079;   // drifters created below this run a little faster
constexpr int32_t kFastDrifterSpeed = 20;

// A pair of drifters leaves on these ticks, with these cells (upper, lower).
struct DrifterPair {
    int32_t tick;
    int32_t upper_cell, lower_cell;
};
constexpr DrifterPair kDrifterPairs[] = {
    {1, 0, 4}, {21, 1, 5}, {42, 2, 6}, {71, 3, 7}, {91, 0, 4}, {111, 1, 5},
};
constexpr int32_t kLastPairTick = 111;
constexpr int32_t kUpperX = px(330), kUpperY = px(164);
constexpr int32_t kLowerX = px(340), kLowerY = px(177);

}  // namespace

// ---- Behaviours --------------------------------------------------------------------------------

void finale_director(GameObject* b) {
    if (b->state == STATE_NEW) {
        const int32_t p = b->angle;
        scenic_set_up(b, kDirector);
        b->work[1] = p;
        game.finale_timer = kFinaleTimerStart;
        if (p == kFleetParameter) {
            bring_on(kFleetWave1);
            return;   // it stays to send the later waves
        }
        if (p >= 1 && p <= 5) bring_on(kCrowds[p - 1]);
        b->state = STATE_DEAD;
        return;
    }
    if (!scenic_acting(b) || !boss_started(b)) return;
    boss_tick(b);
    if (b->ticks == kSecondWaveTick) bring_on(kFleetWave2);
    if (b->ticks == kThirdWaveTick) bring_on(kFleetWave3);
    if (b->ticks > kThirdWaveTick) b->state = STATE_DEAD;
}

void falling_debris(GameObject* b) {
    if (b->state == STATE_NEW) {
        scenic_set_up(b, kDebris);
        return;
    }
    if (!scenic_acting(b) || !boss_started(b)) return;
    b->speed += 2;
    b->angle2 = std::max(b->angle2 - 16, 0);   // from falling straight down to flying right
    fly_with_scroll(b);
    if (b->ticks % 5 == 0 && b->anim_frame < 3) b->anim_frame += 1;
    boss_tick(b);
}

void missile_streak(GameObject* b) {
    if (b->state == STATE_NEW) {
        const int32_t s = b->angle;   // the size of the ship it was fired past
        scenic_set_up(b, kStreak);
        b->scale = s;
        b->speed = s * 280 / 100;
        play_se(SE_TEKITAMA2);
        return;
    }
    if (!scenic_acting(b) || !boss_started(b)) return;
    fly_with_scroll(b);
    if (b->ticks % 2 == 0) b->anim_frame = (b->anim_frame + 1) % 4;
    boss_tick(b);
}

void ally_ship(GameObject* b) {
    switch (b->state) {
    case STATE_NEW:
        ally_set_up(b);
        return;
    case STATE_ACTIVE:
        break;
    case STATE_DYING:
        ally_fall(b, ally_row(b->work[ALLY_SIZE]));
        return;
    default:
        return;
    }
    if (!boss_started(b)) return;
    const AllyRow& row = ally_row(b->work[ALLY_SIZE]);
    switch (b->work[ALLY_PHASE]) {
    case ALLY_ARRIVING: ally_arrive(b, row); break;
    case ALLY_CRUISING: ally_cruise(b, row); break;
    default: ally_dive(b); break;
    }
    if (b->state != STATE_ACTIVE) return;   // hit: the fall starts next frame
    ally_move(b);
    ally_animate(b);
    boss_tick(b);
}

void finale_actor_a(GameObject* b) { finale_actor(b, kActorA); }
void finale_actor_b(GameObject* b) { finale_actor(b, kActorB); }
void finale_actor_c(GameObject* b) { finale_actor(b, kActorC); }
void finale_actor_d(GameObject* b) { finale_actor(b, kActorD); }
void finale_actor_e(GameObject* b) { finale_actor(b, kActorE); }
void finale_actor_f(GameObject* b) { finale_actor(b, kActorF); }

void drifter_director(GameObject* b) {
    if (b->state == STATE_NEW) {
        scenic_set_up(b, kDirector);
        return;
    }
    // it starts counting at once, without the start delay
    if (!scenic_acting(b)) return;
    boss_tick(b);
    for (const DrifterPair& pair : kDrifterPairs) {
        if (b->ticks != pair.tick) continue;
        spawn_boss(&boss_list, kDrifterType, kUpperX, kUpperY, pair.upper_cell);
        spawn_boss(&boss_list, kDrifterType, kLowerX, kLowerY, pair.lower_cell);
    }
    if (b->ticks >= kLastPairTick) b->state = STATE_DEAD;
}

void drifter(GameObject* b) {
    if (b->state == STATE_NEW) {
        const int32_t cell = b->angle;
        scenic_set_up(b, kDrifter);
        if (b->y > kFastLaneY) b->speed = kFastDrifterSpeed;
        b->anim_frame = cell_in_row(cell);
        return;
    }
    if (!scenic_acting(b) || !boss_started(b)) return;
    fly_with_scroll(b);
    boss_tick(b);
}

void backdrop(GameObject* b) {
    if (b->state == STATE_NEW) {
        scenic_set_up(b, kBackdrop);
        return;
    }
    if (!scenic_acting(b)) return;
    // the near backdrop passes half again as fast as the scroll
    b->x += game.scroll_speed * -3 / 2;
}
