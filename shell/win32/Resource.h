// SPDX-License-Identifier: MIT
// The numbers of the main window's resources and of its children, shared by Unit1.rc and the
// code. Plain #defines only, for the resource compiler.
#ifndef SKEINWELL_RESOURCE_H
#define SKEINWELL_RESOURCE_H

// The logo Image1 shows: a 24-bit bitmap.
#define IDB_IMAGE1 101
// Form1's stored layout, an RCDATA table (see Unit1.rc).
#define IDR_FORM1 102

#define IDS_FORM1_CAPTION 1
#define IDS_FORM1_FONT_FACE 2
#define IDS_MEMO1_LINE1 16
#define IDS_MEMO1_LINE_COUNT 7

#define ID_PAINTBOX1 1
#define ID_IMAGE1 2
#define ID_MEMO1 3

#endif
