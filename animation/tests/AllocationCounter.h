// SPDX-License-Identifier: MIT
// Counting the allocations a test makes, to show that a frame makes none.
#pragma once

#include <cstddef>

namespace skeinwell::testing {

// How many times operator new has run in this process so far.
std::size_t AllocationsSoFar();

} // namespace skeinwell::testing
