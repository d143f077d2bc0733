// SPDX-License-Identifier: MIT
#include "shell/waylandsaver/Saver.h"

#include "shell/common/FrameClock.h"
#include "shell/waylandsaver/OutputView.h"
#include "shell/waylandsaver/Seat.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>
#include <wayland-client.h>

namespace skeinwell::waylandsaver {

namespace {

// The compositor's program name, from the peer of our socket; empty where it cannot be read.
std::string CompositorName(wl_display* display) {
    // The kernel fills in the peer's pid. A pid of 0 means the peer cannot be seen from our pid
    // namespace, so there is no /proc entry to look up.
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(wl_display_get_fd(display), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        peer.pid <= 0) {
        return "";
    }
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(peer.pid) + "/comm"), name);
    // A program names itself: only a plain name is shown.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    });
    return plain ? name : "";
}

// Owns what it binds from the registry and runs the loop on a display it only borrows. The
// listeners hold a pointer to it, the views a reference to Shell and the seats one to Ended, so it
// must stay at one address while they live.
class TSaver {
  public:
    TSaver(wl_display* display, const TSettings& settings)
        : Display(display), Registry(wl_display_get_registry(display)), Settings(settings) {
        wl_registry_add_listener(Registry, &RegistryListener, this);
        // The globals, and then what the outputs say of themselves.
        Roundtrip();
        // The first round trip binds the globals; the outputs' answers to those binds come in the
        // second, where a view makes its surface through Shell.Compositor and Shell.LayerShell.
        // Checking in between keeps null pointers out of those calls.
        CheckShell();
        Roundtrip();
    }
    ~TSaver() {
        // Cleared here in the body, the views and seats go while the globals and the registry
        // still exist; left to the members' own destruction they would go after
        // wl_registry_destroy.
        Views.clear();
        Seats.clear();
        if (Shell.LayerShell != nullptr) {
            // An older binding has no destroy request to send, so only the client's proxy is
            // freed.
            if (zwlr_layer_shell_v1_get_version(Shell.LayerShell) >=
                ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
                zwlr_layer_shell_v1_destroy(Shell.LayerShell);
            } else {
                wl_proxy_destroy(reinterpret_cast<wl_proxy*>(Shell.LayerShell));
            }
        }
        if (Shell.Shm != nullptr) {
            wl_shm_destroy(Shell.Shm);
        }
        if (Shell.Compositor != nullptr) {
            wl_compositor_destroy(Shell.Compositor);
        }
        wl_registry_destroy(Registry);
        // Sends the queued destroy requests; the connection itself stays open for its owner.
        wl_display_flush(Display);
    }
    TSaver(const TSaver&) = delete;
    TSaver& operator=(const TSaver&) = delete;

    int Run();

  private:
    static const wl_registry_listener RegistryListener;
    static const wl_callback_listener ClosedCheckListener;

    void Global(std::uint32_t name, std::string_view interface, std::uint32_t version);
    void GlobalGone(std::uint32_t name);
    void CheckShell() const;
    void Roundtrip();
    void Dispatch();
    bool CheckClosed();

    wl_display* Display;
    wl_registry* Registry;
    TSettings Settings;
    TShell Shell;
    std::vector<std::unique_ptr<TOutputView>> Views;
    std::vector<std::unique_ptr<TSeat>> Seats;
    bool Ended = false;
    // A surface was closed: a round trip tells whether its output went with it.
    wl_callback* ClosedCheck = nullptr;
    // Set when that round trip is done; the next CheckClosed acts on it and clears it.
    bool ClosedSettled = false;
};

// Binds the lower of what the compositor offers and what this code is written for: offered 6 with
// a most of 4 gives 4, offered 3 gives 3. Asking for more than is offered is a protocol error.
template <typename TProxy>
TProxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
             std::uint32_t version, std::uint32_t most) {
    return static_cast<TProxy*>(
        wl_registry_bind(registry, name, &interface, std::min(version, most)));
}

