// SPDX-License-Identifier: MIT
#include "shell/win32/Unit1.h"

#include "animation/AnimationFrame.h"
#include "animation/Fade.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// A fixed frame (bsSingle) with a system menu, minimise and close, and no maximise.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = 0;

// Memo1: read-only, several lines, wrapped at its width (no horizontal scrolling), no scroll
// bars, the first and only stop in the tab order.
constexpr DWORD Memo1Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_MULTILINE |
                             ES_AUTOVSCROLL | ES_READONLY;

// The watch timer that keeps frames coming while Windows runs a modal loop of its own (the
// user drags the window or has its system menu open) and ours does not run.
constexpr UINT_PTR ModalLoopTimer = 1;

int Scale(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

} // namespace

TForm1::TLayout TForm1::LoadLayout(HINSTANCE instance) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_FORM1), RT_RCDATA);
    const HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const void* words = loaded != nullptr ? LockResource(loaded) : nullptr;
    TLayout layout;
    static_assert(sizeof layout == 20 * sizeof(std::int16_t));
    if (words == nullptr || SizeofResource(instance, found) != sizeof layout) {
        throw std::runtime_error("the window's stored layout is missing or damaged");
    }
    std::memcpy(&layout, words, sizeof layout);
    constexpr std::array<std::uint16_t, 3> order{ID_PAINTBOX1, ID_IMAGE1, ID_MEMO1};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (layout.Children[i].Id != order[i]) {
            throw std::runtime_error("the window's stored layout names an unknown child");
        }
    }
    return layout;
}

