// SPDX-License-Identifier: MIT
#include "shell/qt/StartUp.h"

#include "shell/common/Form1Layout.h"
#include "shell/qt/X11Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

std::atomic<bool> Started{false};
std::atomic<bool> Holding{true};
QtMessageHandler QtHandler = nullptr;

// The platforms Qt tried, in order: whether it found a plugin for each, and the platform's own
// last warning before it gave up.
struct TPlatformTry {
    QString Name;
    bool Found;
    QString Said;
};
std::mutex TriesLock;
std::vector<TPlatformTry> Tries;
QString PlatformSaid;

// stderr as it was while a TQuietStderr holds it back; -1 when it is not held.
std::atomic<int> HeldStderr{-1};

void RestoreStderr() {
    const int saved = HeldStderr.exchange(-1);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

const char* Failing() {
    return Started ? "cannot go on" : "cannot open a window";
}

// The limits that can stand in the way of threads and memory, where they are set: "; the
// address space is limited to 78 MiB".
std::string Limits() {
    std::string said;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        said +=
            "; the address space is limited to " + std::to_string(limit.rlim_cur >> 20) + " MiB";
    }
    if (getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && getuid() != 0) {
        said += "; the user may run " + std::to_string(limit.rlim_cur) + " processes and threads";
    }
    return said;
}

// Why no Wayland compositor can be reached, found the way libwayland looks for one; empty when
// one answers.
std::string WaylandDisplayProblem() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        return "the Wayland connection in WAYLAND_SOCKET cannot be used";
    }
    std::string name = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    std::string at = "WAYLAND_DISPLAY=" + name;
    if (name.empty()) {
        name = "wayland-0";
        at = "wayland-0 (WAYLAND_DISPLAY is empty)";
    }
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
        if (runtime.empty()) {
            return "no Wayland compositor can be found at " + at + ": XDG_RUNTIME_DIR is not set";
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return "the Wayland socket path " + path + " is too long";
    }
    path.copy(address.sun_path, path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached = socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address),
                                                sizeof(address)) == 0;
    if (socket >= 0) {
        close(socket);
    }
    return reached ? std::string() : "no Wayland compositor could be reached at " + at;
}

std::string PlatformProblem(const TPlatformTry& platform) {
    const std::string name = platform.Name.toStdString();
    if (!platform.Found) {
        return "Qt has no platform named \"" + name + "\"";
    }
    const QString key = platform.Name.toLower();
    std::string problem;
    if (key == "xcb") {
        problem = X11DisplayProblem();
    } else if (key.startsWith("wayland")) {
        problem = WaylandDisplayProblem();
    }
    if (problem.empty()) {
        // The display answers, so the plugin itself failed; short of memory, it cannot load.
        problem = "Qt's " + name + " platform did not start" +
                  (platform.Said.isEmpty() ? "" : " (" + platform.Said.toStdString() + ")") +
                  Limits();
    }
    return problem;
}

// Qt's last word when no platform started is only that; the reasons come from each platform it
// tried.
std::string WhyNoPlatform() {
    const std::lock_guard lock(TriesLock);
    std::string why;
    for (const TPlatformTry& platform : Tries) {
        why += (why.empty() ? "" : "; ") + PlatformProblem(platform);
    }
    return why.empty() ? "Qt found no platform to open a window on" : why;
}

void NotePlatformTry(const QString& message) {
    // Could not find the Qt platform plugin "NAME" in ""
    // Could not load the Qt platform plugin "NAME" in "" even though it was found.
    const bool found = message.startsWith("Could not load the Qt platform plugin \"");
    if (!found && !message.startsWith("Could not find the Qt platform plugin \"")) {
        return;
    }
    const qsizetype open = message.indexOf('"');
    const qsizetype close = message.indexOf('"', open + 1);
    const std::lock_guard lock(TriesLock);
    Tries.push_back({message.mid(open + 1, close - open - 1), found, PlatformSaid});
    PlatformSaid.clear();
}

void HandleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QString NoThread = QStringLiteral("QThread::start: Thread creation error");
    if (message.startsWith(NoThread)) {
        // Qt would wait for the thread for ever.
        Fail("cannot start",
             "no thread could be created" + message.mid(NoThread.size()).toStdString() + Limits());
    }
    const QLatin1StringView category(context.category ? context.category : "");
    if (type == QtFatalMsg) {
        if (message.contains("no Qt platform plugin could be initialized")) {
            Fail("cannot open a window", WhyNoPlatform());
        }
        Fail(Failing(), message.section('\n', 0, 0).toStdString());
    }
    // Qt ends the program right after saying any of these.
    static const QString WaylandError =
        QStringLiteral("The Wayland connection experienced a fatal error: ");
    if (message.startsWith("The Wayland connection broke")) {
        Fail(Failing(), "the connection to the Wayland compositor broke");
    }
    if (message.startsWith(WaylandError)) {
        Fail(Failing(), "the connection to the Wayland compositor failed: " +
                            message.mid(WaylandError.size()).toStdString());
    }
    if (message.startsWith("The X11 connection broke")) {
        Fail(Failing(), "the connection to the X server at DISPLAY=" +
                            qEnvironmentVariable("DISPLAY").toStdString() + " broke");
    }
    if (category == QLatin1StringView("qt.qpa.plugin")) {
        NotePlatformTry(message);
    } else if (!Started && type != QtDebugMsg && type != QtInfoMsg &&
               category.startsWith(QLatin1StringView("qt.qpa."))) {
        const std::lock_guard lock(TriesLock);
        PlatformSaid = message.section('\n', 0, 0);
    }
    if (!Holding && QtHandler != nullptr) {
        QtHandler(type, context, message);
    }
}

// Qt takes any number, and goes on with a window of no size, or of less, or larger than any
// window system's windows can be (32767 pixels a side). The factors that make a window: one
// that leaves the drawing area at least 2 x 2 pixels, up to one that keeps it within that size.
constexpr double MinScale = 0.01;
constexpr double MaxScale = 54;
static_assert(PAINTBOX1_HEIGHT * MinScale >= 2 && FORM1_CLIENT_WIDTH * MaxScale <= 32767);

void CheckScaleFactor(const char* variable, const QString& text, const QString& value,
                      const char* which) {
    bool number = false;
    const double factor = value.toDouble(&number);
    if (number && !(factor >= MinScale && factor <= MaxScale)) {
        Fail("cannot start",
             std::string(variable) + "=" + text.toStdString() + " is not a usable scale factor: " +
                 which + " must be a number from " + QString::number(MinScale).toStdString() +
                 " to " + QString::number(MaxScale).toStdString());
    }
}

void CheckScaleFactors() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        const QString text = qEnvironmentVariable("QT_SCALE_FACTOR");
        CheckScaleFactor("QT_SCALE_FACTOR", text, text, "it");
    }
    // "2;1.5" or "HDMI-1=2;DP-1=1.5"
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    for (const QString& entry : screens.split(';', Qt::SkipEmptyParts)) {
        CheckScaleFactor("QT_SCREEN_SCALE_FACTORS", screens, entry.section('=', -1), "each");
    }
}

// Without an address libdbus falls back to "autolaunch:", which starts dbus-launch and a bus
// daemon that outlive the program. The address it should have is the user's bus where one runs,
// else one that dbus-launch already started on this X display; where there is neither, the
// user's bus address all the same, so that connecting fails at once and Qt goes on without
// D-Bus (accessibility needs a session bus, and every desktop that offers it has one).
void FindSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    if (runtime.empty()) {
        runtime = "/run/user/" + std::to_string(getuid());
    }
    const std::string userBus = runtime + "/bus";
    struct stat status {};
    std::string address;
    if (stat(userBus.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        address = X11AutolaunchedBus();
    }
    if (address.empty()) {
        address = "unix:path=" + userBus;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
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
    Fail(Started ? "cannot go on" : "cannot start", why);
}

} // namespace

void GuardStartUp() {
    Holding = !Verbose();
    QtHandler = qInstallMessageHandler(HandleQtMessage);
    std::set_terminate(Terminate);
    CheckScaleFactors();
    FindSessionBus();
}

TQuietStderr::TQuietStderr() {
    if (!Holding) {
        return;
    }
    const int held = memfd_create("skeinwell-stderr", MFD_CLOEXEC);
    const int saved = held < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) {
        dup2(held, STDERR_FILENO);
        HeldStderr = saved;
    }
    if (held >= 0) {
        close(held);
    }
}

TQuietStderr::~TQuietStderr() {
    RestoreStderr();
}

void CheckScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        Fail("cannot open a window", "the display has no screen");
    }
    // Below 15 bits a pixel Qt's raster painting has no format to draw in.
    if (screen->depth() < 15) {
        Fail("cannot open a window", "the screen has " + std::to_string(screen->depth()) +
                                         " bits per pixel, and Skeinwell needs at least 15");
    }
}

void StartUpFinished() {
    Started = true;
    Holding = false;
}

void Fail(const char* what, const std::string& why) {
    // One line, however many threads fail at once.
    static std::atomic_flag failing;
    if (failing.test_and_set()) {
        for (;;) {
            pause();
        }
    }
    RestoreStderr();
    std::string line = std::string("skeinwell: ") + what + ": " + why;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    line += '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

} // namespace skeinwell
