// SPDX-License-Identifier: MIT
// Filling a run of pixels with one colour, 24-bit and 32-bit, a few wide stores a run.
#pragma once

#include "animation/Color.h"
#include "animation/PixelView.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skeinwell {

// One colour as the bytes a run of its pixels is made of. A 24-bit run repeats every 3 bytes,
// so a store that begins k bytes into a pixel takes its bytes from Bgr[k]; a 32-bit run repeats
// every 4, and its stores all begin on a pixel.
struct TSpanColor {
    std::uint8_t Bgr[3][16];
    std::uint8_t Bgrx[16];

    explicit TSpanColor(TColor color) {
        const std::uint8_t channels[4] = {BlueOf(color), GreenOf(color), RedOf(color), 0xFF};
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < 3; ++k) {
                Bgr[k][i] = channels[(i + k) % 3];
            }
            Bgrx[i] = channels[i % 4];
        }
    }
};

// Where spans of one colour go: 24-bit rows, row y at Bits + y * Stride, and rows of a 32-bit copy
// of them at CopyBits + y * CopyStride, or no copy where CopyBits is null.
struct TSpanRows {
    std::uint8_t* Bits;
    std::ptrdiff_t Stride;
    std::uint8_t* CopyBits;
    std::ptrdiff_t CopyStride;
};

// Pixels from..to (both included, from <= to) of a 24-bit row. Stores overlap rather than loop
// over the last few bytes; none reaches past the run.
inline void FillSpan24(std::uint8_t* row, std::int32_t from, std::int32_t to,
                       const TSpanColor& color) {
    std::uint8_t* p = row + std::ptrdiff_t{from} * BytesPerPixel;
    const auto bytes = static_cast<std::size_t>(to - from + 1) * BytesPerPixel;
    // Where the last store of each width begins, bytes - width bytes in: a multiple of 3 less
    // 16, 8 or 4, so 2, 1 or 2 bytes into a pixel.
    if (bytes >= 16) {
        std::uint8_t* const last = p + bytes - 16;
        for (; p < last; p += 12) {
            std::memcpy(p, color.Bgr[0], 16);
        }
        std::memcpy(last, color.Bgr[2], 16);
    } else if (bytes >= 8) {
        std::memcpy(p, color.Bgr[0], 8);
        std::memcpy(p + bytes - 8, color.Bgr[1], 8);
    } else if (bytes >= 4) {
        std::memcpy(p, color.Bgr[0], 4);
        std::memcpy(p + bytes - 4, color.Bgr[2], 4);
    } else {
        std::memcpy(p, color.Bgr[0], 2);
        p[2] = color.Bgr[2][0];
    }
}

// Pixels from..to (both included, from <= to) of a 32-bit row.
inline void FillSpan32(std::uint8_t* row, std::int32_t from, std::int32_t to,
                       const TSpanColor& color) {
    std::uint8_t* p = row + std::ptrdiff_t{from} * 4;
    const auto bytes = static_cast<std::size_t>(to - from + 1) * 4;
    if (bytes >= 16) {
        std::uint8_t* const last = p + bytes - 16;
        for (; p < last; p += 16) {
            std::memcpy(p, color.Bgrx, 16);
        }
        std::memcpy(last, color.Bgrx, 16);
    } else if (bytes >= 8) {
        std::memcpy(p, color.Bgrx, 8);
        std::memcpy(p + bytes - 8, color.Bgrx, 8);
    } else {
        std::memcpy(p, color.Bgrx, 4);
    }
}

} // namespace skeinwell
