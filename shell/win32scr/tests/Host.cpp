// SPDX-License-Identifier: MIT
// A small Windows program that stands in for the display settings: it starts skeinwell.scr
// as they do, in a window of its own when asked for one, and watches how it runs and ends.
//   saver_host preview SCR          a preview in our window, which is then resized, and then
//                                   destroyed
//   saver_host preview-orphan SCR   a preview in a window of a second host process, which
//                                   then exits without destroying it
//   saver_host settings SCR         /c:HWND with our window: the box it shows is ours
//   saver_host run STATUS SCR ARGS  SCR with ARGS ends with STATUS within 5 s and shows no
//                                   window meanwhile
//   saver_host startup N PROGRAM ARGS
//                                   starts PROGRAM with ARGS N times, and says how long each
//                                   took to show a window, and the median; closes it each time
//   saver_host parent               (for preview-orphan) makes a window, says its number on
//                                   standard output, and exits 2 s later
// Prints what it finds as NAME=VALUE lines; exits with 0 when everything it checked held.

#include "shell/win32/tests/ProbeSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The parent's client size: the preview box of Windows' display settings.
constexpr int PreviewWidth = 152;
constexpr int PreviewHeight = 112;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeParent() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"SaverHostParent";
    RegisterClassW(&windowClass);
    RECT bounds{0, 0, PreviewWidth, PreviewHeight};
    AdjustWindowRect(&bounds, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowW(windowClass.lpszClassName, L"Saver host",
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 100, 100,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

// Handles this thread's messages for `time`.
void Pump(std::chrono::milliseconds time) {
    const auto end = TClock::now() + time;
    while (TClock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

struct TChild {
    HANDLE Process = nullptr;
    DWORD Id = 0;
};

TChild Start(const std::wstring& commandLine, HANDLE output = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::printf("FAILED: cannot start a process (error %lu)\n", GetLastError());
        std::exit(1);
    }
    CloseHandle(process.hThread);
    return {process.hProcess, process.dwProcessId};
}

// Waits up to `limit` for the process, handling our messages meanwhile; prints how long it
// took and its status, or -1 when it still runs.
long WaitForEnd(const TChild& child, std::chrono::milliseconds limit, DWORD& status) {
    const auto start = TClock::now();
    while (WaitForSingleObject(child.Process, 0) == WAIT_TIMEOUT) {
        if (TClock::now() - start > limit) {
            status = STILL_ACTIVE;
            return -1;
        }
        Pump(1ms);
    }
    GetExitCodeProcess(child.Process, &status);
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count());
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

// The preview must have the parent's client size and a class of its own.
void CheckPreviewIn(HWND parent) {
    const HWND child = GetWindow(parent, GW_CHILD);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT client{}, parentClient{};
    GetClientRect(child, &client);
    GetClientRect(parent, &parentClient);
    std::printf("child=%d\nchild_class=%ls\nchild_client=%ldx%ld\nparent_client=%ldx%ld\n",
                child != nullptr, name, client.right, client.bottom, parentClient.right,
                parentClient.bottom);
    Check(child != nullptr && std::wcscmp(name, L"TPreviewWindow") == 0,
          "the preview is a child of the window it was given");
    Check(EqualRect(&client, &parentClient) != FALSE, "the preview has the parent's client size");
    // Wine 8 does not show one process's child window in another's on screen, so what the
    // preview draws cannot be seen from here: its frames are checked full screen instead.
    std::puts("note: the preview's pixels are not checked (Wine 8 shows no other process's "
              "child window)");
}

void CheckEndsSoon(const TChild& scr, const char* after) {
    DWORD status = 0;
    const long ms = WaitForEnd(scr, 1000ms, status);
    std::printf("ended_after_ms=%ld\nstatus=%lu\n", ms, status);
    Check(ms >= 0, (std::string("the .scr ends within 1 s after ") + after).c_str());
    Check(ms >= 0 && status == 0, "with status 0");
}

int Preview(const std::wstring& scr) {
    const HWND parent = MakeParent();
    const TChild child =
        Start(Quoted(scr) + L" /p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(parent)));
    // Until the preview is there, or the .scr has gone.
    for (int i = 0; i < 300 && GetWindow(parent, GW_CHILD) == nullptr &&
                    WaitForSingleObject(child.Process, 0) == WAIT_TIMEOUT;
         ++i) {
        Pump(100ms);
    }
    Pump(500ms);
    CheckPreviewIn(parent);
    // The host's window grows: the preview fills it again.
    RECT bounds{};
    GetWindowRect(parent, &bounds);
    SetWindowPos(parent, nullptr, 0, 0, bounds.right - bounds.left + 88,
                 bounds.bottom - bounds.top + 38, SWP_NOMOVE | SWP_NOZORDER);
    Pump(500ms);
    std::puts("resized=1");
    CheckPreviewIn(parent);
    Check(WaitForSingleObject(child.Process, 0) == WAIT_TIMEOUT, "the preview runs on");
    DestroyWindow(parent);
    CheckEndsSoon(child, "its parent is destroyed");
    return Failures > 0;
}

int PreviewOrphan(const std::wstring& scr) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const TChild host = Start(Quoted(self) + L" parent", writeEnd);
    CloseHandle(writeEnd);
    char line[64] = {};
    DWORD read = 0;
    ReadFile(readEnd, line, sizeof line - 1, &read, nullptr);
    const auto number = std::strtoull(line, nullptr, 10);
    const auto parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
    std::printf("parent=%llu\n", number);
    const TChild saver = Start(Quoted(scr) + L" /p " + std::to_wstring(number));
    for (int i = 0; i < 100 && GetWindow(parent, GW_CHILD) == nullptr; ++i) {
        Pump(10ms);
    }
    CheckPreviewIn(parent);
    DWORD status = 0;
    Check(WaitForEnd(host, 20s, status) >= 0, "the other host exits");
    CheckEndsSoon(saver, "its parent's process exits");
    return Failures > 0;
}

int Parent() {
    const HWND parent = MakeParent();
    std::printf("%llu\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(parent)));
    std::fflush(stdout);
    Pump(2000ms);
    // Gone without destroying the window, as a program that ends does.
    ExitProcess(0);
}

int Settings(const std::wstring& scr) {
    const HWND owner = MakeParent();
    const TChild child =
        Start(Quoted(scr) + L" /c:" + std::to_wstring(reinterpret_cast<std::uintptr_t>(owner)));
    HWND box = nullptr;
    for (int i = 0; i < 300 && (box = FindWindowW(L"#32770", L"Skeinwell")) == nullptr; ++i) {
        Pump(50ms);
    }
    Check(box != nullptr, "a message box titled Skeinwell appears");
    Check(box != nullptr && GetWindow(box, GW_OWNER) == owner, "it is owned by the given window");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD status = 0;
    const long ms = WaitForEnd(child, 5s, status);
    std::printf("status=%lu\n", status);
    Check(ms >= 0 && status == 0, "closed, the .scr ends with status 0");
    return Failures > 0;
}

// The visible top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD process) {
    struct TSearch {
        DWORD Process;
        std::vector<HWND> Found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(found);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->Process && IsWindowVisible(window)) {
                s->Found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

int Run(DWORD expected, const std::wstring& scr, const std::wstring& arguments) {
    const TChild child = Start(Quoted(scr) + L" " + arguments);
    const auto start = TClock::now();
    bool window = false;
    DWORD status = STILL_ACTIVE;
    while (WaitForSingleObject(child.Process, 5) == WAIT_TIMEOUT && TClock::now() - start < 5s) {
        window |= !WindowsOf(child.Id).empty();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
    GetExitCodeProcess(child.Process, &status);
    std::printf("arguments=%ls\nstatus=%lu\nms=%lld\nwindow=%d\n", arguments.c_str(), status,
                static_cast<long long>(ms.count()), window);
    Check(status == expected, ("ends with status " + std::to_string(expected)).c_str());
    Check(!window, "and shows no window");
    return Failures > 0;
}

int Startup(int runs, const std::wstring& program, const std::wstring& arguments) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = TClock::now();
        const TChild child = Start(Quoted(program) + L" " + arguments);
        std::vector<HWND> windows;
        while ((windows = WindowsOf(child.Id)).empty() && TClock::now() - start < 30s) {
            std::this_thread::sleep_for(1ms);
        }
        const double ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
        std::printf("run=%d ms=%.1f\n", run + 1, ms);
        times.push_back(ms);
        for (const HWND window : windows) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        DWORD status = 0;
        if (WaitForEnd(child, 10s, status) < 0) {
            TerminateProcess(child.Process, 1);
        }
        CloseHandle(child.Process);
    }
    std::sort(times.begin(), times.end());
    std::printf("median_ms=%.1f\n", times[times.size() / 2]);
    return 0;
}

// The arguments from `first` on, as one command line.
std::wstring Join(int argc, wchar_t** argv, int first) {
    std::wstring line;
    for (int i = first; i < argc; ++i) {
        line += (i > first ? L" " : L"") + std::wstring(argv[i]);
    }
    return line;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"preview" && argc == 3) {
        return Preview(argv[2]);
    }
    if (command == L"preview-orphan" && argc == 3) {
        return PreviewOrphan(argv[2]);
    }
    if (command == L"parent") {
        return Parent();
    }
    if (command == L"settings" && argc == 3) {
        return Settings(argv[2]);
    }
    if (command == L"startup" && argc >= 4) {
        return Startup(std::max(1, _wtoi(argv[2])), argv[3], Join(argc, argv, 4));
    }
    if (command == L"run" && argc >= 4) {
        return Run(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)), argv[3],
                   Join(argc, argv, 4));
    }
    std::fputs("usage: saver_host preview SCR|preview-orphan SCR|settings SCR|run STATUS SCR "
               "[ARGS...]|startup N PROGRAM [ARGS...]|parent\n",
               stderr);
    return 2;
}
