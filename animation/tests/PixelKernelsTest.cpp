// SPDX-License-Identifier: MIT
// Every kernel this CPU is offered, each checked on its own: test names end in the kernel's
// name, so a run shows which ones it checked.
#include "animation/PixelKernels.h"

#include "animation/oracles/FadedColors.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace skeinwell {

void PrintTo(const TFadeKernel& kernel, std::ostream* out) {
    *out << kernel.Name;
}
void PrintTo(const TExpandKernel& kernel, std::ostream* out) {
    *out << kernel.Name;
}
void PrintTo(const TFadeCopyKernel& kernel, std::ostream* out) {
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

// What this CPU can run, asked of the CPU itself (cpuid, and xgetbv for whether the system
// saves the AVX registers), not through the compiler's run-time checks the choice itself uses.
struct TInstructionSets {
    bool Ssse3 = false;
    bool Avx2 = false;
};

TInstructionSets AskCpuid() {
    TInstructionSets sets;
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(1, a, b, c, d);
    sets.Ssse3 = (c >> 9 & 1) != 0;
    const bool osSavesAvx = (c >> 27 & 1) != 0 && [] {
        unsigned lo = 0, hi = 0;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return (lo & 6) == 6;
    }();
    if (osSavesAvx && __get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        sets.Avx2 = (b >> 5 & 1) != 0;
    }
#endif
    return sets;
}

// Each vector kernel this build holds and whether this CPU can run it: it must be offered
// exactly when it can. A kernel lost to a misplaced guard, or offered on a CPU without its
// instructions, shows here.
struct TExpectedKernel {
    const char* Name;
    bool Runs;
};

template <typename TKernel>
void ExpectOffered(std::span<const TKernel> offered, std::span<const TExpectedKernel> built,
                   const char* what) {
    std::vector<std::string> names = NamesOf(offered);
    ASSERT_FALSE(names.empty()) << what;
    EXPECT_EQ(names.front(), "portable") << what;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << what << ": a kernel offered twice";
    for (const TExpectedKernel& kernel : built) {
        const bool isOffered = std::find(names.begin(), names.end(), kernel.Name) != names.end();
        EXPECT_EQ(isOffered, kernel.Runs) << what << " kernel " << kernel.Name;
    }
    EXPECT_EQ(names.size(),
              1 + static_cast<std::size_t>(std::count_if(
                      built.begin(), built.end(), [](const TExpectedKernel& k) { return k.Runs; })))
        << what << ": a kernel this test does not know of";
}

TEST(PixelKernels, OffersEveryVectorKernelThisCpuCanRun) {
    const TInstructionSets cpu = AskCpuid();
#if defined(__x86_64__)
    // SSE2 is part of x86-64 itself.
    const TExpectedKernel fade[] = {{"sse2", true}, {"avx2", cpu.Avx2}};
    const TExpectedKernel expand[] = {{"ssse3", cpu.Ssse3}, {"avx2", cpu.Avx2}};
    const TExpectedKernel fadeCopy[] = {{"ssse3", cpu.Ssse3}, {"avx2", cpu.Avx2}};
#elif defined(__aarch64__)
    // NEON is part of every ARM64 CPU.
    static_cast<void>(cpu);
    const TExpectedKernel fade[] = {{"neon", true}};
    const TExpectedKernel expand[] = {{"neon", true}};
    const TExpectedKernel fadeCopy[] = {{"neon", true}};
#elif defined(__wasm_simd128__)
    // A module built with SIMD128 loads only where it runs.
    static_cast<void>(cpu);
    const TExpectedKernel fade[] = {{"simd128", true}};
    const TExpectedKernel expand[] = {{"simd128", true}};
    const TExpectedKernel fadeCopy[] = {{"simd128", true}};
#else
    static_cast<void>(cpu);
    const std::span<const TExpectedKernel> fade, expand, fadeCopy;
#endif
    ExpectOffered(AvailableFadeKernels(), std::span<const TExpectedKernel>(fade), "fade");
    ExpectOffered(AvailableExpandKernels(), std::span<const TExpectedKernel>(expand), "expand");
    ExpectOffered(AvailableFadeCopyKernels(), std::span<const TExpectedKernel>(fadeCopy),
                  "fade and copy");
    EXPECT_STREQ(FastestFadeKernel().Name, AvailableFadeKernels().back().Name);
    EXPECT_STREQ(FastestExpandKernel().Name, AvailableExpandKernels().back().Name);
    EXPECT_STREQ(FastestFadeCopyKernel().Name, AvailableFadeCopyKernels().back().Name);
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

class FadeCopyKernel : public ::testing::TestWithParam<TFadeCopyKernel> {};

// Pixels that are black in stretches of every length, as trails leave them, among random ones.
std::vector<std::uint8_t> PixelsWithBlackStretches(std::size_t pixels, std::mt19937& engine) {
    std::vector<std::uint8_t> bytes = RandomBytes(3 * pixels, engine);
    for (std::size_t i = 0; i < pixels;) {
        const std::size_t stretch = 1 + engine() % 40;
        if (engine() % 2 == 0) {
            std::fill(bytes.begin() + std::ptrdiff_t(3 * i),
                      bytes.begin() + std::ptrdiff_t(3 * std::min(pixels, i + stretch)), 0);
        }
        i += stretch;
    }
    return bytes;
}

// Against the portable fade followed by the portable expansion, from a copy that holds the
// pixels as they were: the pixels faded in place, their copies up to date, and not a byte around
// either run touched.
TEST_P(FadeCopyKernel, MatchesAFadeThenAnExpansionOnAwkwardRuns) {
    const TFadeCopyKernel& kernel = GetParam();
    const TFadeKernel& fade = AvailableFadeKernels().front();
    const TExpandKernel& expand = AvailableExpandKernels().front();
    std::mt19937 engine(43);
    std::vector<std::size_t> counts(std::begin(AwkwardPixelCounts), std::end(AwkwardPixelCounts));
    counts.insert(counts.end(), {31, 32, 34, 35, 47, 48, 63, 64, 65, 95, 96, 97, 1920});
    for (std::size_t pixels : counts) {
        for (std::size_t offset : Offsets) {
            for (std::size_t slack : {0u, 16u}) {
                std::vector<std::uint8_t> original =
                    RandomBytes(offset + 3 * pixels + slack, engine);
                const std::vector<std::uint8_t> run = PixelsWithBlackStretches(pixels, engine);
                std::copy(run.begin(), run.end(), original.begin() + std::ptrdiff_t(offset));
                std::vector<std::uint8_t> originalCopy =
                    RandomBytes(offset + 4 * pixels + slack, engine);
                expand.Expand(original.data() + offset, originalCopy.data() + offset, pixels);

                std::vector<std::uint8_t> reference = original;
                std::vector<std::uint8_t> referenceCopy = originalCopy;
                fade.Fade(reference.data() + offset, 3 * pixels);
                expand.Expand(reference.data() + offset, referenceCopy.data() + offset, pixels);
                std::vector<std::uint8_t> bytes = original;
                std::vector<std::uint8_t> copy = originalCopy;
                kernel.FadeCopy(bytes.data() + offset, copy.data() + offset, pixels);
                ASSERT_EQ(bytes, reference) << pixels << " pixels at +" << offset;
                ASSERT_EQ(copy, referenceCopy) << pixels << " pixels at +" << offset;
            }
        }
    }
}

// A run's rows in one call: each row as the single-run call leaves it, and the bytes between
// rows, in both layouts, untouched.
TEST_P(FadeCopyKernel, DoesARunsRowsAsOneCallEach) {
    const TFadeCopyKernel& kernel = GetParam();
    std::mt19937 engine(44);
    for (std::size_t pixels : {1u, 31u, 32u, 57u, 96u}) {
        constexpr std::int32_t Rows = 5;
        const std::ptrdiff_t stride = 3 * std::ptrdiff_t(pixels) + 7;
        const std::ptrdiff_t toStride = 4 * std::ptrdiff_t(pixels) + 12;
        std::vector<std::uint8_t> original = RandomBytes(std::size_t(stride * Rows), engine);
        std::vector<std::uint8_t> originalCopy = RandomBytes(std::size_t(toStride * Rows), engine);
        for (std::int32_t row = 0; row < Rows; ++row) {
            const std::vector<std::uint8_t> run = PixelsWithBlackStretches(pixels, engine);
            std::copy(run.begin(), run.end(), original.begin() + row * stride);
            AvailableExpandKernels().front().Expand(original.data() + row * stride,
                                                    originalCopy.data() + row * toStride, pixels);
        }
        std::vector<std::uint8_t> reference = original;
        std::vector<std::uint8_t> referenceCopy = originalCopy;
        for (std::int32_t row = 0; row < Rows; ++row) {
            kernel.FadeCopy(reference.data() + row * stride, referenceCopy.data() + row * toStride,
                            pixels);
        }
        std::vector<std::uint8_t> bytes = original;
        std::vector<std::uint8_t> copy = originalCopy;
        kernel.FadeCopyRows(bytes.data(), stride, copy.data(), toStride, pixels, Rows);
        ASSERT_EQ(bytes, reference) << pixels << " pixels a row";
        ASSERT_EQ(copy, referenceCopy) << pixels << " pixels a row";
    }
}

INSTANTIATE_TEST_SUITE_P(Offered, FadeCopyKernel,
                         ::testing::ValuesIn(AvailableFadeCopyKernels().begin(),
                                             AvailableFadeCopyKernels().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

} // namespace
} // namespace skeinwell
