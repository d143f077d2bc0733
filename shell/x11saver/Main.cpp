// SPDX-License-Identifier: MIT
// The X11 screensaver program's entry: which window, the connection, the loop, and the one
// line and status 1 for whatever stops it from starting or going on.

#include "shell/common/Failure.h"
#include "shell/common/FileLimit.h"
#include "shell/common/SettingsOptions.h"
#include "shell/common/StopSignals.h"
#include "shell/common/X11Display.h"
#include "shell/x11saver/Arguments.h"
#include "shell/x11saver/Saver.h"
#include "shell/x11saver/TargetWindow.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace skeinwell;
using namespace skeinwell::x11saver;

// Beside those open from the start (stdin, stdout and stderr at least): the connection, and
// stderr held while it is made (two); afterwards the frame timer and, for a moment, the shared
// segment's take the two held ones' places.
constexpr unsigned long FilesOpened = 3;

int Run(int argc, char** argv) {
    // First, so that a SIGTERM sent the moment we start still ends us with 0.
    StopOnSignals();
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const TTarget target = ChooseTarget(arguments, std::getenv("XSCREENSAVER_WINDOW"));
    if (target.Kind == TTarget::TKind::Help) {
        PrintUsage(Usage);
        return 0;
    }
    if (const std::string problem =
            skeinwell::FileLimitProblem(skeinwell::OpenFileCount() + FilesOpened);
        !problem.empty()) {
        throw TFailure("cannot start: " + problem);
    }
    int screen = 0;
    std::string said;
    const skeinwell::TXcbConnection connection = skeinwell::ConnectToX(screen, said);
    if (const std::string problem = skeinwell::X11DisplayProblem(connection.get(), screen, said);
        !problem.empty()) {
        throw TFailure("cannot open the display: " + problem);
    }
    const TTargetWindow window = OpenTargetWindow(connection.get(), screen, target);
    return RunSaver(connection.get(), window, target.Settings);
}

} // namespace

int main(int argc, char** argv) {
    return skeinwell::RunReportingFailures("skeinwell", [&] { return Run(argc, argv); });
}
