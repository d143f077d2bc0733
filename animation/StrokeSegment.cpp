// SPDX-License-Identifier: MIT
// The rasteriser: clips a segment to the surface, then fills, row by row, the span of pixels
// whose centres lie within the pen's reach of it.
#include "animation/StrokeSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skeinwell {

namespace {

constexpr double PenRadius = PenWidth / 2.0;

// Points farther than this outside the surface cannot cover any of its pixels.
constexpr double ClipMargin = PenRadius + 1.0;

// Absorbs rounding, so that pixel centres exactly PenRadius away count as covered.
constexpr double Tolerance = 1e-9;

struct TPoint {
    double X;
    double Y;
};

// Liang-Barsky: shortens a-b to the part inside [minX, maxX] x [minY, maxY]. False when no part
// of it is inside. Ends already inside are left exactly as they were.
bool ClipSegment(TPoint& a, TPoint& b, double minX, double minY, double maxX, double maxY) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    double t0 = 0.0;
    double t1 = 1.0;
    // Keeps the t at which p * t <= q holds; p < 0 enters the half-plane, p > 0 leaves it.
    const auto keep = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    if (!keep(-dx, a.X - minX) || !keep(dx, maxX - a.X) || !keep(-dy, a.Y - minY) ||
        !keep(dy, maxY - a.Y)) {
        return false;
    }
    const TPoint start = a;
    if (t1 < 1.0) {
        b = {start.X + t1 * dx, start.Y + t1 * dy};
    }
    if (t0 > 0.0) {
        a = {start.X + t0 * dx, start.Y + t0 * dy};
    }
    return true;
}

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

// Solves lo <= K * x <= hi for x, row after row with the same K: one division, up front.
class TScaledRange {
  public:
    explicit TScaledRange(double k) : K(k), InverseK(k != 0.0 ? 1.0 / k : 0.0) {}

    TSpan Solve(double lo, double hi) const {
        TSpan span;
        if (K > 0.0) {
            span.Add(lo * InverseK, hi * InverseK);
        } else if (K < 0.0) {
            span.Add(hi * InverseK, lo * InverseK);
        } else if (lo <= 0.0 && 0.0 <= hi) {
            span.Add(-std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity());
        }
        return span;
    }

  private:
    double K;
    double InverseK;
};

// Where the pen's disc around `centre` meets row y.
void AddCap(TSpan& span, TPoint centre, double y) {
    const double dy = y - centre.Y;
    const double h2 = PenRadius * PenRadius - dy * dy;
    if (h2 >= -Tolerance) {
        const double h = std::sqrt(std::max(h2, 0.0));
        span.Add(centre.X - h, centre.X + h);
    }
}

void FillSpan(std::uint8_t* row, std::int32_t from, std::int32_t to, TColor color) {
    const std::uint8_t b = BlueOf(color);
    const std::uint8_t g = GreenOf(color);
    const std::uint8_t r = RedOf(color);
    for (std::uint8_t* p = row + std::ptrdiff_t{from} * BytesPerPixel;
         p <= row + std::ptrdiff_t{to} * BytesPerPixel; p += BytesPerPixel) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

void Stroke(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
            std::int32_t y2, TColor color, TSpanListener* listener) {
    if (surface.Width <= 0 || surface.Height <= 0) {
        return;
    }
    // Every int32_t is exact in a double, and so is every difference of two of them.
    TPoint a{double(x1), double(y1)};
    TPoint b{double(x2), double(y2)};
    if (!ClipSegment(a, b, -ClipMargin, -ClipMargin, surface.Width - 1 + ClipMargin,
                     surface.Height - 1 + ClipMargin)) {
        return;
    }
    // From here on every coordinate lies within a few pixels of the surface.
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    const double reach = PenRadius * std::sqrt(length2) + Tolerance;

    const auto top = static_cast<std::int32_t>(std::ceil(std::min(a.Y, b.Y) - PenRadius));
    const auto bottom = static_cast<std::int32_t>(std::floor(std::max(a.Y, b.Y) + PenRadius));
    const std::int32_t lastColumn = surface.Width - 1;
    const TScaledRange alongX(dx);
    const TScaledRange acrossX(dy);
    for (std::int32_t y = std::max(top, 0); y <= std::min(bottom, surface.Height - 1); ++y) {
        const double ry = y - a.Y;
        TSpan span;
        AddCap(span, a, y);
        AddCap(span, b, y);
        if (length2 > 0.0) {
            // The body: points whose foot on the line falls between a and b (0 <= t <= 1),
            // no farther than PenRadius from it. Both are conditions on x - a.X.
            const TSpan along = alongX.Solve(-ry * dy - Tolerance, length2 - ry * dy + Tolerance);
            const TSpan across = acrossX.Solve(dx * ry - reach, dx * ry + reach);
            span.Add(a.X + std::max(along.Lo, across.Lo), a.X + std::min(along.Hi, across.Hi));
        }
        if (!(span.Lo <= span.Hi)) {
            continue;
        }
        const double left = std::max(std::ceil(span.Lo - Tolerance), 0.0);
        const double right = std::min(std::floor(span.Hi + Tolerance), double(lastColumn));
        if (left <= right) {
            const auto from = static_cast<std::int32_t>(left);
            const auto to = static_cast<std::int32_t>(right);
            FillSpan(surface.Row(y), from, to, color);
            if (listener != nullptr) {
                listener->SpanPainted(y, from, to);
            }
        }
    }
}

} // namespace

void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color) {
    Stroke(surface, x1, y1, x2, y2, color, nullptr);
}

void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color, TSpanListener& listener) {
    Stroke(surface, x1, y1, x2, y2, color, &listener);
}

} // namespace skeinwell
