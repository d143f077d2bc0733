// SPDX-License-Identifier: MIT
#include "shell/x11saver/TargetWindow.h"

#include "shell/common/Failure.h"
#include "shell/common/ShownText.h"
#include "shell/common/X11Display.h"
#include "shell/x11saver/Visual.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <xcb/xcb_aux.h>

namespace skeinwell::x11saver {

namespace {

// Replies from xcb are malloc'd and the caller's to free; tying each to free here covers the
// throws in OpenTargetWindow too.
template <typename T>
TXcbReply<T> Owned(T* reply) {
    return {reply, &std::free};
}

std::string WindowName(xcb_window_t window) {
    // "0x", at most eight hex digits and the terminator take 11 bytes, so a 32-bit id always fits.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

std::string DisplayName() {
    // Null when DISPLAY is unset, which a std::string must not be built from.
    const char* display = std::getenv("DISPLAY");
    return "DISPLAY=" + Shown(display != nullptr ? display : "");
}

// The visual's masks live with the screen that has it.
TVisualFacts FactsOf(xcb_connection_t* connection, xcb_visualid_t visual, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    TVisualFacts facts;
    facts.Depth = depth;
    facts.LeastSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Bits per pixel belong to a depth, not to a visual: depth 24 may be stored in 24 or 32 bits.
    // With no format for the depth the field stays 0, which VisualProblem turns down.
    auto formats = xcb_setup_pixmap_formats_iterator(setup);
    for (; formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            facts.BitsPerPixel = formats.data->bits_per_pixel;
        }
    }
    // Every screen is searched, since a window given by id need not be on the connection's own. If
    // none has the visual, the class and masks stay 0, and VisualProblem refuses those as well.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem > 0;
         xcb_screen_next(&screens)) {
        if (const xcb_visualtype_t* found = xcb_aux_find_visual_by_id(screens.data, visual)) {
            facts.Class = found->_class;
            facts.RedMask = found->red_mask;
            facts.GreenMask = found->green_mask;
            facts.BlueMask = found->blue_mask;
            break;
        }
    }
    return facts;
}

} // namespace

TTargetWindow OpenTargetWindow(xcb_connection_t* connection, int screenNumber,
                               const TTarget& target) {
    xcb_window_t window = target.Window;
    if (target.Kind == TTarget::TKind::Root) {
        const xcb_screen_t* screen = xcb_aux_get_screen(connection, screenNumber);
        if (screen == nullptr) {
            throw TFailure("the X server at " + DisplayName() + " has no screen " +
                           std::to_string(screenNumber));
        }
        window = screen->root;
    }
    // Another client's window: selecting StructureNotify and Exposure on it is open to every
    // client, and from here on its resizes, its destruction and what of it needs drawing again
    // come to us as well.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The selection goes out before the geometry is asked for: a resize after the answer then
    // arrives as an event, where the other order could lose one in between. All three requests are
    // sent before the first wait, so they share a round trip.
    const auto select =
        xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &events);
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    xcb_generic_error_t* error = xcb_request_check(connection, select);
    auto attributes = Owned(xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    auto geometry = Owned(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    std::free(error);
    if (error != nullptr || !attributes || !geometry) {
        // A broken connection leaves the replies null too, so it is ruled out before the window is
        // called missing.
        if (xcb_connection_has_error(connection) != 0) {
            throw TFailure("cannot go on: lost the connection to the X server at " + DisplayName());
        }
        throw TFailure("there is no window " + WindowName(window) + " on " + DisplayName());
    }
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
        throw TFailure("cannot draw on window " + WindowName(window) +
                       ": it is an input-only window");
    }
    // The visual comes from the attributes and the depth from the geometry, as neither reply
    // carries both.
    const std::string problem =
        VisualProblem(FactsOf(connection, attributes->visual, geometry->depth));
    if (!problem.empty()) {
        throw TFailure("cannot draw on window " + WindowName(window) + ": its visual is " +
                       problem + "; only 24- or 32-bit TrueColor will do");
    }
    // The size as of the geometry request; later changes reach the saver as ConfigureNotify
    // events.
    return {window, geometry->depth, geometry->width, geometry->height};
}

} // namespace skeinwell::x11saver
