// SPDX-License-Identifier: MIT
// Strokes with any coordinates and colours, interleaved with fades, on surfaces of any size
// from 1 x 1 to 4096 x 4096. After every step: no byte outside the pixels has changed (the
// memory around the surface and every row's alignment bytes hold a canary pattern), and every
// pixel is black or a stroke colour faded some number of times.

#include "../tests/FadedColors.h"
#include "FuzzInput.h"
#include "animation/TrailSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace skeinwell::fuzz {
namespace {

constexpr std::ptrdiff_t GuardBytes = 64;

std::uint8_t Canary(std::size_t i) {
    return static_cast<std::uint8_t>(0xA5 ^ (i * 7));
}

[[noreturn]] void Fail(const char* what, long a, long b) {
    std::fprintf(stderr, "surface fuzz: %s (%ld, %ld)\n", what, a, b);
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
    const std::ptrdiff_t stride = RowStride(width);

    const std::size_t rowBytes = std::size_t(width) * BytesPerPixel;
    std::vector<std::uint8_t> memory(std::size_t(2 * GuardBytes + stride * height));
    const auto forEachCanary = [&](auto&& visit) {
        const auto range = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            for (std::ptrdiff_t offset = from; offset < to; ++offset) {
                visit(offset, std::size_t(offset + GuardBytes));
            }
        };
        range(-GuardBytes, 0);
        for (std::int32_t y = 0; y < height; ++y) {
            range(y * stride + std::ptrdiff_t(rowBytes), (y + 1) * stride);
        }
        range(stride * height, stride * height + GuardBytes);
    };
    forEachCanary([&](std::ptrdiff_t, std::size_t i) { memory[i] = Canary(i); });
    const TPixelView surface{memory.data() + GuardBytes, width, height, stride};
    ClearTrail(surface);
    // Long sequences on small surfaces, a few steps on the largest: about 4 million pixel
    // checks per input at most, to keep the fuzzer quick.
    const std::int64_t area = std::int64_t{width} * height;
    const std::int64_t steps = std::clamp<std::int64_t>(4'000'000 / area, 2, 48);

    // Every colour a pixel may hold: black and the strokes' colours at every level of fading.
    std::vector<TColor> allowed{0};
    const auto allow = [&](TColor color) {
        for (TColor c : testing::FadeSequence(color)) {
            if (std::find(allowed.begin(), allowed.end(), c) != allowed.end()) {
                return;
            }
            allowed.push_back(c);
        }
    };

    for (int step = 0; step < steps && !input.Empty(); ++step) {
        if (input.Take<std::uint8_t>() % 4 == 0) {
            FadeTrail(surface);
        } else {
            const std::int32_t x1 = TakeCoordinate(input, width);
            const std::int32_t y1 = TakeCoordinate(input, height);
            const std::int32_t x2 = TakeCoordinate(input, width);
            const std::int32_t y2 = TakeCoordinate(input, height);
            const TColor color = input.Take<std::uint32_t>() & 0x00FFFFFF;
            allow(color);
            StrokeSegment(surface, x1, y1, x2, y2, color);
        }
        std::sort(allowed.begin(), allowed.end());
        forEachCanary([&](std::ptrdiff_t offset, std::size_t i) {
            if (memory[i] != Canary(i)) {
                Fail("a byte outside the pixels changed at offset", offset, step);
            }
        });
        TColor last = 0; // most pixels repeat their neighbour's colour
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* p = surface.Row(y);
            for (std::int32_t x = 0; x < width; ++x, p += BytesPerPixel) {
                const TColor c = TColor{p[0]} << 16 | TColor{p[1]} << 8 | p[2];
                if (c != last && !std::binary_search(allowed.begin(), allowed.end(), c)) {
                    Fail("a pixel holds no faded stroke colour at", x, y);
                }
                last = c;
            }
        }
    }
    return 0;
}
