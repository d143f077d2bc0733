// SPDX-License-Identifier: MIT
// A weston module for the Wayland tests: it tells what the compositor knows of a client's
// top-level window, and does to that window what weston's desktop shell does when its user
// closes, maximises or fills the screen with it. It reads one command a line from the FIFO
// $SKEINWELL_PROBE_DIR/in:
//   describe PID FILE   writes key=value lines about the top-level window of PID to FILE
//                       (nothing when it has none), then renames FILE.part to FILE
//   close PID           sends xdg_toplevel.close to the top-level windows of PID
//   maximize PID        configures them maximised at the size of their output
//   fullscreen PID      configures them full-screen at the size of their output
//   resize PID W H      configures them W x H in the resizing state, as while the user drags
//                       an edge of the window
//   restore PID         configures them in none of those states, at a size of their own choosing
// Load it with: weston --modules=/path/to/weston_probe.so

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <string>
#include <unistd.h>
#include <weston/weston.h>

namespace {

struct Probe {
    weston_compositor* compositor = nullptr;
    int fd = -1;
    std::string pending; // what has been read of a command line not yet ended
};

Probe probe;

// Calls act(view, desktop surface) for each mapped top-level window of the process pid.
template <typename Act>
void ForEachToplevel(pid_t pid, Act act) {
    weston_view* view = nullptr;
    wl_list_for_each(view, &probe.compositor->view_list, link) {
        weston_desktop_surface* desktop = weston_surface_get_desktop_surface(view->surface);
        if (desktop != nullptr && weston_desktop_surface_get_pid(desktop) == pid) {
            act(view, desktop);
        }
    }
}

void Describe(pid_t pid, const std::string& path) {
    const std::string part = path + ".part";
    FILE* out = std::fopen(part.c_str(), "w");
    if (out == nullptr) {
        weston_log("probe: cannot write %s: %s\n", part.c_str(), std::strerror(errno));
        return;
    }
    ForEachToplevel(pid, [out](weston_view* view, weston_desktop_surface* desktop) {
        const char* title = weston_desktop_surface_get_title(desktop);
        const char* app = weston_desktop_surface_get_app_id(desktop);
        const weston_geometry frame = weston_desktop_surface_get_geometry(desktop);
        // What the client marked opaque: its content, without the decoration's rounded edges.
        const pixman_box32_t* opaque = pixman_region32_extents(&view->surface->opaque);
        const int x = static_cast<int>(view->geometry.x);
        const int y = static_cast<int>(view->geometry.y);
        std::fprintf(out, "title=%s\napp_id=%s\n", title ? title : "", app ? app : "");
        std::fprintf(out, "frame=%dx%d+%d+%d\n", frame.width, frame.height, x + frame.x,
                     y + frame.y);
        std::fprintf(out, "content=%dx%d+%d+%d\n", opaque->x2 - opaque->x1, opaque->y2 - opaque->y1,
                     x + opaque->x1, y + opaque->y1);
        // The states the client has taken on, as of its last commit.
        std::fprintf(out, "maximized=%d\nfullscreen=%d\n",
                     weston_desktop_surface_get_maximized(desktop) ? 1 : 0,
                     weston_desktop_surface_get_fullscreen(desktop) ? 1 : 0);
    });
    std::fclose(out);
    std::rename(part.c_str(), path.c_str());
}

enum class State { Normal, Maximized, Fullscreen, Resizing };

// As the desktop shell answers a request to maximise or fill the screen, or to stop, or moves
// the pointer while it resizes the window: the state and the size the window is to take, for
// the first two the whole output; a size of 0 x 0 leaves the size to the client.
void Configure(pid_t pid, State state, int width = 0, int height = 0) {
    ForEachToplevel(pid, [=](weston_view* view, weston_desktop_surface* desktop) {
        const weston_output* output = view->output;
        if (output == nullptr && !wl_list_empty(&probe.compositor->output_list)) {
            output = wl_container_of(probe.compositor->output_list.next, output, link);
        }
        const bool enlarged =
            (state == State::Maximized || state == State::Fullscreen) && output != nullptr;
        weston_desktop_surface_set_fullscreen(desktop, state == State::Fullscreen);
        weston_desktop_surface_set_maximized(desktop, state == State::Maximized);
        weston_desktop_surface_set_resizing(desktop, state == State::Resizing);
        weston_desktop_surface_set_size(desktop, enlarged ? output->width : width,
                                        enlarged ? output->height : height);
    });
}

void Run(const std::string& line) {
    char verb[16] = {};
    int pid = 0;
    char path[4096] = {};
    const int fields = std::sscanf(line.c_str(), "%15s %d %4095s", verb, &pid, path);
    int width = 0;
    int height = 0;
    if (fields >= 2 && std::strcmp(verb, "close") == 0) {
        ForEachToplevel(pid, [](weston_view*, weston_desktop_surface* desktop) {
            weston_desktop_surface_close(desktop);
        });
    } else if (fields >= 2 && std::strcmp(verb, "maximize") == 0) {
        Configure(pid, State::Maximized);
    } else if (fields >= 2 && std::strcmp(verb, "fullscreen") == 0) {
        Configure(pid, State::Fullscreen);
    } else if (std::sscanf(line.c_str(), "resize %d %d %d", &pid, &width, &height) == 3) {
        Configure(pid, State::Resizing, width, height);
    } else if (fields >= 2 && std::strcmp(verb, "restore") == 0) {
        Configure(pid, State::Normal);
    } else if (fields == 3 && std::strcmp(verb, "describe") == 0) {
        Describe(pid, path);
    } else {
        weston_log("probe: unknown command '%s'\n", line.c_str());
    }
}

int Readable(int fd, uint32_t /*mask*/, void* /*data*/) {
    char buffer[512];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        probe.pending.append(buffer, static_cast<size_t>(count));
    }
    std::string::size_type end;
    while ((end = probe.pending.find('\n')) != std::string::npos) {
        Run(probe.pending.substr(0, end));
        probe.pending.erase(0, end + 1);
    }
    return 0;
}

} // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor* compositor, int* /*argc*/,
                                         char* /*argv*/[]) {
    const char* dir = std::getenv("SKEINWELL_PROBE_DIR");
    if (dir == nullptr) {
        weston_log("probe: SKEINWELL_PROBE_DIR is not set\n");
        return -1;
    }
    const std::string fifo = std::string(dir) + "/in";
    // Opened for writing too, so that the FIFO never reads as ended between two writers.
    probe.fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (probe.fd < 0) {
        weston_log("probe: cannot open %s: %s\n", fifo.c_str(), std::strerror(errno));
        return -1;
    }
    probe.compositor = compositor;
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), probe.fd,
                         WL_EVENT_READABLE, Readable, nullptr);
    return 0;
}
