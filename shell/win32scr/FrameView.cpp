// SPDX-License-Identifier: MIT
// Drawing a frame onto a window straight from the trail surface.
#include "shell/win32scr/FrameView.h"

#include <cstddef>
#include <stdexcept>

void DrawFrame(HDC dc, const skeinwell::TTrailBitmap& frame) {
    const std::int32_t width = frame.Width();
    const std::int32_t height = frame.Height();
    const std::uint8_t* bits = frame.Row(0);
    const auto stride = (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    if (height < 1 || static_cast<std::size_t>(frame.Stride()) != stride ||
        frame.Row(height - 1) != bits + static_cast<std::ptrdiff_t>(height - 1) * frame.Stride()) {
        throw std::logic_error("the trail surface's rows are not laid out as a DIB's");
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom, as the surface has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), bits, &info, DIB_RGB_COLORS);
}
