// On a screen of twice the density (QT_SCALE_FACTOR=2, set before the application starts)
// the program's own pictures and the map are drawn for the screen's pixels, not a picture of
// one pixel per point scaled up.

#include "mapfixture.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/imagelist.h"
#include "ui/widgets/picture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace brindle;

namespace {

// 2 x 2 blocks of device pixels that are not one colour: none in a picture scaled up from
// one pixel per point without smoothing, many along the edges of one drawn for the density.
int MixedBlocks(const QImage& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a ||
                image.pixel(x + 1, y + 1) != a)
                ++mixed;
        }
    return mixed;
}

// A picture file as the build writes one (marked) or as an operator drops one in (plain): one
// colour, or a check of `cell` pixels that has detail at any scale.
struct PictureFile {
    QString name;
    QSize size;
    int cell; // 0: one colour
    bool ours;
};

bool Write(const QString& folder, const PictureFile& file) {
    QImage picture(file.size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool dark = file.cell > 0 && (x / file.cell + y / file.cell) % 2 == 1;
            picture.setPixel(x, y, dark ? qRgb(60, 90, 200) : qRgb(230, 200, 40));
        }
    QImageWriter writer(folder + "/" + file.name, "jpeg");
    writer.setQuality(100);
    if (file.ours)
        writer.setText(kPlaceholderMarkKey, kPlaceholderMarkValue);
    return QDir().mkpath(folder) && writer.write(picture);
}

// Either colour of the pictures or a blend of them, not the label's black.
bool IsPictures(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 100;
}

} // namespace

Q_DECLARE_METATYPE(PictureFile)

class TestHiDpi : public QObject {
    Q_OBJECT

  private slots:
    void theScreenIsTwiceAsDense() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void picturesAreDrawnAtTheScreensDensity() {
        for (const QPixmap& picture : {ImageListPicture(1), ImageListPicture(4), VehiclesPicture(),
                                       LockPicture(true), RevealPicture(false), AlertPicture()}) {
            QCOMPARE(picture.devicePixelRatio(), 2.0);
            QCOMPARE(picture.deviceIndependentSize(), picture.size() / 2.0);
            QVERIFY(MixedBlocks(picture.toImage()) > 4);
        }
        QCOMPARE(ImageListPicture(1).deviceIndependentSize(), QSizeF(32, 32));
    }

    // The model panel shows its picture unscaled: the build's double-size one fills the same
    // points with twice the pixels, and a real picture at the old size keeps its size.
    void modelPicturesUseTheDoubleSizeOne_data() {
        QTest::addColumn<QList<PictureFile>>("files");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("points");
        QTest::addColumn<bool>("detail");
        const QSize model(505, 441), twice(1010, 882);
        QTest::newRow("ours with its double")
            << QList<PictureFile>{{"7.jpg", model, 0, true}, {"7@2x.jpg", twice, 3, true}} << 2.0
            << model << true;
        QTest::newRow("ours without a double")
            << QList<PictureFile>{{"7.jpg", model, 0, true}} << 1.0 << model << false;
        QTest::newRow("a real one at the old size beside our double")
            << QList<PictureFile>{{"7.jpg", model, 0, false}, {"7@2x.jpg", twice, 3, true}} << 1.0
            << model << false;
        QTest::newRow("a small real one beside our double")
            << QList<PictureFile>{{"7.jpg", {40, 30}, 0, false}, {"7@2x.jpg", twice, 3, true}}
            << 1.0 << QSize(40, 30) << false;
        QTest::newRow("a real double beside our picture")
            << QList<PictureFile>{{"7.jpg", model, 0, true}, {"7@2x.jpg", twice, 3, false}} << 2.0
            << model << true;
    }

