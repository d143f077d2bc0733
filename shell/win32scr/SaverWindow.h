// SPDX-License-Identifier: MIT
// TSaverWindow: the screensaver on one monitor, a top-most borderless window that covers it.
#pragma once

#include "shell/common/MouseSlack.h"
#include "shell/win32/ProgramResources.h"
#include "shell/win32scr/FrameWindow.h"

#include <cstdint>
#include <functional>
#include <windows.h>

// One monitor's window: it covers the monitor exactly, animates at its size in device pixels
// and hides the cursor. Any input, being deactivated or closed ends the whole run: it posts
// WM_QUIT with 0, and the run takes all its windows down together. When the monitors change
// (WM_DISPLAYCHANGE) it tells OnDisplayChange, and the run places its windows again.
class TSaverWindow : public TFrameWindow<TSaverWindow> {
  public:
    // Creates the window over `monitor`, not yet shown, animating with `settings`; its
    // animation's generator is seeded with `salt`. `cursor` is where the mouse was when the run
    // started. Throws std::runtime_error with the reason.
    void Create(const RECT& monitor, std::uint32_t salt, POINT cursor,
                const skeinwell::TSettings& settings);
    // Covers `monitor` instead, with an animation at its size when that changed; the mouse is
    // now at `cursor`.
    void Place(const RECT& monitor, POINT cursor);

    // Called when Windows says the monitors changed, from within the message.
    std::function<void()> OnDisplayChange;

  private:
    friend TWindow<TSaverWindow>;
    // It paints all of itself; its own device context, so that a frame needs no GetDC.
    static constexpr TWindowClass WindowClass{L"TSaverWindow", "the screensaver's window", CS_OWNDC,
                                              -1, IDI_SKEINWELL};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // An error after creation ends the run with 1; a message box would be hidden under the
    // top-most windows and wait for a user who cannot see it.
    void ReportError(const char* reason);
    void End();

    POINT StartCursor{};
};
