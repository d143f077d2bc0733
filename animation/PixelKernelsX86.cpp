// SPDX-License-Identifier: MIT
// The x86-64 families' kernels: SSE2, which every x86-64 CPU has, and SSSE3, AVX2 and AVX-512,
// which PixelKernels.cpp offers only where the CPU says it has them. Each function names its
// instruction set in a target attribute, so the build needs no -m or -march flags.
#include "animation/VectorKernels.h"

#ifdef SKEINWELL_X86_KERNELS

#include "animation/Fade.h"
#include "animation/StrokeLanes.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace skeinwell::vector {

namespace {

// floor(c * alpha / 256) is the high half of the 16-bit product (c << 8) * alpha: exact for every
// byte and every factor, and true only while the background is black.
static_assert(FadeBackground == 0);

// Unpacking a byte beneath a zero byte gives c << 8 in each 16-bit lane; `alpha` holds the
// factor in each 16-bit lane.
inline __m128i Fade16(__m128i c, __m128i alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, c), alpha);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, c), alpha);
    return _mm_packus_epi16(lo, hi);
}

// Unpack and pack both work within 128-bit lanes, so the bytes come back in their order.
// Always inlined, so that no 256-bit value is passed through the stack (which 64-bit Windows
// aligns to 16 bytes only).
__attribute__((target("avx2"), always_inline)) inline __m256i Fade32(__m256i c, __m256i alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, c), alpha);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, c), alpha);
    return _mm256_packus_epi16(lo, hi);
}

} // namespace

std::size_t FadeSse2(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha) {
    const __m128i factor = _mm_set1_epi16(alpha);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        _mm_storeu_si128(at, Fade16(_mm_loadu_si128(at), factor));
    }
    return i;
}

// The main loop runs on 32-byte aligned vectors, two a step, so that none splits a cache line.
// The ragged ends are one unaligned vector each: both are faded from the bytes as they were,
// before the loop writes anything, and stored last, over bytes the loop gave the same values.
__attribute__((target("avx2"))) std::size_t FadeAvx2(std::uint8_t* bytes, std::size_t count,
                                                     std::uint8_t alpha) {
    if (count < 32) {
        return FadeSse2(bytes, count, alpha);
    }
    const __m256i factor = _mm256_set1_epi16(alpha);
    auto* const first = reinterpret_cast<__m256i*>(bytes);
    auto* const last = reinterpret_cast<__m256i*>(bytes + count - 32);
    const __m256i firstFaded = Fade32(_mm256_loadu_si256(first), factor);
    const __m256i lastFaded = Fade32(_mm256_loadu_si256(last), factor);
    const std::size_t head = (0 - reinterpret_cast<std::uintptr_t>(bytes)) % 32;
    const std::size_t stop = head + (count - head) / 32 * 32;
    std::size_t i = head;
    for (; i + 64 <= stop; i += 64) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        const __m256i a = _mm256_load_si256(at);
        const __m256i b = _mm256_load_si256(at + 1);
        _mm256_store_si256(at, Fade32(a, factor));
        _mm256_store_si256(at + 1, Fade32(b, factor));
    }
    if (i < stop) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i);
        _mm256_store_si256(at, Fade32(_mm256_load_si256(at), factor));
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
// time, the middle two groups joined from neighbouring vectors. Black pixels are stored like any
// others: a test for them mispredicts on the edges of every trail and costs more than the stores
// it saves. Touches only the run's bytes.
__attribute__((target("ssse3"))) std::size_t FadeCopySsse3(std::uint8_t* pixels, std::uint8_t* to,
                                                           std::size_t count, std::uint8_t alpha) {
    const __m128i factor = _mm_set1_epi16(alpha);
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
        const __m128i a = Fade16(rawA, factor);
        const __m128i b = Fade16(rawB, factor);
        const __m128i c = Fade16(rawC, factor);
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

// The factor, for FadeInLanes: alpha and alpha << 8 in each 16-bit lane.
struct TLaneFactor {
    __m256i Low;
    __m256i High;
};

__attribute__((target("avx2"), always_inline)) inline TLaneFactor LaneFactor(std::uint8_t alpha) {
    return {_mm256_set1_epi16(alpha),
            _mm256_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(alpha << 8)))};
}

