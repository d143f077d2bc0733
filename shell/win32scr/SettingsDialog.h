// SPDX-License-Identifier: MIT
// The screensaver's settings dialog: a list for each setting, a preview that follows them, OK,
// Cancel and Defaults.
#pragma once

#include <windows.h>

// Shows the settings dialog with the stored settings, owned by `owner` (may be null), and
// returns the exit status once it is closed: 0. OK stores what the lists show; Cancel, Escape
// and the close button leave the stored settings as they were. Throws std::runtime_error when
// the dialog cannot be shown or the settings cannot be stored.
int RunSettingsDialog(HWND owner);
