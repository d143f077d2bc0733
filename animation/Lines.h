// SPDX-License-Identifier: MIT
// The lines the animation draws, said once: the points each runs between, and its colour.
#pragma once

#include "animation/Color.h"

#include <array>
#include <cstddef>
#include <span>

namespace skeinwell {

// The lines' colours.
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clYellow = 0x0000FFFF;

// One line: stroked from one endpoint to another in its own colour.
struct TLine {
    std::size_t From;
    std::size_t To;
    TColor Color;
};

// Stroked in this order, so where lines cross the later one is on top.
inline constexpr auto Lines = std::to_array<TLine>({
    {0, 1, clLime},
    {2, 3, clPurple},
    {4, 5, clYellow},
});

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
