// SPDX-License-Identifier: MIT
// TWindow<T>: a window hooked to its object from WM_NCCREATE to WM_NCDESTROY, a failure in
// creation thrown on and a later one reported, and an object that goes taking its window along.
#include "shell/win32/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs real windows through a probe that logs each message handed to its handler, throws from
// WM_CREATE or WM_USER when told to, and keeps the reasons of reported errors. The tests set a
// flag, create the window or send it a message, then read those records back. No message loop is
// needed: creation, SendMessageW and DestroyWindow call the window's procedure directly on the
// test's thread, so the records are complete when the call returns. FailCreate has to be set
// before Create, because WM_CREATE arrives while that call is still running.
class TProbeWindow : public TWindow<TProbeWindow> {
  public:
    // A message-only window, which needs no screen.
    void Create() { CreateHandle(0, L"probe", 0, RECT{0, 0, 40, 30}, HWND_MESSAGE); }

    std::vector<UINT> Seen;
    bool FailCreate = false;
    bool FailUserMessage = false;
    std::vector<std::string> Reported;
    HWND HandleAtNcCreate = nullptr;

  private:
    // Lets the base class reach the private members below.
    friend TWindow<TProbeWindow>;
    static constexpr TWindowClass WindowClass{L"SkeinwellTestProbe", "the test window"};

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        // Logged before either throw, so a message that fails still counts as seen.
        Seen.push_back(message);
        if (message == WM_NCCREATE) {
            HandleAtNcCreate = Handle();
        }
        if (message == WM_CREATE && FailCreate) {
            throw std::runtime_error("no room for the test window");
        }
        if (message == WM_USER && FailUserMessage) {
            throw std::runtime_error("a message failed");
        }
        // WM_NCCREATE has to get this call's nonzero result, or Windows gives up the creation.
        return DefWindowProcW(Handle(), message, wParam, lParam);
    }
    void ReportError(const char* reason) { Reported.emplace_back(reason); }
};

bool Saw(const TProbeWindow& window, UINT message) {
    return std::find(window.Seen.begin(), window.Seen.end(), message) != window.Seen.end();
}

TEST(Window, IsHookedToItsObjectFromNcCreateToNcDestroy) {
    TProbeWindow window;
    window.Create();
    // Kept in a local because Handle() is null once the window is destroyed.
    const HWND handle = window.Handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window.HandleAtNcCreate, handle);
    EXPECT_TRUE(Saw(window, WM_NCCREATE));
    EXPECT_TRUE(Saw(window, WM_CREATE));
    DestroyWindow(handle);
    EXPECT_TRUE(Saw(window, WM_NCDESTROY));
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(handle));
}

// Both objects share one WindowClass, so only the window handle can tell their messages apart.
TEST(Window, WindowsOfOneClassEachReachTheirOwnObject) {
    TProbeWindow first, second;
    first.Create();
    second.Create();
    first.Seen.clear();
    second.Seen.clear();
    SendMessageW(second.Handle(), WM_USER, 0, 0);
    EXPECT_FALSE(Saw(first, WM_USER));
    EXPECT_TRUE(Saw(second, WM_USER));
}

TEST(Window, AFailedCreationIsThrownWithItsReason) {
    TProbeWindow window;
    window.FailCreate = true;
    try {
        window.Create();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no room for the test window");
    }
    EXPECT_EQ(window.Handle(), nullptr);
    // The same object can be created again once the cause is gone.
    window.FailCreate = false;
    window.Create();
    EXPECT_NE(window.Handle(), nullptr);
}

TEST(Window, ALaterFailureIsReportedAndNeverReachesWindows) {
    TProbeWindow window;
    window.Create();
    window.FailUserMessage = true;
    // The throw in HandleMessage ends here as a result of 0 and a single ReportError call.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_USER, 0, 0), 0);
    ASSERT_EQ(window.Reported.size(), 1U);
    EXPECT_EQ(window.Reported[0], "a message failed");
    // A failed message leaves the window open.
    EXPECT_NE(window.Handle(), nullptr);
}

TEST(Window, AnObjectThatGoesTakesItsWindowWithIt) {
    // Declared outside the block so that it can still be checked after the object's destructor has
    // run.
    HWND handle = nullptr;
    {
        TProbeWindow window;
        window.Create();
        handle = window.Handle();
    }
    EXPECT_FALSE(IsWindow(handle));
}

} // namespace
