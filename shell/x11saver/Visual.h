// SPDX-License-Identifier: MIT
// Whether a window's visual shows our frames' 32-bit pixels (blue, green, red, 255) as they are.
#pragma once

#include <cstdint>
#include <string>

namespace skeinwell::x11saver {

// What the server says about a window's visual and the images it takes for that depth.
struct TVisualFacts {
    std::uint8_t Class = 0; // XCB_VISUAL_CLASS_*
    std::uint8_t Depth = 0;
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    std::uint8_t BitsPerPixel = 0;      // of a ZPixmap image at Depth
    bool LeastSignificantFirst = false; // the server's image byte order
};

// Empty when the frames can be put as they are: 24- or 32-bit TrueColor, red, green and blue
// in the bytes 2, 1 and 0 of a 32-bit pixel stored little-end first. Otherwise what the visual
// is, in words ("8-bit PseudoColor"; "24-bit TrueColor with red in 0x0000ff").
std::string VisualProblem(const TVisualFacts& visual);

} // namespace skeinwell::x11saver
