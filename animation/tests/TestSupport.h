// SPDX-License-Identifier: MIT
// What the core's tests share: a scripted generator and targets that capture frames.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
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

// Has the frame keep a 32-bit copy of itself in memory of its own, as a window's image would,
// sized for `width` x `height`. Only the first frame, and one after Renew, find new memory.
class TBgrx32Target final : public TFrameTarget {
  public:
    TBgrx32Target(std::int32_t width, std::int32_t height) { Resize(width, height); }

    // Memory of another size; its first frame is written whole.
    void Resize(std::int32_t width, std::int32_t height) {
        Width = width;
        Height = height;
        Stride = std::ptrdiff_t{4} * width + 12; // wider than the pixels, as an image's may be
        Copy.assign(static_cast<std::size_t>(Stride * height), 0x5A);
        Holds = false;
    }
    // The same memory, said to be new: its next frame must be written whole.
    void Renew() { Holds = false; }

    TBgrx32Copy FrameCopy() override { return {Copy.data(), Width, Height, Stride, Holds}; }
    void PresentFrame(const TTrailBitmap& /*frame*/) override {
        Holds = true;
        ++Frames;
    }

    const std::uint8_t* Row(std::int32_t y) const { return Copy.data() + y * Stride; }

    int Frames = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::ptrdiff_t Stride = 0;
    std::vector<std::uint8_t> Copy;
    bool Holds = false;
};

} // namespace skeinwell::testing
