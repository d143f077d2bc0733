// SPDX-License-Identifier: MIT
// The end of the program when another client destroys its window: the X server's DestroyNotify.
#include "shell/qt/WindowDestroyed.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace skeinwell {

TQuitWhenDestroyed::TQuitWhenDestroyed(const QWidget& window) : Window(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TQuitWhenDestroyed::~TQuitWhenDestroyed() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TQuitWhenDestroyed::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    // The send-event bit is left on: an event another client sent has it set, and is no news.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window ==
            static_cast<xcb_window_t>(Window.winId())) {
        QCoreApplication::exit(0);
    }
    return false;
}

} // namespace skeinwell
