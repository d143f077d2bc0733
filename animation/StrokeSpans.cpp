// SPDX-License-Identifier: MIT
// The stroke's set-up: the clipper, and what each row's span is worked out from.
#include "animation/StrokeSpans.h"

#include <stdexcept>
#include <string>

namespace skeinwell::stroke {

namespace {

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

} // namespace

bool PrepareStroke(std::int32_t width, std::int32_t height, std::int32_t x1, std::int32_t y1,
                   std::int32_t x2, std::int32_t y2, std::int32_t penWidth,
                   TStrokeGeometry& stroke) {
    if (penWidth < MinPenWidth || penWidth > MaxPenWidth) {
        throw std::invalid_argument("a pen " + std::to_string(penWidth) +
                                    " pixels wide; strokes are " + std::to_string(MinPenWidth) +
                                    " to " + std::to_string(MaxPenWidth) + " pixels wide");
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Every int32_t is exact in a double, and so is every difference of two of them, and every
    // half of one.
    const double radius = penWidth / 2.0;
    const double offset = penWidth % 2 == 0 ? 0.5 : 0.0;
    TPoint a{double(x1) - offset, double(y1) - offset};
    TPoint b{double(x2) - offset, double(y2) - offset};
    // Points farther than this outside the surface cannot cover any of its pixels.
    const double margin = radius + 1.0;
    if (!ClipSegment(a, b, -margin, -margin, width - 1 + margin, height - 1 + margin)) {
        return false;
    }
    // From here on every coordinate lies within a few pixels of the surface.
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    const auto top = static_cast<std::int32_t>(std::ceil(std::min(a.Y, b.Y) - radius));
    const auto bottom = static_cast<std::int32_t>(std::floor(std::max(a.Y, b.Y) + radius));
    stroke = {a,
              b,
              radius,
              dx,
              dy,
              length2,
              radius * std::sqrt(length2) + Tolerance,
              dx != 0.0 ? 1.0 / dx : 0.0,
              dy != 0.0 ? 1.0 / dy : 0.0,
              std::max(top, 0),
              std::min(bottom, height - 1),
              width - 1};
    return true;
}

} // namespace skeinwell::stroke
