// SPDX-License-Identifier: MIT
#include "animation/TrailSurface.h"

#include "animation/PixelKernels.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace skeinwell {

// Allocates the trail surface, then clears, fades or expands it one row at a time through views
// that borrow the bitmap's memory. Create checks the size before it touches Bytes or View, so a
// rejected size leaves the bitmap as it was.
void TTrailBitmap::Create(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a surface cannot be " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels");
    }
    const std::ptrdiff_t stride = RowStride(width);
    // Dividing the limit tests stride * height without overflowing; the zero check keeps a height
    // of 0 out of the divisor.
    if (height != 0 && stride > std::numeric_limits<std::ptrdiff_t>::max() / height) {
        throw std::length_error("a surface of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels is too large");
    }
    Bytes.assign(static_cast<std::size_t>(stride * height), 0);
    // Taken after assign, which may move the bytes; views handed out before another Create can
    // dangle.
    View = {Bytes.data(), width, height, stride};
}

void ClearTrail(const TPixelView& surface) {
    // Pixel bytes only: any padding up to the stride stays untouched.
    const auto rowBytes = static_cast<std::size_t>(surface.Width) * BytesPerPixel;
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        std::memset(surface.Row(y), 0, rowBytes);
    }
}

void FadeTrail(const TPixelView& surface) {
    const auto fade = FastestFadeKernel().Fade;
    const auto rowBytes = static_cast<std::size_t>(surface.Width) * BytesPerPixel;
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        fade(surface.Row(y), rowBytes);
    }
}

void CopyToBgrx32(const TConstPixelView& surface, std::uint8_t* to, std::ptrdiff_t toStride) {
    const auto expand = FastestExpandKernel().Expand;
    const auto width = static_cast<std::size_t>(surface.Width);
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        // Counts pixels, not bytes as the fade does, since source and destination pixels differ in
        // size.
        expand(surface.Row(y), to + y * toStride, width);
    }
}

} // namespace skeinwell
