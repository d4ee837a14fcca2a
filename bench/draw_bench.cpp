// The cost of drawing heavy frames with SDL's software renderer (what players without a GPU
// get): every stage boss at SUPER HARD rank 100, and the final boss's destruction.
//
// Each case plays a stage-select play headless with the runner's autopilot (invulnerable), and
// records the media draw calls of the frames it wants; the frames before are simulated with
// their draws skipped, so reaching a late boss takes seconds. Right after the last recorded
// frame (while the stage's sheets are still loaded) every recorded frame is drawn again from its
// recording, several times, and timed from the clear to the last pixel. The figures are the
// median, 99th percentile and maximum over the frames of one frame's drawing time, in ms.
//
// The draw calls are caught with the linker's --wrap (see CMakeLists.txt), so the game's code
// runs unchanged: the same recording can be taken from any build of the game.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "core/game_session.h"
#include "autopilot.h"
#include "core/game_object.h"
#include "platform/media.h"
#include "platform/platform_internal.h"

namespace {

enum DrawOp : uint8_t { OP_CLEAR, OP_IMAGE, OP_ROTATED, OP_BOX, OP_CIRCLE, OP_BLEND };

struct DrawCall {
    DrawOp op;
    int a, b, c, d, e, f;
    uint32_t color;
    double scale, angle;
};

using FrameCalls = std::vector<DrawCall>;

// What the wrapped draw calls do: pass to the platform, skip, or record (and skip).
enum class Capture { PASS, SKIP, RECORD };
Capture capture = Capture::PASS;
FrameCalls* recording = nullptr;

bool caught(const DrawCall& call) {
    if (capture == Capture::RECORD && recording) recording->push_back(call);
    return capture != Capture::PASS;
}

}  // namespace

// The real calls and their stand-ins, by their linker names.
extern "C" {
void __real__Z12clear_screenv();
void __real__Z10draw_imageiiii(int x, int y, int handle, int transparent);
void __real__Z18draw_image_rotatediiddiii(int x, int y, double scale, double angle, int handle, int transparent,
                                          int mirror);
void __real__Z8draw_boxiiiiji(int x1, int y1, int x2, int y2, uint32_t color, int fill);
void __real__Z11draw_circleiiiji(int cx, int cy, int radius, uint32_t color, int fill);
void __real__Z14set_blend_modeii(int mode, int amount);

void __wrap__Z12clear_screenv() {
    if (!caught({OP_CLEAR, 0, 0, 0, 0, 0, 0, 0, 0, 0})) __real__Z12clear_screenv();
}
void __wrap__Z10draw_imageiiii(int x, int y, int handle, int transparent) {
    if (!caught({OP_IMAGE, x, y, handle, transparent, 0, 0, 0, 0, 0})) __real__Z10draw_imageiiii(x, y, handle, transparent);
}
void __wrap__Z18draw_image_rotatediiddiii(int x, int y, double scale, double angle, int handle, int transparent,
                                          int mirror) {
    if (!caught({OP_ROTATED, x, y, handle, transparent, mirror, 0, 0, scale, angle}))
        __real__Z18draw_image_rotatediiddiii(x, y, scale, angle, handle, transparent, mirror);
}
void __wrap__Z8draw_boxiiiiji(int x1, int y1, int x2, int y2, uint32_t color, int fill) {
    if (!caught({OP_BOX, x1, y1, x2, y2, fill, 0, color, 0, 0})) __real__Z8draw_boxiiiiji(x1, y1, x2, y2, color, fill);
}
void __wrap__Z11draw_circleiiiji(int cx, int cy, int radius, uint32_t color, int fill) {
    if (!caught({OP_CIRCLE, cx, cy, radius, fill, 0, 0, color, 0, 0})) __real__Z11draw_circleiiiji(cx, cy, radius, color, fill);
}
// The blend mode is platform state that later draws rely on: it always passes.
void __wrap__Z14set_blend_modeii(int mode, int amount) {
    if (capture == Capture::RECORD && recording) recording->push_back({OP_BLEND, mode, amount, 0, 0, 0, 0, 0, 0, 0});
    __real__Z14set_blend_modeii(mode, amount);
}
}

