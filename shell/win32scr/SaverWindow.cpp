// SPDX-License-Identifier: MIT
// TSaverWindow: the screensaver on one monitor, a top-most borderless window that covers it.
#include "shell/win32scr/SaverWindow.h"

#include <cstdlib>

void TSaverWindow::Create(const RECT& monitor, std::uint32_t salt, POINT cursor,
                          const skeinwell::TSettings& settings) {
    StartCursor = cursor;
    CreateAnimated(salt, settings, WS_EX_TOPMOST, WS_POPUP, monitor);
}

void TSaverWindow::Place(const RECT& monitor, POINT cursor) {
    StartCursor = cursor;
    // WM_SIZE starts the animation afresh when the size changed.
    SetWindowPos(Handle(), HWND_TOPMOST, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOACTIVATE);
}

void TSaverWindow::End() {
    PostQuitMessage(0);
}

void TSaverWindow::ReportError(const char* /*reason*/) {
    PostQuitMessage(1);
}

LRESULT TSaverWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; HandleFrameMessage(message, lParam, result)) {
        return result;
    }
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_MOUSEMOVE: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(Handle(), &at);
        // Windows sends a WM_MOUSEMOVE when a window appears under the cursor.
        if (std::abs(at.x - StartCursor.x) > skeinwell::MouseSlack ||
            std::abs(at.y - StartCursor.y) > skeinwell::MouseSlack) {
            End();
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        End();
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE) {
            End();
        }
        return 0;
    case WM_DISPLAYCHANGE:
        if (OnDisplayChange) {
            OnDisplayChange();
        }
        return 0;
    case WM_SYSCOMMAND:
        // Running already: Windows need not start another screensaver over this one.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
            return 0;
        }
        break;
    case WM_DESTROY:
        End();
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
