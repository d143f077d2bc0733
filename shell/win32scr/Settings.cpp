// SPDX-License-Identifier: MIT
// The screensaver's message box for arguments it does not know.
#include "shell/win32scr/Settings.h"

#include <string>

namespace {

constexpr wchar_t Caption[] = L"Skeinwell";

// Longer command lines are shown cut, so that the box stays on the screen.
constexpr std::size_t ShownLength = 200;

} // namespace

void ShowUsage(std::wstring_view commandLine) {
    std::wstring text = L"Skeinwell does not understand \u201C";
    text += commandLine.substr(0, ShownLength);
    if (commandLine.size() > ShownLength) {
        text += L"\u2026";
    }
    text += L"\u201D.\n\n"
            L"As a screensaver it understands:\n"
            L"/s\tthe screensaver, full screen\n"
            L"/p HWND\ta preview in the window HWND\n"
            L"/c, /c:HWND or nothing\tits settings\n"
            L"/a\tthe password setting, which it leaves to Windows\n\n"
            L"Each may be written with - instead of /, and in capitals.";
    MessageBoxW(nullptr, text.c_str(), Caption, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}
