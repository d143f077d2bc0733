// SPDX-License-Identifier: MIT
// The inner loops of the pixel work (fade, widen, both at once), each in every implementation.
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

// Both in one pass: fades a run of 3-byte pixels in place and brings their 4-byte copy at `to`
// up to date, which must hold the copy of the pixels as they were: the same bytes as a fade
// followed by an expansion. A pixel the fade leaves as it is (a black one) may be passed by, so
// that a run's black stretches cost a read and no writes.
// FadeCopyRows does the same to `rows` runs of `count` pixels, each `stride` bytes after the
// last, whose copies lie `toStride` bytes apart: a run of tiles, one call for all its rows.
struct TFadeCopyKernel {
    const char* Name;
    void (*FadeCopy)(std::uint8_t* pixels, std::uint8_t* to, std::size_t count);
    void (*FadeCopyRows)(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                         std::ptrdiff_t toStride, std::size_t count, std::int32_t rows);
};

std::span<const TFadeKernel> AvailableFadeKernels();
std::span<const TExpandKernel> AvailableExpandKernels();
std::span<const TFadeCopyKernel> AvailableFadeCopyKernels();

// The fastest of each, chosen once at run time.
const TFadeKernel& FastestFadeKernel();
const TExpandKernel& FastestExpandKernel();
const TFadeCopyKernel& FastestFadeCopyKernel();

} // namespace skeinwell
