// SPDX-License-Identifier: MIT
// TImage: the logo, a picture drawn with the face showing through around it.
#pragma once

#include "shell/win32/Window.h"

#include <windows.h>

// A picture in a child window, sized to the picture (at the window's DPI) and drawn
// transparently: pixels of the colour of its bottom-left pixel are not painted, so the face
// beneath shows through.
class TImage : public TWindow<TImage> {
  public:
    TImage() = default;
    ~TImage();

    // Loads the bitmap resource and creates the window, to be placed by its parent at the
    // picture's size scaled to the parent's DPI. Throws std::runtime_error when it cannot.
    void Create(HWND parent, int id, int bitmapResource);

    // The picture's size in pixels at 96 dpi.
    SIZE PictureSize() const { return Size; }

  private:
    friend TWindow<TImage>;
    static constexpr TWindowClass WindowClass{L"TImage", "the logo's window"};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HDC PictureDc = nullptr; // holds Picture, for the lifetime of the image
    HBITMAP Picture = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    SIZE Size{};
    COLORREF Key = 0;
};
