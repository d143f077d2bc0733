// SPDX-License-Identifier: MIT
// The screensaver's settings as Windows keeps them: DWORD values in the user's registry.
#include "shell/win32scr/StoredSettings.h"

#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

using skeinwell::SettingCount;
using skeinwell::SettingInfos;
using skeinwell::TSettingId;

// The value's name: the setting's, which is plain ASCII.
std::wstring ValueName(std::size_t setting) {
    const std::string_view name = SettingInfos[setting].Name;
    return {name.begin(), name.end()};
}

} // namespace

// Starts from the defaults and replaces each one whose value can be read and is accepted.
skeinwell::TSettings ReadStoredSettings() {
    skeinwell::TSettings settings;
    for (std::size_t i = 0; i < SettingCount; ++i) {
        DWORD value = 0;
        // Set afresh for each setting, since RegGetValueW takes the buffer's size from it and
        // writes the size of the data back.
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, StoredSettingsKey, ValueName(i).c_str(),
                         RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS) {
            // Refused when out of range, leaving the default.
            settings.Set(static_cast<TSettingId>(i), value);
        }
    }
    return settings;
}

// One status runs through opening the key and writing the values, so the first failure ends the
// loop and is the one reported. Values written before it stay in the registry.
void WriteStoredSettings(const skeinwell::TSettings& settings) {
    HKEY key = nullptr;
    // Opens the key or, the first time, creates it.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, StoredSettingsKey, 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    for (std::size_t i = 0; i < SettingCount && status == ERROR_SUCCESS; ++i) {
        const auto value = static_cast<DWORD>(settings.Get(static_cast<TSettingId>(i)));
        status = RegSetValueExW(key, ValueName(i).c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // The key is null when it could not be opened. It is closed before the throw below, so a
    // failed write does not leak it.
    if (key != nullptr) {
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("cannot store the settings in the registry (error " +
                                 std::to_string(status) + ")");
    }
}
