// The frame deadline schedule, on a made-up counter.
#include <gtest/gtest.h>

#include "platform/pacer.h"

// Sixty deadlines make exactly one second, even when the counter rate is not a multiple of 60.
TEST(PlatformPacer, DeadlinesDoNotDrift) {
    for (uint64_t freq : {1000000000ull, 10000000ull, 3579545ull}) {
        FramePacer p;
        p.freq = freq;
        uint64_t start = 5000, now = start, deadline = 0;
        for (int f = 1; f <= 600; f++) {
            deadline = p.next_deadline(now);
            EXPECT_GT(deadline, now);
            now = deadline + freq / 5000;   // every wake-up a little late
        }
        EXPECT_EQ(deadline, start + 10 * freq) << freq;
    }
}

// A frame late by less than a frame keeps the schedule; a long stall restarts it from now
// rather than hurrying the following frames.
TEST(PlatformPacer, LongStallRestartsTheSchedule) {
    const uint64_t freq = 600000;   // 10000 ticks a frame
    FramePacer p;
    p.freq = freq;
    EXPECT_EQ(p.next_deadline(0), 10000u);
    EXPECT_EQ(p.next_deadline(10000 + 5000), 20000u) << "half a frame late: on schedule";
    EXPECT_EQ(p.next_deadline(20000 + 15000), 30000u) << "less than a frame past its deadline";
    EXPECT_EQ(p.next_deadline(30000), 40000u);
    EXPECT_EQ(p.next_deadline(40000 + 200000), 240000u) << "stalled: no wait";
    EXPECT_EQ(p.next_deadline(240000), 250000u) << "a full frame after the stall";
    EXPECT_EQ(p.next_deadline(250000), 260000u);
}
