// SPDX-License-Identifier: MIT
// The message loop of our programs, which waits on the frame timer next to the messages.
#include "shell/win32/MessageLoop.h"

#include <stdexcept>
#include <windows.h>

int RunMessageLoop(TTimer& timer) {
    for (;;) {
        const HANDLE handle = timer.Handle();
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            timer.Poll();
        } else if (woken == WAIT_FAILED) {
            throw std::runtime_error("waiting for the next frame failed");
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}
