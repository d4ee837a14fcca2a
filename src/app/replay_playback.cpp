// The steered playback: the play driven stage by stage and frame by frame, and the viewer around
// it (speed, pause, a frame at a time, stage jumps, the marks and hints, sound that follows).
#include "app/replay_playback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "records/options.h"
#include "core/frame.h"
#include "core/game_object.h"
#include "core/prompts.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/records.h"
#include "records/replay_library.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "stage/stage.h"

namespace {

// ---- The play ----------------------------------------------------------------------------

// As the verifier does: the checksum at every window's end against the recorded one.
void check_against_sum(SteeredReplay& r) {
    if (!r.has_sum || r.first_desync) return;
    const ReplaySum& now = play_sum();
    const int32_t n = now.frames;
    if (n > r.sum.frames) {
        r.first_desync = r.sum.frames / kSumWindow * kSumWindow + 1;   // it plays on past its end
        return;
    }
    if (n % kSumWindow != 0) return;
    const size_t i = size_t(n / kSumWindow - 1);
    if (i >= r.sum.windows.size() || now.windows[i] != r.sum.windows[i]) r.first_desync = n - kSumWindow + 1;
}

// The play's end against the recorded totals (a recording cut by a closed window ends in a state
// of its own, so only its windows count).
void check_end_against_sum(SteeredReplay& r) {
    if (!r.has_sum || r.first_desync || r.sum.stopped == SUM_WINDOW_CLOSED) return;
    const ReplaySum& now = play_sum();
    if (now.frames == r.sum.frames && now.checksum == r.sum.checksum && now.score == r.sum.score &&
        now.result == r.sum.result)
        return;
    r.first_desync = std::min(now.frames, r.sum.frames) / kSumWindow * kSumWindow + 1;
}

void end_of_stage(SteeredReplay& r, bool recording_ends) {
    end_stage(r.stage);
    r.stage_end_checksum[r.stage] = play_sum().checksum;
    r.stage_end_score[r.stage] = game.total_score;
    r.stage_running = false;
    // A cleared stage is followed by its dialogue, which counts the talk.
    if (game.stage == r.stage + 1) count_dialogue_talk();
    if (recording_ends || game.stage < 1 || game.stage > kStageCount) {
        r.over = true;
        check_end_against_sum(r);
        return;
    }
    r.stage = game.stage;
}

}  // namespace

void prepare_steered_replay(SteeredReplay& r, const std::vector<uint8_t>& bytes, const ReplaySum* sum,
                            int difficulty) {
    r.bytes.assign(size_t(kReplaySize), uint8_t('0'));
    std::copy_n(bytes.begin(), std::min(bytes.size(), size_t(kReplaySize)), r.bytes.begin());
    r.has_sum = sum != nullptr;
    if (sum) r.sum = *sum;
    r.difficulty = sum ? sum->difficulty : difficulty;
    if (r.difficulty < EASY || r.difficulty > SUPER_HARD) r.difficulty = NORMAL;
    r.before = game;
}

void steered_restart(SteeredReplay& r) {
    game = r.before;
    std::memcpy(replay_buffer, r.bytes.data(), size_t(kReplaySize));
    set_up_replay_play(r.difficulty);   // stage 1, or where a trainer play's replay began
    game.invulnerable_cheat = r.has_sum ? r.sum.invulnerable : 0;
    // The tally's presses as they were recorded; with no sum, none (never the devices: a jump
    // simulates without them, and every pass must play alike).
    set_tally_fire_script(r.has_sum ? &r.sum.tally_fire : &r.no_tally_presses);
    start_play();
    r.stage = game.stage;
    r.stage_running = false;
    r.over = false;
    r.first_desync = 0;
    std::fill(std::begin(r.stage_end_checksum), std::end(r.stage_end_checksum), 0u);
    std::fill(std::begin(r.stage_end_score), std::end(r.stage_end_score), 0);
    std::fill(std::begin(r.stage_start_frame), std::end(r.stage_start_frame), 0);
}

