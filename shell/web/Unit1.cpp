// SPDX-License-Identifier: MIT
// The page's window TForm1 as the page's script calls it: FormCreate once, when the canvas has
// its size, Timer1Timer on every tick, and ChangedRects to learn what to put on the canvas.
#include "animation/Fade.h"
#include "animation/SeededAnimation.h"
#include "shell/web/PaintBox.h"

#include <cstdint>
#include <emscripten/emscripten.h>
#include <type_traits>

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

// The parts of the pixels the last frame changed, the only ones the page puts on the canvas:
// ChangedRectCount rectangles from ChangedRects on, each four 32-bit words, x, y, width, height.
static_assert(std::is_standard_layout_v<skeinwell::TRect> && sizeof(skeinwell::TRect) == 16);

EMSCRIPTEN_KEEPALIVE const skeinwell::TRect* ChangedRects() {
    return PaintBox1.ChangedRects().data();
}

EMSCRIPTEN_KEEPALIVE std::int32_t ChangedRectCount() {
    return static_cast<std::int32_t>(PaintBox1.ChangedRects().size());
}

} // extern "C"
