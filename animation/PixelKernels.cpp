// SPDX-License-Identifier: MIT
// The portable kernels, the one table of kernel families, and the choice among them.
#include "animation/PixelKernels.h"

#include "animation/Fade.h"
#include "animation/VectorKernels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace skeinwell {

namespace {

// GCC 12.2, which Debian 12 ships, vectorises a loop of c * alpha >> 8 wrongly where the CPU has
// no vector unit (RISC-V without V), in 64-bit registers (GCC bug 106322, fixed in 12.3): the
// portable kernels, the reference every other kernel must match, are kept scalar.
#if defined(__GNUC__) && !defined(__clang__)
#define SKEINWELL_SCALAR_LOOPS __attribute__((optimize("no-tree-vectorize")))
#else
#define SKEINWELL_SCALAR_LOOPS
#endif

static_assert(FadeBackground == 0, "the kernels fade towards black");

// The formula as written: the product in 32 bits, the shift unsigned.
inline std::uint8_t Faded(std::uint8_t c, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((std::uint32_t{c} * alpha) >> 8);
}

// One byte at a time.
SKEINWELL_SCALAR_LOOPS void FadePortable(std::uint8_t* bytes, std::size_t count,
                                         std::uint8_t alpha) {
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = Faded(bytes[i], alpha);
    }
}

void ExpandPortable(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0xFF;
    }
}

SKEINWELL_SCALAR_LOOPS void FadeCopyPortable(std::uint8_t* pixels, std::uint8_t* to,
                                             std::size_t count, std::uint8_t alpha) {
    for (std::size_t i = 0; i < count; ++i, pixels += 3, to += 4) {
        const std::uint8_t b = Faded(pixels[0], alpha);
        const std::uint8_t g = Faded(pixels[1], alpha);
        const std::uint8_t r = Faded(pixels[2], alpha);
        pixels[0] = b;
        pixels[1] = g;
        pixels[2] = r;
        to[0] = b;
        to[1] = g;
        to[2] = r;
        to[3] = 0xFF;
    }
}

// A vector kernel, finished by the portable one.
template <std::size_t (*Vector)(std::uint8_t*, std::size_t, std::uint8_t)>
void FadeWith(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha) {
    const std::size_t done = Vector(bytes, count, alpha);
    FadePortable(bytes + done, count - done, alpha);
}

template <std::size_t (*Vector)(const std::uint8_t*, std::uint8_t*, std::size_t)>
void ExpandWith(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    const std::size_t done = Vector(from, to, pixels);
    ExpandPortable(from + 3 * done, to + 4 * done, pixels - done);
}

template <std::size_t (*Vector)(std::uint8_t*, std::uint8_t*, std::size_t, std::uint8_t)>
void FadeCopyWith(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, std::uint8_t alpha) {
    const std::size_t done = Vector(pixels, to, count, alpha);
    FadeCopyPortable(pixels + 3 * done, to + 4 * done, count - done, alpha);
}

// Row after row of a run, through one kernel that the compiler can see. Prefetching the rows two
// or four below, their pixels or their pixels and copies, was tried: the hardware's own
// prefetch already follows the stride, and the frame was as fast at 1080p and 4K and slower at
// the design size.
template <void (*FadeCopy)(std::uint8_t*, std::uint8_t*, std::size_t, std::uint8_t)>
void FadeCopyRows(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                  std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                  std::uint8_t alpha) {
    for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
        FadeCopy(pixels, to, count, alpha);
    }
}

// A vector kernel for a run's rows, each row finished by the portable one.
template <std::size_t (*VectorRows)(std::uint8_t*, std::ptrdiff_t, std::uint8_t*, std::ptrdiff_t,
                                    std::size_t, std::int32_t, std::uint8_t)>
