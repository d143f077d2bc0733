// SPDX-License-Identifier: MIT
// A view of 24-bit pixel memory: rows of blue, green, red, and their stride.
#pragma once

#include "animation/CacheLineMemory.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace skeinwell {

inline constexpr int BytesPerPixel = 3;

// Bytes in one row of a 24-bit surface: 3 a pixel, rounded up to whole cache lines.
constexpr std::ptrdiff_t RowStride(std::int32_t width) {
    return CacheLineStride(width, BytesPerPixel);
}

// A window onto 24-bit pixel memory: rows top to bottom, pixels blue, green, red. The
// Stride - 3 * Width bytes after each row are alignment and are never read or written.
// TPixelView may change the pixels; TConstPixelView only reads them, and every TPixelView
// converts to one.
template <typename TByte>
struct TBasicPixelView {
    TByte* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::ptrdiff_t Stride = 0;

    TByte* Row(std::int32_t y) const { return Bits + y * Stride; }

    operator TBasicPixelView<const TByte>() const requires(!std::is_const_v<TByte>) {
        return {Bits, Width, Height, Stride};
    }
};

using TPixelView = TBasicPixelView<std::uint8_t>;
using TConstPixelView = TBasicPixelView<const std::uint8_t>;

} // namespace skeinwell
