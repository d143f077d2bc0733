// SPDX-License-Identifier: MIT
// A small Windows program that the tests run next to skeinwell.scr, in the same Wine session:
// it finds the screensaver's windows and asks them, or the screen, what a user would see.
//   saver_probe windows N         N windows, each covering its monitor, top-most, borderless
//   saver_probe pixels [FACTOR RRGGBB...]
//                                 the whole screen, pixel by pixel, drawn with those lines (the
//                                 design's three, by default) and that fade factor
//   saver_probe frames SECONDS    frames counted on the first monitor over SECONDS, and the rate
//   saver_probe fading FIRST SECOND  the first monitor twice, 1 s apart, into two PPM files
//   saver_probe post still-mouse|deactivate|close
//                                 sends one window what Windows would: a WM_MOUSEMOVE where
//                                 the cursor already is, WM_ACTIVATEAPP false, or WM_CLOSE
//   saver_probe box               the text and owner of the screensaver's message box
//   saver_probe dialog            the settings dialog: its owner, size, and the entry each list
//                                 shows, as NAME=ENTRY (lines=3, trail=Normal, ...)
//   saver_probe dialog-preview FACTOR RRGGBB...
//                                 the dialog's preview, pixel by pixel, drawn with those lines
//   saver_probe choose NAME=ENTRY...
//                                 picks each ENTRY in its list as a user would, one at a time
//   saver_probe press ok|cancel|defaults
//                                 clicks one of the dialog's buttons
//   saver_probe resize WIDTH HEIGHT  changes the display's mode to WIDTH x HEIGHT, as a user does
//                                 in the display settings (in a Wine desktop, its size)
// Prints what it finds as NAME=VALUE lines; exits with 0 when everything it checked held.

#include "shell/win32/tests/ProbeSupport.h"
#include "shell/win32scr/SaverResource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The lines named on the command line: FACTOR, then each colour as RRGGBB.
TLinePalette PaletteOf(int argc, wchar_t** argv, int first) {
    TLinePalette palette;
    if (argc > first) {
        palette.Factor = static_cast<int>(std::wcstol(argv[first], nullptr, 10));
        palette.Colours.clear();
        for (int i = first + 1; i < argc; ++i) {
            palette.Colours.push_back(
                static_cast<std::uint32_t>(std::wcstoul(argv[i], nullptr, 16)));
        }
    }
    return palette;
}

int Pixels(const TLinePalette& palette) {
    const std::vector<HWND> windows = WaitForSaverWindows(1);
    std::this_thread::sleep_for(3s);
    const std::vector<RECT> monitors = Monitors();
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const RECT& monitor : monitors) {
        TCapture screen(monitor);
        screen.Take();
        std::printf("monitor=%s\n", Text(monitor).c_str());
        CheckFramePixels(screen, "the monitor", {}, palette);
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

// The settings dialog's lists, in their order, with the names the test gives them.
struct TList {
    const char* Name;
    int Id;
};
constexpr TList Lists[] = {{"lines", IDC_LINES},
                           {"pen-width", IDC_PEN_WIDTH},
                           {"trail", IDC_TRAIL},
                           {"speed", IDC_SPEED},
                           {"colours", IDC_COLOURS}};

HWND WaitForDialog() {
    HWND dialog = nullptr;
    for (int i = 0; i < 200 && (dialog = FindWindowW(L"#32770", L"Skeinwell")) == nullptr; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    if (dialog == nullptr || GetDlgItem(dialog, IDC_LINES) == nullptr) {
        std::puts("FAILED: no settings dialog titled Skeinwell");
        return nullptr;
    }
    return dialog;
}

// The text of a window of another process, which only a message of its own gives.
std::string TextOf(HWND window) {
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* p = text; *p != 0; ++p) {
        narrow += *p < 128 ? static_cast<char>(*p) : '?';
    }
    return narrow;
}

int Dialog() {
    const HWND dialog = WaitForDialog();
    if (dialog == nullptr) {
        return 1;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    std::printf("owned=%d\nclient=%ldx%ld\n", GetWindow(dialog, GW_OWNER) != nullptr, client.right,
                client.bottom);
    for (const TList& list : Lists) {
        const HWND control = GetDlgItem(dialog, list.Id);
        const auto entries = SendMessageW(control, CB_GETCOUNT, 0, 0);
        std::printf("%s=%s\n%s_entries=%ld\n", list.Name, TextOf(control).c_str(), list.Name,
                    static_cast<long>(entries));
    }
    const HWND preview = FindWindowExW(dialog, nullptr, L"TDialogPreview", nullptr);
    RECT bounds{};
    GetWindowRect(preview, &bounds);
    std::printf("preview=%ldx%ld\nfocus_in_dialog=%d\n", bounds.right - bounds.left,
                bounds.bottom - bounds.top, GetForegroundWindow() == dialog);
    return 0;
}

int DialogPreview(const TLinePalette& palette) {
    const HWND dialog = WaitForDialog();
    const HWND preview =
        dialog != nullptr ? FindWindowExW(dialog, nullptr, L"TDialogPreview", nullptr) : nullptr;
    Check(preview != nullptr && IsWindowVisible(preview), "the dialog shows its preview");
    if (preview == nullptr) {
        return 1;
    }
    std::this_thread::sleep_for(3s);
    RECT bounds{};
    GetWindowRect(preview, &bounds);
    TCapture shown(bounds);
    shown.Take();
    CheckFramePixels(shown, "the preview", {}, palette);
    return Failures > 0;
}

// NAME=ENTRY: the entry found in its list, chosen, and the dialog told, as a click would.
int Choose(int count, wchar_t** choices) {
    const HWND dialog = WaitForDialog();
    if (dialog == nullptr) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const std::wstring choice = choices[i];
        const auto equals = choice.find(L'=');
        const std::wstring name = choice.substr(0, equals);
        const std::wstring entry = equals == std::wstring::npos ? L"" : choice.substr(equals + 1);
        int id = 0;
        for (const TList& list : Lists) {
            if (name == std::wstring(list.Name, list.Name + std::strlen(list.Name))) {
                id = list.Id;
            }
        }
        const HWND control = GetDlgItem(dialog, id);
        const LRESULT at = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(entry.c_str()));
        if (id == 0 || at == CB_ERR) {
            std::printf("FAILED: no list %ls with an entry %ls\n", name.c_str(), entry.c_str());
            return 1;
        }
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(control));
    }
    return 0;
}

int Press(const std::wstring& button) {
    const HWND dialog = WaitForDialog();
    const int id = button == L"ok"         ? IDOK
                   : button == L"cancel"   ? IDCANCEL
                   : button == L"defaults" ? IDC_DEFAULTS
                                           : 0;
    if (dialog == nullptr || id == 0) {
        return 1;
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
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
        return Pixels(PaletteOf(argc, argv, 2));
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
    if (command == L"dialog") {
        return Dialog();
    }
    if (command == L"dialog-preview" && argc > 3) {
        return DialogPreview(PaletteOf(argc, argv, 2));
    }
    if (command == L"choose" && argc > 2) {
        return Choose(argc - 2, argv + 2);
    }
    if (command == L"press" && !value.empty()) {
        return Press(value);
    }
    if (command == L"resize" && argc > 3) {
        return Resize(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)),
                      static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    std::fputs("usage: saver_probe windows N|pixels [FACTOR RRGGBB...]|frames SECONDS|"
               "fading FIRST SECOND|post WHAT|box|dialog|dialog-preview FACTOR RRGGBB...|"
               "choose NAME=ENTRY...|press BUTTON|resize WIDTH HEIGHT\n",
               stderr);
    return 2;
}
