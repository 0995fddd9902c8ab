// Clicking tree nodes after a read: which panel shows, what the tool bar says, which class
// becomes current, the map and the docked coordinate window; and what a read leaves behind.

#include "fixture.h"

#include "core/ini/treebuild.h"
#include "core/map/boundseditor.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/weaponpanel.h"
#include "ui/map/boundspanel.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/imagelist.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/vehicles/vehiclepanel.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"

#include "ui/classes/summarypanel.h"
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Shows the node, then clicks its caption in the view.
bool ClickInView(TreeView& tv, const std::string& key) {
    // ShowInTree yields an invalid rectangle when the caption cannot be shown. Giving up here
    // keeps a click from landing at a meaningless point and selecting some other node.
    const QRect rect = ShowInTree(tv, key);
    if (!rect.isValid())
        return false;
    // Item views take their mouse events on the viewport, not on the view widget itself, so the
    // click goes there, at the middle of the caption.
    QTest::mouseClick(tv.viewport(), Qt::LeftButton, {}, rect.center());
    // The selection is compared with the key, so a click that lands on a neighbouring row counts
    // as a failure too.
    return tv.selectedKey() == key;
}

// Reaches a node either through a real mouse click or by calling ShowNodePanel directly, so both
// routes can share one set of expectations. A failing QVERIFY2 returns from this helper alone and
// not from the test, which is why callers look at QTest::currentTestFailed() before they go on.
void Click(Harness& h, const std::string& key, bool viaMouse) {
    if (viaMouse)
        QVERIFY2(ClickInView(h.w().treeView(), key), key.c_str());
    else
        h.w().ShowNodePanel(key);
}

// -1 when no panel shows, 99 when more than one does.
int ShownPanel(const MainWindow& w) {
    // The first shown panel replaces -1 with its index, and a further one turns the result into
    // 99. With panels 1 and 3 shown it goes -1, 1, 99, which matches no expected index. The loop
    // uses isHidden rather than isVisible, so the answer does not depend on whether the main
    // window itself is on screen.
    int shown = -1;
    for (int i = 0; i < 5; ++i)
        if (!w.panel(i).isHidden())
            shown = shown == -1 ? i : 99;
    return shown;
}

} // namespace

class TestNodes : public QObject {
    Q_OBJECT

  private slots:
    // The Teams, a team and a class show their classes in a table, and a class its line;
    // another node puts the summary away.
    void teamsTeamAndClassShowASummary() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        const auto cell = [&w](int row, int column) {
            const QTableWidgetItem* item = w.summaryPanel()->table()->item(row, column);
            return item ? item->text() : QString("<none>");
        };
        w.ShowNodePanel("teams");
        QVERIFY(w.summaryPanel() && w.summaryPanel()->isVisible());
        QCOMPARE(w.summaryPanel()->heading(), QString("2 teams with 5 classes."));
        QCOMPARE(w.summaryPanel()->table()->rowCount(), 5);
        QCOMPARE(cell(4, 0), QString("Team 01"));
        QCOMPARE(cell(4, 2), QString("96 Golf Club Gang Member B (PGB)"));

        w.ShowNodePanel("team0");
        QCOMPARE(w.summaryPanel()->heading(), QString("Team 0 has 4 classes."));
        QCOMPARE(w.summaryPanel()->table()->rowCount(), 4);
        QCOMPARE(cell(0, 0), QString("Class #0"));
        QCOMPARE(cell(0, 1), QString("23 Young Hispanic Woman (HFYCG)"));
        QCOMPARE(cell(0, 2), QString("-378.5, -537.2, 17.2"));
        QCOMPARE(cell(0, 3), QString("17 (150), 25 (50)"));
        QCOMPARE(cell(2, 3), QString("none"));

