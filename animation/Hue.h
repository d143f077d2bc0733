// SPDX-License-Identifier: MIT
// The circle of hues at full strength, and the hue of any colour, in whole steps.
#pragma once

#include "animation/Color.h"

#include <algorithm>
#include <cstdint>

namespace skeinwell {

// The circle of hues at full saturation and brightness, in HueSteps steps: red at 0, yellow at
// 255, lime at 510, aqua at 765, blue at 1020, fuchsia at 1275, and back to red. Between two of
// those one channel rises or falls by one a step, so a hue one step on differs by one level.
inline constexpr std::int32_t HueSteps = 6 * 255;

constexpr TColor HueColor(std::int32_t hue) {
    hue = (hue % HueSteps + HueSteps) % HueSteps;
    const auto rise = static_cast<TColor>(hue % 255);
    const TColor fall = 255 - rise;
    TColor red = 0;
    TColor green = 0;
    TColor blue = 0;
    switch (hue / 255) {
    case 0:
        red = 255, green = rise;
        break;
    case 1:
        red = fall, green = 255;
        break;
    case 2:
        green = 255, blue = rise;
        break;
    case 3:
        green = fall, blue = 255;
        break;
    case 4:
        blue = 255, red = rise;
        break;
    default:
        red = 255, blue = fall;
        break;
    }
    return blue << 16 | green << 8 | red;
}

// The hue of any colour, on the same circle; greys count as red.
constexpr std::int32_t HueOf(TColor c) {
    const std::int32_t r = RedOf(c);
    const std::int32_t g = GreenOf(c);
    const std::int32_t b = BlueOf(c);
    const std::int32_t high = std::max({r, g, b});
    const std::int32_t span = high - std::min({r, g, b});
    if (span == 0) {
        return 0;
    }
    std::int32_t hue = 0;
    if (high == r) {
        hue = (g - b) * 255 / span;
    } else if (high == g) {
        hue = 510 + (b - r) * 255 / span;
    } else {
        hue = 1020 + (r - g) * 255 / span;
    }
    return (hue + HueSteps) % HueSteps;
}

static_assert(HueColor(HueOf(clLime)) == clLime && HueColor(HueOf(clYellow)) == clYellow);
static_assert(HueColor(HueOf(clPurple)) == 0x00FF00FF, "purple's hue is fuchsia's");

} // namespace skeinwell
