// SPDX-License-Identifier: MIT
// TForm1, the main window: its components, their creation from the stored layout, and its events.
#include "shell/win32/Unit1.h"

#include "animation/Fade.h"
#include "animation/SeededAnimation.h"
#include "shell/win32/ErrorBox.h"
#include "shell/win32/FormFont.h"
#include "shell/win32/Resource.h"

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

} // namespace

const std::array<TForm1::TChildMaker, 3> TForm1::ChildMakers{{
    {ID_PAINTBOX1, &TForm1::CreatePaintBox1},
    {ID_IMAGE1, &TForm1::CreateImage1},
    {ID_MEMO1, &TForm1::CreateMemo1},
}};

TForm1::TForm1(HINSTANCE instance)
    : Instance(instance), Layout(LoadStoredLayout(instance)), Texts(LoadStoredTexts(instance)) {
    for (std::size_t i = 0; i < ChildMakers.size(); ++i) {
        if (Layout.Children[i].Id != ChildMakers[i].Id) {
            throw std::runtime_error("the window's stored layout names an unknown child");
        }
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
    CreateHandle(ExStyle, Texts.Caption.c_str(), Style, FormBounds(Layout, Style, ExStyle, Dpi));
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

void TForm1::Show(int command) {
    if (command == SW_SHOWDEFAULT) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        command =
            (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
    }
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        break;
    case SW_FORCEMINIMIZE:
        command = SW_MINIMIZE;
        break;
    default: // SW_SHOWMAXIMIZED, and SW_HIDE, which would leave no window to close
        command = SW_SHOWNORMAL;
        break;
    }
    ShowWindow(Handle(), command);
    // The first ShowWindow of a program may take the show command from how it was started
    // instead of ours; a window maximised by that goes back to its own size.
    if (IsZoomed(Handle())) {
        ShowWindow(Handle(), SW_RESTORE);
    }
}

HWND TForm1::CreatePaintBox1(TBounds& /*bounds*/) {
    PaintBox1.Create(Handle(), ID_PAINTBOX1);
    return PaintBox1.Handle();
}

HWND TForm1::CreateImage1(TBounds& bounds) {
    Image1.Create(Handle(), ID_IMAGE1, IDB_IMAGE1);
    // Auto-sized: the picture's size, scaled like the rest of the layout.
    bounds.Width = static_cast<std::int16_t>(Image1.PictureSize().cx);
    bounds.Height = static_cast<std::int16_t>(Image1.PictureSize().cy);
    return Image1.Handle();
}

HWND TForm1::CreateMemo1(TBounds& /*bounds*/) {
    Memo1 =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", Texts.Memo1Text.c_str(), Memo1Style, 0, 0, 0, 0,
                        Handle(), reinterpret_cast<HMENU>(INT_PTR{ID_MEMO1}), Instance, nullptr);
    if (Memo1 == nullptr) {
        throw std::runtime_error("cannot create the text field");
    }
    return Memo1;
}

void TForm1::ApplyDpi(UINT dpi) {
    const HFONT font = CreateFormFont(Texts.FontFace, Layout.FontPixels, dpi);
    SendMessageW(Memo1, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (Font != nullptr) {
        DeleteObject(Font);
    }
    Font = font;
    PlaceChildren(Children, dpi);
}

void TForm1::HandleCreate() {
    for (std::size_t i = 0; i < ChildMakers.size(); ++i) {
        TPlacedChild& child = Children[i];
        child.Bounds = Layout.Children[i].Bounds;
        child.Handle = (this->*ChildMakers[i].Create)(child.Bounds);
    }
    const UINT dpi = GetDpiForWindow(Handle());
    if (dpi != Dpi) {
        Dpi = dpi;
        const RECT bounds = FormBounds(Layout, Style, ExStyle, Dpi);
        SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ApplyDpi(Dpi);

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
    case WM_SYSCOMMAND:
        // Of fixed size, it never maximises, however asked (the window manager, a shortcut).
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
            return 0;
        }
        break;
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
        ApplyDpi(Dpi);
        FormCreate();
        return 0;
    }
    case WM_ENDSESSION:
        // The session ends, or an installer's Restart Manager (ENDSESSION_CLOSEAPP) wants the
        // file back: close as for a click on the close button, with status 0. It has nothing
        // to save, so WM_QUERYENDSESSION is left to agree.
        if (wParam != FALSE) {
            DestroyWindow(Handle());
        }
        return 0;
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
