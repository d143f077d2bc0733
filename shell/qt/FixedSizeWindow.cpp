// SPDX-License-Identifier: MIT
// A top-level window of fixed size: the window manager's hints, the place inside the screen,
// and the sizes declined.
#include "shell/qt/FixedSizeWindow.h"

#include "shell/qt/XcbConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace skeinwell {

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// Whether Qt runs on one of its Wayland platforms ("wayland", "wayland-egl" and the like).
bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Tells the window manager that the window can be moved, minimised and closed, but not resized
// or maximised, through the Motif hints that some window managers read instead of the size
// hints, and takes out of the size hints what would let it change the size anyway. Only on
// X11; elsewhere it does nothing. Needed once the native window exists, and again after
// whatever makes Qt write the size hints anew (showing the window, moving it).
void HoldX11WindowSize(QWindow& window) {
    // The offscreen platform answers for X11 too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // The Motif window manager hints: flags, functions, decorations, input mode, status.
    enum : uint32_t { Functions = 1u << 0, Decorations = 1u << 1 };
    enum : uint32_t { FunctionMove = 1u << 2, FunctionMinimize = 1u << 3, FunctionClose = 1u << 5 };
    enum : uint32_t {
        DecorBorder = 1u << 1,
        DecorTitle = 1u << 3,
        DecorMenu = 1u << 4,
        DecorMinimize = 1u << 5
    };
    const std::array<uint32_t, 5> hints = {
        Functions | Decorations, FunctionMove | FunctionMinimize | FunctionClose,
        DecorBorder | DecorTitle | DecorMenu | DecorMinimize, 0, 0};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t motif = XcbAtom(connection, "_MOTIF_WM_HINTS");
    if (motif != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32,
                            static_cast<uint32_t>(hints.size()), hints.data());
    }

    // At fractional scales Qt adds a resize increment of two pixels with a base size to the
    // size hints, and a window manager that honours them (icewm) then makes the window a pixel
    // smaller than its fixed size. Without them min = max says it all, and the window asks for
    // that size once more.
    enum : uint32_t { MinSize = 1u << 4, ResizeIncrement = 1u << 6, BaseSize = 1u << 8 };
    const TXcbReply<xcb_get_property_reply_t> normal(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr),
        &std::free);
    if (normal && normal->format == 32 && xcb_get_property_value_length(normal.get()) >= 4) {
        auto* fields = static_cast<uint32_t*>(xcb_get_property_value(normal.get()));
        if ((fields[0] & (ResizeIncrement | BaseSize)) != 0) {
            fields[0] &= ~(ResizeIncrement | BaseSize);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                                XCB_ATOM_WM_SIZE_HINTS, 32, normal->value_len, fields);
            if ((fields[0] & MinSize) != 0 && xcb_get_property_value_length(normal.get()) >= 28) {
                const std::array<uint32_t, 2> size = {fields[5], fields[6]};
                xcb_configure_window(connection, id,
                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     size.data());
            }
        }
    }
    xcb_flush(connection);
}

} // namespace

QPoint PlaceInside(const QRect& frame, const QRect& area) {
    const auto along = [](int at, int size, int start, int room) {
        return std::max(start, std::min(at, start + room - size));
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

TFixedSizeWindow::TFixedSizeWindow(QWidget& window) : QObject(&window), Window(window) {
    // On Wayland Qt's own title bar offers to maximise whatever the flags say. A maximised
    // window must take exactly the size the compositor gives it, and Qt never makes a window
    // larger than its maximum size: so there it has none, and while maximised or full-screen the
    // layout stays at the top-left with the window's background around it. Any other size it
    // is offered it declines (see the Resize event below).
    if (OnWayland()) {
        Window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    KeepOnScreen();
    Window.installEventFilter(this);
}

void TFixedSizeWindow::KeepOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(Window.pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        // At fractional scales Qt rounds places and sizes to device pixels, a pixel either way;
        // a pixel to spare keeps the frame inside.
        QRect area = screen->availableGeometry();
        if (!qFuzzyCompare(Window.devicePixelRatioF(), std::round(Window.devicePixelRatioF()))) {
            area.adjust(0, 0, -1, -1);
        }
        // The frame around the window's fixed size, whatever size the window manager has
        // given it so far.
        const QSize frame = Window.frameGeometry().size() - Window.size() + Window.minimumSize();
        const QPoint place = PlaceInside(QRect(Window.pos(), frame), area);
        if (place != Window.pos()) {
            Window.move(place);
            HoldSize();
        }
    }
}

void TFixedSizeWindow::HoldSize() {
    if (Window.windowHandle() != nullptr) {
        HoldX11WindowSize(*Window.windowHandle());
    }
}

bool TFixedSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &Window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists now and is not yet mapped; Qt writes its size hints once
        // more as it maps it.
        if (!event->spontaneous()) {
            HoldSize();
            QTimer::singleShot(0, this, &TFixedSizeWindow::HoldSize);
        }
        break;
    case QEvent::WindowStateChange:
        // Some X11 window managers maximise or fill the screen with any window when asked,
        // whatever its hints say; the window takes back its own size. A Wayland compositor's
        // word is final.
        if ((Window.windowState() & Enlarged) && !OnWayland()) {
            Window.setWindowState(Window.windowState() & ~Enlarged);
        }
        break;
    case QEvent::Resize:
        // Without a maximum size on Wayland, Qt takes any size the compositor suggests, as
        // while an edge of the window is dragged. Outside the maximised and full-screen states
        // a suggestion is an upper bound only, and the window keeps its own size.
        if (OnWayland() && !(Window.windowState() & Enlarged) &&
            static_cast<QResizeEvent*>(event)->size() != Window.minimumSize()) {
            Window.resize(Window.minimumSize());
        }
        break;
    case QEvent::Move:
        // Until the window manager has framed the window, its place was reckoned without the
        // frame.
        if (!FramePlaced && Window.frameGeometry().size() != Window.size()) {
            FramePlaced = true;
            KeepOnScreen();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace skeinwell
