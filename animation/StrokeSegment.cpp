// SPDX-License-Identifier: MIT
// The rasteriser's spans, filled: on a bare surface, or painted on a bitmap.
#include "animation/StrokeSegment.h"

#include "animation/SpanFill.h"

namespace skeinwell {

void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth) {
    const TSpanColor fill(color);
    ForEachStrokeSpan(surface.Width, surface.Height, x1, y1, x2, y2, penWidth,
                      [&](std::int32_t y, std::int32_t from, std::int32_t to) {
                          FillSpan24(surface.Row(y), from, to, fill);
                      });
}

// A span is all one colour, so its copy is that colour's 32-bit pixel, over and over.
void StrokeSegment(TTrailBitmap& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth) {
    const TSpanColor fill(color);
    ForEachStrokeSpan(bitmap.Width(), bitmap.Height(), x1, y1, x2, y2, penWidth,
                      [&](std::int32_t y, std::int32_t from, std::int32_t to) {
                          bitmap.PaintSpan(y, from, to, fill);
                      });
}

} // namespace skeinwell
