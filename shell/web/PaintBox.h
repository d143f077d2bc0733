// SPDX-License-Identifier: MIT
// The page's drawing area as the animation sees it: frames become the RGBA pixels of an
// ImageData that the page's script puts on the canvas.
#pragma once

#include "animation/AnimationFrame.h"

#include <cstdint>
#include <vector>

class TPaintBox final : public skeinwell::TFrameTarget {
  public:
    // Allocates the RGBA pixels once, at the size frames will have (the canvas's backing store).
    void Create(std::int32_t width, std::int32_t height);

    // Converts the 24-bit frame to RGBA, opaque, in the pixels the page shows.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override;

    // Width x height pixels, 4 bytes each (red, green, blue, alpha), rows top to bottom.
    std::uint8_t* Pixels() { return reinterpret_cast<std::uint8_t*>(Rgba.data()); }
    const std::uint8_t* Pixels() const {
        return reinterpret_cast<const std::uint8_t*>(Rgba.data());
    }

  private:
    // One word a pixel, so that the conversion can work on whole pixels.
    std::vector<std::uint32_t> Rgba;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
