// SPDX-License-Identifier: MIT
// The screensaver's message boxes: its settings, and what it says to arguments it does not know.
#pragma once

#include <string_view>
#include <windows.h>

// Says that Skeinwell has no settings, in a message box owned by `owner` (may be null), and
// returns when the user closes it.
void ShowSettings(HWND owner);

// Names the arguments the screensaver understands, after the `commandLine` it was given.
void ShowUsage(std::wstring_view commandLine);
