// SPDX-License-Identifier: MIT
// The session bus the program's D-Bus connection goes to: the user's, or one dbus-launch
// started on this X display.
#include "shell/qt/SessionBus.h"

#include "shell/qt/XcbConnection.h"

#include <QString>

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinwell {

namespace {

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        if (file >> id) {
            return id;
        }
    }
    return {};
}

// The address of a session bus that dbus-launch started earlier for this user on the X display
// in DISPLAY, or empty where there is none.
std::string X11AutolaunchedBus() {
    // dbus-launch --autolaunch owns this selection while its bus runs, and leaves the bus's
    // address on the owning window.
    const passwd* user = getpwuid(getuid());
    const std::string machine = MachineId();
    const char* display = std::getenv("DISPLAY");
    if (user == nullptr || machine.empty() || display == nullptr || *display == '\0') {
        return {};
    }
    int screen = 0;
    std::string said;
    const TXcbConnection connection = ConnectToX(screen, said);
    if (xcb_connection_has_error(connection.get()) != 0) {
        return {};
    }
    xcb_connection_t* c = connection.get();
    const xcb_atom_t selection =
        XcbAtom(c, "_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine);
    const xcb_atom_t address = XcbAtom(c, "_DBUS_SESSION_BUS_ADDRESS");
    if (selection == XCB_ATOM_NONE || address == XCB_ATOM_NONE) {
        return {};
    }
    const TXcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return {};
    }
    const TXcbReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner->owner, address, XCB_ATOM_STRING, 0, 1024), nullptr),
        &std::free);
    if (!property || property->format != 8) {
        return {};
    }
    const char* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(property.get())));
}

} // namespace

void FindSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    if (runtime.empty()) {
        runtime = "/run/user/" + std::to_string(getuid());
    }
    const std::string userBus = runtime + "/bus";
    struct stat status {};
    std::string address;
    if (stat(userBus.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        address = X11AutolaunchedBus();
    }
    if (address.empty()) {
        address = "unix:path=" + userBus;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

} // namespace skeinwell
