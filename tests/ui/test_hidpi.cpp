// On a screen of twice the density (QT_SCALE_FACTOR=2, set before the application starts)
// the program's own pictures and the map are drawn for the screen's pixels, not a picture of
// one pixel per point scaled up.

#include "config/configtree.h"
#include "config/inireader.h"
#include "config/recordinghost.h"
#include "config/serverdocument.h"
#include "config/servermodel.h"
#include "config/treebuild.h"
#include "map/mapwindow.h"
#include "tree/imagelist.h"

#include <QApplication>
#include <QMenu>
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

} // namespace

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

    void mapIsDrawnAtTheScreensDensity() {
        // A class, so the Layers menu lists its team with a colour.
        const std::string ini = "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n";
        ServerModel model;
        ConfigTree tree;
        SetupTreeView(tree);
        ServerDocument document;
        document.open("server.ini", ini, {});
        RecordingHost host;
        ParseINIText("server.ini", ini, model, tree, host);
        MapWindow w;
        w.setDocument(document);
        w.setModel(model);
        w.resize(700, 813);
        w.show();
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
