// The stage-clear tally: the boss time and the remaining energies become points, then the ship
// and the surviving partners are repaired a step at a time before the next stage.
#include "core/game_session.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/records.h"
#include "records/replay_sum.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

constexpr int32_t kTallyAward = 201;
constexpr int32_t kTallyTimeLine = 220;
constexpr int32_t kTallyEnergyLine = 230;
constexpr int32_t kTallyPartnerLine = 240;   // and 250, 260, 270 for partners 2..4
constexpr int32_t kTallyRepairs = 300;
constexpr int32_t kTallySkipFrom = 301;
constexpr int32_t kTallySkipTo = 598;
constexpr int32_t kShipRepairPool = 20;
constexpr int32_t kPartnerRepairPool = 15;
constexpr int32_t kShipHpMax = 90;
constexpr int32_t kPartnerHpMax = 36;
constexpr int kMusicTallySlot = 3;
constexpr int32_t kDifficultyFactor[4] = {5000, 10000, 15000, 20000};
constexpr int kPartnerLineY[5] = {0, 210, 270, 330, 390};

uint32_t cyan() { return make_color(185, 255, 255); }

int32_t time_units() { return game.boss_time / 100 + 1; }

int32_t difficulty_factor() {
    const int d = game.difficulty >= EASY && game.difficulty <= SUPER_HARD ? game.difficulty : NORMAL;
    return kDifficultyFactor[d];
}

void award_bonuses() {
    const int32_t p = difficulty_factor();
    game.tally_time_bonus = time_units() * 10000;
    game.tally_energy_bonus = player.hp * p / 3;
    int32_t sum = game.tally_time_bonus + game.tally_energy_bonus;
    for (int k = PARTNER_ROCKET; k <= PARTNER_DRILL; ++k) {
        game.tally_partner_bonus[k] = game.partner_hp[k] >= 1 ? (game.partner_hp[k] + 36) * p / 3 : 0;
        sum += game.tally_partner_bonus[k];
    }
    game.total_score += sum;
    game.ship_repair_pool = kShipRepairPool;
    game.partner_repair_pool = kPartnerRepairPool;
    // A trainer play opens no stage: it could not have been lost.
    if (game.play_mode != PLAY_REPLAY && !game.trainer) raise_reached_stage();
}

// Every fifth frame one point of energy returns, while the pools last.
void repair_step() {
    if (game.clear_counter < kTallyRepairs || game.clear_counter % 5 != 0) return;
    game.ship_repair_pool -= 1;
    game.partner_repair_pool -= 1;
    if (game.ship_repair_pool > 0 && player.hp < kShipHpMax) {
        player.hp += 1;
        play_se(SE_HIT);
    }
    if (game.partner_repair_pool > 0) {
        for (int k = PARTNER_ROCKET; k <= PARTNER_DRILL; ++k) {
            if (game.partner_hp[k] >= 1 && game.partner_hp[k] < kPartnerHpMax) {
                game.partner_hp[k] += 1;
                play_se(SE_HIT);
            }
        }
    }
}

// Fire skips to the end once the ship's repairs are done; it must be pressed anew.
void read_skip() {
    // Read live even in a replay; the replay's sum keeps what was read, for its verifier.
    const int fire = tally_fire_input((read_menu_input() & IN_A) != 0);
    if (fire && !game.tally_fire_held && game.clear_counter >= kTallySkipFrom && game.ship_repair_pool <= 0)
        game.clear_counter = kTallySkipTo;
    game.tally_fire_held = fire;
}

void draw_points(int32_t value, int y) {
    draw_number(value, 350, y, 7);
    draw_text(500, y, "PTS");
}

void draw_time_line() {
    draw_image(50, 72, frame(FT_STATUS, STATUS_TALLY_TIME));
    draw_number(time_units(), 50, 105, 2);
    draw_text(120, 105, " * 10000 = ");
    draw_points(game.tally_time_bonus, 105);
}

void draw_energy_line() {
    draw_image(50, 128, frame(FT_STATUS, STATUS_TALLY_ENERGY));
    draw_image(54, 150, frame(FT_STATUS, STATUS_TALLY_SHIP));
    draw_box(179, 166, 271, 181, cyan(), 0);
    draw_box(180, 167, 180 + player.hp, 180, cyan(), 1);
    draw_points(game.tally_energy_bonus, 170);
}

void draw_partner_line(int kind) {
    const int y = kPartnerLineY[kind];
    draw_image(75, y, frame(FT_PARTNER_PORTRAIT, kind));
    if (game.partner_hp[kind] == 0) {
        draw_image(75, y, frame(FT_STATUS, STATUS_TALLY_LOST));
    } else {
        draw_box(180, y + 17, 180 + game.partner_hp[kind], y + 30, cyan(), 1);
    }
    draw_box(179, y + 16, 217, y + 31, cyan(), 0);
    draw_points(game.tally_partner_bonus[kind], y + 20);
}

}  // namespace

// `c` is the tally frame the picture shows (the counter has already moved on to the next one).
void draw_clear_tally(int32_t c) {
    set_blend_mode(BLEND_OPAQUE, 0);
    if (game.boss_time == 0) {
        draw_image(220, 225, frame(FT_STATUS, STATUS_TIME_OVER));
        return;
    }
    // Two pixels down from the top edge, so the heading's plate shows whole.
    draw_image(280, 2, frame(FT_STATUS, STATUS_TALLY_HEAD));
    draw_image(40, 36, frame(FT_STATUS, STATUS_TALLY_FRAME));
    if (c >= kTallyTimeLine) draw_time_line();
    if (c >= kTallyEnergyLine) draw_energy_line();
    for (int k = PARTNER_ROCKET; k <= PARTNER_DRILL; ++k)
        if (c >= kTallyPartnerLine + 10 * (k - 1)) draw_partner_line(k);
    if (c >= kTallySkipFrom && game.ship_repair_pool <= 0) draw_skip_hint(c);
}

void update_clear_tally() {
    read_skip();
    if (game.boss_time == 0) {   // time ran out: the boss left, nothing is awarded
        game.clear_counter += 1;
        return;
    }
    play_music(kMusicTallySlot);
    const int32_t c = game.clear_counter;
    if (c == kTallyAward) award_bonuses();
    if (c == kTallyTimeLine || c == kTallyEnergyLine ||
        (c >= kTallyPartnerLine && c <= kTallyPartnerLine + 30 && c % 10 == 0))
        play_se(SE_HIT);
    repair_step();
    game.clear_counter += 1;
}
