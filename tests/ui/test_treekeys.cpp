// The tree as a keyboard user and a user of the expand arrows meets it: every way of making a
// node current shows that node's panel, exactly as a click on it does, and the reader's own
// selecting shows nothing of its own.

#include "fixture.h"

#include "ui/classes/classpaneledits.h"

#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"

#include <QtTest>
#include <set>

using namespace brindle;
using namespace brindle::testing;

namespace {

// What the window shows for the current node: the visible panel, the tool bar's lines and
// the current class.
struct Shown {
    int panel = -1; // 99 when more than one shows
    QString caption;
    QString secondary;
    std::int32_t team = -1;
    std::int32_t cls = -1;
    bool operator==(const Shown&) const = default;
};

Shown WhatShows(const Harness& h) {
    Shown s;
    for (int i = 0; i < 5; ++i)
        if (!h.w().panel(i).isHidden())
            s.panel = s.panel == -1 ? i : 99;
    s.caption = h.w().toolBar().caption();
    s.secondary = h.w().toolBar().secondary();
    s.team = h.w().classEdits().selection().team;
    s.cls = h.w().classEdits().selection().cls;
    return s;
}

QString Describe(const Shown& s) {
    return QStringLiteral("panel %1, '%2' / '%3', class %4 of team %5")
        .arg(s.panel)
        .arg(s.caption, s.secondary)
        .arg(s.cls)
        .arg(s.team);
}

// What a click on the node then shows on the same window: where the keyboard already showed
// the node's panel, nothing changes.
Shown AsAClickShows(Harness& h, const std::string& key) {
    h.w().ShowNodePanel(key);
    return WhatShows(h);
}

} // namespace

class TestTreeKeys : public QObject {
    Q_OBJECT

