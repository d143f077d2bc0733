// SPDX-License-Identifier: MIT
// Counts the frames an X window shows, from outside the program: captures its drawing area
// every 2 ms for some seconds and reports how often the picture changed, and the rate from the
// first change to the last, so that neither end's capture adds its own wait to the span.
//   frame_counter WINDOW SECONDS
// prints frames=, seconds= and rate= lines. The area is the 601 x 304 pixels at the window's
// top-left that the logo leaves uncovered. The X server must draw the window where it can be
// read, as Xvfb does with nothing covering it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::uint16_t AreaWidth = 601;
constexpr std::uint16_t AreaHeight = 304;

struct TReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

// The area's pixels as the server holds them; false when the window cannot be read.
bool Capture(xcb_connection_t* connection, xcb_window_t window, std::vector<std::uint8_t>& into) {
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                        window, 0, 0, AreaWidth, AreaHeight, ~0u);
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, TReplyFree> reply(
        xcb_get_image_reply(connection, cookie, &error));
    std::free(error);
    if (!reply) {
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    into.assign(data, data + xcb_get_image_data_length(reply.get()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_counter WINDOW SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::strtod(argv[2], nullptr);
    if (window == 0 || !(seconds > 0)) {
        std::fprintf(stderr, "frame_counter: WINDOW must be a window id, SECONDS above 0\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "frame_counter: cannot connect to the X server\n");
        return 1;
    }

    std::vector<std::uint8_t> last, now;
    bool readable = Capture(connection, window, last);
    long changes = 0;
    TClock::time_point first{}, latest{};
    const auto end = TClock::now() + std::chrono::duration<double>(seconds);
    while (readable && TClock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        readable = Capture(connection, window, now);
        const auto at = TClock::now();
        if (readable && now != last) {
            if (changes++ == 0) {
                first = at;
            }
            latest = at;
            last.swap(now);
        }
    }
    xcb_disconnect(connection);
    if (!readable) {
        std::fprintf(stderr, "frame_counter: window %s cannot be read\n", argv[1]);
        return 1;
    }
    const double span = std::chrono::duration<double>(latest - first).count();
    const double rate = changes > 1 ? static_cast<double>(changes - 1) / span : 0;
    std::printf("frames=%ld\nseconds=%.3f\nrate=%.3f\n", changes > 0 ? changes - 1 : 0, span, rate);
    return 0;
}
