// SPDX-License-Identifier: MIT
// TPaintBox: the drawing area, which shows each frame as it comes and again when uncovered.
#include "shell/win32/PaintBox.h"

#include "shell/win32/Dib.h"

#include <cstring>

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
    Info = DibInfo(width, height);
    LastFrame.assign(DibStride(width) * static_cast<std::size_t>(height), 0);
    HasFrame = false;
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    const std::uint8_t* bits = DibBits(frame);
    Reserve(frame.Width(), frame.Height());
    std::memcpy(LastFrame.data(), bits, LastFrame.size());
    HasFrame = true;
    ShowLastFrame();
}

void TPaintBox::ShowLastFrame() const {
    DrawDib(Dc, Info, LastFrame.data());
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