  private slots:
    // Arrows, Home and End walk the tree; each node on the way shows its own panel.
    void everyKeyThatMovesTheHighlightShowsItsPanel() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        QCOMPARE(tv.selectedKey(), std::string("general"));
        tv.expandAll(); // each expanding selects its node, as a user's does
        tv.selectPosition(2);
        tv.setFocus();
        const Qt::Key walk[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_End,
                                Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Home, Qt::Key_Down};
        std::set<std::string> visited;
        for (const Qt::Key key : walk) {
            const std::string before = tv.selectedKey();
            QTest::keyClick(&tv, key);
            const std::string now = tv.selectedKey();
            QVERIFY2(now != before, qPrintable(QStringLiteral("key %1 stayed on %2")
                                                   .arg(key)
                                                   .arg(QString::fromStdString(now))));
            visited.insert(now);
            const Shown shown = WhatShows(h);
            const Shown click = AsAClickShows(h, now);
            QVERIFY2(shown == click,
                     qPrintable(QString::fromStdString(now) + ": " + Describe(shown) +
                                " where a click shows " + Describe(click)));
        }
        QVERIFY(visited.size() >= 5);
        // Down from a team reaches its class and the class's items: the class becomes
        // current as a click on it makes it.
        tv.selectPosition(tv.treeModel().positionOf(tv.indexForKey("team1")));
        QTest::keyClick(&tv, Qt::Key_Down);
        QTest::keyClick(&tv, Qt::Key_Down);
        QCOMPARE(tv.selectedKey(), std::string("stat_modelid0b"));
        QCOMPARE(h.w().classEdits().selection().team, 1);
        QCOMPARE(h.w().classEdits().selection().cls, 0);
        QCOMPARE(h.w().toolBar().caption(), QStringLiteral("Model ID"));
    }

    // Walking past World Boundaries brings the map window up, but the keys stay with the tree
    // so the walk goes on; Enter on the node hands the keys to the map.
    void walkingPastTheMapNodeKeepsTheKeysInTheTree() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        h.w().show();
        h.w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        TreeView& tv = h.w().treeView();
        tv.setFocus();
        QTest::keyClick(&tv, Qt::Key_Down); // General Config's child is folded away
        QCOMPARE(tv.selectedKey(), std::string("worldbounds"));
        QVERIFY(h.map.isVisible());
        QCoreApplication::processEvents();
        QVERIFY(h.w().isActiveWindow());
        QVERIFY(tv.hasFocus());
        QTest::keyClick(&tv, Qt::Key_Down);
        QCOMPARE(tv.selectedKey(), std::string("teams"));

        QTest::keyClick(&tv, Qt::Key_Up);
        QTest::keyClick(&tv, Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowActive(&h.map));
    }

    // Typing a caption's first letters jumps there and shows that node's panel.
    void typeAheadShowsThePanelOfTheNodeItReaches() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        tv.setFocus();
        QTest::keyClicks(&tv, "Wor");
        QCOMPARE(tv.selectedKey(), std::string("worldbounds"));
        {
            const Shown shown = WhatShows(h);
            QCOMPARE(shown, AsAClickShows(h, "worldbounds"));
        }
    }

    // Enter on the current node shows its panel, as a second click on it does.
    void enterShowsTheCurrentNodesPanel() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        tv.expandAll();
        tv.selectPosition(tv.treeModel().positionOf(tv.indexForKey("stat_weapon1a")));
        const Shown beforeEnter = WhatShows(h);
        QCOMPARE(beforeEnter.panel, 0); // selecting from code shows nothing of its own
        tv.setFocus();
        QTest::keyClick(&tv, Qt::Key_Return);
        {
            const Shown shown = WhatShows(h);
            QCOMPARE(shown, AsAClickShows(h, "stat_weapon1a"));
        }
    }

    // A click on a node's expand arrow makes it current; its panel shows with it.
    void theExpandArrowShowsThePanelOfTheNodeItSelects() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        const QModelIndex team = tv.indexForKey("team1");
        QVERIFY(team.isValid());
        tv.expand(team.parent());
        tv.collapse(team);
        tv.selectPosition(2); // back on General Config, as after the read
        QCoreApplication::processEvents();
        const QRect row = tv.visualRect(team);
        QVERIFY(!row.isEmpty());
        const QPoint arrow(row.left() - tv.indentation() / 2, row.center().y());
        QTest::mouseClick(tv.viewport(), Qt::LeftButton, {}, arrow);
        QVERIFY2(tv.isExpanded(team), "the click did not reach the arrow");
        QCOMPARE(tv.selectedKey(), std::string("team1"));
        {
            const Shown shown = WhatShows(h);
            QCOMPARE(shown, AsAClickShows(h, "team1"));
        }

        // Collapsing a team from inside it by the arrow moves the highlight and the panel up.
        tv.expandAll();
        const QModelIndex item = tv.indexForKey("stat_modelid0b");
        QTest::mouseClick(tv.viewport(), Qt::LeftButton, {}, tv.visualRect(item).center());
        QCOMPARE(tv.selectedKey(), std::string("stat_modelid0b"));
        {
            const Shown shown = WhatShows(h);
            QCOMPARE(shown, AsAClickShows(h, "stat_modelid0b"));
        }
        const QRect moved = tv.visualRect(team);
        QTest::mouseClick(tv.viewport(), Qt::LeftButton, {},
                          QPoint(moved.left() - tv.indentation() / 2, moved.center().y()));
        QVERIFY(!tv.isExpanded(team));
        QCOMPARE(tv.selectedKey(), std::string("team1"));
        {
            const Shown shown = WhatShows(h);
            QCOMPARE(shown, AsAClickShows(h, "team1"));
        }
    }

    // A read selects General Config and shows its panel, whatever the user had open before.
    void aReadSelectsWithoutShowingAnotherPanel() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        tv.expandAll();
        tv.setFocus();
        QTest::keyClick(&tv, Qt::Key_End);
        h.readIni(SmallIni(), "again.ini");
        QCOMPARE(tv.selectedKey(), std::string("general"));
        QCOMPARE(WhatShows(h).panel, 0);
    }
};

QTEST_MAIN(TestTreeKeys)
#include "test_treekeys.moc"
