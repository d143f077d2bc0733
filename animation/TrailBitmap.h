// SPDX-License-Identifier: MIT
// The bitmap the trails are drawn and faded on, TTrailBitmap, with its tile map and the 32-bit
// copy a frame keeps up to date as it draws.
#pragma once

#include "animation/CacheLineMemory.h"
#include "animation/Color.h"
#include "animation/PixelView.h"
#include "animation/SpanFill.h"
#include "animation/StrokeSpans.h"
#include "animation/TileMap.h"

#include <cstddef>
#include <cstdint>

namespace skeinwell {

// A 32-bit copy of a surface, in memory its user owns (an image's pixels, a shared-memory
// segment): rows of Stride bytes, each with room for Width pixels of blue, green, red, 255.
// HoldsLastFrame says that the memory still holds what the last frame wrote into it; new memory
// says false, and is then written whole.
struct TBgrx32Copy {
    std::uint8_t* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::ptrdiff_t Stride = 0;
    bool HoldsLastFrame = false;
};

// The off-screen surface the lines are drawn and faded on, with the map of the tiles that may
// hold a lit pixel. Created once; a frame never reallocates it. Only a writable bitmap hands
// out writable pixels.
class TTrailBitmap {
  public:
    // Allocates a width x height surface, all bytes 0, and its tile map, for trails that fade by
    // fadeAlpha / 256 a frame. Throws std::invalid_argument for a negative size and
    // std::length_error for one that cannot be addressed.
    void Create(std::int32_t width, std::int32_t height,
                std::uint8_t fadeAlpha = skeinwell::FadeAlpha);

    std::int32_t Width() const { return View.Width; }
    std::int32_t Height() const { return View.Height; }
    std::ptrdiff_t Stride() const { return View.Stride; }
    const std::uint8_t* Row(std::int32_t y) const { return View.Row(y); }
    TConstPixelView Pixels() const { return View; }
    // The factor each fade keeps of a channel, in 256ths.
    std::uint8_t FadeAlpha() const { return Alpha; }

    // Writable pixels, for drawing that passes the frame's own fade and strokes by. Anything may
    // be written through them, so from here on every tile counts as lit, and the next frame
    // fades all of them and writes its 32-bit copy whole.
    TPixelView Pixels() {
        Tiles.MarkAllDrawn();
        WholeFrameDue = true;
        return View;
    }

    // Which tiles may hold a lit pixel, and which the last frame changed.
    const TTileMap& TileMap() const { return Tiles; }

    // Pixels rows.From[i] .. rows.To[i] (on the bitmap) of rows first + i, i below count, to
    // `color`, in the copy the last fade wrote too, if any, and their tiles marked drawn: a run of
    // a stroke's rows (see ForEachStrokeChunk), painted by the kernels' FillSpans.
    void PaintSpans(std::int32_t first, std::int32_t count, const stroke::TStrokeRows& rows,
                    const TSpanColor& color);

  private:
    friend void ClearTrail(TTrailBitmap& bitmap);
    friend void BeginFrameWithFade(TTrailBitmap& bitmap, const TBgrx32Copy& copy);

    // Each row on a cache line of its own (RowStride).
    TCacheLineBytes Bytes;
    TPixelView View;
    TTileMap Tiles;
    std::uint8_t Alpha = skeinwell::FadeAlpha;
    // Set when the pixels changed in a way the tiles do not tell: the next frame reports every
    // tile changed and writes its copy whole.
    bool WholeFrameDue = true;
    // The 32-bit copy the last fade brought up to date, which strokes keep in step until the
    // next fade; null when there is none.
    std::uint8_t* CopyBits = nullptr;
    std::ptrdiff_t CopyStride = 0;
};

// Every channel of every pixel to 0 (black).
void ClearTrail(const TPixelView& surface);
void ClearTrail(TTrailBitmap& bitmap);

// Darkens every channel once: c := ((c - FadeBackground) * alpha >> 8) + FadeBackground, so
// with a black background c := floor(c * alpha / 256). In place; allocates nothing.
void FadeTrail(const TPixelView& surface, std::uint8_t alpha = FadeAlpha);

// Begins a frame on a bitmap with the fade that opens every frame, by the bitmap's own factor:
// from here on the tile map's
// changed tiles are this fade's and those of the strokes that follow. The fade visits only the
// tiles that may hold a lit pixel (a black pixel stays black). With a copy, each faded pixel is
// written to it in the same pass, and so are the strokes until the next frame begins; when the
// copy does not hold the last frame, all of it is written. Throws std::invalid_argument for a
// copy with no room for the surface.
void BeginFrameWithFade(TTrailBitmap& bitmap, const TBgrx32Copy& copy = {});

// Writes the surface as 32-bit pixels, bytes blue, green, red, 255 (what Qt calls RGB32 on a
// little-endian machine): `to` holds surface.Height rows of toStride bytes, each with room for
// surface.Width pixels.
void CopyToBgrx32(const TConstPixelView& surface, std::uint8_t* to, std::ptrdiff_t toStride);

} // namespace skeinwell