        w.ShowNodePanel("class0b");
        QVERIFY(w.summaryPanel()->heading().contains(
            "class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0"));
        QCOMPARE(w.summaryPanel()->table()->rowCount(), 1);
        QCOMPARE(cell(0, 2), QString("95.4, -1480.2, 10.4"));
        // The summary reads the file as the edits left it, not the lines the read placed.
        QVERIFY(h.document.setClassField(4, ClassField.PosX, "12.5", "x"));
        w.ShowNodePanel("team1");
        QCOMPARE(cell(0, 2), QString("12.5, -1480.2, 10.4"));
        w.ShowNodePanel("class0b");
        QVERIFY(w.summaryPanel()->heading().contains(
            "class = 1 96 12.5 -1480.2 10.4 0 21 60 26 30 0 0"));

        w.ShowNodePanel("general");
        QVERIFY(w.summaryPanel()->isHidden());
        QVERIFY(w.panel(0).isVisible());
        w.ShowNodePanel("vehicle01");
        QVERIFY(w.summaryPanel()->isHidden());
    }

    void readLeavesTreeExpandedOnGeneralConfig() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        TreeView& tv = w.treeView();

        // Vehicle captions are the model names; their rules are checked with the core.
        std::vector<ExpectedNode> nodes = FixedNodes("server.ini");
        // The vehicle keys count from 01 in file order, while the captions come from the model
        // numbers 130 and 145.
        nodes.push_back({"vehicle01", "cars", VehicleModelName(130), 39});
        nodes.push_back({"vehicle02", "cars", VehicleModelName(145), 39});
        // The two team captions differ in form: number 0 stands alone, and number 1 gets a leading
        // zero.
        nodes.push_back({"team0", "teams", "Team 0", 20});
        nodes.push_back({"team1", "teams", "Team 01", 21});
        // Pairs of team and class: four classes in team 0 and one in team 1. Gaps in either count
        // would show up as missing or extra nodes.
        const std::pair<int, int> classes[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}};
        for (const auto& [team, cls] : classes) {
            // The suffix is the class number followed by a letter for the team, so class 3 of team
            // 0 becomes "3a" and class 0 of team 1 becomes "0b". The class key and its three child
            // keys share it.
            const std::string suffix = std::to_string(cls) + char('a' + team);
            const std::string key = "class" + suffix;
            // Class 0 is captioned "Class #0", while the others get a zero in front, so class 3
            // reads "Class #03". The image number is 4 plus the team: 4 for team 0 and 5 for team
            // 1.
            nodes.push_back({key, "team" + std::to_string(team),
                             std::string(cls ? "Class #0" : "Class #") + std::to_string(cls),
                             4 + team});
            nodes.push_back({"stat_modelid" + suffix, key, "Model ID", 36});
            nodes.push_back({"stat_position" + suffix, key, "Spawn location", 37});
            nodes.push_back({"stat_weapon" + suffix, key, "Weapons", 38});
        }
        // The tree's own node list is checked first and then the view against it, so a failure
        // tells whether the data or its display is off.
        VerifyNodes(h.tree, nodes);
        VerifyViewMirrorsTree(tv, h.tree);

        // Just the node at position 1 is expected open here, with the general and teams branches
        // still closed, while the selection already rests on "general".
        QVERIFY(tv.isExpanded(tv.indexOf(1)));
        QVERIFY(!tv.isExpanded(tv.indexForKey("general")));
        QVERIFY(!tv.isExpanded(tv.indexForKey("teams")));
        QCOMPARE(tv.selectedKey(), std::string("general"));
        QCOMPARE(ShownPanel(w), 0);
        // ShownPanel looks at the hidden flags alone. These checks add that the window around the
        // panel is really on screen.
        QVERIFY(w.panel(0).isVisible());
        QVERIFY(w.treeView().isVisible());
        QVERIFY(w.toolBar().isVisible());
        QVERIFY(!w.helpShown());
        QCOMPARE(w.toolBar().caption(), QString("General"));
    }

    void readIsLogged_data() {
        QTest::addColumn<QString>("time");
        // An empty time means the harness clock is left as it is, and the test then expects
        // 12:00:00.
        QTest::newRow("default clock") << QString();
        QTest::newRow("other time") << "08:30:15";
    }

    void readIsLogged() {
        QFETCH(QString, time);
        Harness h;
        h.startQuietly();
        // The clock is changed after the start but before the read, so the lines the read writes
        // must carry the new time.
        if (!time.isEmpty())
            h.clock.time = time.toStdString();
        const std::string t = time.isEmpty() ? "12:00:00" : time.toStdString();
        // Start-up may have logged lines already. The length taken here marks where the read's own
        // lines must begin.
        const std::size_t before = h.log().size();
        h.readIni(SmallIni());
        const std::string log = h.log();

        // The search starts at the old end and must succeed at that very place, so nothing may be
        // logged ahead of this line. The time occurs twice, once as the stamp and once inside the
        // message.
        QVERIFY(log.find("@" + t + ": ParseINI function begin at " + t + "\r\n", before) == before);
        // The message ends in two line breaks of its own: two blank lines follow it.
        const std::string complete = "@" + t + ": Parsing complete!\r\n\r\n\r\n@" + t + ": ";
        QVERIFY2(log.find(complete) != std::string::npos, log.c_str());
        QVERIFY(log.find("@" + t + ": Adding class3a to team0\r\n") != std::string::npos);

        // On screen the same lines, with plain line breaks.
        QString shown = QString::fromStdString(log);
        // The log text ends its lines with a carriage return and a line feed, while toPlainText
        // returns bare line feeds, so the expected text is converted before the comparison.
        shown.replace("\r\n", "\n");
        QCOMPARE(h.w().debugLogBox().toPlainText(), shown);

        // A second read appends; the first read's lines stay.
        h.readIni(SmallIni(), "again.ini");
        // Comparing the first log.size() characters shows that the earlier text is still there
        // unchanged. The search below starts beyond it, so the first read's line cannot satisfy
        // it.
        QCOMPARE(h.log().substr(0, log.size()), log);
        QVERIFY(h.log().find("ParseINI function begin", log.size()) != std::string::npos);
    }

    void clickNode_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("viaMouse");
        QTest::addColumn<QString>("before"); // clicked first, so "unchanged" is visible
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<int>("team");
        QTest::addColumn<int>("cls");

        const QString modifying30 = "Modifying Class 3 under Team 0";
        struct Row {
            const char* key;
            const char* before;
            int panel;
            const char* caption;
            int image;
            QString secondary;
            int team, cls;
        };
        const Row rows[] = {
            {"general", "stat_weapon0b", 0, "General", 2, "Configuration", 1, 0},
            {"general2", "stat_weapon0b", 1, "More options", 2, "Configuration", 1, 0},
            {"main", "stat_weapon0b", -1, "Unknown", 1, "Unknown", 1, 0},
            // The Teams, a team and a class: the summary, under their own heading and the
            // node's picture.
            {"teams", "stat_weapon0b", -1, "Teams", 3, "Every class", 1, 0},
            {"team0", "stat_weapon0b", -1, "Team 0", 20, "4 classes", 1, 0},
            {"team1", "stat_weapon0b", -1, "Team 01", 21, "1 class", 1, 0},
            {"cars", "stat_weapon0b", -1, "Unknown", 1, "Unknown", 1, 0},
            // A class node becomes current.
            {"class2a", "stat_weapon0b", -1, "Class #02", 4, "Team 0", 0, 2},
            {"class0b", "stat_weapon2a", -1, "Class #0", 5, "Team 01", 1, 0},
            {"stat_position3a", "stat_weapon0b", 3, "Coords", 37, modifying30, 0, 3},
            {"stat_modelid3a", "stat_weapon0b", 2, "Model ID", 36, modifying30, 0, 3},
            {"stat_modelid1a", "stat_weapon0b", 2, "Model ID", 36, "Modifying Class 1 under Team 0",
             0, 1},
            {"stat_weapon0b", "stat_modelid3a", 4, "Weapons", 38, "Modifying Class 0 under Team 1",
             1, 0},
            // None of the five panels: the vehicle panel, under a heading of its own.
            {"vehicle01", "stat_modelid3a", -1, "Vehicle", 39, "Vehicle 01", 0, 3},
            {"vehicle02", "general2", -1, "Vehicle", 39, "Vehicle 02", 0, 0},
            // None of the five panels: the world bounds' own, under its own heading.
            {"worldbounds", "stat_modelid3a", -1, "World Boundaries", 40, "Configuration", 0, 3},
        };
        for (const Row& r : rows)
            for (bool mouse : {true, false})
                QTest::addRow("%s %s", r.key, mouse ? "clicked" : "dispatched")
                    << QString(r.key) << mouse << QString(r.before) << r.panel << QString(r.caption)
                    << r.image << r.secondary << r.team << r.cls;
    }

    void clickNode() {
        QFETCH(QString, key);
        QFETCH(bool, viaMouse);
        QFETCH(QString, before);
        QFETCH(int, panel);
        QFETCH(QString, caption);
        QFETCH(int, image);
        QFETCH(QString, secondary);
        QFETCH(int, team);
        QFETCH(int, cls);
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        h.w().ShowNodePanel(before.toStdString());
        // The map goes away and forgets the read's box, so only this click can bring it back.
        h.map.ArrangeTests("1 2 3 4");
        h.map.hide();

        Click(h, key.toStdString(), viaMouse);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(ShownPanel(w), panel);
        if (panel >= 0)
            QVERIFY(w.panel(panel).isVisible());
        QCOMPARE(w.toolBar().caption(), caption);
        QCOMPARE(w.toolBar().image(), image);
        auto* toolImage = w.toolBar().findChild<QLabel*>("ToolImage");
        QVERIFY(toolImage);
        QVERIFY(SamePicture(toolImage->pixmap(), ImageListPicture(image)));
        QCOMPARE(w.toolBar().secondary(), secondary);
        QCOMPARE(h.w().classEdits().selection().team, team);
        QCOMPARE(h.w().classEdits().selection().cls, cls);

        const bool map = key == "worldbounds";
        QCOMPARE(h.map.isVisible(), map);
        const std::string placed = map ? "1200 -1100 900 -950" : "1 2 3 4";
        QCOMPARE(h.map.editor().WorldBounds, "WorldBounds = " + placed);
        QCOMPARE(h.map.valueBox(0)->text(), QString(map ? "1200" : "1"));
        QCOMPARE(h.map.valueBox(3)->text(), QString(map ? "-950" : "4"));
    }

    void spawnLocationFillsTheCoordinateBoxes_data() {
        QTest::addColumn<bool>("viaMouse");
        QTest::newRow("clicked") << true;
        QTest::newRow("dispatched") << false;
    }

    void spawnLocationFillsTheCoordinateBoxes() {
        QFETCH(bool, viaMouse);
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        Click(h, "stat_position3a", viaMouse);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(h.showMe.coords()[0]->text(), QString("-431.25"));
        QCOMPARE(h.showMe.coords()[1]->text(), QString("1144.5"));
        QCOMPARE(h.showMe.coords()[2]->text(), QString("11.071"));

        Click(h, "stat_position0b", viaMouse);
        QCOMPARE(h.showMe.coords()[0]->text(), QString("95.4"));
        QCOMPARE(h.showMe.coords()[1]->text(), QString("-1480.2"));
        QCOMPARE(h.showMe.coords()[2]->text(), QString("10.4"));
    }

    // Suffix 12f: class 12 of the sixth team, two digits before the letter.
    void twoDigitClassOfTheSixthTeam() {
        QByteArray ini = "MaxPlayers = 20\r\n";
        for (int team = 0; team <= 5; ++team)
            for (int c = 0; c <= (team == 5 ? 12 : 0); ++c)
                ini += QString("class = %1 %2 %3.5 %4.25 7 0 0 0 0 0 0 0\r\n")
                           .arg(team)
                           .arg(10 + c)
                           .arg(100 * team + c)
                           .arg(-c)
                           .toLatin1();
        Harness h;
        h.startQuietly();
        h.readIni(ini);
        QVERIFY(h.tree.positionOf("stat_position12f") > 0);

        h.w().ShowNodePanel("stat_position12f");

        QCOMPARE(h.w().classEdits().selection().team, 5);
        QCOMPARE(h.w().classEdits().selection().cls, 12);
        QCOMPARE(h.w().toolBar().secondary(), QString("Modifying Class 12 under Team 5"));
        QCOMPARE(h.showMe.coords()[0]->text(), QString("512.5"));
        QCOMPARE(h.showMe.coords()[1]->text(), QString("-12.25"));
        QCOMPARE(ShownPanel(h.w()), 3);
    }

    void modelPictureInTheToolBar() {
        Harness h;
        h.startQuietly();
        // Both files are put in place before the read. Class 3a uses model 26 and class 1a model
        // 24, while model 25 of class 2a gets no file, which covers a good, a broken and an absent
        // picture.
        QVERIFY(WriteModelPicture(h, 26));                                   // class 3a
        QVERIFY(WriteFile(h.programFile("images/24.jpg"), "not a picture")); // class 1a
        h.readIni(SmallIni());
        ToolBar& bar = h.w().toolBar();
        QVERIFY(!bar.hasPedPicture());

        // The walk alternates between classes with and without a usable picture, so each check has
        // to see a change from the step before it.
        h.w().ShowNodePanel("class3a");
        QVERIFY(bar.hasPedPicture());
        h.w().ShowNodePanel("stat_modelid2a"); // model 25: no file
        QVERIFY(!bar.hasPedPicture());
        QCOMPARE(ShownPanel(h.w()), 2); // the panel still shows
        h.w().ShowNodePanel("stat_weapon3a");
        QVERIFY(bar.hasPedPicture());
        h.w().ShowNodePanel("stat_position1a"); // model 24: unreadable
        QVERIFY(!bar.hasPedPicture());
        h.w().ShowNodePanel("stat_modelid3a");
        QVERIFY(bar.hasPedPicture());
        // Other nodes leave the last class's picture in place.
        h.w().ShowNodePanel("general");
        QVERIFY(bar.hasPedPicture());
        h.w().ShowNodePanel("vehicle01");
        QVERIFY(bar.hasPedPicture());
    }

    void coordinateWindowShowsOnlyWithSpawnPanel() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        w.dockShowMeTick();
        QVERIFY(!h.showMe.isVisible()); // general panel after the read

        for (const char* other :
             {"general", "general2", "stat_modelid3a", "worldbounds", "stat_weapon3a", "class3a"}) {
            w.ShowNodePanel("stat_position3a");
            w.dockShowMeTick();
            QVERIFY2(h.showMe.isVisible(), other);
            w.ShowNodePanel(other);
            w.dockShowMeTick();
            QVERIFY2(!h.showMe.isVisible(), other);
        }
        // The running timer does the same without help.
        w.ShowNodePanel("stat_position0b");
        QTRY_VERIFY_WITH_TIMEOUT(h.showMe.isVisible(), 10000);
        w.ShowNodePanel("general");
        QTRY_VERIFY_WITH_TIMEOUT(!h.showMe.isVisible(), 10000);
    }

    // The whole coordinate window, frame included, stands against the main window's outer
    // right edge, top to top, as tall as the main window: outside it where it is then on the
    // screen, else inside it.
    void coordinateWindowDocksAtTheOuterRightEdge() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        QTRY_VERIFY_WITH_TIMEOUT(!w.expWidthTimer().isActive(), 10000);
        w.ShowNodePanel("stat_position3a");
        const QRect screen = w.screen()->availableGeometry();

        const struct {
            int width; // of the main window
            QPoint shift;
            bool outside;
        } cases[] = {
            {300, {0, 0}, true}, {300, {40, 30}, true}, {0, {0, 0}, false}, {0, {40, 30}, false}};
        for (const auto& c : cases) {
            if (c.width)
                w.resize(c.width, w.height());
            else
                w.resize(screen.width() - 200, w.height());
            w.move(screen.topLeft() + c.shift); // it follows the window
            QCoreApplication::processEvents();
            w.dockShowMeTick();
            const QRect main = w.frameGeometry();
            const QRect form = h.showMe.frameGeometry();
            QVERIFY(h.showMe.isVisible());
            if (c.outside)
                QCOMPARE(form.left(), main.right() + 1);
            else
                QCOMPARE(form.right(), main.right());
            QVERIFY(form.right() <= screen.right());
            QCOMPARE(form.top(), main.top());
            QCOMPARE(form.height(), main.height());
        }
    }

    void secondLoadShowsTheNewFileAlone() {
        Harness h;
        h.startQuietly();
        // Checks every change the model announces while the tree is cut and rebuilt.
        QAbstractItemModelTester tester(&h.w().treeView().treeModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.readIni(SmallIni(), "first.ini");
        // Opened nodes lose their rows cleanly.
        QVERIFY(ShowInTree(h.w().treeView(), "stat_weapon0b").isValid());
        const std::string second = h.writeIni("MaxPlayers = 10\r\n"
                                              "class = 0 61 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
                                              "vehicle = 191 5.0 6.0 7.0 0 1 1\r\n",
                                              "second.ini");
        h.dialogs.openFileAnswers.push_back(second);
        h.w().action("mnuLoad").trigger();

        std::vector<ExpectedNode> nodes = FixedNodes("second.ini");
        nodes.push_back({"vehicle01", "cars", VehicleModelName(191), 39});
        nodes.push_back({"team0", "teams", "Team 0", 20});
        nodes.push_back({"class0a", "team0", "Class #0", 4});
        nodes.push_back({"stat_modelid0a", "class0a", "Model ID", 36});
        nodes.push_back({"stat_position0a", "class0a", "Spawn location", 37});
        nodes.push_back({"stat_weapon0a", "class0a", "Weapons", 38});
        VerifyNodes(h.tree, nodes);
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);

        QCOMPARE(h.model.VehicleCount, 1);
        QCOMPARE(h.model.Vehicles, std::vector<std::string>({"191 5.0 6.0 7.0 0 1 1"}));
        QCOMPARE(h.model.Classes.size(), std::size_t(1));
        QCOMPARE(h.model.ClassSlots[0][1], std::string());
        QCOMPARE(h.model.ClassSlots[1][0], std::string());
        QCOMPARE(TeamBuffersOf(h.model)[1], std::string());
        QCOMPARE(h.model.General.WorldBoundsText, std::string());
        QCOMPARE(h.model.General.MaxPlayers, std::string("10"));
        QCOMPARE(h.w().treeView().selectedKey(), std::string("general"));
    }

    // The team buffers are what the read placed, made when asked: an edit goes to the file
    // alone, and the model stays as the read left it.
    void teamBuffersAreTheReadsAfterAnEdit() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        const std::string read = "0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
                                 "0 24 -380.0 -540.0 17.2 0 18 100 0 0 0 0\r\n"
                                 "0 25 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
                                 "0 26 -431.25 1144.5 11.071 0 22 60 26 30 12 4\r\n";
        QCOMPARE(Q(TeamBuffersOf(h.model)[0]), Q(read));
        const auto placed = h.model.ClassSlots;

        h.w().ShowNodePanel("stat_weapon1a");
        TypeInto(h.w().weaponPanel().rounds[0], "7");
        QVERIFY(h.document.isModified());
        QCOMPARE(Q(h.document.ini().classLine(1).value_or("")),
                 QString("0 24 -380.0 -540.0 17.2 0 18 7 0 0 0 0"));
        QVERIFY(h.model.ClassSlots == placed);
        QCOMPARE(Q(TeamBuffersOf(h.model)[0]), Q(read));
    }

    // The World Boundaries node shows its own panel, under its own heading, beside the map it
    // still brings up: the four sides, the WorldBounds line with Copy, and the map's status.
    // A side typed there is one step of the file, saved with only its number changed; a side
    // that is not a number turns red and changes nothing.
    void worldBoundariesNodeShowsItsOwnPanel() {
        Harness h;
        h.startQuietly();
        const std::string path = h.readIni(SmallIni());
        MainWindow& w = h.w();
        Click(h, "stat_modelid3a", true);
        Click(h, "worldbounds", true);
        if (QTest::currentTestFailed())
            return;
        BoundsPanel& panel = w.boundsPanel();
        QVERIFY(panel.isVisible());
        QCOMPARE(ShownPanel(w), -1);
        QVERIFY(w.vehiclePanel().isHidden());
        QCOMPARE(w.toolBar().caption(), QString("World Boundaries"));
        QCOMPARE(w.toolBar().secondary(), QString("Configuration"));
        QVERIFY(h.map.isVisible());
        const QStringList sides = {"1200", "-1100", "900", "-950"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(panel.sides[static_cast<std::size_t>(i)]->text(), sides[i]);
        QCOMPARE(panel.line->text(), QString("WorldBounds = 1200 -1100 900 -950"));
        QCOMPARE(panel.status->text(), QString(DragHint));
        panel.copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("WorldBounds = 1200 -1100 900 -950"));

        const QByteArray original = QByteArray::fromStdString(h.document.ini().bytes());
        QLineEdit* south = panel.sides[3];
        south->setFocus();
        south->selectAll();
        QTest::keyClicks(south, "south");
        QTest::keyClick(south, Qt::Key_Return);
        QVERIFY(south->property("invalid").toBool());
        QVERIFY2(south->toolTip().contains("'south' is not a number"),
                 qPrintable(south->toolTip()));
        QVERIFY(!h.document.canUndo());

        south->selectAll();
        QTest::keyClicks(south, "-1000");
        QTest::keyClick(south, Qt::Key_Return);
        QVERIFY(!south->property("invalid").toBool());
        QByteArray expected = original;
        expected.replace("WorldBounds = 1200 -1100 900 -950", "WorldBounds = 1200 -1100 900 -1000");
        QCOMPARE(QByteArray::fromStdString(h.document.ini().bytes()), expected);
        QCOMPARE(h.map.valueBox(3)->text(), QString("-1000"));
        QCOMPARE(panel.line->text(), QString("WorldBounds = 1200 -1100 900 -1000"));
        QVERIFY(w.saveFile());
        QCOMPARE(ContentOf(path), expected);
        QVERIFY(h.document.undo());
        QVERIFY(!h.document.canUndo());
        QCOMPARE(south->text(), QString("-950"));

        // Another node hides it.
        Click(h, "general", true);
        QVERIFY(panel.isHidden());
        QCOMPARE(ShownPanel(w), 0);
    }

    // A file without the line: the panel and the map say how to add one, and the first drag
    // on the map adds it.
    void worldBoundariesPanelOfAFileWithoutTheLine() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        QByteArray without = SmallIni();
        without.replace("WorldBounds = 1200 -1100 900 -950\r\n", "");
        h.readIni(without, "other.ini");
        Click(h, "worldbounds", false);
        BoundsPanel& panel = h.w().boundsPanel();
        const QString none = "This file has no WorldBounds line; drag a square to add one";
        QCOMPARE(panel.status->text(), none);
        QCOMPARE(h.map.statusText(), none);
        QCOMPARE(panel.sides[0]->text(), QString("0.0"));
        QVERIFY(!h.map.editor().rectangleShown); // the first file's box is gone
    }
};

// Supplies main with an application object and runs the private slots. The moc include after it is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestNodes)
#include "test_nodes.moc"
