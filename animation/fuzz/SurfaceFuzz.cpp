// SPDX-License-Identifier: MIT
// Strokes with any coordinates and colours, interleaved with fades, on surfaces of any size
// from 1 x 1 to 4096 x 4096. After every step: no byte outside the pixels has changed (the
// memory around the surface and every row's alignment bytes hold a canary pattern), and every
// pixel is black or a stroke colour faded some number of times; and a bitmap given the same
// steps, fading only its lit tiles and keeping a 32-bit copy now and then, holds the same pixels.

#include "FuzzInput.h"
#include "animation/StrokeSegment.h"
#include "animation/TrailBitmap.h"
#include "animation/oracles/FadedColors.h"
#include "animation/oracles/GuardedSurface.h"
#include "animation/oracles/PixelColor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

    // The same steps on a bitmap that fades only its lit tiles, now and then with a 32-bit
    // copy: its pixels must stay those of the surface, and its copy theirs.
    TTrailBitmap tiled;
    tiled.Create(width, height);
    static std::vector<std::uint8_t> copy;
    copy.assign(static_cast<std::size_t>(area) * 4, 0x5A);
    bool copyInStep = false;

    for (long step = 0; step < steps && !input.Empty(); ++step) {
        if (const auto op = input.Take<std::uint8_t>(); op % 4 == 0) {
            FadeTrail(surface);
            TBgrx32Copy to;
            if ((op & 4) != 0) {
                to = {copy.data(), width, height, std::ptrdiff_t{4} * width,
                      copyInStep && (op & 8) != 0};
            }
            BeginFrameWithFade(tiled, to);
            copyInStep = to.Bits != nullptr;
        } else {
            const std::int32_t x1 = TakeCoordinate(input, width);
            const std::int32_t y1 = TakeCoordinate(input, height);
            const std::int32_t x2 = TakeCoordinate(input, width);
            const std::int32_t y2 = TakeCoordinate(input, height);
            const TColor color = input.Take<std::uint32_t>() & 0x00FFFFFF;
            allowed.AddFaded(color);
            StrokeSegment(surface, x1, y1, x2, y2, color);
            StrokeSegment(tiled, x1, y1, x2, y2, color);
        }
        if (const std::string damage = guarded.DamagedCanary(); !damage.empty()) {
            Fail(damage, step);
        }
        TColor last = 0; // most pixels repeat their neighbour's colour
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* p = surface.Row(y);
            if (std::memcmp(p, tiled.Row(y), static_cast<std::size_t>(width) * BytesPerPixel) !=
                0) {
                Fail("row " + std::to_string(y) + " of the tiled bitmap differs", step);
            }
            if (copyInStep) {
                const std::uint8_t* q = copy.data() + std::ptrdiff_t{4} * width * y;
                for (std::int32_t x = 0; x < width; ++x, q += 4) {
                    if (oracles::ColorOf(q) != oracles::ColorOf(p + 3 * x) || q[3] != 0xFF) {
                        Fail("pixel " + std::to_string(x) + ", " + std::to_string(y) +
                                 " of the 32-bit copy differs",
                             step);
                    }
                }
            }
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
