// SPDX-License-Identifier: MIT
// Skeinwell's entry: the main window and the message loop, which waits on Timer1 next to the
// window's messages.

#include "shell/win32/ErrorBox.h"
#include "shell/win32/MessageLoop.h"
#include "shell/win32/Unit1.h"

#include <commctrl.h>
#include <exception>
#include <windows.h>

// The program takes no arguments: the command line is not read.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    // Themed common controls (the manifest asks for version 6).
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        TForm1 form(instance);
        form.Show(show);
        UpdateWindow(form.Handle());
        try {
            return RunMessageLoop(form.Timer1);
        } catch (const std::exception& error) {
            ShowError(form.Handle(), error.what());
            return 1;
        }
    } catch (const std::exception& error) {
        const std::string reason = std::string("Skeinwell cannot start: ") + error.what();
        ShowError(nullptr, reason.c_str());
        return 1;
    }
}
