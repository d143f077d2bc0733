// SPDX-License-Identifier: MIT
// TPaintBox: the drawing area, which shows what each frame changes and, when uncovered, the last.
#pragma once

#include "animation/AnimationFrame.h"
#include "shell/win32/FrameBitmap.h"
#include "shell/win32/Window.h"

#include <cstdint>
#include <windows.h>

// The drawing area: a child window that frames are presented to. Each frame keeps its 32-bit
// copy in the area's bitmap as it draws, and only the tiles it changed go to the screen; the
// bitmap holds the whole last frame, which WM_PAINT paints the asked part of whenever Windows
// wants it (for example when another window uncovers the area). Until the first frame the area
// shows the window's face.
class TPaintBox : public TWindow<TPaintBox>, public skeinwell::TFrameTarget {
  public:
    TPaintBox() = default;

    // Creates the window, to be placed by its parent; throws std::runtime_error when it cannot.
    void Create(HWND parent, int id);

    // The area's size in device pixels: the size its frames should have.
    SIZE DeviceSize() const;

    // Allocates the bitmap of the frames once, at the size they will have.
    void Reserve(std::int32_t width, std::int32_t height) { Frame.Reserve(width, height); }

    skeinwell::TBgrx32Copy FrameCopy() override { return Frame.FrameCopy(); }
    // Draws what the frame changed at (0, 0), 1:1.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override { Frame.Present(Dc, frame); }

  private:
    friend TWindow<TPaintBox>;
    // Its own device context, so that presenting a frame needs no GetDC.
    static constexpr TWindowClass WindowClass{L"TPaintBox", "the drawing area", CS_OWNDC};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HDC Dc = nullptr; // the window's own, kept for its lifetime (CS_OWNDC)
    TFrameBitmap Frame;
};
