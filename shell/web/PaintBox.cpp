// SPDX-License-Identifier: MIT
// The drawing area's one conversion of a frame: 24-bit blue, green, red to opaque RGBA, in the
// tiles that changed.
#include "shell/web/PaintBox.h"

#include "animation/PixelKernels.h"
#include "animation/PixelView.h"
#include "animation/TrailBitmap.h"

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
    // At most one rectangle for every tile, however the changed ones lie.
    const std::int32_t columns = (width + skeinwell::TileWidth - 1) / skeinwell::TileWidth;
    const std::int32_t rows = (height + skeinwell::TileHeight - 1) / skeinwell::TileHeight;
    Changed.clear();
    Changed.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
}

// The changed areas, converted and listed: no gap between runs is bridged, since the tiles in
// it would be converted for nothing.
void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    if (frame.Width() != Width || frame.Height() != Height) {
        throw std::invalid_argument("TPaintBox: the frame is not the drawing area's size");
    }
    Changed.clear();
    frame.TileMap().ForEachChangedArea(0, [&](const skeinwell::TRect& area) {
        Convert(frame, area);
        Changed.push_back(area);
    });
}

// The core's 24-to-32-bit copy, with its vector kernels, then red and blue swapped word by
// word, a loop that compiles to vector shifts and masks; row by row, while the row is in cache.
void TPaintBox::Convert(const skeinwell::TTrailBitmap& frame, const skeinwell::TRect& rect) {
    const auto expand = skeinwell::Kernels().Expand;
    const auto pixels = static_cast<std::size_t>(rect.Width);
    for (std::int32_t y = rect.Y; y < rect.Y + rect.Height; ++y) {
        std::uint32_t* const to = Rgba.data() +
                                  static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                                  static_cast<std::size_t>(rect.X);
        expand(frame.Row(y) + std::ptrdiff_t{rect.X} * skeinwell::BytesPerPixel,
               reinterpret_cast<std::uint8_t*>(to), pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t word = to[i];
            to[i] = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
        }
    }
}
