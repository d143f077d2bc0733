// SPDX-License-Identifier: MIT
// The screensaver's settings dialog: a list for each setting, a preview that follows them, OK,
// Cancel and Defaults.
#include "shell/win32scr/SettingsDialog.h"

#include "animation/Fade.h"
#include "animation/Settings.h"
#include "shell/win32/Window.h"
#include "shell/win32scr/FrameWindow.h"
#include "shell/win32scr/SaverResource.h"
#include "shell/win32scr/StoredSettings.h"

#include <cwctype>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

using skeinwell::SettingCount;
using skeinwell::SettingInfos;
using skeinwell::TSettingId;
using skeinwell::TSettings;

// The code below reaches a list by adding the setting's number to IDC_LINES, so a reordered table
// would tie lists to the wrong settings. This stops the build instead: IDC_TRAIL is 1003, so Trail
// must be 2.
static_assert(IDC_PEN_WIDTH == IDC_LINES + static_cast<int>(TSettingId::Pen) &&
                  IDC_TRAIL == IDC_LINES + static_cast<int>(TSettingId::Trail) &&
                  IDC_SPEED == IDC_LINES + static_cast<int>(TSettingId::Speed) &&
                  IDC_COLOURS == IDC_LINES + static_cast<int>(TSettingId::Colours),
              "a list for each setting, in the table's order");

// The animation inside the dialog, over the black frame the dialog has for it.
class TDialogPreview : public TFrameWindow<TDialogPreview> {
  public:
    void Create(HWND dialog, const RECT& bounds, const TSettings& settings) {
        CreateAnimated(0, settings, 0, WS_CHILD | WS_VISIBLE, bounds, dialog);
    }

  private:
    friend TWindow<TDialogPreview>;
    static constexpr TWindowClass WindowClass{L"TDialogPreview", "the settings' preview", CS_OWNDC,
                                              -1};
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        if (LRESULT result = 0; HandleFrameMessage(message, lParam, result)) {
            return result;
        }
        return DefWindowProcW(Handle(), message, wParam, lParam);
    }
};

// What the dialog procedure works on, owned by RunSettingsDialog for as long as the dialog is
// open. Settings changes only on OK; until then the user's choices are held by the lists alone.
struct TDialog {
    TSettings Settings;
    TDialogPreview Preview;
};

constexpr UINT_PTR FrameTimer = 1;

HWND ListOf(HWND dialog, std::size_t setting) {
    return GetDlgItem(dialog, IDC_LINES + static_cast<int>(setting));
}

// An entry of a list as users read it: the number, or the word with a capital.
std::wstring EntryText(TSettingId id, std::int32_t value) {
    const std::string text = skeinwell::SettingText(id, value);
    std::wstring entry(text.begin(), text.end());
    // A digit has no capital, so numbers pass through unchanged.
    entry[0] = static_cast<wchar_t>(std::towupper(entry[0]));
    return entry;
}

// Adds the entries in rising order from Min, so an entry's index is its value minus Min. Show and
// Shown count on that, so the lists must not sort their entries.
void FillLists(HWND dialog) {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        for (std::int32_t value = SettingInfos[i].Min; value <= SettingInfos[i].Max; ++value) {
            const std::wstring entry = EntryText(static_cast<TSettingId>(i), value);
            SendMessageW(ListOf(dialog, i), CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(entry.c_str()));
        }
    }
}

// Selects the entry at value minus Min: with a Min of 2, the value 5 is at index 3. CB_SETCURSEL
// sends no CBN_SELCHANGE, so the caller has to restart the preview itself.
void Show(HWND dialog, const TSettings& settings) {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const std::int32_t value = settings.Get(static_cast<TSettingId>(i));
        SendMessageW(ListOf(dialog, i), CB_SETCURSEL,
                     static_cast<WPARAM>(value - SettingInfos[i].Min), 0);
    }
}