const wl_registry_listener TSaver::RegistryListener = {
    .global =
        [](void* data, wl_registry*, std::uint32_t name, const char* interface,
           std::uint32_t version) { static_cast<TSaver*>(data)->Global(name, interface, version); },
    .global_remove = [](void* data, wl_registry*,
                        std::uint32_t name) { static_cast<TSaver*>(data)->GlobalGone(name); },
};

const wl_callback_listener TSaver::ClosedCheckListener = {
    .done =
        [](void* data, wl_callback* callback, std::uint32_t) {
            auto& saver = *static_cast<TSaver*>(data);
            // A sync callback fires once, and its proxy is ours to free. The views are left to
            // CheckClosed, outside the event handlers.
            wl_callback_destroy(callback);
            saver.ClosedCheck = nullptr;
            saver.ClosedSettled = true;
        },
};

void TSaver::Global(std::uint32_t name, std::string_view interface, std::uint32_t version) {
    if (interface == wl_compositor_interface.name) {
        Shell.Compositor = Bind<wl_compositor>(Registry, name, wl_compositor_interface, version, 4);
    } else if (interface == wl_shm_interface.name) {
        Shell.Shm = Bind<wl_shm>(Registry, name, wl_shm_interface, version, 1);
    } else if (interface == zwlr_layer_shell_v1_interface.name) {
        Shell.LayerShell =
            Bind<zwlr_layer_shell_v1>(Registry, name, zwlr_layer_shell_v1_interface, version, 4);
    } else if (interface == wl_output_interface.name) {
        // Outputs plugged in during the run come this way too. The view makes no surface yet: it
        // waits for the output's done event.
        Views.push_back(std::make_unique<TOutputView>(
            Shell, Bind<wl_output>(Registry, name, wl_output_interface, version, 4), name,
            Settings));
    } else if (interface == wl_seat_interface.name) {
        Seats.push_back(std::make_unique<TSeat>(
            Bind<wl_seat>(Registry, name, wl_seat_interface, version, 7), name, Ended));
    }
}

void TSaver::GlobalGone(std::uint32_t name) {
    const auto view = std::find_if(Views.begin(), Views.end(),
                                   [&](const auto& each) { return each->Name() == name; });
    if (view != Views.end()) {
        for (const auto& seat : Seats) {
            // A seat keeps a raw surface pointer and reaches the view through its user data on
            // motion, so it has to let go before the view and its surface are destroyed.
            seat->Forget((*view)->SurfaceProxy());
        }
        Views.erase(view);
    }
    std::erase_if(Seats, [&](const auto& seat) { return seat->Name() == name; });
}

void TSaver::CheckShell() const {
    const auto lacks = [&](const std::string& what) {
        const std::string name = CompositorName(Display);
        return std::runtime_error(
            "cannot start: " + (name.empty() ? std::string("the compositor") : name) +
            " offers no " + what);
    };
    if (Shell.LayerShell == nullptr) {
        throw lacks("layer-shell (zwlr_layer_shell_v1), which the screensaver draws with; sway, "
                    "KDE Plasma, Hyprland, river, labwc and Wayfire offer it, GNOME does not");
    }
    if (Shell.Compositor == nullptr) {
        throw lacks("surfaces (wl_compositor)");
    }
    if (Shell.Shm == nullptr) {
        throw lacks("shared-memory buffers (wl_shm)");
    }
}

void TSaver::Roundtrip() {
    // The result is not tested here: after a failure the display keeps its error, and Dispatch
    // throws on it.
    wl_display_roundtrip(Display);
    Dispatch();
}

