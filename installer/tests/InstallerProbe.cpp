// SPDX-License-Identifier: MIT
// A small Windows program the installer's tests ask what Windows itself sees:
//   installer_probe link PATH.lnk   prints the shortcut's target=, arguments=, workdir= and
//                                   icon= (path,index), as the shell resolves it
//   installer_probe dialog TITLE    prints the class= of the visible top-level window titled
//                                   TITLE, and a text= line for each of its controls
// Status 0 when it found what it was asked for, 1 otherwise.
#include <cstdio>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

// One line of UTF-8 on stdout, whatever the console's code page: line breaks inside a value
// become spaces, so that every value stays on its line.
void PrintLine(std::string_view name, std::wstring value) {
    for (wchar_t& c : value) {
        if (c == L'\r' || c == L'\n') {
            c = L' ';
        }
    }
    const int wide = static_cast<int>(value.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, value.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), wide, text.data(), size, nullptr, nullptr);
    std::printf("%.*s=%s\n", static_cast<int>(name.size()), name.data(), text.c_str());
}

int ProbeLink(const wchar_t* path) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fputs("installer_probe: COM did not start\n", stderr);
        return 1;
    }
    int status = 1;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path, STGM_READ))) {
        wchar_t buffer[MAX_PATH * 2] = {};
        int icon = 0;
        link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
        PrintLine("target", buffer);
        buffer[0] = L'\0';
        link->GetArguments(buffer, MAX_PATH * 2);
        PrintLine("arguments", buffer);
        buffer[0] = L'\0';
        link->GetWorkingDirectory(buffer, MAX_PATH * 2);
        PrintLine("workdir", buffer);
        buffer[0] = L'\0';
        link->GetIconLocation(buffer, MAX_PATH * 2, &icon);
        PrintLine("icon", std::wstring(buffer) + L"," + std::to_wstring(icon));
        status = 0;
    } else {
        std::fputs("installer_probe: the shortcut could not be read\n", stderr);
    }
    if (file != nullptr) {
        file->Release();
    }
    if (link != nullptr) {
        link->Release();
    }
    CoUninitialize();
    return status;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TextOf(HWND window) {
    // WM_GETTEXT, unlike GetWindowText, reads the controls of another process's window.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

struct TDialogSearch {
    const wchar_t* Title;
    HWND Found;
};

int ProbeDialog(const wchar_t* title) {
    TDialogSearch search{title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<TDialogSearch*>(data);
            if (IsWindowVisible(window) && TextOf(window) == found.Title) {
                found.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.Found == nullptr) {
        std::fputs("installer_probe: no such window\n", stderr);
        return 1;
    }
    PrintLine("class", ClassOf(search.Found));
    EnumChildWindows(
        search.Found,
        [](HWND child, LPARAM) -> BOOL {
            PrintLine("text", TextOf(child));
            return TRUE;
        },
        0);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view command = argc == 3 ? argv[1] : L"";
    if (command == L"link") {
        return ProbeLink(argv[2]);
    }
    if (command == L"dialog") {
        return ProbeDialog(argv[2]);
    }
    std::fputs("usage: installer_probe link PATH.lnk | dialog TITLE\n", stderr);
    return 2;
}
