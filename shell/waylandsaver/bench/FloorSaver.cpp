// SPDX-License-Identifier: MIT
// The floor for the Wayland screensaver's CPU share: an overlay layer surface over the first
// output, as the screensaver makes one, with an unchanging picture of the output's size
// committed whole 20 times a second. Like the screensaver's frames, each commit goes to
// whichever of two buffers the compositor has released (it holds the one it shows). Runs
// until SIGTERM.
//   floor_wayland_saver
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// What the listeners report to main: they get a pointer to it as their data, and main reads it
// between dispatches.
struct TFloor {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    zwlr_layer_shell_v1* LayerShell = nullptr;
    wl_output* Output = nullptr;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Serial = 0;
    bool Configured = false;
    // True from a buffer's commit until the compositor releases it; main must not commit it again
    // in between.
    bool Held[2] = {false, false};
    wl_buffer* Buffers[2] = {nullptr, nullptr};
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& floor = *static_cast<TFloor*>(data);
    const std::string_view named = interface;
    if (named == wl_compositor_interface.name) {
        // Version 4 is the first with wl_surface_damage_buffer, which main calls.
        floor.Compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (named == wl_shm_interface.name) {
        floor.Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (named == zwlr_layer_shell_v1_interface.name) {
        floor.LayerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (named == wl_output_interface.name && floor.Output == nullptr) {
        // Outputs announced after the first are passed over.
        floor.Output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    }
}

const wl_registry_listener RegistryListener = {Global, [](void*, wl_registry*, std::uint32_t) {}};

const zwlr_layer_surface_v1_listener LayerListener = {
    [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
       std::uint32_t height) {
        auto& floor = *static_cast<TFloor*>(data);
        floor.Serial = serial;
        floor.Width = width;
        floor.Height = height;
        floor.Configured = true;
    },
    [](void*, zwlr_layer_surface_v1*) {},
};

// Finds the released buffer's slot by its proxy and opens it to main's next commit.
const wl_buffer_listener BufferListener = {[](void* data, wl_buffer* buffer) {
    auto& floor = *static_cast<TFloor*>(data);
    for (int i = 0; i < 2; ++i) {
        if (floor.Buffers[i] == buffer) {
            floor.Held[i] = false;
        }
    }
}};

int Fail(const char* what) {
    std::fprintf(stderr, "floor_wayland_saver: %s\n", what);
    return 1;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return Fail("cannot reach the compositor");
    }
    TFloor floor;
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &floor);
    // One round trip is enough: only the globals are needed, and the picture's size comes with the
    // configure, not from the output.
    wl_display_roundtrip(display);
    if (floor.Compositor == nullptr || floor.Shm == nullptr || floor.LayerShell == nullptr ||
        floor.Output == nullptr) {
        return Fail("the compositor lacks surfaces, wl_shm, layer-shell or an output");
    }
    wl_surface* surface = wl_compositor_create_surface(floor.Compositor);
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        floor.LayerShell, surface, floor.Output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "floor");
    zwlr_layer_surface_v1_add_listener(layer, &LayerListener, &floor);
    // No size is set, so it stays 0 x 0 and the compositor picks it, which layer-shell allows only
    // for a surface anchored to opposite edges.
    zwlr_layer_surface_v1_set_anchor(layer, 15);
    // Asks not to be moved aside for panels that reserve space, so that the surface gets the full
    // output.
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    // A commit without a buffer asks for the configure; attaching a buffer before the first
    // configure is acknowledged would be a protocol error.
    wl_surface_commit(surface);
    while (!floor.Configured && wl_display_dispatch(display) >= 0) {
    }
    zwlr_layer_surface_v1_ack_configure(layer, floor.Serial);

    // Four bytes a pixel with no padding between rows, worked out in size_t: 1920 x 1080 gives a
    // stride of 7680 and 8294400 bytes, twice that for both buffers.
    const std::size_t stride = std::size_t(floor.Width) * 4;
    const std::size_t bytes = stride * floor.Height;
    const int fd = memfd_create("floor-frames", MFD_CLOEXEC);
    // A new memfd is empty: it needs its length before the mapping is written to, or the writes
    // would raise SIGBUS.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(2 * bytes)) != 0) {
        return Fail("no memory for the picture");
    }
    auto* pixels = static_cast<std::uint32_t*>(
        mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED) {
        return Fail("no memory for the picture");
    }
    // Diagonal stripes, the same in both buffers: plainly a picture, never changed again.
    for (std::size_t y = 0; y < 2 * std::size_t(floor.Height); ++y) {
        // Both buffers are written in one run, row Height being the first of the second buffer.
        for (std::size_t x = 0; x < floor.Width; ++x) {
            // Stripes 32 pixels wide: at x = 10, y = 20 the sum 30 gives 0 and the darker colour;
            // at x = 20, y = 20 the sum 40 gives 1 and the lighter one.
            pixels[y * floor.Width + x] = ((x + y) / 32 % 2 != 0) ? 0xFF405060u : 0xFF101820u;
        }
    }
    wl_shm_pool* pool = wl_shm_create_pool(floor.Shm, fd, static_cast<std::int32_t>(2 * bytes));
    for (int i = 0; i < 2; ++i) {
        floor.Buffers[i] = wl_shm_pool_create_buffer(
            pool, static_cast<std::int32_t>(std::size_t(i) * bytes),
            static_cast<std::int32_t>(floor.Width), static_cast<std::int32_t>(floor.Height),
            static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        // Listening starts before the first commit, so that no release is missed and no slot stays
        // held for good.
        wl_buffer_add_listener(floor.Buffers[i], &BufferListener, &floor);
    }

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // Once blocked, the signals no longer end the process by themselves but wait to be seen
    // through the signalfd.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    const int signals = signalfd(-1, &stop, SFD_CLOEXEC);
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    // The interval comes first, then the first expiry: 50 ms makes 20 a second, and 1 ns starts it
    // at once, where 0 would disarm the timer.
    const itimerspec period{{0, 50'000'000}, {0, 1}};
    timerfd_settime(timer, 0, &period, nullptr);
    pollfd watched[] = {
        {signals, POLLIN, 0}, {timer, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    bool due = false;
    for (;;) {
        if (due) {
            // Takes the first buffer not held and commits once. With both held, due stays set, and
            // a release event wakes the poll for another try.
            for (int i = 0; i < 2; ++i) {
                if (!floor.Held[i]) {
                    wl_surface_attach(surface, floor.Buffers[i], 0, 0);
                    wl_surface_damage_buffer(surface, 0, 0, static_cast<std::int32_t>(floor.Width),
                                             static_cast<std::int32_t>(floor.Height));
                    wl_surface_commit(surface);
                    floor.Held[i] = true;
                    due = false;
                    break;
                }
            }
        }
        // Without this the commit could wait in the client's buffer while poll sleeps.
        wl_display_flush(display);
        if (poll(watched, 3, -1) < 0 && errno != EINTR) {
            return Fail("poll failed");
        }
        if (watched[0].revents != 0) {
            wl_display_disconnect(display);
            return 0;
        }
        if (watched[1].revents != 0) {
            // The read clears the timer's readiness, without which poll would return at once. It
            // gives the expiries since the last read; several still make one commit.
            std::uint64_t ticks = 0;
            due = read(timer, &ticks, sizeof ticks) == sizeof ticks && ticks > 0;
        }
        if (watched[2].revents != 0 && wl_display_dispatch(display) < 0) {
            return Fail("lost the connection to the compositor");
        }
    }
}
