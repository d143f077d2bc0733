// SPDX-License-Identifier: MIT
// How a Linux screensaver program gives up: one line for the user, and status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace skeinwell {

// Thrown where the program cannot go on; its main prints "<program>: <what>" and ends with 1.
class TFailure : public std::runtime_error {
  public:
    explicit TFailure(const std::string& what) : std::runtime_error(what) {}
};

} // namespace skeinwell
