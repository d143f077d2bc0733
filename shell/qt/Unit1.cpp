// SPDX-License-Identifier: MIT
// The main window: its layout completed, Timer1 started, and the animation set up and driven.
#include "shell/qt/Unit1.h"

#include "animation/Fade.h"
#include "animation/SeededAnimation.h"
#include "shell/common/Form1Layout.h"
#include "shell/qt/FixedSizeWindow.h"

#include <QFont>
#include <QTextDocument>

namespace {

// The classic dialog face, 11 pixels high. Where it is missing, Liberation Sans has the closest
// metrics; then any sans-serif face.
QFont FormFont() {
    QFont font;
    font.setFamilies({FORM1_FONT_FACE, "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(FORM1_FONT_PIXELS);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace

// The window's resources live in a static library; this makes sure they are linked in.
// Q_INIT_RESOURCE declares the initialiser rcc made at global scope, so it is called from a
// function that stands outside any namespace.
static void InitUnit1Resources() {
    Q_INIT_RESOURCE(Unit1);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    InitUnit1Resources();
    setupUi(this);
    // What the layout file cannot say: a fixed window with minimise and close but no maximise
    // button, the desktop's face colour, the font in pixels, and the window's place.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setBackgroundRole(QPalette::Button);
    setFont(FormFont());
    // The form stores the place too, but uic applies only a top-level form's size.
    move(FORM1_LEFT, FORM1_TOP);
    // From here on the window keeps that size, and stays inside its screen.
    new skeinwell::TFixedSizeWindow(*this);
    // The memo's text sits close to its border, as in a classic edit control.
    Memo1->document()->setDocumentMargin(1);
    // The logo, see-through where its background is, is the window's icon as well.
    setWindowIcon(QIcon(Image1->Shown()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(skeinwell::FramePeriodMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    FormCreate();
}

void TForm1::FormCreate() {
    const QSize size = PaintBox1->DeviceSize();
    PaintBox1->Reserve(size);
    skeinwell::InitAnimation(size.width(), size.height());
}

void TForm1::Timer1Timer() {
    skeinwell::StepFrame(*PaintBox1);
}
