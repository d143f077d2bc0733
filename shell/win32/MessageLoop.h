// SPDX-License-Identifier: MIT
// The message loop of our programs, which waits on the frame timer next to the messages.
#pragma once

#include "shell/win32/Timer.h"

// Runs until WM_QUIT and returns its exit code; `timer`'s ticks are run between the messages.
// Sleeps whenever there is neither a message nor a due tick. Throws std::runtime_error when
// the wait itself fails.
int RunMessageLoop(TTimer& timer);
