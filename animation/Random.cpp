// SPDX-License-Identifier: MIT
#include "animation/Random.h"

#include <cassert>
#include <chrono>

namespace skeinwell {

// Seeds one engine from both halves of the clock's tick count and the salt, then draws bounded
// integers from it.
void TSeededRandom::SeedFromClock(std::uint32_t salt) {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                       salt};
    Engine.seed(seed);
}

std::int32_t TSeededRandom::Random(std::int32_t n) {
    assert(n >= 1);
    // Both bounds are included: n = 6 gives 0 to 5.
    return std::uniform_int_distribution<std::int32_t>{0, n - 1}(Engine);
}

} // namespace skeinwell
