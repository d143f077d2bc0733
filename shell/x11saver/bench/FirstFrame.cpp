// SPDX-License-Identifier: MIT
// How long the screensaver program takes from its start to its first frame on the screen.
//   first_frame PROGRAM [ARGUMENT...]
// Starts PROGRAM (meant to draw on the root window) and watches a few pixels at the root's
// top-left corner, which Xvfb fills with its black-and-white weave and any frame paints over,
// every 0.2 ms; prints "first-frame-ms=N" once they change, then ends the program with SIGTERM
// and prints "status=N" with its exit status.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

constexpr std::uint16_t Side = 8;

bool Corner(xcb_connection_t* connection, xcb_window_t root, std::vector<std::uint8_t>& into) {
    auto* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, Side, Side, ~0u), nullptr);
    if (reply == nullptr) {
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(reply);
    into.assign(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> now;
    if (!Corner(connection, root, before)) {
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s\n", argv[1]);
        return 1;
    }
    int status = 0;
    bool seen = false;
    while (Corner(connection, root, now)) {
        if (now != before) {
            seen = true;
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame: the program ended before it drew\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (seen) {
        std::printf("first-frame-ms=%.2f\n", took.count());
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    std::printf("status=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    xcb_disconnect(connection);
    return seen ? 0 : 1;
}
