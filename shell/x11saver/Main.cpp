// SPDX-License-Identifier: MIT
// The X11 screensaver program's entry: which window, the connection, the loop, and the one
// line and status 1 for whatever stops it from starting or going on.

#include "shell/x11saver/Arguments.h"
#include "shell/x11saver/Failure.h"
#include "shell/x11saver/Saver.h"
#include "shell/x11saver/StopSignals.h"
#include "shell/x11saver/TargetWindow.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace skeinwell::x11saver;

std::string DisplayProblem(int error) {
    const char* display = std::getenv("DISPLAY");
    const std::string where =
        display != nullptr && *display != '\0' ? std::string("DISPLAY=") + display : "";
    if (where.empty()) {
        return "no X display is set (DISPLAY is empty)";
    }
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return where + " is not an X display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the X server at " + where + " has no such screen";
    default:
        return "no X display could be reached at " + where;
    }
}

int Run(int argc, char** argv) {
    // First, so that a SIGTERM sent the moment we start still ends us with 0.
    const TStopSignals signals;
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const TTarget target = ChooseTarget(arguments, std::getenv("XSCREENSAVER_WINDOW"));
    if (target.Kind == TTarget::TKind::Help) {
        std::printf("%s\n", Help().c_str());
        return 0;
    }
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screen), &xcb_disconnect);
    if (const int error = xcb_connection_has_error(connection.get()); error != 0) {
        throw TFailure("cannot open the display: " + DisplayProblem(error));
    }
    const TTargetWindow window = OpenTargetWindow(connection.get(), screen, target);
    return RunSaver(connection.get(), window, signals, target.Settings);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "skeinwell: cannot go on: out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "skeinwell: %s\n", failure.what());
    }
    return 1;
}
