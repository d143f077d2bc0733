// SPDX-License-Identifier: MIT
#pragma once

#include "animation/Color.h"
#include "animation/Fade.h"
#include "animation/PixelView.h"
#include "animation/StrokeSegment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skeinwell {

// The off-screen surface the lines are drawn and faded on. Created once; a frame never
// reallocates it. Only a writable bitmap hands out writable pixels.
class TTrailBitmap {
  public:
    // Allocates a width x height surface, all bytes 0. Throws std::invalid_argument for a
    // negative size and std::length_error for one that cannot be addressed.
    void Create(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return View.Width; }
    std::int32_t Height() const { return View.Height; }
    std::ptrdiff_t Stride() const { return View.Stride; }
    const std::uint8_t* Row(std::int32_t y) const { return View.Row(y); }
    TPixelView Pixels() { return View; }
    TConstPixelView Pixels() const { return View; }

  private:
    std::vector<std::uint8_t> Bytes;
    TPixelView View;
};

// Every channel of every pixel to 0 (black).
void ClearTrail(const TPixelView& surface);

// Darkens every channel once: c := ((c - FadeBackground) * FadeAlpha >> 8) + FadeBackground,
// so with a black background c := floor(c * 250 / 256). In place; allocates nothing.
void FadeTrail(const TPixelView& surface);

// Writes the surface as 32-bit pixels, bytes blue, green, red, 255 (what Qt calls RGB32 on a
// little-endian machine): `to` holds surface.Height rows of toStride bytes, each with room for
// surface.Width pixels.
void CopyToBgrx32(const TConstPixelView& surface, std::uint8_t* to, std::ptrdiff_t toStride);

} // namespace skeinwell
