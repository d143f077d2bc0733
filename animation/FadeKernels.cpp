#include "animation/FadeKernels.h"

#include "animation/TrailSurface.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SKEINWELL_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace skeinwell {

namespace {

// The formula as written, one byte at a time: the reference every other kernel must match.
void FadePortable(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(
            (((c - FadeBackground) * std::uint32_t{FadeAlpha}) >> 8) + FadeBackground);
    }
}

#ifdef SKEINWELL_X86_KERNELS

// The vector kernels use floor(c * 250 / 256) == mulhi(c << 8, 250), exact for every byte,
// which holds only while the background is black.
static_assert(FadeBackground == 0);

// SSE2 is part of x86-64 itself, so this kernel needs no check.
__m128i FadeVector(__m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(FadeAlpha);
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, c), alpha);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, c), alpha);
    return _mm_packus_epi16(lo, hi);
}

// Unpack and pack both work within 128-bit lanes, so the bytes come back in their order.
__attribute__((target("avx2"))) __m256i FadeVector(__m256i c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi16(FadeAlpha);
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, c), alpha);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, c), alpha);
    return _mm256_packus_epi16(lo, hi);
}

void FadeSse2(std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        _mm_storeu_si128(at, FadeVector(_mm_loadu_si128(at)));
    }
    FadePortable(bytes + i, count - i);
}

// Two vectors a step. The last few bytes of a run go through a scratch vector, so that no
// byte past the run is read or written and none is faded twice.
__attribute__((target("avx2"))) void FadeAvx2Short(std::uint8_t* bytes, std::size_t count) {
    alignas(32) std::uint8_t scratch[32] = {};
    std::memcpy(scratch, bytes, count);
    auto* at = reinterpret_cast<__m256i*>(scratch);
    _mm256_store_si256(at, FadeVector(_mm256_load_si256(at)));
    std::memcpy(bytes, scratch, count);
}

__attribute__((target("avx2"))) void FadeAvx2(std::uint8_t* bytes, std::size_t count) {
    // Up to the first 32-byte boundary on its own, so that the main loop never splits a cache
    // line.
    const std::size_t head =
        std::min(count, (32 - reinterpret_cast<std::uintptr_t>(bytes) % 32) % 32);
    if (head != 0) {
        FadeAvx2Short(bytes, head);
        bytes += head;
        count -= head;
    }
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        const __m256i a = _mm256_loadu_si256(at);
        const __m256i b = _mm256_loadu_si256(at + 1);
        _mm256_storeu_si256(at, FadeVector(a));
        _mm256_storeu_si256(at + 1, FadeVector(b));
    }
    for (; i + 32 <= count; i += 32) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        _mm256_storeu_si256(at, FadeVector(_mm256_loadu_si256(at)));
    }
    if (i < count) {
        FadeAvx2Short(bytes + i, count - i);
    }
}

#endif

struct TKernelSet {
    std::array<TFadeKernel, 3> Kernels{};
    std::size_t Count = 0;

    TKernelSet() {
        Kernels[Count++] = {"portable", FadePortable};
#ifdef SKEINWELL_X86_KERNELS
        Kernels[Count++] = {"sse2", FadeSse2};
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) {
            Kernels[Count++] = {"avx2", FadeAvx2};
        }
#endif
    }
};

const TKernelSet& KernelSet() {
    static const TKernelSet set;
    return set;
}

} // namespace

std::span<const TFadeKernel> AvailableFadeKernels() {
    const TKernelSet& set = KernelSet();
    return {set.Kernels.data(), set.Count};
}

const TFadeKernel& FastestFadeKernel() {
    return AvailableFadeKernels().back();
}

} // namespace skeinwell
