// The menu bar, its messages, File > Load INI, the tree's context menu and Debug Output.

#include "fixture.h"

#include "core/ini/treebuild.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/widgets/twips.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// A menu as captions: "-" for a separator, "Name>" followed by the submenu in brackets.
QStringList Captions(const QMenu& menu) {
    // An item with a submenu becomes one string, built by calling this function again and joining
    // the result with commas. The returned list therefore has one entry for each top-level item,
    // however deep the menu goes.
    QStringList out;
    for (const QAction* action : menu.actions()) {
        // Separators are caught before captions are read, so a separator cannot turn up in the
        // list as an ordinary item with an empty caption.
        if (action->isSeparator())
            out << "-";
        else if (action->menu())
            out << action->text() + ">[" + Captions(*action->menu()).join(",") + "]";
        else
            out << action->text();
    }
    return out;
}

// Copies the nodes into a vector of its own, so a snapshot taken before an action still holds the
// old state when the tree is compared afterwards.
std::vector<TreeNode> Nodes(const ConfigTree& tree) {
    return {tree.nodes().begin(), tree.nodes().end()};
}

// Compares position by position, so the same nodes in another order count as different. Only key,
// parent, text and image are looked at. The size check comes first because the loop indexes b with
// a's range.
bool SameNodes(const std::vector<TreeNode>& a, const std::vector<TreeNode>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].parent != b[i].parent || a[i].text != b[i].text ||
            a[i].image != b[i].image)
            return false;
    return true;
}

