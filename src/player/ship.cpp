// The ship: its per-frame update, damage, the death sequence and its drawing.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/prompts.h"
#include "core/rank.h"
#include "core/rumble.h"
#include "core/spawn.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "player/player.h"
#include "player/player_internal.h"
#include "records/records.h"

namespace {

constexpr int32_t kShipStartX = -240 * 1024;     // stage start: left third, middle row
constexpr int32_t kShipStep = 540000;            // divided by 100 straight, 141 diagonally
constexpr int32_t kBorder = 16;                  // pixels kept between the ship and the edge
constexpr int32_t kBankLimit = 20;
constexpr int32_t kDeathFrames = 120;
constexpr int32_t kHitInvulnFrames = 50;
constexpr int32_t kDeathInvulnFrames = 200;
constexpr uint32_t kWreckType = 33;              // the falling partner wreck of the enemy list

// Where the ship-side pictures sit in their frame tables.
constexpr int kShipCellsPerSet = 10;             // five bank rows x two animation columns
constexpr int kPunchShipSet = 1;                 // the second set while a punch is out
constexpr int kInstructionStage = 1;
constexpr int kInstructionFirst = 180, kInstructionLast = 360;

void count_down(int32_t& timer) {
    if (timer > 0) timer -= 1;
    if (timer < 0) timer = 0;
}
template <int N>
void count_down(int32_t (&timers)[N]) {
    for (int32_t& t : timers) count_down(t);
}

// Step 1: the charge flash, the release, the charged-shot-alive, special and bomb timers.
void count_down_charge_timers(GameObject& p) {
    count_down(p.work[CHARGE_FLASH]);
    if (p.work[RELEASE] == 1) p.work[CHARGE] = 0;   // the release ran out: the gauge empties
    count_down(p.work[RELEASE]);
    count_down(game.charged_alive_timer);
    count_down(game.special_timer);
    count_down(game.bomb_timer);
}

// A destroyed partner tumbles away as a wreck (unless the stage boss already fell).
void drop_partner_wreck(const GameObject& p) {
    if (game.lost_partner <= 0) return;
    if (game.boss_phase != 0)
        spawn_enemy(&enemy_list, kWreckType, p.x, p.y, game.lost_partner - 1);
    game.lost_partner = -1;
}

int read_frame_input() {
    const int live = game.play_mode == PLAY_REPLAY ? 0 : read_play_input();
    return frame_input_byte(game.replay_pos, game.play_mode, live);
}

void reset_charge(GameObject& p) {
    p.work[CHARGE] = 0;
    p.work[CHARGE_FLASH] = 0;
    p.work[RELEASE] = 0;
}

// The ship is gone: the scroll stops, and after two seconds the play is over.
void run_death_sequence(GameObject& p) {
    reset_charge(p);
    game.charged_alive_timer = 0;
    game.death_timer += 1;
    if (game.death_timer == 2) play_se(SE_BAK1);
    game.scroll_stopped = 1;
    game.scroll_speed = 0;
    if (game.death_timer > kDeathFrames) {
        game.result = RESULT_GAME_OVER;
        game.stage = 0;
        game.stage_over = 1;
    }
}

void spawn_invulnerability_sparkles(const GameObject& p) {
    if (game.invuln_timer <= 0 || game.stage_frame % 4 != 0) return;
    spawn_flash(512, &flash_list, p.x + 6144, p.y - 6144, 1);
    spawn_flash(512, &flash_list, p.x, p.y, 1);
    spawn_flash(512, &flash_list, p.x + 6144, p.y + 6144, 1);
}

void read_direction(GameObject& p, int input) {
    p.aux_x = 0;
    if (input & IN_LEFT) p.aux_x = -1;
    if (input & IN_RIGHT) p.aux_x = 1;      // right wins over left
    p.aux_y = 0;
    if (input & IN_DOWN) p.aux_y = 1;
    if (input & IN_UP) p.aux_y = -1;        // up wins over down
}

// The bank leans into a climb or a dive and settles back when the stick is released.
void bank_ship(GameObject& p, int input) {
    int32_t bank = static_cast<int32_t>(p.type);
    if (input & IN_UP) bank -= 1;
    else if (input & IN_DOWN) bank += 1;
    else if (bank > 0) bank -= 1;
    else if (bank < 0) bank += 1;
    bank = std::clamp(bank, -kBankLimit, kBankLimit);
    p.type = static_cast<uint32_t>(bank);
}

// A step that would cross the border is refused on that axis; the ship is not pushed onto it.
void move_ship(GameObject& p) {
    const int32_t divisor = (p.aux_x != 0 && p.aux_y != 0) ? 141 : 100;
    p.vx = p.aux_x * kShipStep / divisor;
    p.vy = p.aux_y * kShipStep / divisor;
    const int32_t nx = p.x + p.vx;
    const int32_t ny = p.y + p.vy;
    if (nx > (kBorder - game.half_width) * 1024 && nx < (game.half_width - kBorder) * 1024) p.x = nx;
    if (ny > (kBorder - game.half_height) * 1024 && ny < (game.half_height - kBorder) * 1024) p.y = ny;
}

// The game-wide timers that enemies and bosses set run down here, once per frame.
void count_down_world_timers() {
    count_down(game.spawn_gate);
    count_down(game.script_hold);
    count_down(game.shot_clear_timer);
    count_down(game.pod_timer);
    count_down(game.finale_timer);
}

int bank_row(int32_t bank) {
    if (bank <= -20) return 0;
    if (bank <= -11) return 1;
    if (bank <= 10) return 2;
    if (bank <= 19) return 3;
    return 4;
}

void draw_partner(int sx, int sy, int row) {
    switch (game.docked_partner) {
    case PARTNER_ROCKET:
    case PARTNER_NEEDLE:
    case PARTNER_THUNDER:
        // three five-cell strips, one row of the parts sheet each
        draw_image(sx - 67, sy - 36, frame(FT_SHIP_PARTS, (game.docked_partner - 1) * 5 + row));
        break;
    case PARTNER_DRILL:
        draw_image(sx - 18, sy - 36, frame(FT_PARTNER, row));
        break;
    default:
        break;
    }
}

void draw_charge_glow(const GameObject& p, int sx, int sy) {
    const int32_t flash = p.work[CHARGE_FLASH];
    if (flash <= 0) return;
    set_blend_mode(BLEND_ADD, flash * 25);
    draw_image_rotated(sx + p.box1_dx, sy + p.box1_dy, flash * 2 / 10.0, 0.0, frame(FT_CHARGE_GLOW, 0));
    set_blend_mode(BLEND_OPAQUE, 255);
}

bool tutorial_frames() {
    return game.stage == kInstructionStage && game.stage_frame >= kInstructionFirst &&
           game.stage_frame <= kInstructionLast;
}

bool aura_shown(const GameObject& p) {
    return game.invuln_timer == 0 && (p.work[PROXIMITY] > 0 || tutorial_frames());
}

// The aura pulses around the ship while enemy shots come close.
void draw_aura(const GameObject& p, int sx, int sy) {
    if (!aura_shown(p)) return;
    const int32_t index = p.layer_frame[0];
    const int cell = std::clamp(index, 1, 4) - 1;
    const double radians = p.layer_angle[0] * (6.283185307179586 / 1024);
    draw_image_rotated(sx, sy, (index + 10) / 10.0, radians, frame(FT_AURA, cell));
}

}  // namespace

