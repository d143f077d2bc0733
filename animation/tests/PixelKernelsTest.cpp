// SPDX-License-Identifier: MIT
// Every kernel family this build holds, each checked on its own against the portable one: test
// names end in the family's name, so a run shows which ones it checked, and a family this CPU
// cannot run shows as skipped. Run with SKEINWELL_KERNELS naming a family (ctest runs the whole
// suite so once for each), every other test runs on that family.
#include "animation/PixelKernels.h"

#include "animation/oracles/FadedColors.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace skeinwell {

void PrintTo(const TKernelFamily& kernels, std::ostream* out) {
    *out << kernels.Name;
}

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& engine) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(engine());
    }
    return bytes;
}

std::vector<std::string> NamesOf(std::span<const TKernelFamily> families) {
    std::vector<std::string> names;
    for (const TKernelFamily& family : families) {
        names.emplace_back(family.Name);
    }
    return names;
}

// What this CPU can run, asked of the CPU itself (cpuid, and xgetbv for whether the system
// saves the AVX registers), not through the compiler's run-time checks the choice itself uses.
struct TInstructionSets {
    bool Ssse3 = false;
    bool Avx2 = false;
    // F, BW, VL and VBMI, and the system saving the mask and 512-bit registers too.
    bool Avx512 = false;
};

TInstructionSets AskCpuid() {
    TInstructionSets sets;
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(1, a, b, c, d);
    sets.Ssse3 = (c >> 9 & 1) != 0;
    const unsigned saved = (c >> 27 & 1) == 0 ? 0 : [] {
        unsigned lo = 0, hi = 0;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return lo;
    }();
    if ((saved & 6) == 6 && __get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        sets.Avx2 = (b >> 5 & 1) != 0;
        sets.Avx512 = (saved & 0xE6) == 0xE6 && (b >> 16 & 1) != 0 && (b >> 30 & 1) != 0 &&
                      (b >> 31 & 1) != 0 && (c >> 1 & 1) != 0;
    }
#endif
    return sets;
}

// Each vector family this build holds and whether this CPU can run it: it must be offered
// exactly when it can. A family lost to a misplaced guard, or offered on a CPU without its
// instructions, shows here.
struct TExpectedFamily {
    const char* Name;
    bool Runs;
};

TEST(PixelKernels, OffersEveryFamilyThisCpuCanRun) {
    const TInstructionSets cpu = AskCpuid();
#if defined(__x86_64__)
    // SSE2 is part of x86-64 itself. No AVX-512 for 64-bit Windows (see VectorKernels.h).
    const TExpectedFamily built[] = {{"sse2", true},
                                     {"ssse3", cpu.Ssse3},
                                     {"avx2", cpu.Avx2},
#ifndef _WIN32
                                     {"avx512", cpu.Avx512}
#endif
    };
#elif defined(__aarch64__)
    // NEON is part of every ARM64 CPU.
    static_cast<void>(cpu);
    const TExpectedFamily built[] = {{"neon", true}};
#elif defined(__wasm_simd128__)
    // A module built with SIMD128 loads only where it runs.
    static_cast<void>(cpu);
    const TExpectedFamily built[] = {{"simd128", true}};
#else
    static_cast<void>(cpu);
    const std::span<const TExpectedFamily> built;
#endif
    const std::vector<std::string> names = NamesOf(AvailableKernelFamilies());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "portable");
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "a family offered twice";
    std::vector<std::string> expected{"portable"};
    for (const TExpectedFamily& family : built) {
        if (family.Runs) {
            expected.emplace_back(family.Name);
        }
    }
    // In the table's order, which is the order of preference.
    EXPECT_EQ(names, expected);
    std::vector<std::string> all{"portable"};
    for (const TExpectedFamily& family : built) {
        all.emplace_back(family.Name);
    }
    EXPECT_EQ(std::vector<std::string>(BuiltKernelFamilies().begin(), BuiltKernelFamilies().end()),
              all);
}

