// SPDX-License-Identifier: MIT
// A small Windows program that the tests run next to skeinwell.exe, in the same Wine session:
// it finds the main window and asks it, or the screen, what a user would see.
//   probe window             caption, sizes, styles, the children, the memo's text
//   probe pixels             what the drawing area and the logo show, checked pixel by pixel
//   probe frames SECONDS     frames counted on the screen over SECONDS, and the rate
//   probe fading FIRST SECOND  the drawing area twice, 1 s apart, into two PPM files
//   probe uncover            covers the drawing area, uncovers it, and looks at once
//   probe minimise SECONDS   minimises the window for SECONDS, restores it, and looks
//   probe menu               opens the system menu, counts frames while it is open, closes it
//   probe close HOW          asks the window to close: wm-close, system-menu, or end-session
//                            (Windows' Restart Manager asking it to make way for an installer)
//   probe maximise           asks the window to maximise, as its system menu would, and looks
// Prints what it finds as NAME=VALUE lines; exits with 0 when everything it checked held.

#include "shell/win32/tests/ProbeSupport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

constexpr int PaintBox1Id = 1;
constexpr int Image1Id = 2;
constexpr int Memo1Id = 3;

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

HWND FindForm1() {
    for (int i = 0; i < 200; ++i) {
        if (const HWND form = FindWindowW(L"TForm1", L"Skeinwell"); form != nullptr) {
            return form;
        }
        std::this_thread::sleep_for(100ms);
    }
    std::puts("FAILED: no window of class TForm1 titled Skeinwell");
    std::exit(1);
}

// A child's rectangle on the screen.
RECT ScreenRect(HWND form, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(form, id), &rect);
    return rect;
}

// A child's rectangle in the form's client area.
RECT ClientRectOf(HWND form, int id) {
    RECT rect = ScreenRect(form, id);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::uint32_t FaceColour() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
}

