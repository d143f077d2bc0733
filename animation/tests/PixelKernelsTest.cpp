// SPDX-License-Identifier: MIT
// Every kernel this CPU is offered, each checked on its own: test names end in the kernel's
// name, so a run shows which ones it checked.
#include "animation/PixelKernels.h"

#include "animation/oracles/FadedColors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace skeinwell {

void PrintTo(const TFadeKernel& kernel, std::ostream* out) {
    *out << kernel.Name;
}
void PrintTo(const TExpandKernel& kernel, std::ostream* out) {
    *out << kernel.Name;
}

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& engine) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(engine());
    }
    return bytes;
}

template <typename TKernel>
std::vector<std::string> NamesOf(std::span<const TKernel> kernels) {
    std::vector<std::string> names;
    for (const TKernel& kernel : kernels) {
        names.emplace_back(kernel.Name);
    }
    return names;
}

// A kernel lost to a misplaced guard or a wrong check of the CPU shows here.
TEST(PixelKernels, EveryVectorKernelOfThisCpuIsOffered) {
    std::vector<std::string> fade{"portable"};
    std::vector<std::string> expand{"portable"};
#if defined(__x86_64__)
    __builtin_cpu_init();
    fade.emplace_back("sse2");
    if (__builtin_cpu_supports("ssse3")) {
        expand.emplace_back("ssse3");
    }
    if (__builtin_cpu_supports("avx2")) {
        fade.emplace_back("avx2");
        expand.emplace_back("avx2");
    }
#elif defined(__aarch64__)
    fade.emplace_back("neon");
    expand.emplace_back("neon");
#elif defined(__wasm_simd128__)
    fade.emplace_back("simd128");
    expand.emplace_back("simd128");
#endif
    EXPECT_EQ(NamesOf(AvailableFadeKernels()), fade);
    EXPECT_EQ(NamesOf(AvailableExpandKernels()), expand);
    EXPECT_EQ(FastestFadeKernel().Name, fade.back());
    EXPECT_EQ(FastestExpandKernel().Name, expand.back());
}

// Run lengths around every vector width and unrolled step (16, 32, 64 bytes; 4, 6, 8, 11, 16
// pixels), a design-size row and a longer one.
constexpr std::size_t AwkwardByteCounts[] = {1,  2,  3,  15, 16, 17, 31,   32,  33,
                                             47, 63, 64, 65, 95, 97, 1803, 5763};
constexpr std::size_t AwkwardPixelCounts[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 15, 16, 17, 18, 19, 23, 24, 25, 33, 601};
// Where a run starts, relative to the allocation: every kind of misalignment to 16 and 32 bytes.
constexpr std::size_t Offsets[] = {0, 1, 3, 13, 16, 31};

class FadeKernel : public ::testing::TestWithParam<TFadeKernel> {};

TEST_P(FadeKernel, MapsEveryByteByTheFormula) {
    const TFadeKernel& kernel = GetParam();
    // Every byte value, at every offset a vector kernel might treat differently.
    std::vector<std::uint8_t> bytes(256 + 37);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<std::uint8_t> before = bytes;
    kernel.Fade(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], oracles::FadedChannel(before[i])) << "byte " << i;
    }
    const std::pair<int, int> table[] = {{255, 249}, {128, 125}, {2, 1}, {1, 0}, {0, 0}};
    for (auto [from, to] : table) {
        std::uint8_t c = static_cast<std::uint8_t>(from);
        kernel.Fade(&c, 1);
        EXPECT_EQ(c, to) << "fading " << from;
    }
}

// Each run sits in its own allocation, after `offset` bytes and before `slack`: any byte outside
// it that changes fails the comparison, and with no slack a sanitizer build catches any read or
// write past its end.
TEST_P(FadeKernel, MatchesThePortableKernelOnAwkwardRuns) {
    const TFadeKernel& kernel = GetParam();
    const TFadeKernel& portable = AvailableFadeKernels().front();
    std::mt19937 engine(250);
    for (std::size_t count : AwkwardByteCounts) {
        for (std::size_t offset : Offsets) {
            for (std::size_t slack : {0u, 16u}) {
                const std::vector<std::uint8_t> original =
                    RandomBytes(offset + count + slack, engine);
                std::vector<std::uint8_t> reference = original;
                portable.Fade(reference.data() + offset, count);
                std::vector<std::uint8_t> bytes = original;
                kernel.Fade(bytes.data() + offset, count);
                ASSERT_EQ(bytes, reference) << count << " bytes at +" << offset;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Offered, FadeKernel,
                         ::testing::ValuesIn(AvailableFadeKernels().begin(),
                                             AvailableFadeKernels().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

class ExpandKernel : public ::testing::TestWithParam<TExpandKernel> {};

TEST_P(ExpandKernel, WidensEveryPixelExactly) {
    const TExpandKernel& kernel = GetParam();
    std::mt19937 engine(32);
    for (std::size_t pixels : AwkwardPixelCounts) {
        const std::vector<std::uint8_t> from = RandomBytes(3 * pixels, engine);
        // One pixel more than needed, which must stay as it was.
        std::vector<std::uint8_t> to(4 * (pixels + 1), 0x5A);
        kernel.Expand(from.data(), to.data(), pixels);
        for (std::size_t x = 0; x <= pixels; ++x) {
            const std::uint8_t* p = &to[4 * x];
            const bool pixel = x < pixels;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                ASSERT_EQ(p[channel], pixel ? from[3 * x + channel] : 0x5A)
                    << "pixel " << x << " of " << pixels << ", byte " << channel;
            }
            ASSERT_EQ(p[3], pixel ? 0xFF : 0x5A) << "pixel " << x << " of " << pixels;
        }
    }
}

// As for the fade: each run alone in its allocations, the input ending where its memory ends.
TEST_P(ExpandKernel, MatchesThePortableKernelOnAwkwardRuns) {
    const TExpandKernel& kernel = GetParam();
    const TExpandKernel& portable = AvailableExpandKernels().front();
    std::mt19937 engine(24);
    for (std::size_t pixels : AwkwardPixelCounts) {
        for (std::size_t offset : Offsets) {
            const std::vector<std::uint8_t> from = RandomBytes(offset + 3 * pixels, engine);
            for (std::size_t slack : {0u, 16u}) {
                const std::vector<std::uint8_t> original =
                    RandomBytes(offset + 4 * pixels + slack, engine);
                std::vector<std::uint8_t> reference = original;
                portable.Expand(from.data() + offset, reference.data() + offset, pixels);
                std::vector<std::uint8_t> to = original;
                kernel.Expand(from.data() + offset, to.data() + offset, pixels);
                ASSERT_EQ(to, reference) << pixels << " pixels at +" << offset;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Offered, ExpandKernel,
                         ::testing::ValuesIn(AvailableExpandKernels().begin(),
                                             AvailableExpandKernels().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

} // namespace
} // namespace skeinwell
