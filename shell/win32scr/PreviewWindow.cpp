// SPDX-License-Identifier: MIT
// TPreviewWindow: the screensaver's preview, a child window in another program's window.
#include "shell/win32scr/PreviewWindow.h"

#include <stdexcept>

namespace {

// The preview whose windows the thread timer watches; there is one a process.
const TPreviewWindow* Watched = nullptr;

} // namespace

TPreviewWindow::~TPreviewWindow() {
    if (WatchTimer != 0) {
        KillTimer(nullptr, WatchTimer);
    }
    Watched = nullptr;
}

void TPreviewWindow::Create(HWND parent, const skeinwell::TSettings& settings) {
    Parent = parent;
    RECT client{};
    if (!GetClientRect(parent, &client)) {
        throw std::runtime_error("cannot read the size of the window to preview in");
    }
    CreateAnimated(0, settings, 0, WS_CHILD | WS_VISIBLE, client, parent);
    // Not tied to a window: our child's timers go with it when the parent's process ends.
    Watched = this;
    WatchTimer = SetTimer(nullptr, 0, WatchMs, Watch);
    if (WatchTimer == 0) {
        throw std::runtime_error("Windows gave no timer to watch the preview's window");
    }
}

void CALLBACK TPreviewWindow::Watch(HWND, UINT, UINT_PTR, DWORD) {
    if (Watched == nullptr) {
        return;
    }
    if (!IsWindow(Watched->Parent) || Watched->Handle() == nullptr ||
        !IsWindow(Watched->Handle())) {
        PostQuitMessage(0);
        return;
    }
    // The host resized its window: fill it again (WM_SIZE starts the animation afresh).
    RECT parent{}, own{};
    if (GetClientRect(Watched->Parent, &parent) && GetClientRect(Watched->Handle(), &own) &&
        (parent.right != own.right || parent.bottom != own.bottom)) {
        SetWindowPos(Watched->Handle(), nullptr, 0, 0, parent.right, parent.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TPreviewWindow::ReportError(const char* /*reason*/) {
    PostQuitMessage(1);
}

LRESULT TPreviewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; HandleFrameMessage(message, lParam, result)) {
        return result;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
