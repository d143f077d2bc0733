// SPDX-License-Identifier: MIT
// TWindow<T>: the base of our window classes. It registers a class's window class once, hooks
// each new window up to its object, unhooks it when the window goes, and hands every message to
// the object's HandleMessage, so that a class writes only its own messages.
#pragma once

#include "shell/win32/ErrorBox.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <windows.h>

// What a window class registers with Windows. Every one has the arrow cursor.
struct TWindowClass {
    const wchar_t* Name;
    // What to call its windows in a reason for failing, e.g. "the drawing area".
    const char* Description;
    UINT Style = 0; // CS_*
    // A system colour (COLOR_*) to erase with, or -1 for none: the window paints all of itself.
    int Background = COLOR_BTNFACE;
    // An icon resource of this module, for the caption and the task bar, or 0 for none.
    int Icon = 0;
};

// Registers `windowClass` with `windowProc` in this module, unless it is registered already.
// Throws std::runtime_error when Windows refuses.
void RegisterWindowClass(const TWindowClass& windowClass, WNDPROC windowProc);
// The module this code is linked into: the .exe (or .scr) that holds its resources.
HINSTANCE ThisModule();

// T derives from TWindow<T> and declares, where TWindow<T> can see them (public, or private
// with `friend TWindow<T>;`):
//   static constexpr TWindowClass WindowClass{...};
//   LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
// HandleMessage gets every message from WM_NCCREATE to WM_NCDESTROY, Handle() already set, and
// passes on what it does not handle to DefWindowProcW(Handle(), ...). An exception from it never
// reaches Windows: at WM_NCCREATE or WM_CREATE it fails the creation, and CreateHandle throws it
// on; at any later message it goes to T::ReportError(reason), by default a message box.
template <typename T>
class TWindow {
  public:
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Null before CreateHandle and from WM_NCDESTROY on.
    HWND Handle() const { return Window; }

  protected:
    TWindow() = default;
    // A window still there is destroyed, unhooked first: the object it would call is going.
    ~TWindow() {
        if (Window != nullptr) {
            SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
            DestroyWindow(Window);
        }
    }

    // Registers T's window class when it is not yet, and creates the window with this object
    // behind it. `parent` may be another process's window (a child window in it); `id` is a
    // child's number, 0 for a top-level window. Throws std::runtime_error with the reason.
    void CreateHandle(DWORD exStyle, const wchar_t* caption, DWORD style, const RECT& bounds,
                      HWND parent = nullptr, int id = 0) {
        if (Window != nullptr) {
            throw std::logic_error("a window object holds one window at a time");
        }
        RegisterWindowClass(T::WindowClass, WindowProc);
        CreateError.clear();
        const HWND window =
            CreateWindowExW(exStyle, T::WindowClass.Name, caption, style, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), this);
        if (window == nullptr || !CreateError.empty()) {
            throw std::runtime_error(
                !CreateError.empty() ? CreateError
                                     : std::string("cannot create ") + T::WindowClass.Description +
                                           " (error " + std::to_string(GetLastError()) + ")");
        }
    }

    // What an exception from a message after creation comes to, unless T declares its own.
    void ReportError(const char* reason) { ShowError(GetAncestor(Window, GA_ROOT), reason); }

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        TWindow* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            self->Window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        auto* derived = static_cast<T*>(self);
        LRESULT result = 0;
        try {
            result = derived->HandleMessage(message, wParam, lParam);
        } catch (...) {
            result = self->Fail(message, std::current_exception());
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->Window = nullptr;
        }
        return result;
    }

    // Keeps the reason of a failed creation for CreateHandle, or reports it.
    LRESULT Fail(UINT message, const std::exception_ptr& error) {
        std::string reason = "an unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& known) {
            reason = known.what();
        } catch (...) {
        }
        if (message == WM_NCCREATE || message == WM_CREATE) {
            CreateError = reason;
            return message == WM_CREATE ? -1 : FALSE;
        }
        static_cast<T*>(this)->ReportError(reason.c_str());
        return 0;
    }

    HWND Window = nullptr;
    std::string CreateError; // why WM_NCCREATE or WM_CREATE failed
};
