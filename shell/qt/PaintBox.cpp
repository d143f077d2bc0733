// SPDX-License-Identifier: MIT
// The drawing area: each frame copied in at device pixels, and painted pixel for pixel.
#include "shell/qt/PaintBox.h"

#include <QPainter>
#include <QtEndian>

#include <cmath>

// Format_RGB32 keeps each pixel as the word 0xffRRGGBB, which is the bytes blue, green, red, 255
// only on a little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

QSize TPaintBox::DeviceSize() const {
    // Rounded up, so that at fractional scales the frame covers the whole area.
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::ceil(width() * ratio)),
            static_cast<int>(std::ceil(height() * ratio))};
}

void TPaintBox::Reserve(QSize deviceSize) {
    if (Copy.size() != deviceSize) {
        Copy = QImage(deviceSize, QImage::Format_RGB32);
        Copy.setDevicePixelRatio(devicePixelRatioF());
        Copy.fill(Qt::black);
    }
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    Reserve(QSize(frame.Width(), frame.Height()));
    skeinwell::CopyToBgrx32(frame.Pixels(), Copy.bits(), Copy.bytesPerLine());
    if (!HasFrame) {
        // From now on the frame covers the whole area: nothing beneath needs painting.
        HasFrame = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    update();
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
    if (HasFrame) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), Copy);
    }
}
