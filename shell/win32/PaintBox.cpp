// SPDX-License-Identifier: MIT
// TPaintBox: the drawing area, which shows each frame as it comes and again when uncovered.
#include "shell/win32/PaintBox.h"

#include <cstring>
#include <stdexcept>

namespace {

// Bytes in a row of a 24-bit DIB: 3 a pixel, rounded up to a multiple of 4.
std::size_t DibStride(std::int32_t width) {
    return (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

} // namespace

void TPaintBox::Create(HWND parent, int id) {
    CreateHandle(0, L"PaintBox1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{}, parent, id);
    Dc = GetDC(Handle());
}

SIZE TPaintBox::DeviceSize() const {
    RECT client;
    GetClientRect(Handle(), &client);
    return {client.right, client.bottom};
}

void TPaintBox::Reserve(std::int32_t width, std::int32_t height) {
    if (Info.bmiHeader.biWidth == width && -Info.bmiHeader.biHeight == height) {
        return;
    }
    Info.bmiHeader = {};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = width;
    Info.bmiHeader.biHeight = -height; // rows top to bottom, as the surface has them
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 24;
    Info.bmiHeader.biCompression = BI_RGB;
    LastFrame.assign(DibStride(width) * static_cast<std::size_t>(height), 0);
    HasFrame = false;
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    // The surface's rows follow each other 4-byte aligned, as a DIB's do.
    const std::uint8_t* bits = frame.Row(0);
    if (frame.Height() < 1 ||
        static_cast<std::size_t>(frame.Stride()) != DibStride(frame.Width()) ||
        frame.Row(frame.Height() - 1) != bits + (frame.Height() - 1) * frame.Stride()) {
        throw std::logic_error("the trail surface's rows are not laid out as a DIB's");
    }
    Reserve(frame.Width(), frame.Height());
    std::memcpy(LastFrame.data(), bits, LastFrame.size());
    HasFrame = true;
    ShowLastFrame();
}

void TPaintBox::ShowLastFrame() const {
    const LONG width = Info.bmiHeader.biWidth;
    const LONG height = -Info.bmiHeader.biHeight;
    SetDIBitsToDevice(Dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), LastFrame.data(), &Info, DIB_RGB_COLORS);
}

void TPaintBox::Paint() {
    PAINTSTRUCT paint;
    BeginPaint(Handle(), &paint);
    if (HasFrame) {
        ShowLastFrame();
    }
    EndPaint(Handle(), &paint);
}

LRESULT TPaintBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Once there is a frame it covers the whole area: nothing beneath needs painting.
        if (HasFrame) {
            return 1;
        }
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_NCDESTROY:
        Dc = nullptr;
        break;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
