// SPDX-License-Identifier: MIT
#include "animation/TrailBitmap.h"

#include "animation/CacheLineMemory.h"
#include "animation/StrokeSegment.h"
#include "animation/oracles/GuardedSurface.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <utility>

namespace skeinwell {
namespace {

using oracles::PixelAt;
using oracles::TGuardedSurface;

// Only a writable bitmap can be faded, cleared or drawn on; a read-only one can still be copied.
template <typename TBitmap>
concept CanDrawOn = requires(TBitmap bitmap) {
    // A requires-expression is only checked for whether it compiles, so none of these calls ever
    // runs; one ill-formed call makes the concept false.
    FadeTrail(bitmap.Pixels());
    ClearTrail(bitmap.Pixels());
    StrokeSegment(bitmap.Pixels(), 0, 0, 1, 1, TColor{});
};
template <typename TBitmap>
concept CanCopy = requires(TBitmap bitmap, std::uint8_t* to) {
    CopyToBgrx32(bitmap.Pixels(), to, 4);
};
// The argument is a reference type so that constness carries into the call to Pixels(): the same
// class must pass both concepts when mutable and only the copying one when const.
static_assert(CanDrawOn<TTrailBitmap&> && CanCopy<TTrailBitmap&>);
static_assert(!CanDrawOn<const TTrailBitmap&> && CanCopy<const TTrailBitmap&>);

// The standard fixes the output of mt19937 for a given seed, so a failing case repeats exactly.
// Only the Width * BytesPerPixel pixel bytes of a row are written, which leaves whatever lies
// after them for the guard checks.
void FillWithNoise(const TPixelView& surface, std::uint32_t seed) {
    std::mt19937 engine(seed);
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        for (std::int32_t i = 0; i < surface.Width * BytesPerPixel; ++i) {
            surface.Row(y)[i] = static_cast<std::uint8_t>(engine());
        }
    }
}

// Every row starts on a cache line, with no more than a line's worth of alignment after it.
TEST(TrailBitmap, CreatesBlackAlignedRows) {
    // Widths 21 and 22 sit on either side of a cache line: 63 pixel bytes fit a stride of 64,
    // while 66 need 128.
    for (std::int32_t width : {1, 2, 3, 4, 21, 22, 601, 1920}) {
        TTrailBitmap bitmap;
        bitmap.Create(width, 3);
        EXPECT_EQ(bitmap.Stride() % 64, 0) << width;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap.Row(0)) % 64, 0u) << width;
        EXPECT_GE(bitmap.Stride(), 3 * width);
        // The strict bound rules out a spare line when the pixels already fill whole ones: 1920
        // pixels take 5760 bytes, exactly 90 lines, so the stride must be 5760.
        EXPECT_LT(bitmap.Stride(), 3 * width + 64);
        EXPECT_EQ(bitmap.Row(2) - bitmap.Row(0), 2 * bitmap.Stride());
        // The range runs straight through rows 0 and 1 into row 2, so the alignment bytes between
        // the rows must be zero as well.
        EXPECT_TRUE(std::all_of(bitmap.Row(0), bitmap.Row(2) + 3 * width,
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// What a program that chooses its 32-bit copy's layout takes: rows of whole cache lines, in
// memory that starts on one.
TEST(TrailBitmap, OffersCacheLineRowsForACopy) {
    // At four bytes a pixel, 16 pixels fill one line exactly and 17 need 68 bytes, hence 128; 601
    // pixels need 2404, which rounds up to 38 lines, or 2432.
    const std::pair<std::int32_t, std::ptrdiff_t> strides[] = {
        {0, 0}, {1, 64}, {16, 64}, {17, 128}, {601, 2432}, {1920, 7680}};
    for (auto [width, stride] : strides) {
        EXPECT_EQ(Bgrx32Stride(width), stride) << width;
    }
    for (std::size_t bytes : {1u, 63u, 4096u}) {
        const TCacheLineBytes memory(bytes, 0x5A);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.Data()) % 64, 0u) << bytes;
        // The size must be the count asked for, not one rounded up to whole lines. It is asserted
        // because the next check reads that many bytes.
        ASSERT_EQ(memory.Size(), bytes);
        EXPECT_TRUE(std::all_of(memory.Data(), memory.Data() + bytes, [](std::uint8_t b) {
            return b == 0x5A;
        })) << bytes;
    }
}

TEST(TrailBitmap, RejectsSizesItCannotHold) {
    constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
    TTrailBitmap bitmap;
    EXPECT_THROW(bitmap.Create(-1, 10), std::invalid_argument);
    EXPECT_THROW(bitmap.Create(IntMax, IntMax), std::length_error);
}

TEST(FadeTrail, FullGreenIsBlackAfter103Fades) {
    TTrailBitmap bitmap;
    bitmap.Create(7, 5);
    // Both ends are the same point, so a segment of zero length must still light its pixel.
    StrokeSegment(bitmap.Pixels(), 3, 2, 3, 2, 0x0000FF00);
    FadeTrail(bitmap.Pixels());
    EXPECT_EQ(PixelAt(bitmap.Pixels(), 3, 2), 0x0000F900u);
    // The count starts at 2 because one fade has already run. Green goes from 255 to 249 in that
    // first fade, yet a steady loss of 6 would reach black after 43, so the loss has to shrink as
    // the pixel darkens.
    for (int fade = 2; fade <= 102; ++fade) {
        FadeTrail(bitmap.Pixels());
    }
    EXPECT_EQ(PixelAt(bitmap.Pixels(), 3, 2), 0x00000100u) << "still lit after 102 fades";
    FadeTrail(bitmap.Pixels());
    // The whole bitmap is checked, so anything else the stroke lit must be black by now too.
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
            EXPECT_EQ(PixelAt(bitmap.Pixels(), x, y), 0u) << x << ", " << y;
        }
    }
}