namespace {

void draw_recorded(const FrameCalls& calls) {
    for (const DrawCall& c : calls) {
        switch (c.op) {
        case OP_CLEAR: __real__Z12clear_screenv(); break;
        case OP_IMAGE: __real__Z10draw_imageiiii(c.a, c.b, c.c, c.d); break;
        case OP_ROTATED: __real__Z18draw_image_rotatediiddiii(c.a, c.b, c.scale, c.angle, c.c, c.d, c.e); break;
        case OP_BOX: __real__Z8draw_boxiiiiji(c.a, c.b, c.c, c.d, c.color, c.e); break;
        case OP_CIRCLE: __real__Z11draw_circleiiiji(c.a, c.b, c.c, c.color, c.d); break;
        case OP_BLEND: __real__Z14set_blend_modeii(c.a, c.b); break;
        }
    }
    SDL_RenderFlush(platform::kit().renderer);
}

// Which frames of a play a case draws: `count` frames, every `step`-th, from the first frame of
// its stage on which `starts` holds.
struct Scenario {
    int stage;
    bool (*starts)();
    int count;
    int step;
};

bool boss_fight() { return game.boss_phase >= 1 && game.boss_phase <= 9; }
bool boss_beaten() { return game.boss_phase == 0; }

constexpr int kRepeats = 5;        // each frame drawn this many times; the quickest counts
constexpr int kFrameCap = 40000;   // a play that never reaches its frames ends here

struct Run {
    const Scenario* scenario = nullptr;
    int presented = 0;
    int start = -1;   // the frame that began the recording
    std::vector<FrameCalls> frames;
    std::vector<double> ms;   // one drawing time per recorded frame
    size_t calls_max = 0;
};
Run* run = nullptr;

// DRAW_BENCH_FRAMES=1 in the environment: one line per recorded frame on stderr, with its
// calls, the pixels they cover by blend mode, and its drawing time.
void print_frame(size_t n, const FrameCalls& calls, double ms) {
    int count[OP_BLEND + 1] = {}, mode = BLEND_OPAQUE;
    double pixels[3] = {};
    for (const DrawCall& c : calls) {
        count[c.op]++;
        double area = 0;
        if (c.op == OP_IMAGE) area = double(image_width(c.c)) * image_height(c.c);
        if (c.op == OP_ROTATED) area = double(image_width(c.c)) * image_height(c.c) * c.scale * c.scale;
        if (c.op == OP_BOX) area = double(c.c - c.a + 1) * (c.d - c.b + 1);
        if (c.op == OP_BLEND) mode = c.a >= 0 && c.a <= 2 ? c.a : BLEND_OPAQUE;
        pixels[mode] += area;
    }
    std::fprintf(stderr,
                 "frame %zu: %zu calls (%d images, %d turned or scaled, %d boxes, %d circles); "
                 "kilopixels opaque mode %.0f, alpha %.0f, additive %.0f; %.3f ms\n",
                 n, calls.size(), count[OP_IMAGE], count[OP_ROTATED], count[OP_BOX], count[OP_CIRCLE],
                 pixels[BLEND_OPAQUE] / 1000, pixels[BLEND_ALPHA] / 1000, pixels[BLEND_ADD] / 1000, ms);
}

void time_recorded_frames(Run& r) {
    capture = Capture::PASS;
    for (const FrameCalls& calls : r.frames) {
        double reps[kRepeats];
        for (double& t : reps) {
            auto t0 = std::chrono::steady_clock::now();
            draw_recorded(calls);
            t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        // The quickest repeat is the frame's own cost; slower ones met other work on the machine.
        r.ms.push_back(*std::min_element(reps, reps + kRepeats));
        if (std::getenv("DRAW_BENCH_FRAMES")) print_frame(r.ms.size(), calls, r.ms.back());
        r.calls_max = std::max(r.calls_max, calls.size());
    }
}

// After every presented frame: decide what the next frame's draws do.
void on_frame(int) {
    Run& r = *run;
    const Scenario& s = *r.scenario;
    r.presented++;
    set_injected_input(autopilot_input(), 0);
    if (r.frames.size() >= size_t(s.count) || r.presented >= kFrameCap) {
        if (!r.frames.empty() && r.ms.empty()) time_recorded_frames(r);
        capture = Capture::SKIP;
        inject_window_close();
        return;
    }
    if (r.start < 0 && game.stage == s.stage && s.starts()) r.start = r.presented;
    bool wanted = r.start >= 0 && (r.presented - r.start) % s.step == 0;
    if (wanted) r.frames.emplace_back();
    capture = wanted ? Capture::RECORD : Capture::SKIP;
    recording = wanted ? &r.frames.back() : nullptr;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// One case in a process of its own, so no case sees what an earlier one left behind (the
// autopilot and the game keep state for the run). The drawing times come back through a pipe.
bool measure_in_child(const Scenario& scenario, std::vector<double>* ms, size_t* calls_max) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        Run r;
        r.scenario = &scenario;
        run = &r;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        set_headless(1);
        if (start_up() == 0) {
            set_frame_hook(on_frame);
            capture = Capture::SKIP;
            game.invulnerable_cheat = 1;
            game.difficulty = SUPER_HARD;
            game.play_mode = PLAY_SELECT;
            game.stage = scenario.stage;
            game.select_rank = 100;
            game.select_partner = 0;
            set_injected_input(autopilot_input(), 0);
            start_play();
            run_play_stages();
        }
        uint64_t n = r.ms.size(), calls = r.calls_max;
        bool ok = write(fds[1], &n, sizeof n) == sizeof n && write(fds[1], &calls, sizeof calls) == sizeof calls;
        for (double t : r.ms) ok = ok && write(fds[1], &t, sizeof t) == sizeof t;
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    auto read_all = [&](void* out, size_t size) {
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            ssize_t got = read(fds[0], p, size);
            if (got <= 0) return false;
            p += got;
            size -= size_t(got);
        }
        return true;
    };
    uint64_t n = 0, calls = 0;
    bool ok = read_all(&n, sizeof n) && read_all(&calls, sizeof calls);
    ms->assign(ok ? n : 0, 0.0);
    ok = ok && (n == 0 || read_all(ms->data(), n * sizeof(double)));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    *calls_max = calls;
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_DrawHeavyFrames(benchmark::State& state, Scenario scenario) {
    std::vector<double> ms;
    size_t calls_max = 0;
    if (!measure_in_child(scenario, &ms, &calls_max) || ms.empty()) {
        state.SkipWithError("the play did not reach the frames to draw");
        return;
    }
    double total = 0;
    for (double t : ms) total += t;
    for (auto _ : state) state.SetIterationTime(total / 1000.0 / double(ms.size()));
    state.counters["frames"] = double(ms.size());
    state.counters["calls_max"] = double(calls_max);
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
}

#define DRAW_CASE(name, ...)                                                                   \
    BENCHMARK_CAPTURE(BM_DrawHeavyFrames, name, Scenario{__VA_ARGS__})                          \
        ->Iterations(1)                                                                        \
        ->UseManualTime()                                                                      \
        ->Unit(benchmark::kMillisecond)

// Boss fights: 200 frames, one in every five from the fight's first frame.
DRAW_CASE(stage1_boss, 1, boss_fight, 200, 5);
DRAW_CASE(stage2_boss, 2, boss_fight, 200, 5);
DRAW_CASE(stage3_boss, 3, boss_fight, 200, 5);
DRAW_CASE(stage4_boss, 4, boss_fight, 200, 5);
DRAW_CASE(stage5_boss, 5, boss_fight, 200, 5);
DRAW_CASE(stage6_boss, 6, boss_fight, 200, 5);
// The final boss's destruction: every frame of the four seconds after it falls.
DRAW_CASE(final_boss_destruction, 6, boss_beaten, 240, 1);

}  // namespace
