// SPDX-License-Identifier: MIT
// How fast the trails fade and how often, and how many fades take any colour to black.
#pragma once

#include <cstdint>

namespace skeinwell {

// How fast the trails fade, and how often: the two only make sense together. Every frame keeps
// FadeAlpha / 256 of each channel's distance from FadeBackground, rounded down, so a channel at
// 255 is black after 103 frames; at one frame every FramePeriodMs that is about 5 seconds.
inline constexpr std::uint8_t FadeAlpha = 250;
inline constexpr std::uint8_t FadeBackground = 0;
inline constexpr int FramePeriodMs = 50;

// How many fades take any channel to black: the fade never raises a channel, so where 255 ends
// every other value has ended too. Whatever has not been drawn on for this many frames is black.
inline constexpr int FadesToBlack = [] {
    static_assert(FadeBackground == 0, "the count is of fades down to black");
    int fades = 0;
    for (unsigned c = 255; c != 0; c = c * FadeAlpha >> 8) {
        ++fades;
    }
    return fades;
}();
static_assert(FadesToBlack == 103);

} // namespace skeinwell
