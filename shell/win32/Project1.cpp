// SPDX-License-Identifier: MIT
// Skeinwell's entry: the main window and the message loop, which waits on Timer1 next to the
// window's messages.

#include "shell/win32/ErrorBox.h"
#include "shell/win32/Unit1.h"

#include <commctrl.h>
#include <exception>
#include <windows.h>

namespace {

// Runs until WM_QUIT and returns its exit code. Sleeps whenever there is neither a message nor
// a due tick.
int RunMessageLoop(TForm1& form) {
    for (;;) {
        const HANDLE timer = form.Timer1.Handle();
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            form.Timer1.Poll();
        } else if (woken == WAIT_FAILED) {
            ShowError(form.Handle(), "waiting for the next frame failed");
            return 1;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

} // namespace

// The program takes no arguments: the command line is not read.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    // Themed common controls (the manifest asks for version 6).
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        TForm1 form(instance);
        ShowWindow(form.Handle(), show);
        UpdateWindow(form.Handle());
        return RunMessageLoop(form);
    } catch (const std::exception& error) {
        const std::string reason = std::string("Skeinwell cannot start: ") + error.what();
        ShowError(nullptr, reason.c_str());
        return 1;
    }
}
