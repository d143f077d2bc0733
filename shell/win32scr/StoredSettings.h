// SPDX-License-Identifier: MIT
// The screensaver's settings as Windows keeps them: DWORD values in the user's registry.
#pragma once

#include "animation/Settings.h"

// HKEY_CURRENT_USER\Software\Skeinwell\Screensaver, one DWORD value a setting, named as the
// setting is (lines, pen-width, trail, speed, colours). A setting chosen by word is stored as
// its word's place in the list, from 0: trail 0 is shortest, colours 1 is changing.
inline constexpr wchar_t StoredSettingsKey[] = L"Software\\Skeinwell\\Screensaver";

// What the registry says. A value that is missing, not a DWORD or out of range is taken as its
// setting's default, and the others still count; it never fails.
skeinwell::TSettings ReadStoredSettings();

// Stores every setting. Throws std::runtime_error with the reason when Windows refuses.
void WriteStoredSettings(const skeinwell::TSettings& settings);
