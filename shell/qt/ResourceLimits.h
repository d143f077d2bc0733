// SPDX-License-Identifier: MIT
// The limits the process runs under, where they stand in the way of a start.
#pragma once

#include <string>

namespace skeinwell {

// The limits on threads and memory, where they are set, for the end of a failure's line: "; the
// address space is limited to 78 MiB"; empty where none is.
std::string LimitsSaid();

} // namespace skeinwell
