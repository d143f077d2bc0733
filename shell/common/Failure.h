// SPDX-License-Identifier: MIT
// How a Linux screensaver program gives up: one line for the user, and status 1.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace skeinwell {

// Thrown where the program cannot go on; RunReportingFailures prints "<program>: <what>".
class TFailure : public std::runtime_error {
  public:
    explicit TFailure(const std::string& what) : std::runtime_error(what) {}
};

// A program's main: what run() returns, or, for an exception from it, the line
// "<program>: <what>" on stderr and 1.
template <typename TRun>
int RunReportingFailures(const char* program, TRun&& run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: cannot go on: out of memory\n", program);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", program, failure.what());
    }
    return 1;
}

} // namespace skeinwell