int32_t ship_screen_x() { return player.x / 1024 + 320; }
int32_t ship_screen_y() { return player.y / 1024 + 240; }

void reset_player_for_play() {
    GameObject& p = player;
    clear_list(&player_list);
    p.hp = kShipHp;
    p.box1_hw = p.box1_hh = 6;
    p.box1_dx = p.box1_dy = 0;
    p.type = 0;
    p.layer_frame[0] = 1;                  // aura index, step, rotation, rotation step
    p.layer_frame[1] = 1;
    p.layer_angle[0] = 0;
    p.layer_angle[1] = 32;
    for (int k = PARTNER_ROCKET; k <= PARTNER_DRILL; ++k) game.partner_hp[k] = kPartnerHp;
    game.partner_hp[PARTNER_NONE] = 0;
    game.docked_partner = PARTNER_NONE;
    game.previous_partner = PARTNER_NONE;
    game.offer_next = PARTNER_ROCKET;
    game.offer_after = PARTNER_NEEDLE;
    game.lost_partner = -1;
    game.special_ready = 0;
    game.invuln_timer = game.death_timer = game.dock_timer = game.freeze_timer = 0;
    game.stage_frame = 0;
    reset_player_for_stage();
}

void reset_player_for_stage() {
    GameObject& p = player;
    reset_charge(p);
    p.work[PROXIMITY] = 0;
    p.x = kShipStartX;
    p.y = 0;
    game.charged_alive_timer = game.special_timer = game.bomb_timer = 0;
    game.special_kind = 0;
    for (int32_t& c : game.fire_cooldown) c = 0;
    game.thunder_step = 0;
    game.drill_fire_flag = game.drill_special_flag = 0;
    game.punch_in_flight = 0;
    game.drill_beam_x = -0x50000;
    game.drill_beam_y = 0;
    game.death_timer = game.invuln_timer = game.dock_timer = game.freeze_timer = 0;
    clear_shots();
}

