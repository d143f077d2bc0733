// SPDX-License-Identifier: MIT
// The colours the lines are drawn in, as the program keeps them: $00BBGGRR.
#pragma once

#include <cstdint>

namespace skeinwell {

// A colour laid out $00BBGGRR: red in the lowest byte, then green, then blue, the top byte 0.
using TColor = std::uint32_t;

constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}

// The three lines' colours.
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clYellow = 0x0000FFFF;

} // namespace skeinwell
