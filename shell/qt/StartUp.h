// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Start-up that ends either with the window open or with one line on stderr and status 1:
//   skeinwell: cannot open a window: <why>   the platform or its display cannot be used
//   skeinwell: cannot start: <why>           no threads, no memory, a bad setting
//   skeinwell: cannot go on: <why>           the display went away while the program ran
// never with Qt's abort, a core file, a hang, or its pages of plugin messages.
namespace skeinwell {

// First thing in main, before the application object: takes over Qt's messages for the whole
// run, checks the settings Qt would trip over, and points D-Bus at a session bus that exists.
void GuardStartUp();

// While one lives, what Qt's platform and the libraries under it write to stderr is held back;
// start-up problems are reported as the one line instead. Wraps the application object's
// construction, where the platform and its display are opened.
class TQuietStderr {
  public:
    TQuietStderr();
    ~TQuietStderr();
    TQuietStderr(const TQuietStderr&) = delete;
    TQuietStderr& operator=(const TQuietStderr&) = delete;
};

// After the application object exists: ends with the one line when its screen cannot show the
// window's colours.
void CheckScreen();

// Once the window is up: from now on Qt's messages reach stderr as usual (except the fatal ones,
// which still end the program with one line).
void StartUpFinished();

// Prints "skeinwell: <what>: <why>" as one line and ends the process with status 1.
[[noreturn]] void Fail(const char* what, const std::string& why);

} // namespace skeinwell
