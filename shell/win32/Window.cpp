// SPDX-License-Identifier: MIT
// TWindow<T>'s part that is the same for every class: registering a window class.
#include "shell/win32/Window.h"

// The linker's name for the start of the module it links, which is its HINSTANCE.
extern "C" IMAGE_DOS_HEADER __ImageBase;

// Taking the address needs no call and cannot fail; GetModuleHandleW(nullptr) would give the
// process's .exe even if this code were linked into a DLL.
HINSTANCE ThisModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void RegisterWindowClass(const TWindowClass& windowClass, WNDPROC windowProc) {
    const HINSTANCE instance = ThisModule();
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    // CreateHandle comes here for every window, so from a class's second window on, this lookup
    // succeeds and the procedure registered first stays in force.
    if (GetClassInfoExW(instance, windowClass.Name, &registered)) {
        return;
    }
    registered.style = windowClass.Style;
    registered.lpfnWndProc = windowProc;
    registered.hInstance = instance;
    if (windowClass.Icon != 0) {
        // Takes indices for GetSystemMetrics, not pixels. An icon that fails to load leaves a null
        // handle, which does not stop the registration.
        const auto icon = [&](int width, int height) {
            return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(windowClass.Icon),
                                                 IMAGE_ICON, GetSystemMetrics(width),
                                                 GetSystemMetrics(height), 0));
        };
        registered.hIcon = icon(SM_CXICON, SM_CYICON);
        registered.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
    }
    registered.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Zero is a valid colour index (COLOR_SCROLLBAR), hence >= 0. The system owns these brushes,
    // so nothing here deletes them.
    registered.hbrBackground =
        windowClass.Background >= 0 ? GetSysColorBrush(windowClass.Background) : nullptr;
    registered.lpszClassName = windowClass.Name;
    if (!RegisterClassExW(&registered)) {
        throw std::runtime_error(std::string("cannot register the window class of ") +
                                 windowClass.Description + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
}
