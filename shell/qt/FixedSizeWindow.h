// SPDX-License-Identifier: MIT
// A top-level window of fixed size: told so to the window system, kept inside its screen, and
// declining any other size it is offered.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace skeinwell {

// Where a window of this frame goes so that it lies wholly inside the area: where the frame
// already is if it fits, else moved just as far as needed, and at the area's top-left where it
// is larger than the area.
QPoint PlaceInside(const QRect& frame, const QRect& area);

// Installed on a top-level widget whose minimum and maximum sizes are its one size, once its
// flags and place are set; a child of the widget. Moves the window inside the available area of
// its screen, now and once the window manager has framed it. On X11 it says again, in the window
// system's own terms, that the size is fixed, and takes back the window's size when the window
// manager maximises it or fills the screen with it anyway. On Wayland the compositor has the
// last word: a maximised or full-screen window takes the size it is given, with its content at
// the top-left, and any other size offered is declined.
class TFixedSizeWindow : public QObject {
    Q_OBJECT

  public:
    explicit TFixedSizeWindow(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Moves the window, its frame included, inside the available area of its screen.
    void KeepOnScreen();
    // Says again, in the window system's own terms, that the window's size is fixed.
    void HoldSize();

    QWidget& Window;
    // Whether the window has been placed again since the window manager framed it.
    bool FramePlaced = false;
};

} // namespace skeinwell
