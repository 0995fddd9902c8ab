// The Edit menu's structure items and the keys of a desktop editor: Add Class, Add Vehicle,
// Add Team, Insert, Duplicate and Delete on the tree's selection, the pop-up menu from the
// keyboard, the tree's focus mark, and the map's arrow keys.

#include "fixture.h"

#include "core/ini/inidocument.h"
#include "core/text/textutil.h"
#include "ui/general/generalpanel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

struct Loaded {
    Harness h;
    Loaded() {
        h.startQuietly();
        h.readIni(SmallIni());
        h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.w()));
    }
    TreeView& tv() { return h.w().treeView(); }
    void select(const std::string& key) {
        ShowInTree(tv(), key);
        tv().selectPosition(h.tree.positionOf(key));
    }
    const IniDocument& ini() { return h.document.ini(); }
    // The keyboard in the tree, as a user who clicked it or tabbed to it.
    void focusTree() {
        QApplication::setActiveWindow(&h.w());
        tv().setFocus();
        QVERIFY(QTest::qWaitFor([this] { return tv().hasFocus(); }));
    }
};

std::vector<std::string> ClassLines(const IniDocument& ini) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ini.classCount(); ++i)
        out.push_back(*ini.classLine(i));
    return out;
}

} // namespace

class TestEditKeys : public QObject {
    Q_OBJECT

