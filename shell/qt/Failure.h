// SPDX-License-Identifier: MIT
// The one way the program fails: one line on stderr, "skeinwell: <what>: <why>", and status 1.
#pragma once

#include <string>

namespace skeinwell {

// What kind of thing stood in the way. Until the window is up, the line says which:
//   skeinwell: cannot open a window: <why>   Display: the platform or its display
//   skeinwell: cannot start: <why>           Program: threads, memory, a limit, a setting, an error
// and once it is up, whatever the kind, that the program could not carry on:
//   skeinwell: cannot go on: <why>
enum class TFailure { Display, Program };

// From now on failures are of a program that was running: called once the window is up.
void MarkRunning();
bool IsRunning();

// Prints the one line for the kind of failure and the moment, with the reason, and ends the
// process with status 1. Safe from any thread; when several fail at once, one line is printed.
[[noreturn]] void Fail(TFailure kind, const std::string& why);

} // namespace skeinwell