// Returns the index of the one panel that is not hidden, -1 when there is none and 99 when there
// are several. With panels 1 and 3 showing, shown goes from -1 to 1 and then to 99, where it
// stays. isHidden() asks for a panel's own state, so a window that is not on screen does not turn
// the answer into -1.
int VisiblePanel(const MainWindow& w) {
    int shown = -1;
    for (int i = 0; i < 5; ++i)
        if (!w.panel(i).isHidden())
            shown = shown == -1 ? i : 99;
    return shown;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table of rows
// for the slot of the same name. Every test builds its own Harness, so the tree, model and window
// of one test never reach the next.
class TestMenus : public QObject {
    Q_OBJECT

  private slots:
    // The order of the menus and their items. Each caption is checked where a test uses the
    // item through it; these Debug items are used by no test here, so only their captions are.
    void menuBarOrder() {
        Harness h;
        h.startQuietly();
        // Compares object names, not captions, so rewording an item leaves this test alone while
        // moving, adding or removing one fails it.
        const auto names = [](const QMenu* menu) {
            QStringList out;
            for (const QAction* action : menu->actions())
                out << (action->isSeparator() ? "-" : action->objectName());
            return out;
        };
        const QList<QAction*> bar = h.w().menuBar()->actions();
        // A failed QCOMPARE or QVERIFY leaves the test function at once. The count therefore
        // guards the indexes bar[0] to bar[3], and the check after it guards the menu pointers
        // that names() dereferences.
        QCOMPARE(bar.size(), 4);
        QVERIFY(bar[0]->menu() && bar[1]->menu() && bar[2]->menu());
        QCOMPARE(names(bar[0]->menu()),
                 QStringList({"mnuLoad", "mnuRecent", "mnuSave", "mnuSaveAs", "mnuNew", "-",
                              "mnuGameFolder", "mnuDebug", "mnuProblems", "-", "mnuQuit"}));
        QCOMPARE(names(bar[1]->menu()),
                 QStringList({"mnuUndo", "mnuRedo", "-", "mnuAddClass", "mnuAddVehicle",
                              "mnuAddTeam", "mnuInsert", "-", "mnuDuplicate", "mnuDelete"}));
        QCOMPARE(names(bar[2]->menu()),
                 QStringList({"ParseAll", "mnuBounds", "mnuPoint", "mnuConfine"}));
        QCOMPARE(bar[3]->objectName(), QString("mnuAbout"));
        QVERIFY(!bar[3]->menu()); // About is an item of its own
        QVERIFY(MenuItem(h.w(), "&Debug", "Parse all information!"));
        QVERIFY(MenuItem(h.w(), "&Debug", "Launch Game (Worldboundaries)"));
        QVERIFY(MenuItem(h.w(), "&Debug", "Launch Game (Pointcamera)"));
    }

    void messageItems_data() {
        // An empty item asks for the entry of the menu bar itself, which is how About is reached,
        // since it has no menu below it. The text is compared in full, including the \r\n pairs
        // between its paragraphs.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("About")
            << "&About"
            << ""
            << "Brindle " BRINDLE_VERSION ", an editor for the server INI of a Torvane "
               "server.\r\n\r\n"
               "Brindle reads a server INI and shows it as a tree you can edit: the general "
               "settings, the world boundaries on a map, and each class's model, spawn point and "
               "weapons. File, Save writes it back: only what you edit changes, every other byte "
               "stays as it was, and the previous file is kept as a .bak beside it.";
    }

    void messageItems() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, text);
        Harness h;
        h.startQuietly();
        // Counted after the start, so a dialog recorded while starting up is not mistaken for one
        // that the menu item opened.
        const std::size_t before = h.dialogs.calls.size();
        QAction* action = MenuItem(h.w(), menu, item);
        QVERIFY(action);

        action->trigger();

        // Exactly one new call is expected. This also makes sure the list is not empty before
        // back() is used on it.
        QCOMPARE(h.dialogs.calls.size(), before + 1);
        const auto& call = h.dialogs.calls.back();
        // The enum values are compared as int so that a failure prints both numbers.
        QCOMPARE(int(call.kind), int(ScriptedDialogs::Kind::Message));
        QCOMPARE(QString::fromStdString(call.text), text);
        QCOMPARE(call.title, std::string("Brindle"));
        QCOMPARE(int(call.icon), int(MessageIcon::None));
        QCOMPARE(int(call.buttons), int(MessageButtons::Ok));
        // Only a message: nothing is created.
        QCOMPARE(h.tree.count(), FixedNodeCount);
        QVERIFY(h.w().helpShown());
    }

    void loadIniCancelledChangesNothing_data() {
        // Cancelling is tried from two states: with only the start's own nodes in the tree, and
        // with a file loaded whose contents could be lost.
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("before any read") << false;
        QTest::newRow("after a read") << true;
    }

    void loadIniCancelledChangesNothing() {
        QFETCH(bool, readFirst);
        Harness h;
        h.startQuietly();
        if (readFirst)
            h.readIni(SmallIni());
        // The snapshot is taken after the optional read and before the menu item is triggered. It
        // covers the tree, the log, the model and what the window shows, so a cancel that clears
        // any of these before asking would be caught.
        const std::vector<TreeNode> nodes = Nodes(h.tree);
        const std::string log = h.log();
        const GeneralConfig general = h.model.General;
        const auto classes = h.model.Classes;
        const bool helpShown = h.w().helpShown();
        const int panel = VisiblePanel(h.w());
        const QString caption = h.w().toolBar().caption();

        QAction* load = MenuItem(h.w(), "&File", "&Load INI");
        QVERIFY(load);
        load->trigger(); // no answer queued: cancelled

        // The last recorded call being OpenFile proves that the question was really asked. Without
        // this check, a menu item that did nothing at all would pass every comparison below.
        QCOMPARE(int(h.dialogs.calls.back().kind), int(ScriptedDialogs::Kind::OpenFile));
        QVERIFY(SameNodes(Nodes(h.tree), nodes));
        QCOMPARE(h.log(), log);
        QCOMPARE(h.model.General.MaxPlayers, general.MaxPlayers);
        QCOMPARE(h.model.General.WorldBoundsText, general.WorldBoundsText);
        QCOMPARE(h.model.Classes, classes);
        QCOMPARE(h.w().helpShown(), helpShown);
        QCOMPARE(VisiblePanel(h.w()), panel);
        QCOMPARE(h.w().toolBar().caption(), caption);
        // Cancelling is not an error, so no message may follow it. Describe() puts the unexpected
        // messages into the failure text.
        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.messages())));
    }

    void loadIniAsksThenReadsTheChosenFile() {
        Harness h;
        h.startQuietly();
        const std::string path = h.writeIni(SmallIni(), "my server.ini");
        // The answer is queued before the trigger because the question is asked and answered
        // inside trigger(). With an empty queue the same click counts as a cancel.
        h.dialogs.openFileAnswers.push_back(path);

        QAction* load = MenuItem(h.w(), "&File", "&Load INI");
        QVERIFY(load);
        load->trigger();

        // The file dialog must still be the last call once the file has been read, so a successful
        // load ends without a further dialog.
        const auto& call = h.dialogs.calls.back();
        QCOMPARE(int(call.kind), int(ScriptedDialogs::Kind::OpenFile));
        QCOMPARE(call.text, std::string("Please select your server INI."));
        QCOMPARE(call.defaultAnswer, std::string("Torvane Server INI(*.ini)"));
        QCOMPARE(call.pattern, std::string("*.ini"));

        // Node 1 carries the bare file name without its folder, and the space in the name has to
        // survive. The tree's data and the view are checked separately, as the view could still
        // show an old text.
        QCOMPARE(h.tree.node(1).text, std::string("my server.ini"));
        QCOMPARE(h.w().treeView().indexOf(1).data().toString(), QString("my server.ini"));
        QCOMPARE(h.model.General.MaxPlayers, std::string("24"));
        QVERIFY(h.tree.positionOf("class3a") > 0);
        QVERIFY(!h.w().treeView().isHidden());
        QVERIFY(!h.w().helpShown());
        QVERIFY(h.log().find("Parsed fileName from selected file. Return: my server.ini") !=
                std::string::npos);
    }

    void aMinimisedMapIsBroughtBack_data() {
        // There are two ways to bring the map back, the Debug menu item and the tree node, and
        // both must end in the same state.
        QTest::addColumn<bool>("viaNode");
        QTest::newRow("Confine Boundaries Window") << false;
        QTest::newRow("World Boundaries node") << true;
    }

    void aMinimisedMapIsBroughtBack() {
        QFETCH(bool, viaNode);
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        h.map.showMinimized();
        // Makes sure the map really starts minimised, otherwise the checks at the end would pass
        // without anything having been restored.
        QVERIFY(h.map.isMinimized());
        if (viaNode)
            h.w().ShowNodePanel("worldbounds");
        else if (QAction* confine = MenuItem(h.w(), "&Debug", "Confine Boundaries Window"))
            confine->trigger();
        else
            QFAIL("no Confine Boundaries Window in the Debug menu");
        // Qt counts a minimised window as visible too, so this line alone proves little. The
        // isMinimized() check after it shows that the map was restored.
        QVERIFY(h.map.isVisible());
        QVERIFY(!h.map.isMinimized());
    }

    void treeContextMenuEntries() {
        Harness h;
        // The context menu is complete as soon as the window exists, so this test needs neither
        // startQuietly() nor a file.
        QMenu& menu = h.w().contextMenu();
        QCOMPARE(menu.title(), QString("&New"));
        QCOMPARE(Captions(menu),
                 QStringList({"&Create New>[&Team,-,&Class,&Vehicle]",
                              "&Delete>[Selected Item,-,A team,A class,A vehicle]"}));
        // Never part of the menu bar.
        for (const QAction* action : h.w().menuBar()->actions())
            QVERIFY(action->menu() != &menu);
    }

    // The menu's edits reach classes, teams and vehicles; "Selected Item" only where the
    // selection is one of them, not on a group.
    void rightClickPopsMenuForClassesTeamsAndVehicles_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("pops");
        // deletable is read only in rows where the menu pops up. In the rows that do not pop, its
        // false is just a filler.
        QTest::addColumn<bool>("deletable");
        for (const char* key : {"main", "general", "general2", "worldbounds"})
            QTest::newRow(key) << key << false << false;
        for (const char* key : {"teams", "cars"})
            QTest::newRow(key) << key << true << false;
        for (const char* key : {"class0a", "class3a", "class0b", "stat_modelid0a",
                                "stat_position3a", "stat_weapon0b", "team0", "team1", "vehicle01"})
            QTest::newRow(key) << key << true << true;
    }

    void rightClickPopsMenuForClassesTeamsAndVehicles() {
        QFETCH(QString, selected);
        QFETCH(bool, pops);
        QFETCH(bool, deletable);
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        // The node is first brought into view and then made current. Reading selectedKey() back
        // confirms that the selection took hold before the click is tested against it.
        QVERIFY(ShowInTree(tv, selected.toStdString()).isValid());
        tv.setCurrentIndex(tv.indexForKey(selected.toStdString()));
        QCOMPARE(QString::fromStdString(tv.selectedKey()), selected);
        const QString caption = h.w().toolBar().caption();

        // The pointer is over another node: the test is made on the selected one.
        const QRect rect = tv.visualRect(tv.indexForKey(selected == "main" ? "general" : "main"));
        // visualRect() gives no usable rectangle for a node that is not laid out, and a click at
        // its centre would then land somewhere else.
        QVERIFY(rect.isValid());
        QSignalSpy shown(&tv, &TreeView::contextMenuShown);
        QSignalSpy clicked(&tv, &TreeView::nodeClicked);

        // The click goes to the viewport because visualRect() answers in viewport coordinates and
        // that is where an item view gets its mouse events.
        QTest::mouseClick(tv.viewport(), Qt::RightButton, {}, rect.center());

        QCOMPARE(shown.count(), pops ? 1 : 0);
        // The menu must still be open when the click returns, so it has to be shown without
        // blocking. A menu run in its own event loop would already be closed here.
        QCOMPARE(h.w().contextMenu().isVisible(), pops);
        if (pops)
            QCOMPARE(h.w().action("mnuDeleteSelected").isEnabled(), deletable);
        // A right click neither moves the selection to the node under the pointer nor counts as a
        // click on it, so the toolbar caption stays as well.
        QCOMPARE(QString::fromStdString(tv.selectedKey()), selected);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(h.w().toolBar().caption(), caption);
        h.w().contextMenu().hide();
    }

    void debugOutputMakesWindowTallEnough() {
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();
        QCOMPARE(w.heightTwips(), 1410); // compact: the log lies below the bottom edge

        QAction* debugOutput = MenuItem(w, "&File", "&Debug Output");
        QVERIFY(debugOutput);
        debugOutput->trigger();

        DebugLog& log = w.debugLogBox();
        QVERIFY(log.isVisible());
        // The log's corner is mapped into window coordinates, because its own y would be relative
        // to its parent. Top plus height then gives the bottom edge that must fit inside the
        // window.
        const QPoint topLeft = log.mapTo(&w, QPoint(0, 0));
        QVERIFY2(topLeft.y() + log.height() <= w.height(),
                 qPrintable(QString("log bottom %1, window height %2")
                                .arg(topLeft.y() + log.height())
                                .arg(w.height())));
        QVERIFY(w.heightTwips() <= 9301);
        // With the cursor at the end, the log opens at its newest lines and not at its first.
        QVERIFY(log.textCursor().atEnd());
    }

    // The log box is 9015 twips wide at left 120; its scroll bar sits at its right edge.
    void debugOutputShowsLogFullWidth() {
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();

        QAction* debugOutput = MenuItem(w, "&File", "&Debug Output");
        QVERIFY(debugOutput);
        debugOutput->trigger();

        DebugLog& log = w.debugLogBox();
        // Takes the whole box in window coordinates, so a log cut off at any side fails, not just
        // one that reaches below the bottom edge.
        const QRect box(log.mapTo(&w, QPoint(0, 0)), log.size());
        QVERIFY2(w.rect().contains(box), qPrintable(QString("log %1,%2 %3x%4 outside window %5x%6")
                                                        .arg(box.x())
                                                        .arg(box.y())
                                                        .arg(box.width())
                                                        .arg(box.height())
                                                        .arg(w.width())
                                                        .arg(w.height())));
    }

    // In view, the item hides the log; out of view it brings it; the choice is the next
    // start's, which shows the log at first.
    void debugOutputHidesAndShowsTheLogRemembered() {
        // The folder is declared first and so destroyed last, after the settings object that
        // writes into it. Both harnesses share that one settings object, and the inner block ends
        // the first window before the second starts.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        {
            Harness h(std::nullopt, &settings);
            h.startQuietly();
            h.readIni(SmallIni());
            h.w().show();
            QAction* item = MenuItem(h.w(), "&File", "&Debug Output");
            QVERIFY(item && item->isCheckable() && item->isChecked());
            item->trigger(); // out of view in the compact window: brought into view
            QVERIFY(item->isChecked());
            QVERIFY(h.w().debugLogBox().isVisible());
            // The log is in view now, so the same item hides it. The first click only had to make
            // room and left the check mark on.
            item->trigger();
            QVERIFY(!item->isChecked());
            QVERIFY(h.w().debugLogBox().isHidden());
        }
        Harness next(std::nullopt, &settings);
        next.startQuietly();
        next.readIni(SmallIni());
        QAction* item = MenuItem(next.w(), "&File", "&Debug Output");
        QVERIFY(!item->isChecked());
        QVERIFY(next.w().debugLogBox().isHidden());
        QVERIFY(next.log().find("Parsing complete!") != std::string::npos); // still written
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(!next.w().debugLogBox().isHidden());
        // Read while the second window is still open, so the choice must be stored when the item
        // is clicked and not only when the program closes.
        QVERIFY(settings.value("view/debugOutput").toBool());
    }

    void debugOutputKeepsWorkingSize() {
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();
        // Gives the window its working size before the click. The item may make a compact window
        // taller, but one that is already this big must keep both width and height.
        w.setSizeTwips(9511, 9301);
        QAction* debugOutput = MenuItem(w, "&File", "&Debug Output");
        QVERIFY(debugOutput);
        debugOutput->trigger();
        QCOMPARE(w.widthTwips(), 9511);
        QCOMPARE(w.heightTwips(), 9301);
    }
};

// Supplies main() with an application object for the widgets. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
