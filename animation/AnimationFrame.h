// SPDX-License-Identifier: MIT
// One frame of the animation: the points moved, the trails faded, the lines stroked and shown.
#pragma once

#include "animation/EndpointMotion.h"
#include "animation/Lines.h"
#include "animation/Random.h"
#include "animation/Settings.h"
#include "animation/StrokeSegment.h"
#include "animation/TrailBitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace skeinwell {

// Line `line`'s colour in frame `frame` (counted from 0 after InitAnimation): its colour in the
// table, or with changing colours that colour's hue moved on one step of HueSteps a frame, a
// full turn of the hues in 76.5 seconds.
TColor LineColor(TColours colours, std::size_t line, std::uint32_t frame);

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

// Everything one animation holds: its settings, the bounds, the points, the surface they draw
// on, and the frames drawn since InitAnimation.
struct TAnimation {
    TSettings Settings;
    TBounds Bounds;
    TEndpoints Endpoints{};
    TTrailBitmap TrailBitmap;
    std::uint32_t FrameNumber = 0;

    // The points that carry the settings' lines.
    std::span<TEndpoint> MovingEndpoints() {
        return std::span(Endpoints).first(2 * static_cast<std::size_t>(Settings.LineCount()));
    }
};

// Throws std::invalid_argument unless the drawing area is at least 2 x 2 pixels, the least
// that ScatterEndpoints can place points in.
void CheckViewSize(std::int32_t viewWidth, std::int32_t viewHeight);

// Sets the bounds to the drawing area, creates the surface at its size with the settings'
// fade, clears it to black and scatters the settings' lines' points with draws from `random`.
void InitAnimation(TAnimation& animation, std::int32_t viewWidth, std::int32_t viewHeight,
                   TRandom& random);

// One frame: move the points, fade the surface, stroke the settings' lines with their pen and
// colours, present the result.
// Only the tiles that may hold a lit pixel are faded, and copied to the target's 32-bit memory
// if it has some; the picture is the same as if every pixel were.
void StepFrame(TAnimation& animation, TRandom& random, TFrameTarget& target);

} // namespace skeinwell
