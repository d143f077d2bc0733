// SPDX-License-Identifier: MIT
// The inner loops of the pixel work, in families of kernels, one family for each instruction
// set, and the family a program uses.
#pragma once

#include "animation/SpanFill.h"
#include "animation/StrokeSpans.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skeinwell {

// One instruction set's kernels. Every family gives exactly the same bytes as the portable one
// and differs only in speed; a family has a kernel of each kind, its own where it has one and
// otherwise the best one it can run.
struct TKernelFamily {
    // What SKEINWELL_KERNELS calls it: "portable", "avx2", "neon", ...
    const char* Name;

    // Fades a run of channel bytes in place by the factor alpha / 256: c := c * alpha >> 8 (see
    // Fade.h), exactly, for any alpha.
    void (*Fade)(std::uint8_t* bytes, std::size_t count, std::uint8_t alpha);

    // Widens a run of 3-byte pixels (blue, green, red) to 4-byte ones (blue, green, red, 255).
    void (*Expand)(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);

    // Both in one pass: fades a run of 3-byte pixels in place and brings their 4-byte copy at
    // `to` up to date, which must hold the copy of the pixels as they were: the same bytes as a
    // fade followed by an expansion.
    void (*FadeCopy)(std::uint8_t* pixels, std::uint8_t* to, std::size_t count, std::uint8_t alpha);

    // The same to `rows` runs of `count` pixels, each `stride` bytes after the last, whose
    // copies lie `toStride` bytes apart: a run of tiles, one call for all its rows.
    void (*FadeCopyRows)(std::uint8_t* pixels, std::ptrdiff_t stride, std::uint8_t* to,
                         std::ptrdiff_t toStride, std::size_t count, std::int32_t rows,
                         std::uint8_t alpha);

    // The pixels a stroke's body covers in a run of rows, several rows at a time (see
    // TStrokeBodyKernel): each row's the same as the formulas worked out for it alone.
    stroke::TStrokeBodyKernel StrokeBody;

    // Paints rows first .. first + count - 1 of a stroke (count <= StrokeChunkRows): pixels
    // rows.From[i] .. rows.To[i] of row first + i, where there are any, to `color`, in both
    // layouts of `to`: the bytes FillSpan24 and FillSpan32 write, and no others.
    void (*FillSpans)(const TSpanRows& to, std::int32_t first, std::int32_t count,
                      const stroke::TStrokeRows& rows, const TSpanColor& color);
};

// The families this build holds and this CPU can run: the portable one first, the best last.
std::span<const TKernelFamily> AvailableKernelFamilies();

// The names of every family this build holds, whether or not this CPU can run them.
std::span<const char* const> BuiltKernelFamilies();

// The family called `wanted`, if this CPU can run it; for an empty name, the best. Any other
// name gives the best, with one line in `complaint` saying why.
const TKernelFamily& ChooseKernelFamily(std::string_view wanted, std::string& complaint);

// The family the pixel work uses, chosen once, at first use: the one the environment variable
// SKEINWELL_KERNELS names, or the best. A complaint goes to standard error.
const TKernelFamily& Kernels();

} // namespace skeinwell
