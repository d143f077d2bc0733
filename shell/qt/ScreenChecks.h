// SPDX-License-Identifier: MIT
// Whether the window can be shown: at the scale asked for, on a screen with colours enough.
#pragma once

namespace skeinwell {

// Before Qt starts: ends with the one line when QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS asks
// for a scale that makes no window.
void CheckScaleFactors();

// After the application object exists: ends with the one line when there is no screen, or its
// screen cannot show the window's colours.
void CheckScreen();

} // namespace skeinwell
