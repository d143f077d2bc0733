// SPDX-License-Identifier: MIT
#pragma once

#include "animation/Fade.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skeinwell {

// A colour laid out $00BBGGRR: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}

// Width of every stroke, in pixels across the line.
inline constexpr std::int32_t PenWidth = 3;

inline constexpr int BytesPerPixel = 3;

// Bytes in one row of a 24-bit surface: 3 a pixel, rounded up to a multiple of 4.
constexpr std::ptrdiff_t RowStride(std::int32_t width) {
    return (std::ptrdiff_t{BytesPerPixel} * width + 3) & ~std::ptrdiff_t{3};
}

// A window onto 24-bit pixel memory: rows top to bottom, pixels blue, green, red. The
// Stride - 3 * Width bytes after each row are alignment and are never read or written.
struct TPixelView {
    std::uint8_t* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::ptrdiff_t Stride = 0;

    std::uint8_t* Row(std::int32_t y) const { return Bits + y * Stride; }
};

// The off-screen surface the lines are drawn and faded on. Created once; a frame never
// reallocates it.
class TTrailBitmap {
  public:
    // Allocates a width x height surface, all bytes 0. Throws std::invalid_argument for a
    // negative size and std::length_error for one that cannot be addressed.
    void Create(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return View.Width; }
    std::int32_t Height() const { return View.Height; }
    std::ptrdiff_t Stride() const { return View.Stride; }
    const std::uint8_t* Row(std::int32_t y) const { return View.Row(y); }
    const TPixelView& Pixels() const { return View; }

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
void CopyToBgrx32(const TPixelView& surface, std::uint8_t* to, std::ptrdiff_t toStride);

// Strokes a solid PenWidth-wide line in `color` from pixel (x1, y1) to pixel (x2, y2), copying
// the colour over whatever was there. A pixel is covered when its centre lies within
// PenWidth / 2 of the segment between the two end pixels' centres, so the ends are round
// (which, at this width, makes each end a 3 x 3 block). Any coordinates are accepted; the line
// is clipped to the surface first, so the work is bounded by the pixels inside it.
void StrokeSegment(const TPixelView& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, TColor color);

} // namespace skeinwell
