// SPDX-License-Identifier: MIT
// Whether the process may open as many files as a program needs to start.
#pragma once

#include <string>

namespace skeinwell {

// The descriptors open now (those the process was started with among them).
unsigned long OpenFileCount();

// "the limit on open files is 5 (ulimit -n), and Skeinwell needs at least 6" where the limit
// is below needed; empty otherwise.
std::string FileLimitProblem(unsigned long needed);

} // namespace skeinwell
