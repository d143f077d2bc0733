// SPDX-License-Identifier: MIT
// The window the frames go to: found on the server, watched for resizes and for going away,
// and checked for a visual the frames can be put on.
#pragma once

#include "shell/x11saver/Arguments.h"

#include <cstdint>
#include <xcb/xcb.h>

namespace skeinwell::x11saver {

struct TTargetWindow {
    xcb_window_t Window = XCB_NONE;
    std::uint8_t Depth = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Finds the target on the connection's screen `screenNumber` (the root window) or anywhere
// (a window id), and from now on has the server tell this connection about its resizes, its
// destruction (StructureNotify) and its exposures. Throws TFailure when the window does not exist,
// cannot be drawn on (InputOnly), or has a visual VisualProblem turns down.
TTargetWindow OpenTargetWindow(xcb_connection_t* connection, int screenNumber,
                               const TTarget& target);

} // namespace skeinwell::x11saver
