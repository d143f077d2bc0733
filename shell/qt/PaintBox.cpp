// SPDX-License-Identifier: MIT
// The drawing area: each frame kept in a 32-bit image at device pixels, and only what changed
// painted again, pixel for pixel.
#include "shell/qt/PaintBox.h"

#include "animation/CacheLineMemory.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <cstddef>
#include <new>

// Format_RGB32 keeps each pixel as the word 0xffRRGGBB, which is the bytes blue, green, red, 255
// only on a little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

namespace {

constexpr std::align_val_t RowAlignment{skeinwell::CacheLineBytes};

// A 32-bit image whose rows start on cache lines of their own, as the frame's surface's do; the
// memory goes with the last image that shares it. Null where there is no memory for it.
QImage CacheLineImage(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    const std::ptrdiff_t stride = skeinwell::Bgrx32Stride(size.width());
    auto* bits = static_cast<uchar*>(
        ::operator new[](static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height()),
                         RowAlignment, std::nothrow));
    if (bits == nullptr) {
        return {};
    }
    return {bits,
            size.width(),
            size.height(),
            static_cast<qsizetype>(stride),
            QImage::Format_RGB32,
            [](void* memory) { ::operator delete[](memory, RowAlignment); },
            bits};
}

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
        Copy = CacheLineImage(deviceSize);
        Copy.setDevicePixelRatio(devicePixelRatioF());
        Copy.fill(Qt::black);
        CopyState.Forget();
        // At most one changed area for every other tile of each row of tiles.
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
    return CopyState.Lend(Copy.bits(), Copy.width(), Copy.height(), Copy.bytesPerLine());
}

void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    Reserve(QSize(frame.Width(), frame.Height()));
    // A frame not drawn into the image is copied in whole.
    const bool kept = CopyState.KeptBy(frame);
    if (!kept) {
        skeinwell::CopyToBgrx32(frame.Pixels(), Copy.bits(), Copy.bytesPerLine());
    }
    ChangedRects.clear();
    if (!HasFrame || !kept) {
        // From now on the frame covers the whole area: nothing beneath needs painting.
        HasFrame = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
        ChangedRects.push_back(rect());
        update();
        return;
    }
    // Rounded outward at fractional scales, areas may overlap; the widget joins them.
    const qreal ratio = devicePixelRatioF();
    frame.TileMap().ForEachChangedArea(1, [&](const skeinwell::TRect& changed) {
        ChangedRects.push_back(ToLogical(changed, ratio));
        update(ChangedRects.back());
    });
}

QRegion TPaintBox::LastUpdate() const {
    QRegion region;
    for (const QRect& changed : ChangedRects) {
        region += changed;
    }
    return region;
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