    void modelPicturesUseTheDoubleSizeOne() {
        QFETCH(QList<PictureFile>, files);
        QFETCH(double, ratio);
        QFETCH(QSize, points);
        QFETCH(bool, detail);
        QTemporaryDir dir;
        for (const PictureFile& file : files)
            QVERIFY(Write(dir.filePath("images"), file));
        ModelPanel panel(dir.path().toStdString());
        panel.resize(353, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.ShowModel(7);
        const QPixmap shown = panel.picPed->pixmap();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.deviceIndependentSize(), QSizeF(points));

        // Grabbed from the label's own corner, which lies 152 x 88 points above the panel's.
        const QImage shot = panel.picPed->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        const QRect picture(QPoint(), points * 2);
        // Above the status line that lies over the picture's foot.
        const int mixed = MixedBlocks(shot.copy(picture & QRect(0, 0, 1010, 2 * 420)));
        if (detail)
            QVERIFY2(mixed > 10000, qPrintable(QString::number(mixed)));
        else
            QCOMPARE(mixed, 0);
        // At its place and size: its last device pixel is the picture's, the next one not.
        QVERIFY(IsPictures(shot.pixel(picture.bottomRight() - QPoint(1, 1))));
        if (points != QSize(505, 441))
            QVERIFY(!IsPictures(shot.pixel(picture.bottomRight() + QPoint(4, 4))));
    }

    // The weapon slots show the picture at half its size, i.e. at scale 2 pixel for pixel from
    // the one-pixel-per-point file; the double one still gives them twice the pixels.
    void weaponPicturesUseTheDoubleSizeOne() {
        QTemporaryDir dir;
        const QString weapons = dir.filePath("images/weapons");
        QVERIFY(Write(weapons, {"5.jpg", {82, 98}, 0, true}));
        QVERIFY(Write(weapons, {"5@2x.jpg", {164, 196}, 3, true}));
        QVERIFY(Write(weapons, {"6.jpg", {82, 98}, 0, false}));
        QVERIFY(Write(weapons, {"6@2x.jpg", {164, 196}, 3, true}));
        WeaponPanel panel(dir.path().toStdString());
        panel.setEntries({"5 - Knife", "6 - Bat"});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const struct {
            int entry;
            double ratio;
            bool detail;
        } cases[] = {{0, 2.0, true}, {1, 1.0, false}};
        for (const auto& c : cases) {
            panel.weapon[0]->setCurrentIndex(c.entry);
            panel.PickWeapon(0);
            QLabel* slot = panel.weapDisplay[0];
            QCOMPARE(slot->pixmap().devicePixelRatio(), c.ratio);
            QCOMPARE(slot->pixmap().deviceIndependentSize(), QSizeF(82, 98));
            QCOMPARE(slot->size(), QSize(41, 49));
            // Inside the frame.
            const QImage shot = slot->grab().toImage().copy(QRect(2, 2, 78, 94));
            const int mixed = MixedBlocks(shot);
            if (c.detail)
                QVERIFY2(mixed > 500, qPrintable(QString::number(mixed)));
            else
                QCOMPARE(mixed, 0);
        }
    }

    void mapIsDrawnAtTheScreensDensity() {
        // The file's classes, so the Layers menu lists their teams with a colour.
        brindle::testing::MapShown shown;
        MapWindow& w = shown.w();
        w.resize(700, 813);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        // Above the map's foot, where the coordinates and the buttons lie over it.
        const QImage map =
            shot.copy(QRect(QPoint(), w.mapArea().adjusted(0, 0, 0, -40).size() * 2));
        QVERIFY2(MixedBlocks(map) > 1000, qPrintable(QString::number(MixedBlocks(map))));
        // The Layers menu's team colours too.
        emit w.layersMenu()->aboutToShow(); // it lists the file's teams as it opens
        const QList<QAction*> actions = w.layersMenu()->actions();
        const auto team = std::find_if(actions.begin(), actions.end(),
                                       [](QAction* a) { return !a->icon().isNull(); });
        QVERIFY(team != actions.end());
        const QPixmap swatch = (*team)->icon().pixmap(QSize(12, 12), 2.0);
        QCOMPARE(swatch.size(), QSize(24, 24));
        QVERIFY(MixedBlocks(swatch.toImage()) > 4);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
