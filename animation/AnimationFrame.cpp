// SPDX-License-Identifier: MIT
#include "animation/AnimationFrame.h"

#include <stdexcept>
#include <string>

namespace skeinwell {

void CheckViewSize(std::int32_t viewWidth, std::int32_t viewHeight) {
    if (viewWidth < 2 || viewHeight < 2) {
        throw std::invalid_argument("the drawing area is " + std::to_string(viewWidth) + " x " +
                                    std::to_string(viewHeight) +
                                    " pixels; the animation needs at least 2 x 2");
    }
}

void InitAnimation(TAnimation& animation, std::int32_t viewWidth, std::int32_t viewHeight,
                   TRandom& random) {
    CheckViewSize(viewWidth, viewHeight);
    animation.Bounds = {0, 0, viewWidth, viewHeight};
    animation.TrailBitmap.Create(viewWidth, viewHeight);
    ClearTrail(animation.TrailBitmap);
    ScatterEndpoints(animation.Endpoints, animation.Bounds, random);
}

void StepFrame(TAnimation& animation, TRandom& random, TFrameTarget& target) {
    MoveEndpoints(animation.Endpoints, animation.Bounds, random);
    TTrailBitmap& trail = animation.TrailBitmap;
    BeginFrameWithFade(trail, target.FrameCopy());
    for (const TLine& line : Lines) {
        const TEndpoint& from = animation.Endpoints[line.From];
        const TEndpoint& to = animation.Endpoints[line.To];
        StrokeSegment(trail, from.X, from.Y, to.X, to.Y, line.Color);
    }
    target.PresentFrame(animation.TrailBitmap);
}

} // namespace skeinwell
