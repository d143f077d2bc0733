// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace skeinwell::testing {

// How many times operator new has run in this process so far.
std::size_t AllocationsSoFar();

} // namespace skeinwell::testing
