// The game's rules alone, undrawn, as replay verification runs them:
//  - BM_SimulateStage: frames per second of each stage, NORMAL and SUPER HARD, from stage select
//    at rank 100 with the autopilot and the ship invulnerable;
//  - BM_BossFrameCost: the cost of one simulated frame during each stage boss's fight on SUPER
//    HARD at rank 100 (median, 99th percentile and maximum, in microseconds);
//  - BM_VerifyWholePlay: a whole six-stage SUPER HARD play recorded once, then played back from
//    its input bytes undrawn as the verifier does, checked against its recording; beside it
//    BM_DrawnPlayback plays the same recording drawn, for the drawn runner's figure. The whole
//    play's "plays_per_s" and "us_per_frame" are what one core of a verifying server gets from
//    the play alone (scripts/verify_rate.sh times whole runner processes, start-up and all).
// Frames per second are the "fps" counters, per second of the process's CPU time, which a busy
// machine does not skew ("fps_wall" is per second of real time); the frame costs are the "*_us"
// counters, in CPU time of the thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/app.h"
#include "autopilot.h"
#include "core/game_session.h"
#include "app/install_check.h"
#include "core/game_object.h"
#include "platform/media.h"
#include "records/records.h"
#include "records/replay_sum.h"
#include "stage/stage.h"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Frames per second of CPU time (the benchmark's own clock) and of real time.
void count_frames(benchmark::State& state, long frames, Clock::time_point wall_start) {
    const double wall_s = std::chrono::duration<double>(Clock::now() - wall_start).count();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["fps_wall"] = wall_s > 0 ? double(frames) / wall_s : 0;
    state.counters["frames"] = double(frames) / double(state.iterations());
}

constexpr int kSelectRank = 100;
constexpr int kDrawnFrames = 1500;   // the drawn playback is ~100x slower: a part of the play does

bool started = false;
bool feed_autopilot = false;
GameSession fresh_game;   // the session as start-up leaves it: every play begins from it, as in a new run

void on_frame(int) { set_injected_input(feed_autopilot ? autopilot_input() : 0, 0); }

bool start_game() {
    if (started) return true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_records_folder(nullptr);
    set_headless(1);
    set_drawing(0);
    set_frame_hook(on_frame);
    set_install_check_depth(INSTALL_CHECK_HEADERS);   // as the runner: no picture decoded at start
    if (start_up() != 0) return false;
    fresh_game = game;
    started = true;
    return true;
}

bool game_ready(benchmark::State& state) {
    if (start_game()) return true;
    state.SkipWithError("the game could not start");
    return false;
}

// Frame costs, taken between the ends of two play frames while a boss fights.
std::vector<double> fight_frame_us;
double last_frame_end_us = 0;
bool timing_fight = false;

void time_fight_frame() {
    const double now = thread_cpu_us();
    if (timing_fight && game.boss_phase >= 1 && game.boss_phase <= 9) fight_frame_us.push_back(now - last_frame_end_us);
    last_frame_end_us = now;
}

// One stage from stage select; returns its play frames.
long play_select_stage(int stage, int difficulty) {
    game = fresh_game;
    game.difficulty = difficulty;
    game.play_mode = PLAY_SELECT;
    game.stage = stage;
    game.select_rank = kSelectRank;
    game.select_partner = PARTNER_NONE;
    game.invulnerable_cheat = 1;
    feed_autopilot = true;
    start_play();
    start_stage(stage);
    clear_all_lists();
    return play_sum().frames;
}

