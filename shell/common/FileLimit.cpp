// SPDX-License-Identifier: MIT
// The limit on open files, against what a program needs.
#include "shell/common/FileLimit.h"

#include <cerrno>
#include <dirent.h>
#include <sys/resource.h>

namespace skeinwell {

unsigned long OpenFileCount() {
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr) {
        // With no descriptor left for the listing, every one is in use.
        rlimit limit{};
        return errno == EMFILE && getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
    }
    unsigned long count = 0;
    while (const dirent* entry = readdir(listing)) {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(listing);
    // The listing's own is not counted.
    return count > 0 ? count - 1 : 0;
}

std::string FileLimitProblem(unsigned long needed) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) {
        return {};
    }
    return "the limit on open files is " + std::to_string(limit.rlim_cur) +
           " (ulimit -n), and Skeinwell needs at least " + std::to_string(needed);
}

} // namespace skeinwell
