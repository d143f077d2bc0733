// SPDX-License-Identifier: MIT
// TTimer: the periodic timer that drives the frames, ticking at the exact average rate.
#pragma once

#include <cstdint>
#include <functional>
#include <windows.h>

// When the ticks of a periodic timer are due, in counts of a clock that runs at Frequency counts
// a second from Start. Tick n is due n * IntervalMs milliseconds after the start, rounded down to
// a count: each due time is counted from the start, so neither lateness nor rounding adds up.
struct TTickSchedule {
    std::int64_t Start = 0;
    std::int64_t Frequency = 1000;
    int IntervalMs = 1000;

    std::int64_t DueTime(std::int64_t tick) const;
    // The tick to wait for at `now`, `done` ticks in: the next one, even when it is due already
    // (it then comes at once); but when its period is over too, the thread was held up, and the
    // missed ticks are skipped, not made up in a burst: the first tick still ahead.
    std::int64_t NextTick(std::int64_t done, std::int64_t now) const;
};

// A periodic timer whose ticks come at the exact average rate. Window timers (SetTimer) tick on
// the system's coarse grid, about every 15.6 ms, so they cannot keep a 50 ms period. This one
// is a waitable timer, high-resolution where Windows has those, that the message loop waits on
// next to its messages; every due time is counted from the start, so lateness never adds up.
class TTimer {
  public:
    // Throws std::runtime_error when Windows gives no timer.
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // Milliseconds from one tick to the next. Set before Start.
    void SetInterval(int milliseconds) { Schedule.IntervalMs = milliseconds; }
    // The first tick comes one interval from now, the n-th n intervals from now.
    void Start();
    void Stop();
    bool Enabled() const { return Running; }

    // Signalled while a tick is due: what the message loop waits on.
    HANDLE Handle() const { return Timer; }

    // Runs OnTimer when a tick is due, after arming the timer for the next one (see
    // TTickSchedule::NextTick).
    void Poll();

    std::function<void()> OnTimer;

  private:
    void Arm();

    HANDLE Timer = nullptr;
    TTickSchedule Schedule; // in counts of the performance counter
    std::int64_t Ticks = 0; // ticks done since Start
    bool Running = false;
};
