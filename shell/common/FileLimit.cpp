// SPDX-License-Identifier: MIT
// The limit on open files, against what a program needs.
#include "shell/common/FileLimit.h"

#include <sys/resource.h>

namespace skeinwell {

std::string FileLimitProblem(unsigned long needed) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) {
        return {};
    }
    return "the limit on open files is " + std::to_string(limit.rlim_cur) +
           " (ulimit -n), and Skeinwell needs at least " + std::to_string(needed);
}

} // namespace skeinwell
