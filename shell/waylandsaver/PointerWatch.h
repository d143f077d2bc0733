// SPDX-License-Identifier: MIT
// When a pointer's motion ends the screensaver: more than MouseSlack device pixels along either
// axis from where it was first seen.
#pragma once

#include "shell/common/MouseSlack.h"

#include <cmath>
#include <optional>

namespace skeinwell::waylandsaver {

class TPointerWatch {
  public:
    // The pointer is at (x, y) in the desktop's logical coordinates, on an output of this scale
    // (device pixels to a logical one). The first place it is seen is where it started; true
    // once it has strayed further than the slack, counted in the output's device pixels.
    bool Strayed(double x, double y, int scale) {
        if (!Start) {
            Start = {x, y};
            return false;
        }
        const double slack = double{MouseSlack} / (scale > 0 ? scale : 1);
        return std::abs(x - Start->X) > slack || std::abs(y - Start->Y) > slack;
    }

  private:
    struct TPoint {
        double X;
        double Y;
    };
    std::optional<TPoint> Start;
};

} // namespace skeinwell::waylandsaver
