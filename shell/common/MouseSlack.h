// SPDX-License-Identifier: MIT
// How far the pointer may stray before a screensaver ends, the same on every platform.
#pragma once

namespace skeinwell {

// How far, in device pixels along either axis, the pointer may stray from where it was when the
// screensaver first saw it before the run ends: a window that appears under the pointer is told
// where it is, and a knock on the desk should not end it either.
inline constexpr int MouseSlack = 4;

} // namespace skeinwell
