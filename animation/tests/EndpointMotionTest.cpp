// SPDX-License-Identifier: MIT
#include "animation/EndpointMotion.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace skeinwell {
namespace {

using testing::TExtremeRandom;
using testing::TScriptedRandom;

// The design's three lines' points, and the room for the most lines.
constexpr int PointCount = 6;
// `first(PointCount)` below has undefined behaviour on a span shorter than `PointCount`, so the
// size is settled at compile time.
static_assert(EndpointCount >= PointCount);

// The span views the caller's array without owning it, so changes made through it show up in
// `points`, and the array must outlive it.
std::span<TEndpoint> DesignPoints(TEndpoints& points) {
    return std::span(points).first(PointCount);
}

// Picks the function a row runs: `ReflectAxis` takes no random source, while `RespeedAxis` gets
// the scripted one and the row's speed.
enum class TRule { Reflect, Respeed };

struct TAxisCase {
    // Becomes the test's name suffix through the generator at the end of the table, so it must be
    // unique there and hold only letters, digits and underscores.
    const char* Name;
    TRule Rule;
    // Position and velocity before the step, then the two limits, both of which are legal
    // positions.
    std::int32_t P, V, Lo, Hi;
    // Raw results of `random(Speed)`, so 0 .. Speed - 1; the new magnitude is one more, as draw 2
    // gives speed 3.
    std::vector<std::int32_t> Draws;
    std::int32_t WantP, WantV;
    // Last and defaulted, so that rows at the design's speed can leave it out.
    std::int32_t Speed = MaxSpeed;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
    // raw bytes.
    friend void PrintTo(const TAxisCase& c, std::ostream* out) { *out << c.Name; }
};

class AxisRules : public ::testing::TestWithParam<TAxisCase> {};

TEST_P(AxisRules, MoveAndBounce) {
    const TAxisCase& c = GetParam();
    TScriptedRandom random;
    random.Draws.assign(c.Draws.begin(), c.Draws.end());
    std::int32_t p = c.P;
    std::int32_t v = c.V;
    if (c.Rule == TRule::Reflect) {
        ReflectAxis(p, v, c.Lo, c.Hi);
    } else {
        RespeedAxis(p, v, c.Lo, c.Hi, random, c.Speed);
    }
    EXPECT_EQ(p, c.WantP);
    EXPECT_EQ(v, c.WantV);
    EXPECT_TRUE(random.Draws.empty()) << "a scripted draw was not taken";
    // `Asked` holds the range of each draw, so a re-speed that ignored the chosen speed fails here
    // even where the drawn value happens to fit.
    for (std::int32_t n : random.Asked) {
        EXPECT_EQ(n, c.Speed);
    }
}

// A step bounces only when it would pass a limit, not when it lands on one. The bounced point is
// then placed one new step in from the limit, not from where it stood: at 303 with velocity 3 and
// limit 305, 306 is too far, so it ends at 305 - 3 = 302. In the last row the plain sum 2147483646
// + 3 would not fit an int32_t.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisRules,
    ::testing::Values(
        TAxisCase{"ReflectFreeMove", TRule::Reflect, 100, -2, 0, 601, {}, 98, -2},
        TAxisCase{"ReflectLandsOnRightLimit", TRule::Reflect, 600, 1, 0, 601, {}, 601, 1},
        TAxisCase{"ReflectBouncesOffRightLimit", TRule::Reflect, 601, 1, 0, 601, {}, 600, -1},
        TAxisCase{"ReflectBouncesOffBottom", TRule::Reflect, 303, 3, 0, 305, {}, 302, -3},
        TAxisCase{"ReflectBouncesOffTop", TRule::Reflect, 2, -3, 0, 305, {}, 3, 3},
        TAxisCase{"ReflectLandsOnTop", TRule::Reflect, 3, -3, 0, 305, {}, 0, -3},
        TAxisCase{"RespeedFreeMove", TRule::Respeed, 300, 3, 0, 601, {}, 303, 3},
        TAxisCase{"RespeedLandsOnLeftLimit", TRule::Respeed, 2, -2, 0, 601, {}, 0, -2},
        TAxisCase{"RespeedLandsOnRightLimit", TRule::Respeed, 598, 3, 0, 601, {}, 601, 3},
        TAxisCase{"RespeedLeftSlowest", TRule::Respeed, 1, -2, 0, 601, {0}, 1, 1},
        TAxisCase{"RespeedLeftFastest", TRule::Respeed, 1, -2, 0, 601, {2}, 3, 3},
        TAxisCase{"RespeedRightSlowest", TRule::Respeed, 599, 3, 0, 601, {0}, 600, -1},
        TAxisCase{"RespeedRightFastest", TRule::Respeed, 599, 3, 0, 601, {2}, 598, -3},
        TAxisCase{"RespeedRightFromLimit", TRule::Respeed, 601, 1, 0, 601, {1}, 599, -2},
        // Other speeds: 1 + random(N) in place of 1 + random(3).
        TAxisCase{"RespeedLeftFastestAtNine", TRule::Respeed, 1, -2, 0, 601, {8}, 9, 9, 9},
        TAxisCase{"RespeedRightAtOne", TRule::Respeed, 599, 3, 0, 601, {0}, 600, -1, 1},
        TAxisCase{"ReflectFarLimitsNoOverflow",
                  TRule::Reflect,
                  2147483646,
                  3,
                  0,
                  2147483647,
                  {},
                  2147483644,
                  -3}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(MoveEndpoints, ReSpeedsOnlyEvenXAxesAndDrawsInPointOrder) {
    const TBounds bounds{0, 0, 601, 305};
    TEndpoints points{};
    // Every point bounces on X and on Y. Only the X axes of points 0, 2 and 4 may draw.
    for (int i = 0; i < PointCount; ++i) {
        points[i] = {600, 1, 3, -2};
    }
    // Sends point 2 at the opposite walls, left and bottom, so that both directions are covered: 1
    // - 3 < 0 and 304 + 2 > 305.
    points[2] = {1, 304, -3, 2};
    TScriptedRandom random{0, 1, 2};
    MoveEndpoints(DesignPoints(points), bounds, random);

    // The draws 0, 1, 2 go to points 0, 2, 4 as speeds 1, 2, 3. Point 0 would reach 603, so it
    // restarts from 601 at -1 and ends at 600. A different visiting order would swap these
    // results.
    EXPECT_EQ(points[0], (TEndpoint{600, 2, -1, 2}));
    EXPECT_EQ(points[2], (TEndpoint{2, 303, 2, -2}));
    EXPECT_EQ(points[4], (TEndpoint{598, 2, -3, 2}));
    for (int odd : {1, 3, 5}) {
        // Odd points keep their magnitude: 601 - 3 = 598.
        EXPECT_EQ(points[odd], (TEndpoint{598, 2, -3, 2})) << "point " << odd;
    }
    EXPECT_EQ(random.Asked, (std::vector<std::int32_t>{3, 3, 3}));
}

TEST(MoveEndpoints, FrameWithoutReSpeedBounceDrawsNothing) {
    const TBounds bounds{0, 0, 601, 305};
    TEndpoints points{};
    for (int i = 0; i < PointCount; ++i) {
        points[i] = {100 + i, 50, i % 2 ? 3 : -3, -1};
    }
    points[1] = {600, 0, 3, -1}; // odd points and Y axes bounce without drawing
    TScriptedRandom random;
    MoveEndpoints(DesignPoints(points), bounds, random);
    EXPECT_TRUE(random.Asked.empty());
    // Both axes bounce in the same step: 600 + 3 passes 601 and gives 598, and 0 - 1 passes 0 and
    // gives 1.
    EXPECT_EQ(points[1], (TEndpoint{598, 1, -3, 1}));
}

TEST(ScatterEndpoints, FourDrawsPerPointWithinTheirRanges) {
    const TBounds bounds{0, 0, 601, 305};
    for (bool highest : {false, true}) {
        TExtremeRandom random(highest);
        TEndpoints points{};
        ScatterEndpoints(DesignPoints(points), bounds, random);

        std::vector<std::int32_t> expected;
        for (int i = 0; i < PointCount; ++i) {
            // The ranges are X, Y, then the two speeds. Positions are asked for as `random(MaxX -
            // 1)` and `random(MaxY - 1)`, so the highest start is 599, 303, two short of the
            // limits.
            expected.insert(expected.end(), {600, 304, 3, 3});
        }
        EXPECT_EQ(random.Asked, expected);
        // X velocities start negative and Y velocities positive, each with magnitude 1 + draw, so
        // a draw of 0 still gives a moving point.
        const TEndpoint want = highest ? TEndpoint{599, 303, -3, 3} : TEndpoint{0, 0, -1, 1};
        for (const TEndpoint& point : DesignPoints(points)) {
            EXPECT_EQ(point, want);
        }
        EXPECT_EQ(points[PointCount], TEndpoint{}) << "a point beyond those asked for moved";
    }
}

TEST(ScatterEndpoints, TakesTheDrawsInOrder) {
    TScriptedRandom random;
    for (std::int32_t i = 0; i < PointCount; ++i) {
        // The two speed draws run in opposite directions, so exchanging them would show: point 0
        // draws 0 and 2 and must get velocities -1 and 3.
        random.Draws.insert(random.Draws.end(), {10 * i, 20 * i, i % 3, 2 - i % 3});
    }
    TEndpoints points{};
    ScatterEndpoints(DesignPoints(points), TBounds{0, 0, 601, 305}, random);
    for (std::int32_t i = 0; i < PointCount; ++i) {
        EXPECT_EQ(points[i], (TEndpoint{10 * i, 20 * i, -1 - i % 3, 3 - i % 3})) << i;
    }
}

// Over a long run from random starts, every point stays inside the bounds and every velocity
// keeps a magnitude of 1 .. the speed, at every speed a user may choose, down to the smallest
// area where that is promised (as wide and as tall as the largest step).
TEST(MoveEndpoints, StaysInBoundsWithLegalSpeeds) {
    for (const std::int32_t speed : {1, MaxSpeed, 9}) {
        for (const TBounds bounds :
             {TBounds{0, 0, 601, 305}, TBounds{0, 0, 3, 3}, TBounds{0, 0, 9, 9},
              TBounds{0, 0, 4, 1000}, TBounds{0, 0, 3840, 2160}}) {
            // A bounce lands a whole step in from the limit, so an area narrower than the speed
            // could throw a point past the opposite wall: at speed 9 in a width of 4, from 0 to 9.
            // Such pairs are skipped, while 9 x 9 at speed 9 still runs.
            if (bounds.MaxX < speed || bounds.MaxY < speed) {
                continue;
            }
            // The seed depends on the area alone, so a failing run can be repeated.
            TSeededRandom random(601u * std::uint32_t(bounds.MaxX) + std::uint32_t(bounds.MaxY));
            TEndpoints points{};
            // Scatters the whole array, not just the design's six points, with the same speed the
            // moves below use, as the check on magnitudes relies on it.
            ScatterEndpoints(points, bounds, random, speed);
            for (int frame = 0; frame < 20000; ++frame) {
                MoveEndpoints(points, bounds, random, speed);
                for (const TEndpoint& p : points) {
                    ASSERT_TRUE(p.X >= bounds.MinX && p.X <= bounds.MaxX && p.Y >= bounds.MinY &&
                                p.Y <= bounds.MaxY)
                        << "(" << p.X << ", " << p.Y << ") left " << bounds.MaxX << " x "
                        << bounds.MaxY << " at frame " << frame << ", speed " << speed;
                    ASSERT_TRUE(std::abs(p.VX) >= 1 && std::abs(p.VX) <= speed &&
                                std::abs(p.VY) >= 1 && std::abs(p.VY) <= speed)
                        << "velocity (" << p.VX << ", " << p.VY << ") at frame " << frame
                        << ", speed " << speed;
                }
            }
        }
    }
}

} // namespace
} // namespace skeinwell
