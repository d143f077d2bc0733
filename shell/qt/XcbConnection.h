// SPDX-License-Identifier: MIT
// The program's own X connections, beside Qt's, and the requests the parts that use X share.
#pragma once

#include "shell/common/X11Display.h"

#include <string>
#include <xcb/xcb.h>

namespace skeinwell {

// The atom of that name, made if need be; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t XcbAtom(xcb_connection_t* connection, const std::string& name);

} // namespace skeinwell
