// SPDX-License-Identifier: MIT
// Which vector kernels this build compiles, decided once from the compiler's macros.
#pragma once

// The vector kernels, one file per instruction-set family (x86-64's SSE2, SSSE3, AVX2 and AVX-512
// share PixelKernelsX86.cpp; ARM64's NEON has PixelKernelsNeon.cpp, WebAssembly's SIMD128
// PixelKernelsWasm.cpp), and which of those files this build compiles: decided here, once, from
// the compiler's own macros. Each file is guarded as a whole by its family's macro below; on any
// other CPU only the portable kernels exist.
//
// A vector kernel does what its vectors can of a run, from the front, and returns how much that
// was (bytes for a fade, pixels for an expansion or a fade with its copy); PixelKernels.cpp
// finishes the rest with the portable kernel. None reads or writes a byte outside the run. A fade
// takes its factor, alpha, as the portable one does. A kernel for a run's rows does the same
// part of every row, and returns how much that was of each.

#include "animation/SpanFill.h"
#include "animation/StrokeSpans.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) // GCC and clang, on Linux and MinGW alike
#define SKEINWELL_X86_KERNELS 1
// Not for 64-bit Windows, whose stack is aligned to 16 bytes only: GCC spills 64-byte registers
// there with aligned moves (GCC bug 54412).
#ifndef _WIN32
#define SKEINWELL_X86_AVX512_KERNELS 1
#endif
#elif defined(__aarch64__) && defined(__ARM_NEON)
#define SKEINWELL_NEON_KERNELS 1
#elif defined(__wasm_simd128__) // WebAssembly built with -msimd128
#define SKEINWELL_WASM_KERNELS 1
#endif

namespace skeinwell::vector {

#ifdef SKEINWELL_X86_KERNELS
// PixelKernelsX86.cpp. SSE2 is part of x86-64 itself; the others run only where the CPU says
// it has them.
std::size_t FadeSse2(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);
std::size_t FadeAvx2(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);
std::size_t ExpandSsse3(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::size_t ExpandAvx2(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::size_t FadeCopySsse3(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                          std::uint8_t alpha);
std::size_t FadeCopyAvx2(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                         std::uint8_t alpha);
std::size_t FadeCopyRowsAvx2(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                             std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                             std::uint8_t alpha);
void StrokeBodySse2(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows);
void StrokeBodyAvx2(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows);
#endif

#ifdef SKEINWELL_X86_AVX512_KERNELS
// PixelKernelsX86.cpp too: AVX-512 with its byte and word instructions (BW), on 128- and 256-bit
// vectors as well (VL), and its byte permutes (VBMI). Masked loads and stores take a run's
// ragged end, so these do the whole run.
std::size_t FadeAvx512(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);
std::size_t ExpandAvx512(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::size_t FadeCopyAvx512(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                           std::uint8_t alpha);
std::size_t FadeCopyRowsAvx512(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                               std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                               std::uint8_t alpha);
void StrokeBodyAvx512(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                      stroke::TStrokeRows& rows);
void FillSpansAvx512(const TSpanRows& to, std::int32_t first, std::int32_t count,
                     const stroke::TStrokeRows& rows, const TSpanColor& color);
#endif

#ifdef SKEINWELL_NEON_KERNELS
// PixelKernelsNeon.cpp. NEON is part of every ARM64 CPU.
std::size_t FadeNeon(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);
std::size_t ExpandNeon(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::size_t FadeCopyNeon(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                         std::uint8_t alpha);
void StrokeBodyNeon(const stroke::TStrokeGeometry& stroke, std::int32_t first, std::int32_t count,
                    stroke::TStrokeRows& rows);
#endif

#ifdef SKEINWELL_WASM_KERNELS
// PixelKernelsWasm.cpp. A module built with SIMD128 runs only where it exists.
std::size_t FadeSimd128(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);
std::size_t ExpandSimd128(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::size_t FadeCopySimd128(std::uint8_t* pixels, std::uint8_t* to, std::size_t count,
                            std::uint8_t alpha);
void StrokeBodySimd128(const stroke::TStrokeGeometry& stroke, std::int32_t first,
                       std::int32_t count, stroke::TStrokeRows& rows);
#endif

} // namespace skeinwell::vector
