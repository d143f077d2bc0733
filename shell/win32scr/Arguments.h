// SPDX-License-Identifier: MIT
// What Windows asks of a screensaver, read from its command line.
#pragma once

#include <cstdint>
#include <string_view>

// The ways Windows starts a screensaver:
//   /s                  run full screen;
//   /p HWND             preview inside the window HWND;
//   /c, /c:HWND, none   the settings, owned by HWND when given;
//   /a HWND             the password setting of old Windows.
// The letter takes '/' or '-' in either case, and the value comes after a space or a colon.
enum class TSaverMode {
    Saver,
    Preview,
    Settings,
    Password,
    // A preview without a usable window to draw in.
    PreviewWithoutWindow,
    // Anything that is none of the above.
    Unknown,
};

struct TSaverArguments {
    TSaverMode Mode = TSaverMode::Settings;
    // The window named after the letter, as its number; 0 when none was named.
    std::uintptr_t Window = 0;
};

// Reads the command line as wWinMain receives it: the program's name already taken off.
TSaverArguments ParseSaverArguments(std::wstring_view commandLine);