int Window() {
    const HWND form = FindForm1();
    wchar_t caption[256] = {};
    GetWindowTextW(form, caption, 256);
    RECT client{};
    GetClientRect(form, &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
    std::printf("caption=%s\nclient=%ldx%ld\ndpi=%u\n", Narrow(caption).c_str(), client.right,
                client.bottom, GetDpiForWindow(form));
    RECT bounds{};
    GetWindowRect(form, &bounds);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf("window=%ld,%ld,%ld,%ld\nwork_area=%ld,%ld,%ld,%ld\n", bounds.left, bounds.top,
                bounds.right, bounds.bottom, work.left, work.top, work.right, work.bottom);
    std::printf("state=%s\n", IsIconic(form)   ? "minimised"
                              : IsZoomed(form) ? "maximised"
                                               : "normal");
    std::printf("maximize_box=%d\nsizing_border=%d\nminimize_box=%d\nsystem_menu=%d\n",
                (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0,
                (style & WS_MINIMIZEBOX) != 0, (style & WS_SYSMENU) != 0);
    for (const auto& [id, name] : {std::pair{PaintBox1Id, "paintbox1"},
                                   std::pair{Image1Id, "image1"}, std::pair{Memo1Id, "memo1"}}) {
        const RECT r = ClientRectOf(form, id);
        std::printf("%s=%ld,%ld,%ldx%ld\n", name, r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    }
    // Stacking order, top first.
    std::string order;
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        order += std::to_string(GetDlgCtrlID(child));
    }
    std::printf("stacking_top_first=%s\n", order.c_str());
    const HWND firstStop = GetNextDlgTabItem(form, nullptr, FALSE);
    std::printf("first_tab_stop=%d\n", firstStop != nullptr ? GetDlgCtrlID(firstStop) : 0);

    const HWND memo = GetDlgItem(form, Memo1Id);
    wchar_t className[64] = {};
    GetClassNameW(memo, className, 64);
    const auto memoStyle = static_cast<DWORD>(GetWindowLongPtrW(memo, GWL_STYLE));
    std::printf("memo1_class=%s\nmemo1_read_only=%d\nmemo1_multi_line=%d\nmemo1_word_wrap=%d\n"
                "memo1_scroll_bars=%d\n",
                Narrow(className).c_str(), (memoStyle & ES_READONLY) != 0,
                (memoStyle & ES_MULTILINE) != 0, (memoStyle & ES_AUTOHSCROLL) == 0,
                (memoStyle & (WS_VSCROLL | WS_HSCROLL)) != 0);
    const auto length = SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(memo, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    std::size_t start = 0;
    for (int line = 1;; ++line) {
        const std::size_t end = text.find(L"\r\n", start);
        std::printf("memo1_line%d=%s\n", line, Narrow(text.substr(start, end - start)).c_str());
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 2;
    }
    // All of it visible: the top line is the first, and the last character's line ends inside
    // the memo's client area.
    RECT memoClient{};
    GetClientRect(memo, &memoClient);
    const auto lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    const auto first = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    const auto lineStart = SendMessageW(memo, EM_LINEINDEX, 1, 0);
    const auto top0 = static_cast<short>(HIWORD(SendMessageW(memo, EM_POSFROMCHAR, 0, 0)));
    const auto top1 = static_cast<short>(HIWORD(SendMessageW(memo, EM_POSFROMCHAR, lineStart, 0)));
    const auto last = static_cast<short>(HIWORD(SendMessageW(memo, EM_POSFROMCHAR, length - 1, 0)));
    const int lineHeight = top1 - top0;
    std::printf("memo1_display_lines=%ld\nmemo1_first_visible=%ld\nmemo1_line_height=%d\n"
                "memo1_text_bottom=%d\nmemo1_client_height=%ld\n",
                static_cast<long>(lines), static_cast<long>(first), lineHeight, last + lineHeight,
                memoClient.bottom);
    std::printf("memo1_all_visible=%d\n",
                first == 0 && lineHeight > 0 && last + lineHeight <= memoClient.bottom);

    // The face the system gives for the memo's font, asked for the same way.
    const HDC screen = GetDC(nullptr);
    const HFONT font =
        CreateFontW(-MulDiv(11, static_cast<int>(GetDpiForWindow(form)), 96), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    const HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    std::printf("font_face=%s\nfont_cell_height=%ld\nfont_char_height=%ld\n", Narrow(face).c_str(),
                metrics.tmHeight, metrics.tmHeight - metrics.tmInternalLeading);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return 0;
}

int Pixels() {
    const HWND form = FindForm1();
    SetForegroundWindow(form);
    std::this_thread::sleep_for(200ms);

    // The drawing area, less the row the logo covers at its left.
    TCapture frame(ScreenRect(form, PaintBox1Id));
    frame.Take();
    const RECT image = ScreenRect(form, Image1Id);
    CheckFramePixels(frame, "the drawing area", image);

    // The logo: its corners are see-through, so they show the face, and the key colour itself
    // never reaches the screen.
    TCapture logo(image);
    logo.Take();
    const std::uint32_t face = FaceColour();
    const std::uint32_t key = logo.At(0, logo.Height - 1);
    std::printf("face=#%06X\nlogo_bottom_left=#%06X\n", face, key);
    Check(logo.At(0, 0) == face && key == face && logo.At(logo.Width - 1, 0) == face &&
              logo.At(logo.Width - 1, logo.Height - 1) == face,
          "the logo's corners show the face colour");
    long magenta = 0, tile = 0;
    for (int y = 0; y < logo.Height; ++y) {
        for (int x = 0; x < logo.Width; ++x) {
            magenta += logo.At(x, y) == Rgb(255, 0, 255);
            tile += logo.At(x, y) != face;
        }
    }
    Check(magenta == 0, "no pixel of the logo's background colour is painted");
    Check(tile > logo.Width * logo.Height / 2, "the logo itself is painted");
    return Failures > 0;
}

// The drawing area twice, 1 s apart, into two files.
int Fading(const std::wstring& first, const std::wstring& second) {
    const HWND form = FindForm1();
    SetForegroundWindow(form);
    std::this_thread::sleep_for(2s);
    RECT area = ScreenRect(form, PaintBox1Id);
    area.bottom = std::min(area.bottom, ScreenRect(form, Image1Id).top);
    TCapture frame(area);
    return CaptureTwiceASecondApart(frame, first, second);
}

// Counts the changes of the drawing area's picture over `seconds`. After the first few seconds
// every frame changes it: each pixel that is not black gets darker.
int Frames(double seconds) {
    const HWND form = FindForm1();
    SetForegroundWindow(form);
    std::this_thread::sleep_for(2s);
    TCapture frame(ScreenRect(form, PaintBox1Id));
    return CheckFrameRate(frame, seconds);
}

LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

int Uncover() {
    const HWND form = FindForm1();
    SetForegroundWindow(form);
    std::this_thread::sleep_for(1s);
    // The drawing area less its last row, which the logo covers in part.
    RECT area = ScreenRect(form, PaintBox1Id);
    area.bottom = std::min(area.bottom, ScreenRect(form, Image1Id).top);
    WNDCLASSW cover{};
    cover.lpfnWndProc = CoverProc;
    cover.hInstance = GetModuleHandleW(nullptr);
    cover.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cover.lpszClassName = L"SkeinwellProbeCover";
    RegisterClassW(&cover);
    // A white window over the whole drawing area for a while.
    const HWND over =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cover.lpszClassName, L"",
                        WS_POPUP | WS_VISIBLE, area.left, area.top, area.right - area.left,
                        area.bottom - area.top, nullptr, nullptr, cover.hInstance, nullptr);
    const auto pump = [](std::chrono::milliseconds time) {
        const auto end = TClock::now() + time;
        while (TClock::now() < end) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(1ms);
        }
    };
    pump(500ms);
    TCapture frame(area);
    frame.Take();
    long white = 0;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            white += frame.At(x, y) == 0xFFFFFF;
        }
    }
    Check(white > frame.Width * frame.Height * 9 / 10, "the drawing area was covered");
    DestroyWindow(over);
    // Wine keeps a window's picture and may show it again by itself; Windows, without desktop
    // composition, asks the window to paint the uncovered part, background first. Ask the same.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Until the next frame, at most 50 ms away, the area must show the last one: never the face
    // colour, and soon not the cover either.
    const std::uint32_t face = FaceColour();
    long faceSamples = 0, samples = 0, coveredAfter = 0;
    const auto start = TClock::now();
    while (TClock::now() - start < 60ms) {
        frame.Take();
        ++samples;
        long faced = 0, whites = 0;
        for (int y = 0; y < frame.Height; ++y) {
            for (int x = 0; x < frame.Width; ++x) {
                faced += frame.At(x, y) == face;
                whites += frame.At(x, y) == 0xFFFFFF;
            }
        }
        faceSamples += faced > 0;
        coveredAfter += TClock::now() - start > 20ms && whites > frame.Width * frame.Height / 10;
    }
    std::printf("samples=%ld\nsamples_with_face=%ld\nsamples_still_covered_after_20ms=%ld\n",
                samples, faceSamples, coveredAfter);
    Check(faceSamples == 0, "uncovered, the drawing area never shows the face colour");
    Check(coveredAfter == 0, "uncovered, the drawing area is repainted at once");
    return Failures > 0;
}

