// Game-wide values: one static record alive for the whole run.
// Each area owns the members of its section; add members to your own section only.
#pragma once
#include <array>
#include <cstdint>

#include "platform/input_bits.h"   // the frame's input byte

enum Difficulty : int32_t { EASY = 0, NORMAL = 1, HARD = 2, SUPER_HARD = 3 };
enum PlayMode : int32_t { PLAY_NORMAL = 0, PLAY_REPLAY = 1, PLAY_SELECT = 2 };
enum PlayResult : int32_t { RESULT_PLAYING = 0, RESULT_GAME_OVER = 1, RESULT_ALL_CLEAR = 2 };
enum PartnerKind : int32_t { PARTNER_NONE = 0, PARTNER_ROCKET = 1, PARTNER_NEEDLE = 2,
                             PARTNER_THUNDER = 3, PARTNER_DRILL = 4 };

constexpr int kStageCount = 6;

// The stage bosses' full energy, stages 1..6 (the same on every difficulty but the first
// boss's on EASY). Each boss starts with it and the energy bar measures against it.
constexpr std::array<int32_t, kStageCount + 1> kBossFullEnergy = {0, 50000, 60000, 45000, 60000, 80000, 150000};
constexpr int32_t kFirstBossFullEnergyEasy = 35000;
constexpr int32_t boss_full_energy(int stage, int32_t difficulty) {
    if (stage == 1 && difficulty == EASY) return kFirstBossFullEnergyEasy;
    return stage >= 1 && stage <= kStageCount ? kBossFullEnergy[stage] : 0;
}

struct GameSession {
    // ---- game flow ----
    int32_t difficulty = NORMAL;
    int32_t stage = 0;
    int32_t play_mode = PLAY_NORMAL;
    int32_t total_score = 0;
    int32_t hiscore[4] = {};
    int32_t reached_stage[4] = {};
    int32_t select_rank = 0;
    int32_t select_partner = 0;
    int32_t rank = 0;
    int32_t result = RESULT_PLAYING;
    int32_t stage_over = 0;
    int32_t quit_requested = 0;
    uint8_t escape_flag = 0;
    uint8_t window_closed = 0;
    int32_t replay_pos = 32;
    int32_t boss_phase = 10;
    uint8_t no_shots = 0;
    uint8_t music_change = 0;
    int32_t input = 0;
    int32_t sound_on = 1;
    int32_t half_width = 320;
    int32_t half_height = 240;
    int32_t camera_y = 0;
    int32_t invulnerable_cheat = 0;   // test switch of the runner: damage_player does nothing
    int32_t trainer = 0;              // a trainer play: the ship cannot die and nothing is recorded
    int32_t trainer_hits = 0;         // hits the ship took in this trainer play
    int32_t trainer_speed = 100;      // 100, 75 or 50 per cent: a trainer play's pace (timing only)
    int32_t sub_screen = 0;           // the title's open menu: 0 main, 1 difficulty, 2 stage select
    int16_t talk_count[5] = {};       // dialogues per docked partner (index PartnerKind); never saved

    // ---- math ----
    int32_t nearest_shot_distance = 640;

    // ---- player ----
    int32_t docked_partner = 0;
    int32_t partner_hp[5] = {};       // index by PartnerKind (1..4)
    int32_t offer_next = 1;
    int32_t offer_after = 2;
    int32_t lost_partner = -1;
    int32_t special_ready = 0;
    int32_t invuln_timer = 0;
    int32_t death_timer = 0;
    int32_t dock_timer = 0;
    int32_t freeze_timer = 0;
    int32_t stage_frame = 0;
    int32_t previous_partner = 0;     // kind docked before the last docking (the cut-in shows it)
    // firing
    int32_t fire_cooldown[11] = {};   // per-stream countdowns
    int32_t charged_alive_timer = 0;  // 8 while a charged shot flies; blocks charging
    int32_t special_timer = 0;        // frames left of the running special
    int32_t special_kind = 0;         // PartnerKind of the last special (kept after it ends)
    int32_t bomb_timer = 0;           // thunder strikes, and held while a bomb shot lives
    int32_t thunder_step = 0;         // 0 idle, 1..9 the thunder partner's volley
    int32_t drill_fire_flag = 0;
    int32_t drill_special_flag = 0;
    int32_t punch_in_flight = 0;      // cleared by the stage frame after the player update
    int32_t drill_beam_x = -0x50000;  // the drill charged shot's position (-0x50000, 0: none)
    int32_t drill_beam_y = 0;

    // ---- stage ----
    int32_t boss_time = 0;
    std::array<int32_t, kStageCount + 1> boss_hp_max = kBossFullEnergy;   // the stage start sets stage 1's by difficulty
    int32_t boss_hp = 0;
    int32_t boss1_x = -614400;
    int32_t clear_counter = 0;
    int32_t white_flash = 0;
    int32_t lethal_ring_x = 10000;    // ring centre, screen pixels; x 10000 = no ring
    int32_t lethal_ring_y = 10000;
    int32_t lethal_ring_radius = 0;   // 0..800
    int32_t spawn_gate[4] = {};       // script gates of the codes 1000.., 2000.., 3000.., 4000..
    int32_t script_hold = 0;
    int32_t shot_clear_timer = 0;
    int32_t pod_timer = 0;
    int32_t scroll_speed = 0;
    int32_t scroll_stopped = 0;
    int32_t scenery_columns_laid = 0;
    int32_t next_scenery_column = 0;
    int32_t late_scenery = 0;
    int32_t scenery_blast_radius = 0;
    int32_t loaded_stage = 0;
    int32_t scroll_fraction = 0;      // 0..1023
    int32_t scroll_pos = 0;           // pixels scrolled since the stage began
    int32_t scroll_half = 0;          // steps each time scroll_pos becomes even (far layer)
    int32_t script_index = 0;         // next row of the stage's timeline
    // clear tally
    int32_t tally_time_bonus = 0;
    int32_t tally_energy_bonus = 0;
    int32_t tally_partner_bonus[5] = {};
    int32_t ship_repair_pool = 0;
    int32_t partner_repair_pool = 0;
    int32_t tally_fire_held = 0;      // fire was down last tally frame (a skip needs a new press)
    // docking cut-in strips and side panels
    int32_t cutin_strip_a = 480;
    int32_t cutin_strip_b = 0;
    int32_t cutin_slide = 0;

    // ---- enemies and bosses ----
    int32_t finale_timer = 0;         // times the allied fleet of the final stage's opening
    int32_t boss_scratch = 0;         // a boss's shared scratch value (the stage-3 bay opening 0..3)
};

extern GameSession game;
