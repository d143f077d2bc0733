// SPDX-License-Identifier: MIT
#include "shell/x11saver/FrameClock.h"

#include "animation/Fade.h"
#include "shell/x11saver/Failure.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace skeinwell::x11saver {

TFrameClock::TFrameClock() : Fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    constexpr long periodNs = long{FramePeriodMs} * 1'000'000;
    // The interval comes first, then the first expiry, one period away; a zero expiry would leave
    // the timer disarmed.
    const itimerspec period{{0, periodNs}, {0, periodNs}};
    if (Fd < 0 || timerfd_settime(Fd, 0, &period, nullptr) != 0) {
        throw TFailure(std::string("cannot start: no frame timer: ") + std::strerror(errno));
    }
}

TFrameClock::~TFrameClock() {
    close(Fd);
}

std::uint64_t TFrameClock::TakeTicks() {
    std::uint64_t ticks = 0;
    // Reading yields the expirations since the last read and resets the count. With none, the
    // non-blocking descriptor makes it fail at once instead of waiting.
    if (read(Fd, &ticks, sizeof ticks) != sizeof ticks) {
        return 0;
    }
    return ticks;
}

} // namespace skeinwell::x11saver
