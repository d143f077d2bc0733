// SPDX-License-Identifier: MIT
// The main window: its layout, Timer1, and the two handlers that drive the animation.
#pragma once

#include "ui_Unit1.h"

#include <QTimer>
#include <QWidget>

// The main window: the drawing area above, the logo and the text about the effect below, and
// the timer that drives the frames. Its layout comes from Unit1.ui; it keeps its fixed size
// through a TFixedSizeWindow.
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
};
