// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace skeinwell {

// How fast the trails fade, and how often: the two only make sense together. Every frame keeps
// FadeAlpha / 256 of each channel's distance from FadeBackground, rounded down, so a channel at
// 255 is black after 103 frames; at one frame every FramePeriodMs that is about 5 seconds.
inline constexpr std::uint8_t FadeAlpha = 250;
inline constexpr std::uint8_t FadeBackground = 0;
inline constexpr int FramePeriodMs = 50;

} // namespace skeinwell
