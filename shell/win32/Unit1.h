// SPDX-License-Identifier: MIT
// TForm1, the main window: its components, their creation from the stored layout, and its events.
#pragma once

#include "shell/win32/FormPlacement.h"
#include "shell/win32/Image.h"
#include "shell/win32/PaintBox.h"
#include "shell/win32/ProgramResources.h"
#include "shell/win32/StoredForm.h"
#include "shell/win32/Timer.h"
#include "shell/win32/Window.h"

#include <array>
#include <cstdint>
#include <windows.h>

// The main window: the drawing area above, the logo and the text about the effect below, and
// the timer that drives the frames. Its layout, texts and pictures are resources (Unit1.rc);
// places and sizes there are pixels at 96 dpi, scaled to the monitor's DPI.
class TForm1 : public TWindow<TForm1> {
  public:
    // Creates the window and its children from the stored layout, starts Timer1 and runs
    // FormCreate; the window is not shown yet. Throws std::exception with the reason when any
    // of it fails.
    explicit TForm1(HINSTANCE instance);
    ~TForm1();

    // Shows the window as `command` (the SW_* a program is started with) asks, with one
    // exception: a window of fixed size is never maximised, but shown normally instead.
    void Show(int command);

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

    // How one child is made: it creates the window and returns it, and may change the stored
    // bounds (Image1 sizes itself to its picture).
    struct TChildMaker {
        std::uint16_t Id;
        HWND (TForm1::*Create)(TBounds& bounds);
    };
    // Every child, in the order the stored layout must list them.
    static const std::array<TChildMaker, 3> ChildMakers;
    HWND CreatePaintBox1(TBounds& bounds);
    HWND CreateImage1(TBounds& bounds);
    HWND CreateMemo1(TBounds& bounds);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCreate();
    // Lays the window's contents out for `dpi`: the children's places and the font.
    void ApplyDpi(UINT dpi);

    HINSTANCE Instance;
    TStoredLayout Layout;
    TStoredTexts Texts;
    // The children as they were made, in stacking order: what ApplyDpi places.
    std::array<TPlacedChild, 3> Children{};
    HFONT Font = nullptr;
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;
    bool Created = false; // WM_CREATE ran to its end
};
