// SPDX-License-Identifier: MIT
// The rasteriser on a bare surface: each row's span of the stroke, filled.
#include "animation/StrokeSegment.h"

#include "animation/PixelKernels.h"
#include "animation/SpanFill.h"

namespace skeinwell {

void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth) {
    const TSpanColor fill(color);
    ForEachStrokeSpan(Kernels().StrokeBody, surface.Width, surface.Height, x1, y1, x2, y2, penWidth,
                      [&](std::int32_t y, std::int32_t from, std::int32_t to) {
                          FillSpan24(surface.Row(y), from, to, fill);
                      });
}

} // namespace skeinwell
