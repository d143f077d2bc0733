// SPDX-License-Identifier: MIT
// TPaintBox: the drawing area, which shows each frame as it comes and again when uncovered.
#pragma once

#include "animation/AnimationFrame.h"
#include "shell/win32/Window.h"

#include <cstdint>
#include <vector>
#include <windows.h>

// The drawing area: a child window that frames are presented to. A frame goes to the screen
// straight from the trail surface's bytes, which already are a 24-bit top-down DIB; the area
// keeps its own copy of the last one, allocated once, and paints that whenever Windows asks (for
// example when another window uncovers it). Until the first frame it shows the window's face.
class TPaintBox : public TWindow<TPaintBox>, public skeinwell::TFrameTarget {
  public:
    TPaintBox() = default;

    // Creates the window, to be placed by its parent; throws std::runtime_error when it cannot.
    void Create(HWND parent, int id);

    // The area's size in device pixels: the size its frames should have.
    SIZE DeviceSize() const;

    // Allocates the copy of the frame once, at the size frames will have.
    void Reserve(std::int32_t width, std::int32_t height);

    // Draws the frame at (0, 0), 1:1, and keeps a copy of it.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override;

  private:
    friend TWindow<TPaintBox>;
    // Its own device context, so that presenting a frame needs no GetDC.
    static constexpr TWindowClass WindowClass{L"TPaintBox", "the drawing area", CS_OWNDC};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    // Draws the kept frame at (0, 0), 1:1.
    void ShowLastFrame() const;

    HDC Dc = nullptr; // the window's own, kept for its lifetime (CS_OWNDC)
    BITMAPINFO Info{};
    std::vector<std::uint8_t> LastFrame;
    bool HasFrame = false;
};
