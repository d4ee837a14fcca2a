// Time: the millisecond clock and the frame wait. Real runs sleep toward a deadline on the
// high-resolution counter; headless runs advance a virtual clock one frame per wait.
#include "platform/pacer.h"

#include <sched.h>
#include <time.h>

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

void sleep_ticks(uint64_t ticks, uint64_t freq) {
    uint64_t ns = (uint64_t)((unsigned __int128)ticks * 1000000000u / freq);
    timespec ts{(time_t)(ns / 1000000000u), (long)(ns % 1000000000u)};
    nanosleep(&ts, nullptr);
}

}  // namespace

namespace platform {

void clock_reset() {
    auto& c = clk();
    c = Clock{};
    c.freq = SDL_GetPerformanceFrequency();
    c.start = SDL_GetPerformanceCounter();
    c.pacer.freq = c.freq;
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
    return;
#endif
    uint64_t window = (uint64_t)(kYieldWindowMs * c.freq / 1000);
    // Sleep most of the way, then yield the last fraction of a millisecond so the wake-up
    // lands on the deadline; the whole frame is never spun.
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) break;
        uint64_t left = deadline - now;
        if (left > window)
            sleep_ticks(left - window, c.freq);
        else
            sched_yield();
    }
}

uint64_t last_frame_deadline() { return clk().last_deadline; }
