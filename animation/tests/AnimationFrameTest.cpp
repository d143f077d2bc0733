// SPDX-License-Identifier: MIT
#include "animation/AnimationFrame.h"

#include "AllocationCounter.h"
#include "TestSupport.h"
#include "animation/oracles/FadedColors.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <set>

namespace skeinwell {
namespace {

using oracles::FadedLineColors;
using oracles::PixelAt;
using testing::TCaptureTarget;

// The table's check rejects a line that ends beyond the six points.
static_assert(EndsAreEndpoints(Lines));
static_assert(!EndsAreEndpoints(std::array{TLine{0, 1, clLime}, TLine{6, 7, clYellow}}));
static_assert(!EndsAreEndpoints(std::array{TLine{5, EndpointCount, clLime}}));

TEST(InitAnimation, SetsUpABlackSurfaceAndScatteredPoints) {
    TAnimation animation;
    TSeededRandom random(1);
    InitAnimation(animation, 601, 305, random);
    EXPECT_EQ(animation.Bounds.MinX, 0);
    EXPECT_EQ(animation.Bounds.MinY, 0);
    EXPECT_EQ(animation.Bounds.MaxX, 601);
    EXPECT_EQ(animation.Bounds.MaxY, 305);
    EXPECT_EQ(animation.TrailBitmap.Width(), 601);
    EXPECT_EQ(animation.TrailBitmap.Height(), 305);
    for (std::int32_t y = 0; y < 305; ++y) {
        for (std::int32_t x = 0; x < 601; ++x) {
            ASSERT_EQ(PixelAt(animation.TrailBitmap.Pixels(), x, y), 0u);
        }
    }
    for (const TEndpoint& p : animation.Endpoints) {
        EXPECT_TRUE(p.X >= 0 && p.X <= 599 && p.Y >= 0 && p.Y <= 303);
        EXPECT_TRUE(p.VX < 0 && p.VY > 0);
    }
}

TEST(InitAnimation, RejectsADrawingAreaUnderTwoByTwo) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 2}, {2, 1}, {0, 0}, {-5, 10}};
    for (auto [width, height] : sizes) {
        TAnimation animation;
        TSeededRandom random(1);
        try {
            InitAnimation(animation, width, height, random);
            ADD_FAILURE() << width << " x " << height << " was accepted";
        } catch (const std::invalid_argument& error) {
            const std::string size = std::to_string(width) + " x " + std::to_string(height);
            EXPECT_NE(std::string(error.what()).find(size), std::string::npos) << error.what();
        }
    }
}

TEST(StepFrame, FirstFrameShowsTheThreeMovedLinesOnBlack) {
    for (auto [width, height] : {std::pair{601, 305}, std::pair{2, 2}, std::pair{3, 200}}) {
        TAnimation animation;
        TSeededRandom random(42);
        InitAnimation(animation, width, height, random);

        // What the frame must be: the points one step on, the lines stroked on black.
        TEndpoints moved = animation.Endpoints;
        TSeededRandom sameRandom = random;
        MoveEndpoints(moved, animation.Bounds, sameRandom);
        TTrailBitmap expected;
        expected.Create(width, height);
        for (const TLine& line : Lines) {
            StrokeSegment(expected.Pixels(), moved[line.From].X, moved[line.From].Y,
                          moved[line.To].X, moved[line.To].Y, line.Color);
        }

        TCaptureTarget target;
        StepFrame(animation, random, target);
        ASSERT_EQ(target.Frames, 1);
        ASSERT_EQ(target.Width, width);
        ASSERT_EQ(target.Height, height);
        EXPECT_EQ(animation.Endpoints, moved);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(target.At(x, y), PixelAt(expected.Pixels(), x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(StepFrame, LaterLinesCoverEarlierOnes) {
    TAnimation animation;
    TSeededRandom random(5);
    InitAnimation(animation, 100, 100, random);
    // After this frame's move: lime along row 50, purple down column 50, yellow down column
    // 20; purple crosses lime at (50, 50), yellow crosses lime at (20, 50).
    const TEndpoints placed{{
        {10 + 1, 50 - 1, -1, 1},
        {90 + 1, 50 - 1, -1, 1},
        {50 + 1, 10 - 1, -1, 1},
        {50 + 1, 90 - 1, -1, 1},
        {20 + 1, 10 - 1, -1, 1},
        {20 + 1, 90 - 1, -1, 1},
    }};
    animation.Endpoints = placed;
    TCaptureTarget target;
    StepFrame(animation, random, target);
    EXPECT_EQ(target.At(70, 50), clLime);
    EXPECT_EQ(target.At(50, 50), clPurple);
    EXPECT_EQ(target.At(50, 30), clPurple);
    EXPECT_EQ(target.At(20, 50), clYellow);
    EXPECT_EQ(target.At(20, 30), clYellow);
}

TEST(StepFrame, TrailsOnlyEverHoldFadedLineColours) {
    const oracles::TFadedColorSet allowed = FadedLineColors();
    TAnimation animation;
    TSeededRandom random(9);
    InitAnimation(animation, 61, 31, random);
    TCaptureTarget target;
    std::set<TColor> seen;
    for (int frame = 0; frame < 600; ++frame) {
        StepFrame(animation, random, target);
        for (std::int32_t y = 0; y < 31; ++y) {
            for (std::int32_t x = 0; x < 61; ++x) {
                const TColor c = target.At(x, y);
                ASSERT_TRUE(allowed.Contains(c)) << "colour " << std::hex << c << " at " << x
                                                 << ", " << y << " in frame " << frame;
                seen.insert(c);
            }
        }
    }
    // Trails in all three colours at many levels of fading, down to black.
    EXPECT_GT(seen.size(), 150u);
    EXPECT_TRUE(seen.count(0) && seen.count(clLime) && seen.count(clPurple) &&
                seen.count(clYellow));
}

TEST(StepFrame, AllocatesNothing) {
    TAnimation animation;
    TSeededRandom random(11);
    InitAnimation(animation, 601, 305, random);
    TCaptureTarget target;
    StepFrame(animation, random, target); // sizes the capture once
    const std::size_t before = testing::AllocationsSoFar();
    for (int frame = 0; frame < 200; ++frame) {
        StepFrame(animation, random, target);
    }
    EXPECT_EQ(testing::AllocationsSoFar() - before, 0u);
}

TEST(ModuleAnimation, RunsFramesOfTheDrawingAreaSize) {
    EXPECT_THROW(InitAnimation(1, 305), std::invalid_argument);
    InitAnimation(601, 305);
    TCaptureTarget target;
    const oracles::TFadedColorSet allowed = FadedLineColors();
    for (int frame = 0; frame < 3; ++frame) {
        StepFrame(target);
    }
    ASSERT_EQ(target.Frames, 3);
    ASSERT_EQ(target.Width, 601);
    ASSERT_EQ(target.Height, 305);
    std::size_t lit = 0;
    for (std::int32_t y = 0; y < 305; ++y) {
        for (std::int32_t x = 0; x < 601; ++x) {
            ASSERT_TRUE(allowed.Contains(target.At(x, y)));
            lit += target.At(x, y) != 0;
        }
    }
    EXPECT_GT(lit, 0u);
}

} // namespace
} // namespace skeinwell