bool steered_frame(SteeredReplay& r) {
    if (r.over) return false;
    if (!r.stage_running) {
        begin_stage(r.stage, false);
        r.stage_running = true;
        r.stage_start_frame[r.stage] = play_sum().frames;
    }
    step_stage_frame();
    check_against_sum(r);
    const int32_t n = play_sum().frames;
    const bool recording_ends = r.has_sum && n == r.sum.frames;
    // A play given up in its recording is given up here at the same frame.
    if (recording_ends && r.sum.stopped == SUM_ABANDONED) give_up_play();
    if (stage_ended() || (recording_ends && r.sum.stopped == SUM_WINDOW_CLOSED)) {
        end_of_stage(r, recording_ends);
    } else if (game.replay_pos >= kReplaySize) {
        end_of_stage(r, true);   // the recorded input has run out
    }
    return !r.over;
}

void steered_jump(SteeredReplay& r, int stage) {
    stage = std::clamp(stage, 1, std::max(1, std::min(r.last_stage, kStageCount)));
    const bool ahead = !r.over && (stage > r.stage || (stage == r.stage && !r.stage_running));
    if (!ahead) steered_restart(r);
    const int drawing = drawing_enabled();
    set_drawing(0);
    while (!r.over && !(r.stage == stage && !r.stage_running)) steered_frame(r);
    set_drawing(drawing);
}

void steered_finish(SteeredReplay& r) {
    set_tally_fire_script(nullptr);
    clear_all_lists();
    // The playback changes nothing of the game a later play starts from.
    const GameSession now = game;
    game = r.before;
    game.quit_requested = now.quit_requested;
    game.escape_flag = now.escape_flag;
    game.window_closed = now.window_closed;
}

// ---- The viewer ----------------------------------------------------------------------------

