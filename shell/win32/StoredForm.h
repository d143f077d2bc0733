// SPDX-License-Identifier: MIT
// Form1's stored layout and texts, read from the program's resources (Unit1.rc).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <windows.h>

// A place and size in pixels at 96 dpi.
struct TBounds {
    std::int16_t Left, Top, Width, Height;
};

// One child in the stored layout: its number (ID_* in Resource.h) and its bounds.
struct TStoredChild {
    std::uint16_t Id;
    TBounds Bounds;
};

// The RCDATA table of Unit1.rc, word for word: Form1's place, client size and font height, then
// its children in stacking order.
struct TStoredLayout {
    std::int16_t Left, Top, ClientWidth, ClientHeight, FontPixels;
    std::array<TStoredChild, 3> Children;
};

struct TStoredTexts {
    std::wstring Caption;
    std::wstring FontFace;
    std::wstring Memo1Text; // its lines joined by CR LF, as an edit control takes them
};

// Both throw std::runtime_error when the resource is missing or damaged.
TStoredLayout LoadStoredLayout(HINSTANCE instance);
TStoredTexts LoadStoredTexts(HINSTANCE instance);