// The same fade as Fade32, worked on each 16-bit lane's two bytes where they are, so that the
// shuffle unit is left to the widening: the low byte as (c << 8) * alpha >> 16, the high one as
// the high byte of c * alpha, from (c << 8) * (alpha << 8) >> 16.
__attribute__((target("avx2"), always_inline)) inline __m256i FadeInLanes(__m256i c,
                                                                          TLaneFactor factor) {
    const __m256i high = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i low = _mm256_mulhi_epu16(_mm256_slli_epi16(c, 8), factor.Low);
    const __m256i highProduct = _mm256_mulhi_epu16(_mm256_and_si256(c, high), factor.High);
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

__attribute__((target("avx2"), always_inline)) inline void
FadeBlock(const std::uint8_t* pixels, TLaneFactor factor, TFadedBlock& block) {
    // Dwords 0-2 and 3-5 of a vector, or 2-4 and 5-7, one 128-bit lane each.
    const __m256i low = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i high = _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0);
    const auto* at = reinterpret_cast<const __m256i*>(pixels);
    const __m256i raw0 = _mm256_loadu_si256(at);
    const __m256i raw1 = _mm256_loadu_si256(at + 1);
    const __m256i raw2 = _mm256_loadu_si256(at + 2);
    block.Bytes[0] = FadeInLanes(raw0, factor);
    block.Bytes[1] = FadeInLanes(raw1, factor);
    block.Bytes[2] = FadeInLanes(raw2, factor);
    // Bytes 16-47 and 48-79 of the block.
    const __m256i joined01 = _mm256_permute2x128_si256(block.Bytes[0], block.Bytes[1], 0x21);
    const __m256i joined12 = _mm256_permute2x128_si256(block.Bytes[1], block.Bytes[2], 0x21);
    block.Copies[0] = Widen(block.Bytes[0], low);  // bytes 0-23
    block.Copies[1] = Widen(joined01, high);       // 24-47
    block.Copies[2] = Widen(joined12, low);        // 48-71
    block.Copies[3] = Widen(block.Bytes[2], high); // 72-95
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

// 32 pixels a step, black ones stored like the rest. A ragged end is one more block, the run's
// last 32 pixels: faded from the bytes as they were before the loop wrote anything, and stored
// last, over pixels the loop gave the same values.
namespace {

// A run of at least 32 pixels, whole.
__attribute__((target("avx2"), always_inline)) inline void
FadeCopyRun(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, TLaneFactor factor) {
    const std::size_t blocks = count / 32 * 32;
    const bool ragged = blocks != count;
    TFadedBlock last;
    if (ragged) {
        FadeBlock(pixels + 3 * (count - 32), factor, last);
    }
    for (std::size_t i = 0; i < blocks; i += 32) {
        TFadedBlock block;
        FadeBlock(pixels + 3 * i, factor, block);
        StoreBlock(block, pixels + 3 * i, to + 4 * i);
    }
    if (ragged) {
        StoreBlock(last, pixels + 3 * (count - 32), to + 4 * (count - 32));
    }
}

} // namespace

__attribute__((target("avx2"))) std::size_t FadeCopyAvx2(std::uint8_t* pixels, std::uint8_t* to,
                                                         std::size_t count, std::uint8_t alpha) {
    if (count < 32) {
        return FadeCopySsse3(pixels, to, count, alpha);
    }
    FadeCopyRun(pixels, to, count, LaneFactor(alpha));
    return count;
}

// Row after row in one loop, the factor worked out once.
__attribute__((target("avx2"))) std::size_t
FadeCopyRowsAvx2(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                 std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                 std::uint8_t alpha) {
    if (count < 32) {
        std::size_t done = 0;
        for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
            done = FadeCopySsse3(pixels, to, count, alpha);
        }
        return done;
    }
    const TLaneFactor factor = LaneFactor(alpha);
    for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
        FadeCopyRun(pixels, to, count, factor);
    }
    return count;
}

