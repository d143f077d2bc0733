// SPDX-License-Identifier: MIT
// The colours a trail may hold, worked out independently of the fade under test.
#pragma once

#include "animation/Color.h"
#include "animation/Fade.h"
#include "animation/Lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace skeinwell::oracles {

// What one fade does, written out independently of the code under test: each channel becomes
// floor(channel * alpha / 256), at the design's factor floor(channel * 250 / 256).
constexpr std::uint8_t FadedChannel(std::uint8_t channel, std::uint8_t alpha = FadeAlpha) {
    return static_cast<std::uint8_t>(channel * alpha / 256);
}

constexpr TColor FadedOnce(TColor c) {
    return TColor{FadedChannel(BlueOf(c))} << 16 | TColor{FadedChannel(GreenOf(c))} << 8 |
           TColor{FadedChannel(RedOf(c))};
}

// The colours a pixel may hold on a trail: black, and each colour added, faded any number of
// times. One bit for each of the 2^24 colours, so a look-up costs the same for any of them.
class TFadedColorSet {
  public:
    TFadedColorSet() : Bits((std::size_t{1} << 24) / 64) { Insert(0); }

    // Back to black alone, keeping the memory.
    void Clear() {
        std::memset(Bits.data(), 0, Bits.size() * sizeof(Bits[0]));
        Count = 0;
        Insert(0);
    }

    // `color` and everything it fades to, down to black.
    void AddFaded(TColor color) {
        for (TColor c = color & 0x00FFFFFF; c != 0; c = FadedOnce(c)) {
            Insert(c);
        }
    }

    bool Contains(TColor c) const { return c <= 0x00FFFFFF && (Bits[c / 64] >> (c % 64) & 1) != 0; }

    std::size_t Size() const { return Count; }

  private:
    void Insert(TColor c) {
        std::uint64_t& word = Bits[c / 64];
        const std::uint64_t bit = std::uint64_t{1} << (c % 64);
        Count += (word & bit) == 0;
        word |= bit;
    }

    std::vector<std::uint64_t> Bits;
    std::size_t Count = 0;
};

// Every colour the design's trails may hold: black, and each of its lines' colours faded any
// number of times.
inline TFadedColorSet FadedLineColors() {
    TFadedColorSet colors;
    for (std::size_t k = 0; k < DesignLineCount; ++k) {
        colors.AddFaded(Lines[k].Color);
    }
    return colors;
}

} // namespace skeinwell::oracles
