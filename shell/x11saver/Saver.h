// SPDX-License-Identifier: MIT
// The screensaver's loop: one animation with the user's settings at the window's size, a frame
// every FramePeriodMs, until a stop signal comes or the window goes away.
#pragma once

#include "animation/Settings.h"
#include "shell/x11saver/TargetWindow.h"

#include <cstdint>
#include <xcb/xcb.h>

namespace skeinwell::x11saver {

// Runs with the user's settings. Returns the exit status: 0 when the window is destroyed
// (SIGTERM and SIGINT end the process themselves, see StopSignals.h). Throws TFailure when the
// server goes away or reports an error it should not.
int RunSaver(xcb_connection_t* connection, const TTargetWindow& window, const TSettings& settings);

} // namespace skeinwell::x11saver
