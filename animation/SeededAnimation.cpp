// SPDX-License-Identifier: MIT
#include "animation/SeededAnimation.h"

namespace skeinwell {

void TSeededAnimation::Init(std::int32_t width, std::int32_t height) {
    Random.SeedFromClock(Salt);
    InitAnimation(Animation, width, height, Random);
}

namespace {

TSeededAnimation ProgramAnimation;

} // namespace

void InitAnimation(std::int32_t viewWidth, std::int32_t viewHeight) {
    ProgramAnimation.Init(viewWidth, viewHeight);
}

void StepFrame(TFrameTarget& target) {
    ProgramAnimation.Step(target);
}

} // namespace skeinwell
