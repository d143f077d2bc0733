// SPDX-License-Identifier: MIT
// The picture on the window: its background masked out, its size taken, and its painting.
#include "shell/qt/Image.h"

#include <QBitmap>
#include <QPainter>

// Each setter stores its value and rebuilds Masked from the untouched Picture, so turning
// transparency off brings the background back; painting only draws the result.
TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
    Picture = picture;
    ApplyPicture();
}

void TImage::setAutoSize(bool on) {
    AutoSize = on;
    ApplyPicture();
}

void TImage::setTransparent(bool on) {
    Transparent = on;
    ApplyPicture();
}

void TImage::ApplyPicture() {
    Masked = Picture;
    if (Transparent && !Picture.isNull()) {
        const QImage image = Picture.toImage();
        // A null picture has height 0, which would make this row -1, hence the check above.
        const QColor key = image.pixelColor(0, image.height() - 1);
        Masked.setMask(Picture.createMaskFromColor(key, Qt::MaskInColor));
    }
    if (AutoSize && !Picture.isNull()) {
        // The size is in logical pixels: a picture 200 pixels wide at ratio 2 makes the widget 100
        // wide, as drawPixmap paints it.
        resize(Picture.deviceIndependentSize().toSize());
    }
    update();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), Masked);
}
