// SPDX-License-Identifier: MIT
#include "animation/AnimationFrame.h"

#include "animation/Hue.h"

#include <stdexcept>
#include <string>

namespace skeinwell {

// Sets up an animation and advances it one frame at a time. InitAnimation has to run before
// StepFrame, which moves the points, fades the surface, strokes the lines over it and hands it to
// the target. Both draw from the caller's random generator.
void CheckViewSize(std::int32_t viewWidth, std::int32_t viewHeight) {
    if (viewWidth < 2 || viewHeight < 2) {
        throw std::invalid_argument("the drawing area is " + std::to_string(viewWidth) + " x " +
                                    std::to_string(viewHeight) +
                                    " pixels; the animation needs at least 2 x 2");
    }
}

TColor LineColor(TColours colours, std::size_t line, std::uint32_t frame) {
    const TColor color = Lines[line].Color;
    if (colours == TColours::Classic) {
        return color;
    }
    // Reducing the frame first keeps the unsigned sum from wrapping: lime, hue 510, in frame 1100
    // gives 1610, so hue 80. HueColor returns full-strength colours, so purple starts as fuchsia.
    return HueColor(static_cast<std::int32_t>((HueOf(color) + frame % HueSteps) % HueSteps));
}

void InitAnimation(TAnimation& animation, std::int32_t viewWidth, std::int32_t viewHeight,
                   TRandom& random) {
    // Checked before anything is changed, so a throw leaves the animation as it was.
    CheckViewSize(viewWidth, viewHeight);
    animation.Bounds = {0, 0, viewWidth, viewHeight};
    // The fade is handed over here only; StepFrame rereads the other settings every frame.
    animation.TrailBitmap.Create(viewWidth, viewHeight, animation.Settings.FadeAlpha());
    ClearTrail(animation.TrailBitmap);
    ScatterEndpoints(animation.MovingEndpoints(), animation.Bounds, random,
                     animation.Settings.Speed());
    animation.FrameNumber = 0;
}

void StepFrame(TAnimation& animation, TRandom& random, TFrameTarget& target) {
    const TSettings& settings = animation.Settings;
    MoveEndpoints(animation.MovingEndpoints(), animation.Bounds, random, settings.Speed());
    TTrailBitmap& trail = animation.TrailBitmap;
    // Fading before stroking leaves this frame's lines at full strength.
    BeginFrameWithFade(trail, target.FrameCopy());
    const auto lineCount = static_cast<std::size_t>(settings.LineCount());
    for (std::size_t i = 0; i < lineCount; ++i) {
        const TEndpoint& from = animation.Endpoints[Lines[i].From];
        const TEndpoint& to = animation.Endpoints[Lines[i].To];
        StrokeSegment(trail, from.X, from.Y, to.X, to.Y,
                      LineColor(settings.Colours(), i, animation.FrameNumber), settings.PenWidth());
    }
    ++animation.FrameNumber;
    target.PresentFrame(animation.TrailBitmap);
}

} // namespace skeinwell
