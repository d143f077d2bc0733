// SPDX-License-Identifier: MIT
// The tests' seat helper: a virtual pointer and a virtual keyboard (with a keymap) on the
// compositor's seat, held for as long as the helper runs, so that the seat has both and the
// compositor's own cursor commands and wtype's keys reach its clients.
//   seat_devices    prints "ready" once both are there; ends when its input is closed
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

struct TGlobals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* Keyboards = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& globals = *static_cast<TGlobals*>(data);
    const std::string_view named = interface;
    if (named == wl_seat_interface.name && globals.Seat == nullptr) {
        globals.Seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (named == zwlr_virtual_pointer_manager_v1_interface.name) {
        globals.Pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (named == zwp_virtual_keyboard_manager_v1_interface.name) {
        globals.Keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

const wl_registry_listener RegistryListener = {Global, [](void*, wl_registry*, std::uint32_t) {}};

// A keymap of a few keys, in the text form wl_keyboard.keymap hands on; the compositor compiles
// it with the system's xkb data.
constexpr std::string_view Keymap = R"(xkb_keymap {
  xkb_keycodes "skeinwell" { minimum = 8; maximum = 255; <AC01> = 38; <ESC> = 9; };
  xkb_types "skeinwell" { include "complete" };
  xkb_compatibility "skeinwell" { include "complete" };
  xkb_symbols "skeinwell" { key <AC01> { [ a, A ] }; key <ESC> { [ Escape ] }; };
};
)";

int Fail(const char* what) {
    std::fprintf(stderr, "seat_devices: %s\n", what);
    return 1;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return Fail("cannot reach the compositor");
    }
    TGlobals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.Seat == nullptr || globals.Pointers == nullptr || globals.Keyboards == nullptr) {
        return Fail("the compositor has no seat, virtual pointers or virtual keyboards");
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Pointers, globals.Seat);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.Keyboards, globals.Seat);
    const int fd = memfd_create("seat-devices-keymap", MFD_CLOEXEC);
    // The size counts the terminating NUL, as keymaps are handed on.
    if (fd < 0 || write(fd, Keymap.data(), Keymap.size()) != static_cast<ssize_t>(Keymap.size()) ||
        write(fd, "", 1) != 1) {
        return Fail("cannot write the keymap");
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(Keymap.size() + 1));
    close(fd);
    if (wl_display_roundtrip(display) < 0) {
        return Fail("the compositor refused the devices");
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char rest[64];
    while (read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
