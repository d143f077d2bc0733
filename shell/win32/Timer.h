// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <windows.h>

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
    void SetInterval(int milliseconds) { Interval = milliseconds; }
    // The first tick comes one interval from now, the n-th n intervals from now.
    void Start();
    void Stop();
    bool Enabled() const { return Running; }

    // Signalled while a tick is due: what the message loop waits on.
    HANDLE Handle() const { return Timer; }

    // Runs OnTimer when a tick is due, after arming the timer for the next one. Ticks that were
    // missed altogether (the thread was held up for more than a period) are skipped, not made
    // up in a burst; the ones after them stay on the grid.
    void Poll();

    std::function<void()> OnTimer;

  private:
    void Arm();

    HANDLE Timer = nullptr;
    std::int64_t Frequency = 0; // counts of the performance counter a second
    std::int64_t StartCount = 0;
    std::int64_t Ticks = 0; // ticks done since Start
    int Interval = 1000;
    bool Running = false;
};
