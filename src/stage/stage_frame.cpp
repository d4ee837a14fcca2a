// A stage from its start to its end: the resets, the loading picture, the frame loop with its
// fixed order of updates, the pause, and the stage end after the clear tally.
#include <cstdio>

#include "core/frame.h"
#include "core/game_session.h"
#include "bosses/bosses.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/prompts.h"
#include "core/rng.h"
#include "core/spawn.h"
#include "enemies/enemies.h"
#include "enemy_shots/enemy_shots.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "player/player.h"
#include "records/records.h"
#include "records/replay_library.h"
#include "records/replay_sum.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"
#include "stage/state_checksum.h"

void (*stage_end_hook)() = nullptr;
void (*play_frame_hook)() = nullptr;

namespace {

constexpr int32_t kBossTimeStart = 10000;
constexpr int32_t kNoRing = 10000;
constexpr int32_t kRingGrowth = 16;
constexpr int32_t kRingMaxRadius = 800;
constexpr int32_t kClearEnd = 600;            // clear frames before the stage ends
constexpr int32_t kTallyStart = 200;
constexpr int kMusicStageSlot = 0, kMusicWarningSlot = 1, kMusicBossSlot = 2;

struct LoadingPicture {
    uint8_t r, g, b;
    int16_t x, y;        // the picture's top-left
};
constexpr LoadingPicture kLoadingPictures[4] = {
    {248, 204, 136, 51, 180},
    {152, 208, 112, 20, 185},
    {228, 170, 164, 46, 216},
    {4, 128, 140, 27, 170},
};

const char* loading_sheet_file() {
    for (int i = 0; i < kSheetCount; ++i)
        for (int r = 0; r < kSheets[i].rule_count; ++r)
            if (kSheets[i].rules[r].table == FT_LOADING) return kSheets[i].file;
    return nullptr;
}

// Stage 1 shows the small loading image, the final stage its caption, the others one of four
// pictures chosen by the play's random generator (so a replay draws the same number): -1 for none.
int pick_loading_picture(int stage) {
    if (stage == 1 || stage == kStageCount) return -1;
    return game_rand() % 4;
}

void show_loading_picture(int stage, int pick) {
    const char* file = loading_sheet_file();
    const int was_loaded = frame(FT_LOADING, LOADING_SMALL) != 0 || frame(FT_LOADING, LOADING_PICTURE) != 0;
    if (file && !was_loaded) load_sheet(file);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(0, 0, 639, 479, make_color(0, 0, 0), 1);
    if (stage == 1) {
        draw_image(188, 220, frame(FT_LOADING, LOADING_SMALL));
    } else if (stage == kStageCount) {
        draw_image(64, 214, frame(FT_LOADING, LOADING_FINAL_CAPTION));
    } else {
        const LoadingPicture& p = kLoadingPictures[pick];
        draw_box(0, 0, 639, 479, make_color(p.r, p.g, p.b), 1);
        draw_image(p.x, p.y, frame(FT_LOADING, LOADING_PICTURE + pick));
        draw_image(203, 217, frame(FT_LOADING, LOADING_CAPTION + pick));
    }
    end_frame();
    if (file && !was_loaded) release_sheet(file);
}

void place_ship() {
    reset_player_for_stage();   // position, charge, firing timers, shot table
    game.white_flash = 0;
}

// The boss music: the warning plays once to its end, then the boss theme loops.
void switch_to_boss_music() {
    play_music(kMusicWarningSlot);
    play_music(kMusicBossSlot);
}

void count_down_boss_time() {
    if (game.clear_counter == 0 && game.boss_phase >= 1 && game.boss_phase <= 9 && game.boss_time > 0)
        game.boss_time -= 1;
}

// The final boss's ring grows to the screen's corners and destroys the ship inside it.
void grow_lethal_ring() {
    if (game.lethal_ring_x >= kNoRing) return;
    game.lethal_ring_radius += kRingGrowth;
    if (game.lethal_ring_radius > kRingMaxRadius) game.lethal_ring_radius = kRingMaxRadius;
    const int32_t dx = player.x / kSubPixel + 320 - game.lethal_ring_x;
    const int32_t dy = player.y / kSubPixel + 240 - game.lethal_ring_y;
    if (dx * dx + dy * dy < game.lethal_ring_radius * game.lethal_ring_radius)
        damage_player(10000, &player, &effect_list);
}

void run_updaters() {
    update_ship_scroll_and_script();
    game.punch_in_flight = 0;
    update_boss_list();
    update_boss_part_list();
    update_enemies();
    update_shots();
    update_enemy_shots();
    update_effects();
    update_pods();
    update_markers();
    update_popups();
    update_flashes();
    update_scenery();
}

void end_stage_cleared() {
    game.stage_over = 1;
    if (game.stage >= kStageCount) {
        game.talk_count[game.docked_partner] += 1;   // the all-clear counts as one more talk
        game.stage = 0;
        game.result = RESULT_ALL_CLEAR;
    } else {
        game.stage += 1;
    }
}

void leave_by_escape_from_pause() {
    if (game.window_closed) return;   // end_frame has already stopped the play
    game.escape_flag = 1;
    game.stage_over = 1;
    game.stage = 0;
}

// The frozen picture dimmed, with what each key does while paused, in the words of the device
// used last, and why the game paused when it was not asked to.
void draw_pause_overlay(int reason) {
    draw_stage();
    set_blend_mode(BLEND_ALPHA, 128);
    draw_box(0, 0, 639, 479, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_ALPHA, 200);
    draw_box(150, 140, 489, 320, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(150, 140, 489, 320, make_color(120, 220, 255), 0);
    draw_text(320 - 18 * 5 / 2, 160, "PAUSE");
    if (reason == PAUSE_PAD_UNPLUGGED) draw_compact_text_centred(182, "CONTROLLER DISCONNECTED");
    const std::string lines[] = {
        prompt_hint(PROMPT_PAUSE, "RESUME"),
        prompt_hint(PROMPT_OPTIONS, "OPTIONS"),
        prompt_hint(PROMPT_GIVE_UP, "GIVE UP THE PLAY"),
        prompt_hint(PROMPT_QUIT, "QUIT"),
    };
    int y = 208;
    for (const std::string& line : lines) {
        draw_compact_text_centred(y, line.c_str());
        y += 26;
    }
}

// The paused frames: the picture stays frozen under the pause overlay until the pause key or
// button (of the keyboard or any pad) or a new press of fire; O or the special opens the options
// over it. Nothing of the game is updated and no play input is read, so replays are unaffected.
void run_paused_frames(int reason) {
    int fire_was_down = 1;   // fire held when pausing must be let go before it resumes
    int o_was_down = 1;
    menu_pressed(read_menu_input(), IN_B);   // a special held when pausing does not open the options
    take_pressed_button();                   // only buttons pressed in the pause count
    for (;;) {
        draw_pause_overlay(reason);
        if (end_frame() < 0) return;
        if (key_down(KEY_ESCAPE) || key_down(KEY_SPACE)) return;   // handled by the loop
        if (give_up_button() && take_pressed_button() == give_up_button()) {
            give_up_play();   // as Space does
            return;
        }
        const int asked = pause_requested();
        if (asked == PAUSE_ASKED) return;
        if (asked > reason) reason = asked;   // another pad pulled out, the focus lost: stay
        const int bits = read_menu_input();
        const int o_down = key_down(KEY_O) != 0;
        if ((o_down && !o_was_down) || menu_pressed(bits, IN_B)) {
            if (pause_options_screen(draw_stage)) {
                leave_by_escape_from_pause();
                return;
            }
            pause_requested();   // a pause key pressed among the options does not resume
            fire_was_down = 1;
            menu_pressed(read_menu_input(), IN_B);
        }
        o_was_down = o_down;
        const int fire_down = (bits & IN_A) != 0;
        if (fire_down && !fire_was_down) return;
        fire_was_down = fire_down;
    }
}

// Pause: the music and effects hold too, and go on where they stopped.
void run_pause(int reason) {
    pause_all_sound(1);
    run_paused_frames(reason);
    pause_all_sound(0);
}

// A slowed trainer play holds each picture a while longer: at 75% one frame in three waits twice,
// at 50% every frame does. Only the pace changes: every frame runs the same rules.
void hold_trainer_frame(int frame_count) {
    if (!game.trainer || is_headless()) return;
    if (game.trainer_speed <= 50 || (game.trainer_speed <= 75 && frame_count % 3 == 0)) wait_frame();
}

void check_leave_keys() {
    if (key_down(KEY_ESCAPE)) {
        game.escape_flag = 1;
        game.stage_over = 1;
        game.stage = 0;
    } else if (key_down(KEY_SPACE)) {
        give_up_play();   // back to the opening
    }
}

}  // namespace

void give_up_play() {
    game.stage_over = 1;
    game.stage = 0;
}

void reset_stage_values(int stage) {
    game.stage = stage;
    game.boss_hp_max[1] = boss_full_energy(1, game.difficulty);
    game.boss_time = kBossTimeStart;
    game.boss_hp = 0;

    clear_stage_lists();

    game.lethal_ring_x = game.lethal_ring_y = kNoRing;
    game.lethal_ring_radius = 0;
    game.half_width = 320;
    game.half_height = 240;
    game.camera_y = 0;
    game.invuln_timer = 0;
    game.death_timer = 0;
    game.dock_timer = 0;
    game.freeze_timer = 0;
    for (int32_t& gate : game.spawn_gate) gate = 0;
    game.script_hold = 0;
    game.shot_clear_timer = 0;
    game.pod_timer = 0;
    game.finale_timer = 0;
    game.boss_scratch = 0;
    game.stage_frame = 0;
    game.scroll_speed = 512;
    game.scroll_fraction = game.scroll_pos = game.scroll_half = 0;
    game.script_index = 0;
    game.scroll_stopped = 0;
    game.scenery_columns_laid = 0;
    game.next_scenery_column = 0;
    game.late_scenery = 0;
    game.scenery_blast_radius = 0;
    game.boss1_x = -614400;
    game.boss_phase = 10;
    game.music_change = 0;
    game.clear_counter = 0;
    game.result = RESULT_PLAYING;
    game.stage_over = 0;
    game.no_shots = (stage == 1 && game.difficulty == EASY) ? 1 : 0;
    game.ship_repair_pool = game.partner_repair_pool = 0;
    game.tally_fire_held = 1;
    place_ship();
}

namespace {

// The frame's rules proper: nothing during the docking cut-in's freeze and the clear tally.
void run_stage_updates() {
    game.nearest_shot_distance = 640;
    if (game.dock_timer > 0) {
        if (game.dock_timer > 19) game.freeze_timer = 2;
        if (game.dock_timer == 20) game.shot_clear_timer = 10;
        game.dock_timer -= 1;
    }
    if (game.freeze_timer >= 1) {
        game.freeze_timer -= 1;   // the docking cut-in holds everything still
        return;
    }
    if (game.clear_counter > kTallyStart) return;   // the tally has the frame to itself
    run_updaters();
    if (game.music_change) switch_to_boss_music();
    count_down_boss_time();
    grow_lethal_ring();
    if (game.invuln_timer > 0) game.invuln_timer -= 1;
}

// What every frame does after the updates, frozen or not, in this order: the scroll's end, the
// new shots, the aura, the cut-in and the flash, and the clear counter; or, once it is past 200, the tally.
void finish_stage_frame() {
    if (game.clear_counter > kTallyStart) {
        update_clear_tally();
        return;
    }
    stop_scroll_at_background_end();
    settle_new_shots();
    update_ship_aura();
    step_docking_cutin();
    fade_white_flash();
    if (game.boss_phase == 0 && game.death_timer == 0) game.clear_counter += 1;
}

}  // namespace

void run_stage_frames() {
    run_stage_updates();
    finish_stage_frame();
}

void step_stage_frame() {
    run_stage_frames();
    if (drawing_enabled()) draw_stage();
    note_play_frame(state_checksum);
    if (play_frame_hook) play_frame_hook();
}

int stage_ended() {
    if (game.clear_counter > kClearEnd && !game.stage_over) end_stage_cleared();
    return game.stage_over;
}

void begin_stage(int stage, bool with_loading_picture) {
    reset_stage_values(stage);
    const int pick = pick_loading_picture(stage);
    if (with_loading_picture) show_loading_picture(stage, pick);
    if (!game.stage_over) {
        load_music_set(MUSIC_STAGE1 + stage - 1);   // also stops the title music
        load_stage_assets(stage);
        play_music(kMusicStageSlot);
    }
}

void end_stage(int stage) {
    note_stage_end(state_checksum);
    note_kept_stage_end(stage, game.total_score);
    if (stage_end_hook) stage_end_hook();
}

void start_stage(int stage) {
    if (stage < 1 || stage > kStageCount) return;   // no such stage: nothing to play
    begin_stage(stage, true);
    for (int frames = 1; !game.stage_over && game.stage == stage; ++frames) {

        if (const int reason = pause_requested()) {
            run_pause(reason);
            check_leave_keys();
            if (game.stage_over) break;
        }
        step_stage_frame();
        if (end_frame() < 0) break;
        hold_trainer_frame(frames);
        check_leave_keys();
        stage_ended();
    }
    end_stage(stage);
}
