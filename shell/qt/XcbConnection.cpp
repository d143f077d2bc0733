// SPDX-License-Identifier: MIT
// The program's own X connections: atoms.
#include "shell/qt/XcbConnection.h"

#include <cstdint>

namespace skeinwell {

xcb_atom_t XcbAtom(xcb_connection_t* connection, const std::string& name) {
    const TXcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace skeinwell
