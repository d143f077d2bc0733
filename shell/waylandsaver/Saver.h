// SPDX-License-Identifier: MIT
// The screensaver's run: the compositor's globals, a view on every output as outputs come and
// go, the seats' input, and a frame every FramePeriodMs.
#pragma once

#include "animation/Settings.h"

struct wl_display;

namespace skeinwell::waylandsaver {

// Draws with `settings` on every output. Returns the exit status: 0 on input and when the
// compositor closes the surfaces (SIGTERM and SIGINT end the process themselves, see
// StopSignals.h). Throws std::runtime_error, with the line to show, when the compositor lacks what
// the program needs or the connection fails.
int RunSaver(wl_display* display, const TSettings& settings);

} // namespace skeinwell::waylandsaver
