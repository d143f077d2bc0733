// SPDX-License-Identifier: MIT
// A stroke's body, several rows at once: BodySpan, FirstPixel and LastPixel (StrokeSpans.h) on
// one row in each lane of the compiler's vector types, each operation the one they do, in their
// order, so that every lane's pixels are exactly those of its row. Each kernel family's file
// instantiates it at its vector width, inside its own instruction set.
#pragma once

#include "animation/StrokeSpans.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace skeinwell::stroke {

template <int Count>
struct TLanes {
    typedef double TDouble __attribute__((vector_size(8 * Count)));
    typedef std::int32_t TInt __attribute__((vector_size(4 * Count)));
};

// A TStrokeBodyKernel at Count rows a step, Count dividing StrokeChunkRows. Everything is
// written out in one body, with no vector passed to or returned from a function, so that it
// takes the instruction set of the function it is inlined into.
template <int Count>
[[gnu::always_inline]] inline void BodyInLanes(const TStrokeGeometry& s, std::int32_t first,
                                               std::int32_t count, TStrokeRows& rows) {
    static_assert(StrokeChunkRows % Count == 0);
    using TDouble = typename TLanes<Count>::TDouble;
    using TInt = typename TLanes<Count>::TInt;
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const TDouble zero{};
    const TDouble one = zero + 1.0;
    const TDouble leftmost = zero - 1.0;
    const TDouble rightmost = zero + (s.LastColumn + 1.0);
    const TDouble lastColumn = zero + double(s.LastColumn);
    const TDouble infinity = zero + Infinity;
    const TDouble minusInfinity = zero - Infinity;
    // SolveScaled's three cases, one for the whole stroke: k and 1 / k share their sign, so the
    // smaller product is the low bound whatever it is; with k = 0 the condition holds for all x
    // or for none.
    const bool vertical = s.Dx == 0.0;
    const bool horizontal = s.Dy == 0.0;
    // Held here: the stores to `rows` could, as far as the compiler knows, change the stroke.
    const double ax = s.A.X;
    const double ay = s.A.Y;
    const double dx = s.Dx;
    const double dy = s.Dy;
    const double length2 = s.Length2;
    const double reach = s.Reach;
    const double inverseDx = s.InverseDx;
    const double inverseDy = s.InverseDy;
    TDouble y;
    for (int lane = 0; lane < Count; ++lane) {
        y[lane] = double(first + lane);
    }
    for (std::int32_t i = 0; i < count; i += Count, y += double(Count)) {
        const TDouble ry = y - ay;
        // along: lo <= Dx * (x - a.X) <= hi; (-ry) * Dy is -(ry * Dy), exactly.
        const TDouble alongLo = -(ry * dy) - Tolerance;
        const TDouble alongHi = (length2 - ry * dy) + Tolerance;
        // across: lo <= Dy * (x - a.X) <= hi.
        const TDouble acrossLo = dx * ry - reach;
        const TDouble acrossHi = dx * ry + reach;
        const TDouble pa = alongLo * inverseDx;
        const TDouble pb = alongHi * inverseDx;
        const TDouble qa = acrossLo * inverseDy;
        const TDouble qb = acrossHi * inverseDy;
        TDouble bodyLo = zero;
        TDouble bodyHi = zero;
        // -1 in the lanes whose row the body meets, 0 in the others.
        auto meets = bodyLo < bodyHi;
        if (vertical) {
            bodyLo = ax + (qa < qb ? qa : qb);
            bodyHi = ax + (qa < qb ? qb : qa);
            meets = (alongLo <= 0.0) & (0.0 <= alongHi) & (bodyLo <= bodyHi);
        } else if (horizontal) {
            bodyLo = ax + (pa < pb ? pa : pb);
            bodyHi = ax + (pa < pb ? pb : pa);
            meets = (acrossLo <= 0.0) & (0.0 <= acrossHi) & (bodyLo <= bodyHi);
        } else {
            const TDouble alo = pa < pb ? pa : pb;
            const TDouble ahi = pa < pb ? pb : pa;
            const TDouble clo = qa < qb ? qa : qb;
            const TDouble chi = qa < qb ? qb : qa;
            bodyLo = ax + (alo < clo ? clo : alo);
            bodyHi = ax + (chi < ahi ? chi : ahi);
            meets = bodyLo <= bodyHi;
        }
        bodyLo = meets ? bodyLo : infinity;
        bodyHi = meets ? bodyHi : minusInfinity;
        // FirstPixel: clamped, then the ceiling as CeilOf takes it, then cut at column 0.
        TDouble from = bodyLo - Tolerance;
        from = from < leftmost ? leftmost : from;
        from = rightmost < from ? rightmost : from;
        const TDouble fromTruncated =
            __builtin_convertvector(__builtin_convertvector(from, TInt), TDouble);
        from = fromTruncated < from ? fromTruncated + one : fromTruncated;
        from = from < zero ? zero : from;
        // LastPixel: clamped, the floor as FloorOf takes it, cut at the last column.
        TDouble to = bodyHi + Tolerance;
        to = to < leftmost ? leftmost : to;
        to = rightmost < to ? rightmost : to;
        const TDouble toTruncated =
            __builtin_convertvector(__builtin_convertvector(to, TInt), TDouble);
        to = to < toTruncated ? toTruncated - one : toTruncated;
        to = lastColumn < to ? lastColumn : to;
        const TInt fromPixels = __builtin_convertvector(from, TInt);
        const TInt toPixels = __builtin_convertvector(to, TInt);
        std::memcpy(rows.From + i, &fromPixels, sizeof fromPixels);
        std::memcpy(rows.To + i, &toPixels, sizeof toPixels);
    }
}

} // namespace skeinwell::stroke
