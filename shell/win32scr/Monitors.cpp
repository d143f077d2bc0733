// SPDX-License-Identifier: MIT
// The monitors of the desktop, as EnumDisplayMonitors lists them.
#include "shell/win32scr/Monitors.h"

#include <stdexcept>

namespace {

BOOL CALLBACK AddMonitor(HMONITOR /*monitor*/, HDC /*dc*/, RECT* bounds, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*bounds);
    return TRUE;
}

} // namespace

std::vector<RECT> MonitorRects() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&rects));
    if (rects.empty()) {
        throw std::runtime_error("Windows lists no monitor to show the screensaver on");
    }
    return rects;
}
