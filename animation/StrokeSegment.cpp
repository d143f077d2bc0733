// SPDX-License-Identifier: MIT
// The rasteriser's spans, filled: on a bare surface, or painted on a bitmap.
#include "animation/StrokeSegment.h"

#include "animation/PixelKernels.h"
#include "animation/SpanFill.h"

namespace skeinwell {

void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth) {
    const TSpanColor fill(color);
    const TKernelFamily& kernels = Kernels();
    const TSpanRows to{surface.Bits, surface.Stride, nullptr, 0};
    ForEachStrokeChunk(
        kernels.StrokeBody, surface.Width, surface.Height, x1, y1, x2, y2, penWidth,
        [&](std::int32_t first, std::int32_t count, const stroke::TStrokeRows& rows) {
            kernels.FillSpans(to, first, count, rows, fill);
        });
}

// A span is all one colour, so its copy is that colour's 32-bit pixel, over and over.
void StrokeSegment(TTrailBitmap& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, std::int32_t penWidth) {
    const TSpanColor fill(color);
    ForEachStrokeChunk(
        Kernels().StrokeBody, bitmap.Width(), bitmap.Height(), x1, y1, x2, y2, penWidth,
        [&](std::int32_t first, std::int32_t count, const stroke::TStrokeRows& rows) {
            bitmap.PaintSpans(first, count, rows, fill);
        });
}

} // namespace skeinwell
