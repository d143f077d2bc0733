// SPDX-License-Identifier: MIT
// A window for the screensaver program to draw on, as a screensaver would make it.
//   saver_test_window WIDTH HEIGHT [24 | 32 | input-only]
// Makes an unmanaged window at the top-left corner of the screen, of depth 24 (the root's
// visual) or 32 (a TrueColor visual with alpha), or an input-only one, maps it and prints its
// id in hex. Then reads commands, one a line, from stdin:
//   resize W H    gives the window that size
//   move X Y      puts its top-left corner there (off the screen too)
//   destroy       destroys it
//   fake-resize W H, fake-destroy
//                 sends the window's watchers a ConfigureNotify of that size, or a
//                 DestroyNotify, as any client can, while the window stays as it is
// and ends at the end of stdin.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xcb_aux.h>

namespace {

// An event goes out as the 32 bytes every event has.
void SendToWatchers(xcb_connection_t* connection, xcb_window_t window, const void* event,
                    std::size_t size) {
    char bytes[32] = {};
    std::memcpy(bytes, event, size);
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: saver_test_window WIDTH HEIGHT [24 | 32 | input-only]\n");
        return 2;
    }
    const auto width = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const auto height = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const std::string kind = argc > 3 ? argv[3] : "24";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "saver_test_window: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    if (kind == "input-only") {
        const std::uint32_t values[] = {1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width,
                          height, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
    } else {
        const auto depth = static_cast<std::uint8_t>(kind == "32" ? 32 : 24);
        const xcb_visualtype_t* visual =
            xcb_aux_find_visual_by_attrs(screen, XCB_VISUAL_CLASS_TRUE_COLOR, depth);
        if (visual == nullptr) {
            std::fprintf(stderr, "saver_test_window: no %d-bit TrueColor visual\n", depth);
            return 1;
        }
        // A window of another depth than its parent needs a border colour and a colormap.
        const xcb_colormap_t colormap = xcb_generate_id(connection);
        xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root,
                            visual->visual_id);
        // A grey the animation never draws, so a pixel not covered shows.
        const std::uint32_t values[] = {0xff808080, 0, 1, colormap};
        xcb_create_window(connection, depth, window, screen->root, 0, 0, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->visual_id,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                              XCB_CW_COLORMAP,
                          values);
    }
    xcb_map_window(connection, window);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("0x%x\n", window);
    std::fflush(stdout);

    std::string command;
    while (std::cin >> command) {
        if (command == "resize") {
            std::uint32_t size[2] = {};
            std::cin >> size[0] >> size[1];
            xcb_configure_window(connection, window,
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        } else if (command == "move") {
            std::int32_t place[2] = {};
            std::cin >> place[0] >> place[1];
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                 place);
        } else if (command == "destroy") {
            xcb_destroy_window(connection, window);
        } else if (command == "fake-resize") {
            xcb_configure_notify_event_t configure{};
            configure.response_type = XCB_CONFIGURE_NOTIFY;
            configure.event = window;
            configure.window = window;
            std::cin >> configure.width >> configure.height;
            SendToWatchers(connection, window, &configure, sizeof configure);
        } else if (command == "fake-destroy") {
            xcb_destroy_notify_event_t destroy{};
            destroy.response_type = XCB_DESTROY_NOTIFY;
            destroy.event = window;
            destroy.window = window;
            SendToWatchers(connection, window, &destroy, sizeof destroy);
        }
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        std::printf("done\n");
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
