// SPDX-License-Identifier: MIT
// SIGTERM (what every screensaver and idle daemon sends to end us) and SIGINT end the Linux
// screensaver programs at once, whatever they are waiting for.
#pragma once

namespace skeinwell {

// From now on SIGTERM and SIGINT end the process with status 0 straight from the signal, even
// while a write to a server that has stopped reading, or the wait for its reply, holds the
// program up. Nothing is lost by it: the server frees what the connection held (the shared
// segment among it) when the connection goes. SIGPIPE and SIGXFSZ are ignored, since the
// calls they come with report the same failure. Call it before anything else. Throws
// std::runtime_error when the handlers cannot be set.
void StopOnSignals();

} // namespace skeinwell
