// SPDX-License-Identifier: MIT
// TTimer: the periodic timer that drives the frames, ticking at the exact average rate.
#include "shell/win32/Timer.h"

#include <stdexcept>
#include <string>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

std::int64_t Now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

} // namespace

std::int64_t TTickSchedule::DueTime(std::int64_t tick) const {
    // Whole seconds and the rest apart, so that no product overflows for decades even with a
    // clock of some GHz.
    const std::int64_t ms = tick * IntervalMs;
    return Start + ms / 1000 * Frequency + ms % 1000 * Frequency / 1000;
}

std::int64_t TTickSchedule::NextTick(std::int64_t done, std::int64_t now) const {
    if (now < DueTime(done + 2)) {
        return done + 1;
    }
    const std::int64_t elapsed = now - Start;
    const std::int64_t elapsedMs =
        elapsed / Frequency * 1000 + elapsed % Frequency * 1000 / Frequency;
    std::int64_t next = elapsedMs / IntervalMs;
    while (DueTime(next) <= now) {
        ++next;
    }
    return next;
}

TTimer::TTimer() {
    constexpr DWORD access = TIMER_MODIFY_STATE | SYNCHRONIZE;
    // Manual reset: a due tick stays signalled until Poll has run it and armed the next one.
    Timer = CreateWaitableTimerExW(
        nullptr, nullptr,
        CREATE_WAITABLE_TIMER_MANUAL_RESET | CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, access);
    if (Timer == nullptr) {
        // Before Windows 10 1803 there are no high-resolution timers; an ordinary one is late by
        // up to a system tick each time, but the average rate still holds.
        Timer =
            CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_MANUAL_RESET, access);
    }
    if (Timer == nullptr) {
        throw std::runtime_error("Windows gave no waitable timer (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Schedule.Frequency = frequency.QuadPart;
}

TTimer::~TTimer() {
    CloseHandle(Timer);
}

void TTimer::Start() {
    Running = true;
    Schedule.Start = Now();
    Ticks = 0;
    Arm();
}

void TTimer::Stop() {
    Running = false;
    // Cancelling leaves a due tick signalled, so that the message loop would wake for it again
    // and again; setting the timer clears that, and the far-off tick is cancelled at once.
    const LARGE_INTEGER aYear{.QuadPart = -365LL * 24 * 3600 * 10'000'000};
    SetWaitableTimer(Timer, &aYear, 0, nullptr, nullptr, FALSE);
    CancelWaitableTimer(Timer);
}

void TTimer::Arm() {
    const std::int64_t now = Now();
    const std::int64_t next = Schedule.NextTick(Ticks, now);
    Ticks = next - 1;
    const std::int64_t due = Schedule.DueTime(next);
    // Relative due times (negative, in 100 ns units) do not move when the clock is set.
    const std::int64_t wait = due > now ? (due - now) * 10'000'000 / Schedule.Frequency : 0;
    const LARGE_INTEGER dueTime{.QuadPart = -wait};
    SetWaitableTimer(Timer, &dueTime, 0, nullptr, nullptr, FALSE);
}

void TTimer::Poll() {
    if (!Running || WaitForSingleObject(Timer, 0) != WAIT_OBJECT_0) {
        return;
    }
    ++Ticks;
    Arm();
    if (OnTimer) {
        OnTimer();
    }
}
