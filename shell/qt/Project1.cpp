// SPDX-License-Identifier: MIT
// Skeinwell's entry: the application object, its names, the main window and the message loop.

#include "shell/qt/ScreenChecks.h"
#include "shell/qt/StartUp.h"
#include "shell/qt/Unit1.h"
#include "shell/qt/WindowDestroyed.h"

#include <QApplication>
#include <QTimer>

#include <optional>

int main(int /*argc*/, char** /*argv*/) {
    // The program takes no arguments. Qt sees only the program's name, so none of its own
    // options (-platform, -style, ...) apply; its environment variables still do.
    char name[] = "skeinwell";
    char* arguments[] = {name, nullptr};
    int count = 1;

    // From here on a fatal problem ends the program with one line on stderr and status 1; an
    // exception that escapes (InitAnimation's, say) does too.
    skeinwell::GuardStartUp();
    std::optional<skeinwell::TQuietStderr> quiet(std::in_place);
    QApplication application(count, arguments);
    quiet.reset();
    skeinwell::CheckScreen();
    QApplication::setApplicationName("Skeinwell");
    QApplication::setApplicationDisplayName("Skeinwell");
    QApplication::setDesktopFileName("org.skeinwell.Skeinwell");

    TForm1 form;
    form.show();
    const skeinwell::TQuitWhenDestroyed destroyed(form);
    QTimer::singleShot(0, &skeinwell::StartUpFinished);
    return QApplication::exec();
}
