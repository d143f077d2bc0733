// SPDX-License-Identifier: MIT
// Telling the user why something failed: a message box with the reason.
#include "shell/win32/ErrorBox.h"

#include <string>

namespace {

std::wstring Widen(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 1) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

} // namespace

void ShowError(HWND owner, const char* reason) {
    MessageBoxW(owner, Widen(reason).c_str(), L"Skeinwell",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
