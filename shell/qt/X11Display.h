// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QWindow;

// What the program asks of an X server itself, beside what Qt does.
namespace skeinwell {

// Why the X display in DISPLAY cannot be used, in words for the user ("no X display could be
// reached at DISPLAY=:3", "the X server at DISPLAY=:0 refused the connection: ..."); empty
// when it can.
std::string X11DisplayProblem();

// The address of a session bus that dbus-launch started earlier for this user on the X display
// in DISPLAY, or empty where there is none.
std::string X11AutolaunchedBus();

// Tells the window manager that the window can be moved, minimised and closed, but not resized
// or maximised, through the Motif hints that some window managers read instead of the size
// hints, and takes out of the size hints what would let it change the size anyway. Only on
// X11; elsewhere it does nothing. Call it once the native window exists, and again after
// whatever makes Qt write the size hints anew (showing the window, moving it).
void HoldWindowSize(QWindow& window);

} // namespace skeinwell
