// SPDX-License-Identifier: MIT
// The form's font at a monitor's DPI.
#pragma once

#include <string>
#include <windows.h>

// The face `face` with cells `pixels` high at 96 dpi (the character height, as a form's font
// Height of -pixels gives it), scaled to `dpi`. Throws std::runtime_error when GDI gives none.
HFONT CreateFormFont(const std::wstring& face, int pixels, UINT dpi);
