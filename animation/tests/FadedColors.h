// SPDX-License-Identifier: MIT
#pragma once

#include "animation/TrailSurface.h"

#include <vector>

namespace skeinwell::testing {

// What one fade does to a colour, written out independently of the code under test:
// each channel becomes floor(channel * 250 / 256).
constexpr TColor FadedOnce(TColor c) {
    const auto fade = [](TColor channel) { return channel * 250 / 256; };
    return fade(BlueOf(c)) << 16 | fade(GreenOf(c)) << 8 | fade(RedOf(c));
}

// A colour and everything it fades to, down to but without black.
inline std::vector<TColor> FadeSequence(TColor c) {
    std::vector<TColor> sequence;
    for (; c != 0; c = FadedOnce(c)) {
        sequence.push_back(c);
    }
    return sequence;
}

} // namespace skeinwell::testing
