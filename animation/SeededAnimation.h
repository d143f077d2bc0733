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
    // `height` pixels, black. Throws std::invalid_argument below 2 x 2.
    void Init(std::int32_t width, std::int32_t height);

    // One frame, presented to `target`.
    void Step(TFrameTarget& target) { StepFrame(Animation, Random, target); }

    // The last frame (empty before Init).
    const TTrailBitmap& Frame() const { return Animation.TrailBitmap; }

  private:
    TAnimation Animation;
    TSeededRandom Random;
    std::uint32_t Salt;
};

// The window program's one animation. InitAnimation runs once, before the first StepFrame.
void InitAnimation(std::int32_t viewWidth, std::int32_t viewHeight);
void StepFrame(TFrameTarget& target);

} // namespace skeinwell
