// SPDX-License-Identifier: MIT
// Start-up's guard: it ends either with the window open or with one line on stderr and status 1
// (see Failure.h), never with Qt's abort, a core file, a hang, or its pages of plugin messages.
#pragma once

#include "shell/common/HeldStderr.h"

#include <optional>

namespace skeinwell {

// First thing in main, before the application object: opens the standard streams that are
// closed, checks that enough files may be opened, takes over Qt's messages and the terminate
// handler for the whole run, checks the settings Qt would trip over, and points D-Bus at a session
// bus that exists.
void GuardStartUp();

// While one lives, what Qt's platform and the libraries under it write to stderr is held back;
// start-up problems are reported as the one line instead. Wraps the application object's
// construction, where the platform and its display are opened. Holds nothing where Qt was asked
// for its plugin or logging details.
class TQuietStderr {
  public:
    TQuietStderr();

  private:
    std::optional<THeldStderr> Held;
};

// Once the window is up: from now on Qt's messages reach stderr as usual (except the fatal ones,
// which still end the program with one line), and failures are of a running program.
void StartUpFinished();

} // namespace skeinwell
