// SPDX-License-Identifier: MIT
#include "shell/x11saver/Visual.h"

#include <cstdio>
#include <xcb/xcb.h>

namespace skeinwell::x11saver {

namespace {

const char* ClassName(std::uint8_t visualClass) {
    switch (visualClass) {
    case XCB_VISUAL_CLASS_STATIC_GRAY:
        return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE:
        return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR:
        return "StaticColor";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR:
        return "PseudoColor";
    case XCB_VISUAL_CLASS_TRUE_COLOR:
        return "TrueColor";
    case XCB_VISUAL_CLASS_DIRECT_COLOR:
        return "DirectColor";
    default:
        return "unknown";
    }
}

// Pads to six digits, so 0xff reads 0x0000ff; a wider mask keeps all its digits.
std::string Hex(std::uint32_t mask) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06x", mask);
    return text;
}

} // namespace

std::string VisualProblem(const TVisualFacts& visual) {
    // Each refusal starts with these words, and the first check that fails decides what follows
    // them.
    const std::string kind = std::to_string(visual.Depth) + "-bit " + ClassName(visual.Class);
    if (visual.Class != XCB_VISUAL_CLASS_TRUE_COLOR || (visual.Depth != 24 && visual.Depth != 32)) {
        return kind;
    }
    if (visual.RedMask != 0xff0000 || visual.GreenMask != 0x00ff00 || visual.BlueMask != 0x0000ff) {
        return kind + " with red in " + Hex(visual.RedMask) + ", green in " +
               Hex(visual.GreenMask) + " and blue in " + Hex(visual.BlueMask);
    }
    // Depth 24 can also be packed into three bytes, while TScreenImage lays out its rows at four
    // bytes a pixel.
    if (visual.BitsPerPixel != 32) {
        return kind + " stored in " + std::to_string(visual.BitsPerPixel) + " bits a pixel";
    }
    // Read from the other end, the bytes blue, green, red, 255 make 0xBBGGRRFF: the red mask would
    // pick out green, the green mask red, and blue would always be full.
    if (!visual.LeastSignificantFirst) {
        return kind + " stored most significant byte first";
    }
    return {};
}

} // namespace skeinwell::x11saver
