// SPDX-License-Identifier: MIT
// The frame period's tick: a kernel timer that a poll can wait on, and that does not drift.
#pragma once

#include <cstdint>

namespace skeinwell {

class TFrameClock {
  public:
    // Ticks every FramePeriodMs from now on, on the monotonic clock: each tick is set from the
    // one before, not from when the program got round to it, so the rate holds over a run.
    TFrameClock();
    ~TFrameClock();
    TFrameClock(const TFrameClock&) = delete;
    TFrameClock& operator=(const TFrameClock&) = delete;

    // Readable when a tick is due.
    int Descriptor() const { return Fd; }

    // The ticks since the last call (0 when none), and the descriptor is quiet again. Ticks
    // missed while the program was held up are not made up for.
    std::uint64_t TakeTicks();

  private:
    int Fd;
};

} // namespace skeinwell
