// SPDX-License-Identifier: MIT
// The moving points the lines are drawn between: where they start and how they bounce.
#pragma once

#include "animation/Lines.h"
#include "animation/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace skeinwell {

// One moving point: position in drawing-area pixels (origin top-left, Y down) and velocity in
// pixels per frame. Every velocity component has a magnitude of 1 .. the motion's largest step
// (MaxSpeed in the design) and is never 0.
struct TEndpoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t VX = 0;
    std::int32_t VY = 0;

    friend bool operator==(const TEndpoint&, const TEndpoint&) = default;
};

// The design's largest step; a screensaver's speed setting may choose another.
inline constexpr std::int32_t MaxSpeed = 3;

// Points 2k and 2k + 1 carry line k (Lines.h). An animation of n lines moves the first 2n.
using TEndpoints = std::array<TEndpoint, EndpointCount>;

// The rectangle the points bounce in. The maxima are the drawing area's width and height
// themselves, so a point may stand one pixel beyond the last column or row.
struct TBounds {
    std::int32_t MinX = 0;
    std::int32_t MinY = 0;
    std::int32_t MaxX = 0;
    std::int32_t MaxY = 0;
};

// One axis, bouncing with its speed kept: used by every Y axis and by the X axes of the odd
// points. Both tests are strict: landing exactly on a limit is not a bounce.
void ReflectAxis(std::int32_t& p, std::int32_t& v, std::int32_t lo, std::int32_t hi);

// One axis, bouncing with a fresh random speed of 1 .. maxSpeed: used by the X axes of the
// even points. Draws from `random` only when it bounces.
void RespeedAxis(std::int32_t& p, std::int32_t& v, std::int32_t lo, std::int32_t hi,
                 TRandom& random, std::int32_t maxSpeed = MaxSpeed);

// Starting places and velocities, in index order, four draws each: X in 0 .. MaxX - 2, Y in
// 0 .. MaxY - 2, VX in -maxSpeed .. -1 (left), VY in 1 .. maxSpeed (down). Needs MaxX and MaxY
// of at least 2.
void ScatterEndpoints(std::span<TEndpoint> points, const TBounds& bounds, TRandom& random,
                      std::int32_t maxSpeed = MaxSpeed);

// One frame of motion: points in index order, X before Y.
void MoveEndpoints(std::span<TEndpoint> points, const TBounds& bounds, TRandom& random,
                   std::int32_t maxSpeed = MaxSpeed);

} // namespace skeinwell
