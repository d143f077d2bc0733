// SPDX-License-Identifier: MIT
#include "shell/waylandsaver/Seat.h"

#include "shell/waylandsaver/OutputView.h"

#include <unistd.h>
#include <wayland-client.h>

namespace skeinwell::waylandsaver {

namespace {

TSeat& SeatOf(void* data) {
    return *static_cast<TSeat*>(data);
}

// libwayland aborts on an event whose handler is null, so events of no interest get an empty one,
// here and in the tables below.
const wl_seat_listener SeatListener = {
    .capabilities = [](void* data, wl_seat*,
                       std::uint32_t capabilities) { SeatOf(data).Capabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener PointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            SeatOf(data).PointerEntered(serial, surface, wl_fixed_to_double(x),
                                        wl_fixed_to_double(y));
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface*) { SeatOf(data).PointerLeft(); },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
            SeatOf(data).PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
           std::uint32_t state) {
            // Only a press counts: letting go of a button held since before the run does not end
            // it.
            if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
                SeatOf(data).End();
            }
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

// Keys already down when the surface took the keyboard (in enter) are not new input.
const wl_keyboard_listener KeyboardListener = {
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
           std::uint32_t state) {
            // As with buttons, the release of a key held from before does nothing.
            if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
                SeatOf(data).End();
            }
        },
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

// A touch ends the run at once, with no slack like the pointer's, so what follows the down event
// needs no handling.
const wl_touch_listener TouchListener = {
    .down = [](void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t,
               wl_fixed_t, wl_fixed_t) { SeatOf(data).End(); },
    .up = [](void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t) {},
    .motion = [](void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .frame = [](void*, wl_touch*) {},
    .cancel = [](void*, wl_touch*) {},
    .shape = [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, std::int32_t, wl_fixed_t) {},
};

// Releases a device: with the request where the seat's version has it.
template <typename TDevice>
void Drop(TDevice*& device, void (*release)(TDevice*), void (*destroy)(TDevice*), bool canRelease) {
    // The release request tells the compositor; destroy only frees the client's proxy.
    if (device != nullptr) {
        (canRelease ? release : destroy)(device);
    }
    // The caller's own pointer is cleared, so a second Drop does nothing and Capabilities can get
    // the device anew.
    device = nullptr;
}

} // namespace

TSeat::TSeat(wl_seat* seat, std::uint32_t name, bool& ended)
    : Seat(seat), GlobalName(name), Ended(ended) {
    // The devices are made in Capabilities, once the compositor has said what the seat has; until
    // then their pointers are null.
    wl_seat_add_listener(Seat, &SeatListener, this);
}

TSeat::~TSeat() {
    // The devices share their seat's version, and all three gained release in the same one. The
    // seat's own release came later: a seat bound at version 4 releases its devices but is itself
    // only destroyed.
    const bool canRelease = wl_seat_get_version(Seat) >= WL_POINTER_RELEASE_SINCE_VERSION;
    Drop(Pointer, wl_pointer_release, wl_pointer_destroy, canRelease);
    Drop(Keyboard, wl_keyboard_release, wl_keyboard_destroy, canRelease);
    Drop(Touch, wl_touch_release, wl_touch_destroy, canRelease);
    if (wl_seat_get_version(Seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
        wl_seat_release(Seat);
    } else {
        wl_seat_destroy(Seat);
    }
}

// The event carries the seat's whole present set, not a change. A device is made only where there
// is none, so a repeated event keeps the one in use; going from pointer and keyboard to keyboard
// alone drops the pointer and leaves the keyboard as it is.
void TSeat::Capabilities(std::uint32_t capabilities) {
    const bool canRelease = wl_seat_get_version(Seat) >= WL_POINTER_RELEASE_SINCE_VERSION;
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) {
        if (Pointer == nullptr) {
            Pointer = wl_seat_get_pointer(Seat);
            wl_pointer_add_listener(Pointer, &PointerListener, this);
        }
    } else {
        Drop(Pointer, wl_pointer_release, wl_pointer_destroy, canRelease);
        // No leave event will come from a pointer dropped here, so its surface is forgotten by
        // hand.
        Surface = nullptr;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
        if (Keyboard == nullptr) {
            Keyboard = wl_seat_get_keyboard(Seat);
            wl_keyboard_add_listener(Keyboard, &KeyboardListener, this);
        }
    } else {
        Drop(Keyboard, wl_keyboard_release, wl_keyboard_destroy, canRelease);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0) {
        if (Touch == nullptr) {
            Touch = wl_seat_get_touch(Seat);
            wl_touch_add_listener(Touch, &TouchListener, this);
        }
    } else {
        Drop(Touch, wl_touch_release, wl_touch_destroy, canRelease);
    }
}

// Over our surfaces there is no cursor.
void TSeat::PointerEntered(std::uint32_t serial, wl_surface* surface, double x, double y) {
    // The request must carry the serial of this enter, and is made on each one, since the cursor
    // is undefined after an enter until the client sets it.
    wl_pointer_set_cursor(Pointer, serial, nullptr, 0, 0);
    Surface = surface;
    // Moves the point to measure from but keeps the sum of moves, which runs on from one surface
    // to the next.
    Watch.Entered(x, y);
}

void TSeat::PointerMoved(double x, double y) {
    // The scale turns logical moves into device pixels: 3 units at scale 2 count as 6.
    // TOutputView::MakeSurface put the view into the user data; after a leave or a Forget there is
    // no surface, and the scale is taken as 1.
    const auto* view = Surface != nullptr
                           ? static_cast<const TOutputView*>(wl_surface_get_user_data(Surface))
                           : nullptr;
    // Moves are summed with their sign, so 5 right and 5 left cancel out. End only sets the flag
    // that TSaver::Run looks at after dispatching.
    if (Watch.Moved(x, y, view != nullptr ? view->Scale() : 1)) {
        End();
    }
}

} // namespace skeinwell::waylandsaver