// The reverse of Show: index plus Min gives the value. A list with nothing selected answers CB_ERR
// and keeps its setting's default.
TSettings Shown(HWND dialog) {
    TSettings settings;
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const LRESULT chosen = SendMessageW(ListOf(dialog, i), CB_GETCURSEL, 0, 0);
        if (chosen != CB_ERR) {
            settings.Set(static_cast<TSettingId>(i), SettingInfos[i].Min + chosen);
        }
    }
    return settings;
}

void StartPreview(HWND dialog, TDialog& state) {
    const HWND frame = GetDlgItem(dialog, IDC_PREVIEW);
    RECT bounds{};
    GetWindowRect(frame, &bounds);
    // The frame's corners are in screen coordinates, but a child is placed in its parent's client
    // area. The RECT is mapped as two points: with the client area at (500, 300), a corner at
    // (510, 340) becomes (10, 40).
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    state.Preview.Create(dialog, bounds, state.Settings);
    // Hidden only once the preview exists: if Create throws, the black frame stays visible and no
    // timer is started.
    ShowWindow(frame, SW_HIDE);
    SetTimer(dialog, FrameTimer, skeinwell::FramePeriodMs, nullptr);
}

// Returns whether the message was dealt with; false leaves it to the dialog's default handling.
bool Handle(HWND dialog, TDialog& state, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_TIMER:
        // The dialog works without a preview too, so its window is checked before each frame.
        if (wParam == FrameTimer && state.Preview.Handle() != nullptr) {
            state.Preview.Step();
        }
        return true;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // EndDialog's result tells RunSettingsDialog to store state.Settings, so the lists are
            // read into it first.
            state.Settings = Shown(dialog);
            EndDialog(dialog, IDOK);
            return true;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        case IDC_DEFAULTS:
            // Changes the lists only, storing nothing: Cancel still discards the defaults. The
            // break leads to the restart below.
            Show(dialog, TSettings{});
            break;
        default:
            // A list also reports being opened or focused; restarting then would interrupt the
            // animation for nothing.
            if (HIWORD(wParam) != CBN_SELCHANGE) {
                return false;
            }
            break;
        }
        // The preview starts again with what the lists now show.
        if (state.Preview.Handle() != nullptr) {
            state.Preview.Restart(Shown(dialog));
        }
        return true;
    case WM_DESTROY:
        KillTimer(dialog, FrameTimer);
        return false;
    }
    return false;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the TDialog given to DialogBoxParamW. Messages that arrive before
        // WM_INITDIALOG find null here and get the default handling.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* state = reinterpret_cast<TDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (state == nullptr) {
        return FALSE;
    }
    // Nothing may reach Windows through here: a preview that fails leaves its black frame.
    try {
        if (message == WM_INITDIALOG) {
            // The lists are filled before a selection can be made, and the preview comes last, so
            // its failure leaves them ready for use.
            FillLists(dialog);
            Show(dialog, state->Settings);
            StartPreview(dialog, *state);
            return TRUE; // the focus to the first list
        }
        return Handle(dialog, *state, message, wParam) ? TRUE : FALSE;
    } catch (const std::exception&) {
        // Without the timer no more frames are asked for; the lists and buttons go on working.
        KillTimer(dialog, FrameTimer);
        return TRUE;
    }
}

} // namespace

int RunSettingsDialog(HWND owner) {
    TDialog state;
    state.Settings = ReadStoredSettings();
    const INT_PTR answer = DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(IDD_SETTINGS), owner,
                                           DialogProc, reinterpret_cast<LPARAM>(&state));
    // DialogBoxParamW gives 0 or -1 on failure, while EndDialog is called only with IDOK or
    // IDCANCEL, both positive.
    if (answer <= 0) {
        throw std::runtime_error("cannot show the settings (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    if (answer == IDOK) {
        WriteStoredSettings(state.Settings);
    }
    return 0;
}
