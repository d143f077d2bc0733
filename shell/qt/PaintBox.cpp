// SPDX-License-Identifier: MIT
// The drawing area: each frame kept in a 32-bit image at device pixels, and only what changed
// painted again, pixel for pixel.
#include "shell/qt/PaintBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>

#include <cmath>

// Format_RGB32 keeps each pixel as the word 0xffRRGGBB, which is the bytes blue, green, red, 255
// only on a little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

namespace {

// The area's pixels that show the device pixels of `rect`: all of them, rounded outward.
QRect ToLogical(const skeinwell::TRect& rect, qreal ratio) {
    const int left = static_cast<int>(std::floor(rect.X / ratio));
    const int top = static_cast<int>(std::floor(rect.Y / ratio));
    const int right = static_cast<int>(std::ceil((rect.X + rect.Width) / ratio));
    const int bottom = static_cast<int>(std::ceil((rect.Y + rect.Height) / ratio));
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

} // namespace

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
        CopyHoldsLastFrame = false;
        // At most one run of tiles in each row of tiles is every other tile of it.
        const auto columns = (deviceSize.width() + skeinwell::TileWidth - 1) / skeinwell::TileWidth;
        const auto rows = (deviceSize.height() + skeinwell::TileHeight - 1) / skeinwell::TileHeight;
        ChangedRects.reserve(static_cast<std::size_t>((columns + 1) / 2 * rows));
    }
}

skeinwell::TBgrx32Copy TPaintBox::FrameCopy() {
    if (Copy.isNull()) {
        return {};
    }
    // bits() would copy an image that something else shares (a test holding a frame), and the
    // copy has the same pixels, so what the last frame wrote is still there.
    return {Copy.bits(), Copy.width(), Copy.height(), Copy.bytesPerLine(), CopyHoldsLastFrame};
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    const QSize size(frame.Width(), frame.Height());
    // A frame of another size than the image was not drawn into it: copy it whole.
    const bool drawnInto = Copy.size() == size;
    Reserve(size);
    if (!drawnInto) {
        skeinwell::CopyToBgrx32(frame.Pixels(), Copy.bits(), Copy.bytesPerLine());
    }
    CopyHoldsLastFrame = true;
    if (!HasFrame) {
        // From now on the frame covers the whole area: nothing beneath needs painting.
        HasFrame = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
        Changed = QRegion(rect());
        update();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    ChangedRects.clear();
    if (drawnInto) {
        frame.TileMap().ForEachChangedRect([&](const skeinwell::TRect& changed) {
            ChangedRects.push_back(ToLogical(changed, ratio));
        });
    } else {
        ChangedRects.push_back(rect());
    }
    if (ratio == 1.0) {
        // The runs come in rows of tiles, top to bottom, each row's left to right, none touching
        // the next: the banded order a region is made of.
        Changed.setRects(ChangedRects.data(), static_cast<int>(ChangedRects.size()));
    } else {
        // Rounded outward, rows of tiles may overlap.
        Changed = QRegion();
        for (const QRect& changed : ChangedRects) {
            Changed += changed;
        }
    }
    if (!Changed.isEmpty()) {
        update(Changed);
    }
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (!HasFrame) {
        return;
    }
    QPainter painter(this);
    const qreal ratio = Copy.devicePixelRatio();
    for (const QRect& area : event->region()) {
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                            area.height() * ratio);
        painter.drawImage(QRectF(area), Copy, source);
    }
}
