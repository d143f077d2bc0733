// SPDX-License-Identifier: MIT
// The animation's source of chance, and the seeded generator the programs use.
#pragma once

#include <cstdint>
#include <random>

namespace skeinwell {

// The animation's source of chance: Random(n) is a uniform integer in 0 .. n - 1, n >= 1.
// Motion code takes it by reference so tests can script and count the draws.
class TRandom {
  public:
    virtual ~TRandom() = default;
    virtual std::int32_t Random(std::int32_t n) = 0;
};

// A Mersenne Twister. The running program seeds it from the clock; tests, soaks and benchmarks
// give it a fixed seed, so that a run can be repeated.
class TSeededRandom final : public TRandom {
  public:
    TSeededRandom() = default;
    explicit TSeededRandom(std::uint32_t seed) : Engine(seed) {}

    // Reseeds from the system clock, so that every run starts differently. Generators seeded at
    // the same moment (one for each monitor) tell themselves apart by `salt`.
    // Benchmarks and tests that want a run repeated set the environment variable SKEINWELL_SEED
    // to a whole number 0 .. 4294967295, which then stands in for the clock (the salt still
    // counts). A value that is no such number is reported once on stderr, and the clock used.
    void SeedFromClock(std::uint32_t salt = 0);
    std::int32_t Random(std::int32_t n) override;

  private:
    std::mt19937 Engine;
};

} // namespace skeinwell
