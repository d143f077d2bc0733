// SPDX-License-Identifier: MIT
// The form's font at a monitor's DPI, in a scalable face where the face asked for cannot be had
// at that size.
#pragma once

#include <string>
#include <windows.h>

// The face `face` with characters `pixels` high at 96 dpi (a font Height of -pixels), scaled to
// `dpi`. A bitmap face (as "MS Sans Serif" is) comes in a few sizes only: where its nearest is
// more than a tenth off the height asked, a scalable face with close metrics takes its place,
// at the height asked. Throws std::runtime_error when GDI gives no font at all.
HFONT CreateFormFont(const std::wstring& face, int pixels, UINT dpi);
