// SPDX-License-Identifier: MIT
// One monitor's animation: seeding its generator and stepping its frames.
#include "shell/win32scr/MonitorAnimation.h"

void TMonitorAnimation::Init(std::int32_t width, std::int32_t height, std::uint32_t salt,
                             const skeinwell::TSettings& settings) {
    Animation.Settings = settings;
    Random.SeedFromClock(salt);
    skeinwell::InitAnimation(Animation, width, height, Random);
}

void TMonitorAnimation::Step(skeinwell::TFrameTarget& target) {
    skeinwell::StepFrame(Animation, Random, target);
}
