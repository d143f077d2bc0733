// SPDX-License-Identifier: MIT
// The lines the animation draws, said once: the points each runs between, and its colour.
#pragma once

#include "animation/Color.h"

#include <array>
#include <cstddef>
#include <span>

namespace skeinwell {

// The lines' colours: the design's three, then those of a screensaver's further lines, 4 to 12,
// which with the three make twelve hues some 30 degrees apart, each line's far from the lines
// just before it.
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clDodgerBlue = 0x00FF901E;
inline constexpr TColor clOrange = 0x00008CFF;
inline constexpr TColor clBlueViolet = 0x00E22B8A;
inline constexpr TColor clHotPink = 0x00B469FF;
inline constexpr TColor clSpringGreen = 0x007FFF00;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clChartreuse = 0x0000FF7F;

// One line: stroked from one endpoint to another in its own colour.
struct TLine {
    std::size_t From;
    std::size_t To;
    TColor Color;
};

// Stroked in this order, so where lines cross the later one is on top. The window program
// draws the first DesignLineCount; a screensaver's user may choose up to all of them.
inline constexpr auto Lines = std::to_array<TLine>({
    {0, 1, clLime},
    {2, 3, clPurple},
    {4, 5, clYellow},
    {6, 7, clAqua},
    {8, 9, clRed},
    {10, 11, clDodgerBlue},
    {12, 13, clOrange},
    {14, 15, clBlueViolet},
    {16, 17, clHotPink},
    {18, 19, clSpringGreen},
    {20, 21, clBlue},
    {22, 23, clChartreuse},
});
inline constexpr std::size_t DesignLineCount = 3;

// Two points a line.
inline constexpr std::size_t EndpointCount = 2 * Lines.size();

// True when line k runs from point 2k to point 2k + 1: the even point starts the stroke, the odd
// one ends it, and the motion tells them apart by their index alone.
constexpr bool RunsBetweenItsPair(std::span<const TLine> lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].From != 2 * k || lines[k].To != 2 * k + 1) {
            return false;
        }
    }
    return true;
}
static_assert(RunsBetweenItsPair(Lines), "line k runs from point 2k to point 2k + 1");

} // namespace skeinwell
