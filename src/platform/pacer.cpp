// Time: the millisecond clock and the frame wait. Real runs sleep to a deadline on the
// high-resolution counter in one absolute sleep; headless runs advance a virtual clock one
// frame per wait.
#include "platform/pacer.h"

#include <time.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "platform/media.h"
#include "platform/platform_internal.h"
#include "platform/web_page.h"

uint64_t FramePacer::next_deadline(uint64_t now) {
    if (!started) {
        started = true;
        base = now;
        frames = 0;
    }
    frames++;
    uint64_t deadline = base + (uint64_t)((unsigned __int128)frames * freq / 60);
    uint64_t one_frame = freq / 60;
    if (now > deadline + one_frame) {   // a long stall (loading, a dragged window)
        base = now;
        frames = 0;
        return now;
    }
    return deadline;
}

namespace {

struct Clock {
    uint64_t start = 0;
    uint64_t freq = 1;
    int virtual_frames = 0;
    FramePacer pacer;
    uint64_t last_deadline = 0;
};

Clock& clk() {
    static Clock c;
    return c;
}

constexpr long kNsPerSecond = 1000000000;

// The kernel may defer a sleeper's wake-up by the thread's timer slack (50 us by default) to
// batch wake-ups; the frame wait wants its deadline, so the slack is cut to the minimum.
void lower_timer_slack() {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

#ifndef __EMSCRIPTEN__
// Sleeps until the counter reaches `deadline`: the ticks left are turned into an absolute time
// on the monotonic clock and slept in one call, so no wake-up is spent polling. The counter and
// the monotonic clock may run a hair apart, and a signal may end the sleep early: the loop then
// sleeps what is left, never spins.
void sleep_until(uint64_t deadline, uint64_t freq) {
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        timespec at{};
        clock_gettime(CLOCK_MONOTONIC, &at);
        uint64_t ns = (uint64_t)((unsigned __int128)(deadline - now) * kNsPerSecond / freq);
        uint64_t total = (uint64_t)at.tv_nsec + ns;
        at.tv_sec += (time_t)(total / kNsPerSecond);
        at.tv_nsec = (long)(total % kNsPerSecond);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    }
}
#endif

}  // namespace

namespace platform {

void clock_reset() {
    auto& c = clk();
    c = Clock{};
    if (kit().headless) return;   // the virtual clock needs no counter (nor SDL, to read one)
    c.freq = SDL_GetPerformanceFrequency();
    c.start = SDL_GetPerformanceCounter();
    c.pacer.freq = c.freq;
    lower_timer_slack();
}

int virtual_frames() { return clk().virtual_frames; }

}  // namespace platform

int now_ms() {
    auto& c = clk();
    if (platform::kit().headless) return (int)((int64_t)c.virtual_frames * 1000 / 60);
    if (c.freq <= 1) platform::clock_reset();
    uint64_t elapsed = SDL_GetPerformanceCounter() - c.start;
    return (int)((unsigned __int128)elapsed * 1000 / c.freq);
}

void wait_frame() {
    auto& c = clk();
    if (platform::kit().headless) {
        c.virtual_frames++;
        return;
    }
    if (c.freq <= 1) platform::clock_reset();
    uint64_t deadline = c.pacer.next_deadline(SDL_GetPerformanceCounter());
    c.last_deadline = deadline;
#ifdef __EMSCRIPTEN__
    web_wait_until(deadline, c.freq);   // a browser page must not block: the wait yields to it
#else
    sleep_until(deadline, c.freq);
#endif
}

uint64_t last_frame_deadline() { return clk().last_deadline; }
