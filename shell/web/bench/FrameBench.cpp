// SPDX-License-Identifier: MIT
// The page's frame, timed: StepFrame at the design size with the page's own PresentFrame (the
// RGBA conversion of the changed tiles), how much of the surface that converts, and each fade
// and 24-to-32-bit kernel on its own. Built natively and for WebAssembly, so that
// frame-ratio.sh can run both side by side.
//   web_frame_bench [FRAMES]     prints "frame MICROSECONDS", "changed RECTANGLES PERCENT" (the
//                                 rectangles the page puts, and their share of the surface,
//                                 a frame's mean) and one line per kernel
#include "animation/AnimationFrame.h"
#include "animation/Fade.h"
#include "animation/PixelKernels.h"
#include "shell/web/PaintBox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::int32_t Width = 601;
constexpr std::int32_t Height = 305;
constexpr int Batches = 9;

// The median over the batches of one call's time, in microseconds.
template <typename TCall>
double MedianMicroseconds(int calls, TCall call) {
    std::vector<double> batches;
    for (int batch = 0; batch < Batches; ++batch) {
        const auto start = TClock::now();
        for (int i = 0; i < calls; ++i) {
            call();
        }
        const std::chrono::duration<double, std::micro> spent = TClock::now() - start;
        batches.push_back(spent.count() / calls);
    }
    std::nth_element(batches.begin(), batches.begin() + Batches / 2, batches.end());
    return batches[Batches / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    skeinwell::TSeededRandom random(1);
    skeinwell::TAnimation animation;
    skeinwell::InitAnimation(animation, Width, Height, random);
    TPaintBox paintBox;
    paintBox.Create(Width, Height);
    // Into the steady state, where the trails cover much of the surface.
    for (int i = 0; i < 300; ++i) {
        skeinwell::StepFrame(animation, random, paintBox);
    }
    std::printf("frame %.2f\n", MedianMicroseconds(frames, [&] {
                    skeinwell::StepFrame(animation, random, paintBox);
                }));
    std::size_t rects = 0;
    std::size_t area = 0;
    for (int i = 0; i < frames; ++i) {
        skeinwell::StepFrame(animation, random, paintBox);
        rects += paintBox.ChangedRects().size();
        for (const skeinwell::TRect& rect : paintBox.ChangedRects()) {
            area += static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height);
        }
    }
    std::printf("changed %.1f %.1f\n", static_cast<double>(rects) / frames,
                100.0 * static_cast<double>(area) / frames / (Width * Height));

    // Each kernel over as many bytes as the surface has pixel bytes. The fade's and the
    // expansion's time does not depend on the values they meet; the fused kernels pass black
    // pixels by, so theirs are lit again every 64 fades, long before they could go black.
    const auto pixels = static_cast<std::size_t>(Width) * Height;
    std::vector<std::uint8_t> narrow(3 * pixels, 0xC8);
    std::vector<std::uint8_t> wide(4 * pixels);
    for (const skeinwell::TKernelFamily& kernels : skeinwell::AvailableKernelFamilies()) {
        std::printf("fade %s %.2f\n", kernels.Name, MedianMicroseconds(frames, [&] {
                        kernels.Fade(narrow.data(), narrow.size(), skeinwell::FadeAlpha);
                    }));
        std::printf("expand %s %.2f\n", kernels.Name, MedianMicroseconds(frames, [&] {
                        kernels.Expand(narrow.data(), wide.data(), pixels);
                    }));
        int fades = 0;
        std::printf("fadecopy %s %.2f\n", kernels.Name, MedianMicroseconds(frames, [&] {
                        if (fades++ % 64 == 0) {
                            std::fill(narrow.begin(), narrow.end(), std::uint8_t{0xC8});
                        }
                        kernels.FadeCopy(narrow.data(), wide.data(), pixels, skeinwell::FadeAlpha);
                    }));
    }
    return 0;
}
