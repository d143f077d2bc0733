// SPDX-License-Identifier: MIT
// The page's window TForm1 as the page's script calls it: FormCreate once, when the canvas has
// its size, and Timer1Timer on every tick.
#include "animation/AnimationFrame.h"
#include "animation/Fade.h"
#include "shell/web/PaintBox.h"

#include <cstdint>
#include <emscripten/emscripten.h>

namespace {

TPaintBox PaintBox1;

} // namespace

extern "C" {

// The timer's interval, in milliseconds: the period the fade is tuned to.
EMSCRIPTEN_KEEPALIVE int Timer1Interval() {
    return skeinwell::FramePeriodMs;
}

// Sets the animation up at the canvas's size in device pixels and returns where the RGBA pixels
// of every frame will be.
EMSCRIPTEN_KEEPALIVE std::uint8_t* FormCreate(std::int32_t width, std::int32_t height) {
    PaintBox1.Create(width, height);
    skeinwell::InitAnimation(width, height);
    return PaintBox1.Pixels();
}

EMSCRIPTEN_KEEPALIVE void Timer1Timer() {
    skeinwell::StepFrame(PaintBox1);
}

} // extern "C"
