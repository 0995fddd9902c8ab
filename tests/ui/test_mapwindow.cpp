// The "World Boundaries" window as the user drives it: real mouse events on the window, the
// texts it shows, the outline it draws on the map, the clipboard and the debug box.
//
// Set BRINDLE_MAP_SCREENSHOT to a file name to keep a picture of the window after a drag.

#include "core/edit/serverdocument.h"
#include "core/fakegamelinkhost.h"
#include "fakes/fakegameos.h"
#include "ui/map/mapart.h"
#include "ui/map/mapwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <cstring>
#include <memory>

using brindle::MapWindow;
using brindle::ServerDocument;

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

QString Bytes(const ServerDocument& document) {
    return QString::fromStdString(document.ini().bytes());
}

// A left drag on the window from one pixel to another, released at the end.
void Drag(MapWindow& w, QPoint from, QPoint to) {
    QTest::mousePress(&w, Qt::LeftButton, {}, from);
    QTest::mouseMove(&w, (from + to) / 2);
    QTest::mouseMove(&w, to);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, to);
}

// The twelve corner values of the last box the game was sent: NW, SW, SE, NW, NE, SE.
std::vector<float> BoxSentToTheGame(const brindle::FakeGameOs& os) {
    std::vector<float> values;
    for (const auto& write : os.writes)
        if (write.address == brindle::GameMemory::BoundsSignalAddress) {
            const std::size_t end = static_cast<std::size_t>(&write - os.writes.data());
            values.clear();
            for (std::size_t i = end - 12; i < end; ++i) {
                float value = 0;
                std::memcpy(&value, os.writes[i].bytes.data(), sizeof value);
                values.push_back(value);
            }
        }
    return values;
}

