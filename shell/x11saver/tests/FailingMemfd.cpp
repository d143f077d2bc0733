// SPDX-License-Identifier: MIT
// Preloaded into the screensaver program by its tests: memfd_create fails with the error
// named by MEMFD_FAILS_WITH (ENOSYS, EPERM or EMFILE), as on a kernel without it, under a
// seccomp filter that refuses it, or with no descriptor left.

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" int memfd_create(const char* /*name*/, unsigned int /*flags*/) {
    const char* named = std::getenv("MEMFD_FAILS_WITH");
    errno = named != nullptr && std::strcmp(named, "EPERM") == 0    ? EPERM
            : named != nullptr && std::strcmp(named, "EMFILE") == 0 ? EMFILE
                                                                    : ENOSYS;
    return -1;
}
