// SPDX-License-Identifier: MIT
// The ARM64 kernels. NEON is part of every ARM64 CPU, so these need no check at run time.
#include "animation/VectorKernels.h"

#ifdef SKEINWELL_NEON_KERNELS

#include "animation/Fade.h"
#include "animation/StrokeLanes.h"

#include <arm_neon.h>

namespace skeinwell::vector {

namespace {

// Widen while multiplying by alpha, then narrow by 8: floor(c * alpha / 256) exactly, for every
// byte and every factor, as long as the background is black. `alpha` holds the factor in each
// byte.
static_assert(FadeBackground == 0);

inline uint8x16_t Fade16(uint8x16_t c, uint8x16_t alpha) {
    const uint16x8_t lo = vmull_u8(vget_low_u8(c), vget_low_u8(alpha));
    const uint16x8_t hi = vmull_high_u8(c, alpha);
    return vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
}

inline uint8x8_t Fade8(uint8x8_t c, uint8x16_t alpha) {
    return vshrn_n_u16(vmull_u8(c, vget_low_u8(alpha)), 8);
}

} // namespace

// Two vectors a step, then one.
std::size_t FadeNeon(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha) {
    const uint8x16_t factor = vdupq_n_u8(alpha);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const uint8x16_t a = vld1q_u8(bytes + i);
        const uint8x16_t b = vld1q_u8(bytes + i + 16);
        vst1q_u8(bytes + i, Fade16(a, factor));
        vst1q_u8(bytes + i + 16, Fade16(b, factor));
    }
    for (; i + 16 <= count; i += 16) {
        vst1q_u8(bytes + i, Fade16(vld1q_u8(bytes + i), factor));
    }
    return i;
}

// Sixteen pixels a step: the three-way load splits them into blue, green and red vectors, the
// four-way store interleaves those with an opaque one. Both touch exactly the run's bytes.
std::size_t ExpandNeon(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    const uint8x16_t opaque = vdupq_n_u8(0xFF);
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16, from += 48, to += 64) {
        const uint8x16x3_t bgr = vld3q_u8(from);
        vst4q_u8(to, uint8x16x4_t{{bgr.val[0], bgr.val[1], bgr.val[2], opaque}});
    }
    for (; i + 8 <= pixels; i += 8, from += 24, to += 32) {
        const uint8x8x3_t bgr = vld3_u8(from);
        vst4_u8(to, uint8x8x4_t{{bgr.val[0], bgr.val[1], bgr.val[2], vget_low_u8(opaque)}});
    }
    return i;
}

// Sixteen pixels a step, then eight: each channel faded in its own vector, stored back three
// ways and four ways with an opaque one. Black pixels are stored like the rest: a test for them
// mispredicts on the edges of every trail.
std::size_t FadeCopyNeon(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                         std::uint8_t alpha) {
    const uint8x16_t factor = vdupq_n_u8(alpha);
    const uint8x16_t opaque = vdupq_n_u8(0xFF);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16, pixels += 48, to += 64) {
        const uint8x16x3_t bgr = vld3q_u8(pixels);
        const uint8x16x3_t faded{
            {Fade16(bgr.val[0], factor), Fade16(bgr.val[1], factor), Fade16(bgr.val[2], factor)}};
        vst3q_u8(pixels, faded);
        vst4q_u8(to, uint8x16x4_t{{faded.val[0], faded.val[1], faded.val[2], opaque}});
    }
    for (; i + 8 <= count; i += 8, pixels += 24, to += 32) {
        const uint8x8x3_t bgr = vld3_u8(pixels);
        const uint8x8x3_t faded{
            {Fade8(bgr.val[0], factor), Fade8(bgr.val[1], factor), Fade8(bgr.val[2], factor)}};
        vst3_u8(pixels, faded);
        vst4_u8(to, uint8x8x4_t{{faded.val[0], faded.val[1], faded.val[2], vget_low_u8(opaque)}});
    }
    return i;
}

// A stroke's body, two rows a vector.
void StrokeBodyNeon(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows) {
    stroke::BodyInLanes<2>(stroke, first, count, rows);
}

} // namespace skeinwell::vector

#endif
