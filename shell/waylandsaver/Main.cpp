// SPDX-License-Identifier: MIT
// The Wayland screensaver program's entry: the settings' options, the connection to the
// compositor, the run, and the one line and status 1 for whatever stops it from starting or
// going on.

#include "shell/common/Failure.h"
#include "shell/common/SettingsOptions.h"
#include "shell/common/ShownText.h"
#include "shell/common/StopSignals.h"
#include "shell/waylandsaver/Saver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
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

constexpr std::string_view Usage = "usage: skeinwell-wayland";

// The settings the arguments choose; empty for --help, which has been answered.
std::optional<TSettings> ReadArguments(std::span<const std::string_view> arguments) {
    TSettingsOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            PrintUsage(Usage);
            return std::nullopt;
        }
        if (!options.Take(arguments, i)) {
            throw TFailure("unknown argument " + Quoted(arguments[i]) +
                           "; skeinwell-wayland --help lists the options");
        }
    }
    return options.Settings();
}

int Run(int argc, char** argv) {
    // First, so that a SIGTERM sent the moment we start still ends us with 0.
    StopOnSignals();
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const std::optional<TSettings> settings = ReadArguments(arguments);
    if (!settings) {
        return 0;
    }
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display) {
        const int error = errno;
        throw std::runtime_error("cannot start: " + DisplayProblem(error));
    }
    return waylandsaver::RunSaver(display.get(), *settings);
}

} // namespace

int main(int argc, char** argv) {
    return skeinwell::RunReportingFailures("skeinwell-wayland", [&] { return Run(argc, argv); });
}