// The choice by name, as SKEINWELL_KERNELS gives it: a family this CPU runs is taken; no name
// takes the best quietly; anything else takes the best with one line saying so.
TEST(PixelKernels, ChoosesTheFamilyNamedOrTheBest) {
    const std::span<const TKernelFamily> available = AvailableKernelFamilies();
    const std::string best = available.back().Name;
    for (const TKernelFamily& family : available) {
        std::string complaint;
        EXPECT_STREQ(ChooseKernelFamily(family.Name, complaint).Name, family.Name);
        EXPECT_EQ(complaint, "") << family.Name;
    }
    std::string complaint;
    EXPECT_EQ(ChooseKernelFamily("", complaint).Name, best);
    EXPECT_EQ(complaint, "");

    const std::string runs = [&] {
        std::string list;
        for (const TKernelFamily& family : available) {
            list += (list.empty() ? "" : ", ") + std::string(family.Name);
        }
        return list;
    }();
    struct TCase {
        std::string Wanted;
        std::string Complaint;
    };
    std::vector<TCase> cases = {
        {"no-such-family", " names no kernel family"},
        {"AVX2", " names no kernel family"},
        {"portable ", " names no kernel family"},
    };
    for (const char* name : BuiltKernelFamilies()) {
        const std::vector<std::string> names = NamesOf(available);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            cases.push_back({name, " is a kernel family this CPU cannot run"});
        }
    }
    for (const TCase& c : cases) {
        std::string said;
        EXPECT_EQ(ChooseKernelFamily(c.Wanted, said).Name, best) << c.Wanted;
        EXPECT_EQ(said, "skeinwell: SKEINWELL_KERNELS=" + c.Wanted + c.Complaint +
                            " (this CPU runs " + runs + "); using " + best)
            << c.Wanted;
    }
}

// The family the pixel work uses is the one SKEINWELL_KERNELS names, or the best.
TEST(PixelKernels, UsesTheFamilyTheEnvironmentNames) {
    const char* const wanted = std::getenv("SKEINWELL_KERNELS");
    std::string complaint;
    const TKernelFamily& expected = ChooseKernelFamily(wanted != nullptr ? wanted : "", complaint);
    EXPECT_EQ(&Kernels(), &expected);
    if (wanted == nullptr || !complaint.empty()) {
        EXPECT_EQ(&Kernels(), &AvailableKernelFamilies().back());
    } else {
        EXPECT_STREQ(Kernels().Name, wanted);
    }
}

// With SKEINWELL_KERNELS naming a family this build holds but this CPU cannot run, the whole
// suite is skipped: it would only run the best family again.
class TFamilyTheEnvironmentNames : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* const wanted = std::getenv("SKEINWELL_KERNELS");
        if (wanted == nullptr) {
            return;
        }
        const std::vector<std::string> runs = NamesOf(AvailableKernelFamilies());
        const auto built = BuiltKernelFamilies();
        if (std::find(built.begin(), built.end(), std::string(wanted)) != built.end() &&
            std::find(runs.begin(), runs.end(), wanted) == runs.end()) {
            GTEST_SKIP() << "the whole suite: this CPU cannot run the kernel family " << wanted;
        }
    }
};

[[maybe_unused]] ::testing::Environment* const FamilyTheEnvironmentNames =
    ::testing::AddGlobalTestEnvironment(new TFamilyTheEnvironmentNames);

// Every family this build holds, whether or not this CPU runs it; the tests of one it cannot run
// skip, saying so.
class TFamilyTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::span<const TKernelFamily> available = AvailableKernelFamilies();
        const auto found =
            std::find_if(available.begin(), available.end(), [&](const TKernelFamily& family) {
                return std::string(family.Name) == GetParam();
            });
        if (found == available.end()) {
            GTEST_SKIP() << "this CPU cannot run the kernel family " << GetParam();
        }
        Chosen = &*found;
    }
    const TKernelFamily& Family() const { return *Chosen; }

  private:
    const TKernelFamily* Chosen = nullptr;
};

// Run lengths around every vector width and unrolled step (16, 32, 64 bytes; 4, 6, 8, 11, 16
// pixels), a design-size row and a longer one.
constexpr std::size_t AwkwardByteCounts[] = {1,  2,  3,  15, 16, 17, 31,   32,  33,
                                             47, 63, 64, 65, 95, 97, 1803, 5763};
constexpr std::size_t AwkwardPixelCounts[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 15, 16, 17, 18, 19, 23, 24, 25, 33, 601};
// Where a run starts, relative to the allocation: every kind of misalignment to 16 and 32 bytes.
constexpr std::size_t Offsets[] = {0, 1, 3, 13, 16, 31};
// Fade factors: the ends, the design's 250, and the long trails near 256 a setting may ask for.
constexpr std::uint8_t Factors[] = {0, 1, 128, 200, 230, 240, 250, 252, 254, 255};

class FadeKernel : public TFamilyTest {};

