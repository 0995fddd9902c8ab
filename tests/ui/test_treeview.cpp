// What the tree view shows after the tree is built or rebuilt: a read, a read of another file,
// an add, an undo and a delete into a tree the user has opened. Each state is the view's own
// (its rows as it lays them out, the open nodes, the current and selected node and the first
// row in sight), so a change the model did not tell, or told out of turn, shows here.

#include "fixture.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

std::string KeyOf(const Harness& h, const QModelIndex& index) {
    const int position = ConfigTreeModel::positionOf(index);
    return position >= 1 && position <= h.tree.count() ? h.tree.node(position).key : "<none>";
}

// Every row the view lays out, top to bottom, indented by depth: "+" for a closed node with
// children, "-" for an open one; then the current node, the selection and the top row.
QString ViewState(const Harness& h) {
    const TreeView& tv = h.w().treeView();
    QStringList lines;
    for (QModelIndex index = tv.model()->index(0, 0); index.isValid();
         index = tv.indexBelow(index)) {
        int depth = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++depth;
        const char* mark = !tv.model()->hasChildren(index) ? " " : tv.isExpanded(index) ? "-" : "+";
        lines << QString(depth * 2, ' ') + mark + QString::fromStdString(KeyOf(h, index));
    }
    lines << "current " + QString::fromStdString(KeyOf(h, tv.currentIndex()));
    QStringList selected;
    for (const QModelIndex& index : tv.selectionModel()->selectedIndexes())
        selected << QString::fromStdString(KeyOf(h, index));
    lines << "selected " + selected.join(",");
    lines << "top " + QString::fromStdString(KeyOf(h, tv.indexAt(QPoint(2, 2))));
    return lines.join("\n");
}

// The rows of the small INI's tree with the nodes given open (besides the root).
QString Rows(const QStringList& rows, const QString& current, const QString& top) {
    return (rows + QStringList{"current " + current, "selected " + current, "top " + top})
        .join("\n");
}

const QStringList ReadRows = {
    "-main", "  +general", "   worldbounds", "  +teams", "  +cars", "   otherlines",
};

} // namespace

class TestTreeView : public QObject {
    Q_OBJECT

  private slots:
    void aReadShowsTheRootOpenAndGeneralCurrent() {
        Harness h;
        h.startQuietly();
        QAbstractItemModelTester tester(&h.w().treeView().treeModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.readIni(SmallIni());
        QCOMPARE(ViewState(h), Rows(ReadRows, "general", "main"));
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);
    }

    // The user opened the teams, a class and the vehicles; an add, its undo and a delete each
    // rebuild the tree, which opens again as it was with the edited node current.
    void editsIntoAnOpenTreeKeepItOpen() {
        Harness h;
        h.startQuietly();
        QAbstractItemModelTester tester(&h.w().treeView().treeModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        for (const char* key : {"teams", "team0", "class1a", "class2a", "class3a", "cars"})
            tv.expand(tv.indexForKey(key));
        Select(h, "class1a");
        const QStringList open = {
            "-main",
            "  +general",
            "   worldbounds",
            "  -teams",
            "    -team0",
            "      +class0a",
            "      -class1a",
            "         stat_modelid1a",
            "         stat_position1a",
            "         stat_weapon1a",
            "      -class2a",
            "         stat_modelid2a",
            "         stat_position2a",
            "         stat_weapon2a",
            "      -class3a",
            "         stat_modelid3a",
            "         stat_position3a",
            "         stat_weapon3a",
            "    +team1",
            "  -cars",
            "     vehicle01",
            "     vehicle02",
            "   otherlines",
        };
        // Scrolled to the end, as the rows no longer fit.
        tv.verticalScrollBar()->setValue(tv.verticalScrollBar()->maximum());
        QCOMPARE(ViewState(h), Rows(open, "class1a", "worldbounds"));

        Trigger(h, "mnuNewClass");
        QStringList added = open;
        added.insert(added.indexOf("         stat_weapon3a") + 1, "      +class4a");
        QCOMPARE(ViewState(h), Rows(added, "class4a", "main"));
        VerifyViewMirrorsTree(tv, h.tree);

        // The undo makes the class after the one it took current, and opens its team.
        h.w().undo();
        QStringList undone = open;
        undone.replace(undone.indexOf("    +team1"), "    -team1");
        undone.insert(undone.indexOf("    -team1") + 1, "      +class0b");
        QCOMPARE(ViewState(h), Rows(undone, "class0b", "main"));
        VerifyViewMirrorsTree(tv, h.tree);

        Select(h, "vehicle02");
        Trigger(h, "mnuDeleteSelected");
        QStringList deleted = undone;
        deleted.removeOne("     vehicle02");
        QCOMPARE(ViewState(h), Rows(deleted, "vehicle01", "general"));
        VerifyViewMirrorsTree(tv, h.tree);
    }

    // Load INI again: the new file's rows under the nodes that stay open, the general node
    // current as after any read.
    void aSecondReadKeepsTheFixedNodesOpen() {
        Harness h;
        h.startQuietly();
        QAbstractItemModelTester tester(&h.w().treeView().treeModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.readIni(SmallIni(), "first.ini");
        TreeView& tv = h.w().treeView();
        for (const char* key : {"teams", "team0", "cars"})
            tv.expand(tv.indexForKey(key));
        Select(h, "vehicle02");
        h.readIni("class = 0 61 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
                  "class = 1 62 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
                  "vehicle = 191 5.0 6.0 7.0 0 1 1\r\n",
                  "second.ini");
        QCOMPARE(ViewState(h),
                 Rows({"-main", "  +general", "   worldbounds", "  -teams", "    +team0",
                       "    +team1", "  -cars", "     vehicle01", "   otherlines"},
                      "general", "main"));
        VerifyViewMirrorsTree(tv, h.tree);
    }

    // A message during the read (a NeedPassword the panel cannot show) comes after the vehicles
    // and before the teams: the view shows what the tree holds then, no more, no less.
    void aMessageDuringTheReadSeesTheTreeSoFar() {
        Harness h;
        h.startQuietly();
        QString atMessage;
        h.dialogs.onCall = [&](const ScriptedDialogs::Call&) {
            if (atMessage.isEmpty())
                atMessage = ViewState(h);
        };
        h.readIni("NeedPassword = maybe\r\n"
                  "class = 0 61 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
                  "vehicle = 191 5.0 6.0 7.0 0 1 1\r\n");
        QCOMPARE(atMessage, Rows({"-main", "  +general", "   worldbounds", "   teams", "  +cars",
                                  "   otherlines"},
                                 "general", "main"));
        QCOMPARE(ViewState(h), Rows(ReadRows, "general", "main"));
    }
};

QTEST_MAIN(TestTreeView)
#include "test_treeview.moc"
