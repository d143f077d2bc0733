// SPDX-License-Identifier: MIT
// The numbers of the screensaver's own resources (Saver.rc): its settings dialog and controls.
// Plain #defines only, for the resource compiler.
#ifndef SKEINWELL_SAVER_RESOURCE_H
#define SKEINWELL_SAVER_RESOURCE_H

#define IDD_SETTINGS 100

// One list a setting, in the order of the settings' table: IDC_LINES + the setting's number.
#define IDC_LINES 1001
#define IDC_PEN_WIDTH 1002
#define IDC_TRAIL 1003
#define IDC_SPEED 1004
#define IDC_COLOURS 1005
#define IDC_DEFAULTS 1010
// Where the preview goes: a black frame the dialog puts its animation over.
#define IDC_PREVIEW 1011

#endif
