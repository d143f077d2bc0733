// SPDX-License-Identifier: MIT
// TTickSchedule: when a periodic timer's ticks are due.
#include "shell/win32/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Clocks as Windows has them: the usual 10 MHz performance counter, the old ACPI timer's odd
// rate, and a processor's time-stamp counter of a few GHz.
constexpr std::int64_t Frequencies[] = {10'000'000, 3'579'545, 3'600'000'007};

TEST(TickSchedule, DueTimesStayOnTheGridForYears) {
    for (const std::int64_t frequency : Frequencies) {
        const TTickSchedule schedule{123'456'789, frequency, 50};
        // Every 20th tick ends a whole second, exactly; rounding inside a second never carries
        // over into the next.
        for (const std::int64_t seconds : {1LL, 2LL, 3LL, 1'000LL, 86'400LL, 10LL * 365 * 86'400}) {
            EXPECT_EQ(schedule.DueTime(20 * seconds), 123'456'789 + seconds * frequency)
                << frequency << " Hz, " << seconds << " s";
        }
        // Between those, each tick is due within one count of its exact time.
        for (std::int64_t tick = 0; tick < 1000; ++tick) {
            const long double exact = 123'456'789 + tick * 0.05L * frequency;
            EXPECT_LE(static_cast<long double>(schedule.DueTime(tick)), exact);
            EXPECT_GT(static_cast<long double>(schedule.DueTime(tick)) + 1, exact);
        }
    }
}

TEST(TickSchedule, NextTickWaitsForTheNextOneAndSkipsWhatWasMissed) {
    // A clock of 1000 counts a second from 0, so tick n is due at 50 n.
    const TTickSchedule schedule{0, 1000, 50};
    struct TCase {
        const char* What;
        std::int64_t Done, Now, Next;
    };
    const TCase cases[] = {
        {"just started", 0, 0, 1},
        {"right after a tick", 3, 151, 4},
        {"the next is due now: it comes at once", 3, 200, 4},
        {"a little late: one tick at once", 3, 249, 4},
        {"a whole period late: skip to the one ahead", 3, 250, 6},
        {"held up for seconds", 3, 1234, 25},
        {"held up onto a tick's due time", 3, 1250, 26},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(schedule.NextTick(c.Done, c.Now), c.Next) << c.What;
    }
}

// A thread that is always a little late (by up to 80 % of a period) still gets every tick, and
// the ticks' due times do not drift.
TEST(TickSchedule, LatenessDoesNotAddUp) {
    const TTickSchedule schedule{5'000, 10'000'000, 50};
    std::int64_t done = 0;
    for (int i = 0; i < 100'000; ++i) {
        const std::int64_t next = schedule.NextTick(done, schedule.DueTime(done) + i % 5 * 100'000);
        ASSERT_EQ(next, done + 1) << "after " << done << " ticks";
        done = next;
    }
    EXPECT_EQ(schedule.DueTime(done), 5'000 + done / 20 * 10'000'000);
}

} // namespace