std::vector<float> Corners(const brindle::WorldBox& b) {
    return {b.lowerX, b.upperY, b.lowerX, b.lowerY, b.upperX, b.lowerY,
            b.lowerX, b.upperY, b.upperX, b.upperY, b.upperX, b.lowerY};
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
    // A map window made without its controls (the program's start-up) makes them at their
    // first use, or when told, and ends as one made whole: the same controls, places, texts
    // and what is shown, whether it was shown before or not.
    void controlsMadeLaterEndTheSame_data() {
        QTest::addColumn<QString>("firstUse");
        QTest::addColumn<bool>("shownFirst");
        for (const char* use : {"told", "read", "log", "status"})
            for (bool shown : {true, false})
                QTest::addRow("%s, %s", use, shown ? "shown first" : "hidden") << use << shown;
    }
    void controlsMadeLaterEndTheSame() {
        QFETCH(QString, firstUse);
        QFETCH(bool, shownFirst);
        // What a window's controls are: name, kind, place, text and whether they show.
        const auto describe = [](const MapWindow& w) {
            QStringList all;
            for (const QWidget* child : w.findChildren<QWidget*>()) {
                QString text;
                if (const auto* label = qobject_cast<const QLabel*>(child))
                    text = label->text();
                else if (const auto* box = qobject_cast<const QLineEdit*>(child))
                    text = box->text();
                all << QString("%1 %2 %3,%4 %5x%6 %7 %8")
                           .arg(child->objectName(), child->metaObject()->className())
                           .arg(child->x())
                           .arg(child->y())
                           .arg(child->width())
                           .arg(child->height())
                           .arg(child->isVisibleTo(&w))
                           .arg(text);
            }
            all.sort();
            return all;
        };
        const auto use = [&firstUse](MapWindow& w) {
            if (firstUse == "told")
                w.buildControls();
            else if (firstUse == "read")
                w.ArrangeTests("1200 -1100 900 -950");
            else if (firstUse == "log")
                w.DEBG("Launching");
            else
                QCOMPARE(w.statusText(), Hint);
        };
        MapWindow whole;
        MapWindow later(nullptr, false);
        QVERIFY(!later.controlsBuilt());
        QVERIFY(later.findChildren<QLineEdit*>().isEmpty());
        for (MapWindow* w : {&whole, &later})
            if (shownFirst)
                w->show();
        QVERIFY(!later.controlsBuilt()); // showing makes none
        use(whole);
        use(later);
        // A read or a log line before the controls makes none: they show it when made.
        const bool kept = firstUse == "read" || firstUse == "log";
        QCOMPARE(later.controlsBuilt(), !kept);
        if (kept)
            later.buildControls();
        for (MapWindow* w : {&whole, &later})
            w->show();
        QCOMPARE(describe(later), describe(whole));
        QCOMPARE(later.debugText(), whole.debugText());
        QCOMPARE(later.layersMenu()->actions().size(), whole.layersMenu()->actions().size());
    }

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

    void arrangeTestsWithABadValueLogsOneLineAndKeepsTheBox() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.get(), QPoint(300, 250));
        QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(300, 250));

        for (const char* bad : {"1000 -1000 500", "1000 -1000 500 south",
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
            QCOMPARE(w->statusText(),
                     QStringLiteral("The INI's world bounds \"%1\" are invalid.").arg(bad));
            QVERIFY(status != w->statusText());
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
    // ---- The file's world bounds -------------------------------------------------------

    // What the mouse does to the file: only a drag that composes a line is an edit, each
    // drag one step named for what it did, holding the value as composed.
    void gesturesAndTheirSteps_data() {
        QTest::addColumn<QString>("gestures"); // d: the valid drag, s: a second drag,
                                               // w: a westward drag, c: a left click, r: a
                                               // right click
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("value");
        const QString first = "-260.7143 -1653.571 1253.571 208.9286";
        const QString second = "-2001.786 -2280.357 1880.357 1601.786";
        QTest::newRow("one drag") << "d" << 1 << first;
        QTest::newRow("two drags") << "ds" << 2 << second;
        QTest::newRow("click after a drag") << "dc" << 1 << first;
        QTest::newRow("right click after a drag") << "dr" << 1 << first;
        QTest::newRow("westward drag") << "w" << 0 << "1000 -1000 500 -500";
        QTest::newRow("click alone") << "c" << 0 << "1000 -1000 500 -500";
        QTest::newRow("westward after a drag") << "dw" << 1 << first;
    }

    void gesturesAndTheirSteps() {
        QFETCH(QString, gestures);
        QFETCH(int, steps);
        QFETCH(QString, value);
        auto w = ShownWindow();
        QVERIFY(w);
        ServerDocument document;
        const std::string original =
            "[general]\r\nWorldBounds = 1000 -1000 500 -500\r\n; the box\r\nMaxPlayers = 8";
        document.open("server.ini", original, {});
        w->setDocument(document);
        w->ArrangeTests("1000 -1000 500 -500");

        for (const QChar g : gestures) {
            if (g == 'd')
                Drag(*w, QPoint(100, 100), QPoint(300, 250));
            else if (g == 's')
                Drag(*w, QPoint(10, 10), QPoint(50, 50));
            else if (g == 'w') // from outside the box: inside would move it
                Drag(*w, QPoint(520, 400), QPoint(420, 450));
            else if (g == 'c')
                QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(50, 50));
            else if (g == 'r')
                QTest::mouseClick(w.get(), Qt::RightButton, {}, QPoint(50, 50));
        }

        QCOMPARE(QString::fromStdString(document.ini().general("worldbounds").value_or("")), value);
        // Only the value's bytes change: the key, the blanks, the comment and the line ends stay.
        QCOMPARE(Bytes(document),
                 "[general]\r\nWorldBounds = " + value + "\r\n; the box\r\nMaxPlayers = 8");
        int undone = 0;
        while (document.canUndo()) {
            QCOMPARE(QString::fromStdString(document.undoName()),
                     QStringLiteral("World boundaries"));
            QVERIFY(document.undo());
            ++undone;
        }
        QCOMPARE(undone, steps);
        QCOMPARE(Bytes(document), QString::fromStdString(original));
    }

    // Undo and redo move the box, its texts and the composed line with the file's value.
    void undoAndRedoMoveTheBox() {
        auto w = ShownWindow();
        QVERIFY(w);
        ServerDocument document;
        document.open("server.ini", "WorldBounds = 1000 -1000 500 -500\n", {});
        w->setDocument(document);
        w->ArrangeTests("1000 -1000 500 -500");
        const QRect arranged(QPoint(194, 208), QPoint(481, 352));
        Drag(*w, QPoint(100, 100), QPoint(300, 250));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect(QPoint(100, 100), QPoint(300, 250))), QString());

        QVERIFY(document.undo());
        QCOMPARE(CheckOutline(OnScreen(*w), arranged), QString());
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 1000 -1000 500 -500"));
        expectBoxes(*w, {"1000", "-1000", "500", "-500"});

        QVERIFY(document.redo());
        QCOMPARE(w->worldBoundsText(),
                 QStringLiteral("WorldBounds = -260.7143 -1653.571 1253.571 208.9286"));
        expectBoxes(*w, {"-260.7143", "-1653.571", "1253.571", "208.9286"});
        QCOMPARE(CheckOutline(OnScreen(*w), QRect(QPoint(100, 100), QPoint(300, 250))), QString());
        QVERIFY(w->editor().BoundsValid);
    }

    // With a game attached and "ShowMe Ingame" on, the game's box follows the file's world
    // bounds through a drag, its undo and its redo.
    void theGamesBoxFollowsUndoAndRedo() {
        auto w = ShownWindow();
        QVERIFY(w);
        brindle::FakeGameOs os;
        brindle::FakeGameLinkHost host;
        brindle::GameLink link(os, host, "program");
        os.addProcess(3120);
        os.addWindow(0x2A0B4, brindle::GameWindowTitle, 3120);
        link.FindGTATick();
        QVERIFY(link.processHandle() != 0);
        w->setGameLink(link);
        w->renderIngame()->setChecked(true); // as after a launch: no new one starts
        ServerDocument document;
        document.open("server.ini", "WorldBounds = 1000 -1000 500 -500\n", {});
        w->setDocument(document);
        w->ArrangeTests("1000 -1000 500 -500");
        const auto fromFile = Corners(brindle::WorldOf({194, 208, 481, 352}));
        QCOMPARE(BoxSentToTheGame(os), fromFile);

        Drag(*w, QPoint(100, 100), QPoint(300, 250));
        const auto dragged = Corners(brindle::WorldOf({100, 100, 300, 250}));
        QCOMPARE(BoxSentToTheGame(os), dragged);
        os.writes.clear();
        QVERIFY(document.undo());
        QCOMPARE(BoxSentToTheGame(os), fromFile);
        os.writes.clear();
        QVERIFY(document.redo());
        QCOMPARE(BoxSentToTheGame(os), dragged);
    }

    // A file without the key gains it from a drag; undo takes it away and the box with it.
    void undoToAFileWithoutTheKeyClearsTheBox() {
        auto w = ShownWindow();
        QVERIFY(w);
        ServerDocument document;
        document.open("server.ini", "MaxPlayers = 8\r\n", {});
        w->setDocument(document);
        Drag(*w, QPoint(100, 100), QPoint(300, 250));
        QCOMPARE(Bytes(document), QStringLiteral("MaxPlayers = 8\r\nWorldBounds = -260.7143 "
                                                 "-1653.571 1253.571 208.9286\r\n"));
        QVERIFY(document.undo());
        QCOMPARE(Bytes(document), QStringLiteral("MaxPlayers = 8\r\n"));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect()), QString());
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 0.0 0.0 0.0 0.0"));
        expectBoxes(*w, {"0.0", "0.0", "0.0", "0.0"});
        QVERIFY(!w->editor().BoundsValid);
    }

    // Each of the four boxes takes typing: confirmed by Enter or by leaving the box, the
    // number becomes that side of the file's world bounds, one step, saved with only its bytes
    // changed; the box and its line follow.
    void typingASideIsOneStepSavedByteExact_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("value");
        QTest::newRow("upper x, Enter") << 0 << "1200" << true << "1200  -1000 500 -500 ";
        QTest::newRow("lower x, leaving") << 1 << "-5000" << false << "1000  -5000 500 -500 ";
        QTest::newRow("upper y, Enter") << 2 << " 850.5" << true << "1000  -1000 850.5 -500 ";
        QTest::newRow("lower y, leaving") << 3 << "-1950" << false << "1000  -1000 500 -1950 ";
    }

    void typingASideIsOneStepSavedByteExact() {
        QFETCH(int, side);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, value);
        auto w = ShownWindow();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath("server.ini");
        const std::string original =
            "[general]\r\nWorldBounds = 1000  -1000 500 -500 \r\n; the box\r\nMaxPlayers = 8";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original.data(), static_cast<qint64>(original.size()));
        file.close();
        ServerDocument document;
        document.open(path.toStdString(), original, {});
        w->setDocument(document);
        w->ArrangeTests("1000  -1000 500 -500 ");

        QLineEdit* box = w->valueBox(side);
        QVERIFY(!box->isReadOnly());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            w->valueBox((side + 1) % 4)->setFocus(); // leaving the box confirms it
        QCoreApplication::processEvents();

        // The reader's value reads runs of blanks as one; the bytes keep them.
        const QString read = QString(value).replace("  ", " ");
        QCOMPARE(QString::fromStdString(document.ini().general("worldbounds").value_or("")), read);
        QCOMPARE(Bytes(document),
                 "[general]\r\nWorldBounds = " + value + "\r\n; the box\r\nMaxPlayers = 8");
        QCOMPARE(w->worldBoundsText(), "WorldBounds = " + read);
        QCOMPARE(box->text(), typed.trimmed());
        QVERIFY(!box->property("invalid").toBool());
        QCOMPARE(QString::fromStdString(document.undoName()), QStringLiteral("World boundaries"));
        std::string error;
        QCOMPARE(document.save(error), brindle::SaveStatus::Saved);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(saved.readAll()), Bytes(document));

        // One step: a single undo brings back the file and the box as they were.
        QVERIFY(document.undo());
        QVERIFY(!document.canUndo());
        QCOMPARE(Bytes(document), QString::fromStdString(original));
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 1000 -1000 500 -500 "));
        expectBoxes(*w, {"1000", "-1000", "500", "-500"});
    }

    // A box that is not a number turns red, says why in its tooltip, keeps what was typed and
    // changes nothing; a number typed over it then goes through.
    void aBadSideTurnsRedAndWritesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("letters") << "abc"
                                 << "'abc' is not a number";
        QTest::newRow("comma") << "12,5"
                               << "decimals take a point, as in 12.5";
        QTest::newRow("empty") << ""
                               << "Empty: type the lower x";
        QTest::newRow("exponent") << "1e3"
                                  << "'1e3' is not a number";
        QTest::newRow("far off") << "99999999999"
                                 << "lies too far off the map";
    }

    void aBadSideTurnsRedAndWritesNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        auto w = ShownWindow();
        QVERIFY(w);
        ServerDocument document;
        const std::string original = "WorldBounds = 1000 -1000 500 -500\r\n";
        document.open("server.ini", original, {});
        w->setDocument(document);
        w->ArrangeTests("1000 -1000 500 -500");
        const QString log = w->debugText();

        QLineEdit* box = w->valueBox(1);
        box->setFocus();
        box->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);

        QVERIFY(box->property("invalid").toBool());
        QVERIFY2(box->toolTip().contains(why), qPrintable(box->toolTip()));
        QVERIFY(box->styleSheet().contains("#ffe0e0"));
        QCOMPARE(box->text(), typed);
        QVERIFY(!document.canUndo());
        QCOMPARE(Bytes(document), QString::fromStdString(original));
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 1000 -1000 500 -500"));
        QCOMPARE(w->debugText(), log);
        // A move over the map keeps the refused text for the user to mend.
        QTest::mouseMove(w.get(), QPoint(50, 50));
        QCOMPARE(box->text(), typed);

        box->selectAll();
        QTest::keyClicks(box, "-700");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->property("invalid").toBool());
        QCOMPARE(Bytes(document), QStringLiteral("WorldBounds = 1000 -700 500 -500\r\n"));
    }

    // Without a file the typed side moves the box and its line, to be copied.
    void typingWithoutAFileComposesTheLine() {
        auto w = ShownWindow();
        QVERIFY(w);
        w->ArrangeTests("1000 -1000 500 -500");
        QLineEdit* box = w->valueBox(2);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "800");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w->worldBoundsText(), QStringLiteral("WorldBounds = 1000 -1000 800 -500"));
        QCOMPARE(w->editor().StartY, 165);
    }

    // A file without the line: no box, and the status says how to add one (not that an empty
    // value is invalid); the debug box stays quiet.
    void aFileWithoutTheLineSaysHowToAddOne() {
        auto w = ShownWindow();
        QVERIFY(w);
        Drag(*w, QPoint(100, 100), QPoint(300, 250));
        const QString log = w->debugText();
        w->noBoundsLine();
        QCOMPARE(w->statusText(),
                 QStringLiteral("This file has no WorldBounds line; drag a square to add one"));
        QCOMPARE(CheckOutline(OnScreen(*w), QRect()), QString());
        w->ArrangeTests("");
        QCOMPARE(w->statusText(),
                 QStringLiteral("This file has no WorldBounds line; drag a square to add one"));
        QCOMPARE(w->debugText(), log);
        expectBoxes(*w, {"0.0", "0.0", "0.0", "0.0"});
    }

    // The value boxes take typing, yet the window has the keys when it becomes active, so
    // Space pans and no key lands in a box unasked.
    void theWindowNotAValueBoxHasTheKeys() {
        auto w = ShownWindow();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.get()));
        QCOMPARE(w->valueBox(0)->focusPolicy(), Qt::StrongFocus);
    }

    // Before a file is read, dragging composes a line to copy and edits nothing.
    void dragWithoutAFileOnlyComposes() {
        auto w = ShownWindow();
        QVERIFY(w);
        ServerDocument document;
        w->setDocument(document);
        const QString log = w->debugText();
        Drag(*w, QPoint(100, 100), QPoint(300, 250));
        QCOMPARE(w->worldBoundsText(),
                 QStringLiteral("WorldBounds = -260.7143 -1653.571 1253.571 208.9286"));
        QVERIFY(!document.canUndo());
        QCOMPARE(w->debugText(), log);
    }
};

QTEST_MAIN(TestMapWindow)
#include "test_mapwindow.moc"
