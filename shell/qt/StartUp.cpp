// SPDX-License-Identifier: MIT
// Start-up's guard: Qt's messages sorted into the one line or silence, and the terminate handler.
#include "shell/qt/StartUp.h"

#include "shell/qt/DisplayProblem.h"
#include "shell/qt/Failure.h"
#include "shell/qt/ResourceLimits.h"
#include "shell/qt/ScreenChecks.h"
#include "shell/qt/SessionBus.h"
#include "shell/qt/StandardStreams.h"

#include <QString>

#include <atomic>
#include <exception>
#include <new>
#include <string>

namespace skeinwell {

namespace {

// Until the window is up, Qt's messages are kept off stderr: they are what Qt says on its way
// to a fatal error ("could not connect to display", "Could not load the Qt platform plugin", the
// list of plugins), and the one line replaces them; if the window opens, they are of no more
// use. Asking Qt for its plugin or logging details lets them all through.
bool Verbose() {
    return qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS") ||
           qEnvironmentVariableIsSet("QT_LOGGING_RULES");
}

std::atomic<bool> Holding{true};
QtMessageHandler QtHandler = nullptr;

void HandleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QString NoThread = QStringLiteral("QThread::start: Thread creation error");
    if (message.startsWith(NoThread)) {
        // Qt would wait for the thread for ever.
        Fail(TFailure::Program, "no thread could be created" +
                                    message.mid(NoThread.size()).toStdString() + LimitsSaid());
    }
    const QLatin1StringView category(context.category ? context.category : "");
    if (type == QtFatalMsg) {
        if (message.contains("no Qt platform plugin could be initialized")) {
            Fail(TFailure::Display, WhyNoPlatform());
        }
        Fail(TFailure::Display, message.section('\n', 0, 0).toStdString());
    }
    // Qt ends the program right after saying any of these.
    static const QString WaylandError =
        QStringLiteral("The Wayland connection experienced a fatal error: ");
    if (message.startsWith("The Wayland connection broke")) {
        Fail(TFailure::Display, "the connection to the Wayland compositor broke");
    }
    if (message.startsWith(WaylandError)) {
        Fail(TFailure::Display, "the connection to the Wayland compositor failed: " +
                                    message.mid(WaylandError.size()).toStdString());
    }
    if (message.startsWith("The X11 connection broke")) {
        Fail(TFailure::Display, "the connection to the X server at DISPLAY=" +
                                    qEnvironmentVariable("DISPLAY").toStdString() + " broke");
    }
    if (category == QLatin1StringView("qt.qpa.plugin")) {
        NotePlatformTry(message);
    } else if (!IsRunning() && type != QtDebugMsg && type != QtInfoMsg &&
               category.startsWith(QLatin1StringView("qt.qpa."))) {
        NotePlatformWarning(message);
    }
    if (!Holding && QtHandler != nullptr) {
        QtHandler(type, context, message);
    }
}

[[noreturn]] void Terminate() {
    std::string why = "an unexpected error";
    try {
        if (const std::exception_ptr error = std::current_exception()) {
            std::rethrow_exception(error);
        }
    } catch (const std::bad_alloc&) {
        why = "there is not enough memory";
    } catch (const std::exception& error) {
        why = error.what();
    } catch (...) {
    }
    Fail(TFailure::Program, why);
}

} // namespace

void GuardStartUp() {
    OpenStandardStreams();
    CheckFileLimit();
    Holding = !Verbose();
    QtHandler = qInstallMessageHandler(HandleQtMessage);
    std::set_terminate(Terminate);
    CheckScaleFactors();
    FindSessionBus();
}

TQuietStderr::TQuietStderr() {
    if (Holding) {
        Held.emplace();
    }
}

void StartUpFinished() {
    MarkRunning();
    Holding = false;
}

} // namespace skeinwell
