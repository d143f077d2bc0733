// SPDX-License-Identifier: MIT
// Why no platform came up: for each platform Qt tried, the reason in the user's words.
#pragma once

#include <QString>

#include <string>

namespace skeinwell {

// Qt's messages about loading a platform plugin ("Could not find the Qt platform plugin ...",
// "Could not load the Qt platform plugin ..."): each one is a platform tried.
void NotePlatformTry(const QString& message);

// A platform's warning while it starts: the last one before a try is kept with it.
void NotePlatformWarning(const QString& message);

// Qt's last word when no platform started is only that; this gives the reasons, from each
// platform it tried, in order ("no X display is set (DISPLAY is empty)").
std::string WhyNoPlatform();

} // namespace skeinwell
