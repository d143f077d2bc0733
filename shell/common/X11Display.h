// SPDX-License-Identifier: MIT
// Connecting to the X server in DISPLAY, and why it cannot be used, in the user's words.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace skeinwell {

struct TXcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using TXcbConnection = std::unique_ptr<xcb_connection_t, TXcbDisconnect>;

// A reply from the server, which libxcb allocates with malloc.
template <typename T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Opens a connection to the display in DISPLAY and sets screen to the screen it names. libxcb
// writes the server's reason for refusing a connection straight to stderr: that is caught, and
// handed back in said on one line.
TXcbConnection ConnectToX(int& screen, std::string& said);

// Why a connection ConnectToX made cannot be used ("no X display could be reached at
// DISPLAY=:3", "the X server at DISPLAY=:0 refused the connection: ..."); empty when it can.
std::string X11DisplayProblem(xcb_connection_t* connection, int screen, const std::string& said);

} // namespace skeinwell