void FadeCopyRowsWith(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                      std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                      std::uint8_t alpha) {
    const std::size_t done = VectorRows(pixels, stride, to, toStride, count, rows, alpha);
    if (done == count) {
        return;
    }
    FadeCopyRows<FadeCopyPortable>(pixels + 3 * done, stride, to + 4 * done, toStride, count - done,
                                   rows, alpha);
}

// Row by row, by the formulas themselves.
void StrokeBodyPortable(const stroke::TStrokeGeometry& s, std::int32_t first, std::int32_t count,
                        stroke::TStrokeRows& rows) {
    for (std::int32_t i = 0; i < count; ++i) {
        const stroke::TSpan span = stroke::BodySpan(s, first + i);
        rows.From[i] = stroke::FirstPixel(s, span.Lo);
        rows.To[i] = stroke::LastPixel(s, span.Hi);
    }
}

void FillSpansPortable(const TSpanRows& to, std::int32_t first, std::int32_t count,
                       const stroke::TStrokeRows& rows, const TSpanColor& color) {
    // A copy of its own: a store through a byte pointer could, as far as the compiler knows,
    // change the caller's.
    const auto [bits, stride, copyBits, copyStride] = to;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t from = rows.From[i];
        const std::int32_t last = rows.To[i];
        if (from > last) {
            continue;
        }
        const std::int32_t y = first + i;
        FillSpan24(bits + y * stride, from, last, color);
        if (copyBits != nullptr) {
            FillSpan32(copyBits + y * copyStride, from, last, color);
        }
    }
}

bool Always() {
    return true;
}

#ifdef SKEINWELL_X86_KERNELS
// Asked of the CPU through the compiler's own checks, which also ask whether the system saves
// the registers.
bool HasSsse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

#ifdef SKEINWELL_X86_AVX512_KERNELS
bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
           __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
}
#endif

struct TFamilyEntry {
    TKernelFamily Kernels;
    bool (*Runs)();
};

// Every family this build holds, each with its kernels and whether this CPU can run it. The
// choice goes by order alone: of the families the CPU runs, the one listed last is the best, so
// a new family goes after those it beats. A new kind of kernel is a new member of TKernelFamily,
// given in every entry.
constexpr TFamilyEntry Families[] = {
    {{.Name = "portable",
      .Fade = FadePortable,
      .Expand = ExpandPortable,
      .FadeCopy = FadeCopyPortable,
      .FadeCopyRows = FadeCopyRows<FadeCopyPortable>,
      .StrokeBody = StrokeBodyPortable,
      .FillSpans = FillSpansPortable},
     Always},
#if defined(SKEINWELL_X86_KERNELS)
    // SSE2 is part of x86-64 itself, and has the fade only.
    {{.Name = "sse2",
      .Fade = FadeWith<vector::FadeSse2>,
      .Expand = ExpandPortable,
      .FadeCopy = FadeCopyPortable,
      .FadeCopyRows = FadeCopyRows<FadeCopyPortable>,
      .StrokeBody = vector::StrokeBodySse2,
      .FillSpans = FillSpansPortable},
     Always},
    {{.Name = "ssse3",
      .Fade = FadeWith<vector::FadeSse2>,
      .Expand = ExpandWith<vector::ExpandSsse3>,
      .FadeCopy = FadeCopyWith<vector::FadeCopySsse3>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopySsse3>>,
      .StrokeBody = vector::StrokeBodySse2,
      .FillSpans = FillSpansPortable},
     HasSsse3},
    {{.Name = "avx2",
      .Fade = FadeWith<vector::FadeAvx2>,
      .Expand = ExpandWith<vector::ExpandAvx2>,
      .FadeCopy = FadeCopyWith<vector::FadeCopyAvx2>,
      .FadeCopyRows = FadeCopyRowsWith<vector::FadeCopyRowsAvx2>,
      .StrokeBody = vector::StrokeBodyAvx2,
      .FillSpans = FillSpansPortable},
     HasAvx2},
#ifdef SKEINWELL_X86_AVX512_KERNELS
    {{.Name = "avx512",
      .Fade = FadeWith<vector::FadeAvx512>,
      .Expand = ExpandWith<vector::ExpandAvx512>,
      .FadeCopy = FadeCopyWith<vector::FadeCopyAvx512>,
      .FadeCopyRows = FadeCopyRowsWith<vector::FadeCopyRowsAvx512>,
      .StrokeBody = vector::StrokeBodyAvx512,
      .FillSpans = vector::FillSpansAvx512},
     HasAvx512},
#endif
#elif defined(SKEINWELL_NEON_KERNELS)
    // NEON is part of every ARM64 CPU.
    {{.Name = "neon",
      .Fade = FadeWith<vector::FadeNeon>,
      .Expand = ExpandWith<vector::ExpandNeon>,
      .FadeCopy = FadeCopyWith<vector::FadeCopyNeon>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopyNeon>>,
      .StrokeBody = vector::StrokeBodyNeon,
      .FillSpans = FillSpansPortable},
     Always},
#elif defined(SKEINWELL_WASM_KERNELS)
    // A module built with SIMD128 loads only where it runs.
    {{.Name = "simd128",
      .Fade = FadeWith<vector::FadeSimd128>,
      .Expand = ExpandWith<vector::ExpandSimd128>,
      .FadeCopy = FadeCopyWith<vector::FadeCopySimd128>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopySimd128>>,
      .StrokeBody = vector::StrokeBodySimd128,
      .FillSpans = FillSpansPortable},
     Always},
#endif
};