int Minimise(double seconds) {
    const HWND form = FindForm1();
    SetForegroundWindow(form);
    std::this_thread::sleep_for(2s);
    const RECT area = ScreenRect(form, PaintBox1Id);
    TCapture frame(area);
    frame.Take();
    const std::vector<std::uint32_t> before = frame.Copy();
    ShowWindowAsync(form, SW_MINIMIZE);
    std::this_thread::sleep_for(500ms);
    Check(IsIconic(form) != FALSE, "the window is minimised");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - 0.5));
    ShowWindowAsync(form, SW_RESTORE);
    for (int i = 0; i < 200 && IsIconic(form); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);
    Check(IsIconic(form) == FALSE, "the window is restored");
    frame.Take();
    // Had the animation stood still, the lines from before would still be bright; a hundred
    // frames on, only what was drawn since is.
    long bright = 0, stillBright = 0;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            const std::uint32_t was =
                before[static_cast<std::size_t>(y * frame.Width + x)] & 0xFFFFFF;
            if (was == Rgb(0, 255, 0) || was == Rgb(255, 255, 0)) {
                ++bright;
                stillBright += (frame.At(x, y) >> 8 & 0xFF) >= 200;
            }
        }
    }
    std::printf("bright_before=%ld\nstill_bright_after=%ld\n", bright, stillBright);
    Check(bright > 0 && stillBright * 2 < bright, "the animation ran on while minimised");
    const long changes = CountChanges(frame, 1s);
    std::printf("frames_in_the_second_after=%ld\n", changes);
    Check(changes >= 14, "restored, it animates at full rate");
    return Failures > 0;
}

