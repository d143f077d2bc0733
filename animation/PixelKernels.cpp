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

// One fade of every byte value, by the formula as written: the product in 32 bits, the shift
// unsigned.
constexpr std::array<std::uint8_t, 256> FadedByte = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::uint32_t c = 0; c < table.size(); ++c) {
        table[c] = static_cast<std::uint8_t>(
            (((c - FadeBackground) * std::uint32_t{FadeAlpha}) >> 8) + FadeBackground);
    }
    return table;
}();

// One byte at a time, through the table: the reference every other kernel must match. The
// arithmetic itself stays out of the loop: where the CPU has no vector unit (RISC-V without V),
// GCC 12.2, which Debian 12 ships, vectorises that loop in 64-bit registers and gets it wrong
// (GCC bug 106322, fixed in 12.3).
void FadePortable(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = FadedByte[bytes[i]];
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

void FadeCopyPortable(std::uint8_t* pixels, std::uint8_t* to, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, pixels += 3, to += 4) {
        const std::uint8_t b = FadedByte[pixels[0]];
        const std::uint8_t g = FadedByte[pixels[1]];
        const std::uint8_t r = FadedByte[pixels[2]];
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
template <std::size_t (*Vector)(std::uint8_t*, std::size_t)>
void FadeWith(std::uint8_t* bytes, std::size_t count) {
    const std::size_t done = Vector(bytes, count);
    FadePortable(bytes + done, count - done);
}

template <std::size_t (*Vector)(const std::uint8_t*, std::uint8_t*, std::size_t)>
void ExpandWith(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    const std::size_t done = Vector(from, to, pixels);
    ExpandPortable(from + 3 * done, to + 4 * done, pixels - done);
}

template <std::size_t (*Vector)(std::uint8_t*, std::uint8_t*, std::size_t)>
void FadeCopyWith(std::uint8_t* pixels, std::uint8_t* to, std::size_t count) {
    const std::size_t done = Vector(pixels, to, count);
    FadeCopyPortable(pixels + 3 * done, to + 4 * done, count - done);
}

// Row after row of a run, through one kernel that the compiler can see.
template <void (*FadeCopy)(std::uint8_t*, std::uint8_t*, std::size_t)>
void FadeCopyRows(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                  std::ptrdiff_t toStride, std::size_t count, std::int32_t rows) {
    for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
        FadeCopy(pixels, to, count);
    }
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
      .StrokeBody = StrokeBodyPortable},
     Always},
#if defined(SKEINWELL_X86_KERNELS)
    // SSE2 is part of x86-64 itself, and has the fade only.
    {{.Name = "sse2",
      .Fade = FadeWith<vector::FadeSse2>,
      .Expand = ExpandPortable,
      .FadeCopy = FadeCopyPortable,
      .FadeCopyRows = FadeCopyRows<FadeCopyPortable>,
      .StrokeBody = vector::StrokeBodySse2},
     Always},
    {{.Name = "ssse3",
      .Fade = FadeWith<vector::FadeSse2>,
      .Expand = ExpandWith<vector::ExpandSsse3>,
      .FadeCopy = FadeCopyWith<vector::FadeCopySsse3>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopySsse3>>,
      .StrokeBody = vector::StrokeBodySse2},
     HasSsse3},
    {{.Name = "avx2",
      .Fade = FadeWith<vector::FadeAvx2>,
      .Expand = ExpandWith<vector::ExpandAvx2>,
      .FadeCopy = FadeCopyWith<vector::FadeCopyAvx2>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopyAvx2>>,
      .StrokeBody = vector::StrokeBodyAvx2},
     HasAvx2},
#elif defined(SKEINWELL_NEON_KERNELS)
    // NEON is part of every ARM64 CPU.
    {{.Name = "neon",
      .Fade = FadeWith<vector::FadeNeon>,
      .Expand = ExpandWith<vector::ExpandNeon>,
      .FadeCopy = FadeCopyWith<vector::FadeCopyNeon>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopyNeon>>,
      .StrokeBody = vector::StrokeBodyNeon},
     Always},
#elif defined(SKEINWELL_WASM_KERNELS)
    // A module built with SIMD128 loads only where it runs.
    {{.Name = "simd128",
      .Fade = FadeWith<vector::FadeSimd128>,
      .Expand = ExpandWith<vector::ExpandSimd128>,
      .FadeCopy = FadeCopyWith<vector::FadeCopySimd128>,
      .FadeCopyRows = FadeCopyRows<FadeCopyWith<vector::FadeCopySimd128>>,
      .StrokeBody = vector::StrokeBodySimd128},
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
            std::fprintf(stderr, "%s\n", complaint.c_str());
        }
        return family;
    }();
    return chosen;
}

} // namespace skeinwell
