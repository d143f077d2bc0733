// SPDX-License-Identifier: MIT
// The picture on the window, TImage: a pixmap shown as it is or with its background left out.
#pragma once

#include <QPixmap>
#include <QWidget>

// A picture on the window. When Transparent, pixels of the picture's bottom-left colour are left
// unpainted, so whatever lies beneath shows through; with AutoSize the widget takes the
// picture's size.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)

  public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture as given, without the transparency applied.
    QPixmap picture() const { return Picture; }
    void setPicture(const QPixmap& picture);
    bool autoSize() const { return AutoSize; }
    void setAutoSize(bool on);
    bool transparent() const { return Transparent; }
    void setTransparent(bool on);

    // The picture as it is painted: masked when Transparent.
    const QPixmap& Shown() const { return Masked; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Makes the shown picture from the picture and the settings.
    void ApplyPicture();

    QPixmap Picture;
    QPixmap Masked;
    bool AutoSize = false;
    bool Transparent = false;
};