namespace {

// Frames played per presented frame, or one every `every` presented frames.
struct SpeedRow {
    const char* label;
    int frames;
    int every;
};
constexpr SpeedRow kSpeeds[] = {{"1/2X", 1, 2}, {"1X", 1, 1}, {"2X", 2, 1}, {"4X", 4, 1}, {"8X", 8, 1}};
constexpr int kSpeedCount = sizeof kSpeeds / sizeof kSpeeds[0];
constexpr int kNormalSpeed = 1;
constexpr int kLoudestSpeed = 2;          // above 2x the music and effects are muted
constexpr int kHintFrames = 60 * 4;       // the key hints show this long after a key
constexpr int kRestartStageAfter = 60 * 2;   // "previous stage" within two seconds of a start

struct Viewer {
    int speed = kNormalSpeed;
    bool paused = false;
    int tick = 0;
    int hint_frames = kHintFrames;
    bool leave = false;
    bool step = false;
    int jump_to = 0;                       // a stage to jump to this frame, 0: none
    bool held[kStageCount + 3] = {};       // digit keys and the period, seen down last frame
    int sound_paused = 0;
};

bool key_pressed_once(Viewer& v, int slot, int key) {
    const bool down = key_down(key) != 0;
    const bool fresh = down && !v.held[slot];
    v.held[slot] = down;
    return fresh;
}

// Music and effects follow the speed: as recorded up to 2x, muted above it and while jumping.
void sound_for(Viewer& v, bool muted) {
    const bool loud = !muted && v.speed <= kLoudestSpeed;
    set_effects_level(loud ? options.effects_volume : 0);
    set_music_level(loud ? options.music_volume : 0);
    const int pause = v.paused ? 1 : 0;
    if (pause != v.sound_paused) pause_all_sound(pause);
    v.sound_paused = pause;
}

void read_steering(Viewer& v, const SteeredReplay& r) {
    const int bits = read_menu_input();
    release_latches(bits);
    bool any = false;
    // The pause key toggles; the focus lost or a pad pulled out only ever pauses.
    const int asked = pause_requested();
    if (asked != PAUSE_NONE) {
        v.paused = asked == PAUSE_ASKED ? !v.paused : true;
        any = true;
    }
    if (fresh_press(bits, IN_RIGHT, latch_right) && v.speed < kSpeedCount - 1) v.speed++, any = true;
    if (fresh_press(bits, IN_LEFT, latch_left) && v.speed > 0) v.speed--, any = true;
    const bool step_key = key_pressed_once(v, kStageCount, KEY_PERIOD);
    if (fresh_press(bits, IN_A, latch_a) || step_key) {
        if (r.over) v.leave = true;
        else if (v.paused) v.step = true;
        else if (step_key) v.paused = v.step = true;   // the period pauses and steps at once
        any = true;
    }
    const int playing = r.stage;
    const int32_t into_stage = play_sum().frames - r.stage_start_frame[playing];
    if (fresh_press(bits, IN_UP, latch_up)) {
        // Back to this stage's start, or to the one before when just started.
        v.jump_to = r.stage_running && into_stage > kRestartStageAfter && !r.over ? playing : std::max(1, playing - 1);
        any = true;
    }
    if (fresh_press(bits, IN_DOWN, latch_down) && !r.over && playing < r.last_stage) {
        v.jump_to = playing + 1;
        any = true;
    }
    for (int s = 1; s <= kStageCount; s++)
        if (key_pressed_once(v, s - 1, KEY_1 + s - 1) && s <= r.last_stage) {
            v.jump_to = s;
            any = true;
        }
    if (menu_pressed(bits, IN_B) || key_down(KEY_SPACE)) v.leave = true;
    if (any) v.hint_frames = kHintFrames;
}

void draw_plate(int x1, int y1, int x2, int y2) {
    set_blend_mode(BLEND_ALPHA, 180);
    draw_box(x1, y1, x2, y2, make_color(0, 0, 0), 1);
    set_blend_mode(BLEND_OPAQUE, 0);
    draw_box(x1, y1, x2, y2, make_color(120, 220, 255), 0);
}

void draw_hints(const SteeredReplay& r) {
    char lines[3][80];
    std::snprintf(lines[0], sizeof lines[0], "%s: PAUSE  %s OR .: ONE FRAME  LEFT/RIGHT: SPEED",
                  prompt_label(PROMPT_PAUSE).c_str(), prompt_label(PROMPT_FIRE).c_str());
    if (r.last_stage > 1)
        std::snprintf(lines[1], sizeof lines[1], "UP/DOWN OR 1-%d: TO THE START OF A STAGE (NOW %d)", r.last_stage, r.stage);
    else
        std::snprintf(lines[1], sizeof lines[1], "UP OR 1: BACK TO THE START");
    std::snprintf(lines[2], sizeof lines[2], "%s  %s", prompt_hint(PROMPT_BACK, "BACK").c_str(),
                  prompt_hint(PROMPT_QUIT, "QUIT").c_str());
    draw_plate(40, 364, 599, 436);
    for (int i = 0; i < 3; i++) draw_compact_text_centred(372 + 21 * i, lines[i]);
}

const char* result_words(int32_t result) {
    switch (result) {
    case RESULT_GAME_OVER: return "GAME OVER";
    case RESULT_ALL_CLEAR: return "ALL STAGES CLEARED";
    default: return "GIVEN UP";
    }
}

void draw_end_panel(const SteeredReplay& r, bool other_rules) {
    draw_plate(140, 150, 499, 300);
    draw_compact_text_centred(162, "END OF REPLAY");
    draw_compact_text_centred(190, result_words(game.result));
    char line[64];
    std::snprintf(line, sizeof line, "SCORE %d", game.total_score);
    draw_compact_text_centred(214, line);
    const char* verdict = !r.has_sum     ? "NO SUM TO CHECK IT AGAINST"
                          : other_rules    ? "OTHER RULES: NOT A VALID PLAY HERE"
                          : r.first_desync ? "IT DID NOT PLAY OUT AS RECORDED"
                                           : "PLAYED OUT EXACTLY AS RECORDED";
    draw_compact_text_centred(244, verdict);
    char keys[64];
    std::snprintf(keys, sizeof keys, "%s OR %s", prompt_label(PROMPT_FIRE).c_str(), prompt_hint(PROMPT_BACK, "BACK").c_str());
    draw_compact_text_centred(274, keys);
}

void draw_viewer(const SteeredReplay& r, const Viewer& v, bool other_rules) {
    draw_replay_mark(v.paused && !r.over ? "PAUSED" : kSpeeds[v.speed].label);
    int y = 52;
    if (other_rules) {
        char line[64];
        std::snprintf(line, sizeof line, "OTHER RULES (VERSION %d): NOT AS IT WAS PLAYED", int(r.sum.rules));
        draw_plate(60, y, 579, y + 22);
        draw_compact_text_centred(y + 6, line);
        y += 28;
    }
    if (r.first_desync) {
        char line[80];
        std::snprintf(line, sizeof line, "NOT AS RECORDED FROM PLAY FRAME %d", r.first_desync);
        draw_plate(60, y, 579, y + 22);
        draw_compact_text_centred(y + 6, line);
    }
    if (r.over) draw_end_panel(r, other_rules);
    else if (v.hint_frames > 0 || v.paused) draw_hints(r);
}

// The picture of a jump before it runs: the frozen play dimmed, and where it goes.
void show_jump_notice(int stage) {
    draw_stage();
    darken_screen(160);
    char line[48];
    std::snprintf(line, sizeof line, "TO THE START OF STAGE %d", stage);
    draw_compact_text_centred(232, line);
    end_frame();
}

// The frames of one presented frame at the viewer's speed; the last of them drawn.
void play_frames(SteeredReplay& r, Viewer& v) {
    int frames = 0;
    if (v.step) frames = 1;
    else if (!v.paused && v.tick % kSpeeds[v.speed].every == 0) frames = kSpeeds[v.speed].frames;
    v.step = false;
    bool drawn = false;
    for (int i = 0; i < frames && !r.over; i++) {
        drawn = i == frames - 1;
        set_drawing(drawn ? 1 : 0);
        steered_frame(r);
    }
    set_drawing(1);
    if (!drawn) draw_stage();   // paused, between half-speed frames, or the play ended undrawn
}

}  // namespace

