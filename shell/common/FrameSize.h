// SPDX-License-Identifier: MIT
// The largest frame a screensaver draws.
#pragma once

#include <cstdint>

namespace skeinwell {

// The most a screensaver's frame spans each way. Two 8K monitors side by side fit; the frame's
// memory stays below 1.9 GB, where a window of 65535 x 65535 would take 30.
inline constexpr std::int32_t MaxFrameSide = 16384;

} // namespace skeinwell
