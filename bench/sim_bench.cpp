// The game's rules alone, undrawn, as replay verification runs them:
//  - BM_SimulateStage: frames per second of each stage, NORMAL and SUPER HARD, from stage select
//    at rank 100 with the autopilot and the ship invulnerable;
//  - BM_BossFrameCost: the cost of one simulated frame during each stage boss's fight on SUPER
//    HARD at rank 100 (median, 99th percentile and maximum, in microseconds);
//  - BM_VerifyWholePlay: a whole six-stage SUPER HARD play recorded once, then played back from
//    its input bytes undrawn as the verifier does, checked against its recording; beside it
//    BM_DrawnPlayback plays the same recording drawn, for the drawn runner's figure.
// Frames per second are the "fps" counters; the frame costs are the "*_us" counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/app.h"
#include "autopilot.h"
#include "app/game_session.h"
#include "core/game_object.h"
#include "platform/media.h"
#include "records/records.h"
#include "records/replay_sum.h"
#include "stage/stage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSelectRank = 100;
constexpr int kDrawnFrames = 1500;   // the drawn playback is ~100x slower: a part of the play does

bool started = false;
bool feed_autopilot = false;

void on_frame(int) { set_injected_input(feed_autopilot ? autopilot_input() : 0, 0); }

bool start_game() {
    if (started) return true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_records_folder(nullptr);
    set_headless(1);
    set_drawing(0);
    set_frame_hook(on_frame);
    if (start_up() != 0) return false;
    started = true;
    return true;
}

// Frame costs, taken between the ends of two play frames while a boss fights.
std::vector<double> fight_frame_us;
Clock::time_point last_frame_end;
bool timing_fight = false;

void time_fight_frame() {
    const Clock::time_point now = Clock::now();
    if (timing_fight && game.boss_phase >= 1 && game.boss_phase <= 9)
        fight_frame_us.push_back(std::chrono::duration<double, std::micro>(now - last_frame_end).count());
    last_frame_end = now;
}

// One stage from stage select; returns its play frames.
long play_select_stage(int stage, int difficulty) {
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
    if (!start_game()) {
        state.SkipWithError("the game could not start");
        return;
    }
    const int stage = int(state.range(0)), difficulty = int(state.range(1));
    long frames = 0;
    for (auto _ : state) frames += play_select_stage(stage, difficulty);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_SimulateStage)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {NORMAL, SUPER_HARD}})
    ->ArgNames({"stage", "difficulty"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_BossFrameCost(benchmark::State& state) {
    if (!start_game()) {
        state.SkipWithError("the game could not start");
        return;
    }
    const int stage = int(state.range(0));
    fight_frame_us.clear();
    play_frame_hook = time_fight_frame;
    for (auto _ : state) {
        timing_fight = true;
        last_frame_end = Clock::now();
        play_select_stage(stage, SUPER_HARD);
        timing_fight = false;
    }
    play_frame_hook = nullptr;
    state.counters["fight_frames"] = double(fight_frame_us.size()) / double(state.iterations());
    state.counters["median_us"] = percentile(fight_frame_us, 0.5);
    state.counters["p99_us"] = percentile(fight_frame_us, 0.99);
    state.counters["max_us"] = fight_frame_us.empty() ? 0 : *std::max_element(fight_frame_us.begin(), fight_frame_us.end());
}
BENCHMARK(BM_BossFrameCost)->DenseRange(1, 6)->ArgName("stage")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole SUPER HARD play, recorded once: its input bytes and its sum.
struct Recording {
    std::vector<uint8_t> bytes;
    ReplaySum sum;
};

const Recording& whole_play() {
    static Recording r;
    if (!r.bytes.empty()) return r;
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
    if (!start_game()) {
        state.SkipWithError("the game could not start");
        return;
    }
    const Recording& rec = whole_play();
    long frames = 0;
    bool ok = true;
    for (auto _ : state) {
        ok = play_back(rec, 0) && ok;
        frames += play_sum().frames;
    }
    if (!ok) state.SkipWithError("the playback parted from its recording");
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_VerifyWholePlay)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawnPlayback(benchmark::State& state) {
    if (!start_game()) {
        state.SkipWithError("the game could not start");
        return;
    }
    const Recording& rec = whole_play();
    long frames = 0;
    set_drawing(1);
    for (auto _ : state) {
        play_back(rec, kDrawnFrames);
        frames += play_sum().frames;
    }
    set_drawing(0);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_DrawnPlayback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
