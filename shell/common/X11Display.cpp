// SPDX-License-Identifier: MIT
// Connecting to the X server with libxcb's complaints caught, and what stands in the way.
#include "shell/common/X11Display.h"

#include "shell/common/HeldStderr.h"
#include "shell/common/ShownText.h"

namespace skeinwell {

TXcbConnection ConnectToX(int& screen, std::string& said) {
    const THeldStderr caught;
    TXcbConnection connection(xcb_connect(nullptr, &screen));
    said = caught.Text();
    return connection;
}

std::string X11DisplayProblem(xcb_connection_t* connection, int screen, const std::string& said) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return "no X display is set (DISPLAY is empty)";
    }
    const std::string at = "DISPLAY=" + Shown(display);
    switch (xcb_connection_has_error(connection)) {
    case 0:
        break;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return at + " is not the name of an X display";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the X server at " + at + " has no screen " + std::to_string(screen);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "there was not enough memory to connect to the X server at " + at;
    default:
        // The server's reason, when it gave one, says that it was reached and refused.
        if (!said.empty()) {
            return "the X server at " + at + " refused the connection: " + said;
        }
        return "no X display could be reached at " + at;
    }
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    if (screen < 0 || screen >= screens) {
        return "the X server at " + at + " has no screen " + std::to_string(screen);
    }
    return {};
}

} // namespace skeinwell
