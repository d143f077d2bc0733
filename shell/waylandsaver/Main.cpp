// SPDX-License-Identifier: MIT
// The Wayland screensaver program's entry: the connection to the compositor, the run, and the
// one line and status 1 for whatever stops it from starting or going on.

#include "shell/common/ShownText.h"
#include "shell/common/StopSignals.h"
#include "shell/waylandsaver/Saver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <wayland-client.h>

namespace {

using namespace skeinwell;

std::string DisplayProblem(int error) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if (socket != nullptr && *socket != '\0') {
        return "the compositor's socket WAYLAND_SOCKET=" + Quoted(socket) +
               " cannot be used: " + std::strerror(error);
    }
    if (display == nullptr || *display == '\0') {
        return "no Wayland display is set (WAYLAND_DISPLAY is empty)";
    }
    return "no Wayland compositor could be reached at WAYLAND_DISPLAY=" + Quoted(display) + ": " +
           std::strerror(error);
}

int Run(int argc, char** argv) {
    // First, so that a SIGTERM sent the moment we start still ends us with 0.
    StopOnSignals();
    if (argc > 1) {
        const std::string argument = argv[1];
        if (argument == "--help" || argument == "-h") {
            if (std::printf("usage: skeinwell-wayland\n") < 0 || std::fflush(stdout) != 0) {
                return 1;
            }
            return 0;
        }
        throw std::runtime_error("it takes no arguments; usage: skeinwell-wayland");
    }
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display) {
        const int error = errno;
        throw std::runtime_error("cannot start: " + DisplayProblem(error));
    }
    return waylandsaver::RunSaver(display.get());
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "skeinwell-wayland: cannot go on: out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "skeinwell-wayland: %s\n", failure.what());
    }
    return 1;
}
