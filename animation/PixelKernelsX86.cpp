// SPDX-License-Identifier: MIT
// The x86-64 family's kernels: SSE2, which every x86-64 CPU has, and SSSE3 and AVX2, which
// PixelKernels.cpp offers only where the CPU says it has them. Each function names its
// instruction set in a target attribute, so the build needs no -m or -march flags.
#include "animation/VectorKernels.h"

#ifdef SKEINWELL_X86_KERNELS

#include "animation/Fade.h"
#include "animation/StrokeLanes.h"

#include <immintrin.h>

namespace skeinwell::vector {

namespace {

// floor(c * 250 / 256) is the high half of the 16-bit product (c << 8) * 250: exact for every
// byte, and true only while the background is black.
static_assert(FadeBackground == 0);

// Unpacking a byte beneath a zero byte gives c << 8 in each 16-bit lane.
inline __m128i Fade16(__m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(FadeAlpha);
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, c), alpha);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, c), alpha);
    return _mm_packus_epi16(lo, hi);
}

// Unpack and pack both work within 128-bit lanes, so the bytes come back in their order.
// Always inlined, so that no 256-bit value is passed through the stack (which 64-bit Windows
// aligns to 16 bytes only).
__attribute__((target("avx2"), always_inline)) inline __m256i Fade32(__m256i c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi16(FadeAlpha);
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, c), alpha);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, c), alpha);
    return _mm256_packus_epi16(lo, hi);
}

} // namespace

std::size_t FadeSse2(std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        _mm_storeu_si128(at, Fade16(_mm_loadu_si128(at)));
    }
    return i;
}

// The main loop runs on 32-byte aligned vectors, two a step, so that none splits a cache line.
// The ragged ends are one unaligned vector each: both are faded from the bytes as they were,
// before the loop writes anything, and stored last, over bytes the loop gave the same values.
__attribute__((target("avx2"))) std::size_t FadeAvx2(std::uint8_t* bytes, std::size_t count) {
    if (count < 32) {
        return FadeSse2(bytes, count);
    }
    auto* const first = reinterpret_cast<__m256i*>(bytes);
    auto* const last = reinterpret_cast<__m256i*>(bytes + count - 32);
    const __m256i firstFaded = Fade32(_mm256_loadu_si256(first));
    const __m256i lastFaded = Fade32(_mm256_loadu_si256(last));
    const std::size_t head = (0 - reinterpret_cast<std::uintptr_t>(bytes)) % 32;
    const std::size_t stop = head + (count - head) / 32 * 32;
    std::size_t i = head;
    for (; i + 64 <= stop; i += 64) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        const __m256i a = _mm256_load_si256(at);
        const __m256i b = _mm256_load_si256(at + 1);
        _mm256_store_si256(at, Fade32(a));
        _mm256_store_si256(at + 1, Fade32(b));
    }
    if (i < stop) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        _mm256_store_si256(at, Fade32(_mm256_load_si256(at)));
    }
    _mm256_storeu_si256(last, lastFaded);
    _mm256_storeu_si256(first, firstFaded);
    return count;
}

// Four pixels a shuffle. A load takes 16 bytes for the 12 it uses, so the loop stops while
// 6 pixels remain and never reads past the run.
__attribute__((target("ssse3"))) std::size_t ExpandSsse3(const std::uint8_t* from, std::uint8_t* to,
                                                         std::size_t pixels) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 6 <= pixels; i += 4, from += 12, to += 16) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    return i;
}

// Eight pixels a step: the 24 bytes are spread over the two 128-bit lanes, 12 to each, and
// shuffled within them. A load takes 32 bytes, so the loop stops while 11 pixels remain, and
// SSSE3 goes on from there.
__attribute__((target("avx2"))) std::size_t ExpandAvx2(const std::uint8_t* from, std::uint8_t* to,
                                                       std::size_t pixels) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 11 <= pixels; i += 8, from += 24, to += 32) {
        const __m256i bgr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i spreadOut =
            _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bgr, lanes), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_or_si256(spreadOut, opaque));
    }
    return i + ExpandSsse3(from, to, pixels - i);
}

// Sixteen pixels a step: three vectors faded and stored back, then spread four pixels at a
// time, the middle two groups joined from neighbouring vectors; sixteen black pixels are passed
// by. Touches only the run's bytes.
__attribute__((target("ssse3"))) std::size_t FadeCopySsse3(std::uint8_t* pixels, std::uint8_t* to,
                                                           std::size_t count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i spreadHigh =
        _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16, pixels += 48, to += 64) {
        auto* at = reinterpret_cast<__m128i*>(pixels);
        const __m128i rawA = _mm_loadu_si128(at);
        const __m128i rawB = _mm_loadu_si128(at + 1);
        const __m128i rawC = _mm_loadu_si128(at + 2);
        const __m128i any = _mm_or_si128(_mm_or_si128(rawA, rawB), rawC);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) {
            continue;
        }
        const __m128i a = Fade16(rawA);
        const __m128i b = Fade16(rawB);
        const __m128i c = Fade16(rawC);
        _mm_storeu_si128(at, a);
        _mm_storeu_si128(at + 1, b);
        _mm_storeu_si128(at + 2, c);
        auto* out = reinterpret_cast<__m128i*>(to);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, spread), opaque));
        _mm_storeu_si128(out + 1,
                         _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread), opaque));
        _mm_storeu_si128(out + 2,
                         _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(c, spreadHigh), opaque));
    }
    return i;
}

