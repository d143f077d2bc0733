// SPDX-License-Identifier: MIT
#include "shell/win32/Image.h"

#include "shell/win32/WindowObject.h"

#include <stdexcept>

namespace {

constexpr wchar_t ClassName[] = L"TImage";

} // namespace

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
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Picture = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(bitmapResource),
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
    Key = GetPixel(PictureDc, 0, Size.cy - 1);

    WNDCLASSEXW windowClass{};
    if (!GetClassInfoExW(instance, ClassName, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = ClassName;
        if (!RegisterClassExW(&windowClass)) {
            throw std::runtime_error("cannot register the logo's window class");
        }
    }
    Window = CreateWindowExW(0, ClassName, L"Image1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                             0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance, this);
    if (Window == nullptr) {
        throw std::runtime_error("cannot create the logo's window");
    }
}

void TImage::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Window, &paint);
    RECT client;
    GetClientRect(Window, &client);
    // Nearest-neighbour when scaled, so that the key colour stays exact at its edges.
    GdiTransparentBlt(dc, 0, 0, client.right, client.bottom, PictureDc, 0, 0, Size.cx, Size.cy,
                      Key);
    EndPaint(Window, &paint);
}

LRESULT CALLBACK TImage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<TImage>(window, message, lParam);
    if (self != nullptr) {
        switch (message) {
        case WM_PAINT:
            self->Paint();
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->Window = nullptr;
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
