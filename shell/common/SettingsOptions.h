// SPDX-License-Identifier: MIT
// The settings as the Linux screensaver programs take them on their command lines: --lines N,
// --pen-width N, --trail WORD, --speed N, --colours WORD, read and listed the same in each.
#pragma once

#include "animation/Settings.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace skeinwell {

// The settings a program's arguments choose, read one option at a time among its own options.
class TSettingsOptions {
  public:
    // When arguments[at] is a setting's option (--pen-width, or -pen-width as other screensaver
    // programs spell theirs), reads its value from the argument after it, moves `at` onto that
    // value and returns true; otherwise returns false and reads nothing. Throws TFailure, with
    // the line to show, for a value ParseSetting refuses, a missing value, or a setting given
    // twice.
    bool Take(std::span<const std::string_view> arguments, std::size_t& at);

    // Those given, and the defaults for the rest.
    const TSettings& Settings() const { return Chosen; }

  private:
    TSettings Chosen;
    std::array<bool, SettingCount> Given{};
};

// What --help prints below a program's usage line: a line for each option with its values,
// "    [--lines 1..12]", "    [--trail shortest|short|normal|long|longest]", then one with the
// defaults, "The settings' defaults: --lines 3 ...". Each line starts with a line break.
std::string SettingsOptionsHelp();

// What --help does: `usage` (the program's own "usage: ..." line) and SettingsOptionsHelp on
// stdout. Throws TFailure when they cannot be written.
void PrintUsage(std::string_view usage);

} // namespace skeinwell
