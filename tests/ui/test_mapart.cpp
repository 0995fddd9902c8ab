#include "map/mapart.h"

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
};

QTEST_MAIN(TestMapArt)
#include "test_mapart.moc"