// A surface closed on an output that stays (one turned off) is dropped, and the output is
// followed; when the compositor has closed the surfaces on every output there is, the run ends.
bool TSaver::CheckClosed() {
    const bool closed =
        std::any_of(Views.begin(), Views.end(), [](const auto& view) { return view->Closed(); });
    // Asks for a sync and waits, so that a global_remove already on its way can erase the view
    // before anything is decided.
    if (closed && ClosedCheck == nullptr && !ClosedSettled) {
        ClosedCheck = wl_display_sync(Display);
        wl_callback_add_listener(ClosedCheck, &ClosedCheckListener, this);
        return false;
    }
    if (!ClosedSettled) {
        return false;
    }
    ClosedSettled = false;
    // With outputs A and B: if only A is closed, B still has a surface and the run goes on. If B
    // is closed later while A has no new surface, A does not count and the result is true. With no
    // views it is false, and the run waits for an output.
    bool allClosed = !Views.empty();
    for (const auto& view : Views) {
        if (view->Closed()) {
            for (const auto& seat : Seats) {
                seat->Forget(view->SurfaceProxy());
            }
            view->DropSurface();
        } else if (view->HasSurface()) {
            allClosed = false;
        }
    }
    return allClosed;
}

// Reads what the compositor sent and handles it; throws when the connection failed.
void TSaver::Dispatch() {
    // Runs the handlers of events already queued; the socket is read in Run and in
    // wl_display_roundtrip. An exception that a view's Guarded stored is thrown from here, once
    // libwayland is off the stack.
    if (wl_display_dispatch_pending(Display) >= 0) {
        for (const auto& view : Views) {
            view->RethrowFailure();
        }
        return;
    }
    const int error = wl_display_get_error(Display);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    if (error == EPROTO) {
        const std::uint32_t code = wl_display_get_protocol_error(Display, &interface, &id);
        throw std::runtime_error("cannot go on: the compositor reported protocol error " +
                                 std::to_string(code) + " on " +
                                 (interface != nullptr ? interface->name : "an object"));
    }
    throw std::runtime_error(std::string("cannot go on: lost the connection to the compositor: ") +
                             std::strerror(error));
}

int TSaver::Run() {
    TFrameClock clock;
    pollfd watched[] = {{clock.Descriptor(), POLLIN, 0}, {wl_display_get_fd(Display), POLLIN, 0}};
    for (;;) {
        Dispatch();
        if (CheckClosed() || Ended) {
            return 0;
        }
        for (const auto& view : Views) {
            // A view with no free buffer keeps its frame due; the compositor's release event wakes
            // the poll, and the frame is tried again here.
            view->DrawIfDue();
        }
        // What the compositor sent while we drew is handled before the poll waits.
        while (wl_display_prepare_read(Display) != 0) {
            // wl_display_prepare_read refuses while events are queued. Once it succeeds, it has to
            // be matched by a read or a cancel, which is why the throws below cancel first.
            Dispatch();
        }
        // Reset on each turn: POLLOUT left on would make poll return at once whenever the socket
        // can take data.
        watched[1].events = POLLIN;
        if (wl_display_flush(Display) < 0) {
            // EAGAIN only means the socket is full: the rest is flushed on a later turn, once
            // POLLOUT wakes the poll.
            if (errno != EAGAIN) {
                wl_display_cancel_read(Display);
                throw std::runtime_error(
                    std::string("cannot go on: lost the connection to the compositor: ") +
                    std::strerror(errno));
            }
            watched[1].events |= POLLOUT;
        }
        if (poll(watched, std::size(watched), -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(Display);
            throw std::runtime_error(std::string("cannot go on: ") + std::strerror(errno));
        }
        // POLLERR and POLLHUP go to the read as well, so that the display records the failure and
        // the Dispatch below throws it.
        if ((watched[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            if (wl_display_read_events(Display) < 0) {
                Dispatch();
            }
        } else {
            wl_display_cancel_read(Display);
        }
        // Ticks missed while busy are not made up: three at once still mark one frame due, drawn
        // at the top of the next turn.
        if (watched[0].revents != 0 && clock.TakeTicks() > 0) {
            for (const auto& view : Views) {
                view->Tick();
            }
        }
    }
}

} // namespace

int RunSaver(wl_display* display, const TSettings& settings) {
    TSaver saver(display, settings);
    return saver.Run();
}

} // namespace skeinwell::waylandsaver
