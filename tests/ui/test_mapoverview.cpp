// The whole server on the world map: markers of every spawn and vehicle, zoom and pan, clicks
// and drags on markers, and the boundary box's handles, driven through the window's events.

#include "core/edit/safesave.h"
#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/map/boundseditor.h"
#include "core/text/textutil.h"
#include "fixture.h"
#include "mapfixture.h"
#include "ui/map/mapart.h"
#include "ui/map/mapwindow.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using namespace brindle;
using brindle::testing::ContentOf;
using brindle::testing::WriteFile;

namespace {

using Overview = brindle::testing::MapShown;
using brindle::testing::kMapIni;

QImage Shot(MapWindow& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// SendMouse at a fractional point: markers sit between pixels when zoomed.
void Send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

void Wheel(QWidget& w, QPointF at, int delta) {
    QWheelEvent event(at, w.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&w, &event);
}

// A drag with the left button through `steps` moves to `to`.
void LeftDrag(QWidget& w, QPointF from, QPointF to, int steps = 3) {
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        Send(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A left drag with Shift held throughout.
void ShiftDrag(QWidget& w, QPointF from, QPointF to) {
    const auto send = [&w](QEvent::Type type, QPointF at, Qt::MouseButton button,
                           Qt::MouseButtons held) {
        QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&w, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

std::string ValueOf(const PixelBox& box) {
    const WorldBox world = WorldOf(box);
    return FormatFloat(world.upperX) + " " + FormatFloat(world.lowerX) + " " +
           FormatFloat(world.upperY) + " " + FormatFloat(world.lowerY);
}

bool Near(QRgb got, const QColor& want, int tolerance = 12) {
    return std::abs(qRed(got) - want.red()) <= tolerance &&
           std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

} // namespace

class TestMapOverview : public QObject {
    Q_OBJECT

  private slots:
    void markersShowInTeamColoursWithTheirNames() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        QCOMPARE(o.w().markers().size(), std::size_t(3));
        const QPointF team0 = o.at(-378.5f, -537.2f), team1 = o.at(95.4f, -1480.2f);
        const QPointF car = o.at(-1200, 900);
        QCOMPARE(o.w().markerTip(*o.w().markerUnder(team0)),
                 QString::fromUtf8("Class #0, Team 0 \u2014 model 23"));
        QCOMPARE(o.w().markerTip(*o.w().markerUnder(team1)),
                 QString::fromUtf8("Class #0, Team 01 \u2014 model 96"));
        QCOMPARE(o.w().markerTip(*o.w().markerUnder(car)),
                 QString::fromUtf8("Vehicle 1 \u2014 landstal"));
        const QImage shot = Shot(o.w());
        QVERIFY(Near(shot.pixel(team0.toPoint()), o.w().markerColour(0)));
        QVERIFY(Near(shot.pixel(team1.toPoint()), o.w().markerColour(1)));
        QVERIFY(Near(shot.pixel(car.toPoint()), Qt::white));
        // The spawn picker's colours for its fourteen teams; teams 14 and 15 have colours of
        // their own, unlike the table's and each other's.
        const auto picker = TeamColours;
        for (int team = 0; team < 14; ++team) {
            const BgrColour bgr = picker[static_cast<std::size_t>(team)];
            QCOMPARE(o.w().markerColour(team),
                     QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                            static_cast<int>((bgr >> 16) & 0xFF)));
            QVERIFY(o.w().markerColour(14) != o.w().markerColour(team));
            QVERIFY(o.w().markerColour(15) != o.w().markerColour(team));
        }
        QVERIFY(o.w().markerColour(14) != o.w().markerColour(15));

        // Layers hide them: the map shows through and the mouse finds nothing.
        const QImage bare = WorldMapPicture(560).toImage().convertToFormat(QImage::Format_RGB32);
        MarkerLayers layers;
        layers.teams[1] = false;
        layers.vehicles = false;
        o.w().setLayers(layers);
        const QImage hidden = Shot(o.w());
        QCOMPARE(hidden.pixel(team1.toPoint()), bare.pixel(team1.toPoint()));
        QCOMPARE(hidden.pixel(car.toPoint()), bare.pixel(car.toPoint()));
        QVERIFY(Near(hidden.pixel(team0.toPoint()), o.w().markerColour(0)));
        QCOMPARE(o.w().markerUnder(team1), std::nullopt);
        // The menu's entries are the same switches.
        QAction* spawns = o.w().layersMenu()->actions().at(0);
        QCOMPARE(spawns->text(), QString("Spawn points"));
        spawns->trigger();
        QCOMPARE(o.w().markerUnder(team0), std::nullopt);
    }

    // The Layers menu lists the file's teams only and stays open while switches are set.
    void layersMenuListsTheFilesTeamsAndStaysOpen() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        QMenu* menu = o.w().layersMenu();
        menu->popup(o.w().mapToGlobal(QPoint(300, 300)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(texts, QStringList({"Spawn points", "Vehicles", "-", "Team 0", "Team 01"}));

        const QPointF team1 = o.at(95.4f, -1480.2f);
        QVERIFY(o.w().markerUnder(team1));
        for (const char* how : {"mouse", "Space"}) {
            QAction* team = menu->actions().at(4);
            const bool was = team->isChecked();
            if (std::string(how) == "mouse") {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(team).center());
            } else {
                menu->setActiveAction(team);
                QTest::keyClick(menu, Qt::Key_Space);
            }
            QVERIFY2(menu->isVisible(), how);
            QVERIFY2(team->isChecked() != was, how);
            QCOMPARE(o.w().markerUnder(team1).has_value(), !was);
        }
        menu->hide();
    }

    void wheelZoomsAroundTheMouseAndFitShowsTheWholeMap() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        const QImage whole = Shot(o.w());
        const QPointF mouse(200, 300);
        const float x = o.w().view().worldX(200), y = o.w().view().worldY(300);
        Wheel(o.w(), mouse, 120);
        QCOMPARE(o.w().view().zoom(), MapView::ZoomStep);
        Wheel(o.w(), mouse, 240);
        QVERIFY(std::abs(o.w().view().zoom() - 2 * MapView::ZoomStep) < 1e-9);
        QVERIFY(std::abs(o.w().view().columnAt(x) - 200) < 1e-3);
        QVERIFY(std::abs(o.w().view().rowAt(y) - 300) < 1e-3);
        QCOMPARE(o.w().mouseWorldText(),
                 QString("x %1  y %2")
                     .arg(QString::fromStdString(FormatFloat(o.w().view().worldX(200))))
                     .arg(QString::fromStdString(FormatFloat(o.w().view().worldY(300)))));
        // The picture is drawn anew: markers where the view puts them.
        const QImage zoomed = Shot(o.w());
        QVERIFY(zoomed != whole);
        const QPointF team0 = o.at(-378.5f, -537.2f);
        QCOMPARE(o.w().markerUnder(team0), std::optional<std::size_t>(0));
        QVERIFY(Near(zoomed.pixel(team0.toPoint()), o.w().markerColour(0)));

        auto* fit = o.w().findChild<QToolButton*>("fitMap");
        QVERIFY(fit);
        fit->click();
        QCOMPARE(o.w().view().zoomed(), false);
        const QRect map(0, 0, 560, 526); // the mouse's place below it changed
        QCOMPARE(Shot(o.w()).copy(map), whole.copy(map));

        auto* in = o.w().findChild<QToolButton*>("zoomIn");
        in->click();
        in->click();
        QVERIFY(std::abs(o.w().view().zoom() - 2) < 1e-9);
        // Around the middle of the map.
        QCOMPARE(o.w().view().origin().x, 140.0);
        o.w().findChild<QToolButton*>("zoomOut")->click();
        QCOMPARE(o.w().view().zoom(), MapView::ZoomStep);
    }

    void middleButtonAndSpacePan() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        o.w().navigation().setView(4, 200, 200);
        Send(o.w(), QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton, Qt::MiddleButton);
        Send(o.w(), QEvent::MouseMove, {340, 330}, Qt::NoButton, Qt::MiddleButton);
        Send(o.w(), QEvent::MouseButtonRelease, {340, 330}, Qt::MiddleButton, Qt::NoButton);
        QCOMPARE(o.w().view().origin().x, 190.0);
        QCOMPARE(o.w().view().origin().y, 192.5);
        QCOMPARE(QString::fromStdString(o.document.ini().bytes()), QString::fromStdString(kMapIni));

        // Space held: the left button pans instead of drawing a box.
        QTest::keyPress(o.window.get(), Qt::Key_Space);
        LeftDrag(o.w(), {100, 100}, {60, 60});
        QTest::keyRelease(o.window.get(), Qt::Key_Space);
        QCOMPARE(o.w().view().origin().x, 200.0);
        QCOMPARE(o.w().view().origin().y, 202.5);
        QCOMPARE(QString::fromStdString(o.document.ini().bytes()), QString::fromStdString(kMapIni));
    }

    void clickOnAMarkerChoosesItsNode() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        QSignalSpy chosen(o.window.get(), &MapWindow::markerChosen);
        QTest::mouseClick(o.window.get(), Qt::LeftButton, {}, o.at(95.4f, -1480.2f).toPoint());
        QTest::mouseClick(o.window.get(), Qt::LeftButton, {}, o.at(-1200, 900).toPoint());
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).at(0).toString(), QString("stat_position0b"));
        QCOMPARE(chosen.at(1).at(0).toString(), QString("vehicle01"));
        QVERIFY(!o.document.canUndo());
        QVERIFY2(o.w().editor().rectangleShown, "the box stays");
    }

    // On a real file: the drag is one step; Save writes only that line's x and y; undo and a
    // second Save put the original bytes back.
    void draggingAMarkerIsOneUndoableEdit_data() {
        QTest::addColumn<bool>("vehicle");
        QTest::newRow("spawn") << false;
        QTest::newRow("vehicle") << true;
    }

    void draggingAMarkerIsOneUndoableEdit() {
        QFETCH(bool, vehicle);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("server.ini");
        QVERIFY(WriteFile(path, QByteArray::fromStdString(kMapIni)));
        std::string bytes, why;
        FileStamp stamp;
        QVERIFY(ReadFileForEdit(path.toStdString(), bytes, stamp, why));
        Overview o(path.toStdString(), bytes, stamp);
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        o.w().navigation().setView(2, 100, 120);

        const std::size_t index = vehicle ? 2 : 0;
        const QPointF from = vehicle ? o.at(-1200, 900) : o.at(-378.5f, -537.2f);
        const QPointF to(250, 180);
        QVERIFY(o.w().view().zoomed());
        QCOMPARE(o.w().markerUnder(from), std::optional<std::size_t>(index));
        LeftDrag(o.w(), from, to, 5);
        const std::string x = FormatFloat(o.w().view().worldX(250));
        const std::string y = FormatFloat(o.w().view().worldY(180));
        const std::string old = vehicle ? "130 -1200.0 900.0" : "0 23 -378.5 -537.2";
        const std::string now = (vehicle ? "130 " : "0 23 ") + x + " " + y;
        const std::string line =
            vehicle ? *o.document.ini().vehicleLine(0) : *o.document.ini().classLine(0);
        QCOMPARE(QString::fromStdString(line.substr(0, now.size())), QString::fromStdString(now));
        QCOMPARE(QString::fromStdString(o.document.undoName()),
                 QString(vehicle ? "Position of Vehicle 1" : "Spawn position of Class #0, Team 0"));
        // The marker went with it.
        QCOMPARE(o.w().markerUnder(to), std::optional<std::size_t>(index));
        QCOMPARE(o.w().markerUnder(from), std::nullopt);

        QCOMPARE(static_cast<int>(o.document.save(why)), static_cast<int>(SaveStatus::Saved));
        std::string expected = kMapIni;
        expected.replace(expected.find(old), old.size(), now);
        QCOMPARE(ContentOf(path.toStdString()), QByteArray::fromStdString(expected));

        QVERIFY(o.document.undo());
        QVERIFY2(!o.document.canUndo(), "one drag, one step");
        QCOMPARE(o.w().markerUnder(from), std::optional<std::size_t>(index));
        QCOMPARE(static_cast<int>(o.document.save(why)), static_cast<int>(SaveStatus::Saved));
        QCOMPARE(ContentOf(path.toStdString()), QByteArray::fromStdString(kMapIni));
    }

    void boxHandlesWorkZoomedIn() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        const PixelBox box{o.w().editor().StartX, o.w().editor().StartY, o.w().editor().EndX,
                           o.w().editor().EndY};
        o.w().navigation().setView(2, box.east - 140, box.north - 40);
        // The east edge, 2 view pixels beside it, dragged 40 view pixels east: 20 of the map.
        const QPointF east((box.east - o.w().view().origin().x) * 2 + 2, 200);
        LeftDrag(o.w(), east, east + QPointF(40, 17));
        const WorldBox world = WorldOf({box.west, box.north, box.east + 20, box.south});
        QCOMPARE(QString::fromStdString(*o.document.ini().general("worldbounds")),
                 QString::fromStdString(
                     FormatFloat(world.upperX) + " " + FormatFloat(world.lowerX) + " " +
                     FormatFloat(world.upperY) + " " + FormatFloat(world.lowerY)));
        QCOMPARE(o.w().worldBoundsText(),
                 "WorldBounds = " +
                     QString::fromStdString(*o.document.ini().general("worldbounds")));

        // Inside moves it; one step each.
        LeftDrag(o.w(), {300, 300}, {280, 310});
        QCOMPARE(o.w().editor().StartX, box.west - 10);
        QCOMPARE(o.w().editor().EndX, box.east + 10);
        QCOMPARE(o.w().editor().StartY, box.north + 5);
        QVERIFY(o.document.undo());
        QVERIFY(o.document.undo());
        QVERIFY(!o.document.canUndo());
        QCOMPARE(QString::fromStdString(*o.document.ini().general("worldbounds")),
                 QString("1000 -1000 500 -500"));
    }

    // A file's box of 5000 each way lies around the whole map: the status says so; zoomed
    // out (the wheel stops at the reach), its corner is seen and taken, one step, and the
    // ground beyond the map is open sea.
    void zoomedOutPastTheMapABoxAroundItIsTakenByItsCorner() {
        std::string bytes = kMapIni;
        bytes.replace(bytes.find("1000 -1000 500 -500"), 19, "5000 -5000 5000 -5000");
        Overview o("server.ini", bytes);
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        o.w().ArrangeTests("5000 -5000 5000 -5000");
        QCOMPARE(o.w().statusText(), QString(AroundTheMap));
        QCOMPARE(o.w().boxPointer(), std::nullopt); // around the view, not off it

        for (int i = 0; i < 20; ++i)
            Wheel(o.w(), {280, 280}, -120);
        QCOMPARE(o.w().view().zoom(), o.w().view().minZoom());
        QVERIFY(o.w().view().worldX(0) <= -19000 && o.w().view().worldX(560) >= 19000);
        // Back in to where the corners are on the view, large enough to take.
        for (int i = 0; i < 3; ++i)
            Wheel(o.w(), {280, 280}, 120);
        const double zoom = o.w().view().zoom();
        QVERIFY2(zoom < 0.3 && zoom > 0.25, qPrintable(QString::number(zoom)));
        const PixelBox box{o.w().editor().StartX, o.w().editor().StartY, o.w().editor().EndX,
                           o.w().editor().EndY};
        const QPointF corner(o.w().view().columnAt(5000), o.w().view().rowAt(5000));
        QVERIFY(corner.x() > 20 && corner.x() < 540 && corner.y() > 20 && corner.y() < 500);

        const QImage shot = Shot(o.w());
        // The outline is drawn at the corner; beyond the map, sea, not the dark strip beside.
        QCOMPARE(QColor(shot.pixel(corner.toPoint() - QPoint(1, 0))), QColor(Qt::black));
        const QPointF sea(o.w().view().columnAt(3700), o.w().view().rowAt(-3300));
        QVERIFY(Near(shot.pixel(sea.toPoint()), QColor(137, 173, 204)));

        // The north-east corner, dragged 20 view pixels out each way.
        LeftDrag(o.w(), corner, corner + QPointF(20, -20));
        const double perView = 1 / o.w().view().magnification();
        const PixelBox taken{box.west, box.north - RoundToInt32Or0(20 * perView),
                             box.east + RoundToInt32Or0(20 * perView), box.south};
        QCOMPARE(o.w().editor().StartX, taken.west);
        QCOMPARE(o.w().editor().StartY, taken.north);
        QCOMPARE(o.w().editor().EndX, taken.east);
        QCOMPARE(o.w().editor().EndY, taken.south);
        QCOMPARE(QString::fromStdString(*o.document.ini().general("worldbounds")),
                 QString::fromStdString(ValueOf(taken)));
        QVERIFY(o.document.undo());
        QVERIFY(!o.document.canUndo());
        QCOMPARE(QString::fromStdString(o.document.ini().bytes()), QString::fromStdString(bytes));

        // Ctrl+0 (fit) shows the whole map at its own pixels again.
        o.w().navigation().fit();
        QVERIFY(!o.w().view().zoomed());
    }

    // Shift+drag draws a new box where a plain drag would move or resize the shown one: inside
    // the box, on its edge, and inside a box around the whole map.
    void shiftDragAlwaysDrawsANewBox_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPointF>("from");
        QTest::newRow("inside") << "1000 -1000 500 -500" << QPointF(300, 250);
        QTest::newRow("on the west edge") << "1000 -1000 500 -500" << QPointF(194, 250);
        QTest::newRow("around the map") << "5000 -5000 5000 -5000" << QPointF(100, 100);
    }

    void shiftDragAlwaysDrawsANewBox() {
        QFETCH(QString, value);
        QFETCH(QPointF, from);
        std::string bytes = kMapIni;
        bytes.replace(bytes.find("1000 -1000 500 -500"), 19, value.toStdString());
        Overview o("server.ini", bytes);
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        o.w().ArrangeTests(value.toStdString());
        ShiftDrag(o.w(), from, from + QPointF(100, 50));
        const auto x = static_cast<std::int32_t>(from.x()), y = static_cast<std::int32_t>(from.y());
        const PixelBox drawn{x, y, x + 100, y + 50};
        QCOMPARE(o.w().editor().StartX, drawn.west);
        QCOMPARE(o.w().editor().EndY, drawn.south);
        QCOMPARE(QString::fromStdString(*o.document.ini().general("worldbounds")),
                 QString::fromStdString(ValueOf(drawn)));
        QCOMPARE(o.w().statusText(), QString("Drag a square on the map to form world boundaries."));
        QVERIFY(o.document.undo());
        QVERIFY(!o.document.canUndo());
    }

    void aBoxOffTheViewIsPointedAt() {
        Overview o;
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        QCOMPARE(o.w().boxPointer(), std::nullopt);
        // The north-west corner at eight times: the box lies south-east of it.
        o.w().navigation().setView(8, 0, 0);
        const auto pointer = o.w().boxPointer();
        QVERIFY(pointer);
        QVERIFY(pointer->towardX > 0 && pointer->towardY > 0);
        // On the corner of the part of the map no label covers.
        QCOMPARE(pointer->edgeX, 560.0);
        QCOMPARE(pointer->edgeY, 526.0);
        const QImage shot = Shot(o.w());
        QVERIFY(Near(shot.pixel(551, 518), QColor(255, 153, 51), 40));

        // A file's box outside the whole map is pointed at on the whole map too.
        o.w().navigation().fit();
        o.w().ArrangeTests("3000 2000 -2500 -3000");
        QVERIFY(o.w().boxPointer());
    }
};

QTEST_MAIN(TestMapOverview)
#include "test_mapoverview.moc"
