// SPDX-License-Identifier: MIT
#pragma once

#include "ui_Unit1.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace skeinwell {

// Where a window of this frame goes so that it lies wholly inside the area: where the frame
// already is if it fits, else moved just as far as needed, and at the area's top-left where it
// is larger than the area.
QPoint PlaceInside(const QRect& frame, const QRect& area);

} // namespace skeinwell

// The main window: the drawing area above, the logo and the text about the effect below, and
// the timer that drives the frames. Its layout comes from Unit1.ui.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    // Loads the layout, starts Timer1 and then runs FormCreate. Throws what InitAnimation
    // throws.
    explicit TForm1(QWidget* parent = nullptr);

    QTimer* Timer1;

  public slots:
    // Sets the animation up at the drawing area's size, in device pixels.
    void FormCreate();
    // Runs one frame onto the drawing area.
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Moves the window, its frame included, inside the available area of its screen.
    void KeepOnScreen();
    // Says again, in the window system's own terms, that the window's size is fixed.
    void HoldSize();

    // Whether the window has been placed again since the window manager framed it.
    bool FramePlaced = false;
};
