#include "shell/PaintBox.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

QSize TPaintBox::DeviceSize() const {
    // Rounded up, so that at fractional scales the frame covers the whole area.
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::ceil(width() * ratio)),
            static_cast<int>(std::ceil(height() * ratio))};
}

void TPaintBox::Reserve(QSize deviceSize) {
    if (Frame.size() != deviceSize) {
        Frame = QImage(deviceSize, QImage::Format_RGB32);
        Frame.setDevicePixelRatio(devicePixelRatioF());
        Frame.fill(Qt::black);
    }
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    Reserve(QSize(frame.Width(), frame.Height()));
    // Blue, green, red bytes become 0xffRRGGBB words: the format QPainter draws fastest.
    const int width = frame.Width();
    for (int y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* from = frame.Row(y);
        auto* to = reinterpret_cast<QRgb*>(Frame.scanLine(y));
        for (int x = 0; x < width; ++x, from += skeinwell::BytesPerPixel) {
            to[x] = 0xff000000u | QRgb{from[2]} << 16 | QRgb{from[1]} << 8 | from[0];
        }
    }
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
        painter.drawImage(QPoint(0, 0), Frame);
    }
}
