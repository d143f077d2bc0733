// SPDX-License-Identifier: MIT
#include "animation/SeededAnimation.h"

namespace skeinwell {

void TSeededAnimation::Init(std::int32_t width, std::int32_t height, const TSettings& settings) {
    Animation.Settings = settings;
    // The settings are stored and the generator seeded first, because InitAnimation is handed
    // both: the settings inside Animation, the generator by reference.
    Random.SeedFromClock(Salt);
    InitAnimation(Animation, width, height, Random);
}

namespace {

// Takes the default salt, 0.
TSeededAnimation ProgramAnimation;

} // namespace

void InitAnimation(std::int32_t viewWidth, std::int32_t viewHeight, const TSettings& settings) {
    ProgramAnimation.Init(viewWidth, viewHeight, settings);
}

void StepFrame(TFrameTarget& target) {
    ProgramAnimation.Step(target);
}

} // namespace skeinwell
