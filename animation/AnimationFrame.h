// SPDX-License-Identifier: MIT
// One frame of the animation: the points moved, the trails faded, the lines stroked and shown.
#pragma once

#include "animation/EndpointMotion.h"
#include "animation/Lines.h"
#include "animation/Random.h"
#include "animation/StrokeSegment.h"
#include "animation/TrailBitmap.h"

#include <cstdint>

namespace skeinwell {

// Where a finished frame goes: the window's drawing area, or a test's capture.
class TFrameTarget {
  public:
    virtual ~TFrameTarget() = default;

    // Asked at the start of every frame: the 32-bit memory the frame should keep a copy of
    // itself in as it draws (an image's pixels, a shared-memory segment), so that only what
    // changed is written. None, the default: the target copies what it needs in PresentFrame.
    virtual TBgrx32Copy FrameCopy() { return {}; }

    // Shows the frame, unscaled and opaque, with its top-left corner at (0, 0). The copy from
    // FrameCopy, if any, is up to date, and frame.TileMap() tells which tiles differ from the
    // frame before (every tile, on a frame after the surface was made or the copy was new):
    // a target may put only those on screen.
    virtual void PresentFrame(const TTrailBitmap& frame) = 0;
};

// Everything one animation holds: the bounds, the points and the surface they draw on.
struct TAnimation {
    TBounds Bounds;
    TEndpoints Endpoints{};
    TTrailBitmap TrailBitmap;
};

// Throws std::invalid_argument unless the drawing area is at least 2 x 2 pixels, the least
// that ScatterEndpoints can place points in.
void CheckViewSize(std::int32_t viewWidth, std::int32_t viewHeight);

// Sets the bounds to the drawing area, creates the surface at its size, clears it to black and
// scatters the points with draws from `random`.
void InitAnimation(TAnimation& animation, std::int32_t viewWidth, std::int32_t viewHeight,
                   TRandom& random);

// One frame: move the points, fade the surface, stroke the lines, present the result.
// Only the tiles that may hold a lit pixel are faded, and copied to the target's 32-bit memory
// if it has some; the picture is the same as if every pixel were.
void StepFrame(TAnimation& animation, TRandom& random, TFrameTarget& target);

} // namespace skeinwell
