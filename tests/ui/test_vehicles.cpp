// The vehicle panel over the document, and the tree's pop-up menu adding and deleting teams,
// classes and vehicles: each one step, undone to the bytes as read, saved to a real file.

#include "fixture.h"

#include "core/ini/treebuild.h"
#include "ui/vehicles/vehiclepanel.h"
#include "ui/widgets/qtext.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Comparing these bytes with the text given to readIni checks the line ends and the spelling of
// numbers as well as the values. The result is a copy, so a later edit does not change it.
QByteArray Bytes(const Harness& h) {
    return QByteArray::fromStdString(h.document.ini().bytes());
}

QStringList BoxTexts(const VehiclePanel& panel) {
    QStringList texts;
    for (const QLineEdit* box : panel.boxes)
        texts << box->text();
    return texts;
}

} // namespace

// Every test builds its own Harness, starts it and then reads an ini, so no document, undo history
// or dialog answer passes from one test to the next and their order does not matter.
class TestVehicles : public QObject {
    Q_OBJECT

  private slots:
    // The tree names each vehicle with its number and model and draws a car, not the
    // aeroplane of the picture list; the node's own text stays the model's name.
    void vehiclesAreNumberedCarsInTheTree() {
        // The key decides whether a number is shown, the text supplies the rest. Leading zeros go,
        // so "vehicle07" gives 7, and three digits work too. A key without digits, or one of a
        // class, leaves the text as it is. The single byte E9 must come out as one accented
        // letter, which reading it as UTF-8 would not give.
        const struct {
            const char* key;
            const char* text;
            QString shown;
        } cases[] = {
            {"vehicle07", "landstal", QString::fromUtf8("Vehicle 7 \u2014 landstal")},
            {"vehicle12", "angel", QString::fromUtf8("Vehicle 12 \u2014 angel")},
            {"vehicle100", "caf\xE9", QString::fromUtf8("Vehicle 100 \u2014 caf\u00E9")},
            {"vehicle", "x", "x"},
            {"class0a", "Class #0", "Class #0"},
        };
        for (const auto& c : cases)
            QCOMPARE(ShownCaption(c.key, c.text), c.shown);
        QVERIFY(!SamePicture(VehiclePicture(), ImageListPicture(Picture::Aeroplane)));
        QVERIFY(!SamePicture(VehiclePicture(), VehiclesPicture()));

        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        const QModelIndex first = h.w().treeView().indexForKey("vehicle01");
        QCOMPARE(first.data().toString(), QString::fromUtf8("Vehicle 1 \u2014 landstal"));
        QCOMPARE(h.tree.node(h.tree.positionOf("vehicle01")).text, std::string("landstal"));
        const QIcon icon = qvariant_cast<QIcon>(first.data(Qt::DecorationRole));
        // The icon is asked for in the picture's own size, so scaling cannot make the two differ.
        QVERIFY(SamePicture(icon.pixmap(VehiclePicture().size()), VehiclePicture()));
    }

    void theVehiclePanelShowsTheLineAndShowingIsNoEdit() {
        Harness h;
        h.startQuietly();
        QImage image(176, 110, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // QImage::save creates no folders, so this one must exist first. The file is named by the
        // model number, 145, which is how the panel finds it for vehicle02.
        QDir().mkpath(h.programFile("images/vehicles"));
        QVERIFY(image.save(h.programFile("images/vehicles/145.jpg"), "JPG"));
        h.readIni(SmallIni());
        h.w().ShowNodePanel("vehicle02");

        VehiclePanel& panel = h.w().vehiclePanel();
        QVERIFY(panel.isVisible());
        // isHidden tells that each panel was itself put away; a panel could also be invisible
        // merely because its parent is.
        for (int i = 0; i < 5; ++i)
            QVERIFY(h.w().panel(i).isHidden());
        // The index counts from 0 and the key from 1, so "vehicle02" is vehicle 1 here and in
        // vehicleLine.
        QCOMPARE(panel.vehicle(), std::optional<std::size_t>(1));
        QCOMPARE(BoxTexts(panel), QStringList({"-110.0", "25.0", "10.0", "90", "2", "2"}));
        QCOMPARE(panel.models->currentItem()->text(),
                 QString("145 - %1").arg(Q(VehicleModelName(145))));
        QVERIFY(panel.caption->text().startsWith("Vehicle 02"));
        QVERIFY(!panel.picture->pixmap().isNull());
        QCOMPARE(panel.line->text(), QString("145 -110.0 25.0 10.0 90 2 2"));

        // Going from one vehicle to the other refills every box and the model list. If that
        // filling counted as typing, the checks below would find an undo step and a modified
        // window.
        h.w().ShowNodePanel("vehicle01");
        QCOMPARE(BoxTexts(panel), QStringList({"-100.0", "20.0", "10.0", "0", "1", "1"}));
        // The picture of model 145 was showing a moment ago, so an empty pixmap also proves that
        // the old one was cleared.
        QVERIFY2(panel.picture->pixmap().isNull(), "no picture of model 130 here");
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.w().isWindowModified());

        h.w().ShowNodePanel("general");
        QVERIFY(panel.isHidden());
    }

