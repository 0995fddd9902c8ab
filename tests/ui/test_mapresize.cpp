// The map window at other sizes than its own: the map fills the room above the boundary row,
// the whole of it fitted at first and drawn for that size; the buttons keep to the map's
// corner and the row stays under it; markers and the box stay on their world points.

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "mapfixture.h"
#include "ui/map/mapart.h"
#include "ui/map/mapwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace brindle;

namespace {

using brindle::testing::MapShown;

QRect Of(const MapWindow& w, const char* name) {
    return w.findChild<QWidget*>(name)->geometry();
}

} // namespace

class TestMapResize : public QObject {
    Q_OBJECT

  private slots:
    void designSizeIsTheWindowAsItWas() {
        MapShown s;
        MapWindow& w = s.w();
        QCOMPARE(w.size(), QSize(560, 673));
        QCOMPARE(w.mapArea(), QRect(0, 0, 560, 560));
        QVERIFY(!w.view().zoomed()); // the picture's own pixels, one for one
        QCOMPARE(Of(w, "copyWorldBounds"), QRect(195, 645, 34, 22));
        QCOMPARE(Of(w, "mapLayers").right(), 555);
        QCOMPARE(Of(w, "lblStatus"), QRect(0, 544, 561, 25));
        QCOMPARE(Of(w, "Frame1"), QRect(360, 568, 185, 97));
        QVERIFY(w.maximumSize().width() > 560 && w.maximumSize().height() > 673);
    }

    void mapFillsTheRoomAboveTheRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1200, 800);
        QTest::newRow("tall") << QSize(700, 1000);
        QTest::newRow("least") << QSize(560, 313);
        QTest::newRow("design again") << QSize(560, 673);
    }
    void mapFillsTheRoomAboveTheRow() {
        QFETCH(QSize, size);
        MapShown s;
        MapWindow& w = s.w();
        w.resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), size);
        const QRect map(0, 0, size.width(), size.height() - 113);
        QCOMPARE(w.mapArea(), map);
        // The whole map fits, touching the shorter sides, in the middle of the longer way.
        const MapView& v = w.view();
        const QRectF picture(QPointF(v.columnAt(MapRegion::Left), v.rowAt(MapRegion::Top)),
                             QPointF(v.columnAt(MapRegion::Left + MapRegion::Size),
                                     v.rowAt(MapRegion::Top - MapRegion::Size)));
        const double side = std::min(map.width(), map.height());
        QCOMPARE(picture.width(), side);
        QCOMPARE(picture.height(), side);
        QCOMPARE(picture.center(), QRectF(map).center());
        // The buttons in the map's lower right corner, the row under the map.
        const int down = map.height() - 560, right = size.width() - 560;
        QCOMPARE(Of(w, "mapLayers").right(), 555 + right);
        QCOMPARE(Of(w, "zoomOut").topLeft(), QPoint(392 + right, 528 + down));
        QCOMPARE(Of(w, "lblStatus"), QRect(0, 544 + down, 561 + right, 25));
        QCOMPARE(Of(w, "copyWorldBounds"), QRect(195, 645 + down, 34, 22));
        QCOMPARE(Of(w, "Frame1"), QRect(360, 568 + down, 185, 97));
        QVERIFY(Of(w, "txtUpperX").top() >= map.bottom());
        // The canvas fills the map's room under the buttons; the mouse goes through it to the
        // window, which handles presses, drags and the wheel.
        QCOMPARE(w.canvas().geometry(), map);
        QWidget* layers = w.findChild<QWidget*>("mapLayers");
        QCOMPARE(w.childAt(layers->geometry().center()), layers);
        QCOMPARE(w.childAt(map.center()), nullptr);
    }

    void markersAndBoxStayOnTheirWorldPoints_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design") << QSize(560, 673);
        QTest::newRow("wide") << QSize(1200, 800);
        QTest::newRow("tall, zoomed") << QSize(700, 1000);
    }
    void markersAndBoxStayOnTheirWorldPoints() {
        QFETCH(QSize, size);
        MapShown s;
        MapWindow& w = s.w();
        w.resize(size);
        if (size.height() > 900)
            w.navigation().zoomBy(2, QPointF(300, 400));
        QCoreApplication::processEvents();
        const MapView& v = w.view();
        const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!w.markers().empty());
        int drawn = 0;
        for (std::size_t i = 0; i < w.markers().size(); ++i) {
            const MapMarker& m = w.markers()[i];
            const QPointF at(v.columnAt(m.x), v.rowAt(m.y));
            if (!w.mapArea().contains(at.toPoint()))
                continue;
            ++drawn;
            QCOMPARE(w.markerUnder(at), std::optional<std::size_t>(i));
            // A spawn's dot in its team's colour, a car's white body, on its world point.
            const QColor colour =
                m.kind == MapMarker::Kind::Spawn ? w.markerColour(m.team) : QColor(Qt::white);
            QCOMPARE(QColor(shot.pixel(at.toPoint())), colour);
        }
        QVERIFY(drawn >= 2);
        // The box's outline runs along the world bounds: black on its world edges, within
        // half a picture pixel.
        QVERIFY(w.editor().rectangleShown);
        const double slack = v.magnification() / 2 + 1;
        const int row = static_cast<int>((v.rowAt(500) + v.rowAt(-500)) / 2);
        int edges = 0;
        for (const double edge : {v.columnAt(-1000), v.columnAt(1000) - 1}) {
            if (!w.mapArea().contains(static_cast<int>(edge), row))
                continue; // zoomed, the edge may lie off the view
            ++edges;
            bool black = false;
            for (int x = static_cast<int>(edge - slack); x <= static_cast<int>(edge + slack); ++x)
                black = black || (w.mapArea().contains(x, row) &&
                                  QColor(shot.pixel(x, row)) == QColor(Qt::black));
            QVERIFY2(black, qPrintable(QString("edge %1 row %2").arg(edge).arg(row)));
        }
        QVERIFY(edges >= 1);
    }

    void pictureIsDrawnForItsSizeNotStretched() {
        MapShown s;
        MapWindow& w = s.w();
        w.resize(1120, 1120 + 113);
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grid's line through x 0 is one pixel wide at twice the picture's size: drawn
        // for the size, not a 560 picture scaled up (whose line would be two wide).
        const int c = static_cast<int>(std::floor(w.view().columnAt(0)));
        int plain = 0;
        for (int y = 40; y < 1100; ++y) {
            const auto at = [&](int x) { return shot.pixel(x, y); };
            if (at(c - 3) != at(c - 2) || at(c - 2) != at(c - 1) || at(c + 1) != at(c + 2) ||
                at(c + 2) != at(c + 3) || at(c - 1) != at(c + 1) || at(c) == 0xff000000)
                continue; // land's edges, a label or the box here
            ++plain;
            QVERIFY2(at(c) != at(c - 1), qPrintable(QString("row %1 col %2: %3 %4 %5 %6")
                                                        .arg(y)
                                                        .arg(c)
                                                        .arg(at(c - 1), 0, 16)
                                                        .arg(at(c), 0, 16)
                                                        .arg(at(c + 1), 0, 16)
                                                        .arg(w.view().columnAt(0))));
        }
        QVERIFY(plain > 100);
    }
};

QTEST_MAIN(TestMapResize)
#include "test_mapresize.moc"