std::wstring TForm1::LoadText(HINSTANCE instance, UINT id) {
    // With no buffer, LoadString points into the resource itself (not 0-terminated).
    const wchar_t* text = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

TForm1::TForm1(HINSTANCE instance) : Instance(instance), Layout(LoadLayout(instance)) {
    Caption = LoadText(instance, IDS_FORM1_CAPTION);
    FontFace = LoadText(instance, IDS_FORM1_FONT_FACE);
    for (UINT line = 0; line < IDS_MEMO1_LINE_COUNT; ++line) {
        if (line > 0) {
            Memo1Text += L"\r\n";
        }
        Memo1Text += LoadText(instance, IDS_MEMO1_LINE1 + line);
    }
    if (Caption.empty() || FontFace.empty()) {
        throw std::runtime_error("the window's stored texts are missing");
    }

    Timer1.SetInterval(skeinwell::FramePeriodMs);
    // Ticks come from the message loop, or from Windows' own modal loops (see ModalLoopTimer).
    // A frame that fails would fail again 50 ms later: it is said once, and the timer stops.
    Timer1.OnTimer = [this] {
        try {
            Timer1Timer();
        } catch (const std::exception& error) {
            Timer1.Stop();
            ShowError(Handle(), error.what());
        }
    };

    // Laid out for the primary monitor first; WM_CREATE corrects that when the window lands on
    // a monitor with another DPI.
    Dpi = GetDpiForSystem();
    CreateHandle(ExStyle, Caption.c_str(), Style, WindowBounds(Dpi));
}

TForm1::~TForm1() {
    // While the children's objects are still there to see their windows go.
    if (Handle() != nullptr) {
        DestroyWindow(Handle());
    }
    if (Font != nullptr) {
        DeleteObject(Font);
    }
}

RECT TForm1::WindowBounds(UINT dpi) const {
    RECT bounds{0, 0, Scale(Layout.ClientWidth, dpi), Scale(Layout.ClientHeight, dpi)};
    AdjustWindowRectExForDpi(&bounds, Style, FALSE, ExStyle, dpi);
    OffsetRect(&bounds, Scale(Layout.Left, dpi) - bounds.left, Scale(Layout.Top, dpi) - bounds.top);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Back from the right and bottom edges first, so that a window larger than the work area
    // keeps its caption and left edge in it.
    const int dx = std::max(work.left - bounds.left, std::min(0L, work.right - bounds.right));
    const int dy = std::max(work.top - bounds.top, std::min(0L, work.bottom - bounds.bottom));
    OffsetRect(&bounds, dx, dy);
    return bounds;
}

void TForm1::PlaceChildren(UINT dpi) {
    const HFONT font = CreateFontW(-Scale(Layout.FontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                   FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, FontFace.c_str());
    if (font == nullptr) {
        throw std::runtime_error("cannot make the window's font");
    }
    SendMessageW(Memo1, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (Font != nullptr) {
        DeleteObject(Font);
    }
    Font = font;

    // In stacking order, each one above those before it (HWND_TOP), which makes Memo1 the
    // first in the tab order too.
    for (const TChild& child : Layout.Children) {
        HWND handle = nullptr;
        int width = Scale(child.Bounds.Width, dpi);
        int height = Scale(child.Bounds.Height, dpi);
        switch (child.Id) {
        case ID_PAINTBOX1:
            handle = PaintBox1.Handle();
            break;
        case ID_IMAGE1:
            // Auto-sized: the picture's size, scaled like the rest of the layout.
            handle = Image1.Handle();
            width = Scale(Image1.PictureSize().cx, dpi);
            height = Scale(Image1.PictureSize().cy, dpi);
            break;
        case ID_MEMO1:
            handle = Memo1;
            break;
        }
        SetWindowPos(handle, HWND_TOP, Scale(child.Bounds.Left, dpi), Scale(child.Bounds.Top, dpi),
                     width, height, SWP_NOACTIVATE);
    }
}

void TForm1::HandleCreate() {
    for (const TChild& child : Layout.Children) {
        switch (child.Id) {
        case ID_PAINTBOX1:
            PaintBox1.Create(Handle(), ID_PAINTBOX1);
            break;
        case ID_IMAGE1:
            Image1.Create(Handle(), ID_IMAGE1, IDB_IMAGE1);
            break;
        case ID_MEMO1:
            Memo1 = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", Memo1Text.c_str(), Memo1Style, 0, 0,
                                    0, 0, Handle(), reinterpret_cast<HMENU>(INT_PTR{ID_MEMO1}),
                                    Instance, nullptr);
            if (Memo1 == nullptr) {
                throw std::runtime_error("cannot create the text field");
            }
            break;
        }
    }
    const UINT dpi = GetDpiForWindow(Handle());
    if (dpi != Dpi) {
        Dpi = dpi;
        const RECT bounds = WindowBounds(Dpi);
        SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    PlaceChildren(Dpi);

    // Timer1 runs from creation; its first tick comes one period after this, so always after
    // FormCreate, through the message loop.
    Timer1.Start();
    FormCreate();
    Created = true;
}

void TForm1::FormCreate() {
    const SIZE size = PaintBox1.DeviceSize();
    PaintBox1.Reserve(size.cx, size.cy);
    skeinwell::InitAnimation(size.cx, size.cy);
}

void TForm1::Timer1Timer() {
    skeinwell::StepFrame(PaintBox1);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        HandleCreate();
        return 0;
    case WM_SETFOCUS:
        SetFocus(Memo1);
        return 0;
    case WM_CTLCOLORSTATIC:
        // A read-only edit asks for the face colour; the memo keeps the white of a text field.
        if (reinterpret_cast<HWND>(lParam) == Memo1) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        SetTimer(Handle(), ModalLoopTimer, USER_TIMER_MINIMUM, nullptr);
        return 0;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        KillTimer(Handle(), ModalLoopTimer);
        return 0;
    case WM_TIMER:
        if (wParam == ModalLoopTimer) {
            Timer1.Poll();
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // Moved to a monitor with another DPI: take the size Windows suggests, lay the children
        // out again, and start the animation afresh at the drawing area's new size in pixels.
        Dpi = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        PlaceChildren(Dpi);
        FormCreate();
        return 0;
    }
    case WM_DESTROY:
        KillTimer(Handle(), ModalLoopTimer);
        // Closing ends the message loop. A window that failed to be created ends nothing: its
        // reason is still to be shown, and a pending WM_QUIT would close that message box.
        if (Created) {
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
