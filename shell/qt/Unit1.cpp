// SPDX-License-Identifier: MIT
#include "shell/qt/Unit1.h"

#include "animation/AnimationFrame.h"
#include "animation/Fade.h"
#include "shell/common/Form1Layout.h"
#include "shell/qt/X11Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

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

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// Whether Qt runs on one of its Wayland platforms ("wayland", "wayland-egl" and the like).
bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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
    // On Wayland the compositor has the last word, and Qt's own title bar offers to maximise
    // whatever the flags say. A maximised window must take exactly the size the compositor
    // gives it, and Qt never makes a window larger than its maximum size: so here it has none,
    // and while maximised or full-screen the form keeps its layout at the top-left with the
    // face colour around it. Any other size it is offered it declines (see resizeEvent).
    if (OnWayland()) {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setBackgroundRole(QPalette::Button);
    setFont(FormFont());
    // The form stores the place too, but uic applies only a top-level form's size.
    move(FORM1_LEFT, FORM1_TOP);
    KeepOnScreen();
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

QPoint skeinwell::PlaceInside(const QRect& frame, const QRect& area) {
    const auto along = [](int at, int size, int start, int room) {
        return std::max(start, std::min(at, start + room - size));
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

void TForm1::KeepOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        // At fractional scales Qt rounds places and sizes to device pixels, a pixel either way;
        // a pixel to spare keeps the frame inside.
        QRect area = screen->availableGeometry();
        if (!qFuzzyCompare(devicePixelRatioF(), std::round(devicePixelRatioF()))) {
            area.adjust(0, 0, -1, -1);
        }
        // The frame around the window's fixed size, whatever size the window manager has
        // given it so far.
        const QSize frame = frameGeometry().size() - size() + minimumSize();
        const QPoint place = skeinwell::PlaceInside(QRect(pos(), frame), area);
        if (place != pos()) {
            move(place);
            HoldSize();
        }
    }
}

void TForm1::HoldSize() {
    if (windowHandle() != nullptr) {
        skeinwell::HoldWindowSize(*windowHandle());
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists now and is not yet mapped; Qt writes its size hints once more
    // as it maps it.
    if (!event->spontaneous()) {
        HoldSize();
        QTimer::singleShot(0, this, &TForm1::HoldSize);
    }
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Some X11 window managers maximise or fill the screen with any window when asked, whatever
    // its hints say; this window takes back its own size. A Wayland compositor's word is final.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Enlarged) && !OnWayland()) {
        setWindowState(windowState() & ~Enlarged);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Without a maximum size on Wayland, Qt takes any size the compositor suggests, as while an
    // edge of the window is dragged. Outside the maximised and full-screen states a suggestion
    // is an upper bound only, and the window keeps its own size.
    if (OnWayland() && !(windowState() & Enlarged) && event->size() != minimumSize()) {
        resize(minimumSize());
    }
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Until the window manager has framed the window, its place was reckoned without the frame.
    if (!FramePlaced && frameGeometry().size() != size()) {
        FramePlaced = true;
        KeepOnScreen();
    }
}

void TForm1::FormCreate() {
    const QSize size = PaintBox1->DeviceSize();
    PaintBox1->Reserve(size);
    skeinwell::InitAnimation(size.width(), size.height());
}

void TForm1::Timer1Timer() {
    skeinwell::StepFrame(*PaintBox1);
}
