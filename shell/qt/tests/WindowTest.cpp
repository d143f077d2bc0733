// SPDX-License-Identifier: MIT
// The main window, headless: its layout read back from the real window, the memo's text and
// how it fits, the logo's transparency, and frames on the drawing area.

#include "animation/Lines.h"
#include "shell/common/Form1Layout.h"
#include "shell/qt/FixedSizeWindow.h"
#include "shell/qt/Unit1.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <set>

namespace {

// The memo's lines as every program's tests expect them, one a line, written apart from the
// layout the programs are built from.
QStringList ExpectedMemoLines() {
    QFile file(QStringLiteral(SKEINWELL_EXPECTED_MEMO_LINES));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << SKEINWELL_EXPECTED_MEMO_LINES;
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.value(lines.size() - 1).isEmpty()) {
        lines.removeLast(); // the newline that ends the last line
    }
    return lines;
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        Form.show();
        QApplication::processEvents();
    }

    // The window as it is drawn, at device pixels.
    QImage Shot() { return Form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TForm1 Form;
};

// A window whose frames come only when the test runs them: on a busy machine Timer1 could
// otherwise tick between the test's own steps.
class DrivenWindow : public Window {
  protected:
    void SetUp() override {
        Form.Timer1->stop();
        Window::SetUp();
    }
};

TEST_F(Window, HasTheLayoutsObjectsInStackingOrder) {
    EXPECT_EQ(Form.objectName(), "Form1");
    QStringList children;
    for (QObject* child : Form.children()) {
        if (child->isWidgetType() || child == Form.Timer1) {
            children << child->objectName();
        }
    }
    EXPECT_EQ(children, (QStringList{"PaintBox1", "Image1", "Memo1", "Timer1"}));
    EXPECT_EQ(Form.findChild<TPaintBox*>("PaintBox1"), Form.PaintBox1);
    EXPECT_EQ(Form.findChild<TImage*>("Image1"), Form.Image1);
    EXPECT_EQ(Form.findChild<QPlainTextEdit*>("Memo1"), Form.Memo1);
    EXPECT_EQ(Form.findChild<QTimer*>("Timer1"), Form.Timer1);
}

TEST_F(Window, FollowsTheLayoutTable) {
    EXPECT_EQ(Form.windowTitle(), "Skeinwell");
    EXPECT_EQ(Form.size(), QSize(602, 422));
    EXPECT_EQ(Form.minimumSize(), QSize(602, 422));
    EXPECT_EQ(Form.maximumSize(), QSize(602, 422));
    // At 139, 130 where the window fits on the screen (offscreen's is 800 x 600 pixels, so at
    // scale 2 it does not).
    const QRect area = Form.screen()->availableGeometry();
    const QRect designed(QPoint(139, 130), Form.frameGeometry().size());
    EXPECT_EQ(Form.pos(), area.contains(designed) ? QPoint(139, 130) : area.topLeft());

    const Qt::WindowFlags flags = Form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(Form.backgroundRole(), QPalette::Button);
    EXPECT_TRUE(Form.autoFillBackground());
    EXPECT_EQ(Form.font().families().value(0), "MS Sans Serif");
    EXPECT_EQ(Form.font().pixelSize(), 11);
    EXPECT_FALSE(Form.font().bold() || Form.font().italic() || Form.font().underline() ||
                 Form.font().strikeOut());
    EXPECT_EQ(QFontInfo(Form.font()).pixelSize(), 11);

    EXPECT_EQ(Form.PaintBox1->geometry(), QRect(0, 0, 601, 305));
    EXPECT_EQ(Form.Image1->geometry(), QRect(0, 304, 112, 117));
    EXPECT_EQ(Form.Memo1->geometry(), QRect(120, 312, 481, 105));
    EXPECT_TRUE(Form.Image1->autoSize());
    EXPECT_TRUE(Form.Image1->transparent());
}

TEST_F(Window, MemoHoldsTheSevenLinesAndShowsThemAll) {
    QPlainTextEdit& memo = *Form.Memo1;
    EXPECT_EQ(memo.toPlainText().split('\n'), ExpectedMemoLines());
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.font(), Form.font());
    EXPECT_EQ(Form.focusWidget() ? Form.focusWidget() : Form.nextInFocusChain(), &memo)
        << "the memo is first in tab order";

    // Every line laid out within the viewport, the last one's bottom included.
    const QRectF viewport = memo.viewport()->rect();
    int shown = 0;
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid();
         block = block.next(), ++shown) {
        const QRectF box = memo.document()->documentLayout()->blockBoundingRect(block);
        EXPECT_LE(box.bottom(), viewport.height()) << "line " << shown + 1 << " is cut off";
        EXPECT_LE(box.right(), viewport.width()) << "line " << shown + 1;
    }
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0) << "the text needs scrolling";
}

TEST_F(Window, LogoIsOpaqueTwentyFourBitAndTransparentWhereItsBackgroundIs) {
    const QImage logo = Form.Image1->picture().toImage();
    ASSERT_EQ(logo.size(), QSize(112, 117));
    EXPECT_FALSE(logo.hasAlphaChannel());
    const QRgb key = logo.pixel(0, 116);
    const QRgb face = Form.palette().color(QPalette::Button).rgb();
    const QPoint centre(56, 58);
    ASSERT_NE(logo.pixel(centre), key);

    const QImage shot = Shot();
    const qreal ratio = Form.devicePixelRatioF();
    const auto at = [&](QPoint p) {
        return shot.pixel((Form.Image1->pos() + p) * ratio) & 0xffffff;
    };
    EXPECT_EQ(at(QPoint(0, 116)), face & 0xffffff) << "the face shows through the background";
    EXPECT_EQ(at(QPoint(111, 116)), face & 0xffffff);
    EXPECT_EQ(at(centre), logo.pixel(centre) & 0xffffff) << "the emblem itself is painted";
    EXPECT_FALSE(Form.windowIcon().isNull());
}

