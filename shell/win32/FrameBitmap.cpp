// SPDX-License-Identifier: MIT
// TFrameBitmap: the last frame as a 32-bit DIB section, and the blits of what a frame changed.
#include "shell/win32/FrameBitmap.h"

#include <stdexcept>
#include <string>

TFrameBitmap::~TFrameBitmap() {
    Release();
}

void TFrameBitmap::Release() {
    if (Memory != nullptr) {
        SelectObject(Memory, Previous);
        DeleteDC(Memory);
    }
    if (Bitmap != nullptr) {
        DeleteObject(Bitmap);
    }
    Memory = nullptr;
    Bitmap = nullptr;
    Previous = nullptr;
    Bits = nullptr;
    Width = Height = 0;
    CopyState.Forget();
}

void TFrameBitmap::Reserve(std::int32_t width, std::int32_t height) {
    if (Bitmap != nullptr && width == Width && height == Height) {
        return;
    }
    Release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom, as the surface has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Memory = CreateCompatibleDC(nullptr);
    Bitmap = Memory != nullptr ? CreateDIBSection(Memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                               : nullptr;
    if (Bitmap == nullptr) {
        Release();
        throw std::runtime_error("no room for a frame of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    }
    Previous = SelectObject(Memory, Bitmap);
    Bits = static_cast<std::uint8_t*>(bits);
    Width = width;
    Height = height;
}

skeinwell::TBgrx32Copy TFrameBitmap::FrameCopy() {
    if (Bits == nullptr) {
        return {};
    }
    // GDI may batch a blit and read the memory later: it must be done before the frame writes.
    GdiFlush();
    return CopyState.Lend(Bits, Width, Height, std::ptrdiff_t{4} * Width);
}

void TFrameBitmap::Present(HDC dc, const skeinwell::TTrailBitmap& frame) {
    // At a new size the bitmap is made anew, and holds nothing the frame drew.
    Reserve(frame.Width(), frame.Height());
    if (CopyState.KeptBy(frame)) {
        // A blit for each area, bridging a tile between runs: fewer calls, and what lies between
        // is unchanged.
        frame.TileMap().ForEachChangedArea(1, [&](const skeinwell::TRect& changed) {
            Draw(dc, changed.X, changed.Y, changed.Width, changed.Height);
        });
        return;
    }
    GdiFlush();
    skeinwell::CopyToBgrx32(frame.Pixels(), Bits, std::ptrdiff_t{4} * Width);
    Draw(dc, 0, 0, Width, Height);
}

bool TFrameBitmap::Paint(HDC dc, const RECT& rect) const {
    if (!CopyState.HoldsFrame()) {
        return false;
    }
    // Beyond the bitmap there is nothing of the frame to draw.
    RECT inside{};
    const RECT bitmap{0, 0, Width, Height};
    if (IntersectRect(&inside, &rect, &bitmap)) {
        Draw(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top);
    }
    return true;
}

void TFrameBitmap::Draw(HDC dc, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) const {
    BitBlt(dc, x, y, width, height, Memory, x, y, SRCCOPY);
}
