// SPDX-License-Identifier: MIT
// The limits the process runs under, where they stand in the way of a start.
#pragma once

#include <string>

namespace skeinwell {

// The limits on threads and memory, where they are set, for the end of a failure's line: "; the
// address space is limited to 78 MiB"; empty where none is.
std::string LimitsSaid();

// Before Qt starts: ends with the one line when the process may not open as many files as a
// start needs. Below that Qt and the libraries under it fail half-way, with a trap, a crash or
// a wrong reason.
void CheckFileLimit();

} // namespace skeinwell
