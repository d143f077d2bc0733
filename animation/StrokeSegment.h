// SPDX-License-Identifier: MIT
#pragma once

#include "animation/Color.h"
#include "animation/PixelView.h"
#include "animation/StrokeSpans.h"

#include <cstdint>

namespace skeinwell {

// Strokes a solid line penWidth pixels wide (MinPenWidth .. MaxPenWidth) in `color` from pixel
// (x1, y1) to pixel (x2, y2), copying the colour over whatever was there: the pixels
// ForEachStrokeSpan (StrokeSpans.h) names. Any coordinates are accepted; the line is clipped to
// the surface first, so the work is bounded by the pixels inside it.
void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth = PenWidth);

} // namespace skeinwell
