// SPDX-License-Identifier: MIT
// The form's font at a monitor's DPI.
#include "shell/win32/FormFont.h"

#include "shell/win32/FormPlacement.h"

#include <stdexcept>

HFONT CreateFormFont(const std::wstring& face, int pixels, UINT dpi) {
    const HFONT font = CreateFontW(-Scale(pixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (font == nullptr) {
        throw std::runtime_error("cannot make the window's font");
    }
    return font;
}
