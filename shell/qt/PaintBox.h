// SPDX-License-Identifier: MIT
// The drawing area, TPaintBox: where the animation's frames are shown.
#pragma once

#include "animation/AnimationFrame.h"

#include <QImage>
#include <QWidget>

// The drawing area. Frames are presented to it; it keeps its own copy of the last one and shows
// that, pixel for pixel, whenever it is painted. Until the first frame it paints nothing, so the
// window's face shows through.
class TPaintBox : public QWidget, public skeinwell::TFrameTarget {
    Q_OBJECT

  public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The area's size in device pixels: the size its frames should have.
    QSize DeviceSize() const;

    // Allocates the copy of the frame once, at the size frames will have.
    void Reserve(QSize deviceSize);

    // Copies the frame into the widget's own 32-bit image and schedules a repaint.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override;

    // The last frame presented (null before the first one).
    const QImage& LastFrame() const { return Copy; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage Copy;
    bool HasFrame = false;
};
