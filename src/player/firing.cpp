// Firing: the ship's volley, each partner's pattern, the charge and its release, the
// partner specials and the thunder partner's volley sequence.
#include "core/game_session.h"
#include "core/sound.h"
#include "player/player.h"
#include "player/player_internal.h"

namespace {

// Per partner kind: none, rocket, needle, thunder, drill.
struct ChargeRule {
    int32_t charge_needed;    // frames of holding fire
    int32_t release_frames;   // frames the charged shot is released over
    // run_special acts on each of these frames: 150 and 200 keep the rocket's and drill's specials
    // going, 1 makes it act once.
    int32_t special_frames;
};
constexpr ChargeRule kChargeRules[5] = {
    {40, 1, 1}, {100, 1, 150}, {60, 90, 1}, {70, 70, 1}, {2, 1, 200},
};

// A stream owns rows first..last and fires into the first free one when its cooldown allows.
struct Stream {
    int first, last;
    int cooldown;        // index into fire_cooldown
    // Cooldowns drop by one before anything fires, so a 4 set on frame 0 reaches zero and allows
    // the next shot on frame 4.
    int32_t period;
    int32_t type, angle;
    int32_t dx, dy;      // sub-pixels from the ship
    SoundEffect sound;
};

constexpr int32_t kShotRow = 44;   // the single charged shot (punch, rocket and drill charges)

// Angles count 1024 to a turn, so mirrored streams add up to 1024 (16 and 1008). Offsets count
// 1024 to a pixel: 8192 is 8 pixels ahead.
constexpr Stream kShipVolley[] = {
    {0, 3, 0, 4, 1, 0, 8192, 0, SE_SHOT},
    {4, 7, 1, 4, 0, 16, 5120, 4096, SE_SHOT},
    {8, 11, 2, 4, 0, 1008, 5120, -4096, SE_SHOT},
};
constexpr Stream kNeedleStreams[] = {
    {12, 15, 3, 4, 4, 40, 0x4400, 8192, SE_NEEDLE_SHT},
    {16, 19, 4, 4, 4, 70, 0x4400, 8192, SE_NEEDLE_SHT},
    {20, 23, 5, 4, 4, 100, 0x4400, 8192, SE_NEEDLE_SHT},
    {28, 31, 7, 4, 4, 984, 0x4400, -8192, SE_NEEDLE_SHT},
    {32, 35, 8, 4, 4, 954, 0x4400, -8192, SE_NEEDLE_SHT},
    {36, 39, 9, 4, 4, 924, 0x4400, -8192, SE_NEEDLE_SHT},
};
// Borrows rows 4..11 and cooldowns 1 and 2 from the ship's angled streams, which works because
// run_firing holds the ordinary volley back during a release.
constexpr Stream kNeedleBurst[] = {
    {4, 7, 1, 2, 17, 0, 0x3800, 8192, SE_NEEDLE_CRG},
    {8, 11, 2, 2, 17, 0, 0x3800, -8192, SE_NEEDLE_CRG},
    {12, 15, 3, 2, 5, 50, 10240, 8192, SE_NEEDLE_SHT},
    {16, 19, 4, 2, 5, 90, 10240, 8192, SE_NEEDLE_SHT},
    {20, 23, 5, 2, 5, 130, 10240, 8192, SE_NEEDLE_SHT},
    {28, 31, 7, 2, 5, 974, 10240, -8192, SE_NEEDLE_SHT},
    {32, 35, 8, 2, 5, 934, 10240, -8192, SE_NEEDLE_SHT},
    {36, 39, 9, 2, 5, 894, 10240, -8192, SE_NEEDLE_SHT},
};
// Uses cooldown 4 because a volley begun earlier may still be running on cooldown 3 and rows
// 12..59.
constexpr Stream kThunderBeam = {60, 75, 4, 2, 9, 0, 0x9400, 0, SE_THUNDER_CRG};
constexpr Stream kDrillStream = {12, 19, 3, 4, 10, 0, 0x6000, 0, SE_DRILL_CRG};
constexpr Stream kDrillSpecial = {76, 83, 3, 4, 16, 0, 0x6000, 0, SE_DRILL_BOM};

// When its rows are all busy the cooldown stays unset, so the stream tries again on the next call
// and fires as soon as a row is free.
bool fire_stream(const Stream& s) {
    if (game.fire_cooldown[s.cooldown] >= 1) return false;
    for (int row = s.first; row <= s.last; ++row) {
        if (shot_table.state[row] != SHOT_FREE) continue;
        fire_shot(row, s.type, s.angle, player.x + s.dx, player.y + s.dy);
        game.fire_cooldown[s.cooldown] = s.period;
        play_se(s.sound);
        return true;
    }
    return false;
}

template <int N>
void fire_streams(const Stream (&streams)[N]) {
    for (const Stream& s : streams) fire_stream(s);
}

// Lets a pattern go out whole or not at all; fire_shot by itself would refuse just the busy rows
// and leave gaps.
bool rows_free(const int* rows, int count) {
    for (int i = 0; i < count; ++i)
        if (shot_table.state[rows[i]] != SHOT_FREE) return false;
    return true;
}

// Ten bomb slots of four rows; one slot is loosed every four frames.
void rocket_bombs() {
    if (game.fire_cooldown[3] >= 1) return;
    for (int i = 0; i < 10; ++i) {
        // Slot 0 holds rows 76, 86, 96 and 106; slot 9 holds 85, 95, 105 and 115, the last row of
        // the table.
        const int rows[4] = {76 + i, 86 + i, 96 + i, 106 + i};
        if (!rows_free(rows, 4)) continue;
        const int32_t x = player.x + 8192;
        fire_shot(rows[0], 14, 10, x, player.y + 0x3000);
        fire_shot(rows[1], 14, 170, x, player.y + 0x3000);
        fire_shot(rows[2], 14, 854, x, player.y - 0x3000);
        fire_shot(rows[3], 14, 1014, x, player.y - 0x3000);
        game.fire_cooldown[3] = 4;
        play_se(SE_ROCKET_BOM);
        return;
    }
}

void run_special() {
    switch (game.special_kind) {
    case PARTNER_ROCKET:
        rocket_bombs();
        break;
    case PARTNER_NEEDLE:
        if (fire_shot(76, 13, 0, player.x, player.y)) play_se(SE_NEEDLE_BOM);
        break;
    case PARTNER_THUNDER:
        // The thunder's special_timer is just 1, so this is set once; run_firing also refuses a
        // new special while it is above zero.
        game.bomb_timer = 50;   // the strikes themselves run in the shot update
        play_se(SE_THUNDER_BOM);
        break;
    case PARTNER_DRILL:
        // run_firing clears this flag every frame, so it has to be set again for as long as the
        // special runs.
        game.drill_special_flag = 1;
        fire_stream(kDrillSpecial);
        break;
    default:
        break;
    }
}

// A single charged shot from row 44; the release ends once it is out.
void fire_single_charge(int32_t type, SoundEffect sound) {
    if (!fire_shot(kShotRow, type, 0, player.x + 25600, player.y)) return;   // row busy: it runs out
    play_se(sound);
    player.work[RELEASE] = 0;
    // The gauge has to be emptied here too: count_down_charge_timers does it only when it finds
    // RELEASE still at 1.
    player.work[CHARGE] = 0;
    // Delays only the ship's forward stream; the two angled ones have their own cooldowns.
    game.fire_cooldown[0] = 4;
}

void release_charge() {
    switch (game.docked_partner) {
    case PARTNER_NONE:
        // at low energy the punch hits harder
        fire_single_charge(player.hp <= 18 ? 18 : 7, SE_PUNCH);
        break;
    case PARTNER_ROCKET:
        fire_single_charge(2, SE_ROCKET_CRG);
        break;
    case PARTNER_DRILL:
        fire_single_charge(11, SE_DRILL_SHT);
        break;
    case PARTNER_NEEDLE:
        player.work[CHARGE] -= 1;   // the gauge drains while the burst lasts
        fire_streams(kNeedleBurst);
        break;
    case PARTNER_THUNDER:
        // The ship's timers lower RELEASE at the same pace, so the beam fires over 70 frames,
        // RELEASE going from 70 to 1.
        player.work[CHARGE] -= 1;
        fire_stream(kThunderBeam);
        break;
    default:
        break;
    }
}

// Letting go early does not empty the gauge: with no partner, holds of 25 and 15 frames add up to
// the 40 needed.
void charge_up() {
    if (game.charged_alive_timer != 0) return;
    const int32_t needed = charge_needed(game.docked_partner);
    const int32_t old = player.work[CHARGE];
    player.work[CHARGE] = old + 1;
    if (player.work[CHARGE] >= needed) {
        // True only on the frame that fills the gauge: 39 to 40 flashes and sounds, while later 40
        // becomes 41 and is cut back silently.
        if (old < needed) {
            player.work[CHARGE_FLASH] = 10;
            play_se(SE_CHARGE);
        }
        player.work[CHARGE] = needed;
    }
}

// Eight missiles fan out from rows b-4, b, ..., b+24 (b = 16..19), every eight frames.
void rocket_pattern() {
    static constexpr int32_t kAngles[8] = {80, 160, 240, 320, 704, 784, 864, 944};
    for (int b = 16; b <= 19; ++b) {
        int rows[8];
        // b = 16 takes rows 12, 16, ..., 40 and b = 19 takes 15, 19, ..., 43, so the four sets
        // interleave and stop short of row 44.
        for (int i = 0; i < 8; ++i) rows[i] = b - 4 + 4 * i;
        if (game.fire_cooldown[3] >= 1 || !rows_free(rows, 8)) continue;
        // This also makes the remaining sets fail the cooldown test, so one set at most leaves per
        // frame.
        game.fire_cooldown[3] = 8;
        for (int i = 0; i < 8; ++i)
            fire_shot(rows[i], 6, kAngles[i], player.x + 8192, player.y + (i < 4 ? 0x3000 : -0x3000));
        play_se(SE_ROCKET_SHT);
    }
}

void partner_pattern() {
    switch (game.docked_partner) {
    case PARTNER_ROCKET:
        if (game.special_timer <= 0) rocket_pattern();
        break;
    case PARTNER_NEEDLE:
        fire_streams(kNeedleStreams);
        break;
    case PARTNER_THUNDER: {
        static constexpr int kLastRows[6] = {19, 27, 35, 43, 51, 59};
        // These are the rows step 8 fills, so a new volley waits until the last bolts of the one
        // before are gone.
        if (game.thunder_step == 0 && game.fire_cooldown[3] < 1 && rows_free(kLastRows, 6))
            game.thunder_step = 1;
        break;
    }
    case PARTNER_DRILL:
        if (game.special_timer <= 0) {
            game.drill_fire_flag = 1;
            fire_stream(kDrillStream);
        }
        break;
    default:
        break;
    }
}

// Eight steps, two frames apart, of six bolts that curl forward.
void thunder_volley() {
    if (game.thunder_step < 1 || game.fire_cooldown[3] >= 1) return;
    const int s = game.thunder_step;
    if (s <= 8) {
        struct Bolt { int base; int32_t angle; int32_t dy; };
        static constexpr Bolt kBolts[6] = {
            {11, 256, 8192}, {19, 192, 8192}, {27, 128, 8192},
            {35, 896, -8192}, {43, 832, -8192}, {51, 768, -8192},
        };
        for (const Bolt& b : kBolts)
            fire_shot(b.base + s, 8, b.angle, player.x + 0x4400, player.y + b.dy);
        play_se(SE_THUNDER_SHT);
    }
    // Step 9 fires nothing and only adds a pause: bolts leave on frames 0, 2, ..., 14, frame 16
    // resets the step, and frame 18 can start the next volley.
    game.thunder_step += 1;
    game.fire_cooldown[3] = 2;
    if (game.thunder_step > 9) game.thunder_step = 0;
}

}  // namespace

