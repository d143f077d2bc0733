// SPDX-License-Identifier: MIT
// The limits the process runs under: threads and memory described, open files checked.
#include "shell/qt/ResourceLimits.h"

#include "shell/common/FileLimit.h"
#include "shell/qt/Failure.h"

#include <sys/resource.h>
#include <unistd.h>

namespace skeinwell {

namespace {

// A start takes file descriptors up to 9 on X11, with the accessibility bus or without, and up
// to 14 on Wayland, so it needs a limit of 10 and 15; a desktop's own services (input methods,
// portals, a platform theme) take more. Twice Wayland's need leaves room for them.
constexpr unsigned long FilesNeeded = 32;

} // namespace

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

void CheckFileLimit() {
    if (const std::string problem = FileLimitProblem(FilesNeeded); !problem.empty()) {
        Fail(TFailure::Program, problem);
    }
}

} // namespace skeinwell
