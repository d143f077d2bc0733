// SPDX-License-Identifier: MIT
// Pixel memory fenced with canaries, to show that nothing outside the pixels is written.
#pragma once

#include "animation/PixelView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skeinwell::oracles {

// Black pixel memory with a canary pattern before it, in every row's alignment bytes and after
// it, to prove that nothing outside the pixels is ever written.
class TGuardedSurface {
  public:
    static constexpr std::ptrdiff_t GuardBytes = 64;

    TGuardedSurface(std::int32_t width, std::int32_t height)
        : Memory(static_cast<std::size_t>(2 * GuardBytes + RowStride(width) * height)) {
        View = {Memory.data() + GuardBytes, width, height, RowStride(width)};
        ForEachCanary([&](std::ptrdiff_t at) { Memory[Index(at)] = Canary(at); });
    }

    // Describes the first canary byte that changed, or is empty when all are intact.
    std::string DamagedCanary() const {
        std::string damage;
        ForEachCanary([&](std::ptrdiff_t at) {
            if (damage.empty() && Memory[Index(at)] != Canary(at)) {
                damage = "byte " + std::to_string(at) + " outside the pixels was written";
            }
        });
        return damage;
    }

    TPixelView View;

  private:
    // Offsets are from the first pixel byte, so those before it are negative.
    static std::uint8_t Canary(std::ptrdiff_t at) {
        return static_cast<std::uint8_t>(0xA5 ^ at * 7);
    }
    static std::size_t Index(std::ptrdiff_t at) {
        return static_cast<std::size_t>(at + GuardBytes);
    }

    template <typename TVisit>
    void ForEachCanary(TVisit&& visit) const {
        const auto range = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            for (std::ptrdiff_t at = from; at < to; ++at) {
                visit(at);
            }
        };
        const std::ptrdiff_t rowBytes = std::ptrdiff_t{View.Width} * BytesPerPixel;
        range(-GuardBytes, 0);
        for (std::int32_t y = 0; y < View.Height; ++y) {
            range(y * View.Stride + rowBytes, (y + 1) * View.Stride);
        }
        range(View.Height * View.Stride, View.Height * View.Stride + GuardBytes);
    }

    std::vector<std::uint8_t> Memory;
};

} // namespace skeinwell::oracles
