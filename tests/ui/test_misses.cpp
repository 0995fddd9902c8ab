// What the class panels show when the class holds something they cannot show as data: a model
// or weapon number in no catalogue entry, a number without a picture, a coordinate that is
// not a number or lies off the map. The panel says so instead of leaving the last class's
// entry, picture or marker in place, and showing it is still never an edit.

#include "fixture.h"
#include "ui/widgets/qtext.h"

#include "core/text/textutil.h"
#include "core/world/maptransform.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/tree/toolbar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// 0a: everything in the catalogues, with pictures. 1a: model and first weapon in no entry.
// 2a: model 7 and weapon 25, in the catalogues without pictures.
const std::string kShown = "0 12 1.5 2.5 3.5 0 22 100 0 0 0 0";
// Split at spaces, token 1 is the model, tokens 2 to 4 are x, y and z, and token 6 is the first
// weapon. Here that gives 999, then 100.5, -200.25 and 10, then 999 again. Token 8 is weapon 24,
// which does have a picture, so one line holds both a miss and a hit. The tests index these
// tokens, so their order must stay.
const std::string kUnknown = "0 999 100.5 -200.25 10 0 999 100 24 5 0 0";
const std::string kNoPictures = "0 7 1 2 3 0 25 30 0 0 0 0";

// The order of the class lines decides the node keys: the first becomes 0a, the second 1a and the
// third 2a. verifyNoEdit() compares the document with these same bytes, line endings included.
QByteArray Ini() {
    return QByteArray::fromStdString(
        "[general]\r\nMaxPlayers = 24\r\n[classes]\r\nclass = " + kShown +
        "\r\nclass = " + kUnknown + "\r\nclass = " + kNoPictures + "\r\n");
}

bool WritePicture(const Harness& h, const QString& relative, const QColor& colour,
                  QSize size = {40, 48}) {
    // The folder is created first, since QImage::save() does not create missing ones. A picture
    // already there is replaced, and the result is false if saving fails.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(h.programFile(relative)).absolutePath());
    return image.save(h.programFile(relative), "JPG");
}

// Asks for red to lead both other channels by more than 20, so grey and white do not pass. A pale
// 255, 240, 240 fails because 255 is not above 260, while 200, 60, 60 passes.
bool Reddish(const QColor& c) {
    return c.red() > c.green() + 20 && c.red() > c.blue() + 20;
}

// Starts the program, writes pictures for model 12 and weapons 22 and 24, and then reads the three
// classes. Model 7 and weapon 25 get no picture here, and the tests for a missing picture depend
// on that, so adding one would break them.
struct Loaded {
    Harness h;
    Loaded() {
        h.startQuietly();
        QVERIFY(WritePicture(h, "images/12.jpg", QColor(40, 90, 160), {505, 441}));
        QVERIFY(WritePicture(h, "images/weapons/22.jpg", QColor(200, 60, 60)));
        QVERIFY(WritePicture(h, "images/weapons/24.jpg", QColor(60, 200, 60)));
        h.readIni(Ini());
    }
    MainWindow& w() { return h.w(); }
    // The class line the file holds for class `cls` of the first team.
    std::string line(int cls) {
        // Translates the class's place in the first team into its line in the file. The result is
        // an empty string if the class has no source there or the line cannot be read.
        const std::optional<std::size_t> source = ClassSourceOf(h.model, 0, cls);
        return source ? h.document.ini().classLine(*source).value_or("") : std::string();
    }
    QString bytes() const { return Q(h.document.ini().bytes()); }
    // Showing left the file as read: no step, no modified mark, the class line as the file's.
    void verifyNoEdit(int panel, const std::string& fileLine) {
        // The panel argument picks the page whose class line box is read: 2 for the model and 4
        // for the weapons. A failed check leaves only this helper, but Qt Test still records the
        // running test as failed.
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.document.isModified());
        QCOMPARE(bytes(), Q(Ini().toStdString()));
        auto* box = w().panel(panel).findChild<ClassLineBox*>();
        QVERIFY(box);
        QCOMPARE(box->line(), Q("class = " + fileLine));
    }
};

} // namespace

// Every test builds its own Loaded, so edits made in one are gone in the next. Edits are checked
// by reading the class line back through line() and picking out a token, which shows what the
// document holds and not just what the panel displays.
class TestMisses : public QObject {
    Q_OBJECT

  private slots:
    // ---- Model ---------------------------------------------------------------------------

