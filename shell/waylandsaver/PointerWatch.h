// SPDX-License-Identifier: MIT
// When a pointer's motion ends the screensaver: moves that add up to more than MouseSlack
// device pixels along either axis.
#pragma once

#include "shell/common/MouseSlack.h"

#include <cmath>
#include <optional>

namespace skeinwell::waylandsaver {

// Only the pointer's motion over a surface counts. Entering one is not motion: a surface that
// appears under the pointer, or outputs that the compositor lays out anew, make the pointer
// enter without the user's doing, and where it enters is in another surface's coordinates.
class TPointerWatch {
  public:
    // The pointer entered a surface at (x, y), in that surface's logical coordinates: the next
    // motion on it is measured from there.
    void Entered(double x, double y) { Last = {x, y}; }

    // The pointer moved to (x, y) on the surface it entered last, on an output of this scale
    // (device pixels to a logical one). True once its moves since the first place it was seen
    // add up to more than the slack along either axis, in device pixels.
    bool Moved(double x, double y, int scale) {
        if (!Last) {
            Last = {x, y};
            return false;
        }
        const double perUnit = scale > 0 ? scale : 1;
        Away.X += (x - Last->X) * perUnit;
        Away.Y += (y - Last->Y) * perUnit;
        Last = {x, y};
        return std::abs(Away.X) > MouseSlack || std::abs(Away.Y) > MouseSlack;
    }

  private:
    struct TPoint {
        double X = 0;
        double Y = 0;
    };
    std::optional<TPoint> Last;
    // How far the moves so far have taken it, in device pixels.
    TPoint Away;
};

} // namespace skeinwell::waylandsaver
