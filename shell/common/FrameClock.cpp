// SPDX-License-Identifier: MIT
#include "shell/common/FrameClock.h"

#include "animation/Fade.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace skeinwell {

TFrameClock::TFrameClock() : Fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    constexpr long periodNs = long{FramePeriodMs} * 1'000'000;
    // The first pair is the repeat interval and the second the first expiry, which would leave the
    // timer disarmed if zero. Nanoseconds must stay below 1,000,000,000, so the period must be
    // under a second.
    const itimerspec period{{0, periodNs}, {0, periodNs}};
    if (Fd < 0 || timerfd_settime(Fd, 0, &period, nullptr) != 0) {
        throw std::runtime_error(std::string("cannot start: no frame timer: ") +
                                 std::strerror(errno));
    }
}

TFrameClock::~TFrameClock() {
    close(Fd);
}

std::uint64_t TFrameClock::TakeTicks() {
    std::uint64_t ticks = 0;
    // With no tick due, the non-blocking read fails at once; a successful one also resets the
    // kernel's count.
    if (read(Fd, &ticks, sizeof ticks) != sizeof ticks) {
        return 0;
    }
    return ticks;
}

} // namespace skeinwell
