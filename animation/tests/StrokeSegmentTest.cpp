// SPDX-License-Identifier: MIT
#include "animation/StrokeSegment.h"

#include "animation/oracles/GuardedSurface.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace skeinwell {
namespace {

using oracles::PixelAt;
using oracles::TGuardedSurface;

constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// A stroke, and the way across it from the middle of the surface.
struct TAcrossCase {
    const char* Name;
    std::int32_t X1, Y1, X2, Y2;
    std::int32_t AcrossX, AcrossY; // one step across the line
};

// Strokes set the exact colour in blue, green, red order, PenWidth wide across the line: walking
// across from a point in the middle of the line meets three covered pixels, then none.
TEST(StrokeSegment, IsThreePixelsWideAtEveryAngle) {
    const TAcrossCase cases[] = {
        {"horizontal", 5, 20, 35, 20, 0, 1}, {"vertical", 20, 5, 20, 35, 1, 0},
        {"diagonal", 5, 5, 35, 35, 1, -1},   {"antidiagonal", 35, 5, 5, 35, 1, 1},
        {"reversed", 35, 20, 5, 20, 0, 1},
    };
    const TColor color = 0x00332211;
    for (const TAcrossCase& c : cases) {
        TGuardedSurface surface(41, 41);
        StrokeSegment(surface.View, c.X1, c.Y1, c.X2, c.Y2, color);
        const std::uint8_t* mid = surface.View.Row(20) + 20 * 3;
        EXPECT_EQ(mid[0], 0x33) << c.Name;
        EXPECT_EQ(mid[1], 0x22) << c.Name;
        EXPECT_EQ(mid[2], 0x11) << c.Name;
        for (int k = -3; k <= 3; ++k) {
            const TColor want = std::abs(k) <= 1 ? color : 0;
            EXPECT_EQ(PixelAt(surface.View, 20 + k * c.AcrossX, 20 + k * c.AcrossY), want)
                << c.Name << ", " << k << " steps across";
        }
        EXPECT_EQ(surface.DamagedCanary(), "") << c.Name;
    }
}

TEST(StrokeSegment, SinglePointIsAThreeByThreeBlock) {
    TGuardedSurface surface(9, 9);
    StrokeSegment(surface.View, 4, 4, 4, 4, 0x00FFFFFF);
    for (std::int32_t y = 0; y < 9; ++y) {
        for (std::int32_t x = 0; x < 9; ++x) {
            const bool inside = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            EXPECT_EQ(PixelAt(surface.View, x, y), inside ? 0x00FFFFFFu : 0u) << x << ", " << y;
        }
    }
}

// A pen of odd width sits on the pixel's centre, one of even width on its top-left corner: a point
// of width 1 is the pixel alone, one of width 2 the pixel and those above and to its left.
TEST(StrokeSegment, NarrowPointsAreBlocksAroundTheirPixelOrItsCorner) {
    struct TCase {
        std::int32_t PenWidth;
        std::int32_t Left, Top, Right, Bottom;
    };
    const TCase cases[] = {{1, 4, 4, 4, 4}, {2, 3, 3, 4, 4}, {3, 3, 3, 5, 5}};
    for (const TCase& c : cases) {
        TGuardedSurface surface(9, 9);
        StrokeSegment(surface.View, 4, 4, 4, 4, 0x00FFFFFF, c.PenWidth);
        for (std::int32_t y = 0; y < 9; ++y) {
            for (std::int32_t x = 0; x < 9; ++x) {
                const bool inside = c.Left <= x && x <= c.Right && c.Top <= y && y <= c.Bottom;
                EXPECT_EQ(PixelAt(surface.View, x, y), inside ? 0x00FFFFFFu : 0u)
                    << "pen " << c.PenWidth << " at " << x << ", " << y;
            }
        }
    }
}

// The coverage model, computed the slow way: a pixel is covered when its centre is within
// penWidth / 2 of the segment between the pen's centres, the end pixels' centres for an odd
// width and their top-left corners for an even one. Sets `decidable` to false for pixels too
// close to the edge to call.
bool Covers(long double x1, long double y1, long double x2, long double y2, std::int32_t penWidth,
            std::int32_t px, std::int32_t py, bool& decidable) {
    const long double offset = penWidth % 2 == 0 ? 0.5L : 0.0L;
    x1 -= offset;
    y1 -= offset;
    x2 -= offset;
    y2 -= offset;
    const long double dx = x2 - x1;
    const long double dy = y2 - y1;
    const long double length2 = dx * dx + dy * dy;
    long double t = 0;
    if (length2 > 0) {
        t = std::clamp(((px - x1) * dx + (py - y1) * dy) / length2, 0.0L, 1.0L);
    }
    const long double ex = px - (x1 + t * dx);
    const long double ey = py - (y1 + t * dy);
    const long double distance = std::sqrt(ex * ex + ey * ey);
    const long double radius = penWidth / 2.0L;
    decidable = std::abs(distance - radius) > 1e-6L;
    return distance <= radius;
}

// Strokes each segment on a guarded surface and checks every pixel against the model, and
// that nothing outside the pixels changed.
void ExpectStrokesMatchModel(std::int32_t width, std::int32_t height,
                             const std::vector<std::array<std::int32_t, 4>>& segments,
                             std::int32_t penWidth = PenWidth) {
    for (const auto& s : segments) {
        TGuardedSurface surface(width, height);
        StrokeSegment(surface.View, s[0], s[1], s[2], s[3], 0x0000FFFF, penWidth);
        const std::string what = "segment (" + std::to_string(s[0]) + ", " + std::to_string(s[1]) +
                                 ") to (" + std::to_string(s[2]) + ", " + std::to_string(s[3]) +
                                 "), pen " + std::to_string(penWidth) + ", on " +
                                 std::to_string(width) + " x " + std::to_string(height);
        ASSERT_EQ(surface.DamagedCanary(), "") << what;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                bool decidable = true;
                const bool covered = Covers(s[0], s[1], s[2], s[3], penWidth, x, y, decidable);
                if (decidable) {
                    ASSERT_EQ(PixelAt(surface.View, x, y), covered ? 0x0000FFFFu : 0u)
                        << what << " at pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(StrokeSegment, MatchesTheCoverageModelOnRandomSegments) {
    std::mt19937 engine(3);
    std::uniform_int_distribution<std::int32_t> coordinate(-6, 40);
    std::vector<std::array<std::int32_t, 4>> segments;
    for (int i = 0; i < 400; ++i) {
        segments.push_back(
            {coordinate(engine), coordinate(engine), coordinate(engine), coordinate(engine)});
    }
    ExpectStrokesMatchModel(33, 21, segments);
}

// Every pen width, on random segments and on the ones that test the clipping.
TEST(StrokeSegment, MatchesTheCoverageModelAtEveryPenWidth) {
    std::mt19937 engine(5);
    std::uniform_int_distribution<std::int32_t> coordinate(-9, 40);
    for (std::int32_t penWidth = MinPenWidth; penWidth <= MaxPenWidth; ++penWidth) {
        std::vector<std::array<std::int32_t, 4>> segments{
            {4, 4, 4, 4},           {3, 10, 28, 10},
            {12, 2, 12, 19},        {2, 2, 20, 20},
            {30, 1, 11, 20},        {-4, 8, 36, 9},
            {IntMin, 9, IntMax, 9}, {IntMin, IntMin, IntMax, IntMax},
        };
        for (int i = 0; i < 120; ++i) {
            segments.push_back(
                {coordinate(engine), coordinate(engine), coordinate(engine), coordinate(engine)});
        }
        ExpectStrokesMatchModel(31, 21, segments, penWidth);
    }
}

// Across a straight line, and across a point, the pen covers as many pixels as it is wide.
TEST(StrokeSegment, CoversThePenWidthAcrossStraightLinesAndPoints) {
    const TAcrossCase cases[] = {
        {"horizontal", 3, 15, 27, 15, 0, 1},
        {"vertical", 15, 3, 15, 27, 1, 0},
        {"point, down", 15, 15, 15, 15, 0, 1},
        {"point, across", 15, 15, 15, 15, 1, 0},
    };
    for (std::int32_t penWidth = MinPenWidth; penWidth <= MaxPenWidth; ++penWidth) {
        for (const TAcrossCase& c : cases) {
            TGuardedSurface surface(31, 31);
            StrokeSegment(surface.View, c.X1, c.Y1, c.X2, c.Y2, 0x00FFFFFF, penWidth);
            std::int32_t covered = 0;
            for (std::int32_t k = -8; k <= 8; ++k) {
                covered += PixelAt(surface.View, 15 + k * c.AcrossX, 15 + k * c.AcrossY) != 0;
            }
            EXPECT_EQ(covered, penWidth) << c.Name << ", pen " << penWidth;
        }
    }
}

TEST(StrokeSegment, RejectsPenWidthsOutsideItsRange) {
    TGuardedSurface surface(9, 9);
    for (std::int32_t penWidth : {MinPenWidth - 1, MaxPenWidth + 1, -3, IntMax}) {
        EXPECT_THROW(StrokeSegment(surface.View, 1, 1, 5, 5, 0x00FFFFFF, penWidth),
                     std::invalid_argument)
            << penWidth;
    }
    EXPECT_EQ(surface.DamagedCanary(), "");
}

TEST(StrokeSegment, ClipsAtTheLimitsAndFarOutside) {
    // Each surface width needs a different number of alignment bytes per row (1, 2, 3, 0).
    for (std::int32_t width : {29, 30, 31, 32}) {
        const std::int32_t height = 19;
        ExpectStrokesMatchModel(
            width, height,
            {
                {5, 9, width, 9},             // ends on column MaxX
                {width, 0, width, height},    // runs down column MaxX
                {5, 3, 20, height},           // ends on row MaxY
                {0, height, width, height},   // runs along row MaxY
                {-1, -1, width, height},      // corner to corner, just outside
                {-2, 5, -2, 15},              // entirely left, one pen radius away
                {width + 1, 5, width + 1, 9}, // entirely right, beyond the pen's reach
                {IntMin, 9, IntMax, 9},       // the widest horizontal line there is
                {7, IntMin, 7, IntMax},
                {IntMin, IntMin, IntMax, IntMax},
                {IntMax, IntMin, IntMin, IntMax},
                {IntMin, IntMin, IntMin, IntMin},
                {IntMax, IntMax, IntMax, IntMax},
                {IntMin, 0, 10, 10},
                {10, 10, IntMax, 7},
                {-1000000000, -999999990, 1000000000, 1000000010},
                {IntMin, IntMax, IntMin + 1, IntMax}, // far away, never near the surface
            });
    }
}

} // namespace
} // namespace skeinwell
