// The "World Boundaries" window as the user drives it: real mouse events on the window, the
// texts it shows, the outline it draws on the map, the clipboard and the debug box.
//
// Set BRINDLE_MAP_SCREENSHOT to a file name to keep a picture of the window after a drag.

#include "map/mapart.h"
#include "map/mapwindow.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <memory>

using brindle::MapWindow;

namespace {

const QString Hint = QStringLiteral("Drag a square on the map to form world boundaries.");
const QString Calculating = QStringLiteral("Calculating boundaries...");
const QString Invalid = QStringLiteral("Sorry, specified boundaries were invalid.");

// Rows of the map that no label covers: the coordinates label starts at y 528.
constexpr int kClearMapRows = 528;

std::unique_ptr<MapWindow> ShownWindow() {
    auto window = std::make_unique<MapWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

QImage Grab(MapWindow& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the platform really shows, partial repaints included (grab() paints afresh).
QImage OnScreen(MapWindow& window) {
    QCoreApplication::processEvents();
    return window.windowHandle()
        ->screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage BareMap() {
    return brindle::WorldMapPicture(560).toImage().convertToFormat(QImage::Format_RGB32);
}

bool OnOutline(const QRect& box, int x, int y) {
    if (!box.contains(x, y))
        return false;
    return x == box.left() || x == box.right() || y == box.top() || y == box.bottom();
}

// Empty when the map part of `shot` is the bare map with exactly the one-pixel black outline of
// `box` (inclusive corners; a null box for none); otherwise the first wrong pixel.
QString CheckOutline(const QImage& shot, const QRect& box) {
    const QImage bare = BareMap();
    for (int y = 0; y < kClearMapRows; ++y)
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb want = OnOutline(box, x, y) ? qRgb(0, 0, 0) : bare.pixel(x, y);
            const QRgb got = shot.pixel(x, y);
            if (qRed(got) != qRed(want) || qGreen(got) != qGreen(want) || qBlue(got) != qBlue(want))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4 (%5)")
                    .arg(x)
                    .arg(y)
                    .arg(got & 0xffffff, 6, 16, QChar('0'))
                    .arg(want & 0xffffff, 6, 16, QChar('0'))
                    .arg(OnOutline(box, x, y) ? "outline" : "map");
        }
    return {};
}

void SendMoveWithoutButtons(QWidget& widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

} // namespace

class TestMapWindow : public QObject {
    Q_OBJECT

  private:
    void expectBoxes(MapWindow& w, const QStringList& values) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.valueBox(i)->text(), values[i]);
    }

  private slots:
    void dragFillsTheTextsAndDrawsTheOutline() {
        auto w = ShownWindow();
        QVERIFY(w);
        QCOMPARE(w->statusText(), Hint);
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 0.0 0.0 0.0 0.0"));
        // The bare map with no outline, so the outline checks below have something to differ
        // from.
        QCOMPARE(CheckOutline(Grab(*w), QRect()), QString());

        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(200, 180));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QCOMPARE(w->statusText(), Calculating);
        QCOMPARE(w->editor().EndX, 300);
        QCOMPARE(w->editor().EndY, 250);

        const QImage during = Grab(*w);
        const QRgb black = qRgb(0, 0, 0);
        for (const QPoint p : {QPoint(100, 100), QPoint(300, 250), QPoint(200, 100),
                               QPoint(100, 250), QPoint(300, 100), QPoint(300, 175)})
            QVERIFY2(during.pixel(p) == black,
                     qPrintable(QStringLiteral("(%1, %2) not black").arg(p.x()).arg(p.y())));
        QCOMPARE(during.pixel(150, 150), BareMap().pixel(150, 150));
        QCOMPARE(CheckOutline(during, QRect(QPoint(100, 100), QPoint(300, 250))), QString());

        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(300, 250));
        QCOMPARE(w->worldBoundsText(),
                 QStringLiteral("WorldBounds = -260.7143 -1653.571 1253.571 208.9286"));
        expectBoxes(*w, {"-260.7143", "-1653.571", "1253.571", "208.9286"});
        QCOMPARE(w->statusText(), Hint);
        QCOMPARE(CheckOutline(Grab(*w), QRect(QPoint(100, 100), QPoint(300, 250))), QString());

