// SPDX-License-Identifier: MIT
// The program's own X connections, beside Qt's, and the requests the parts that use X share.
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

// The atom of that name, made if need be; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t XcbAtom(xcb_connection_t* connection, const std::string& name);

} // namespace skeinwell