  private slots:
    // Each item on each kind of selected node: how many class, vehicle and team lines the
    // file then has, and that one undo takes it back whole.
    void editItemsActOnTheSelection_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("vehicles");
        QTest::addColumn<int>("team"); // the team the new class line joins; -1 for none
        // SmallIni: five classes (four in team 0), two vehicles.
        QTest::newRow("Add Class on a class") << "Add &Class"
                                              << "class1a" << 6 << 2 << 0;
        QTest::newRow("Add Class on team 1") << "Add &Class"
                                             << "team1" << 6 << 2 << 1;
        QTest::newRow("Add Vehicle") << "Add &Vehicle"
                                     << "class1a" << 5 << 3 << -1;
        QTest::newRow("Add Team") << "Add &Team"
                                  << "teams" << 6 << 2 << 2;
        QTest::newRow("Insert on Teams") << "&Insert into Selected"
                                         << "teams" << 6 << 2 << 2;
        QTest::newRow("Insert on a team") << "&Insert into Selected"
                                          << "team1" << 6 << 2 << 1;
        QTest::newRow("Insert on a class item") << "&Insert into Selected"
                                                << "stat_position0a" << 6 << 2 << 0;
        QTest::newRow("Insert on Vehicles") << "&Insert into Selected"
                                            << "cars" << 5 << 3 << -1;
        QTest::newRow("Duplicate a class") << "D&uplicate"
                                           << "class0b" << 6 << 2 << 1;
        QTest::newRow("Duplicate a vehicle") << "D&uplicate"
                                             << "vehicle02" << 5 << 3 << -1;
        QTest::newRow("Delete a class") << "&Delete"
                                        << "class2a" << 4 << 2 << -1;
        QTest::newRow("Delete a vehicle") << "&Delete"
                                          << "vehicle01" << 5 << 1 << -1;
    }

    void editItemsActOnTheSelection() {
        QFETCH(QString, item);
        QFETCH(QString, selected);
        QFETCH(int, classes);
        QFETCH(int, vehicles);
        QFETCH(int, team);
        Loaded l;
        const std::string before = l.ini().bytes();
        l.select(Std(selected));
        QAction* action = MenuItem(l.h.w(), "&Edit", item);
        QVERIFY(action);
        emit MenuItem(l.h.w(), "&Edit")->menu()->aboutToShow();
        QVERIFY2(action->isEnabled(), qPrintable(item + " on " + selected));
        action->trigger();
        QVERIFY2(l.h.dialogs.messages().empty(), qPrintable(Describe(l.h.dialogs.messages())));
        QCOMPARE(int(l.ini().classCount()), classes);
        QCOMPARE(int(l.ini().vehicleCount()), vehicles);
        if (team >= 0) {
            // The new line is the one not in the old file: its team as expected.
            IniDocument old(before);
            const std::vector<std::string> was = ClassLines(old);
            int found = -1;
            for (std::size_t i = 0; i < l.ini().classCount(); ++i) {
                const std::string line = *l.ini().classLine(i);
                if (i >= was.size() || was[i] != line) {
                    found = *ClassLineTeam(line);
                    break;
                }
            }
            QCOMPARE(found, team);
        }
        QVERIFY(l.h.document.undo());
        QCOMPARE(l.ini().bytes(), before);
    }

    // A new or deleted line rebuilds the tree: what the user had open stays open.
    void rebuildingTheTreeKeepsOpenNodesOpen() {
        Loaded l;
        const std::vector<std::string> open = {"teams", "team0", "class1a", "team1", "cars"};
        for (const std::string& key : open)
            l.tv().expand(l.tv().indexForKey(key));
        l.select("class1a");
        MenuItem(l.h.w(), "&Edit", "Add &Class")->trigger();
        QCOMPARE(int(l.ini().classCount()), 6);
        for (const std::string& key : open)
            QVERIFY2(l.tv().isExpanded(l.tv().indexForKey(key)), key.c_str());
        QVERIFY(!l.tv().isExpanded(l.tv().indexForKey("class0a")));
        l.select("vehicle01");
        MenuItem(l.h.w(), "&Edit", "&Delete")->trigger();
        for (const std::string& key : open)
            QVERIFY2(l.tv().isExpanded(l.tv().indexForKey(key)), key.c_str());
    }

    // A marker taken on the map highlights its class's item in the tree, its nodes opened,
    // and keeps it there through the drag.
    void aMarkerTakenOnTheMapIsHighlightedInTheTree() {
        Loaded l;
        MapWindow& map = l.h.map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        std::optional<std::size_t> hit;
        for (std::size_t i = 0; i < map.markers().size(); ++i)
            if (map.markers()[i].key == "stat_position0b")
                hit = i;
        QVERIFY(hit);
        const MapMarker m = map.markers()[*hit];
        const QPoint at(int(map.view().columnAt(m.x)), int(map.view().rowAt(m.y)));
        QTest::mousePress(&map, Qt::LeftButton, {}, at);
        QTest::mouseMove(&map, at + QPoint(12, 9));
        QTest::mouseRelease(&map, Qt::LeftButton, {}, at + QPoint(12, 9));
        QCOMPARE(l.tv().selectedKey(), std::string("stat_position0b"));
        const QModelIndex index = l.tv().currentIndex();
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            QVERIFY(l.tv().isExpanded(p));
        QVERIFY(l.tv().visualRect(index).isValid());
        QVERIFY(l.h.document.isModified()); // the drag moved it
    }

    // Items are off where they have nothing to act on; nothing is open: all off.
    void editItemsFollowTheSelection() {
        Harness h;
        h.startQuietly();
        for (const char* name : {"mnuAddClass", "mnuInsert", "mnuDuplicate", "mnuDelete"})
            QVERIFY2(!h.w().action(name).isEnabled(), name);
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        const struct {
            const char* key;
            bool insert, duplicate, remove;
        } cases[] = {
            {"general", false, false, false}, {"teams", true, false, false},
            {"team0", true, false, true},     {"class0a", true, true, true},
            {"cars", true, false, false},     {"vehicle01", true, true, true},
        };
        for (const auto& c : cases) {
            ShowInTree(tv, c.key);
            tv.selectPosition(h.tree.positionOf(c.key));
            QCOMPARE(tv.selectedKey(), std::string(c.key));
            QCOMPARE(h.w().action("mnuAddClass").isEnabled(), true);
            QVERIFY2(h.w().action("mnuInsert").isEnabled() == c.insert, c.key);
            QVERIFY2(h.w().action("mnuDuplicate").isEnabled() == c.duplicate, c.key);
            QVERIFY2(h.w().action("mnuDelete").isEnabled() == c.remove, c.key);
        }
    }

    // Del and Ins act in the tree; in a text box they stay the box's keys.
    void deleteAndInsertKeysBelongToTheTree() {
        Loaded l;
        l.select("vehicle02");
        l.focusTree();
        QTest::keyClick(&l.tv(), Qt::Key_Delete);
        QCOMPARE(int(l.ini().vehicleCount()), 1);
        l.select("team1");
        l.focusTree();
        QTest::keyClick(&l.tv(), Qt::Key_Insert);
        QCOMPARE(int(l.ini().classCount()), 6);

        l.h.w().ShowNodePanel("general");
        QLineEdit* box = l.h.w().generalPanel().findChild<QLineEdit*>();
        QVERIFY(box);
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(int(l.ini().classCount()), 6);
        QCOMPARE(int(l.ini().vehicleCount()), 1);
    }

    void popUpMenuOpensFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void popUpMenuOpensFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Loaded l;
        l.select("class1a");
        l.focusTree();
        QSignalSpy shown(&l.tv(), &TreeView::contextMenuShown);
        QTest::keyClick(&l.tv(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.count(), 1);
        QVERIFY(l.h.w().contextMenu().isVisible());
        // Under the current node, not wherever the mouse is.
        const QRect row = l.tv().visualRect(l.tv().currentIndex());
        const QPoint under = l.tv().viewport()->mapToGlobal(row.bottomLeft());
        QVERIFY((l.h.w().contextMenu().pos() - under).manhattanLength() < 40);
        l.h.w().contextMenu().hide();
        // A node without a menu opens none.
        l.select("general");
        QTest::keyClick(&l.tv(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.count(), 1);
    }

    // The current node wears a mark while the keyboard is in the tree, none without it.
    void treeShowsTheFocusMark() {
        Loaded l;
        l.select("teams");
        l.focusTree();
        const QRect row = l.tv().visualRect(l.tv().currentIndex());
        const QImage focused = l.tv().viewport()->grab().toImage();
        l.h.w().generalPanel().setFocus();
        QVERIFY(QTest::qWaitFor([&l] { return !l.tv().hasFocus(); }));
        const QImage unfocused = l.tv().viewport()->grab().toImage();
        int differ = 0;
        for (int x = row.left(); x <= row.right(); ++x)
            differ += focused.pixel(x, row.top()) != unfocused.pixel(x, row.top());
        QVERIFY2(differ > row.width() / 4, qPrintable(QString("%1 pixels differ").arg(differ)));
    }

    // Arrows pan; Shift+arrows move the marker clicked last by 1 world unit, Ctrl+Shift by 10,
    // each press one undoable step.
    void mapArrowKeysPanAndMoveTheMarker() {
        Loaded l;
        MapWindow& map = l.h.map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        map.navigation().setView(4, 100, 100);
        const PointF origin = map.view().origin();
        QTest::keyClick(&map, Qt::Key_Right);
        QVERIFY(map.view().origin().x > origin.x);
        QTest::keyClick(&map, Qt::Key_Down);
        QVERIFY(map.view().origin().y > origin.y);

        // The vehicle 1 at (-100, 20): click its marker, then nudge it.
        std::optional<std::size_t> hit;
        for (std::size_t i = 0; i < map.markers().size(); ++i)
            if (map.markers()[i].key == "vehicle01")
                hit = i;
        QVERIFY(hit);
        map.navigation().fit();
        const MapMarker& m = map.markers()[*hit];
        // Zoomed in, apart from vehicle 2 ten units away.
        map.navigation().zoomBy(16, QPointF(map.view().columnAt(m.x), map.view().rowAt(m.y)));
        const QPoint at(int(map.view().columnAt(m.x)), int(map.view().rowAt(m.y)));
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(map.markerUnder(at).value_or(999), *hit);
        const std::string before = l.ini().bytes();
        QTest::keyClick(&map, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(*l.ini().vehicleLine(0), std::string("130 -99 20.0 10.0 0 1 1"));
        QTest::keyClick(&map, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(*l.ini().vehicleLine(0), std::string("130 -99 30 10.0 0 1 1"));
        QVERIFY(l.h.document.undo());
        QCOMPARE(*l.ini().vehicleLine(0), std::string("130 -99 20.0 10.0 0 1 1"));
        QVERIFY(l.h.document.undo());
        QCOMPARE(l.ini().bytes(), before);

        // A class or vehicle chosen in the tree is the one they move.
        l.select("vehicle02");
        l.h.w().ShowNodePanel("vehicle02");
        QTest::keyClick(&map, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(*l.ini().vehicleLine(1), std::string("145 -111 25.0 10.0 90 2 2"));
        l.h.w().ShowNodePanel("class0b");
        QTest::keyClick(&map, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(*l.ini().classLine(4), std::string("1 96 95.4 -1481.2 10.4 0 21 60 26 30 0 0"));
    }
};

QTEST_MAIN(TestEditKeys)
#include "test_editkeys.moc"
