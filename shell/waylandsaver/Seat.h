// SPDX-License-Identifier: MIT
// A seat's input while the screensaver runs: the pointer hidden, and what ends the run (a key,
// a button, a touch, the pointer moved beyond the slack).
#pragma once

#include "shell/waylandsaver/PointerWatch.h"

#include <cstdint>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct wl_touch;

namespace skeinwell::waylandsaver {

class TSeat {
  public:
    // Takes the seat, bound from the registry's global `name`; sets `ended` when its input
    // ends the run. The surfaces it sees carry their TOutputView (and so their scale) as user
    // data.
    TSeat(wl_seat* seat, std::uint32_t name, bool& ended);
    ~TSeat();
    TSeat(const TSeat&) = delete;
    TSeat& operator=(const TSeat&) = delete;

    std::uint32_t Name() const { return GlobalName; }

    // The listeners' way in: what the seat now has, and what its devices report.
    void Capabilities(std::uint32_t capabilities);
    void PointerEntered(std::uint32_t serial, wl_surface* surface, double x, double y);
    void PointerMoved(double x, double y);
    void PointerLeft() { Surface = nullptr; }
    // The surface is going away.
    void Forget(const wl_surface* surface) {
        if (Surface == surface) {
            Surface = nullptr;
        }
    }
    void End() { Ended = true; }

  private:
    wl_seat* Seat;
    std::uint32_t GlobalName;
    bool& Ended;
    wl_pointer* Pointer = nullptr;
    wl_keyboard* Keyboard = nullptr;
    wl_touch* Touch = nullptr;
    // The surface the pointer is over, and how far it has moved.
    wl_surface* Surface = nullptr;
    TPointerWatch Watch;
};

} // namespace skeinwell::waylandsaver