void run_steered_playback(SteeredReplay& r) {
    const bool other_rules = r.has_sum && sum_from_other_rules(r.sum);
    Viewer v;
    latch_a = latch_up = latch_down = latch_left = latch_right = 1;   // keys held from the list wait
    menu_pressed(read_menu_input(), IN_B);
    pause_requested();
    for (int s = 0; s < kStageCount + 3; s++) v.held[s] = true;
    steered_restart(r);
    sound_for(v, false);
    while (!v.leave) {
        read_steering(v, r);
        if (v.jump_to) {
            show_jump_notice(v.jump_to);
            sound_for(v, true);
            steered_jump(r, v.jump_to);
            v.jump_to = 0;
            v.paused = false;
        }
        sound_for(v, false);
        play_frames(r, v);
        draw_viewer(r, v, other_rules);
        v.tick++;
        if (v.hint_frames > 0) v.hint_frames--;
        if (end_frame() < 0 || escape_or_closed()) {
            leave_by_escape();
            break;
        }
    }
    if (v.sound_paused) pause_all_sound(0);
    stop_music();
    set_effects_level(options.effects_volume);
    set_music_level(options.music_volume);
    steered_finish(r);
}

namespace {

// A difficulty for a replay that says nothing of its own: the rules' file names tell it.
int difficulty_from_file_name(const std::string& path) {
    const std::string base = path.substr(path.find_last_of('/') + 1);
    for (int d = EASY; d <= SUPER_HARD; ++d)
        if (base == replay_file_name(d)) return d;
    return NORMAL;
}

void show_unreadable_notice(const std::string& path, const char* reason) {
    constexpr int kNoticeFrames = 60 * 4;
    std::fprintf(stderr, "zentrigon: %s: %s\n", path.c_str(), reason);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    latch_a = 1;
    for (int t = 0; t < kNoticeFrames; t++) {
        draw_black_screen();
        draw_compact_text_centred(200, "THIS REPLAY CANNOT BE PLAYED:");
        draw_compact_text_centred(224, name.substr(0, 56).c_str());
        draw_compact_text_centred(248, reason);
        if (scene_end_frame() == -1 || escape_or_closed()) {
            leave_by_escape();
            return;
        }
        if (fresh_press_a(read_menu_input()) && t > 20) return;
    }
}

}  // namespace

bool watch_replay_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    const char* reason = nullptr;
    if (read_regular_file(path.c_str(), kReplaySize, &bytes, &reason) != 0) {
        show_unreadable_notice(path, reason);
        return false;
    }
    const ReplayEntry look = look_at_replay(path);
    SteeredReplay r;
    const int difficulty = look.has_header ? look.play.difficulty : difficulty_from_file_name(path);
    prepare_steered_replay(r, bytes, look.sum_state == 1 ? &look.sum : nullptr, difficulty);
    if (look.has_header) r.last_stage = std::min(look.play.stage, kStageCount);
    run_steered_playback(r);
    return true;
}
