// SPDX-License-Identifier: MIT
// The drawing area, TPaintBox: where the animation's frames are shown.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/FrameCopyState.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <vector>

// The drawing area. The frame keeps its 32-bit copy up to date in the area's own image as it
// draws, and the area repaints only the rectangles the frame changed, pixel for pixel. Until the
// first frame it paints nothing, so the window's face shows through.
class TPaintBox : public QWidget, public skeinwell::TFrameTarget {
    Q_OBJECT

  public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The area's size in device pixels: the size its frames should have.
    QSize DeviceSize() const;

    // Allocates the copy of the frame and room for its changed rectangles once, at the size
    // frames will have.
    void Reserve(QSize deviceSize);

    // The area's image, while it has the frame's size.
    skeinwell::TBgrx32Copy FrameCopy() override;

    // Brings the image up to date if the frame did not, and schedules a repaint of what the
    // frame changed.
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override;

    // The last frame presented (null before the first one).
    const QImage& LastFrame() const { return Copy; }

    // What the last frame asked to be repainted, in the area's own coordinates.
    QRegion LastUpdate() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage Copy;
    // Whether Copy holds the frame the last PresentFrame was given.
    skeinwell::TFrameCopyState CopyState;
    bool HasFrame = false;
    // The last frame's changed areas, rounded out to the area's own pixels.
    std::vector<QRect> ChangedRects;
};
