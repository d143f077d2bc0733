// SPDX-License-Identifier: MIT
// Whether the window can be shown: the scale factors before Qt starts, the screen's depth after.
#include "shell/qt/ScreenChecks.h"

#include "shell/common/Form1Layout.h"
#include "shell/qt/Failure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <string>

namespace skeinwell {

namespace {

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
        Fail(TFailure::Program,
             std::string(variable) + "=" + text.toStdString() + " is not a usable scale factor: " +
                 which + " must be a number from " + QString::number(MinScale).toStdString() +
                 " to " + QString::number(MaxScale).toStdString());
    }
}

} // namespace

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

void CheckScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        Fail(TFailure::Display, "the display has no screen");
    }
    // Below 15 bits a pixel Qt's raster painting has no format to draw in.
    if (screen->depth() < 15) {
        Fail(TFailure::Display, "the screen has " + std::to_string(screen->depth()) +
                                    " bits per pixel, and Skeinwell needs at least 15");
    }
}

} // namespace skeinwell
