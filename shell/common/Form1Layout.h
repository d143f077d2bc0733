// SPDX-License-Identifier: MIT
// The main window's stored layout, said once for both programs: the Qt form is made from it at
// configure time and the Win32 resource script includes it. Places and sizes are pixels at 96
// dots per inch; a larger screen scales them. Plain #defines only, so that the resource
// compiler's preprocessor reads this file too.
#ifndef SKEINWELL_FORM1_LAYOUT_H
#define SKEINWELL_FORM1_LAYOUT_H

#define FORM1_CAPTION "Skeinwell"
// The window's place on the screen (moved inside it where it would not fit) and its client
// area, which cannot be resized.
#define FORM1_LEFT 139
#define FORM1_TOP 130
#define FORM1_CLIENT_WIDTH 602
#define FORM1_CLIENT_HEIGHT 422
// The window's face: the classic dialog font, 11 pixels high (a font height of -11).
#define FORM1_FONT_FACE "MS Sans Serif"
#define FORM1_FONT_PIXELS 11

// The children, in stacking order (later ones above earlier ones). The drawing area covers rows
// 0 to 304 and the logo starts on row 304, so the logo covers the drawing area's last row.
#define PAINTBOX1_LEFT 0
#define PAINTBOX1_TOP 0
#define PAINTBOX1_WIDTH 601
#define PAINTBOX1_HEIGHT 305

#define IMAGE1_LEFT 0
#define IMAGE1_TOP 304
#define IMAGE1_WIDTH 112
#define IMAGE1_HEIGHT 117

#define MEMO1_LEFT 120
#define MEMO1_TOP 312
#define MEMO1_WIDTH 481
#define MEMO1_HEIGHT 105

// The memo's seven lines, read-only and word-wrapped at the memo's width. One line each, so
// that CMake can read them for the Qt form.
// clang-format off
#define MEMO1_LINE1 "This is one of the oldest and simplest effects using the velocity algorithm:"
#define MEMO1_LINE2 "   Point Location = Point Location + Velocity."
#define MEMO1_LINE3 ""
#define MEMO1_LINE4 "A connecting line is drawn between two points to create a 'string' effect."
#define MEMO1_LINE5 "Also a 3D effect is created by using basic alpha blending to fade the colors."
#define MEMO1_LINE6 ""
#define MEMO1_LINE7 "Windows, X-Windows and BeOS each have their own version of this for their screensavers."
// clang-format on

#endif