// A stroke's body in 2 and 4 rows a step.
void StrokeBodySse2(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<2>(stroke, first, count, rows);
}

__attribute__((target("avx2"))) void StrokeBodyAvx2(const stroke::TStrokeGeometry& stroke,
                                                    std::int32_t first, std::int32_t count,
                                                    stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<4>(stroke, first, count, rows);
}

#ifdef SKEINWELL_X86_AVX512_KERNELS

// The AVX-512 kernels' instruction sets, as a target attribute.
#define SKEINWELL_AVX512 "avx512f,avx512bw,avx512vl,avx512vbmi"

namespace {

// Of 64 bytes, those from `start` on that lie before `end`, counted from `start`.
inline __mmask64 BytesBefore(std::size_t end, std::size_t start) {
    if (end <= start) {
        return 0;
    }
    return end - start >= 64 ? ~__mmask64{0} : (__mmask64{1} << (end - start)) - 1;
}

// The factor for Fade64: alpha and alpha << 8 in each 16-bit lane.
struct TFactor64 {
    __m512i Low;
    __m512i High;
};

__attribute__((target(SKEINWELL_AVX512), always_inline)) inline TFactor64
Factor64(std::uint8_t alpha) {
    return {_mm512_set1_epi16(alpha),
            _mm512_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(alpha << 8)))};
}

// As FadeInLanes, each 16-bit lane's two bytes where they are, with byte masks in place of the
// and and the or: the low bytes as (c << 8) * alpha >> 16, the high ones as the high byte of
// c * alpha, from (c & 0xFF00) * (alpha << 8) >> 16. No shuffles.
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline __m512i Fade64(__m512i c,
                                                                               TFactor64 factor) {
    constexpr __mmask64 high = 0xAAAAAAAAAAAAAAAA;
    const __m512i low = _mm512_mulhi_epu16(_mm512_slli_epi16(c, 8), factor.Low);
    const __m512i highProduct = _mm512_mulhi_epu16(_mm512_maskz_mov_epi8(high, c), factor.High);
    return _mm512_mask_mov_epi8(low, high, highProduct);
}

// The byte permute that spreads 16 pixels, 48 bytes from `first` on, to 16 4-byte pixels (the
// fourth byte of each is set to 255 after).
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline __m512i Spread(int first) {
    alignas(64) std::uint8_t order[64];
    for (int pixel = 0; pixel < 16; ++pixel) {
        for (int byte = 0; byte < 4; ++byte) {
            order[4 * pixel + byte] = static_cast<std::uint8_t>(first + 3 * pixel + (byte % 3));
        }
    }
    return _mm512_load_si512(order);
}

__attribute__((target(SKEINWELL_AVX512), always_inline)) inline __m512i Opaque() {
    return _mm512_set1_epi32(static_cast<int>(0xFF000000u));
}

// The blue, green and red bytes of 16 4-byte pixels.
constexpr __mmask64 Channels = 0x7777777777777777;

// Spread(first) applied to `from`, with 255 in the fourth bytes.
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline __m512i Widen16(__m512i from,
                                                                                __m512i spread) {
    return _mm512_mask_permutexvar_epi8(Opaque(), Channels, spread, from);
}

// The same, of the 128 bytes of `low` and `high` together.
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline __m512i
Widen16(__m512i low, __m512i spread, __m512i high) {
    return _mm512_or_si512(_mm512_permutex2var_epi8(low, spread, high), Opaque());
}

} // namespace

