// SPDX-License-Identifier: MIT
// A million frames at the design size: every frame, the points stay in bounds with legal
// speeds, and every pixel of the surface is black or a line colour faded some number of times.

#include "animation/AnimationFrame.h"
#include "animation/oracles/FadedColors.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

namespace skeinwell {
namespace {

// Steps one animation a million times from a fixed seed and checks it after every step, so a rule
// broken late in the run still fails with its frame number. StepFrame moves the points and passes
// the picture to the target, whose PresentFrame looks up each pixel in the allowed set; the test
// then checks the points and the stray count. The target holds only a reference to the set, so the
// set must outlive it.
class TCheckingTarget final : public TFrameTarget {
  public:
    explicit TCheckingTarget(const oracles::TFadedColorSet& allowed) : Allowed(allowed) {}

    void PresentFrame(const TTrailBitmap& frame) override {
        for (std::int32_t y = 0; y < frame.Height(); ++y) {
            // Fetched anew for each row, since alignment bytes may follow a row's pixels: 601
            // pixels fill 1803 bytes.
            const std::uint8_t* p = frame.Row(y);
            for (std::int32_t x = 0; x < frame.Width(); ++x, p += BytesPerPixel) {
                if (!Allowed.Contains(oracles::ColorOf(p))) {
                    ++Strays;
                }
            }
        }
    }

    const oracles::TFadedColorSet& Allowed;
    // Adds up over all frames and is not reset; the check after each step stops the run at the
    // first frame with a stray.
    long Strays = 0;
};

TEST(CoreSoak, AMillionFramesKeepEveryInvariant) {
    const oracles::TFadedColorSet allowed = oracles::FadedLineColors();
    TAnimation animation;
    TSeededRandom random(20261222);
    InitAnimation(animation, 601, 305, random);
    TCheckingTarget target(allowed);
    const TBounds& b = animation.Bounds;
    // The window program's points: those of its lines, and no more.
    const std::span<const TEndpoint> points = animation.MovingEndpoints();
    ASSERT_EQ(points.size(), 2 * DesignLineCount);
    std::array<std::int32_t, EndpointCount> ySpeeds{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        ySpeeds[i] = std::abs(points[i].VY);
    }
    for (int frame = 1; frame <= 1'000'000; ++frame) {
        StepFrame(animation, random, target);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TEndpoint& p = points[i];
            ASSERT_TRUE(p.X >= b.MinX && p.X <= b.MaxX && p.Y >= b.MinY && p.Y <= b.MaxY)
                << "point " << i << " at (" << p.X << ", " << p.Y << ") in frame " << frame;
            ASSERT_TRUE(p.VX != 0 && std::abs(p.VX) <= MaxSpeed)
                << "point " << i << " VX " << p.VX << " in frame " << frame;
            ASSERT_EQ(std::abs(p.VY), ySpeeds[i]) << "point " << i << " in frame " << frame;
        }
        ASSERT_EQ(target.Strays, 0) << "pixels of no faded line colour in frame " << frame;
    }
}

} // namespace
} // namespace skeinwell