    void typingAndChoosingAreStepsThatUndoShowsBack() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        h.w().ShowNodePanel("vehicle02");
        VehiclePanel& panel = h.w().vehiclePanel();

        TypeInto(panel.boxes[0], "-12.5");
        // Only the token of the typed box is replaced. The others keep their spelling: 25.0 does
        // not turn into 25.
        QCOMPARE(h.document.ini().vehicleLine(1),
                 std::optional<std::string>("145 -12.5 25.0 10.0 90 2 2"));
        QCOMPARE(h.document.undoName(), std::string("X of Vehicle 02"));
        QCOMPARE(panel.line->text(), QString("145 -12.5 25.0 10.0 90 2 2"));
        TypeInto(panel.boxes[5], "-1");
        // A choice in the list: the model token, and the node's name follows.
        const int row = RowStartingWith(panel.models, "191 - ");
        QVERIFY(row >= 0);
        // The item must be scrolled into view first, because visualItemRect answers in viewport
        // coordinates and a click outside the viewport would not land on the row.
        panel.models->scrollToItem(panel.models->item(row));
        QTest::mouseClick(panel.models->viewport(), Qt::LeftButton, {},
                          panel.models->visualItemRect(panel.models->item(row)).center());
        QCOMPARE(h.document.ini().vehicleLine(1),
                 std::optional<std::string>("191 -12.5 25.0 10.0 90 2 -1"));
        // The position can be kept through the undos below, since these edits change the text of a
        // node but add and remove none.
        const int node = h.tree.positionOf("vehicle02");
        QCOMPARE(h.tree.node(node).text, VehicleModelName(191));

