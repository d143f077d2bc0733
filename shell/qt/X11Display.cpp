// SPDX-License-Identifier: MIT
#include "shell/qt/X11Display.h"

#include <QGuiApplication>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace skeinwell {

namespace {

// Asks the X server what Qt does not, and corrects what Qt tells the window manager.
// X11DisplayProblem and X11AutolaunchedBus each check DISPLAY, open a short-lived connection
// through Connect and drop it on every return path through its unique_ptr. HoldWindowSize instead
// borrows Qt's own connection, which it must not close. While Connect runs, descriptor 2 of the
// whole process points elsewhere, so anything another thread writes to stderr then is caught as
// well.
struct TDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using TConnection = std::unique_ptr<xcb_connection_t, TDisconnect>;

// libxcb allocates replies with malloc. The deleter is a plain function pointer, so each TReply
// has to be given &std::free when it is made.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// libxcb writes the server's reason for refusing a connection straight to stderr. This opens the
// connection with stderr caught, and hands back what was written there, trimmed.
TConnection Connect(int& screen, std::string& said) {
    const int caught = memfd_create("skeinwell-xcb", MFD_CLOEXEC);
    // If either call fails, saved is -1 and the connection is still opened, only with stderr left
    // alone and said unchanged.
    const int saved = caught < 0 ? -1 : dup(STDERR_FILENO);
    if (saved >= 0) {
        dup2(caught, STDERR_FILENO);
    }
    // The null name makes libxcb read DISPLAY itself; ":0.1" sets screen to 1. The result is not
    // null even on failure, so callers must ask xcb_connection_has_error before using it.
    TConnection connection(xcb_connect(nullptr, &screen));
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::array<char, 512> text{};
        // The duplicated descriptor shares its file offset with caught, which now stands after the
        // written text. Reading from offset 0 explicitly gets that text, up to 511 bytes.
        const ssize_t length = pread(caught, text.data(), text.size() - 1, 0);
        said.assign(text.data(), length > 0 ? static_cast<size_t>(length) : 0);
        for (char& c : said) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        while (!said.empty() && said.back() == ' ') {
            said.pop_back();
        }
    }
    if (caught >= 0) {
        close(caught);
    }
    return connection;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    // A null reply, whether from an error or a lost connection, becomes XCB_ATOM_NONE, so callers
    // have one value to test.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        // Extraction stops at white space, so the file's closing newline stays out of the id. A
        // missing or empty file fails here and the next path is tried.
        if (file >> id) {
            return id;
        }
    }
    return {};
}

} // namespace

std::string X11DisplayProblem() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return "no X display is set (DISPLAY is empty)";
    }
    const std::string at = std::string("DISPLAY=") + display;
    int screen = 0;
    std::string said;
    const TConnection connection = Connect(screen, said);
    // A server that refuses and one that cannot be reached both end in the default branch; only
    // the text caught in said tells them apart.
    switch (xcb_connection_has_error(connection.get())) {
    case 0:
        break;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return at + " is not the name of an X display";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the X server at " + at + " has no screen " + std::to_string(screen);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "there was not enough memory to connect to the X server at " + at;
    default:
        // The server's reason, when it gave one, says that it was reached and refused.
        if (!said.empty()) {
            return "the X server at " + at + " refused the connection: " + said;
        }
        return "no X display could be reached at " + at;
    }
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection.get()));
    // Screens count from 0: with one screen, ":0.1" gives 1 >= 1 and is reported as missing.
    if (screen < 0 || screen >= screens) {
        return "the X server at " + at + " has no screen " + std::to_string(screen);
    }
    return {};
}

