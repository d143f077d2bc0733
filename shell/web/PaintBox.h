// SPDX-License-Identifier: MIT
// The page's drawing area as the animation sees it: frames become the RGBA pixels of an
// ImageData that the page's script puts on the canvas, only where they changed.
#pragma once

#include "animation/AnimationFrame.h"

#include <cstdint>
#include <span>
#include <vector>

class TPaintBox final : public skeinwell::TFrameTarget {
  public:
    // Allocates the RGBA pixels and the list of changed rectangles once, at the size frames will
    // have (the canvas's backing store).
    void Create(std::int32_t width, std::int32_t height);

    // Converts the parts of the 24-bit frame that changed since the last one to RGBA, opaque, in
    // the pixels the page shows, and lists them in ChangedRects. The pixels then hold the whole
    // frame.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override;

    // Width x height pixels, 4 bytes each (red, green, blue, alpha), rows top to bottom.
    std::uint8_t* Pixels() { return reinterpret_cast<std::uint8_t*>(Rgba.data()); }
    const std::uint8_t* Pixels() const {
        return reinterpret_cast<const std::uint8_t*>(Rgba.data());
    }

    // What the last PresentFrame converted, the only parts of the canvas it needs to put:
    // rectangles that do not overlap, in no particular order.
    std::span<const skeinwell::TRect> ChangedRects() const { return Changed; }

  private:
    void Convert(const skeinwell::TTrailBitmap& frame, const skeinwell::TRect& rect);

    // One word a pixel, so that the conversion can work on whole pixels.
    std::vector<std::uint32_t> Rgba;
    std::vector<skeinwell::TRect> Changed;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
