// SPDX-License-Identifier: MIT
// TFrameWindow<T>: a window that shows an animation of its own, at its size.
#pragma once

#include "animation/SeededAnimation.h"
#include "shell/win32/FrameBitmap.h"
#include "shell/win32/Window.h"

#include <cstdint>
#include <windows.h>

// The part the screensaver's windows share: the animation, each frame kept in a bitmap as it is
// drawn with only what it changed drawn on the window's own device context (T's class has
// CS_OWNDC), and the last frame painted again whenever Windows asks. Resized, the window starts
// its animation afresh at the new size. T passes WM_ERASEBKGND, WM_PAINT, WM_SIZE and
// WM_NCDESTROY to HandleFrameMessage.
template <typename T>
class TFrameWindow : public TWindow<T>, public skeinwell::TFrameTarget {
  public:
    // One frame of the animation, shown at once.
    void Step() { Animation.Step(*this); }
    // Starts the animation afresh at the window's size, with `settings`.
    void Restart(const skeinwell::TSettings& settings) {
        Settings = settings;
        Animate(Width, Height);
    }
    skeinwell::TBgrx32Copy FrameCopy() override { return Bitmap.FrameCopy(); }
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override { Bitmap.Present(Dc, frame); }

  protected:
    // Sets the animation up at the size of `bounds` with `settings` and `salt` for its
    // generator, then creates the window over `bounds` (see TWindow::CreateHandle).
    void CreateAnimated(std::uint32_t salt, const skeinwell::TSettings& settings, DWORD exStyle,
                        DWORD style, const RECT& bounds, HWND parent = nullptr) {
        Animation = skeinwell::TSeededAnimation(salt);
        Settings = settings;
        Animate(bounds.right - bounds.left, bounds.bottom - bounds.top);
        this->CreateHandle(exStyle, L"Skeinwell", style, bounds, parent);
        Dc = GetDC(this->Handle());
    }

    // The messages every such window answers alike; false for the others.
    bool HandleFrameMessage(UINT message, LPARAM lParam, LRESULT& result) {
        switch (message) {
        case WM_ERASEBKGND:
            // The surface covers the whole window, and is black before the first frame.
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(this->Handle(), &paint);
            // Before the first frame the surface is black.
            if (!Bitmap.Paint(paint.hdc, paint.rcPaint)) {
                FillRect(paint.hdc, &paint.rcPaint,
                         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            }
            EndPaint(this->Handle(), &paint);
            result = 0;
            return true;
        }
        case WM_SIZE:
            // An empty window (a minimised host's) shows nothing: it keeps what it had.
            if (const int width = LOWORD(lParam), height = HIWORD(lParam);
                width > 0 && height > 0 && (width != Width || height != Height)) {
                Animate(width, height);
                InvalidateRect(this->Handle(), nullptr, FALSE);
            }
            result = 0;
            return true;
        case WM_NCDESTROY:
            Dc = nullptr;
            return false;
        }
        return false;
    }

  private:
    // A new animation at `width` x `height`, and the bitmap for its frames.
    void Animate(std::int32_t width, std::int32_t height) {
        Animation.Init(width, height, Settings);
        Bitmap.Reserve(width, height);
        Width = width;
        Height = height;
    }

    // The monitor's (or the preview's) own animation, so that no two show the same picture.
    skeinwell::TSeededAnimation Animation;
    skeinwell::TSettings Settings;
    TFrameBitmap Bitmap;
    HDC Dc = nullptr;
    std::int32_t Width = 0, Height = 0; // the animation's size
};
