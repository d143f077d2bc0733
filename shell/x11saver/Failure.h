// SPDX-License-Identifier: MIT
// How the screensaver program gives up: one line for the user, and status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace skeinwell::x11saver {

// Thrown where the program cannot go on; main prints "skeinwell: <what>" and ends with 1.
class TFailure : public std::runtime_error {
  public:
    explicit TFailure(const std::string& what) : std::runtime_error(what) {}
};

} // namespace skeinwell::x11saver
