// SPDX-License-Identifier: MIT
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace skeinwell::testing {

// Hands out the draws a test has written down, and records what was asked for.
class TScriptedRandom final : public TRandom {
  public:
    TScriptedRandom() = default;
    explicit TScriptedRandom(std::initializer_list<std::int32_t> draws) : Draws(draws) {}

    std::int32_t Random(std::int32_t n) override {
        Asked.push_back(n);
        std::int32_t draw = 0;
        if (Draws.empty()) {
            ADD_FAILURE() << "an unscripted draw of random(" << n << ")";
        } else {
            draw = Draws.front();
            Draws.pop_front();
        }
        EXPECT_TRUE(draw >= 0 && draw < n) << draw << " is no draw of random(" << n << ")";
        return draw;
    }

    std::deque<std::int32_t> Draws;
    std::vector<std::int32_t> Asked;
};

// Always answers the lowest (0) or the highest (n - 1) value.
class TExtremeRandom final : public TRandom {
  public:
    explicit TExtremeRandom(bool highest) : Highest(highest) {}
    std::int32_t Random(std::int32_t n) override {
        Asked.push_back(n);
        return Highest ? n - 1 : 0;
    }

    bool Highest;
    std::vector<std::int32_t> Asked;
};

// Keeps a copy of the last frame it was shown. The first frame sizes the copy; later frames of
// the same size allocate nothing.
class TCaptureTarget final : public TFrameTarget {
  public:
    void PresentFrame(const TTrailBitmap& frame) override {
        ++Frames;
        Width = frame.Width();
        Height = frame.Height();
        Pixels.resize(std::size_t(Width) * std::size_t(Height) * BytesPerPixel);
        for (std::int32_t y = 0; y < Height; ++y) {
            const std::uint8_t* row = frame.Row(y);
            std::copy(row, row + std::ptrdiff_t{Width} * BytesPerPixel,
                      Pixels.begin() + std::ptrdiff_t{y} * Width * BytesPerPixel);
        }
    }

    // The colour of one pixel, as a TColor.
    TColor At(std::int32_t x, std::int32_t y) const {
        return oracles::ColorOf(
            &Pixels[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * BytesPerPixel]);
    }

    int Frames = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
};

} // namespace skeinwell::testing
