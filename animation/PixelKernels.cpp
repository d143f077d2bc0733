// SPDX-License-Identifier: MIT
// The portable kernels, and the one place that chooses among them and the vector ones.
#include "animation/PixelKernels.h"

#include "animation/Fade.h"
#include "animation/VectorKernels.h"

#include <array>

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

// A fused kernel's entry for a run, and for a run's rows.
template <void (*FadeCopy)(std::uint8_t*, std::uint8_t*, std::size_t)>
constexpr TFadeCopyKernel FadeCopyKernel(const char* name) {
    return {name, FadeCopy, FadeCopyRows<FadeCopy>};
}

template <typename TKernel>
struct TKernelSet {
    std::array<TKernel, 4> Kernels{};
    std::size_t Count = 0;

    void Add(TKernel kernel) { Kernels.at(Count++) = kernel; }
    std::span<const TKernel> All() const { return {Kernels.data(), Count}; }
};

#ifdef SKEINWELL_X86_KERNELS
struct TX86Features {
    bool Ssse3;
    bool Avx2;
};

TX86Features AskTheCpu() {
    __builtin_cpu_init();
    return {__builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("avx2") != 0};
}
#endif

} // namespace

std::span<const TFadeKernel> AvailableFadeKernels() {
    static const TKernelSet<TFadeKernel> set = [] {
        TKernelSet<TFadeKernel> kernels;
        kernels.Add({"portable", FadePortable});
#if defined(SKEINWELL_X86_KERNELS)
        kernels.Add({"sse2", FadeWith<vector::FadeSse2>});
        if (AskTheCpu().Avx2) {
            kernels.Add({"avx2", FadeWith<vector::FadeAvx2>});
        }
#elif defined(SKEINWELL_NEON_KERNELS)
        kernels.Add({"neon", FadeWith<vector::FadeNeon>});
#elif defined(SKEINWELL_WASM_KERNELS)
        kernels.Add({"simd128", FadeWith<vector::FadeSimd128>});
#endif
        return kernels;
    }();
    return set.All();
}

std::span<const TExpandKernel> AvailableExpandKernels() {
    static const TKernelSet<TExpandKernel> set = [] {
        TKernelSet<TExpandKernel> kernels;
        kernels.Add({"portable", ExpandPortable});
#if defined(SKEINWELL_X86_KERNELS)
        const TX86Features cpu = AskTheCpu();
        if (cpu.Ssse3) {
            kernels.Add({"ssse3", ExpandWith<vector::ExpandSsse3>});
        }
        if (cpu.Avx2) {
            kernels.Add({"avx2", ExpandWith<vector::ExpandAvx2>});
        }
#elif defined(SKEINWELL_NEON_KERNELS)
        kernels.Add({"neon", ExpandWith<vector::ExpandNeon>});
#elif defined(SKEINWELL_WASM_KERNELS)
        kernels.Add({"simd128", ExpandWith<vector::ExpandSimd128>});
#endif
        return kernels;
    }();
    return set.All();
}

std::span<const TFadeCopyKernel> AvailableFadeCopyKernels() {
    static const TKernelSet<TFadeCopyKernel> set = [] {
        TKernelSet<TFadeCopyKernel> kernels;
        kernels.Add(FadeCopyKernel<FadeCopyPortable>("portable"));
#if defined(SKEINWELL_X86_KERNELS)
        const TX86Features cpu = AskTheCpu();
        if (cpu.Ssse3) {
            kernels.Add(FadeCopyKernel<FadeCopyWith<vector::FadeCopySsse3>>("ssse3"));
        }
        if (cpu.Avx2) {
            kernels.Add(FadeCopyKernel<FadeCopyWith<vector::FadeCopyAvx2>>("avx2"));
        }
#elif defined(SKEINWELL_NEON_KERNELS)
        kernels.Add(FadeCopyKernel<FadeCopyWith<vector::FadeCopyNeon>>("neon"));
#elif defined(SKEINWELL_WASM_KERNELS)
        kernels.Add(FadeCopyKernel<FadeCopyWith<vector::FadeCopySimd128>>("simd128"));
#endif
        return kernels;
    }();
    return set.All();
}

const TFadeKernel& FastestFadeKernel() {
    return AvailableFadeKernels().back();
}

const TExpandKernel& FastestExpandKernel() {
    return AvailableExpandKernels().back();
}

const TFadeCopyKernel& FastestFadeCopyKernel() {
    return AvailableFadeCopyKernels().back();
}

} // namespace skeinwell
