// SPDX-License-Identifier: MIT
// Why no platform came up: the platforms Qt tried, and why a Wayland compositor or an X server
// could not be used, found as their own libraries look for them.
#include "shell/qt/DisplayProblem.h"

#include "shell/qt/ResourceLimits.h"
#include "shell/qt/XcbConnection.h"

#include <cstdlib>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace skeinwell {

namespace {

// The platforms Qt tried, in order: whether it found a plugin for each, and the platform's own
// last warning before it gave up.
struct TPlatformTry {
    QString Name;
    bool Found;
    QString Said;
};
std::mutex TriesLock;
std::vector<TPlatformTry> Tries;
QString PlatformSaid;

// Why no Wayland compositor can be reached, found the way libwayland looks for one; empty when
// one answers.
std::string WaylandDisplayProblem() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        return "the Wayland connection in WAYLAND_SOCKET cannot be used";
    }
    std::string name = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    std::string at = "WAYLAND_DISPLAY=" + name;
    if (name.empty()) {
        name = "wayland-0";
        at = "wayland-0 (WAYLAND_DISPLAY is empty)";
    }
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
        if (runtime.empty()) {
            return "no Wayland compositor can be found at " + at + ": XDG_RUNTIME_DIR is not set";
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return "the Wayland socket path " + path + " is too long";
    }
    path.copy(address.sun_path, path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached = socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address),
                                                sizeof(address)) == 0;
    if (socket >= 0) {
        close(socket);
    }
    return reached ? std::string() : "no Wayland compositor could be reached at " + at;
}

std::string PlatformProblem(const TPlatformTry& platform) {
    const std::string name = platform.Name.toStdString();
    if (!platform.Found) {
        return "Qt has no platform named \"" + name + "\"";
    }
    const QString key = platform.Name.toLower();
    std::string problem;
    if (key == "xcb") {
        int screen = 0;
        std::string said;
        const TXcbConnection connection = ConnectToX(screen, said);
        problem = X11DisplayProblem(connection.get(), screen, said);
    } else if (key.startsWith("wayland")) {
        problem = WaylandDisplayProblem();
    }
    if (problem.empty()) {
        // The display answers, so the plugin itself failed; short of memory, it cannot load.
        problem = "Qt's " + name + " platform did not start" +
                  (platform.Said.isEmpty() ? "" : " (" + platform.Said.toStdString() + ")") +
                  LimitsSaid();
    }
    return problem;
}

} // namespace

void NotePlatformTry(const QString& message) {
    // Could not find the Qt platform plugin "NAME" in ""
    // Could not load the Qt platform plugin "NAME" in "" even though it was found.
    const bool found = message.startsWith("Could not load the Qt platform plugin \"");
    if (!found && !message.startsWith("Could not find the Qt platform plugin \"")) {
        return;
    }
    const qsizetype open = message.indexOf('"');
    const qsizetype close = message.indexOf('"', open + 1);
    const std::lock_guard lock(TriesLock);
    Tries.push_back({message.mid(open + 1, close - open - 1), found, PlatformSaid});
    PlatformSaid.clear();
}

void NotePlatformWarning(const QString& message) {
    const std::lock_guard lock(TriesLock);
    PlatformSaid = message.section('\n', 0, 0);
}

std::string WhyNoPlatform() {
    const std::lock_guard lock(TriesLock);
    std::string why;
    for (const TPlatformTry& platform : Tries) {
        why += (why.empty() ? "" : "; ") + PlatformProblem(platform);
    }
    return why.empty() ? "Qt found no platform to open a window on" : why;
}

} // namespace skeinwell
