// SPDX-License-Identifier: MIT
// The standard streams: each that is closed opened on /dev/null.
#include "shell/qt/StandardStreams.h"

#include "shell/qt/Failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace skeinwell {

void OpenStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one, since those below it are open by now. It is
        // handed on to what the program starts, as a standard stream is.
        const int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            Fail(TFailure::Program, std::string("/dev/null cannot be opened: ") + strerror(errno));
        }
        if (opened != stream) {
            dup2(opened, stream);
            close(opened);
        }
    }
}

} // namespace skeinwell