namespace {

// The same fade as Fade32, worked on each 16-bit lane's two bytes where they are, so that the
// shuffle unit is left to the widening: the low byte as (c << 8) * 250 >> 16, the high one as
// the high byte of c * 250, from (c << 8) * (250 << 8) >> 16.
__attribute__((target("avx2"), always_inline)) inline __m256i FadeInLanes(__m256i c) {
    const __m256i high = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i low = _mm256_mulhi_epu16(_mm256_slli_epi16(c, 8), _mm256_set1_epi16(FadeAlpha));
    const __m256i highProduct = _mm256_mulhi_epu16(
        _mm256_and_si256(c, high),
        _mm256_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(FadeAlpha << 8))));
    return _mm256_or_si256(low, _mm256_and_si256(highProduct, high));
}

// 32 pixels, 96 bytes from `pixels`: their faded bytes, and their 32-bit copies. Each copy is
// eight pixels, 24 bytes gathered from the faded vectors: the middle two straddle a pair, so
// they are first joined from its halves.
struct TFadedBlock {
    __m256i Bytes[3];
    __m256i Copies[4];
};

// Eight faded pixels, whose 24 bytes `order` gathers from `faded`, widened to 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i Widen(__m256i faded, __m256i order) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm256_or_si256(_mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(faded, order), spread),
                           opaque);
}

// False, with nothing worked out, when all 32 pixels are black: the fade leaves them as they are.
__attribute__((target("avx2"), always_inline)) inline bool FadeBlock(const std::uint8_t* pixels,
                                                                     TFadedBlock& block) {
    // Dwords 0-2 and 3-5 of a vector, or 2-4 and 5-7, one 128-bit lane each.
    const __m256i low = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i high = _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0);
    const auto* at = reinterpret_cast<const __m256i*>(pixels);
    const __m256i raw0 = _mm256_loadu_si256(at);
    const __m256i raw1 = _mm256_loadu_si256(at + 1);
    const __m256i raw2 = _mm256_loadu_si256(at + 2);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(raw0, raw1), raw2);
    if (_mm256_testz_si256(any, any) != 0) {
        return false;
    }
    block.Bytes[0] = FadeInLanes(raw0);
    block.Bytes[1] = FadeInLanes(raw1);
    block.Bytes[2] = FadeInLanes(raw2);
    // Bytes 16-47 and 48-79 of the block.
    const __m256i joined01 = _mm256_permute2x128_si256(block.Bytes[0], block.Bytes[1], 0x21);
    const __m256i joined12 = _mm256_permute2x128_si256(block.Bytes[1], block.Bytes[2], 0x21);
    block.Copies[0] = Widen(block.Bytes[0], low);  // bytes 0-23
    block.Copies[1] = Widen(joined01, high);       // 24-47
    block.Copies[2] = Widen(joined12, low);        // 48-71
    block.Copies[3] = Widen(block.Bytes[2], high); // 72-95
    return true;
}

__attribute__((target("avx2"), always_inline)) inline void
StoreBlock(const TFadedBlock& block, std::uint8_t* pixels, std::uint8_t* to) {
    for (int k = 0; k < 3; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels) + k, block.Bytes[k]);
    }
    for (int k = 0; k < 4; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to) + k, block.Copies[k]);
    }
}

} // namespace

// 32 pixels a step, black blocks passed by. A ragged end is one more block, the run's last 32
// pixels: faded from the bytes as they were before the loop wrote anything, and stored last,
// over pixels the loop gave the same values.
__attribute__((target("avx2"))) std::size_t FadeCopyAvx2(std::uint8_t* pixels, std::uint8_t* to,
                                                         std::size_t count) {
    if (count < 32) {
        return FadeCopySsse3(pixels, to, count);
    }
    const std::size_t blocks = count / 32 * 32;
    TFadedBlock last;
    const bool lastLit = blocks != count && FadeBlock(pixels + 3 * (count - 32), last);
    for (std::size_t i = 0; i < blocks; i += 32) {
        TFadedBlock block;
        if (FadeBlock(pixels + 3 * i, block)) {
            StoreBlock(block, pixels + 3 * i, to + 4 * i);
        }
    }
    if (lastLit) {
        StoreBlock(last, pixels + 3 * (count - 32), to + 4 * (count - 32));
    }
    return count;
}

// A stroke's body in 2, 4 and 8 rows a step.
void StrokeBodySse2(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<2>(stroke, first, count, rows);
}

__attribute__((target("avx2"))) void StrokeBodyAvx2(const stroke::TStrokeGeometry& stroke,
                                                    std::int32_t first, std::int32_t count,
                                                    stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<4>(stroke, first, count, rows);
}

__attribute__((target("avx512f"))) void StrokeBodyAvx512(const stroke::TStrokeGeometry& stroke,
                                                         std::int32_t first, std::int32_t count,
                                                         stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<8>(stroke, first, count, rows);
}

} // namespace skeinwell::vector

#endif
