// SPDX-License-Identifier: MIT
// An animation with a generator of its own, seeded from the clock: what every program runs.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/Random.h"

#include <cstdint>

namespace skeinwell {

// One animation (its points and its surface) and the generator it draws from. Animations seeded
// at the same moment (one for each monitor, or each process) tell themselves apart by `salt`.
class TSeededAnimation {
  public:
    explicit TSeededAnimation(std::uint32_t salt = 0) : Salt(salt) {}

    // Seeds the generator from the clock with the salt and sets the animation up at `width` x
    // `height` pixels, black, with `settings`. Throws std::invalid_argument below 2 x 2.
    void Init(std::int32_t width, std::int32_t height, const TSettings& settings = {});

    // One frame, presented to `target`.
    void Step(TFrameTarget& target) { StepFrame(Animation, Random, target); }

    // The last frame (empty before Init).
    const TTrailBitmap& Frame() const { return Animation.TrailBitmap; }

  private:
    TAnimation Animation;
    TSeededRandom Random;
    std::uint32_t Salt;
};

// The program's one animation: the window program's, with the design's settings, or the page's,
// with the settings from its address. InitAnimation runs once, before the first StepFrame.
void InitAnimation(std::int32_t viewWidth, std::int32_t viewHeight, const TSettings& settings = {});
void StepFrame(TFrameTarget& target);

} // namespace skeinwell
