// SPDX-License-Identifier: MIT
// Form1's places and sizes on a monitor: the stored layout is in pixels at 96 dpi, and the window
// opens inside the monitor's work area.
#pragma once

#include "shell/win32/StoredForm.h"

#include <span>
#include <windows.h>

// `pixels` at 96 dpi in pixels at `dpi`.
int Scale(int pixels, UINT dpi);

// The window's outer bounds for the stored client area at `dpi`, with a frame of `style` and
// `exStyle`, at the stored place, moved just enough to lie inside the work area of the monitor
// it is on. A window larger than the work area keeps its caption and left edge in it.
RECT FormBounds(const TStoredLayout& layout, DWORD style, DWORD exStyle, UINT dpi);

// A child window of the form and its bounds at 96 dpi.
struct TPlacedChild {
    HWND Handle;
    TBounds Bounds;
};

// Places the children at `dpi`, in this order, each above those before it (HWND_TOP), which
// also makes it their tab order.
void PlaceChildren(std::span<const TPlacedChild> children, UINT dpi);
