// SPDX-License-Identifier: MIT
// The drawing area's one conversion of a frame: 24-bit blue, green, red to opaque RGBA.
#include "shell/web/PaintBox.h"

#include "animation/TrailSurface.h"

#include <bit>
#include <cstddef>
#include <stdexcept>

// Read as little-endian words, the 32-bit copy is 0xFFRRGGBB and RGBA is 0xFFBBGGRR.
static_assert(std::endian::native == std::endian::little);

void TPaintBox::Create(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("TPaintBox: negative size");
    }
    Rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    Width = width;
    Height = height;
}

// The core's 24-to-32-bit copy, with its vector kernels, then red and blue swapped word by
// word, a loop that compiles to vector shifts and masks.
void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    if (frame.Width() != Width || frame.Height() != Height) {
        throw std::invalid_argument("TPaintBox: the frame is not the drawing area's size");
    }
    skeinwell::CopyToBgrx32(frame.Pixels(), Pixels(), 4 * static_cast<std::ptrdiff_t>(Width));
    for (std::uint32_t& word : Rgba) {
        word = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
    }
}
