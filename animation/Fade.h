// SPDX-License-Identifier: MIT
// How the trails fade: the factor, the background, the frame period, and how long a fade lasts.
#pragma once

#include <cstdint>

namespace skeinwell {

// How fast the trails fade, and how often: the two only make sense together. Every frame keeps
// alpha / 256 of each channel's distance from FadeBackground, rounded down; at the design's
// FadeAlpha a channel at 255 is black after 103 frames, at one frame every FramePeriodMs about
// 5 seconds.
inline constexpr std::uint8_t FadeAlpha = 250;
inline constexpr std::uint8_t FadeBackground = 0;
inline constexpr int FramePeriodMs = 50;

// How many fades by `alpha` take any channel to black: the fade never raises a channel, so
// where 255 ends every other value has ended too. Whatever has not been drawn on for this many
// frames is black. From 1 (alpha 0) to 255 (alpha 255, one step down a fade).
constexpr int FadesToBlackFor(std::uint8_t alpha) {
    static_assert(FadeBackground == 0, "the count is of fades down to black");
    int fades = 0;
    for (unsigned c = 255; c != 0; c = c * alpha >> 8) {
        ++fades;
    }
    return fades;
}

inline constexpr int FadesToBlack = FadesToBlackFor(FadeAlpha);
static_assert(FadesToBlack == 103);
static_assert(FadesToBlackFor(0) == 1 && FadesToBlackFor(255) == 255);

} // namespace skeinwell
