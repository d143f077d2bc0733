// SPDX-License-Identifier: MIT
// The WebAssembly kernels, in the 128-bit SIMD of every current browser. A module either
// validates with these instructions or does not load at all, so they need no check at run time.
#include "animation/VectorKernels.h"

#ifdef SKEINWELL_WASM_KERNELS

#include "animation/Fade.h"
#include "animation/StrokeLanes.h"

#include <wasm_simd128.h>

namespace skeinwell::vector {

namespace {

// Widen while multiplying by alpha and keep each product's high byte: floor(c * alpha / 256)
// exactly, for every byte and every factor, as long as the background is black. `alpha` holds
// the factor in each byte.
static_assert(FadeBackground == 0);

inline v128_t Fade16(v128_t c, v128_t alpha) {
    const v128_t lo = wasm_u16x8_extmul_low_u8x16(c, alpha);
    const v128_t hi = wasm_u16x8_extmul_high_u8x16(c, alpha);
    return wasm_i8x16_shuffle(lo, hi, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
}

} // namespace

// Two vectors a step, then one.
std::size_t FadeSimd128(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha) {
    const v128_t factor = wasm_u8x16_splat(alpha);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const v128_t a = wasm_v128_load(bytes + i);
        const v128_t b = wasm_v128_load(bytes + i + 16);
        wasm_v128_store(bytes + i, Fade16(a, factor));
        wasm_v128_store(bytes + i + 16, Fade16(b, factor));
    }
    for (; i + 16 <= count; i += 16) {
        wasm_v128_store(bytes + i, Fade16(wasm_v128_load(bytes + i), factor));
    }
    return i;
}

namespace {

// Sixteen pixels, 48 bytes in a, b and c, as four vectors of four 32-bit pixels each: every
// vector takes its pixels' bytes from one or two of the three, and the opaque byte is set over
// whatever the shuffle put in its place.
struct TWidened {
    v128_t P[4];
};

inline TWidened Widen16(v128_t a, v128_t b, v128_t c) {
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xFF000000u));
    return {{
        wasm_v128_or(wasm_i8x16_shuffle(a, a, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0),
                     opaque),
        wasm_v128_or(
            wasm_i8x16_shuffle(a, b, 12, 13, 14, 0, 15, 16, 17, 0, 18, 19, 20, 0, 21, 22, 23, 0),
            opaque),
        wasm_v128_or(
            wasm_i8x16_shuffle(b, c, 8, 9, 10, 0, 11, 12, 13, 0, 14, 15, 16, 0, 17, 18, 19, 0),
            opaque),
        wasm_v128_or(wasm_i8x16_shuffle(c, c, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14, 15, 0),
                     opaque),
    }};
}

inline void Store64(std::uint8_t* to, const TWidened& widened) {
    for (int i = 0; i < 4; ++i) {
        wasm_v128_store(to + 16 * i, widened.P[i]);
    }
}

} // namespace

// Sixteen pixels a step: three loads take exactly their 48 bytes, four stores write their 64.
std::size_t ExpandSimd128(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16, from += 48, to += 64) {
        Store64(to, Widen16(wasm_v128_load(from), wasm_v128_load(from + 16),
                            wasm_v128_load(from + 32)));
    }
    return i;
}

// Sixteen pixels a step, as the expansion, with the three vectors faded on their way through:
// the fade works on bytes wherever they lie, so the faded vectors are both stored back and
// widened. Black pixels are stored like the rest: a test for them mispredicts on the edges of
// every trail.
std::size_t FadeCopySimd128(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                            std::uint8_t alpha) {
    const v128_t factor = wasm_u8x16_splat(alpha);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16, pixels += 48, to += 64) {
        const v128_t a = wasm_v128_load(pixels);
        const v128_t b = wasm_v128_load(pixels + 16);
        const v128_t c = wasm_v128_load(pixels + 32);
        const v128_t fadedA = Fade16(a, factor);
        const v128_t fadedB = Fade16(b, factor);
        const v128_t fadedC = Fade16(c, factor);
        wasm_v128_store(pixels, fadedA);
        wasm_v128_store(pixels + 16, fadedB);
        wasm_v128_store(pixels + 32, fadedC);
        Store64(to, Widen16(fadedA, fadedB, fadedC));
    }
    return i;
}

// A stroke's body, two rows a vector.
void StrokeBodySimd128(const stroke::TStrokeGeometry& stroke, std::int32_t first,
                       std::int32_t count, stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<2>(stroke, first, count, rows);
}

} // namespace skeinwell::vector

#endif
