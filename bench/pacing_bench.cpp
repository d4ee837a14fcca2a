// Frame pacing on the real clock: 600 frames that only clear the screen, as the game's frame
// end runs them. Reports the mean frame interval (target 16.667 ms) and the rate it makes, the 99th percentile of the
// wake-up's lateness against its deadline, and the CPU the process used meanwhile (one core =
// 100%). A second case runs the old way of waiting (polling the clock until 17 ms have passed)
// for comparison.
//
// Runs without a display: with no DISPLAY the dummy video driver is used.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

#include "core/frame.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/pacer.h"

namespace {

constexpr int kFrames = 600;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool start_kit() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_headless(0);
    set_windowed(1);
    set_window_resizable(1, 1);
    return kit_init() == 0 && set_screen_mode(640, 480, 32, 60) == 0;
}

struct Figures {
    double mean_ms, p50_late_ms, p99_late_ms, max_late_ms, cpu_percent;
};

// frame(): one frame's work and wait; deadline(): what that wait aimed at (0 = not known).
template <typename Frame>
Figures measure(Frame frame, bool with_deadline) {
    const double freq = (double)SDL_GetPerformanceFrequency();
    for (int i = 0; i < 30; i++) frame();   // settle: caches, first allocations
    std::vector<uint64_t> wake(kFrames + 1);
    std::vector<double> late;
    double cpu0 = cpu_seconds();
    wake[0] = SDL_GetPerformanceCounter();
    for (int i = 1; i <= kFrames; i++) {
        frame();
        wake[i] = SDL_GetPerformanceCounter();
        if (with_deadline) late.push_back(((double)wake[i] - (double)last_frame_deadline()) * 1000.0 / freq);
    }
    double cpu = cpu_seconds() - cpu0;
    double wall = (double)(wake[kFrames] - wake[0]) / freq;
    Figures f{};
    f.mean_ms = wall * 1000.0 / kFrames;
    f.cpu_percent = 100.0 * cpu / wall;
    if (!late.empty()) {
        std::sort(late.begin(), late.end());
        f.p50_late_ms = late[late.size() / 2];
        f.p99_late_ms = late[(size_t)(late.size() * 0.99)];
        f.max_late_ms = late.back();
    }
    return f;
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["mean_interval_ms"] = f.mean_ms;
    state.counters["rate_hz"] = 1000.0 / f.mean_ms;
    state.counters["p50_late_ms"] = f.p50_late_ms;
    state.counters["p99_late_ms"] = f.p99_late_ms;
    state.counters["max_late_ms"] = f.max_late_ms;
    state.counters["cpu_percent"] = f.cpu_percent;
}

void BM_FramePacing(benchmark::State& state) {
    if (!start_kit()) {
        state.SkipWithError("the media platform did not start");
        return;
    }
    Figures f{};
    for (auto _ : state)
        f = measure([] {
            clear_screen();
            end_frame();
        }, true);
    report(state, f);
    kit_end();
}
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame wait this game replaced: poll the millisecond clock until more than 16 ms passed.
void BM_BusyWaitForComparison(benchmark::State& state) {
    if (!start_kit()) {
        state.SkipWithError("the media platform did not start");
        return;
    }
    static int last = 0;
    last = now_ms();
    Figures f{};
    for (auto _ : state)
        f = measure([] {
            clear_screen();
            flip_screen();
            while (now_ms() - last <= 16) {
            }
            last = now_ms();
        }, false);
    report(state, f);
    kit_end();
}
BENCHMARK(BM_BusyWaitForComparison)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
