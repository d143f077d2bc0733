// SPDX-License-Identifier: MIT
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

// The colours of a screensaver's further lines, 4 to 12: with the three, twelve hues some 30
// degrees apart, each line's far from the lines just before it.
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clDodgerBlue = 0x00FF901E;
inline constexpr TColor clOrange = 0x00008CFF;
inline constexpr TColor clBlueViolet = 0x00E22B8A;
inline constexpr TColor clHotPink = 0x00B469FF;
inline constexpr TColor clSpringGreen = 0x007FFF00;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clChartreuse = 0x0000FF7F;

} // namespace skeinwell
