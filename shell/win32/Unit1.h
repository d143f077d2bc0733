// SPDX-License-Identifier: MIT
#pragma once

#include "shell/win32/Image.h"
#include "shell/win32/PaintBox.h"
#include "shell/win32/ProgramResources.h"
#include "shell/win32/Resource.h"
#include "shell/win32/Timer.h"
#include "shell/win32/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <windows.h>

// The main window: the drawing area above, the logo and the text about the effect below, and
// the timer that drives the frames. Its layout, texts and pictures are resources (Unit1.rc);
// places and sizes there are pixels at 96 dpi, scaled to the monitor's DPI here.
class TForm1 : public TWindow<TForm1> {
  public:
    // Creates the window and its children from the stored layout, starts Timer1 and runs
    // FormCreate; the window is not shown yet. Throws std::exception with the reason when any
    // of it fails.
    explicit TForm1(HINSTANCE instance);
    ~TForm1();

    TPaintBox PaintBox1;
    TImage Image1;
    HWND Memo1 = nullptr;
    TTimer Timer1;

    // Sets the animation up at the drawing area's size, in device pixels.
    void FormCreate();
    // Runs one frame onto the drawing area.
    void Timer1Timer();

  private:
    friend TWindow<TForm1>;
    static constexpr TWindowClass WindowClass{L"TForm1", "the main window", 0, COLOR_BTNFACE,
                                              IDI_SKEINWELL};

    struct TBounds {
        std::int16_t Left, Top, Width, Height;
    };
    struct TChild {
        std::uint16_t Id;
        TBounds Bounds;
    };
    // The RCDATA table of Unit1.rc, word for word.
    struct TLayout {
        std::int16_t Left, Top, ClientWidth, ClientHeight, FontPixels;
        std::array<TChild, 3> Children;
    };

    static TLayout LoadLayout(HINSTANCE instance);
    static std::wstring LoadText(HINSTANCE instance, UINT id);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCreate();

    // The window's outer bounds for the client area at `dpi`, at the stored place, moved just
    // enough to lie inside the work area of the monitor it is on.
    RECT WindowBounds(UINT dpi) const;
    // Places the children and sets the font for `dpi`.
    void PlaceChildren(UINT dpi);

    HINSTANCE Instance;
    TLayout Layout;
    std::wstring Caption;
    std::wstring FontFace;
    std::wstring Memo1Text;
    HFONT Font = nullptr;
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;
    bool Created = false; // WM_CREATE ran to its end
};
