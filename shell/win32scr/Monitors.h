// SPDX-License-Identifier: MIT
// The monitors of the desktop.
#pragma once

#include <vector>
#include <windows.h>

// Every monitor's rectangle on the virtual screen, in device pixels (the program is per-monitor
// DPI aware), in the order Windows lists them. Throws std::runtime_error when there are none.
std::vector<RECT> MonitorRects();
