// SPDX-License-Identifier: MIT
#include "animation/AnimationFrame.h"

#include "AllocationCounter.h"
#include "TestSupport.h"
#include "animation/FrameCopyState.h"
#include "animation/SeededAnimation.h"
#include "animation/oracles/FadedColors.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace skeinwell {
namespace {

using oracles::FadedLineColors;
using oracles::PixelAt;
using testing::TCaptureTarget;
using testing::TScriptedRandom;

// The table's check rejects a line on any other points than its own pair.
static_assert(RunsBetweenItsPair(std::array{TLine{0, 1, clLime}, TLine{2, 3, clYellow}}));
static_assert(!RunsBetweenItsPair(std::array{TLine{0, 1, clLime}, TLine{4, 5, clYellow}}));
static_assert(!RunsBetweenItsPair(std::array{TLine{1, 0, clLime}}));

// A line of the table, written out again: points, colour, and so which is on top.
struct TModelLine {
    std::size_t From;
    std::size_t To;
    TColor Color;
};
constexpr TModelLine ModelLines[] = {{0, 1, clLime}, {2, 3, clPurple}, {4, 5, clYellow}};

// Whether the pen covers pixel (px, py) on a line from (x1, y1) to (x2, y2): its centre lies
// within 3 / 2 of the segment. In integers, so exactly: squared distances times 4 against 9.
bool Covers(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t px,
            std::int64_t py) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t ex = px - x1;
    const std::int64_t ey = py - y1;
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t along = ex * dx + ey * dy;
    if (length2 == 0 || along <= 0) {
        return 4 * (ex * ex + ey * ey) <= 9;
    }
    if (along >= length2) {
        const std::int64_t fx = px - x2;
        const std::int64_t fy = py - y2;
        return 4 * (fx * fx + fy * fy) <= 9;
    }
    const std::int64_t across = ex * dy - ey * dx;
    return 4 * across * across <= 9 * length2;
}

// What the frames must show, worked out without the rasteriser, the kernels or the frame's own
// order: each frame every pixel fades once, then takes the colour of the last line covering it.
class TFrameModel {
  public:
    TFrameModel(std::int32_t width, std::int32_t height)
        : Width(width), Height(height), Colors(std::size_t(width) * std::size_t(height), 0) {}

    void Step(const TEndpoints& points) {
        for (TColor& c : Colors) {
            c = oracles::FadedOnce(c);
        }
        for (const TModelLine& line : ModelLines) {
            const TEndpoint& a = points[line.From];
            const TEndpoint& b = points[line.To];
            for (std::int32_t y = std::max(std::min(a.Y, b.Y) - 2, 0);
                 y <= std::min(std::max(a.Y, b.Y) + 2, Height - 1); ++y) {
                for (std::int32_t x = std::max(std::min(a.X, b.X) - 2, 0);
                     x <= std::min(std::max(a.X, b.X) + 2, Width - 1); ++x) {
                    if (Covers(a.X, a.Y, b.X, b.Y, x, y)) {
                        Colors[std::size_t(y) * std::size_t(Width) + std::size_t(x)] = line.Color;
                    }
                }
            }
        }
    }

