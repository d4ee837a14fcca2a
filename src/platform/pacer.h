// The frame deadline: 60 frames a second on the high-resolution counter.
#pragma once
#include <cstdint>

struct FramePacer {
    uint64_t freq = 1;      // counter ticks per second
    uint64_t base = 0;      // counter value the schedule counts from
    uint64_t frames = 0;    // deadlines handed out since `base`
    bool started = false;

    // The counter value the coming frame should end at. Deadlines are base + n/60 s computed
    // exactly, so they never drift. A frame more than one frame late restarts the schedule
    // from `now` (returned as the deadline) instead of rushing the next frames to catch up.
    uint64_t next_deadline(uint64_t now);
};

// The counter value the last real frame wait aimed at (for measuring the pacer).
uint64_t last_frame_deadline();