// Where the menus that `thread` shows are on the screen: the union of their windows.
RECT MenusShownBy(DWORD thread) {
    struct TSearch {
        DWORD Thread;
        RECT Union;
    } search{thread, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<TSearch*>(data);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            RECT rect;
            if (std::wcscmp(name, L"#32768") == 0 && IsWindowVisible(window) &&
                GetWindowThreadProcessId(window, nullptr) == found.Thread &&
                GetWindowRect(window, &rect)) {
                UnionRect(&found.Union, &found.Union, &rect);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Union;
}

// While the system menu is open, Windows runs a modal loop of its own instead of the program's;
// the frames must keep coming all the same. They are counted over the whole drawing area but the
// menu: in the first seconds the lines may keep to a part of it, anywhere.
int Menu() {
    const HWND form = FindForm1();
    const DWORD thread = GetWindowThreadProcessId(form, nullptr);
    SetForegroundWindow(form);
    std::this_thread::sleep_for(2s);
    const RECT area = ScreenRect(form, PaintBox1Id);
    TCapture frame(area);
    PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    std::this_thread::sleep_for(500ms);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(thread, &gui);
    Check((gui.flags & GUI_INMENUMODE) != 0, "the system menu is open");
    const RECT menu = MenusShownBy(thread);
    std::printf("menu=%ld,%ld,%ld,%ld\n", menu.left, menu.top, menu.right, menu.bottom);
    Check(IsRectEmpty(&menu) == FALSE, "the system menu is shown");
    // What the menu shows is not a frame.
    frame.Hide(menu);
    const long during = CountChanges(frame, 2s);
    std::printf("frames_in_2s_with_the_menu_open=%ld\n", during);
    Check(during >= 28, "the animation runs on while the system menu is open");
    PostMessageW(form, WM_CANCELMODE, 0, 0);
    std::this_thread::sleep_for(300ms);
    GetGUIThreadInfo(thread, &gui);
    Check((gui.flags & GUI_INMENUMODE) == 0, "the system menu is closed");
    frame.Hide({});
    const long after = CountChanges(frame, 1s);
    std::printf("frames_in_the_second_after=%ld\n", after);
    Check(after >= 14, "then it animates as before");
    return Failures > 0;
}

int Maximise() {
    const HWND form = FindForm1();
    SendMessageW(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return Window();
}

int Close(const std::wstring& how) {
    const HWND form = FindForm1();
    if (how == L"wm-close") {
        PostMessageW(form, WM_CLOSE, 0, 0);
    } else if (how == L"system-menu") {
        PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (how == L"end-session") {
        // What the Restart Manager sends: may the program close, then that it is to.
        const LRESULT agreed = SendMessageW(form, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
        std::printf("query_end_session=%lld\n", static_cast<long long>(agreed));
        SendMessageW(form, WM_ENDSESSION, agreed != FALSE, ENDSESSION_CLOSEAPP);
        return agreed != FALSE ? 0 : 1;
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    const double seconds = argc > 2 ? std::wcstod(argv[2], nullptr) : 0;
    if (command == L"window") {
        return Window();
    }
    if (command == L"pixels") {
        return Pixels();
    }
    if (command == L"frames" && seconds > 0) {
        return Frames(seconds);
    }
    if (command == L"fading" && argc > 3) {
        return Fading(argv[2], argv[3]);
    }
    if (command == L"uncover") {
        return Uncover();
    }
    if (command == L"minimise" && seconds > 0) {
        return Minimise(seconds);
    }
    if (command == L"menu") {
        return Menu();
    }
    if (command == L"maximise") {
        return Maximise();
    }
    if (command == L"close" && argc > 2) {
        return Close(argv[2]);
    }
    std::fputs("usage: probe window|pixels|frames SECONDS|fading FIRST SECOND|uncover|minimise "
               "SECONDS|menu|close "
               "HOW|maximise\n",
               stderr);
    return 2;
}
