// SPDX-License-Identifier: MIT
// Form1's places and sizes on a monitor: the stored layout is in pixels at 96 dpi, and the window
// opens inside the monitor's work area.
#include "shell/win32/FormPlacement.h"

#include <algorithm>

int Scale(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

RECT FormBounds(const TStoredLayout& layout, DWORD style, DWORD exStyle, UINT dpi) {
    RECT bounds{0, 0, Scale(layout.ClientWidth, dpi), Scale(layout.ClientHeight, dpi)};
    AdjustWindowRectExForDpi(&bounds, style, FALSE, exStyle, dpi);
    OffsetRect(&bounds, Scale(layout.Left, dpi) - bounds.left, Scale(layout.Top, dpi) - bounds.top);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Back from the right and bottom edges first, so that the left and top edges win.
    const int dx = std::max(work.left - bounds.left, std::min(0L, work.right - bounds.right));
    const int dy = std::max(work.top - bounds.top, std::min(0L, work.bottom - bounds.bottom));
    OffsetRect(&bounds, dx, dy);
    return bounds;
}

void PlaceChildren(std::span<const TPlacedChild> children, UINT dpi) {
    for (const TPlacedChild& child : children) {
        SetWindowPos(child.Handle, HWND_TOP, Scale(child.Bounds.Left, dpi),
                     Scale(child.Bounds.Top, dpi), Scale(child.Bounds.Width, dpi),
                     Scale(child.Bounds.Height, dpi), SWP_NOACTIVATE);
    }
}
