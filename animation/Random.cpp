// SPDX-License-Identifier: MIT
#include "animation/Random.h"

#include <atomic>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace skeinwell {

namespace {

// The seed SKEINWELL_SEED fixes, if it is set to one.
std::optional<std::uint32_t> FixedSeed() {
    const char* text = std::getenv("SKEINWELL_SEED");
    // A variable set to nothing counts as unset, so it draws no message.
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    const char* end = text + std::strlen(text);
    std::uint32_t seed = 0;
    const auto [stop, error] = std::from_chars(text, end, seed);
    // Both tests are needed: from_chars accepts "12x" and merely stops at the x, while 4294967296
    // is all digits but comes back with an out-of-range error.
    if (error == std::errc{} && stop == end) {
        return seed;
    }
    // Said with fputs, not printf, which would double what the page's module spends on it.
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    // The flag hands back its old value as it is set, so one caller alone finds it clear and
    // prints.
    if (!told.test_and_set()) {
        const std::string line = "skeinwell: SKEINWELL_SEED=" + std::string(text) +
                                 " is no seed (a whole number from 0 to 4294967295); seeding "
                                 "from the clock\n";
        std::fputs(line.c_str(), stderr);
    }
    return std::nullopt;
}

} // namespace

void TSeededRandom::SeedFromClock(std::uint32_t salt) {
    if (const std::optional<std::uint32_t> fixed = FixedSeed()) {
        std::seed_seq seed{*fixed, salt};
        Engine.seed(seed);
        return;
    }
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // seed_seq keeps 32 bits of each number, so the tick count goes in as its low and high halves.
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                       salt};
    Engine.seed(seed);
}

std::int32_t TSeededRandom::Random(std::int32_t n) {
    assert(n >= 1);
    // The distribution includes both its ends, hence n - 1; with n = 1 the answer is 0.
    return std::uniform_int_distribution<std::int32_t>{0, n - 1}(Engine);
}

} // namespace skeinwell
