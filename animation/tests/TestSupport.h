// SPDX-License-Identifier: MIT
#pragma once

#include "animation/AnimationFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace skeinwell::testing {

// The TColor ($00BBGGRR) of the pixel whose blue, green, red bytes start at p.
inline TColor ColorOf(const std::uint8_t* p) {
    return TColor{p[0]} << 16 | TColor{p[1]} << 8 | TColor{p[2]};
}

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

// A uniform generator with a fixed seed, so a failing run can be repeated.
class TSeededRandom final : public TRandom {
  public:
    explicit TSeededRandom(std::uint32_t seed) : Engine(seed) {}
    std::int32_t Random(std::int32_t n) override {
        return std::uniform_int_distribution<std::int32_t>{0, n - 1}(Engine);
    }

  private:
    std::mt19937 Engine;
};

// Keeps a copy of the last frame it was shown. Reserve() first to keep frames allocation-free.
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
        return ColorOf(
            &Pixels[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * BytesPerPixel]);
    }

    int Frames = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// The colour of pixel (x, y) of a surface, as a TColor.
inline TColor PixelAt(const TPixelView& surface, std::int32_t x, std::int32_t y) {
    return ColorOf(surface.Row(y) + std::ptrdiff_t{x} * BytesPerPixel);
}

// Pixel memory with a canary pattern before it, in every row's alignment bytes and after it,
// to prove that nothing outside the pixels is ever written.
class TGuardedSurface {
  public:
    static constexpr std::ptrdiff_t GuardBytes = 64;

    TGuardedSurface(std::int32_t width, std::int32_t height)
        : Memory(std::size_t(2 * GuardBytes + RowStride(width) * height)) {
        for (std::size_t i = 0; i < Memory.size(); ++i) {
            Memory[i] = Canary(i);
        }
        View = {Memory.data() + GuardBytes, width, height, RowStride(width)};
        ClearTrail(View);
    }

    bool IsPixelByte(std::size_t i) const {
        const auto offset = std::ptrdiff_t(i) - GuardBytes;
        if (offset < 0 || offset >= View.Stride * View.Height) {
            return false;
        }
        return offset % View.Stride < std::ptrdiff_t{View.Width} * BytesPerPixel;
    }

    // Describes the first canary byte that changed, or is empty when all are intact.
    std::string DamagedCanary() const {
        for (std::size_t i = 0; i < Memory.size(); ++i) {
            if (!IsPixelByte(i) && Memory[i] != Canary(i)) {
                return "byte " + std::to_string(std::ptrdiff_t(i) - GuardBytes) +
                       " outside the pixels was written";
            }
        }
        return {};
    }

    TPixelView View;

  private:
    static std::uint8_t Canary(std::size_t i) { return static_cast<std::uint8_t>(0xA5 ^ i * 7); }

    std::vector<std::uint8_t> Memory;
};

} // namespace skeinwell::testing
