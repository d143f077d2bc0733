// SPDX-License-Identifier: MIT
#include "shell/common/StopSignals.h"

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace skeinwell {

TStopSignals::TStopSignals() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // A display server that goes away while we write to it is reported by its library (xcb,
    // libwayland), not by a signal.
    signal(SIGPIPE, SIG_IGN);
    if (sigprocmask(SIG_BLOCK, &stop, nullptr) != 0 ||
        (Fd = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC)) < 0) {
        throw std::runtime_error(std::string("cannot start: ") + std::strerror(errno));
    }
}

TStopSignals::~TStopSignals() {
    close(Fd);
}

} // namespace skeinwell
