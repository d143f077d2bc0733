// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace skeinwell {

// The inner loops of the pixel work, each in several implementations that give exactly the
// same bytes and differ only in speed. The portable one always comes first; the vector ones
// follow where this CPU can run them, the fastest last.

// Fades a run of channel bytes in place.
struct TFadeKernel {
    const char* Name;
    void (*Fade)(std::uint8_t* bytes, std::size_t count);
};

// Widens a run of 3-byte pixels (blue, green, red) to 4-byte ones (blue, green, red, 255).
struct TExpandKernel {
    const char* Name;
    void (*Expand)(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
};

std::span<const TFadeKernel> AvailableFadeKernels();
std::span<const TExpandKernel> AvailableExpandKernels();

// The fastest of each, chosen once at run time.
const TFadeKernel& FastestFadeKernel();
const TExpandKernel& FastestExpandKernel();

} // namespace skeinwell