constexpr std::size_t FamilyCount = std::size(Families);

constexpr std::array<const char*, FamilyCount> FamilyNames = [] {
    std::array<const char*, FamilyCount> names{};
    for (std::size_t i = 0; i < FamilyCount; ++i) {
        names[i] = Families[i].Kernels.Name;
    }
    return names;
}();

} // namespace

std::span<const TKernelFamily> AvailableKernelFamilies() {
    struct TAvailable {
        std::array<TKernelFamily, FamilyCount> Families{};
        std::size_t Count = 0;
    };
    static const TAvailable available = [] {
        TAvailable runnable;
        for (const TFamilyEntry& family : Families) {
            if (family.Runs()) {
                runnable.Families[runnable.Count++] = family.Kernels;
            }
        }
        return runnable;
    }();
    return {available.Families.data(), available.Count};
}

std::span<const char* const> BuiltKernelFamilies() {
    return FamilyNames;
}

const TKernelFamily& ChooseKernelFamily(std::string_view wanted, std::string& complaint) {
    const std::span<const TKernelFamily> available = AvailableKernelFamilies();
    const TKernelFamily& best = available.back();
    if (wanted.empty()) {
        return best;
    }
    const auto named = [wanted](const char* name) { return wanted == name; };
    const auto found =
        std::find_if(available.begin(), available.end(),
                     [&](const TKernelFamily& family) { return named(family.Name); });
    if (found != available.end()) {
        return *found;
    }
    std::string runs;
    for (const TKernelFamily& family : available) {
        runs += runs.empty() ? "" : ", ";
        runs += family.Name;
    }
    const bool built = std::any_of(FamilyNames.begin(), FamilyNames.end(), named);
    complaint = "skeinwell: SKEINWELL_KERNELS=" + std::string(wanted) +
                (built ? " is a kernel family this CPU cannot run" : " names no kernel family") +
                " (this CPU runs " + runs + "); using " + best.Name;
    return best;
}

const TKernelFamily& Kernels() {
    static const TKernelFamily& chosen = []() -> const TKernelFamily& {
        const char* const wanted = std::getenv("SKEINWELL_KERNELS");
        std::string complaint;
        const TKernelFamily& family =
            ChooseKernelFamily(wanted != nullptr ? wanted : "", complaint);
        if (!complaint.empty()) {
            complaint += '\n';
            std::fputs(complaint.c_str(), stderr);
        }
        return family;
    }();
    return chosen;
}

} // namespace skeinwell
