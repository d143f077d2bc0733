// SPDX-License-Identifier: MIT
// Which window to draw on: XSCREENSAVER_WINDOW, --window-id ID or --root, in that order; and
// the settings the options choose.
#pragma once

#include "animation/Settings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace skeinwell::x11saver {

inline constexpr std::string_view Usage = "usage: skeinwell [--root | --window-id ID]";

struct TTarget {
    enum class TKind { Root, Window, Help };
    TKind Kind = TKind::Root;
    std::uint32_t Window = 0; // for TKind::Window
    // From --lines N, --pen-width N, --trail WORD, --speed N, --colours WORD; the defaults for
    // those not given.
    TSettings Settings;
};

// A window id as screensavers write it: hexadecimal after "0x", otherwise decimal, with
// blanks around it allowed. Empty unless it is a whole number from 1 to 2^32 - 1.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// The arguments after the program's name, and XSCREENSAVER_WINDOW (null when unset). The
// screensavers set XSCREENSAVER_WINDOW to the window they made for us while their program lists
// still say --root, so it wins over both. Single-dash spellings (-root, -window-id) are
// accepted, as other screensaver programs accept them. Throws TFailure, with the line to show,
// for an argument it cannot use, a setting's option among them (see TSettingsOptions::Take).
TTarget ChooseTarget(std::span<const std::string_view> arguments, const char* screensaverWindow);

} // namespace skeinwell::x11saver
