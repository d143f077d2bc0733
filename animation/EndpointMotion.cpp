// SPDX-License-Identifier: MIT
#include "animation/EndpointMotion.h"

namespace skeinwell {

namespace {

// Positions stay within a few pixels of the bounds, but the sums are taken in 64 bits so that
// no state, however odd, can overflow. The narrowing back is well defined (modulo 2^32).
std::int32_t Step(std::int64_t p, std::int32_t v) {
    return static_cast<std::int32_t>(p + v);
}

} // namespace

void ReflectAxis(std::int32_t& p, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
    const std::int64_t next = std::int64_t{p} + v;
    if (next > hi) {
        v = -v;
        p = hi;
    } else if (next < lo) {
        v = -v;
        p = lo;
    }
    p = Step(p, v);
}

void RespeedAxis(std::int32_t& p, std::int32_t& v, std::int32_t lo, std::int32_t hi,
                 TRandom& random, std::int32_t maxSpeed) {
    const std::int64_t next = std::int64_t{p} + v;
    if (next > hi) {
        v = -(1 + random.Random(maxSpeed));
        p = hi;
    } else if (next < lo) {
        v = 1 + random.Random(maxSpeed);
        p = lo;
    }
    p = Step(p, v);
}

void ScatterEndpoints(std::span<TEndpoint> points, const TBounds& bounds, TRandom& random,
                      std::int32_t maxSpeed) {
    for (TEndpoint& point : points) {
        point.X = random.Random(bounds.MaxX - 1);
        point.Y = random.Random(bounds.MaxY - 1);
        point.VX = -1 - random.Random(maxSpeed);
        point.VY = 1 + random.Random(maxSpeed);
    }
}

void MoveEndpoints(std::span<TEndpoint> points, const TBounds& bounds, TRandom& random,
                   std::int32_t maxSpeed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        TEndpoint& point = points[i];
        if (i % 2 == 0) {
            RespeedAxis(point.X, point.VX, bounds.MinX, bounds.MaxX, random, maxSpeed);
        } else {
            ReflectAxis(point.X, point.VX, bounds.MinX, bounds.MaxX);
        }
        ReflectAxis(point.Y, point.VY, bounds.MinY, bounds.MaxY);
    }
}

} // namespace skeinwell
