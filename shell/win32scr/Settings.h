// SPDX-License-Identifier: MIT
// The screensaver's message box for arguments it does not know.
#pragma once

#include <string_view>
#include <windows.h>

// Names the arguments the screensaver understands, after the `commandLine` it was given.
void ShowUsage(std::wstring_view commandLine);
