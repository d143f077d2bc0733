// SPDX-License-Identifier: MIT
#include "shell/x11saver/StopSignals.h"

#include "shell/x11saver/Failure.h"

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace skeinwell::x11saver {

TStopSignals::TStopSignals() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // A server that goes away while we write to it is reported by xcb, not by a signal.
    signal(SIGPIPE, SIG_IGN);
    if (sigprocmask(SIG_BLOCK, &stop, nullptr) != 0 ||
        (Fd = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC)) < 0) {
        throw TFailure(std::string("cannot start: ") + std::strerror(errno));
    }
}

TStopSignals::~TStopSignals() {
    close(Fd);
}

} // namespace skeinwell::x11saver
