// SPDX-License-Identifier: MIT
#include "animation/SpanFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace skeinwell {
namespace {

// Every run length up to a few of the widest stores, at each place in a row: the run holds the
// colour in blue, green, red (and 255) order, and not one byte beside it changes.
TEST(SpanFill, WritesExactlyTheRunInBothLayouts) {
    constexpr std::int32_t Width = 48;
    constexpr std::uint8_t Untouched = 0x5A;
    const TColor color = 0x00C08040; // red 0x40, green 0x80, blue 0xC0: every byte distinct
    const TSpanColor fill(color);
    const std::uint8_t bgrx[4] = {0xC0, 0x80, 0x40, 0xFF};
    for (std::int32_t from = 0; from < Width; ++from) {
        for (std::int32_t to = from; to < Width; ++to) {
            SCOPED_TRACE("pixels " + std::to_string(from) + ".." + std::to_string(to));
            std::vector<std::uint8_t> row24(3 * Width, Untouched);
            std::vector<std::uint8_t> row32(4 * Width, Untouched);
            FillSpan24(row24.data(), from, to, fill);
            FillSpan32(row32.data(), from, to, fill);
            for (std::int32_t x = 0; x < Width; ++x) {
                const bool inside = from <= x && x <= to;
                for (int k = 0; k < 4; ++k) {
                    const std::uint8_t expected = inside ? bgrx[k] : Untouched;
                    if (k < 3) {
                        ASSERT_EQ(row24[3 * x + k], expected) << "24-bit pixel " << x;
                    }
                    ASSERT_EQ(row32[4 * x + k], expected) << "32-bit pixel " << x;
                }
            }
        }
    }
}

} // namespace
} // namespace skeinwell
