// SPDX-License-Identifier: MIT
// Strokes with any coordinates and colours, interleaved with fades, on surfaces of any size
// from 1 x 1 to 4096 x 4096. After every step: no byte outside the pixels has changed (the
// memory around the surface and every row's alignment bytes hold a canary pattern), and every
// pixel is black or a stroke colour faded some number of times.

#include "FuzzInput.h"
#include "animation/StrokeSegment.h"
#include "animation/TrailSurface.h"
#include "animation/oracles/FadedColors.h"
#include "animation/oracles/GuardedSurface.h"
#include "animation/oracles/PixelColor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace skeinwell::fuzz {
namespace {

[[noreturn]] void Fail(const std::string& what, long step) {
    std::fprintf(stderr, "surface fuzz: %s, step %ld\n", what.c_str(), step);
    std::abort();
}

// Decodes one side: mostly small, sometimes up to 4096.
std::int32_t TakeSide(TFuzzInput& input) {
    const auto raw = input.Take<std::uint16_t>();
    const auto range = (input.Take<std::uint8_t>() & 15) == 0 ? 4096 : 70;
    return 1 + raw % range;
}

// Decodes one coordinate: any int32_t, or one near the surface's edges.
std::int32_t TakeCoordinate(TFuzzInput& input, std::int32_t side) {
    const auto mode = input.Take<std::uint8_t>();
    if (mode & 1) {
        return input.Take<std::int32_t>();
    }
    return static_cast<std::int32_t>(mode >> 1) - 8 + (mode & 2 ? side - 56 : 0);
}

} // namespace
} // namespace skeinwell::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skeinwell;
    using namespace skeinwell::fuzz;
    TFuzzInput input(data, size);
    const std::int32_t width = TakeSide(input);
    const std::int32_t height = TakeSide(input);
    oracles::TGuardedSurface guarded(width, height);
    const TPixelView surface = guarded.View;
    // Long sequences on small surfaces, a few steps on the largest: about 4 million pixel
    // checks per input at most, to keep the fuzzer quick.
    const std::int64_t area = std::int64_t{width} * height;
    const std::int64_t steps = std::clamp<std::int64_t>(4'000'000 / area, 2, 48);

    // Every colour a pixel may hold: black and the strokes' colours at every level of fading.
    // One set for the whole run, cleared for each input: cheaper than 2 MB allocated each time.
    static oracles::TFadedColorSet allowed;
    allowed.Clear();

    for (long step = 0; step < steps && !input.Empty(); ++step) {
        if (input.Take<std::uint8_t>() % 4 == 0) {
            FadeTrail(surface);
        } else {
            const std::int32_t x1 = TakeCoordinate(input, width);
            const std::int32_t y1 = TakeCoordinate(input, height);
            const std::int32_t x2 = TakeCoordinate(input, width);
            const std::int32_t y2 = TakeCoordinate(input, height);
            const TColor color = input.Take<std::uint32_t>() & 0x00FFFFFF;
            allowed.AddFaded(color);
            StrokeSegment(surface, x1, y1, x2, y2, color);
        }
        if (const std::string damage = guarded.DamagedCanary(); !damage.empty()) {
            Fail(damage, step);
        }
        TColor last = 0; // most pixels repeat their neighbour's colour
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* p = surface.Row(y);
            for (std::int32_t x = 0; x < width; ++x, p += BytesPerPixel) {
                const TColor c = oracles::ColorOf(p);
                if (c != last && !allowed.Contains(c)) {
                    Fail("pixel " + std::to_string(x) + ", " + std::to_string(y) +
                             " holds no faded stroke colour",
                         step);
                }
                last = c;
            }
        }
    }
    return 0;
}
