// SPDX-License-Identifier: MIT
// Telling the user why something failed: a message box with the reason.
#pragma once

#include <windows.h>

// Shows an error's reason (UTF-8) in a message box owned by `owner` (which may be null).
void ShowError(HWND owner, const char* reason);
