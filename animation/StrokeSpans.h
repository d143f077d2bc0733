// SPDX-License-Identifier: MIT
// Where a stroke goes: the segment clipped to the surface once, then, row by row, the span of
// pixels whose centres lie within the pen's reach of it, handed to a sink the compiler inlines:
// one row at a time by the formulas as written, or a run of rows at a time with a kernel
// family's vectors, to the same pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace skeinwell {

// Width of a stroke, in pixels across the line: PenWidth unless the caller says otherwise, and
// always one of MinPenWidth .. MaxPenWidth.
inline constexpr std::int32_t PenWidth = 3;
inline constexpr std::int32_t MinPenWidth = 1;
inline constexpr std::int32_t MaxPenWidth = 8;

namespace stroke {

// Absorbs rounding, so that pixel centres exactly the pen's radius away count as covered.
inline constexpr double Tolerance = 1e-9;

struct TPoint {
    double X;
    double Y;
};

// A stroke ready for its rows: the clipped segment and what every row needs of it.
struct TStrokeGeometry {
    // The ends' pen centres (see ForEachStrokeSpan).
    TPoint A;
    TPoint B;
    double Radius;
    double Dx;
    double Dy;
    double Length2;
    double Reach;
    // 1 / Dx and 1 / Dy, or 0 where they are 0.
    double InverseDx;
    double InverseDy;
    // The rows the pen may touch, already cut to the surface.
    std::int32_t Top;
    std::int32_t Bottom;
    std::int32_t LastColumn;
};

// False when no pixel of a width x height surface can be covered: an empty surface, or a
// segment wholly outside it. Any coordinates are accepted; a pen width outside MinPenWidth ..
// MaxPenWidth throws std::invalid_argument.
bool PrepareStroke(std::int32_t width, std::int32_t height, std::int32_t x1, std::int32_t y1,
                   std::int32_t x2, std::int32_t y2, std::int32_t penWidth,
                   TStrokeGeometry& stroke);

struct TSpan {
    double Lo = std::numeric_limits<double>::infinity();
    double Hi = -std::numeric_limits<double>::infinity();

