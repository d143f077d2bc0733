// SPDX-License-Identifier: MIT
// The limits the process runs under: threads and memory, described.
#include "shell/qt/ResourceLimits.h"

#include <sys/resource.h>
#include <unistd.h>

namespace skeinwell {

std::string LimitsSaid() {
    std::string said;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        said +=
            "; the address space is limited to " + std::to_string(limit.rlim_cur >> 20) + " MiB";
    }
    if (getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && getuid() != 0) {
        said += "; the user may run " + std::to_string(limit.rlim_cur) + " processes and threads";
    }
    return said;
}

} // namespace skeinwell
