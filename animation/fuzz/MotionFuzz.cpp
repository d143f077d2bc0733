// SPDX-License-Identifier: MIT
// The motion from any in-bounds start in any area of at least 2 x 2, at any speed a user may
// choose, with any random draws. Every frame: no velocity is 0, every magnitude stays 1 .. the
// speed, the speeds that must be kept are kept, and where the area is at least the speed across
// an axis, the points stay in bounds on it.

#include "FuzzInput.h"
#include "animation/EndpointMotion.h"
#include "animation/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace skeinwell::fuzz {
namespace {

[[noreturn]] void Fail(const char* what, std::size_t point, int frame) {
    std::fprintf(stderr, "motion fuzz: %s, point %zu, frame %d\n", what, point, frame);
    std::abort();
}

// Draws from the fuzzer's bytes, checking that each is asked for in range.
class TFuzzRandom final : public TRandom {
  public:
    explicit TFuzzRandom(TFuzzInput& input) : Input(input) {}
    std::int32_t Random(std::int32_t n) override {
        if (n < 1) {
            std::fprintf(stderr, "motion fuzz: random(%d)\n", n);
            std::abort();
        }
        return static_cast<std::int32_t>(Input.Take<std::uint8_t>() % std::uint32_t(n));
    }

  private:
    TFuzzInput& Input;
};

std::int32_t TakeLimit(TFuzzInput& input) {
    const auto raw = input.Take<std::uint32_t>();
    const auto small = input.Take<std::uint8_t>() & 1;
    // Mostly areas a window might have; sometimes any size up to the largest int32_t.
    return 2 + static_cast<std::int32_t>(small ? raw % 700 : raw % 0x7FFFFFFEu);
}

std::int32_t TakeIn(TFuzzInput& input, std::int32_t hi) {
    return static_cast<std::int32_t>(input.Take<std::uint32_t>() % (std::uint32_t(hi) + 1));
}

// 1 .. MaxSpeedSetting; the design's MaxSpeed where the input has run out.
std::int32_t TakeSpeed(TFuzzInput& input) {
    return 1 + (input.Take<std::uint8_t>() + MaxSpeed - 1) % MaxSpeedSetting;
}

std::int32_t TakeVelocity(TFuzzInput& input, std::int32_t speed) {
    const auto raw = input.Take<std::uint8_t>();
    const std::int32_t magnitude = 1 + raw % speed;
    return raw & 0x80 ? -magnitude : magnitude;
}

int Magnitude(std::int32_t v) {
    return v < 0 ? -v : v;
}

} // namespace
} // namespace skeinwell::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skeinwell;
    using namespace skeinwell::fuzz;
    TFuzzInput input(data, size);
    const TBounds bounds{0, 0, TakeLimit(input), TakeLimit(input)};
    const std::int32_t speed = TakeSpeed(input);
    TEndpoints points{};
    for (TEndpoint& p : points) {
        p = {TakeIn(input, bounds.MaxX), TakeIn(input, bounds.MaxY), TakeVelocity(input, speed),
             TakeVelocity(input, speed)};
    }
    const TEndpoints start = points;
    const int frames = 1 + input.Take<std::uint16_t>() % 2000;
    const bool xInBounds = bounds.MaxX - bounds.MinX >= speed;
    const bool yInBounds = bounds.MaxY - bounds.MinY >= speed;
    TFuzzRandom random(input);

    for (int frame = 0; frame < frames; ++frame) {
        MoveEndpoints(points, bounds, random, speed);
        for (std::size_t i = 0; i < EndpointCount; ++i) {
            const TEndpoint& p = points[i];
            if (p.VX == 0 || p.VY == 0) {
                Fail("a velocity is 0", i, frame);
            }
            if (Magnitude(p.VX) > speed || Magnitude(p.VY) > speed) {
                Fail("a speed is above the chosen one", i, frame);
            }
            if (Magnitude(p.VY) != Magnitude(start[i].VY) ||
                (i % 2 == 1 && Magnitude(p.VX) != Magnitude(start[i].VX))) {
                Fail("a speed that must be kept changed", i, frame);
            }
            if (xInBounds && (p.X < bounds.MinX || p.X > bounds.MaxX)) {
                Fail("X left the bounds", i, frame);
            }
            if (yInBounds && (p.Y < bounds.MinY || p.Y > bounds.MaxY)) {
                Fail("Y left the bounds", i, frame);
            }
        }
    }
    return 0;
}