    TColor At(std::int32_t x, std::int32_t y) const {
        return Colors[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
    }

  private:
    std::int32_t Width;
    std::int32_t Height;
    std::vector<TColor> Colors;
};

void ExpectFrameIs(const TCaptureTarget& target, const TFrameModel& model, std::int32_t width,
                   std::int32_t height, int frame) {
    ASSERT_EQ(target.Width, width);
    ASSERT_EQ(target.Height, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(target.At(x, y), model.At(x, y))
                << "pixel " << x << ", " << y << " of frame " << frame << " at " << width << " x "
                << height;
        }
    }
}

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
            ASSERT_EQ(PixelAt(std::as_const(animation.TrailBitmap).Pixels(), x, y), 0u);
        }
    }
    ASSERT_EQ(animation.MovingEndpoints().size(), 6u);
    for (const TEndpoint& p : animation.MovingEndpoints()) {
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
    struct TCase {
        std::int32_t Width, Height;
        TEndpoints Placed;   // just before the frame
        TEndpoints Expected; // one step on, worked out by hand
    };
    const TCase cases[] = {
        // Point 1 bounces off the right wall (600 + 3 > 601), point 5 off the bottom
        // (304 + 2 > 305); point 3 lands on the right wall without bouncing (598 + 3 = 601).
        {601,
         305,
         {{{100, 50, -2, 1},
           {600, 200, 3, -1},
           {300, 10, -1, 3},
           {598, 100, 3, 2},
           {20, 280, -3, -2},
           {400, 304, 1, 2}}},
         {{{98, 51, -2, 1},
           {598, 199, -3, -1},
           {299, 13, -1, 3},
           {601, 102, 3, 2},
           {17, 278, -3, -2},
           {401, 303, 1, -2}}}},
        // The least drawing area: every point ends on its bottom-right corner or next to it.
        {2,
         2,
         {{{1, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 2}, {0, 1, 2, 1}, {0, 0, 2, 2}, {1, 1, 1, 1}}},
         {{{2, 2, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 2}, {2, 2, 2, 1}, {2, 2, 2, 2}, {2, 2, 1, 1}}}},
        {3,
         200,
         {{{2, 10, -1, 3},
           {0, 190, 1, 1},
           {1, 100, -1, -1},
           {1, 101, 1, 1},
           {2, 50, -2, 2},
           {2, 150, 1, -3}}},
         {{{1, 13, -1, 3},
           {1, 191, 1, 1},
           {0, 99, -1, -1},
           {2, 102, 1, 1},
           {0, 52, -2, 2},
           {3, 147, 1, -3}}}},
    };
    for (const TCase& c : cases) {
        TAnimation animation;
        TSeededRandom scatter(1);
        InitAnimation(animation, c.Width, c.Height, scatter);
        animation.Endpoints = c.Placed;
        TScriptedRandom none; // no even point reaches a side wall: nothing is drawn
        TCaptureTarget target;
        StepFrame(animation, none, target);
        ASSERT_EQ(animation.Endpoints, c.Expected) << c.Width << " x " << c.Height;
        ASSERT_EQ(target.Frames, 1);
        TFrameModel model(c.Width, c.Height);
        model.Step(c.Expected);
        ExpectFrameIs(target, model, c.Width, c.Height, 1);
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

// Frame after frame, the whole picture is the model's: the newest lines at full colour, each
// older position faded once more per frame, down to black.
TEST(StepFrame, ShowsEveryFrameAsTheModelDoes) {
    for (auto [width, height, frames] : {std::tuple{61, 31, 600}, std::tuple{601, 305, 110}}) {
        TAnimation animation;
        TSeededRandom random(9);
        InitAnimation(animation, width, height, random);
        TCaptureTarget target;
        TFrameModel model(width, height);
        std::set<std::uint8_t> seen;
        for (int frame = 1; frame <= frames; ++frame) {
            StepFrame(animation, random, target);
            model.Step(animation.Endpoints);
            ExpectFrameIs(target, model, width, height, frame);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            seen.insert(target.Pixels.begin(), target.Pixels.end());
        }
        // Trails at every level of fading, from full colour down to black.
        for (int c = 255;; c = oracles::FadedChannel(std::uint8_t(c))) {
            EXPECT_EQ(seen.count(std::uint8_t(c)), 1u) << c << " at " << width << " x " << height;
            if (c == 0) {
                break;
            }
        }
    }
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

// The window program draws three lines, lime, purple and yellow, on points 0 to 5: the first
// of the table's twelve, which have room for their points.
TEST(Lines, AreTheWindowProgramsThree) {
    ASSERT_EQ(DesignLineCount, std::size(ModelLines));
    EXPECT_EQ(TSettings{}.LineCount(), 3);
    EXPECT_EQ(Lines.size(), 12u);
    EXPECT_EQ(EndpointCount, 24u);
    for (std::size_t k = 0; k < DesignLineCount; ++k) {
        EXPECT_EQ(Lines[k].From, ModelLines[k].From) << "line " << k;
        EXPECT_EQ(Lines[k].To, ModelLines[k].To) << "line " << k;
        EXPECT_EQ(Lines[k].Color, ModelLines[k].Color) << "line " << k;
    }
}

TEST(SeededAnimation, AnimationsSeededAtOnceWithOtherSaltsDiffer) {
    TSeededAnimation first(1), second(2);
    first.Init(200, 100);
    second.Init(200, 100);
    EXPECT_THROW(first.Init(1, 100), std::invalid_argument);
    first.Init(200, 100);
    TCaptureTarget one, other;
    for (int frame = 0; frame < 5; ++frame) {
        first.Step(one);
        second.Step(other);
    }
    ASSERT_EQ(first.Frame().Width(), 200);
    ASSERT_EQ(second.Frame().Height(), 100);
    EXPECT_NE(one.Pixels, other.Pixels);
}

// What a target with its own memory learns: whether the frame it presents was drawn into it.
TEST(FrameCopyState, TellsWhetherTheFrameKeptTheCopy) {
    TTrailBitmap frame;
    frame.Create(8, 4);
    std::vector<std::uint8_t> memory(8 * 4 * 4);
    TFrameCopyState state;
    EXPECT_EQ(state.Lend(nullptr, 8, 4, 32).Bits, nullptr);
    EXPECT_FALSE(state.KeptBy(frame)) << "nothing lent";
    EXPECT_TRUE(state.HoldsFrame()) << "copied in whole, the memory holds the frame";

    const TBgrx32Copy lent = state.Lend(memory.data(), 8, 4, 32);
    EXPECT_EQ(lent.Bits, memory.data());
    EXPECT_TRUE(lent.HoldsLastFrame);
    EXPECT_TRUE(state.KeptBy(frame));
    EXPECT_FALSE(state.KeptBy(frame)) << "lent for one frame only";

    state.Forget();
    EXPECT_FALSE(state.HoldsFrame());
    EXPECT_FALSE(state.Lend(memory.data(), 8, 4, 32).HoldsLastFrame);
    frame.Create(7, 4);
    EXPECT_FALSE(state.KeptBy(frame)) << "lent at another size";
    EXPECT_EQ(state.Lend(memory.data(), 0, 4, 32).Bits, nullptr);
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