// A kind outside 0..4 gets the rule for no partner instead of reading past the table.
int32_t charge_needed(int32_t partner) {
    return (partner >= 0 && partner <= 4) ? kChargeRules[partner].charge_needed : kChargeRules[0].charge_needed;
}
int32_t release_frames(int32_t partner) {
    return (partner >= 0 && partner <= 4) ? kChargeRules[partner].release_frames : kChargeRules[0].release_frames;
}
int32_t special_frames(int32_t partner) {
    return (partner >= 0 && partner <= 4) ? kChargeRules[partner].special_frames : kChargeRules[0].special_frames;
}

void run_firing() {
    const int input = game.input;
    const bool fire = (input & IN_A) != 0;
    GameObject& p = player;

    game.drill_fire_flag = 0;
    game.drill_special_flag = 0;
    for (int32_t& c : game.fire_cooldown)
        if (c > 0) c -= 1;

    if ((input & IN_B) && game.special_ready > 0 && game.special_timer == 0 && game.bomb_timer == 0) {
        game.special_ready = 0;
        game.special_timer = special_frames(game.docked_partner);
        // Kept apart from docked_partner so that a special under way goes on when a hit costs the
        // ship its partner.
        game.special_kind = game.docked_partner;
    }
    if (game.special_timer > 0) run_special();

    // Without the RELEASE test the needle's burst would restart itself: after one frame its gauge
    // is 89, still above the 60 needed.
    if (!fire && p.work[RELEASE] == 0 && p.work[CHARGE] >= charge_needed(game.docked_partner))
        p.work[RELEASE] = p.work[CHARGE] = release_frames(game.docked_partner);
    // Drops a volley cut short by a partner change before it can fire again or hold cooldown 3
    // against the new partner.
    if (game.docked_partner != PARTNER_THUNDER) game.thunder_step = 0;
    if (p.work[RELEASE] > 0) release_charge();

    if (fire && p.work[RELEASE] == 0) {
        charge_up();
        fire_streams(kShipVolley);
        partner_pattern();
    }
    // Outside the fire test, so a volley once begun finishes after fire is let go; coming after
    // partner_pattern, it fires step 1 on the frame that starts it.
    thunder_volley();
}