    void Add(double lo, double hi) {
        if (lo <= hi) {
            Lo = std::min(Lo, lo);
            Hi = std::max(Hi, hi);
        }
    }
};

// Solves lo <= k * x <= hi for x, given inverseK = 1 / k (0 when k is 0).
inline TSpan SolveScaled(double k, double inverseK, double lo, double hi) {
    TSpan span;
    if (k > 0.0) {
        span.Add(lo * inverseK, hi * inverseK);
    } else if (k < 0.0) {
        span.Add(hi * inverseK, lo * inverseK);
    } else if (lo <= 0.0 && 0.0 <= hi) {
        span.Add(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    }
    return span;
}

// Where the pen's disc of `radius` around `centre` meets row y.
inline void AddCap(TSpan& span, TPoint centre, double radius, double y) {
    const double dy = y - centre.Y;
    const double h2 = radius * radius - dy * dy;
    if (h2 >= -Tolerance) {
        const double h = std::sqrt(std::max(h2, 0.0));
        span.Add(centre.X - h, centre.X + h);
    }
}

// ceil(x) and floor(x) as integers, for x already within [-1, LastColumn + 1]: the conversion
// truncates, and the comparison puts right what truncation did to the other side of 0.
inline std::int32_t CeilOf(double x) {
    const auto i = static_cast<std::int32_t>(x);
    return i + (static_cast<double>(i) < x ? 1 : 0);
}
inline std::int32_t FloorOf(double x) {
    const auto i = static_cast<std::int32_t>(x);
    return i - (static_cast<double>(i) > x ? 1 : 0);
}

// The body's part of row y's span (for a stroke with Length2 > 0): the points whose foot on the
// line falls between a and b (0 <= t <= 1), no farther than the pen's radius from it. Both are
// conditions on x - a.X.
inline TSpan BodySpan(const TStrokeGeometry& s, double y) {
    const double ry = y - s.A.Y;
    const TSpan along =
        SolveScaled(s.Dx, s.InverseDx, -ry * s.Dy - Tolerance, s.Length2 - ry * s.Dy + Tolerance);
    const TSpan across = SolveScaled(s.Dy, s.InverseDy, s.Dx * ry - s.Reach, s.Dx * ry + s.Reach);
    TSpan span;
    span.Add(s.A.X + std::max(along.Lo, across.Lo), s.A.X + std::min(along.Hi, across.Hi));
    return span;
}

// The first and the last pixel a span covers, cut to the surface: from > to when it covers none.
// Spans are cut to one pixel beyond the surface on either side before they are rounded, which
// keeps every bound an int32_t and changes no pixel that is painted. Both only ever grow with
// their bound, so the pixels of the smallest bound of several spans are the smallest of theirs.
inline std::int32_t FirstPixel(const TStrokeGeometry& s, double lo) {
    return std::max(CeilOf(std::clamp(lo - Tolerance, -1.0, s.LastColumn + 1.0)), 0);
}
inline std::int32_t LastPixel(const TStrokeGeometry& s, double hi) {
    return std::min(FloorOf(std::clamp(hi + Tolerance, -1.0, s.LastColumn + 1.0)), s.LastColumn);
}

// Rows a stroke's spans are worked out for at a time.
inline constexpr std::int32_t StrokeChunkRows = 64;

// The covered pixels of up to StrokeChunkRows rows: From[i] .. To[i] of the i-th, none where
// From[i] > To[i].
struct TStrokeRows {
    std::int32_t From[StrokeChunkRows];
    std::int32_t To[StrokeChunkRows];
};

// Works out FirstPixel and LastPixel of the BodySpan of rows first .. first + count - 1 of a
// stroke with Length2 > 0 (count <= StrokeChunkRows), an empty span giving
// From = LastColumn + 1 and To = -1, into rows.From[0 ..] and rows.To[0 ..]. It may write the
// entries after count, up to the next multiple of its width (which divides StrokeChunkRows).
using TStrokeBodyKernel = void (*)(const TStrokeGeometry& stroke, std::int32_t first,
                                   std::int32_t count, TStrokeRows& rows);

} // namespace stroke

// Calls sink(y, from, to) for each row y the stroke from pixel (x1, y1) to pixel (x2, y2)
// covers, top to bottom, with the covered pixels from..to (both included, both on the surface).
// A pixel is covered when its centre lies within penWidth / 2 of the segment between the pen's
// centres at the two ends, so the ends are round. An odd-width pen is centred on the end pixels'
// centres (a point of width 3 is a 3 x 3 block); an even-width one on their top-left corners,
// so that a straight line of width w covers w rows or columns, not w + 1 (a point of width 2 is
// its pixel with the ones above, to the left and above left). The work is bounded by the rows
// inside the surface.
// One row at a time, as written: what the kernels' spans are held to.
template <typename TSink>
void ForEachStrokeSpan(std::int32_t width, std::int32_t height, std::int32_t x1, std::int32_t y1,
                       std::int32_t x2, std::int32_t y2, std::int32_t penWidth, TSink&& sink) {
    using namespace stroke;
    TStrokeGeometry s;
    if (!PrepareStroke(width, height, x1, y1, x2, y2, penWidth, s)) {
        return;
    }
    for (std::int32_t y = s.Top; y <= s.Bottom; ++y) {
        TSpan span;
        AddCap(span, s.A, s.Radius, y);
        AddCap(span, s.B, s.Radius, y);
        if (s.Length2 > 0.0) {
            const TSpan body = BodySpan(s, y);
            span.Add(body.Lo, body.Hi);
        }
        if (!(span.Lo <= span.Hi)) {
            continue;
        }
        const std::int32_t from = FirstPixel(s, span.Lo);
        const std::int32_t to = LastPixel(s, span.Hi);
        if (from <= to) {
            sink(y, from, to);
        }
    }
}

// The same spans, StrokeChunkRows rows at a time: sink(first, count, rows) for rows first ..
// first + count - 1, top to bottom, rows.From[i] .. rows.To[i] being row first + i's pixels (none
// where From[i] > To[i]). The body's spans come from `body` (a kernel family's StrokeBody), and
// the ends' discs are worked out only in the rows they reach.
template <typename TChunkSink>
void ForEachStrokeChunk(stroke::TStrokeBodyKernel body, std::int32_t width, std::int32_t height,
                        std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t penWidth, TChunkSink&& sink) {
    using namespace stroke;
    TStrokeGeometry s;
    if (!PrepareStroke(width, height, x1, y1, x2, y2, penWidth, s)) {
        return;
    }
    // A row more than the radius from a disc's centre misses it by more than a pixel.
    const auto discRows = [&](TPoint centre) {
        return std::pair{static_cast<std::int32_t>(std::floor(centre.Y - s.Radius)),
                         static_cast<std::int32_t>(std::ceil(centre.Y + s.Radius))};
    };
    const auto [aTop, aBottom] = discRows(s.A);
    const auto [bTop, bBottom] = discRows(s.B);
    TStrokeRows rows;
    for (std::int32_t first = s.Top; first <= s.Bottom; first += StrokeChunkRows) {
        const std::int32_t count = std::min(s.Bottom - first + 1, StrokeChunkRows);
        const std::int32_t end = first + count;
        if (s.Length2 > 0.0) {
            body(s, first, count, rows);
        } else {
            std::fill_n(rows.From, count, s.LastColumn + 1);
            std::fill_n(rows.To, count, -1);
        }
        // Each disc's pixels join the row's, as its span joins the row's span.
        const auto addDisc = [&](TPoint centre, std::int32_t top, std::int32_t bottom) {
            for (std::int32_t y = std::max(top, first); y <= std::min(bottom, end - 1); ++y) {
                TSpan disc;
                AddCap(disc, centre, s.Radius, y);
                if (disc.Lo <= disc.Hi) {
                    const std::int32_t i = y - first;
                    rows.From[i] = std::min(rows.From[i], FirstPixel(s, disc.Lo));
                    rows.To[i] = std::max(rows.To[i], LastPixel(s, disc.Hi));
                }
            }
        };
        addDisc(s.A, aTop, aBottom);
        addDisc(s.B, bTop, bBottom);
        sink(first, count, std::as_const(rows));
    }
}

// The spans of ForEachStrokeChunk, one call of sink(y, from, to) for each row with pixels, as
// the formulas one row at a time give them.
template <typename TSink>
void ForEachStrokeSpan(stroke::TStrokeBodyKernel body, std::int32_t width, std::int32_t height,
                       std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t penWidth, TSink&& sink) {
    ForEachStrokeChunk(
        body, width, height, x1, y1, x2, y2, penWidth,
        [&](std::int32_t first, std::int32_t count, const stroke::TStrokeRows& rows) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (rows.From[i] <= rows.To[i]) {
                    sink(first + i, rows.From[i], rows.To[i]);
                }
            }
        });
}

} // namespace skeinwell
