// SPDX-License-Identifier: MIT
// Reading a pixel's colour back out of a surface, for checks.
#pragma once

#include "animation/Color.h"
#include "animation/PixelView.h"

#include <cstdint>

namespace skeinwell::oracles {

// The TColor ($00BBGGRR) of the pixel whose blue, green, red bytes start at p.
inline TColor ColorOf(const std::uint8_t* p) {
    return TColor{p[0]} << 16 | TColor{p[1]} << 8 | TColor{p[2]};
}

// The colour of pixel (x, y) of a surface.
inline TColor PixelAt(const TConstPixelView& surface, std::int32_t x, std::int32_t y) {
    return ColorOf(surface.Row(y) + std::ptrdiff_t{x} * BytesPerPixel);
}

} // namespace skeinwell::oracles
