// SPDX-License-Identifier: MIT
// A small Windows program that the tests run next to skeinwell.scr, in the same Wine session:
// it finds the screensaver's windows and asks them, or the screen, what a user would see.
//   saver_probe windows N         N windows, each covering its monitor, top-most, borderless
//   saver_probe pixels            the whole screen, pixel by pixel
//   saver_probe frames SECONDS    frames counted on the first monitor over SECONDS, and the rate
//   saver_probe fading FIRST SECOND  the first monitor twice, 1 s apart, into two PPM files
//   saver_probe post still-mouse|deactivate|close
//                                 sends one window what Windows would: a WM_MOUSEMOVE where
//                                 the cursor already is, WM_ACTIVATEAPP false, or WM_CLOSE
//   saver_probe box               the text and owner of the screensaver's message box
//   saver_probe resize WIDTH HEIGHT  changes the display's mode to WIDTH x HEIGHT, as a user does
//                                 in the display settings (in a Wine desktop, its size)
// Prints what it finds as NAME=VALUE lines; exits with 0 when everything it checked held.

#include "shell/win32/tests/ProbeSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::vector<HWND> SaverWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wcscmp(name, L"TSaverWindow") == 0 && IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Waits up to 20 s for `count` visible windows.
std::vector<HWND> WaitForSaverWindows(std::size_t count) {
    std::vector<HWND> windows;
    for (int i = 0; i < 200 && (windows = SaverWindows()).size() < count; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    return windows;
}

std::vector<RECT> Monitors() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, RECT* bounds, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<RECT>*>(list)->push_back(*bounds);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rects));
    return rects;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

int Windows(std::size_t expected) {
    const std::vector<HWND> windows = WaitForSaverWindows(expected);
    const std::vector<RECT> monitors = Monitors();
    std::printf("monitors=%zu\nwindows=%zu\n", monitors.size(), windows.size());
    Check(monitors.size() == expected, "Windows sees the monitors the test made");
    Check(windows.size() == monitors.size(), "one window for each monitor");
    std::vector<int> covered(monitors.size(), 0);
    for (const HWND window : windows) {
        RECT bounds{}, client{};
        GetWindowRect(window, &bounds);
        GetClientRect(window, &client);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        std::printf("window=%s client=%ldx%ld popup=%d border=%d topmost=%d\n",
                    Text(bounds).c_str(), client.right, client.bottom, (style & WS_POPUP) != 0,
                    (style & (WS_CAPTION | WS_THICKFRAME)) != 0, (exStyle & WS_EX_TOPMOST) != 0);
        Check((style & WS_POPUP) != 0 && (style & (WS_CAPTION | WS_THICKFRAME)) == 0,
              "the window is a borderless pop-up");
        Check((exStyle & WS_EX_TOPMOST) != 0, "the window is top-most");
        for (std::size_t m = 0; m < monitors.size(); ++m) {
            if (EqualRect(&bounds, &monitors[m]) && client.right == bounds.right - bounds.left &&
                client.bottom == bounds.bottom - bounds.top) {
                ++covered[m];
            }
        }
    }
    for (std::size_t m = 0; m < monitors.size(); ++m) {
        std::printf("monitor=%s windows_covering_it=%d\n", Text(monitors[m]).c_str(), covered[m]);
        Check(covered[m] == 1, "the monitor is covered exactly by one window's client area");
    }
    // The cursor is hidden over the screensaver.
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    GetCursorInfo(&cursor);
    std::printf("cursor_showing=%d cursor=%p\n", (cursor.flags & CURSOR_SHOWING) != 0,
                static_cast<void*>(cursor.hCursor));
    Check(cursor.hCursor == nullptr || (cursor.flags & CURSOR_SHOWING) == 0,
          "the cursor is hidden");
    return Failures > 0;
}

int Pixels() {
    const std::vector<HWND> windows = WaitForSaverWindows(1);
    std::this_thread::sleep_for(3s);
    const std::vector<RECT> monitors = Monitors();
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const RECT& monitor : monitors) {
        TCapture screen(monitor);
        screen.Take();
        std::printf("monitor=%s\n", Text(monitor).c_str());
        CheckFramePixels(screen, "the monitor");
        pictures.push_back(screen.Copy());
    }
    if (pictures.size() == 2) {
        // Each monitor its own animation: at the same size, two pictures from one generator
        // would be the same.
        Check(pictures[0] != pictures[1], "the monitors show different pictures");
    }
    return Failures > 0;
}

int Frames(double seconds) {
    WaitForSaverWindows(1);
    std::this_thread::sleep_for(2s);
    TCapture screen(Monitors().front());
    return CheckFrameRate(screen, seconds);
}

int Fading(const std::wstring& first, const std::wstring& second) {
    WaitForSaverWindows(1);
    std::this_thread::sleep_for(3s);
    TCapture screen(Monitors().front());
    return CaptureTwiceASecondApart(screen, first, second);
}

int Post(const std::wstring& what) {
    const std::vector<HWND> windows = WaitForSaverWindows(1);
    if (windows.empty()) {
        std::puts("FAILED: no screensaver window");
        return 1;
    }
    // The last one: any window of the run ends all of them.
    const HWND window = windows.back();
    if (what == L"still-mouse") {
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(window, &at);
        PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    } else if (what == L"deactivate") {
        PostMessageW(window, WM_ACTIVATEAPP, FALSE, 0);
    } else if (what == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
        return 2;
    }
    return 0;
}

int Box() {
    HWND box = nullptr;
    for (int i = 0; i < 200 && (box = FindWindowW(L"#32770", L"Skeinwell")) == nullptr; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    if (box == nullptr) {
        std::puts("FAILED: no message box titled Skeinwell");
        return 1;
    }
    // A message box's text is its static control 0xFFFF.
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    std::string narrow;
    for (const wchar_t* p = text; *p != 0; ++p) {
        narrow += *p == L'\n' ? '|' : (*p < 128 ? static_cast<char>(*p) : '?');
    }
    std::printf("text=%s\nowned=%d\n", narrow.c_str(), GetWindow(box, GW_OWNER) != nullptr);
    return 0;
}

int Resize(DWORD width, DWORD height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG changed = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    const std::vector<RECT> monitors = Monitors();
    std::printf("change_display_settings=%ld\nmonitor=%s\n", changed,
                monitors.empty() ? "none" : Text(monitors.front()).c_str());
    Check(changed == DISP_CHANGE_SUCCESSFUL, "Windows changed the display's mode");
    return Failures > 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    const std::wstring value = argc > 2 ? argv[2] : L"";
    if (command == L"windows" && !value.empty()) {
        return Windows(static_cast<std::size_t>(std::wcstoul(value.c_str(), nullptr, 10)));
    }
    if (command == L"pixels") {
        return Pixels();
    }
    if (command == L"frames" && !value.empty()) {
        return Frames(std::wcstod(value.c_str(), nullptr));
    }
    if (command == L"fading" && argc > 3) {
        return Fading(argv[2], argv[3]);
    }
    if (command == L"post" && !value.empty()) {
        return Post(value);
    }
    if (command == L"box") {
        return Box();
    }
    if (command == L"resize" && argc > 3) {
        return Resize(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)),
                      static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    std::fputs(
        "usage: saver_probe windows N|pixels|frames SECONDS|fading FIRST SECOND|post WHAT|box|"
        "resize WIDTH HEIGHT\n",
        stderr);
    return 2;
}
