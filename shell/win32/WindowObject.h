// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

// The object behind one of our windows: handed to CreateWindowExW as its creation parameter and
// kept in the window's user data from WM_NCCREATE on. Null for the messages before that one.
template <typename T>
T* WindowObject(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
