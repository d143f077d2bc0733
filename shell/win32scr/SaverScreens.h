// SPDX-License-Identifier: MIT
// TSaverScreens: the screensaver's windows, one on each monitor, following the monitors.
#pragma once

#include "animation/Settings.h"
#include "shell/win32scr/SaverWindow.h"

#include <memory>
#include <vector>
#include <windows.h>

// A window on every monitor, each with an animation of its own. When the monitors change (a
// new mode, a monitor plugged in, woken or gone), the next frame first covers them again:
// each window takes its monitor's new place and size, with an animation at that size, and
// windows come and go with the monitors.
class TSaverScreens {
  public:
    // Covers every monitor with a window, shown, the first one in front, each animating with
    // `settings`. Throws std::runtime_error with the reason.
    explicit TSaverScreens(const skeinwell::TSettings& settings);

    // One frame on every monitor.
    void Step();

  private:
    // A window for each monitor Windows lists now, over it.
    void Cover();

    skeinwell::TSettings Settings;
    std::vector<std::unique_ptr<TSaverWindow>> Windows;
    bool MonitorsChanged = false;
};
