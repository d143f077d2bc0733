// SPDX-License-Identifier: MIT
// The drawing area's RGBA pixels, converted only where the tiles changed, held to a conversion
// of the whole frame after every frame; and the rectangles the page puts, held to the tiles.
#include "shell/web/PaintBox.h"

#include "animation/AnimationFrame.h"
#include "animation/Random.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

using skeinwell::TRect;

// Every pixel of the frame as RGBA, the long way.
std::vector<std::uint8_t> WholeRgba(const skeinwell::TTrailBitmap& frame) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{4} * static_cast<std::size_t>(frame.Width()) *
                 static_cast<std::size_t>(frame.Height()));
    for (std::int32_t y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* bgr = frame.Row(y);
        for (std::int32_t x = 0; x < frame.Width(); ++x, bgr += 3) {
            rgba.insert(rgba.end(), {bgr[2], bgr[1], bgr[0], 0xFF});
        }
    }
    return rgba;
}

// Each tile of the frame covered by at most one rectangle, whole, and by one exactly when the
// tile map says it changed.
void ExpectRectsAreTheChangedTiles(std::span<const TRect> rects,
                                   const skeinwell::TTrailBitmap& frame, int step) {
    const skeinwell::TTileMap& tiles = frame.TileMap();
    std::vector<int> cover(static_cast<std::size_t>(tiles.Columns() * tiles.Rows()), 0);
    for (const TRect& rect : rects) {
        ASSERT_TRUE(rect.Width > 0 && rect.Height > 0 && rect.X >= 0 && rect.Y >= 0 &&
                    rect.X + rect.Width <= frame.Width() && rect.Y + rect.Height <= frame.Height())
            << "frame " << step << ": a rectangle outside the surface at " << rect.X << ", "
            << rect.Y;
        for (std::int32_t row = 0; row < tiles.Rows(); ++row) {
            for (std::int32_t column = 0; column < tiles.Columns(); ++column) {
                const TRect tile = tiles.TileRect(column, row);
                const bool inside = tile.X >= rect.X && tile.Y >= rect.Y &&
                                    tile.X + tile.Width <= rect.X + rect.Width &&
                                    tile.Y + tile.Height <= rect.Y + rect.Height;
                const bool apart = tile.X >= rect.X + rect.Width || tile.X + tile.Width <= rect.X ||
                                   tile.Y >= rect.Y + rect.Height || tile.Y + tile.Height <= rect.Y;
                ASSERT_TRUE(inside || apart)
                    << "frame " << step << ": a rectangle cuts tile " << column << ", " << row;
                cover[static_cast<std::size_t>(row * tiles.Columns() + column)] += inside;
            }
        }
    }
    for (std::int32_t row = 0; row < tiles.Rows(); ++row) {
        for (std::int32_t column = 0; column < tiles.Columns(); ++column) {
            EXPECT_EQ(cover[static_cast<std::size_t>(row * tiles.Columns() + column)],
                      tiles.Changed(column, row) ? 1 : 0)
                << "frame " << step << ", tile " << column << ", " << row;
        }
    }
}

struct TSizeCase {
    std::int32_t Width;
    std::int32_t Height;
    int Frames;
};

// The design size, twice it (a device pixel ratio of 2), and sizes that are no multiple of the
// tile; one drawing area made again at each, as a page would on a new size.
constexpr TSizeCase Sizes[] = {{601, 305, 600}, {1202, 610, 150}, {67, 17, 400}, {2, 2, 50}};

TEST(PaintBox, HoldsTheWholeFrameAfterEveryFrameAndListsOnlyTheChangedTiles) {
    TPaintBox paintBox;
    for (const TSizeCase& size : Sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        skeinwell::TSeededRandom random(static_cast<std::uint32_t>(size.Width));
        skeinwell::TAnimation animation;
        skeinwell::InitAnimation(animation, size.Width, size.Height, random);
        paintBox.Create(size.Width, size.Height);
        std::size_t partial = 0;
        for (int step = 0; step < size.Frames; ++step) {
            skeinwell::StepFrame(animation, random, paintBox);
            const skeinwell::TTrailBitmap& frame = animation.TrailBitmap;
            const std::vector<std::uint8_t> whole = WholeRgba(frame);
            ASSERT_EQ(0, std::memcmp(paintBox.Pixels(), whole.data(), whole.size()))
                << "frame " << step << " differs from its whole conversion";
            ExpectRectsAreTheChangedTiles(paintBox.ChangedRects(), frame, step);
            if (HasFailure()) {
                return;
            }
            std::size_t area = 0;
            for (const TRect& rect : paintBox.ChangedRects()) {
                area +=
                    static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height);
            }
            partial +=
                area < static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height);
        }
        // Not every frame is put whole (at 2 x 2 there is only one tile).
        if (size.Width > skeinwell::TileWidth) {
            EXPECT_GT(partial, 0u);
        }
    }
}

} // namespace