TEST_P(FadeKernel, MapsEveryByteByTheFormula) {
    const TKernelFamily& kernel = Family();
    for (std::uint8_t alpha : Factors) {
        // Every byte value, at every offset a vector kernel might treat differently.
        std::vector<std::uint8_t> bytes(256 + 37);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
        const std::vector<std::uint8_t> before = bytes;
        kernel.Fade(bytes.data(), bytes.size(), alpha);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(bytes[i], oracles::FadedChannel(before[i], alpha))
                << "byte " << i << ", factor " << int{alpha};
        }
    }
    struct TCase {
        int Alpha;
        int From;
        int To;
    };
    const TCase table[] = {{250, 255, 249}, {250, 128, 125}, {250, 2, 1}, {250, 1, 0},
                           {250, 0, 0},     {255, 255, 254}, {255, 1, 0}, {1, 255, 0},
                           {128, 255, 127}, {0, 255, 0}};
    for (const TCase& c : table) {
        auto channel = static_cast<std::uint8_t>(c.From);
        kernel.Fade(&channel, 1, static_cast<std::uint8_t>(c.Alpha));
        EXPECT_EQ(channel, c.To) << "fading " << c.From << " by " << c.Alpha;
    }
}

// Each run sits in its own allocation, after `offset` bytes and before `slack`: any byte outside
// it that changes fails the comparison, and with no slack a sanitizer build catches any read or
// write past its end.
TEST_P(FadeKernel, MatchesThePortableKernelOnAwkwardRuns) {
    const TKernelFamily& kernel = Family();
    const TKernelFamily& portable = AvailableKernelFamilies().front();
    std::mt19937 engine(250);
    for (std::uint8_t alpha : Factors) {
        for (std::size_t count : AwkwardByteCounts) {
            for (std::size_t offset : Offsets) {
                for (std::size_t slack : {0u, 16u}) {
                    const std::vector<std::uint8_t> original =
                        RandomBytes(offset + count + slack, engine);
                    std::vector<std::uint8_t> reference = original;
                    portable.Fade(reference.data() + offset, count, alpha);
                    std::vector<std::uint8_t> bytes = original;
                    kernel.Fade(bytes.data() + offset, count, alpha);
                    ASSERT_EQ(bytes, reference)
                        << count << " bytes at +" << offset << ", factor " << int{alpha};
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Built, FadeKernel,
                         ::testing::ValuesIn(BuiltKernelFamilies().begin(),
                                             BuiltKernelFamilies().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

class ExpandKernel : public TFamilyTest {};

TEST_P(ExpandKernel, WidensEveryPixelExactly) {
    const TKernelFamily& kernel = Family();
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
    const TKernelFamily& kernel = Family();
    const TKernelFamily& portable = AvailableKernelFamilies().front();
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

INSTANTIATE_TEST_SUITE_P(Built, ExpandKernel,
                         ::testing::ValuesIn(BuiltKernelFamilies().begin(),
                                             BuiltKernelFamilies().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

class FadeCopyKernel : public TFamilyTest {};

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
    const TKernelFamily& kernel = Family();
    const TKernelFamily& fade = AvailableKernelFamilies().front();
    const TKernelFamily& expand = fade;
    std::mt19937 engine(43);
    std::vector<std::size_t> counts(std::begin(AwkwardPixelCounts), std::end(AwkwardPixelCounts));
    counts.insert(counts.end(), {31, 32, 34, 35, 47, 48, 63, 64, 65, 95, 96, 97, 1920});
    for (std::uint8_t alpha : Factors) {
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
                    fade.Fade(reference.data() + offset, 3 * pixels, alpha);
                    expand.Expand(reference.data() + offset, referenceCopy.data() + offset, pixels);
                    std::vector<std::uint8_t> bytes = original;
                    std::vector<std::uint8_t> copy = originalCopy;
                    kernel.FadeCopy(bytes.data() + offset, copy.data() + offset, pixels, alpha);
                    ASSERT_EQ(bytes, reference)
                        << pixels << " pixels at +" << offset << ", factor " << int{alpha};
                    ASSERT_EQ(copy, referenceCopy)
                        << pixels << " pixels at +" << offset << ", factor " << int{alpha};
                }
            }
        }
    }
}

// A run's rows in one call: each row as the single-run call leaves it, and the bytes between
// rows, in both layouts, untouched.
TEST_P(FadeCopyKernel, DoesARunsRowsAsOneCallEach) {
    const TKernelFamily& kernel = Family();
    std::mt19937 engine(44);
    const std::pair<std::size_t, std::uint8_t> runs[] = {{1u, 250},  {31u, 254},  {32u, 250},
                                                         {57u, 200}, {64u, 250},  {96u, 250},
                                                         {96u, 255}, {160u, 254}, {161u, 250}};
    for (auto [pixels, alpha] : runs) {
        constexpr std::int32_t Rows = 5;
        const std::ptrdiff_t stride = 3 * std::ptrdiff_t(pixels) + 7;
        const std::ptrdiff_t toStride = 4 * std::ptrdiff_t(pixels) + 12;
        std::vector<std::uint8_t> original = RandomBytes(std::size_t(stride * Rows), engine);
        std::vector<std::uint8_t> originalCopy = RandomBytes(std::size_t(toStride * Rows), engine);
        for (std::int32_t row = 0; row < Rows; ++row) {
            const std::vector<std::uint8_t> run = PixelsWithBlackStretches(pixels, engine);
            std::copy(run.begin(), run.end(), original.begin() + row * stride);
            AvailableKernelFamilies().front().Expand(original.data() + row * stride,
                                                     originalCopy.data() + row * toStride, pixels);
        }
        std::vector<std::uint8_t> reference = original;
        std::vector<std::uint8_t> referenceCopy = originalCopy;
        for (std::int32_t row = 0; row < Rows; ++row) {
            kernel.FadeCopy(reference.data() + row * stride, referenceCopy.data() + row * toStride,
                            pixels, alpha);
        }
        std::vector<std::uint8_t> bytes = original;
        std::vector<std::uint8_t> copy = originalCopy;
        kernel.FadeCopyRows(bytes.data(), stride, copy.data(), toStride, pixels, Rows, alpha);
        ASSERT_EQ(bytes, reference) << pixels << " pixels a row";
        ASSERT_EQ(copy, referenceCopy) << pixels << " pixels a row";
    }
}

INSTANTIATE_TEST_SUITE_P(Built, FadeCopyKernel,
                         ::testing::ValuesIn(BuiltKernelFamilies().begin(),
                                             BuiltKernelFamilies().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

class StrokeBodyKernel : public TFamilyTest {};

// Segments of every kind a stroke's rows can meet, for a width x height surface: random ones in
// and around it, points, straight and diagonal lines, ones of whole-number lengths, nearly flat
// and nearly upright ones, long ones across many chunks of rows, and ones far outside or from
// one end of int32_t to the other.
std::vector<std::array<std::int32_t, 4>> SegmentsFor(std::int32_t width, std::int32_t height,
                                                     int randomCount, std::mt19937& engine) {
    constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
    const auto in = [&](std::int32_t size) {
        return std::uniform_int_distribution<std::int32_t>(-12, size + 12)(engine);
    };
    const auto far = [&] {
        return std::uniform_int_distribution<std::int32_t>(-2000000000, 2000000000)(engine);
    };
    std::vector<std::array<std::int32_t, 4>> segments = {
        {0, 0, 0, 0},
        {width - 1, height - 1, width - 1, height - 1},
        {-1, -1, -1, -1},
        {width + 4, 0, width + 4, 0},
        {0, 0, width - 1, height - 1},
        {width - 1, 0, 0, height - 1},
        {IntMin, IntMin, IntMax, IntMax},
        {IntMax, IntMin, IntMin, IntMax},
        {IntMin, height / 2, IntMax, height / 2},
        {width / 2, IntMin, width / 2, IntMax},
        {IntMin, IntMax, IntMin + 1, IntMax},
        {-1000000000, -999999990, 1000000000, 1000000010},
    };
    for (int i = 0; i < randomCount; ++i) {
        const std::int32_t x = in(width);
        const std::int32_t y = in(height);
        const std::int32_t d = in(std::max(width, height));
        segments.push_back({in(width), in(height), in(width), in(height)});
        segments.push_back({x, y, x, y});
        segments.push_back({x, y, in(width), y});
        segments.push_back({x, y, x, in(height)});
        segments.push_back({x, y, x + d, y + d});
        segments.push_back({x, y, x + d, y - d});
        // Lengths that are whole numbers put more of the bounds exactly on pixel centres.
        const std::int32_t k = 1 + d % 9;
        segments.push_back({x, y, x + 3 * k, y - 4 * k});
        segments.push_back({x, y, x - 12 * k, y - 5 * k});
        segments.push_back({x, y, x + 3 * d + 1, y + 1});
        segments.push_back({x, y, x - 1, y + 3 * d + 1});
        segments.push_back({x, -40, in(width), height + 40});
        segments.push_back({far(), far(), far(), far()});
        segments.push_back({x, y, far(), far()});
    }
    return segments;
}

// Every span the family's kernel gives, through the chunked rows and the ends' discs, against
// the formulas worked out one row at a time: the same rows, the same pixels, at every pen width.
TEST_P(StrokeBodyKernel, GivesTheFormulasSpansForEverySegment) {
    const TKernelFamily& kernel = Family();
    using TCalls = std::vector<std::array<std::int32_t, 3>>;
    struct TSurface {
        std::int32_t Width;
        std::int32_t Height;
        int RandomCount;
    };
    const TSurface surfaces[] = {{601, 305, 40}, {37, 203, 30}, {1, 1, 5}, {3, 97, 10}};
    std::mt19937 engine(26);
    for (const TSurface& surface : surfaces) {
        for (std::int32_t penWidth = MinPenWidth; penWidth <= MaxPenWidth; ++penWidth) {
            for (const auto& s :
                 SegmentsFor(surface.Width, surface.Height, surface.RandomCount, engine)) {
                TCalls expected;
                ForEachStrokeSpan(surface.Width, surface.Height, s[0], s[1], s[2], s[3], penWidth,
                                  [&](std::int32_t y, std::int32_t from, std::int32_t to) {
                                      expected.push_back({y, from, to});
                                  });
                TCalls spans;
                ForEachStrokeSpan(kernel.StrokeBody, surface.Width, surface.Height, s[0], s[1],
                                  s[2], s[3], penWidth,
                                  [&](std::int32_t y, std::int32_t from, std::int32_t to) {
                                      spans.push_back({y, from, to});
                                  });
                ASSERT_EQ(spans, expected)
                    << "segment (" << s[0] << ", " << s[1] << ") to (" << s[2] << ", " << s[3]
                    << "), pen " << penWidth << ", on " << surface.Width << " x " << surface.Height;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Built, StrokeBodyKernel,
                         ::testing::ValuesIn(BuiltKernelFamilies().begin(),
                                             BuiltKernelFamilies().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

class FillSpansKernel : public TFamilyTest {};

// Rows of spans of every length up to past the widest store's, some empty, at the start, the end
// and the middle of rows, painted at once: the same bytes as FillSpan24 and FillSpan32 give each
// span alone, with the copy and without, and not a byte more. The last row ends where its memory
// does.
TEST_P(FillSpansKernel, PaintsEachRowAsTheSingleFillsDo) {
    const TKernelFamily& kernel = Family();
    constexpr std::int32_t Width = 90;
    constexpr std::ptrdiff_t Stride = 3 * Width + 5;
    constexpr std::ptrdiff_t CopyStride = 4 * Width + 12;
    const TSpanColor color(0x00C08040);
    std::mt19937 engine(64);
    for (std::int32_t count : {1, 7, stroke::StrokeChunkRows}) {
        for (const bool withCopy : {true, false}) {
            const std::int32_t first = 3;
            const std::int32_t rowsHigh = first + count;
            stroke::TStrokeRows rows{};
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t length = std::int32_t(engine() % 72) - 2; // some empty
                const std::int32_t from =
                    std::int32_t(engine() % 3 == 0 ? 0 : engine() % std::uint32_t(Width));
                rows.From[i] = std::min(from, Width - 1);
                rows.To[i] = std::min(rows.From[i] + length - 1, Width - 1);
                if (engine() % 5 == 0 && length > 0) {
                    rows.To[i] = Width - 1;
                    rows.From[i] = std::max(0, Width - length);
                }
            }
            const std::vector<std::uint8_t> original =
                RandomBytes(std::size_t(Stride * (rowsHigh - 1) + 3 * Width), engine);
            const std::vector<std::uint8_t> originalCopy =
                RandomBytes(std::size_t(CopyStride * (rowsHigh - 1) + 4 * Width), engine);
            std::vector<std::uint8_t> reference = original;
            std::vector<std::uint8_t> referenceCopy = originalCopy;
            for (std::int32_t i = 0; i < count; ++i) {
                if (rows.From[i] <= rows.To[i]) {
                    FillSpan24(reference.data() + (first + i) * Stride, rows.From[i], rows.To[i],
                               color);
                    if (withCopy) {
                        FillSpan32(referenceCopy.data() + (first + i) * CopyStride, rows.From[i],
                                   rows.To[i], color);
                    }
                }
            }
            std::vector<std::uint8_t> bytes = original;
            std::vector<std::uint8_t> copy = originalCopy;
            const TSpanRows to{bytes.data(), Stride, withCopy ? copy.data() : nullptr, CopyStride};
            kernel.FillSpans(to, first, count, rows, color);
            ASSERT_EQ(bytes, reference) << count << " rows";
            ASSERT_EQ(copy, referenceCopy)
                << count << " rows, " << (withCopy ? "with" : "no") << " copy";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Built, FillSpansKernel,
                         ::testing::ValuesIn(BuiltKernelFamilies().begin(),
                                             BuiltKernelFamilies().end()),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

} // namespace
} // namespace skeinwell
