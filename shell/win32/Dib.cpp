// SPDX-License-Identifier: MIT
// Frames as 24-bit top-down DIBs, the form in which they go to the screen.
#include "shell/win32/Dib.h"

#include <stdexcept>

// Hands frames to GDI without copying their pixels. DrawFrame makes a header from the frame's
// size, has DibBits check that the rows lie as that header implies, and passes both to DrawDib. No
// state is kept between calls.
std::size_t DibStride(std::int32_t width) {
    // Adding 3 and clearing the low two bits rounds up: width 5 gives 15 bytes, 18 after adding,
    // 16 after the mask.
    return (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

BITMAPINFO DibInfo(std::int32_t width, std::int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

const std::uint8_t* DibBits(const skeinwell::TTrailBitmap& frame) {
    const std::uint8_t* bits = frame.Row(0);
    // The height test comes first, so the last row is never asked of an empty frame.
    if (frame.Height() < 1 ||
        static_cast<std::size_t>(frame.Stride()) != DibStride(frame.Width()) ||
        frame.Row(frame.Height() - 1) != bits + (frame.Height() - 1) * frame.Stride()) {
        throw std::logic_error("the trail surface's rows are not laid out as a DIB's");
    }
    return bits;
}

void DrawDib(HDC dc, const BITMAPINFO& info, const void* bits) {
    const LONG width = info.bmiHeader.biWidth;
    // Undoes the negative height DibInfo stores; only top-down headers fit here.
    const LONG height = -info.bmiHeader.biHeight;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), bits, &info, DIB_RGB_COLORS);
}

void DrawFrame(HDC dc, const skeinwell::TTrailBitmap& frame) {
    const BITMAPINFO info = DibInfo(frame.Width(), frame.Height());
    DrawDib(dc, info, DibBits(frame));
}
