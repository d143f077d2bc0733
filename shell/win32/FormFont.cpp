// SPDX-License-Identifier: MIT
// The form's font at a monitor's DPI, in a scalable face where the face asked for cannot be had
// at that size.
#include "shell/win32/FormFont.h"

#include "shell/win32/FormPlacement.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace {

// Scalable faces with metrics close to the classic bitmap dialog face, the first one there:
// its own TrueType cut (Windows), then its successor as the dialog face (Windows, and Wine's
// own fonts).
constexpr std::array<const wchar_t*, 2> ScalableFaces{L"Microsoft Sans Serif", L"Tahoma"};

HFONT MakeFont(const wchar_t* face, int height) {
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

// What GDI makes of a font: the face it found and the size it has.
struct TRealised {
    std::wstring Face;
    bool Scalable = false;
    int CharHeight = 0; // the cell's height without its internal leading
};

TRealised Realise(HFONT font) {
    TRealised realised;
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    realised.Face = face;
    realised.Scalable = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    realised.CharHeight = metrics.tmHeight - metrics.tmInternalLeading;
    return realised;
}

} // namespace

HFONT CreateFormFont(const std::wstring& face, int pixels, UINT dpi) {
    const int height = Scale(pixels, dpi);
    const HFONT font = MakeFont(face.c_str(), height);
    if (font == nullptr) {
        throw std::runtime_error("cannot make the window's font");
    }
    const TRealised asked = Realise(font);
    if (asked.Scalable || std::abs(asked.CharHeight - height) * 10 <= height) {
        return font;
    }
    for (const wchar_t* scalable : ScalableFaces) {
        const HFONT other = MakeFont(scalable, height);
        if (other == nullptr) {
            continue;
        }
        // GDI gives some other face for one it does not have: only the face itself will do.
        const TRealised got = Realise(other);
        if (got.Scalable && _wcsicmp(got.Face.c_str(), scalable) == 0) {
            DeleteObject(font);
            return other;
        }
        DeleteObject(other);
    }
    // None of them there: the face asked for at its nearest size.
    return font;
}
