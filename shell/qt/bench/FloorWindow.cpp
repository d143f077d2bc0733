// SPDX-License-Identifier: MIT
// The floor for Skeinwell's CPU use: a bare window of the same size that does nothing but
// repaint an unchanging 601 x 305 image, 20 times a second. Whatever Skeinwell costs beyond
// this is its own.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class TFloor : public QWidget {
  public:
    TFloor() : Image(601, 305, QImage::Format_RGB32) {
        Image.fill(Qt::darkGreen);
        setWindowTitle("Skeinwell floor");
        setFixedSize(602, 422);
        Timer.setTimerType(Qt::PreciseTimer);
        connect(&Timer, &QTimer::timeout, this, [this] { update(0, 0, 601, 305); });
        Timer.start(50);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), Image);
    }

  private:
    QImage Image;
    QTimer Timer;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TFloor floor;
    floor.show();
    return QApplication::exec();
}
