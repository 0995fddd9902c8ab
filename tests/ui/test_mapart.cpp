#include "ui/map/mapart.h"

#include <QImage>
#include <QtTest>

#include <cmath>

using brindle::WorldMapPicture;

namespace {

// The pixel of a world point on a picture of `size` pixels (x -2350..1550, y -1950..1950).
QPoint PixelOf(QPointF world, int size) {
    const double x = (world.x() + 2350) / 3900 * size;
    const double y = size - (world.y() + 1950) / 3900 * size;
    return QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool IsWater(QRgb pixel) {
    return qBlue(pixel) >= qRed(pixel) + 40;
}

QString Describe(QRgb pixel) {
    return QStringLiteral("(%1,%2,%3,a%4)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .arg(qAlpha(pixel));
}

struct Place {
    const char* name;
    QPointF world;
    bool water;
};

// Well inside the drawn shapes, away from coasts, roads, grid lines and labels.
const Place kPlaces[] = {
    {"open sea east of the beach", {1300, 250}, true},
    {"sea off the airport", {-2200, -1750}, true},
    {"bay between the land masses", {-150, 700}, true},
    {"channel south of the bay", {0, -1500}, true},
    {"mainland, north-west quarter", {-1300, 650}, false},
    {"airport apron", {-1400, -1200}, false},
    {"beach island, middle", {550, -700}, false},
    {"small island in the southern bay", {-300, -450}, false},
};

} // namespace

class TestMapArt : public QObject {
    Q_OBJECT

  private:
    static void sizes_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("large") << 560;
        QTest::newRow("small") << 400;
    }

  private slots:
    void opaqueSquareFilledToTheCorners_data() { sizes_data(); }
    void opaqueSquareFilledToTheCorners() {
        QFETCH(int, size);
        const QPixmap picture = WorldMapPicture(size);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(size, size));
        QVERIFY(!picture.hasAlphaChannel());
        QCOMPARE(picture.depth(), 16); // kept at half the memory of 32 bits
        const QImage image = picture.toImage();
        const int last = size - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            const QRgb pixel = image.pixel(corner);
            const QString where = QStringLiteral("corner %1,%2 %3")
                                      .arg(corner.x())
                                      .arg(corner.y())
                                      .arg(Describe(pixel));
            QVERIFY2(qAlpha(pixel) == 255, qPrintable(where));
            // Every corner of the region is open sea.
            QVERIFY2(IsWater(pixel), qPrintable(where));
        }
    }

    void drawnOncePerSize() {
        const QPixmap first = WorldMapPicture(560);
        QCOMPARE(WorldMapPicture(560).cacheKey(), first.cacheKey());
        const QPixmap small = WorldMapPicture(400);
        QCOMPARE(WorldMapPicture(400).cacheKey(), small.cacheKey());
        QVERIFY(small.cacheKey() != first.cacheKey());
        // Asking for the other size in between must not replace the first one.
        QCOMPARE(WorldMapPicture(560).cacheKey(), first.cacheKey());
    }

    void noPictureForEmptySizes() {
        QVERIFY(WorldMapPicture(0).isNull());
        QVERIFY(WorldMapPicture(-560).isNull());
    }

    void knownPlacesAreWaterOrLand_data() { sizes_data(); }
    void knownPlacesAreWaterOrLand() {
        QFETCH(int, size);
        const QImage image = WorldMapPicture(size).toImage();
        for (const Place& place : kPlaces) {
            const QPoint pixel = PixelOf(place.world, size);
            const QRgb colour = image.pixel(pixel);
            QVERIFY2(IsWater(colour) == place.water,
                     qPrintable(QStringLiteral("%1 at pixel %2,%3 is %4")
                                    .arg(QLatin1String(place.name))
                                    .arg(pixel.x())
                                    .arg(pixel.y())
                                    .arg(Describe(colour))));
        }
    }

    // Both sizes come from one drawing: sampled across the region, water and land fall in the
    // same places, apart from a few points that land on a coast at one size only.
    void bothSizesShowTheSameGeography() {
        const QImage large = WorldMapPicture(560).toImage();
        const QImage small = WorldMapPicture(400).toImage();
        int samples = 0;
        int water = 0;
        int disagreements = 0;
        // Odd hundreds keep off the grid lines; the margins keep off the labels.
        for (double x = -2050; x < 1550; x += 100) {
            for (double y = -1850; y < 1700; y += 100) {
                const bool largeWater = IsWater(large.pixel(PixelOf({x, y}, 560)));
                const bool smallWater = IsWater(small.pixel(PixelOf({x, y}, 400)));
                ++samples;
                water += largeWater ? 1 : 0;
                disagreements += largeWater != smallWater ? 1 : 0;
            }
        }
        // A picture of only sea or only land would agree with itself everywhere.
        QVERIFY2(water > samples / 4 && water < samples * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2 samples are water").arg(water).arg(samples)));
        QVERIFY2(disagreements <= samples / 50,
                 qPrintable(
                     QStringLiteral("%1 of %2 samples disagree").arg(disagreements).arg(samples)));
    }

    // Zoomed out past the picture, the ground around the map is open sea with the grid and
    // its labels going on; at zoom 1 a wider view keeps its dark strips beside the map.
    void zoomedOutTheGroundAroundTheMapIsSeaWithTheGrid() {
        brindle::MapView view(560);
        view.setReach(brindle::MapView::OuterReach);
        view.setViewSize(800, 560);
        const QImage beside = brindle::WorldMapView(view, QSize(800, 560)).toImage();
        QCOMPARE(QColor(beside.pixel(10, 280)), QColor(40, 40, 40));

        view.zoomAround(0.25, 400, 280);
        QCOMPARE(view.gridStep(), 2500.0);
        const QImage image = brindle::WorldMapView(view, QSize(800, 560)).toImage();
        const auto at = [&view](double x, double y) {
            return QPoint(static_cast<int>(std::floor(view.columnAt(x))),
                          static_cast<int>(std::floor(view.rowAt(y))));
        };
        const QColor sea(137, 173, 204);
        // Between grid lines, far off the map: the sea's own colour.
        for (const QPointF world :
             {QPointF(-9750, 6250), QPointF(8750, -3750), QPointF(6250, 6250)})
            QCOMPARE(QColor(image.pixel(at(world.x(), world.y()))), sea);
        // A grid line out there, and the land still where it was.
        QVERIFY(QColor(image.pixel(at(5000, -3750))) != sea);
        QVERIFY(!IsWater(image.pixel(at(-1300, 650))));
        // The label of the 5000 line along the top, beyond the picture's right edge.
        const int column = at(5000, 0).x();
        QVERIFY(column > view.columnAt(1550) + 30);
        int dark = 0;
        for (int x = column - 20; x <= column + 20; ++x)
            for (int y = 0; y < 16; ++y)
                dark += qRed(image.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY2(dark > 10, qPrintable(QString::number(dark)));
        // Nowhere the dark strip of a view wider than the map.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                QVERIFY(QColor(image.pixel(x, y)) != QColor(40, 40, 40));
    }
};

QTEST_MAIN(TestMapArt)
#include "test_mapart.moc"