        const QByteArray shotPath = qgetenv("BRINDLE_MAP_SCREENSHOT");
        if (!shotPath.isEmpty())
            QVERIFY(w->grab().save(QString::fromLocal8Bit(shotPath)));
    }

    // Thin rectangles are still a drawn box: every pixel from start to end inclusive.
    void thinAndSinglePixelRectanglesAreDrawn_data() {
        QTest::addColumn<QPoint>("end");
        QTest::newRow("single pixel") << QPoint(100, 100);
        QTest::newRow("one row") << QPoint(300, 100);
        QTest::newRow("one column") << QPoint(100, 250);
        QTest::newRow("two by two") << QPoint(101, 101);
    }
    void thinAndSinglePixelRectanglesAreDrawn() {
        QFETCH(QPoint, end);
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), end);
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, end);
        QVERIFY(w->editor().BoundsValid);
        QCOMPARE(CheckOutline(Grab(*w), QRect(QPoint(100, 100), end)), QString());
    }

    void dragWestDrawsNothingAndReleaseSaysInvalid() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QTest::mouseMove(w.get(), QPoint(99, 250));
        QCOMPARE(CheckOutline(Grab(*w), QRect()), QString());
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(99, 250));
        QCOMPARE(w->worldBoundsText(), QString());
        QCOMPARE(w->statusText(), Invalid);
        expectBoxes(*w, {"0.0", "0.0", "0.0", "0.0"});
    }

    // Only the outline's strips are repainted on a move; what the platform shows must still
    // lose the old outline when the rectangle shrinks or moves away.
    void screenLosesTheOldOutline() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect(QPoint(100, 100), QPoint(300, 250))), QString());
        QTest::mouseMove(w.get(), QPoint(200, 200));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect(QPoint(100, 100), QPoint(200, 200))), QString());
        QTest::mouseMove(w.get(), QPoint(50, 50));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect()), QString());
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(50, 50));

        w->ArrangeTests("1000 -1000 500 -500");
        QCOMPARE(CheckOutline(OnScreen(*w), QRect(QPoint(194, 208), QPoint(481, 352))), QString());
    }

    void leftAndRightTogetherEndTheDrag() {
        auto w = ShownWindow();
        QVERIFY(w);
        const QString before = w->coordinatesText();
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(200, 200));
        // A right press while the left is held is not a right click.
        QTest::mousePress(w.get(), Qt::RightButton, {}, QPoint(200, 200));
        QCOMPARE(w->coordinatesText(), before);
        QTest::mouseMove(w.get(), QPoint(250, 250));
        QVERIFY(!w->editor().Rectangle_Enabled);
        QTest::mouseRelease(w.get(), Qt::RightButton, {}, QPoint(250, 250));
        QTest::mouseMove(w.get(), QPoint(260, 270)); // left alone again
        QCOMPARE(w->editor().EndX, 200);
        QCOMPARE(w->editor().EndY, 200);
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(260, 270));
        QCOMPARE(CheckOutline(Grab(*w), QRect(QPoint(100, 100), QPoint(200, 200))), QString());
    }

    void copyPutsTheLineOnTheClipboard() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(300, 250));
        QGuiApplication::clipboard()->setText("something else");
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("WorldBounds = -260.7143 -1653.571 1253.571 208.9286"));
    }

    void rightClickShowsTheCoordinates() {
        auto w = ShownWindow();
        QVERIFY(w);
        QCOMPARE(w->coordinatesText(),
                 QStringLiteral("Right click anywhere on map to get coordinates"));
        QTest::mouseClick(w.get(), Qt::RightButton, {}, QPoint(200, 150));
        QCOMPARE(w->coordinatesText(), QStringLiteral("X: -978.0357  Y: 926.25"));
        // Its release with no rectangle drawn before reports the invalid outcome.
        QCOMPARE(w->statusText(), Invalid);
        QCOMPARE(w->worldBoundsText(), QString());
    }

    void arrangeTestsPlacesTheBox() {
        auto w = ShownWindow();
        QVERIFY(w);
        w->ArrangeTests("1000 -1000 500 -500");
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 1000 -1000 500 -500"));
        expectBoxes(*w, {"1000", "-1000", "500", "-500"});
        QCOMPARE(w->statusText(), Hint);
        QCOMPARE(CheckOutline(Grab(*w), QRect(QPoint(194, 208), QPoint(481, 352))), QString());
    }

    void arrangeTestsWithABadValueLogsOneLineAndKeepsTheState() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(300, 250));

        for (const char* bad : {"1000 -1000 500", "1000 -1000 500 south", "",
                                "1e300 -1e300 1e300 -1e300", "99999999999 -1000 500 -500"}) {
            const QString log = w->debugText();
            const QString line = w->worldBoundsText();
            const QString status = w->statusText();
            const QImage map = Grab(*w).copy(0, 0, 560, kClearMapRows);
            w->ArrangeTests(bad);

            const QString now = w->debugText();
            QVERIFY2(now.startsWith(log), bad);
            const QString added = now.mid(log.size());
            QVERIFY2(added.size() > 1 && added.endsWith('\n') && added.count('\n') == 1,
                     qPrintable(QStringLiteral("'%1' added '%2'").arg(bad, added)));
            QCOMPARE(w->worldBoundsText(), line);
            QCOMPARE(w->statusText(), status);
            expectBoxes(*w, {"-260.7143", "-1653.571", "1253.571", "208.9286"});
            QCOMPARE(w->editor().StartX, 100);
            QCOMPARE(w->editor().EndY, 250);
            QVERIFY2(Grab(*w).copy(0, 0, 560, kClearMapRows) == map, bad);
        }
    }

    void mouseWorldLabelFollowsTheMouse() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mouseMove(w.get(), QPoint(200, 150));
        QVERIFY2(!w->mouseWorldText().isEmpty(), "QTest delivered no buttonless move");
        QString text = w->mouseWorldText();
        QVERIFY2(text.contains("-957.1429") && text.contains("905.3571"), qPrintable(text));
        QVERIFY2(text.indexOf("-957.1429") < text.indexOf("905.3571"), qPrintable(text));

        // QTest takes a null point for the widget's centre, so the corner goes as a plain event.
        SendMoveWithoutButtons(*w, QPoint(0, 0));
        text = w->mouseWorldText();
        QVERIFY2(text.contains("-2350") && text.contains("1950"), qPrintable(text));
        // The status line keeps its own text.
        QCOMPARE(w->statusText(), Hint);
    }
};

QTEST_MAIN(TestMapWindow)
#include "test_mapwindow.moc"
