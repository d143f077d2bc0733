// SPDX-License-Identifier: MIT
// TPreviewWindow: the screensaver's preview, a child window in another program's window.
#pragma once

#include "shell/win32scr/FrameWindow.h"

#include <windows.h>

// The preview: a child filling the client area of a window of the program that shows it (the
// display settings), animating at that size. The parent lives in another process, which may
// end without our child being told (under Wine its windows just vanish, timers and all); so a
// thread timer looks every WatchMs that both windows are still there, and that the child still
// fills the parent, which the host may resize. When either is gone, or the child is destroyed,
// it posts WM_QUIT with 0.
class TPreviewWindow : public TFrameWindow<TPreviewWindow> {
  public:
    static constexpr UINT WatchMs = 20;

    TPreviewWindow() = default;
    ~TPreviewWindow();

    // Creates the child, shown, in `parent`'s client area, animating with `settings`. Throws
    // std::runtime_error with the reason, or std::invalid_argument when the client area is too
    // small to animate in.
    void Create(HWND parent, const skeinwell::TSettings& settings);

  private:
    friend TWindow<TPreviewWindow>;
    static constexpr TWindowClass WindowClass{L"TPreviewWindow", "the preview", CS_OWNDC, -1};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Nobody may be there to answer a message box: an error ends the preview with 1.
    void ReportError(const char* reason);
    static void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD);

    HWND Parent = nullptr;
    UINT_PTR WatchTimer = 0;
};
