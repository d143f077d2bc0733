// SPDX-License-Identifier: MIT
// The floor for the screensaver's CPU share: an unchanging picture the size of the root window,
// put on it whole through a MIT-SHM segment 20 times a second, each put waiting for the
// server's completion of the last, as the screensaver's frames go. Runs until SIGTERM.
//   floor_saver
#include "shell/common/FrameClock.h"
#include "shell/common/StopSignals.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "floor_saver: %s\n", what);
    return 1;
}

} // namespace

int main() {
    skeinwell::StopOnSignals();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return Fail("cannot open the display");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint16_t width = screen->width_in_pixels;
    const std::uint16_t height = screen->height_in_pixels;
    const std::size_t bytes = std::size_t(width) * height * 4;

    const int fd = memfd_create("floor-frame", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        return Fail("no memory for the picture");
    }
    auto* pixels = static_cast<std::uint32_t*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED) {
        return Fail("no memory for the picture");
    }
    // Diagonal stripes: something that is plainly a picture, never changed again.
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            pixels[y * width + x] = ((x + y) / 32 % 2 != 0) ? 0xFF405060u : 0xFF101820u;
        }
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        return Fail("the X server has no MIT-SHM");
    }
    const std::uint8_t completion = shm->first_event + XCB_SHM_COMPLETION;
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    if (xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, fd, 1))) {
        std::free(error);
        return Fail("the X server cannot map the segment");
    }
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, gc, screen->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);

    // The screensaver's own clock; SIGTERM ends it as it ends the screensaver.
    skeinwell::TFrameClock clock;
    pollfd watched[] = {{clock.Descriptor(), POLLIN, 0},
                        {xcb_get_file_descriptor(connection), POLLIN, 0}};
    bool busy = false, due = false;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == completion) {
                busy = false;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0) {
            return Fail("lost the connection to the X server");
        }
        if (due && !busy) {
            xcb_shm_put_image(connection, screen->root, gc, width, height, 0, 0, width, height, 0,
                              0, screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment, 0);
            xcb_flush(connection);
            due = false;
            busy = true;
        }
        if (poll(watched, 2, -1) < 0 && errno != EINTR) {
            return Fail("poll failed");
        }
        if (watched[0].revents != 0 && clock.TakeTicks() > 0) {
            due = true;
        }
    }
}
