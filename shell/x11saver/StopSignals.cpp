// SPDX-License-Identifier: MIT
#include "shell/x11saver/StopSignals.h"

#include "shell/x11saver/Failure.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

namespace skeinwell::x11saver {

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
        throw TFailure(std::string("cannot start: ") + std::strerror(errno));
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
    // A server that goes away while we write to it is reported by xcb, and a file-size limit
    // below a frame's segment by ftruncate (EFBIG).
    Handle(SIGPIPE, SIG_IGN);
    Handle(SIGXFSZ, SIG_IGN);
    if (sigprocmask(SIG_UNBLOCK, &stop, nullptr) != 0) {
        throw TFailure(std::string("cannot start: ") + std::strerror(errno));
    }
}

} // namespace skeinwell::x11saver