        // Three steps: the model, colour 2, x (typed key by key, one step).
        QVERIFY(h.document.undo());
        QCOMPARE(panel.models->currentItem()->text().left(4), QString("145 "));
        QCOMPARE(h.tree.node(node).text, VehicleModelName(145));
        QVERIFY(h.document.undo());
        QCOMPARE(BoxTexts(panel).at(5), QString("2"));
        QVERIFY(h.document.undo());
        QCOMPARE(BoxTexts(panel).at(0), QString("-110.0"));
        QCOMPARE(Bytes(h), original);
        QVERIFY(!h.document.canUndo());
        // One redo brings back the whole -12.5, not just its first key.
        QVERIFY(h.document.redo());
        QCOMPARE(BoxTexts(panel).at(0), QString("-12.5"));
    }

    void aBoxThatIsNoNumberShowsRedAndTheLineKeepsIt() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        h.w().ShowNodePanel("vehicle01");
        QLineEdit* angle = h.w().vehiclePanel().boxes[3];
        QVERIFY(!angle->property("invalid").toBool());
        TypeInto(angle, "4,5");
        QVERIFY(angle->property("invalid").toBool());
        QVERIFY2(angle->toolTip().contains("decimals take a point"), qPrintable(angle->toolTip()));
        // The marked text still goes into the line as typed: the mark warns, it does not block the
        // edit.
        QCOMPARE(h.document.ini().vehicleLine(0),
                 std::optional<std::string>("130 -100.0 20.0 10.0 4,5 1 1"));
        TypeInto(angle, "45");
        QVERIFY(!angle->property("invalid").toBool());
        // An emptied box writes nothing: a token is one word.
        TypeInto(angle, "");
        // The last text that was not empty, 45, stays. Writing nothing in its place would leave
        // six tokens, and the first colour would be read as the angle.
        QCOMPARE(h.document.ini().vehicleLine(0),
                 std::optional<std::string>("130 -100.0 20.0 10.0 45 1 1"));
    }

    void aNewVehicleIsSelectedAndUndoTakesItAway() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        Select(h, "class0a");
        Trigger(h, "mnuNewVehicle");
        // The line goes to the very end of the file, although a class was selected, and ends in CR
        // LF like the lines before it.
        QCOMPARE(Bytes(h), original + "vehicle = 130 -400 0 10 0 -1 -1\r\n");
        QCOMPARE(h.w().treeView().selectedKey(), std::string("vehicle03"));
        QVERIFY(h.w().vehiclePanel().isVisible());
        QCOMPARE(h.w().vehiclePanel().vehicle(), std::optional<std::size_t>(2));
        QCOMPARE(h.tree.node(h.tree.positionOf("vehicle03")).text, VehicleModelName(130));
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);

        h.w().undo();
        QCOMPARE(Bytes(h), original);
        // positionOf answers 0 for a key that is not in the tree, which is why the tests for
        // presence ask for more than 0.
        QCOMPARE(h.tree.positionOf("vehicle03"), 0);
        QCOMPARE(h.w().treeView().selectedKey(), std::string("vehicle02"));
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);
    }

    // Zoomed out past the map with its middle over open sea, a new vehicle stands on the
    // map's nearest edge, not far out at sea.
    void aNewVehicleZoomedOutStandsOnTheMap() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        h.map.navigation().setView(0.3, -3000, -3000); // kept as near as the zoom lets it
        // Makes sure the view really lies beyond the map on both axes. Had the zoom limit pulled
        // it back over land, the test would pass without checking anything.
        QVERIFY(h.map.view().worldX(280) < -2350 && h.map.view().worldY(280) > 1950);
        Select(h, "class0a");
        Trigger(h, "mnuNewVehicle");
        // Each axis is held to the map by itself: x below -2350 becomes -2350, y above 1950
        // becomes 1950.
        QCOMPARE(Bytes(h), original + "vehicle = 130 -2350 1950 10 0 -1 -1\r\n");
    }

    // Team 1 moves down to 0 with the same step: the organiser would show no classes for a
    // team after a gap.
    void deletingATeamAsksFirstAndUndoBringsItBack() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        Select(h, "stat_weapon2a");

        // The answer has to be queued before the command runs, because the question is asked and
        // answered inside Trigger.
        h.dialogs.messageAnswers.push_back(MessageAnswer::No);
        Trigger(h, "mnuDeleteTeam");
        QCOMPARE(Bytes(h), original);
        QVERIFY2(Describe(h.dialogs.calls)
                     .contains("Delete Team 0 with its 4 classes? Team 01 becomes Team 0, so "
                               "the teams stay numbered without a gap."),
                 qPrintable(Describe(h.dialogs.calls)));

        h.dialogs.messageAnswers.push_back(MessageAnswer::Yes);
        Trigger(h, "mnuDeleteTeam");
        QByteArray expected = original;
        const qsizetype first = expected.indexOf("class = 0 23");
        // Cuts from the first line of team 0 up to the first line of team 1, which takes all four
        // classes. The next line then gives the remaining class the team number 0.
        expected.remove(first, expected.indexOf("class = 1 96") - first);
        expected.replace("class = 1 96", "class = 0 96");
        QCOMPARE(Bytes(h), expected);
        QCOMPARE(h.document.undoName(), std::string("Delete Team 0"));
        // In a class key the number is the class and the letter the team, a for team 0 and b for
        // team 1. This class0a is therefore the former class0b.
        QCOMPARE(h.w().treeView().selectedKey(), std::string("class0a"));
        QCOMPARE(h.tree.node(h.tree.positionOf("team0")).text, std::string("Team 0"));
        QCOMPARE(h.tree.positionOf("team1"), 0);
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);

        // A single undo must restore both the deleted lines and the old team number.
        h.w().undo();
        QCOMPARE(Bytes(h), original);
        QVERIFY(h.tree.positionOf("class3a") > 0);
        QVERIFY(h.tree.positionOf("class0b") > 0);
        QCOMPARE(h.w().treeView().selectedKey(), std::string("class0a"));
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);
    }

    // Right-clicked on a vehicle or a team, "Selected Item" deletes that one.
    void deleteSelectedItemTakesTheSelectedVehicleOrTeam() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        Select(h, "vehicle01");
        Trigger(h, "mnuDeleteSelected");
        QByteArray expected = original;
        expected.replace("vehicle = 130 -100.0 20.0 10.0 0 1 1\r\n", "");
        QCOMPARE(Bytes(h), expected);
        // The remaining vehicle moves up to number 1, so the same key now names the line that was
        // vehicle02.
        QCOMPARE(h.w().treeView().selectedKey(), std::string("vehicle01"));

        Select(h, "team1");
        // Counted beforehand, so that only a question asked by this deletion would make a
        // difference.
        const std::size_t asked = h.dialogs.calls.size();
        Trigger(h, "mnuDeleteSelected");
        expected.replace("class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n", "");
        QCOMPARE(Bytes(h), expected);
        QCOMPARE(h.dialogs.calls.size(), asked); // one line, no team above: nothing to ask
        QCOMPARE(h.tree.positionOf("team1"), 0);
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);
    }

    void aNewClassAndANewTeamCopyTheSelectedClass() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        h.readIni(original);
        Select(h, "class1a");
        Trigger(h, "mnuNewClass");
        // The copy goes after the last class of team 0 and before team 1, so the lines of a team
        // stay together. It becomes class 4, as classes 0 to 3 were there already.
        QVERIFY(Bytes(h).contains("class = 0 26 -431.25 1144.5 11.071 0 22 60 26 30 12 4\r\n"
                                  "class = 0 24 -380.0 -540.0 17.2 0 18 100 0 0 0 0\r\n"
                                  "class = 1 96"));
        QCOMPARE(h.w().treeView().selectedKey(), std::string("class4a"));
        // The selection is now class4a, the copy just made, so the new team starts with the same
        // values. It takes the next free number, 2, and its line goes in before [vehicles].
        Trigger(h, "mnuNewTeam");
        QVERIFY(
            Bytes(h).contains("class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n"
                              "class = 2 24 -380.0 -540.0 17.2 0 18 100 0 0 0 0\r\n[vehicles]"));
        QCOMPARE(h.w().treeView().selectedKey(), std::string("class0c"));
        QVERIFY(h.tree.positionOf("team2") > 0);
        h.w().undo();
        h.w().undo();
        QCOMPARE(Bytes(h), original);
    }

    void aFullTeamSaysSo() {
        Harness h;
        h.startQuietly();
        QByteArray full;
        // Classes 0 to 32 fill the team. These lines end in a bare LF, and the comparison below
        // expects them back unchanged.
        for (int i = 0; i < 33; ++i)
            full += "class = 0 " + QByteArray::number(i) + " 1 2 3 0 0 0 0 0 0 0\n";
        h.readIni(full);
        Select(h, "class0a");
        Trigger(h, "mnuNewClass");
        QCOMPARE(Bytes(h), full);
        QVERIFY2(Describe(h.dialogs.calls).contains("Team 0 already holds 33 classes"),
                 qPrintable(Describe(h.dialogs.calls)));
        // The refusal comes before any edit, so it leaves no empty step to undo.
        QVERIFY(!h.document.canUndo());
    }

    void deletingAVehicleAsksWhichAndSaveWritesTheLines() {
        Harness h;
        h.startQuietly();
        const QByteArray original = SmallIni();
        const std::string path = h.readIni(original);
        // Showing vehicle02 and then moving to a class leaves the panel remembering that vehicle,
        // which the question then offers as its default. The answer queued below is 1, so the
        // vehicle typed must win over the one offered.
        h.w().ShowNodePanel("vehicle02");
        Select(h, "class2a");
        h.dialogs.inputAnswers.push_back("1");
        Trigger(h, "mnuDeleteVehicle");
        QVERIFY2(Describe(h.dialogs.calls).contains("Delete which vehicle? (1 to 2)"),
                 qPrintable(Describe(h.dialogs.calls)));
        // The vehicle the panel showed last is offered.
        QCOMPARE(h.dialogs.calls.back().defaultAnswer, std::string("2"));
        Select(h, "class2a");
        Trigger(h, "mnuDeleteSelected");
        QVERIFY(h.w().saveFile());
        QByteArray expected = original;
        expected.replace("vehicle = 130 -100.0 20.0 10.0 0 1 1\r\n", "");
        expected.replace("class = 0 25 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n", "");
        // Read back from the disk, the file must hold both deletions, while the .bak beside it
        // keeps the bytes from before the save.
        QCOMPARE(ContentOf(path), expected);
        QCOMPARE(ContentOf(path + ".bak"), original);
    }
};

QTEST_MAIN(TestVehicles)
#include "test_vehicles.moc"