TEST_F(DrivenWindow, DrawingAreaShowsFaceUntilTheFirstFrameThenLinesOnBlack) {
    const QRgb face = Form.palette().color(QPalette::Button).rgb() & 0xffffff;
    const qreal ratio = Form.devicePixelRatioF();
    QImage shot = Shot();
    EXPECT_EQ(shot.pixel(QPoint(300, 150) * ratio) & 0xffffff, face);

    Form.Timer1Timer();
    QApplication::processEvents();
    shot = Shot();
    std::set<QRgb> colours;
    // The logo covers the drawing area's last row.
    for (int y = 0; y < qRound(IMAGE1_TOP * ratio); ++y) {
        for (int x = 0; x < qRound(601 * ratio); ++x) {
            colours.insert(shot.pixel(x, y) & 0xffffff);
        }
    }
    // The first frame: black, and each of the window program's lines at full colour.
    std::set<QRgb> expected{0x000000};
    for (std::size_t k = 0; k < skeinwell::DesignLineCount; ++k) {
        const skeinwell::TLine& line = skeinwell::Lines[k];
        expected.insert(qRgb(skeinwell::RedOf(line.Color), skeinwell::GreenOf(line.Color),
                             skeinwell::BlueOf(line.Color)) &
                        0xffffff);
    }
    EXPECT_EQ(colours, expected);
}

// The surface has the drawing area's size in device pixels, and what the area shows is that
// surface, pixel for pixel.
TEST_F(DrivenWindow, FramesAreShownPixelForPixelAtTheDevicePixelRatio) {
    const qreal ratio = Form.devicePixelRatioF();
    for (int frame = 0; frame < 5; ++frame) {
        Form.Timer1Timer();
    }
    QApplication::processEvents();
    const QImage& last = Form.PaintBox1->LastFrame();
    ASSERT_EQ(last.size(), QSize(qCeil(601 * ratio), qCeil(305 * ratio)));
    const QImage shown = Form.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), last.size());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ASSERT_EQ(shown.pixel(x, y), last.pixel(x, y)) << x << ", " << y;
        }
    }
}

// Each frame asks only for the rectangles it changed to be repainted: every pixel that differs
// from the frame before lies inside them, and what reaches the window's backing store, frame
// after frame, is the frame itself.
TEST_F(DrivenWindow, RepaintsWhatEachFrameChangedAndTheScreenKeepsUp) {
    const qreal ratio = Form.devicePixelRatioF();
    const QPoint area = Form.PaintBox1->mapTo(&Form, QPoint(0, 0)) * ratio;
    Form.Timer1Timer();
    QApplication::processEvents();
    const QRegion whole(Form.PaintBox1->rect());
    EXPECT_EQ(Form.PaintBox1->LastUpdate(), whole) << "the first frame covers the face";
    bool someFrameSmaller = false;
    for (int frame = 2; frame <= 40; ++frame) {
        const QImage before = Form.PaintBox1->LastFrame().copy();
        Form.Timer1Timer();
        QApplication::processEvents();
        const QImage& after = Form.PaintBox1->LastFrame();
        const QRegion& update = Form.PaintBox1->LastUpdate();
        someFrameSmaller = someFrameSmaller || update != whole;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    const QPoint shown(qFloor(x / ratio), qFloor(y / ratio));
                    ASSERT_TRUE(update.contains(shown))
                        << "frame " << frame << ": " << x << ", " << y << " changed unasked";
                }
            }
        }
    }
    EXPECT_TRUE(someFrameSmaller) << "every frame repainted the whole area";

    // The offscreen platform grabs the window at device pixels only at scale 1. The drawing
    // area's last row is under the logo.
    if (ratio != 1.0) {
        return;
    }
    const QImage& last = Form.PaintBox1->LastFrame();
    const QImage screen =
        Form.screen()->grabWindow(Form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(screen.height(), area.y() + IMAGE1_TOP);
    for (int y = 0; y < IMAGE1_TOP; ++y) {
        for (int x = 0; x < last.width(); ++x) {
            ASSERT_EQ(screen.pixel(area.x() + x, area.y() + y), last.pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST(PlaceInside, MovesTheWindowJustEnoughToLieInsideTheArea) {
    const struct {
        QRect Frame;
        QRect Area;
        QPoint Expected;
    } cases[] = {
        {{139, 130, 606, 450}, {0, 0, 1024, 768}, {139, 130}},    // fits
        {{139, 130, 606, 450}, {0, 0, 700, 768}, {94, 130}},      // off the right edge
        {{139, 130, 606, 450}, {0, 0, 1024, 500}, {139, 50}},     // off the bottom
        {{139, 130, 606, 450}, {0, 0, 320, 240}, {0, 0}},         // larger than the screen
        {{139, 130, 606, 450}, {0, 0, 320, 768}, {0, 130}},       // wider than the screen
        {{139, 130, 606, 450}, {200, 20, 800, 748}, {200, 130}},  // a panel on the left
        {{139, 130, 606, 450}, {1024, 0, 800, 600}, {1024, 130}}, // a second screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skeinwell::PlaceInside(c.Frame, c.Area), c.Expected)
            << "frame " << c.Frame.x() << "," << c.Frame.y() << " area " << c.Area.x() << ","
            << c.Area.y() << " " << c.Area.width() << "x" << c.Area.height();
    }
}

} // namespace

int main(int argc, char** argv) {
    // Headless unless told otherwise, listing the tests included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
