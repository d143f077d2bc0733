// SPDX-License-Identifier: MIT
// TFrameBitmap: the last frame as a 32-bit DIB section, and the blits of what a frame changed.
#pragma once

#include "animation/FrameCopyState.h"
#include "animation/TrailBitmap.h"

#include <cstdint>
#include <windows.h>

// The last frame in a 32-bit top-down DIB section (rows of 4 bytes a pixel, always the
// DWORD-aligned rows a DIB needs), which the animation keeps up to date as it draws: handed out
// by FrameCopy at the start of a frame, it is faded and stroked in the same pass as the frame's
// own surface. Present then puts on the screen only the rectangles the frame changed, and Paint
// puts any part of the whole last frame back, as WM_PAINT asks. Allocated by Reserve; a frame
// allocates nothing.
class TFrameBitmap {
  public:
    TFrameBitmap() = default;
    TFrameBitmap(const TFrameBitmap&) = delete;
    TFrameBitmap& operator=(const TFrameBitmap&) = delete;
    ~TFrameBitmap();

    // Makes the bitmap width x height pixels, holding no frame, unless it is that size already:
    // the size of the frames to come. Throws std::runtime_error when GDI has no room for it.
    void Reserve(std::int32_t width, std::int32_t height);

    // For TFrameTarget::FrameCopy: the bitmap's memory, for the next frame to keep its copy in;
    // none before Reserve.
    skeinwell::TBgrx32Copy FrameCopy();

    // For TFrameTarget::PresentFrame: brings the bitmap up to `frame` and draws on `dc` at
    // (0, 0), 1:1, what changed. When the frame kept its copy here (FrameCopy was asked, at its
    // size) that is only its changed areas; otherwise, the whole frame is copied and drawn.
    void Present(HDC dc, const skeinwell::TTrailBitmap& frame);

    // Draws `rect` of the last frame on `dc`, at the same place; false, drawing nothing, before
    // the first frame.
    bool Paint(HDC dc, const RECT& rect) const;

    bool HasFrame() const { return CopyState.HoldsFrame(); }

  private:
    void Release();
    void Draw(HDC dc, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height) const;

    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr; // what Memory held before Bitmap
    std::uint8_t* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Whether the bitmap holds the last frame presented, and whether FrameCopy handed it to the
    // frame now being drawn.
    skeinwell::TFrameCopyState CopyState;
};
