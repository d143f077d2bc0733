// SPDX-License-Identifier: MIT
// Strokes of one line: on a bare surface, or on a trail bitmap with its tiles and its copy.
#pragma once

#include "animation/Color.h"
#include "animation/PixelView.h"
#include "animation/StrokeSpans.h"
#include "animation/TrailBitmap.h"

#include <cstdint>

namespace skeinwell {

// Strokes a solid line penWidth pixels wide (MinPenWidth .. MaxPenWidth) in `color` from pixel
// (x1, y1) to pixel (x2, y2), copying the colour over whatever was there: the pixels
// ForEachStrokeSpan (StrokeSpans.h) names. Any coordinates are accepted; the line is clipped to
// the surface first, so the work is bounded by the pixels inside it.
void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth = PenWidth);

// The same stroke on a bitmap, marking the tiles it paints, and writing the pixels it paints to
// the copy the frame's fade wrote, if any.
void StrokeSegment(TTrailBitmap& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth = PenWidth);

} // namespace skeinwell
