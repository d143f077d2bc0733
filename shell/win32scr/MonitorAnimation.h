// SPDX-License-Identifier: MIT
// One monitor's animation, with a generator of its own.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/Random.h"
#include "animation/Settings.h"

#include <cstdint>

// The animation of one monitor (or of the preview): its points, its surface and its own
// generator, so that no two monitors show the same picture.
class TMonitorAnimation {
  public:
    // Seeds the generator from the clock with `salt` (a number no other monitor of the run has)
    // and sets the animation up at `width` x `height` device pixels with `settings`. Throws
    // std::invalid_argument below 2 x 2.
    void Init(std::int32_t width, std::int32_t height, std::uint32_t salt,
              const skeinwell::TSettings& settings = {});
    // One frame, presented to `target`.
    void Step(skeinwell::TFrameTarget& target);

    // The last frame, for repainting.
    const skeinwell::TTrailBitmap& Frame() const { return Animation.TrailBitmap; }

  private:
    skeinwell::TAnimation Animation;
    skeinwell::TSeededRandom Random;
};