    void modelMissShowsNoEntryAndSaysWhy_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("row"); // the entry selected; empty for none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("note");
        QTest::newRow("model in no entry") << "stat_modelid1a" << Q(kUnknown) << ""
                                           << "Pedestrian: 999"
                                           << "Model 999 is not in the catalogue";
        // The status pads the number to two digits, as in 07, while the list entry and the note
        // write a plain 7.
        QTest::newRow("model without a picture") << "stat_modelid2a" << Q(kNoPictures) << "7 -"
                                                 << "Pedestrian: 07"
                                                 << "Model 7: no picture";
    }

    void modelMissShowsNoEntryAndSaysWhy() {
        QFETCH(QString, key);
        QFETCH(QString, line);
        QFETCH(QString, row);
        QFETCH(QString, status);
        QFETCH(QString, note);
        Loaded l;
        ModelPanel& panel = l.w().modelPanel();
        // A class with an entry and a picture first: nothing of it may stay.
        l.w().ShowNodePanel("stat_modelid0a");
        // Confirms that a picture is showing and the note is hidden, so the checks after the next
        // ShowNodePanel() prove a change and not just an empty start.
        QVERIFY(!panel.picPed->pixmap().isNull());
        QVERIFY(panel.pictureNote->isHidden());

        l.w().ShowNodePanel(key.toStdString());
        if (row.isEmpty()) {
            // A Qt list keeps its current row and its selection separately, so both have to be
            // cleared for no entry to look chosen.
            QCOMPARE(panel.lstPeds->currentRow(), -1);
            QVERIFY(panel.lstPeds->selectedItems().isEmpty());
        } else {
            // The prefix includes the blank and the dash. A bare 7 would also match any entry
            // whose number merely begins with 7.
            QCOMPARE(panel.lstPeds->currentRow(), RowStartingWith(panel.lstPeds, row));
        }
        QCOMPARE(panel.pedIDStatus->text(), status);
        QVERIFY(panel.picPed->pixmap().isNull());
        QVERIFY(panel.pictureNote->isVisible());
        QCOMPARE(panel.pictureNote->text(), note);
        QVERIFY(!l.w().toolBar().hasPedPicture());
        // Has to run before the picker is used below, because that choice is a real edit and
        // changes the line.
        l.verifyNoEdit(2, line.toStdString());

        // The picker goes on working: a choice shows its picture and is the user's edit.
        panel.lstPeds->setCurrentRow(RowStartingWith(panel.lstPeds, "12 -"));
        QVERIFY(!panel.picPed->pixmap().isNull());
        QVERIFY(panel.pictureNote->isHidden());
        QVERIFY(l.w().toolBar().hasPedPicture());
        // The key decides which class was edited, 1 for stat_modelid1a and 2 otherwise. Token 1 is
        // the model, so the line that began 0 999 now begins 0 12.
        QCOMPARE(Q(Split(l.line(key == "stat_modelid1a" ? 1 : 2), " ")[1]), QString("12"));
        QVERIFY(l.h.document.isModified());
    }

    void choosingModelWithoutPictureClearsBothPictures() {
        Loaded l;
        ModelPanel& panel = l.w().modelPanel();
        l.w().ShowNodePanel("stat_modelid0a");
        QVERIFY(l.w().toolBar().hasPedPicture());
        // Here the miss comes from a choice in the list and not from moving to another class. The
        // picture of model 12 has to go from both the panel and the toolbar.
        panel.lstPeds->setCurrentRow(RowStartingWith(panel.lstPeds, "7 -"));
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 07"));
        QVERIFY(panel.picPed->pixmap().isNull());
        QCOMPARE(panel.pictureNote->text(), QString("Model 7: no picture"));
        QVERIFY(!l.w().toolBar().hasPedPicture());
    }

    // The caption stays readable on a white picture: dark pixels behind its light text.
    void pedestrianCaptionHasContrast() {
        Loaded l;
        // Replaces the blue picture Loaded wrote, and does so before the panel shows model 12.
        // White is the hardest background for light text.
        QVERIFY(WritePicture(l.h, "images/12.jpg", Qt::white, {505, 441}));
        l.w().ShowNodePanel("stat_modelid0a");
        ModelPanel& panel = l.w().modelPanel();
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 12"));
        // Grabbing the picture widget also draws the caption lying on it. The caption's geometry
        // can then be used directly as pixel positions in the grabbed image.
        const QImage shown = panel.picPed->grab().toImage();
        const QRect label = panel.pedIDStatus->geometry();
        // Measures the text and not the label, since a label wider than its text would bring in
        // pixels that are not behind any letters.
        const int textWidth =
            panel.pedIDStatus->fontMetrics().horizontalAdvance(panel.pedIDStatus->text());
        // Greys from 90 to 200, such as the soft edges of letters, count as neither dark nor
        // light. For an area of 100 by 16 pixels, more than 800 must be dark and more than 80
        // light, so both the backing and the text have to be there.
        int dark = 0, light = 0;
        for (int x = label.left(); x < label.left() + textWidth; ++x)
            for (int y = label.top(); y <= label.bottom(); ++y) {
                const int grey = qGray(shown.pixel(x, y));
                dark += grey < 90;
                light += grey > 200;
            }
        const int all = textWidth * label.height();
        QVERIFY2(dark > all / 2, qPrintable(QString("%1 dark of %2").arg(dark).arg(all)));
        QVERIFY2(light > all / 20, qPrintable(QString("%1 light of %2").arg(light).arg(all)));
        // The picture beyond the caption is not covered.
        QVERIFY(qGray(shown.pixel(label.left() + textWidth + 20, label.center().y())) > 240);
    }

    // ---- Weapons -------------------------------------------------------------------------

    void weaponMissShowsNoEntryAndSaysWhy() {
        Loaded l;
        WeaponPanel& panel = l.w().weaponPanel();
        l.w().ShowNodePanel("stat_weapon0a");
        // Weapon 22's picture must be showing first, so that the empty display below is proof that
        // it was cleared.
        QVERIFY(!panel.weapDisplay[0]->pixmap().isNull());

        l.w().ShowNodePanel("stat_weapon1a");
        QCOMPARE(panel.weapon[0]->currentIndex(), -1);
        QVERIFY(panel.weapDisplay[0]->pixmap().isNull());
        // The display itself has a short text, and the tooltip adds the number that was not found.
        QCOMPARE(panel.weapDisplay[0]->text(), QString("not in the catalogue"));
        QCOMPARE(panel.weapDisplay[0]->toolTip(), QString("Weapon 999 is not in the catalogue"));
        // The other slots show their own weapons.
        QVERIFY(panel.weapon[1]->currentText().startsWith("24 -"));
        QVERIFY(!panel.weapDisplay[1]->pixmap().isNull());
        QVERIFY(panel.weapDisplay[1]->toolTip().isEmpty());
        // The summary repeats tokens 6 to 11 as they are in the file, so the unknown 999 stays
        // readable even though the list selects nothing.
        QCOMPARE(panel.summary(), QString("Weapon Entry: 999 100 24 5 0 0"));
        l.verifyNoEdit(4, kUnknown);

        // Chosen from the list, the slot is the user's edit like any other.
        QTest::keyClick(panel.weapon[0], Qt::Key_Down);
        QVERIFY(panel.weapon[0]->currentIndex() >= 0);
        // Which entry the key lands on does not matter. The number is taken from the chosen
        // entry's text and then looked for in the line and the summary, so the catalogue may
        // change without breaking the test.
        const std::int32_t chosen = IdFromListEntry(panel.weapon[0]->currentText().toStdString());
        // Token 6 is the first slot's weapon. The summary check after it shows that the 100
        // following the weapon was left alone.
        QCOMPARE(Q(Split(l.line(1), " ")[6]), QString::number(chosen));
        QVERIFY(panel.summary().startsWith(QString("Weapon Entry: %1 100 ").arg(chosen)));
        QVERIFY(l.h.document.isModified());
    }

    void weaponWithoutPictureSaysSo() {
        Loaded l;
        WeaponPanel& panel = l.w().weaponPanel();
        l.w().ShowNodePanel("stat_weapon0a");
        // Comes straight from class 0a, whose weapon 22 has a picture, so a picture left behind
        // would show up here.
        l.w().ShowNodePanel("stat_weapon2a");
        QVERIFY(panel.weapon[0]->currentText().startsWith("25 -"));
        QVERIFY(panel.weapDisplay[0]->pixmap().isNull());
        QCOMPARE(panel.weapDisplay[0]->text(), QString("no picture"));
        QCOMPARE(panel.weapDisplay[0]->toolTip(), QString("Weapon 25: no picture"));
        QCOMPARE(panel.summary(), QString("Weapon Entry: 25 30 0 0 0 0"));
        QVERIFY(!l.h.document.canUndo());
    }

    // ---- Spawn coordinates ---------------------------------------------------------------

    void coordinateNotANumberIsMarked_data() {
        // box is 0 for x, 1 for y and 2 for z. Only x and y place the marker on the map, so a bad
        // z marks its box but leaves the marker showing.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("markerShown");
        QTest::newRow("x letters") << 0 << "abc"
                                   << "'abc' is not a number" << false;
        // The whole text has to be a number. Reading only the leading digits would accept this as
        // 12.
        QTest::newRow("y digits then letters") << 1 << "12abc"
                                               << "'12abc' is not a number" << false;
        QTest::newRow("x decimal comma")
            << 0 << "1,5"
            << "'1,5' is not a number: decimals take a point, as in 1.5" << false;
        QTest::newRow("y emptied") << 1 << ""
                                   << "Empty: not a number" << false;
        QTest::newRow("z letters") << 2 << "high"
                                   << "'high' is not a number" << true;
    }

    void coordinateNotANumberIsMarked() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, why);
        QFETCH(bool, markerShown);
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        QLineEdit* edit = l.h.showMe.coords()[static_cast<std::size_t>(box)];
        const QString toolTipBefore = edit->toolTip();
        QStringList tipsBefore; // each box its own
        for (const QLineEdit* coord : l.h.showMe.coords())
            tipsBefore << coord->toolTip();
        // Samples one pixel near the corner of the box, away from the text, as its background. The
        // same pixel is compared again once the box holds a number.
        const QColor backgroundBefore = edit->grab().toImage().pixelColor(3, 3);
        QVERIFY(!Reddish(backgroundBefore));
        QVERIFY(panel.markerShown());

        TypeInto(edit, typed);
        // Only the beginning is compared, which leaves room for the tooltip to say more after the
        // reason.
        QVERIFY2(edit->toolTip().startsWith(why), qPrintable(edit->toolTip()));
        QVERIFY(Reddish(edit->grab().toImage().pixelColor(3, 3)));
        QCOMPARE(panel.markerShown(), markerShown);
        QCOMPARE(panel.picPedCoords->isHidden(), !markerShown);
        // The pointer is for a spot that is known but off the map. Without a number there is no
        // direction to point in, so it must stay away.
        QVERIFY(!panel.MAPVC->showsPointer());
        // Stored as typed; an emptied box keeps the file's token (one word).
        const QString kept[] = {"100.5", "-200.25", "10"};
        // Coordinates start at token 2. Emptying y, box 1, therefore leaves token 3 at -200.25,
        // while typing 1,5 into x puts exactly 1,5 into token 2.
        QCOMPARE(Q(Split(l.line(1), " ")[static_cast<std::size_t>(2 + box)]),
                 typed.isEmpty() ? kept[box] : typed);
        for (int other = 0; other < 3; ++other)
            if (other != box)
                QVERIFY(l.h.showMe.coords()[static_cast<std::size_t>(other)]->toolTip() ==
                        tipsBefore[other]);

        // A number again: the box and the marker come back.
        TypeInto(edit, "12.5");
        QCOMPARE(edit->toolTip(), toolTipBefore);
        QCOMPARE(edit->grab().toImage().pixelColor(3, 3), backgroundBefore);
        QVERIFY(panel.markerShown());
    }

    void markerOffTheMapIsPointedAt_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        // Directions are in screen terms, where y grows downwards, so north is -1 although its
        // world y is positive.
        QTest::addColumn<QPoint>("toward"); // signs of the direction from the edge
        QTest::newRow("east, beyond the picture") << "5000"
                                                  << "0" << QPoint(1, 0);
        QTest::newRow("east, in the columns the panel cuts off") << "1300"
                                                                 << "0" << QPoint(1, 0);
        // Only the axis on which the spot leaves the map counts. With x at -3000 and y at 100, the
        // direction is straight west, although y is not zero.
        QTest::newRow("west") << "-3000"
                              << "100" << QPoint(-1, 0);
        QTest::newRow("north") << "0"
                               << "2600" << QPoint(0, -1);
        QTest::newRow("south") << "-500"
                               << "-2600" << QPoint(0, 1);
        QTest::newRow("north-east") << "4000"
                                    << "4000" << QPoint(1, -1);
    }

    void markerOffTheMapIsPointedAt() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QPoint, toward);
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        // Class 1a starts on the map, so a pointer seen later comes from the typed coordinates.
        QVERIFY(!panel.MAPVC->showsPointer());
        TypeInto(l.h.showMe.coords()[0], x);
        TypeInto(l.h.showMe.coords()[1], y);

        QVERIFY(panel.MAPVC->showsPointer());
        const SpawnMarkerView view = panel.markerView();
        QCOMPARE(view.kind, SpawnMarkerView::Kind::OffMap);
        // Values within 1e-9 of zero count as zero, so a tiny rounding remainder does not turn a
        // straight direction into a diagonal one.
        auto sign = [](double v) { return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0; };
        QCOMPARE(QPoint(sign(view.towardX), sign(view.towardY)), toward);
        // Drawn in the team's colour, wholly on the part of the map the panel shows.
        // The panel cuts off the map's right-hand columns.
        const QRect seen =
            QRect(QPoint(), panel.MAPVC->size()) & QRect(-panel.MAPVC->pos(), panel.size());
        // The panel's rectangle is moved into the map's own coordinates and cut with the map's,
        // which leaves 353 by 400 pixels. The pointer has to fit into this area and not merely
        // into the whole map.
        QCOMPARE(seen.size(), QSize(353, 400));
        const QPolygonF pointer = panel.MAPVC->pointer();
        QVERIFY(seen.contains(pointer.boundingRect().toAlignedRect()));
        // Adds a third of each of the three corners to get the triangle's centre. That pixel lies
        // well inside the shape, so its colour is not mixed with the map at an edge.
        QPointF middle;
        for (const QPointF& corner : pointer)
            middle += corner / 3;
        const QImage shown = panel.MAPVC->grab().toImage();
        QCOMPARE(shown.pixelColor(middle.toPoint()), panel.markerColour());
        // Its tip touches the edge it points through.
        const QRectF edges(seen);
        // Two pixels of slack are allowed at the edge. Each axis is checked only where the
        // direction is not zero, so north-east has to touch both the right and the top edge.
        const QRectF tipArea = pointer.boundingRect();
        if (toward.x() > 0)
            QVERIFY(tipArea.right() >= edges.right() - 2);
        if (toward.x() < 0)
            QVERIFY(tipArea.left() <= edges.left() + 2);
        if (toward.y() < 0)
            QVERIFY(tipArea.top() <= edges.top() + 2);
        if (toward.y() > 0)
            QVERIFY(tipArea.bottom() >= edges.bottom() - 2);
        // Stored as typed, as before.
        QCOMPARE(Q(Split(l.line(1), " ")[2]), x);
        QCOMPARE(Q(Split(l.line(1), " ")[3]), y);

        // Back on the map, the pointer goes.
        TypeInto(l.h.showMe.coords()[0], "0");
        TypeInto(l.h.showMe.coords()[1], "0");
        QVERIFY(!panel.MAPVC->showsPointer());
        // World 0, 0 lies at pixel 241, 200 of the map, so the normal marker is back in its exact
        // place.
        QCOMPARE(panel.markerPosition(), QPoint(241, 200));
    }

    void dragOffTheMapPointsAtTheSpot() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        QWidget* map = panel.MAPVC;
        // Press, move and release are sent one by one so that the state can be checked while the
        // button is still down. A move names no button of its own but lists the left one as held,
        // as Qt does during a drag.
        SendMouse(map, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        SendMouse(map, QEvent::MouseMove, QPoint(-40, 150), Qt::NoButton, Qt::LeftButton);
        QVERIFY(panel.MAPVC->showsPointer());
        QVERIFY(panel.markerView().towardX < 0);
        SendMouse(map, QEvent::MouseButtonRelease, QPoint(-40, 150), Qt::LeftButton, {});
        // The spot dragged to is what the boxes and the line hold.
        float worldX = 0, worldY = 0;
        // The expected value comes from converting the release point, so the test contains no
        // fixed world coordinate. Box and line are both compared as FormatFloat() writes it.
        PixelToCoord(-40, 150, true, worldX, worldY);
        QCOMPARE(l.h.showMe.coords()[0]->text(), Q(FormatFloat(worldX)));
        QCOMPARE(Q(Split(l.line(1), " ")[2]), Q(FormatFloat(worldX)));
        QVERIFY(panel.MAPVC->showsPointer());
        // A spot off the map is still a proper number. It gets the pointer, but its box must not
        // be marked as one holding letters would be.
        QVERIFY(!l.h.showMe.coords()[0]->property("invalid").toBool());
    }
};

// This source has a main() of its own, so it is built as a program separate from the other tests.
QTEST_MAIN(TestMisses)
#include "test_misses.moc"
