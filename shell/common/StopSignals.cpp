// SPDX-License-Identifier: MIT
#include "shell/common/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace skeinwell {

namespace {

// _exit is safe in a signal handler; nothing the program holds needs writing out.
extern "C" void EndAtOnce(int /*signal*/) {
    _exit(0);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (sigaction(signal, &action, nullptr) != 0) {
        throw std::runtime_error(std::string("cannot start: ") + std::strerror(errno));
    }
}

} // namespace

void StopOnSignals() {
    // The screensaver may have started us with either blocked.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    Handle(SIGTERM, EndAtOnce);
    Handle(SIGINT, EndAtOnce);
    // A display server that goes away while we write to it is reported by its library (xcb,
    // libwayland), and a file-size limit below a frame's memory by ftruncate (EFBIG).
    Handle(SIGPIPE, SIG_IGN);
    Handle(SIGXFSZ, SIG_IGN);
    if (sigprocmask(SIG_UNBLOCK, &stop, nullptr) != 0) {
        throw std::runtime_error(std::string("cannot start: ") + std::strerror(errno));
    }
}

} // namespace skeinwell
