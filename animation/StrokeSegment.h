// SPDX-License-Identifier: MIT
#pragma once

#include "animation/Color.h"
#include "animation/PixelView.h"

#include <cstdint>

namespace skeinwell {

// Width of every stroke, in pixels across the line.
inline constexpr std::int32_t PenWidth = 3;

// Strokes a solid PenWidth-wide line in `color` from pixel (x1, y1) to pixel (x2, y2), copying
// the colour over whatever was there. A pixel is covered when its centre lies within
// PenWidth / 2 of the segment between the two end pixels' centres, so the ends are round
// (which, at this width, makes each end a 3 x 3 block). Any coordinates are accepted; the line
// is clipped to the surface first, so the work is bounded by the pixels inside it.
void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color);

} // namespace skeinwell
