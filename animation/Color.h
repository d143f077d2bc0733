// SPDX-License-Identifier: MIT
// A colour as the program keeps it, $00BBGGRR, and its channels.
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

} // namespace skeinwell