TEST(FadeTrail, LeavesAlignmentBytesAlone) {
    // None of these widths gives a row of whole 64-byte blocks: 22 pixels are 66 bytes and 601 are
    // 1803, so a fade working in wide steps has a tail to handle in every case.
    for (std::int32_t width : {1, 2, 3, 4, 5, 11, 22, 601}) {
        TGuardedSurface surface(width, 6);
        FillWithNoise(surface.View, 7);
        for (int fade = 0; fade < 3; ++fade) {
            FadeTrail(surface.View);
        }
        EXPECT_EQ(surface.DamagedCanary(), "") << "width " << width;
    }
}

TEST(ClearTrail, BlacksOutPixelsOnly) {
    TGuardedSurface surface(5, 4);
    FillWithNoise(surface.View, 5);
    ClearTrail(surface.View);
    // Black must stay black under a fade; a channel that wrapped below zero would show up as a lit
    // pixel.
    FadeTrail(surface.View);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelAt(surface.View, x, y), 0u);
        }
    }
    EXPECT_EQ(surface.DamagedCanary(), "");
}

// Rows of the output are wider than the surface; the bytes beyond each row's pixels must stay.
TEST(CopyToBgrx32, WidensEveryRowIntoItsOwnRow) {
    for (std::int32_t width : {1, 2, 5, 11, 33, 601}) {
        const std::int32_t height = 4;
        TGuardedSurface surface(width, height);
        FillWithNoise(surface.View, std::uint32_t(width));
        // Eight spare bytes a row give strides such as 12 for width 1 and 28 for width 5, so the
        // copy has to follow the stride it is given and cannot count on whole cache lines.
        const std::ptrdiff_t toStride = 4 * width + 8;
        // The fill differs from 0xFF, so a fourth byte the copy failed to write is caught below,
        // as is a write past a row's pixels.
        std::vector<std::uint8_t> to(std::size_t(toStride * height), 0x5A);
        CopyToBgrx32(surface.View, to.data(), toStride);
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* row = to.data() + y * toStride;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint8_t* p = row + 4 * x;
                const TColor want = PixelAt(surface.View, x, y);
                ASSERT_EQ(oracles::ColorOf(p), want) << x << ", " << y << " of width " << width;
                ASSERT_EQ(p[3], 0xFF) << x << ", " << y << " of width " << width;
            }
            EXPECT_TRUE(std::all_of(row + 4 * width, row + toStride,
                                    [](std::uint8_t b) { return b == 0x5A; }))
                << "row " << y << " of width " << width;
        }
        EXPECT_EQ(surface.DamagedCanary(), "") << "width " << width;
    }
}

} // namespace
} // namespace skeinwell