bool steer_player() {
    GameObject& p = player;
    game.stage_frame += 1;
    count_down_charge_timers(p);
    drop_partner_wreck(p);
    if (game.stage_frame < kTitleFrames) return false;   // the stage title: no input, no replay step

    game.replay_pos += 1;
    game.input = read_frame_input();
    game.drill_fire_flag = 0;
    game.drill_special_flag = 0;
    if (game.death_timer != 0) {
        run_death_sequence(p);
        return false;
    }
    spawn_invulnerability_sparkles(p);
    read_direction(p, game.input);
    bank_ship(p, game.input);
    move_ship(p);
    game.scroll_stopped = 0;
    count_down_world_timers();
    return true;
}

void fire_player() {
    run_firing();
    raise_rank(&player);
}

void damage_player(int32_t amount, GameObject* ship, ObjectList* effects) {
    if (game.invulnerable_cheat) return;
    GameObject& p = *ship;
    if (p.hp <= 0) return;
    // In the trainer a hit is counted and the energy stops at 1: the ship never falls.
    if (game.trainer) game.trainer_hits += 1;
    p.hp = std::max(p.hp - amount, game.trainer ? 1 : 0);
    int32_t& partner_hp = game.partner_hp[game.docked_partner];
    partner_hp = std::max(partner_hp - amount, 0);   // with no partner: the always-empty entry
    game.rank -= std::max((kShipHp - p.hp) / 4, 0);
    game.rank = std::max(game.rank, 0);
    rumble_for(RUMBLE_SHIP_HIT);

    if (partner_hp == 0) {   // the partner is lost (always the case with none docked)
        game.rank = game.rank * 3 / 4;
        game.lost_partner = game.docked_partner;
        game.docked_partner = PARTNER_NONE;
        game.special_ready = 0;
        spawn_explosion(effects, p.x, p.y, 0, 0, 4);
    }
    if (p.hp > 0) {
        game.invuln_timer = kHitInvulnFrames;
        play_se(SE_BAK1);
        spawn_explosion(effects, p.x, p.y, 0, 0, 4);
        return;
    }
    reset_charge(p);
    game.lost_partner = game.docked_partner;
    game.docked_partner = PARTNER_NONE;
    game.special_ready = 0;
    game.death_timer = 1;
    game.invuln_timer = kDeathInvulnFrames;
    game.special_timer = 0;
    play_se(SE_BAK1);
    spawn_explosion(effects, p.x, p.y, 0, 2, 12);
}

