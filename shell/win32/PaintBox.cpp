// SPDX-License-Identifier: MIT
// TPaintBox: the drawing area, which shows what each frame changes and, when uncovered, the last.
#include "shell/win32/PaintBox.h"

void TPaintBox::Create(HWND parent, int id) {
    CreateHandle(0, L"PaintBox1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{}, parent, id);
    Dc = GetDC(Handle());
}

SIZE TPaintBox::DeviceSize() const {
    RECT client;
    GetClientRect(Handle(), &client);
    return {client.right, client.bottom};
}

void TPaintBox::Paint() {
    PAINTSTRUCT paint;
    BeginPaint(Handle(), &paint);
    // BeginPaint's device context clips to what needs painting; rcPaint bounds it.
    Frame.Paint(paint.hdc, paint.rcPaint);
    EndPaint(Handle(), &paint);
}

LRESULT TPaintBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Once there is a frame it covers the whole area: nothing beneath needs painting.
        if (Frame.HasFrame()) {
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
