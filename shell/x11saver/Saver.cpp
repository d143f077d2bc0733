// SPDX-License-Identifier: MIT
#include "shell/x11saver/Saver.h"

#include "animation/SeededAnimation.h"
#include "shell/common/Failure.h"
#include "shell/common/FrameClock.h"
#include "shell/common/FrameSize.h"
#include "shell/x11saver/ScreenImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>

namespace skeinwell::x11saver {

namespace {

class TSaver {
  public:
    // Each process seeds its own generator; xscreensaver starts one for each monitor at the same
    // moment, each on a window of its own, and the salt keeps their pictures apart. It is the
    // same from run to run on the same window, so that a benchmark that fixes the seed sees the
    // same picture every time.
    TSaver(xcb_connection_t* connection, const TTargetWindow& window, const TSettings& settings)
        : Window(window.Window), Settings(settings), Animation(window.Window),
          Image(connection, window.Window, window.Depth) {
        Resize(window.Width, window.Height);
    }

    // What one event means; false once the window is gone.
    bool Handle(const xcb_generic_event_t& event) {
        // Any client may send any event to the window: only the server's own say what became
        // of it.
        if ((event.response_type & 0x80) != 0) {
            return true;
        }
        switch (event.response_type) {
        case 0:
            return HandleError(reinterpret_cast<const xcb_generic_error_t&>(event));
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window == Window) {
                Resize(configure.width, configure.height);
            }
            return true;
        }
        case XCB_DESTROY_NOTIFY:
            return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window != Window;
        default:
            Image.HandleEvent(event);
            return true;
        }
    }

    // Draws the frame that is due once the server is done with the last one; a frame never
    // waits in a queue, so a slow server sees fewer frames, not late ones.
    bool DrawIfDue() {
        if (!FrameDue || !Drawable || Image.Busy()) {
            return false;
        }
        FrameDue = false;
        Animation.Step(Image);
        return true;
    }

    void Tick() { FrameDue = true; }

  private:
    void Resize(std::int32_t width, std::int32_t height) {
        // Of a bigger window only the top-left part is drawn.
        width = std::min(width, MaxFrameSide);
        height = std::min(height, MaxFrameSide);
        // Below 2 x 2 there is no room for the points: wait for a bigger window.
        const bool drawable = width >= 2 && height >= 2;
        const bool sameSize =
            width == Animation.Frame().Width() && height == Animation.Frame().Height();
        if (drawable == Drawable && (!drawable || sameSize)) {
            return;
        }
        Drawable = drawable;
        if (!Drawable) {
            return;
        }
        Animation.Init(width, height, Settings);
        Image.Resize(width, height);
        FrameDue = true;
    }

    bool HandleError(const xcb_generic_error_t& error) {
        // Our window's errors: it went away between its destruction and our learning of it.
        if (error.resource_id == Window &&
            (error.error_code == XCB_WINDOW || error.error_code == XCB_DRAWABLE)) {
            return false;
        }
        throw TFailure("cannot go on: the X server reported error " +
                       std::to_string(error.error_code) + " for request " +
                       std::to_string(error.major_code) + "." + std::to_string(error.minor_code));
    }

    xcb_window_t Window;
    TSettings Settings;
    TSeededAnimation Animation;
    TScreenImage Image;
    bool Drawable = false;
    bool FrameDue = true;
};

using TEvent = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

} // namespace

int RunSaver(xcb_connection_t* connection, const TTargetWindow& window, const TSettings& settings) {
    TSaver saver(connection, window, settings);
    TFrameClock clock;
    pollfd watched[] = {{clock.Descriptor(), POLLIN, 0},
                        {xcb_get_file_descriptor(connection), POLLIN, 0}};
    for (;;) {
        // Everything the server has sent, and the frame when it is due. Waiting on the frame
        // reads from the connection, and what it reads must be handled before the poll.
        for (;;) {
            TEvent event(xcb_poll_for_event(connection), &std::free);
            for (; event; event.reset(xcb_poll_for_event(connection))) {
                if (!saver.Handle(*event)) {
                    return 0;
                }
            }
            if (saver.DrawIfDue()) {
                continue;
            }
            event.reset(xcb_poll_for_queued_event(connection));
            if (!event) {
                break;
            }
            if (!saver.Handle(*event)) {
                return 0;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            throw TFailure("cannot go on: lost the connection to the X server");
        }
        xcb_flush(connection);
        if (poll(watched, std::size(watched), -1) < 0 && errno != EINTR) {
            throw TFailure(std::string("cannot go on: ") + std::strerror(errno));
        }
        if (watched[0].revents != 0 && clock.TakeTicks() > 0) {
            saver.Tick();
        }
    }
}

} // namespace skeinwell::x11saver