// 64 bytes a step, on aligned vectors: the head up to the first 64-byte boundary and the tail
// are one masked vector each.
__attribute__((target(SKEINWELL_AVX512))) std::size_t
FadeAvx512(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha) {
    const TFactor64 factor = Factor64(alpha);
    const std::size_t head = std::min(count, (0 - reinterpret_cast<std::uintptr_t>(bytes)) % 64);
    if (head != 0) {
        const __mmask64 mask = BytesBefore(head, 0);
        _mm512_mask_storeu_epi8(bytes, mask, Fade64(_mm512_maskz_loadu_epi8(mask, bytes), factor));
    }
    std::size_t i = head;
    for (; i + 128 <= count; i += 128) {
        const __m512i a = _mm512_load_si512(bytes + i);
        const __m512i b = _mm512_load_si512(bytes + i + 64);
        _mm512_store_si512(bytes + i, Fade64(a, factor));
        _mm512_store_si512(bytes + i + 64, Fade64(b, factor));
    }
    for (; i + 64 <= count; i += 64) {
        _mm512_store_si512(bytes + i, Fade64(_mm512_load_si512(bytes + i), factor));
    }
    if (i < count) {
        const __mmask64 mask = BytesBefore(count, i);
        _mm512_mask_storeu_epi8(bytes + i, mask,
                                Fade64(_mm512_maskz_loadu_epi8(mask, bytes + i), factor));
    }
    return count;
}

// Sixteen pixels a step, one permute each: the load takes exactly their 48 bytes, and the last
// pixels are one more step, masked.
__attribute__((target(SKEINWELL_AVX512))) std::size_t
ExpandAvx512(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    const __m512i spread = Spread(0);
    const __mmask64 sixteen = BytesBefore(48, 0);
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const __m512i bgr = _mm512_maskz_loadu_epi8(sixteen, from + 3 * i);
        _mm512_storeu_si512(to + 4 * i, Widen16(bgr, spread));
    }
    if (i < pixels) {
        const __m512i bgr = _mm512_maskz_loadu_epi8(BytesBefore(3 * pixels, 3 * i), from + 3 * i);
        _mm512_mask_storeu_epi8(to + 4 * i, BytesBefore(4 * pixels, 4 * i), Widen16(bgr, spread));
    }
    return pixels;
}

namespace {

// 64 pixels, 192 bytes from `pixels`, faded in place and widened to their 256 bytes at `to`;
// only the first `count` of them with Masked.
template <bool Masked>
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline void
FadeCopy64(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, TFactor64 factor) {
    __m512i faded[3];
    for (int k = 0; k < 3; ++k) {
        std::uint8_t* const at = pixels + 64 * k;
        if constexpr (Masked) {
            const __mmask64 mask = BytesBefore(3 * count, 64 * std::size_t(k));
            faded[k] = Fade64(_mm512_maskz_loadu_epi8(mask, at), factor);
            _mm512_mask_storeu_epi8(at, mask, faded[k]);
        } else {
            faded[k] = Fade64(_mm512_loadu_si512(at), factor);
            _mm512_storeu_si512(at, faded[k]);
        }
    }
    // Each copy of 16 pixels comes from 48 bytes within one vector or across two neighbours.
    const __m512i copies[4] = {
        Widen16(faded[0], Spread(0)),
        Widen16(faded[0], Spread(48), faded[1]),
        Widen16(faded[1], Spread(32), faded[2]),
        Widen16(faded[2], Spread(16)),
    };
    for (int k = 0; k < 4; ++k) {
        std::uint8_t* const at = to + 64 * k;
        if constexpr (Masked) {
            _mm512_mask_storeu_epi8(at, BytesBefore(4 * count, 64 * std::size_t(k)), copies[k]);
        } else {
            _mm512_storeu_si512(at, copies[k]);
        }
    }
}

// 64 pixels a step, and the last ones one more step, masked. (Taking the pixels up to the next
// cache line first, where a run starts inside one, so that no load splits a line, cost more than
// it saved: runs are short.)
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline void
FadeCopyRun64(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, TFactor64 factor) {
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        FadeCopy64<false>(pixels + 3 * i, to + 4 * i, 64, factor);
    }
    if (i < count) {
        FadeCopy64<true>(pixels + 3 * i, to + 4 * i, count - i, factor);
    }
}

} // namespace

__attribute__((target(SKEINWELL_AVX512))) std::size_t
FadeCopyAvx512(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, std::uint8_t alpha) {
    FadeCopyRun64(pixels, to, count, Factor64(alpha));
    return count;
}

