// SPDX-License-Identifier: MIT
// The session bus the program's D-Bus connection goes to.
#pragma once

namespace skeinwell {

// Before Qt starts: where DBUS_SESSION_BUS_ADDRESS is not set, sets it to a bus that exists.
// Without an address libdbus falls back to "autolaunch:", which starts dbus-launch and a bus
// daemon that outlive the program. The address it should have is the user's bus where one runs,
// else one that dbus-launch already started on this X display; where there is neither, the
// user's bus address all the same, so that connecting fails at once and Qt goes on without
// D-Bus (accessibility needs a session bus, and every desktop that offers it has one).
void FindSessionBus();

} // namespace skeinwell
