// SPDX-License-Identifier: MIT
// TSaverScreens: the screensaver's windows, one on each monitor, following the monitors.
#include "shell/win32scr/SaverScreens.h"

#include "shell/win32scr/Monitors.h"

#include <algorithm>
#include <cstdint>

TSaverScreens::TSaverScreens(const skeinwell::TSettings& settings) : Settings(settings) {
    Cover();
    SetForegroundWindow(Windows.front()->Handle());
}

void TSaverScreens::Step() {
    // Here, and not in WM_DISPLAYCHANGE: no window is within one of its messages now.
    if (MonitorsChanged) {
        MonitorsChanged = false;
        Cover();
    }
    for (const auto& window : Windows) {
        window->Step();
    }
}

void TSaverScreens::Cover() {
    const std::vector<RECT> monitors = MonitorRects();
    // The mouse may have been moved with the monitors; it is where it is now.
    POINT cursor{};
    GetCursorPos(&cursor);
    // Windows of monitors that are gone go first, unhooked: their end is not the run's. The
    // first window, in front, stays.
    Windows.resize(std::min(Windows.size(), monitors.size()));
    for (std::size_t i = 0; i < Windows.size(); ++i) {
        Windows[i]->Place(monitors[i], cursor);
    }
    for (std::size_t i = Windows.size(); i < monitors.size(); ++i) {
        auto window = std::make_unique<TSaverWindow>();
        window->Create(monitors[i], static_cast<std::uint32_t>(i), cursor, Settings);
        window->OnDisplayChange = [this] { MonitorsChanged = true; };
        ShowWindow(window->Handle(), SW_SHOW);
        Windows.push_back(std::move(window));
    }
}
