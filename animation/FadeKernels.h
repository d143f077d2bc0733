#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace skeinwell {

// One implementation of the fade over a run of channel bytes. All of them give exactly the
// result of the plain formula; they differ only in speed.
struct TFadeKernel {
    const char* Name;
    void (*Fade)(std::uint8_t* bytes, std::size_t count);
};

// The kernels this CPU can run, the portable one first and the fastest last.
std::span<const TFadeKernel> AvailableFadeKernels();

// The fastest of them, chosen once at run time.
const TFadeKernel& FastestFadeKernel();

} // namespace skeinwell