std::string X11AutolaunchedBus() {
    // dbus-launch --autolaunch owns this selection while its bus runs, and leaves the bus's
    // address on the owning window.
    const passwd* user = getpwuid(getuid());
    const std::string machine = MachineId();
    const char* display = std::getenv("DISPLAY");
    // The user name and machine id are both part of the selection's name, so without either there
    // is nothing to look up.
    if (user == nullptr || machine.empty() || display == nullptr || *display == '\0') {
        return {};
    }
    int screen = 0;
    std::string said;
    const TConnection connection = Connect(screen, said);
    if (xcb_connection_has_error(connection.get()) != 0) {
        return {};
    }
    xcb_connection_t* c = connection.get();
    // For user "guest" and machine id "4f2a" the name is _DBUS_SESSION_BUS_SELECTION_guest_4f2a.
    const xcb_atom_t selection =
        Atom(c, "_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine);
    const xcb_atom_t address = Atom(c, "_DBUS_SESSION_BUS_ADDRESS");
    if (selection == XCB_ATOM_NONE || address == XCB_ATOM_NONE) {
        return {};
    }
    const TReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return {};
    }
    // The length is in units of four bytes, so up to 4096 bytes are read, and the 0 after the
    // connection keeps the property in place for others.
    const TReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner->owner, address, XCB_ATOM_STRING, 0, 1024), nullptr),
        &std::free);
    // A property that does not exist comes back with format 0, and an owner that has gone gives no
    // reply.
    if (!property || property->format != 8) {
        return {};
    }
    const char* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    // The value has no terminating zero, so its length must be passed along.
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(property.get())));
}

void HoldWindowSize(QWindow& window) {
    // The offscreen platform answers for X11 too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // The Motif window manager hints: flags, functions, decorations, input mode, status.
    enum : uint32_t { Functions = 1u << 0, Decorations = 1u << 1 };
    enum : uint32_t { FunctionMove = 1u << 2, FunctionMinimize = 1u << 3, FunctionClose = 1u << 5 };
    enum : uint32_t {
        DecorBorder = 1u << 1,
        DecorTitle = 1u << 3,
        DecorMenu = 1u << 4,
        DecorMinimize = 1u << 5
    };
    // The five values come to 3, 44 (4 + 8 + 32), 58 (2 + 8 + 16 + 32), 0 and 0. Resizing and
    // maximising are forbidden by being left out.
    const std::array<uint32_t, 5> hints = {
        Functions | Decorations, FunctionMove | FunctionMinimize | FunctionClose,
        DecorBorder | DecorTitle | DecorMenu | DecorMinimize, 0, 0};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    if (motif != XCB_ATOM_NONE) {
        // With format 32 the length counts 32-bit items, here 5, not bytes.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32,
                            static_cast<uint32_t>(hints.size()), hints.data());
    }

    // At fractional scales Qt adds a resize increment of two pixels with a base size to the
    // size hints, and a window manager that honours them (icewm) then makes the window a pixel
    // smaller than its fixed size. Without them min = max says it all, and the window asks for
    // that size once more.
    enum : uint32_t { MinSize = 1u << 4, ResizeIncrement = 1u << 6, BaseSize = 1u << 8 };
    // 18 items of 32 bits are the whole WM_SIZE_HINTS structure, so writing it back loses no
    // field.
    const TReply<xcb_get_property_reply_t> normal(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr),
        &std::free);
    // At least four bytes must be there before the flags in fields[0] can be read.
    if (normal && normal->format == 32 && xcb_get_property_value_length(normal.get()) >= 4) {
        auto* fields = static_cast<uint32_t*>(xcb_get_property_value(normal.get()));
        // Flags of 0x170 become 0x30, which keeps the minimum and maximum size. Where neither bit
        // is set, nothing is written, so repeated calls are harmless to the hints.
        if ((fields[0] & (ResizeIncrement | BaseSize)) != 0) {
            fields[0] &= ~(ResizeIncrement | BaseSize);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                                XCB_ATOM_WM_SIZE_HINTS, 32, normal->value_len, fields);
            // The minimum width and height are fields 5 and 6, which takes seven fields, or 28
            // bytes.
            if ((fields[0] & MinSize) != 0 && xcb_get_property_value_length(normal.get()) >= 28) {
                const std::array<uint32_t, 2> size = {fields[5], fields[6]};
                xcb_configure_window(connection, id,
                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     size.data());
            }
        }
    }
    // The changes have no reply to wait for and may still sit in libxcb's buffer; this sends them
    // now.
    xcb_flush(connection);
}

} // namespace skeinwell
