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

// Told of every run of pixels a stroke paints, right after it is painted, so that whoever keeps
// track of the surface can follow.
class TSpanListener {
  public:
    // Pixels from..to (both included) of row y now hold the stroke's colour.
    virtual void SpanPainted(std::int32_t y, std::int32_t from, std::int32_t to) = 0;

  protected:
    ~TSpanListener() = default;
};

// The same stroke, telling `listener` of each row's span.
void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, TSpanListener& listener);

} // namespace skeinwell
