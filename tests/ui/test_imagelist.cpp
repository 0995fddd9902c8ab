/*
 * Checks the program's drawn pictures by reading their pixels back, with no window shown. The
 * numbered list pictures are tested for range, size, transparent corners, being distinct from one
 * another, and team colours sampled at one torso pixel; the separate panel pictures go through a
 * data table of expected sizes. The test slots share only the constants and the two helpers below,
 * so they can run in any order.
 */
#include "ui/tree/imagelist.h"

#include <QImage>
#include <QtTest>

using brindle::ImageListPicture;

namespace {

// The team colours the program's data refers to by number (0 to 13 are fixed).
const QRgb kFixedTeamColours[] = {
    qRgb(90, 121, 165), qRgb(255, 207, 0),   qRgb(165, 56, 206), qRgb(66, 199, 165),
    qRgb(198, 166, 82), qRgb(198, 56, 57),   qRgb(57, 105, 189), qRgb(189, 65, 132),
    qRgb(198, 134, 57), qRgb(222, 142, 206), qRgb(123, 65, 33),  qRgb(206, 182, 90),
    qRgb(49, 166, 165), qRgb(82, 207, 148),
};
// The 14 fixed colours plus two free ones. Colour i is worn by the figure at index 4 + i and the
// group at 20 + i, so figures take 4 to 19 and groups 20 to 35.
constexpr int kTeamColourCount = 16;

// Inside the torso of the single figure and of the front figure of a group.
const QPoint kFigureTorso(16, 16);
const QPoint kGroupTorso(16, 19);

// The point counts device pixels, which match the picture's own points only at a device pixel
// ratio of 1. Each call fetches the picture and converts it afresh.
QColor pixelAt(int index, QPoint point) {
    return ImageListPicture(index).toImage().pixelColor(point);
}

// Alpha is part of the text, as in (90,121,165,a255), so comparing two descriptions also compares
// opacity.
QString describe(const QColor& colour) {
    return QStringLiteral("(%1,%2,%3,a%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace

class TestImageList : public QObject {
    Q_OBJECT

  private slots:
    void indexRangeGivesSizedPictures() {
        for (int index = 1; index <= 40; ++index) {
            const QPixmap picture = ImageListPicture(index);
            QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("index %1").arg(index)));
            // QPixmap::size() counts device pixels: at a ratio of 2 the same picture would be 64 x
            // 64 and fail here.
            QCOMPARE(picture.size(), QSize(32, 32));
            // Transparent background: the corners stay empty on every picture.
            const QImage image = picture.toImage();
            for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
                QVERIFY2(qAlpha(image.pixel(corner)) == 0,
                         qPrintable(QStringLiteral("index %1 corner %2,%3")
                                        .arg(index)
                                        .arg(corner.x())
                                        .arg(corner.y())));
        }
        // 0 and 41 lie just outside the valid range of 1 to 40; such an index must give a null
        // pixmap, not a neighbouring picture.
        for (const int index : {0, -1, 41, 1000})
            QVERIFY2(ImageListPicture(index).isNull(),
                     qPrintable(QStringLiteral("index %1").arg(index)));
    }

    void picturesArePairwiseDifferent() {
        QList<QImage> images;
        for (int index = 1; index <= 40; ++index)
            images.append(ImageListPicture(index).toImage());
        // Compares pixel content for all 780 pairs. Position 0 holds index 1, hence the + 1 in the
        // message.
        for (int a = 0; a < images.size(); ++a)
            for (int b = a + 1; b < images.size(); ++b)
                QVERIFY2(
                    images[a] != images[b],
                    qPrintable(
                        QStringLiteral("pictures %1 and %2 are the same").arg(a + 1).arg(b + 1)));
    }

    void figuresWearTheirTeamColour() {
        for (int i = 0; i < 14; ++i) {
            const QColor expected = QColor::fromRgb(kFixedTeamColours[i]);
            const QColor figure = pixelAt(4 + i, kFigureTorso);
            const QColor group = pixelAt(20 + i, kGroupTorso);
            // QColor equality includes alpha, and the expected colour is opaque, so a
            // half-transparent torso fails even with the right red, green and blue.
            QVERIFY2(figure == expected,
                     qPrintable(QStringLiteral("figure %1: %2 not %3")
                                    .arg(i)
                                    .arg(describe(figure), describe(expected))));
            QVERIFY2(group == expected, qPrintable(QStringLiteral("group %1: %2 not %3")
                                                       .arg(i)
                                                       .arg(describe(group), describe(expected))));
        }
    }

    // The two free colours must still pair a figure with its group and differ from the rest.
    void allSixteenColoursAreDistinctAndShared() {
        QList<QRgb> seen;
        for (int i = 0; i < kTeamColourCount; ++i) {
            const QColor figure = pixelAt(4 + i, kFigureTorso);
            // Must be checked separately, because rgb() below drops the alpha.
            QCOMPARE(figure.alpha(), 255);
            // Compared as text so that a failure prints both colours; the group must therefore be
            // opaque too.
            QCOMPARE(describe(pixelAt(20 + i, kGroupTorso)), describe(figure));
            QVERIFY2(!seen.contains(figure.rgb()),
                     qPrintable(QStringLiteral("colour %1 repeats").arg(i)));
            seen.append(figure.rgb());
        }
    }

    void panelPictures_data() {
        QTest::addColumn<QPixmap>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("users") << brindle::UsersPicture() << QSize(32, 32);
        QTest::newRow("alert") << brindle::AlertPicture() << QSize(32, 32);
        QTest::newRow("help") << brindle::HelpPicture() << QSize(32, 32);
        QTest::newRow("lock closed") << brindle::LockPicture(true) << QSize(25, 17);
        QTest::newRow("lock open") << brindle::LockPicture(false) << QSize(25, 17);
        QTest::newRow("players") << brindle::DecorationPicture(0) << QSize(16, 16);
        QTest::newRow("radar") << brindle::DecorationPicture(1) << QSize(16, 16);
        QTest::newRow("fire") << brindle::DecorationPicture(2) << QSize(16, 16);
        QTest::newRow("console") << brindle::DecorationPicture(3) << QSize(16, 16);
        // Choice 4 is the one decoration of 32 x 32; choices 0 to 3 are 16 x 16.
        QTest::newRow("tool bar") << brindle::DecorationPicture(4) << QSize(32, 32);
        QTest::newRow("vehicles") << brindle::VehiclesPicture() << QSize(32, 32);
    }

    void panelPictures() {
        QFETCH(QPixmap, picture);
        QFETCH(QSize, size);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), size);
        // Something is drawn: not a blank, fully transparent square.
        const QImage image = picture.toImage();
        // One fully opaque pixel is enough and ends both loops; a picture made only of translucent
        // pixels would fail.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) == 255;
        QVERIFY(drawn);
    }

    // The Vehicles node's picture stands beside the list's and is none of them.
    void vehiclesPictureIsItsOwn() {
        const QImage car = brindle::VehiclesPicture().toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(car.pixel(corner)), 0);
        // Covers the whole list range, so a list picture added beyond 40 needs this bound raised
        // too.
        for (int index = 1; index <= 40; ++index)
            QVERIFY2(ImageListPicture(index).toImage() != car,
                     qPrintable(QStringLiteral("picture %1").arg(index)));
    }

    void otherPictureChoices() {
        QVERIFY(brindle::LockPicture(true).toImage() != brindle::LockPicture(false).toImage());
        // -1 and 5 are the nearest values outside the decoration choices 0 to 4.
        QVERIFY(brindle::DecorationPicture(-1).isNull());
        QVERIFY(brindle::DecorationPicture(5).isNull());
    }
};

// QPixmap needs a running GUI application, which this macro creates before any slot or data
// function runs.
QTEST_MAIN(TestImageList)
#include "test_imagelist.moc"
