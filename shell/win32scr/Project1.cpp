// SPDX-License-Identifier: MIT
// The screensaver's entry: reads what Windows asks for and runs the screensaver on every
// monitor, the preview, or the settings.

#include "animation/Fade.h"
#include "shell/win32/ErrorBox.h"
#include "shell/win32/MessageLoop.h"
#include "shell/win32/Timer.h"
#include "shell/win32scr/Arguments.h"
#include "shell/win32scr/PreviewWindow.h"
#include "shell/win32scr/SaverScreens.h"
#include "shell/win32scr/Settings.h"
#include "shell/win32scr/SettingsDialog.h"
#include "shell/win32scr/StoredSettings.h"

#include <cstdint>
#include <exception>
#include <string>
#include <windows.h>

namespace {

// The screensaver: a window on each monitor, one timer for all of them. Ends with the first of
// them; the others go with it.
int RunSaver() {
    TSaverScreens screens(ReadStoredSettings());
    TTimer timer;
    timer.SetInterval(skeinwell::FramePeriodMs);
    timer.OnTimer = [&screens] { screens.Step(); };
    ShowCursor(FALSE);
    timer.Start();
    return RunMessageLoop(timer);
}

// The preview in `parent`, until it or its process is gone.
int RunPreview(HWND parent) {
    TPreviewWindow preview;
    preview.Create(parent, ReadStoredSettings());
    TTimer timer;
    timer.SetInterval(skeinwell::FramePeriodMs);
    timer.OnTimer = [&preview] { preview.Step(); };
    timer.Start();
    return RunMessageLoop(timer);
}

// The window a number on the command line names, or null when there is none such.
HWND WindowNamed(std::uintptr_t number) {
    const auto window = reinterpret_cast<HWND>(number);
    return number != 0 && IsWindow(window) ? window : nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR commandLine,
                    int /*show*/) {
    const std::wstring_view line = commandLine != nullptr ? commandLine : L"";
    const TSaverArguments arguments = ParseSaverArguments(line);
    try {
        switch (arguments.Mode) {
        case TSaverMode::Saver:
            return RunSaver();
        case TSaverMode::Preview:
            if (const HWND parent = WindowNamed(arguments.Window); parent != nullptr) {
                return RunPreview(parent);
            }
            return 1;
        case TSaverMode::PreviewWithoutWindow:
            return 1;
        case TSaverMode::Settings:
            return RunSettingsDialog(WindowNamed(arguments.Window));
        case TSaverMode::Password:
            return 0;
        case TSaverMode::Unknown:
            ShowUsage(line);
            return 1;
        }
    } catch (const std::exception& error) {
        // A preview has nobody to tell: it lives in another program's window.
        if (arguments.Mode != TSaverMode::Preview) {
            const std::string reason = std::string("Skeinwell cannot run: ") + error.what();
            ShowError(nullptr, reason.c_str());
        }
    }
    return 1;
}