void BM_SimulateStage(benchmark::State& state) {
    if (!game_ready(state)) return;
    const int stage = int(state.range(0)), difficulty = int(state.range(1));
    long frames = 0;
    const Clock::time_point wall_start = Clock::now();
    for (auto _ : state) frames += play_select_stage(stage, difficulty);
    count_frames(state, frames, wall_start);
}
BENCHMARK(BM_SimulateStage)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {NORMAL, SUPER_HARD}})
    ->ArgNames({"stage", "difficulty"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_BossFrameCost(benchmark::State& state) {
    if (!game_ready(state)) return;
    const int stage = int(state.range(0));
    fight_frame_us.clear();
    play_frame_hook = time_fight_frame;
    for (auto _ : state) {
        timing_fight = true;
        last_frame_end_us = thread_cpu_us();
        play_select_stage(stage, SUPER_HARD);
        timing_fight = false;
    }
    play_frame_hook = nullptr;
    state.counters["fight_frames"] = double(fight_frame_us.size()) / double(state.iterations());
    state.counters["median_us"] = percentile(fight_frame_us, 0.5);
    state.counters["p99_us"] = percentile(fight_frame_us, 0.99);
    state.counters["max_us"] = percentile(fight_frame_us, 1.0);
}
BENCHMARK(BM_BossFrameCost)->DenseRange(1, 6)->ArgName("stage")->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole SUPER HARD play, recorded once: its input bytes and its sum.
struct Recording {
    std::vector<uint8_t> bytes;
    ReplaySum sum;
};

const Recording& whole_play() {
    static Recording r;
    if (!r.bytes.empty()) return r;
    game = fresh_game;
    game.difficulty = SUPER_HARD;
    game.play_mode = PLAY_NORMAL;
    game.stage = 1;
    game.invulnerable_cheat = 1;
    feed_autopilot = true;
    start_play();
    run_play_stages();
    clear_all_lists();
    r.bytes.assign(replay_buffer, replay_buffer + kReplaySize);
    r.sum = play_sum();
    return r;
}

// The recorded play played back from its bytes, the tally's presses taken from its sum;
// stops after `frame_limit` play frames (0: none). True when it ends as recorded.
bool play_back(const Recording& rec, long frame_limit) {
    std::copy(rec.bytes.begin(), rec.bytes.end(), replay_buffer);
    set_tally_fire_script(&rec.sum.tally_fire);
    game = fresh_game;
    game.difficulty = rec.sum.difficulty;
    game.play_mode = PLAY_REPLAY;
    game.stage = 1;
    game.invulnerable_cheat = rec.sum.invulnerable;
    feed_autopilot = false;
    static long limit;
    limit = frame_limit;
    play_frame_hook = [] {
        if (limit > 0 && play_sum().frames >= limit) game.stage_over = 1, game.stage = 0;
    };
    start_play();
    run_play_stages();
    clear_all_lists();
    play_frame_hook = nullptr;
    set_tally_fire_script(nullptr);
    const ReplaySum& now = play_sum();
    return now.frames == rec.sum.frames && now.checksum == rec.sum.checksum && now.windows == rec.sum.windows;
}

void BM_VerifyWholePlay(benchmark::State& state) {
    if (!game_ready(state)) return;
    const Recording& rec = whole_play();
    long frames = 0;
    bool ok = true;
    const Clock::time_point wall_start = Clock::now();
    const double cpu_start_us = thread_cpu_us();
    for (auto _ : state) {
        ok = play_back(rec, 0) && ok;
        frames += play_sum().frames;
    }
    const double cpu_us = thread_cpu_us() - cpu_start_us;
    if (!ok) state.SkipWithError("the playback parted from its recording");
    count_frames(state, frames, wall_start);
    state.counters["x_real_time"] = benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
    // What a verifying server gets from one core: whole plays a second, and the cost of a frame.
    state.counters["plays_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["us_per_frame"] = frames > 0 ? cpu_us / double(frames) : 0;
}
BENCHMARK(BM_VerifyWholePlay)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DrawnPlayback(benchmark::State& state) {
    if (!game_ready(state)) return;
    const Recording& rec = whole_play();
    long frames = 0;
    set_drawing(1);
    const Clock::time_point wall_start = Clock::now();
    for (auto _ : state) {
        play_back(rec, kDrawnFrames);
        frames += play_sum().frames;
    }
    count_frames(state, frames, wall_start);
    set_drawing(0);
}
BENCHMARK(BM_DrawnPlayback)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