// After the frame's updates: how close the nearest enemy shot came, and the aura's pulse and
// spin (faster when the shots are very close). Not while the ship is wrecked.
void update_ship_aura() {
    GameObject& p = player;
    if (game.death_timer >= 2) return;
    p.work[PROXIMITY] = std::clamp(120 - game.nearest_shot_distance, 0, 80);
    if (!aura_shown(p) || !(p.work[PROXIMITY] >= 80 || game.stage_frame % 2 == 0)) return;
    p.layer_frame[0] += p.layer_frame[1];
    if (p.layer_frame[0] > 4) p.layer_frame[1] = -1;
    if (p.layer_frame[0] <= 1) p.layer_frame[1] = 1;
    p.layer_angle[0] = wrap_angle(p.layer_angle[0] + p.layer_angle[1]);
}

void draw_player() {
    const GameObject& p = player;
    if (game.death_timer >= 2) return;
    const int sx = ship_screen_x();
    const int sy = ship_screen_y();
    const bool blink_off = game.invuln_timer > 0 && game.stage_frame % 3 != 2;
    if (!blink_off) {
        const int row = bank_row(static_cast<int32_t>(p.type));
        const int set = game.punch_in_flight ? kPunchShipSet : 0;
        const int cell = set * kShipCellsPerSet + row * 2 + (game.stage_frame / 2) % 2;
        draw_image(sx - 70, sy - 24, frame(FT_SHIP, cell));
        draw_partner(sx, sy, row);
    }
    draw_charge_glow(p, sx, sy);
    draw_aura(p, sx, sy);
}

// The first stage's hint under the ship, in the words of the device in hand; the special's line
// only once a partner is docked. Drawn after the ship's shots so that none of them covers it,
// and not in a replay, where nobody is playing.
void draw_ship_instruction() {
    if (!tutorial_frames() || game.stage_frame % 4 == 0 || game.death_timer >= 2 || game.play_mode == PLAY_REPLAY)
        return;
    const std::string charge = "HOLD " + prompt_hint(PROMPT_FIRE, "CHARGE");
    const std::string special = prompt_hint(PROMPT_SPECIAL, "PARTNER SPECIAL");
    const bool docked = game.docked_partner != 0;
    int w = compact_text_width(charge.c_str());
    if (docked) w = std::max(w, compact_text_width(special.c_str()));
    const int cx = ship_screen_x() + 45, top = ship_screen_y() + 15;
    const int x1 = std::clamp(cx - w / 2 - 6, 0, 639 - w - 12), bottom = top + (docked ? 40 : 22);
    set_blend_mode(BLEND_ALPHA, 170);
    draw_box(x1, top, x1 + w + 12, bottom, make_color(8, 24, 48), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(x1, top, x1 + w + 12, bottom, make_color(120, 220, 255), 0);
    draw_compact_text(x1 + 6, top + 5, charge.c_str());
    if (docked) draw_compact_text(x1 + 6, top + 23, special.c_str());
}

void draw_drill_effects() {
    if (game.death_timer != 0) return;
    const int sx = ship_screen_x();
    const int sy = ship_screen_y();
    const int i = (game.stage_frame / 4) % 4;
    const bool odd = game.stage_frame % 2 == 1;
    // spark and special strips sit in the spare cells 8..11 of the drill shot rows
    constexpr int kDrillSpark = 10 * 16 + 8, kDrillSpecial = 16 * 16 + 8;
    if (game.drill_fire_flag) {
        draw_image(sx + 41, sy - 36, frame(FT_PARTNER_SMALL, i));
        if (odd) draw_image_rotated(sx + 40, sy, 1.8, 0.0, frame(FT_PLAYER_SHOT, kDrillSpark + i));
    } else if (game.drill_special_flag && odd) {
        draw_image_rotated(sx + 40, sy, 3.0, 0.0, frame(FT_PLAYER_SHOT, kDrillSpecial + i));
    }
}
