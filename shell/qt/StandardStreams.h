// SPDX-License-Identifier: MIT
// The standard streams: stdin, stdout and stderr open before anything else opens a file.
#pragma once

namespace skeinwell {

// First thing, before any file is opened: opens /dev/null as each of stdin, stdout and stderr
// that is closed, as launchers and daemons sometimes start programs. Left closed, its number is
// the next a file takes, and what the program writes to the stream (its held stderr, the one
// line) or puts in its place lands in that file: the X connection, say.
void OpenStandardStreams();

} // namespace skeinwell
