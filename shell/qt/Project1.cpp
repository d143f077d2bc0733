// SPDX-License-Identifier: MIT
// Skeinwell's entry: the application object, its names, the main window and the message loop.

#include "shell/qt/Unit1.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <exception>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// --- Fatal platform errors ------------------------------------------------------------------
// Qt ends the process itself when its platform fails: it aborts after a fatal message, and
// after a warning that the Wayland connection broke it exits at once. Either way the user gets
// the program's one line, with Qt's reason, and status 1.
QtMessageHandler QtDefaultHandler = nullptr;

void EndOnPlatformFailure(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtFatalMsg ||
        (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection")))) {
        // The GUI thread and Qt's Wayland event thread can both see the connection break:
        // the first one says so and ends the process, the other waits for that.
        static std::atomic_flag ending; // clear until set
        if (ending.test_and_set()) {
            for (;;) {
                pause();
            }
        }
        const QByteArray line = message.simplified().toLocal8Bit();
        std::fprintf(stderr, "skeinwell: cannot open a window: %s\n", line.constData());
        std::fflush(stderr);
        _exit(1);
    }
    QtDefaultHandler(type, context, message);
}
// ---------------------------------------------------------------------------------------------

// Qt gives up with an abort and a page of plugin messages when it cannot reach a display, so
// the program looks first. Only the X11 platform is checked: any other platform that Qt's
// environment variables ask for is left to Qt.
bool DisplayReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) {
        return true;
    }
    if (platform.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland" &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return true;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

} // namespace

int main(int /*argc*/, char** /*argv*/) {
    // The program takes no arguments. Qt sees only the program's name, so none of its own
    // options (-platform, -style, ...) apply; its environment variables still do.
    char name[] = "skeinwell";
    char* arguments[] = {name, nullptr};
    int count = 1;

    QtDefaultHandler = qInstallMessageHandler(EndOnPlatformFailure);

    if (!DisplayReachable()) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            std::fputs("skeinwell: cannot open a window: no X display is set (DISPLAY is empty)\n",
                       stderr);
        } else {
            std::fprintf(stderr,
                         "skeinwell: cannot open a window: no X display could be reached at "
                         "DISPLAY=%s\n",
                         display.constData());
        }
        return 1;
    }

    QApplication application(count, arguments);
    QApplication::setApplicationName("Skeinwell");
    QApplication::setApplicationDisplayName("Skeinwell");
    QApplication::setDesktopFileName("org.skeinwell.Skeinwell");

    try {
        TForm1 form;
        form.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skeinwell: cannot start: %s\n", error.what());
        return 1;
    }
}
