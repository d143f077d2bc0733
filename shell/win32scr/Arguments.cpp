// SPDX-License-Identifier: MIT
// Reads a screensaver's command line: the mode letter and the window number after it.
#include "shell/win32scr/Arguments.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The words of the command line, split at blanks, with any quotes taken out.
std::vector<std::wstring> Words(std::wstring_view line) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false, inWord = false;
    for (const wchar_t c : line) {
        if (c == L'"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsSpace(c) && !quoted) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// A window handle as Windows writes it on a command line: a decimal number, not 0.
std::optional<std::uintptr_t> WindowNumber(std::wstring_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uintptr_t value = 0;
    constexpr std::uintptr_t most = std::numeric_limits<std::uintptr_t>::max();
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uintptr_t>(c - L'0');
        if (value > (most - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value == 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

TSaverArguments ParseSaverArguments(std::wstring_view commandLine) {
    const std::vector<std::wstring> words = Words(commandLine);
    if (words.empty()) {
        return {TSaverMode::Settings, 0};
    }
    const std::wstring_view first = words[0];
    if (first.size() < 2 || (first[0] != L'/' && first[0] != L'-')) {
        return {TSaverMode::Unknown, 0};
    }
    const auto letter = static_cast<wchar_t>(first[1] | 0x20); // lower case, for the ASCII letters
    // The value: after a colon in the same word, or the next word.
    std::wstring_view value;
    std::size_t used = 1;
    if (first.size() > 2) {
        if (first[2] != L':') {
            return {TSaverMode::Unknown, 0};
        }
        value = first.substr(3);
    } else if (words.size() > 1) {
        value = words[1];
        used = 2;
    }
    const std::optional<std::uintptr_t> window = WindowNumber(value);
    // A word after the value, or a value that is no window where one may stand, is not
    // something Windows would pass.
    const bool extra = words.size() > used;
    switch (letter) {
    case L's':
        if (!value.empty()) {
            return {TSaverMode::Unknown, 0};
        }
        return {TSaverMode::Saver, 0};
    case L'p':
        if (extra) {
            return {TSaverMode::Unknown, 0};
        }
        return window ? TSaverArguments{TSaverMode::Preview, *window}
                      : TSaverArguments{TSaverMode::PreviewWithoutWindow, 0};
    case L'c':
        if (extra || (!value.empty() && !window)) {
            return {TSaverMode::Unknown, 0};
        }
        return {TSaverMode::Settings, window.value_or(0)};
    case L'a':
        if (extra || (!value.empty() && !window)) {
            return {TSaverMode::Unknown, 0};
        }
        return {TSaverMode::Password, window.value_or(0)};
    default:
        return {TSaverMode::Unknown, 0};
    }
}
