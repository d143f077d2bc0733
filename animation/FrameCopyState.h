// SPDX-License-Identifier: MIT
// Whether a target's own 32-bit memory holds the last frame: what FrameCopy tells the frame,
// and what PresentFrame may leave out.
#pragma once

#include "animation/TrailBitmap.h"

#include <cstddef>
#include <cstdint>

namespace skeinwell {

// For a TFrameTarget that keeps the frames in 32-bit memory of its own (an image, a DIB section,
// a shared-memory segment). FrameCopy lends the memory to the frame about to be drawn, which
// keeps it up to date as it draws; PresentFrame then asks KeptBy whether the frame did, or
// whether the target must copy the frame in whole. New memory holds no frame until one is
// presented into it.
class TFrameCopyState {
  public:
    // The memory is new, or lost what it held: the next frame writes it whole.
    void Forget() {
        Lent = {};
        Holds = false;
    }

    // For FrameCopy: `bits` (width x height pixels, rows `stride` bytes apart) lent to the frame
    // about to be drawn, telling it whether they hold the last frame; no copy when bits is null.
    TBgrx32Copy Lend(std::uint8_t* bits, std::int32_t width, std::int32_t height,
                     std::ptrdiff_t stride) {
        Lent = bits != nullptr && width > 0 && height > 0
                   ? TBgrx32Copy{bits, width, height, stride, Holds}
                   : TBgrx32Copy{};
        return Lent;
    }

    // For PresentFrame: true when `frame` was drawn into the memory lent to it, which then
    // differs from the last frame only in the tiles its map says changed; false when the target
    // must copy the frame in whole (CopyToBgrx32). Either way, the memory holds the frame from
    // here on.
    bool KeptBy(const TTrailBitmap& frame) {
        const bool kept =
            Lent.Bits != nullptr && frame.Width() == Lent.Width && frame.Height() == Lent.Height;
        Lent = {};
        Holds = true;
        return kept;
    }

    // Whether the memory holds the last frame presented.
    bool HoldsFrame() const { return Holds; }

  private:
    TBgrx32Copy Lent;
    bool Holds = false;
};

} // namespace skeinwell
