// SPDX-License-Identifier: MIT
// TImage: the logo, a picture drawn with the face showing through around it.
#include "shell/win32/Image.h"

#include <stdexcept>

// Loads a bitmap once, keeps it selected in a memory device context and stretches it from there
// over the client area at each WM_PAINT, leaving out pixels of the key colour. Create must come
// before painting, as it sets the context, size and key. The destructor puts the old bitmap back
// before deleting, since GDI does not delete a bitmap that is still selected, and its null checks
// cover a Create that failed partway.
TImage::~TImage() {
    if (PictureDc != nullptr) {
        SelectObject(PictureDc, OldBitmap);
        DeleteDC(PictureDc);
    }
    if (Picture != nullptr) {
        DeleteObject(Picture);
    }
}

void TImage::Create(HWND parent, int id, int bitmapResource) {
    Picture = static_cast<HBITMAP>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(bitmapResource),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info;
    if (Picture == nullptr || GetObjectW(Picture, sizeof info, &info) == 0) {
        throw std::runtime_error("cannot load the logo");
    }
    Size = {info.bmWidth, info.bmHeight};
    PictureDc = CreateCompatibleDC(nullptr);
    if (PictureDc == nullptr) {
        throw std::runtime_error("cannot make a device context for the logo");
    }
    OldBitmap = SelectObject(PictureDc, Picture);
    // Rows count from the top, so cy - 1 is the bottom one: y = 39 for a height of 40.
    Key = GetPixel(PictureDc, 0, Size.cy - 1);

    // Created last, so that Paint's data is ready before messages arrive.
    CreateHandle(0, L"Image1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{}, parent, id);
}

void TImage::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT client;
    GetClientRect(Handle(), &client);
    // Nearest-neighbour when scaled, so that the key colour stays exact at its edges.
    GdiTransparentBlt(dc, 0, 0, client.right, client.bottom, PictureDc, 0, 0, Size.cx, Size.cy,
                      Key);
    EndPaint(Handle(), &paint);
}

LRESULT TImage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
