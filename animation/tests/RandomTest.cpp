// SPDX-License-Identifier: MIT
#include "animation/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace skeinwell {
namespace {

// Sets SKEINWELL_SEED for the life of the object, and puts back what was there.
class TSeedVariable {
  public:
    explicit TSeedVariable(const char* value) {
        if (const char* before = std::getenv(Name)) {
            Before = before;
            Had = true;
        }
        Set(value);
    }
    ~TSeedVariable() { Set(Had ? Before.c_str() : nullptr); }
    TSeedVariable(const TSeedVariable&) = delete;
    TSeedVariable& operator=(const TSeedVariable&) = delete;

  private:
    static constexpr const char* Name = "SKEINWELL_SEED";
    static void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(Name, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(Name, value, 1);
        } else {
            unsetenv(Name);
        }
#endif
    }
    std::string Before;
    bool Had = false;
};

std::vector<std::int32_t> Draws(std::uint32_t salt) {
    TSeededRandom random;
    random.SeedFromClock(salt);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 16; ++i) {
        draws.push_back(random.Random(1000000));
    }
    return draws;
}

TEST(SeedFromClock, TheSeedVariableFixesTheSeedAndTheSaltStillCounts) {
    std::vector<std::int32_t> one;
    std::vector<std::int32_t> two;
    {
        const TSeedVariable seed("1");
        one = Draws(0);
        EXPECT_EQ(Draws(0), one) << "the same seed and salt, another sequence";
        EXPECT_NE(Draws(7), one) << "the salt is left out";
    }
    {
        const TSeedVariable seed("4294967295");
        two = Draws(0);
        EXPECT_EQ(Draws(0), two);
    }
    EXPECT_NE(one, two);
}

// A value that is no seed is told once, on one line, and the clock counts instead: seeded again
// once the clock has moved on (some clocks move in steps of milliseconds), the draws differ.
TEST(SeedFromClock, AValueThatIsNoSeedIsToldOnceAndTheClockUsed) {
    const char* const bad[] = {"x", "-1", "+1", " 1", "1 ", "4294967296", "0x10", "1.5"};
    std::string told;
    for (const char* value : bad) {
        const TSeedVariable seed(value);
        ::testing::internal::CaptureStderr();
        const std::vector<std::int32_t> first = Draws(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<std::int32_t> second = Draws(0);
        told += ::testing::internal::GetCapturedStderr();
        EXPECT_NE(first, second) << value << " fixed the seed";
    }
    EXPECT_EQ(told.find("skeinwell: SKEINWELL_SEED=x is no seed"), 0u) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
}

} // namespace
} // namespace skeinwell