namespace {

// 32 pixels, 96 bytes from `pixels`, faded in place and widened to their 128 bytes at `to`: the
// end of a run an odd number of tiles long, two vectors in and two out.
__attribute__((target(SKEINWELL_AVX512), always_inline)) inline void
FadeCopy32(std::uint8_t* pixels, std::uint8_t* to, TFactor64 factor) {
    constexpr __mmask64 half = 0xFFFFFFFF;
    const __m512i first = Fade64(_mm512_loadu_si512(pixels), factor);
    const __m512i second = Fade64(_mm512_maskz_loadu_epi8(half, pixels + 64), factor);
    _mm512_storeu_si512(pixels, first);
    _mm512_mask_storeu_epi8(pixels + 64, half, second);
    _mm512_storeu_si512(to, Widen16(first, Spread(0)));
    _mm512_storeu_si512(to + 64, Widen16(first, Spread(48), second));
}

} // namespace

// Row after row in one loop, the factor worked out once. Runs are whole tiles but for the last
// column's, so most end 64 or 32 pixels after a step of 64: those take no masks.
__attribute__((target(SKEINWELL_AVX512))) std::size_t
FadeCopyRowsAvx512(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                   std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                   std::uint8_t alpha) {
    const TFactor64 factor = Factor64(alpha);
    const std::size_t steps = count / 64 * 64;
    if (count - steps != 32) {
        for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
            FadeCopyRun64(pixels, to, count, factor);
        }
        return count;
    }
    for (std::int32_t row = 0; row < rows; ++row, pixels += stride, to += toStride) {
        for (std::size_t i = 0; i < steps; i += 64) {
            FadeCopy64<false>(pixels + 3 * i, to + 4 * i, 64, factor);
        }
        FadeCopy32(pixels + 3 * steps, to + 4 * steps, factor);
    }
    return count;
}

// A stroke's body in 8 rows a step.
__attribute__((target(SKEINWELL_AVX512))) void
StrokeBodyAvx512(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                 stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<8>(stroke, first, count, rows);
}

// Each span one masked store in each layout, up to 21 pixels (63 bytes) of 24-bit ones and 16 of
// 32-bit ones; longer ones a store a step before it. A 24-bit step of 63 bytes ends where a
// pixel does, so every store begins with blue.
__attribute__((target(SKEINWELL_AVX512))) void
FillSpansAvx512(const TSpanRows& to, std::int32_t first, std::int32_t count,
                const stroke::TStrokeRows& rows, const TSpanColor& color) {
    const auto part = [&](int k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(color.Bgr[k]));
    };
    // Bytes 16, 32 and 48 are 1, 2 and 0 bytes into a pixel.
    const __m512i bgr = _mm512_inserti32x4(
        _mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(part(0)), part(1), 1), part(2),
                           2),
        part(0), 3);
    std::uint32_t bgrx = 0;
    std::memcpy(&bgrx, color.Bgrx, 4);
    const __m512i pixels32 = _mm512_set1_epi32(static_cast<int>(bgrx));
    // A copy of its own: a store through a byte pointer could, as far as the compiler knows,
    // change the caller's.
    const auto [bits, stride, copyBits, copyStride] = to;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t from = rows.From[i];
        if (from > rows.To[i]) {
            continue;
        }
        const std::int32_t y = first + i;
        const auto pixels = static_cast<std::size_t>(rows.To[i] - from + 1);
        std::uint8_t* p = bits + y * stride + std::ptrdiff_t{from} * BytesPerPixel;
        std::size_t bytes = pixels * BytesPerPixel;
        for (; bytes > 63; bytes -= 63, p += 63) {
            _mm512_mask_storeu_epi8(p, (__mmask64{1} << 63) - 1, bgr);
        }
        _mm512_mask_storeu_epi8(p, (__mmask64{1} << bytes) - 1, bgr);
        if (copyBits == nullptr) {
            continue;
        }
        std::uint8_t* q = copyBits + y * copyStride + std::ptrdiff_t{from} * 4;
        std::size_t left = pixels;
        for (; left > 16; left -= 16, q += 64) {
            _mm512_storeu_si512(q, pixels32);
        }
        _mm512_mask_storeu_epi32(q, static_cast<__mmask16>((1u << left) - 1), pixels32);
    }
}

#undef SKEINWELL_AVX512

#endif

} // namespace skeinwell::vector

#endif
