// The Other lines panel in the window: the tree's node shows it, its cells and buttons edit
// the file as single steps of the document, the table follows every edit, undo, redo and read,
// and a save writes exactly the bytes the edits left.

#include "fixture.h"

#include "ui/general/generalpanel.h"
#include "ui/general/otherlinespanel.h"
#include "ui/tree/toolbar.h"
#include "ui/vehicles/vehiclepanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

const QByteArray Ini = "[General]\r\n"
                       "MaxPlayers = 16\r\n"
                       "Hostname = Old Host\r\n"
                       "SCRIPT = a.amx\r\n"
                       "garbage\r\n"
                       "rconpassword = letmein\r\n"
                       "\r\n"
                       "; THE END\r\n";

QByteArray Bytes(const Harness& h) {
    return QByteArray::fromStdString(h.document.ini().bytes());
}

// The table as the user reads it: key, value and line of each row.
QStringList Rows(const OtherLinesPanel& panel) {
    QStringList rows;
    const QAbstractItemModel& model = *panel.table->model();
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString() + "|" +
                    model.index(row, 1).data().toString() + "|" +
                    model.index(row, 2).data().toString();
    return rows;
}

// Chooses the node in the tree as the user does: arrows to it, then Enter.
void ShowOtherLines(Harness& h) {
    TreeView& tv = h.w().treeView();
    QVERIFY(ShowInTree(tv, "otherlines").isValid());
    tv.setCurrentIndex(tv.indexForKey("otherlines"));
    QTest::keyClick(&tv, Qt::Key_Return);
    QVERIFY(h.w().otherLinesPanel().isVisible());
}

// F2 on a cell, the text typed over what it holds, Enter: as the user edits a cell.
void EditCell(OtherLinesPanel& panel, int row, int column, const QString& text) {
    QTableView& table = *panel.table;
    table.setCurrentIndex(table.model()->index(row, column));
    QTest::keyClick(&table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : table.viewport()->findChildren<QLineEdit*>())
        if (open->isVisible())
            editor = open;
    QVERIFY2(editor, "F2 opened no editor");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor's text on the next turn of the event loop; the table is
    // read anew on the turn after, once the editor closed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Adds a row's cells to the selection, as Ctrl+click does.
void AddRowToSelection(OtherLinesPanel& panel, int row) {
    const QAbstractItemModel& model = *panel.table->model();
    panel.table->selectionModel()->select(
        QItemSelection(model.index(row, 0), model.index(row, model.columnCount() - 1)),
        QItemSelectionModel::Select);
}

} // namespace

class TestOtherLines : public QObject {
    Q_OBJECT

  private slots:
    void theNodeShowsTheTableOfWhatNoPanelShows() {
        Harness h;
        h.startQuietly();
        h.readIni(Ini);
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();
        for (int i = 0; i < 5; ++i)
            QVERIFY(h.w().panel(i).isHidden());
        QVERIFY(h.w().vehiclePanel().isHidden());
        QCOMPARE(h.w().toolBar().caption(), QString("Other lines"));
        QCOMPARE(h.w().toolBar().secondary(), QString("4 lines no panel shows"));
        QCOMPARE(Rows(panel), QStringList({"Hostname|Old Host|3", "SCRIPT|a.amx|4", "garbage||5",
                                           "rconpassword|********|6"}));
        const QAbstractItemModel& model = *panel.table->model();
        // A password is shown masked; its editor gets the value itself.
        QCOMPARE(model.index(3, 1).data(Qt::EditRole).toString(), QString("letmein"));
        // A line the reader takes nothing from says so and cannot be edited, only deleted.
        QVERIFY(model.index(2, 3).data().toString().startsWith("Not read by Brindle's reader"));
        QVERIFY(!(model.flags(model.index(2, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(model.flags(model.index(2, 1)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsEditable));
        // Showing is no edit.
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.w().isWindowModified());

        h.w().ShowNodePanel("general");
        QVERIFY(panel.isHidden());
        QVERIFY(!h.w().panel(0).isHidden());
    }

    void editsKeysValuesRowsEachOneStepAndSavesTheBytes() {
        Harness h;
        h.startQuietly();
        const std::string path = h.readIni(Ini);
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();

        EditCell(panel, 1, 0, "PLUGIN");
        QCOMPARE(Bytes(h), QByteArray(Ini).replace("SCRIPT = a.amx", "PLUGIN = a.amx"));
        QCOMPARE(h.document.undoName(), std::string("Key on line 4"));
        QCOMPARE(Rows(panel).at(1), QString("PLUGIN|a.amx|4"));

        EditCell(panel, 0, 1, "New Host");
        const QByteArray edited = QByteArray(Ini)
                                      .replace("SCRIPT = a.amx", "PLUGIN = a.amx")
                                      .replace("Old Host", "New Host");
        QCOMPARE(Bytes(h), edited);
        QCOMPARE(Rows(panel).at(0), QString("Hostname|New Host|3"));
        QVERIFY(h.w().isWindowModified());

        // No SCRIPT line is left: a new one goes after the last line of a key no panel knows.
        TypeInto(panel.newKey, "SCRIPT");
        // Enter in the key box goes on to the value box: nothing is added yet.
        QTest::keyClick(panel.newKey, Qt::Key_Return);
        QCOMPARE(Bytes(h), edited);
        TypeInto(panel.newValue, "b.amx");
        QTest::keyClick(panel.newValue, Qt::Key_Return);
        const QByteArray added = QByteArray(edited).replace(
            "rconpassword = letmein\r\n", "rconpassword = letmein\r\nSCRIPT = b.amx\r\n");
        QCOMPARE(Bytes(h), added);
        QCOMPARE(panel.table->currentIndex().row(), 4);
        QCOMPARE(Rows(panel).at(4), QString("SCRIPT|b.amx|7"));
        QVERIFY(panel.newKey->text().isEmpty());

        // The Delete key takes the lines of the selected cells out, the line without "="
        // among them.
        panel.table->setCurrentIndex(panel.table->model()->index(2, 1));
        QCOMPARE(Rows(panel).at(2), QString("garbage||5"));
        QTest::keyClick(panel.table, Qt::Key_Delete);
        QCOMPARE(Bytes(h), QByteArray(added).replace("garbage\r\n", ""));
        QCOMPARE(Rows(panel).size(), 4);
        QCOMPARE(h.document.undoName(), std::string("Delete line 5"));

        // Undo from the Edit menu, twice: the delete and the new line go, the table follows.
        QAction* undo = MenuItem(h.w(), "&Edit", "&Undo Delete line 5");
        QVERIFY(undo);
        undo->trigger();
        QCOMPARE(Rows(panel).at(2), QString("garbage||5"));
        h.w().action("mnuUndo").trigger();
        QCOMPARE(Bytes(h), edited);
        QCOMPARE(Rows(panel), QStringList({"Hostname|New Host|3", "PLUGIN|a.amx|4", "garbage||5",
                                           "rconpassword|********|6"}));
        QVERIFY(panel.isVisible());

        // The server would refuse the file (its garbage line): the save asks first.
        h.dialogs.messageAnswers.push_back(MessageAnswer::Save);
        QVERIFY(h.w().saveFile());
        QCOMPARE(ContentOf(path), edited);

        // Undone to the bytes read, then redone: each edit was one step.
        h.w().undo();
        h.w().undo();
        QCOMPARE(Bytes(h), Ini);
        QVERIFY(!h.document.canUndo());
        h.w().redo();
        QCOMPARE(Rows(panel).at(1), QString("PLUGIN|a.amx|4"));

        // Another file read: the table shows that file's lines when the node is shown again.
        h.dialogs.messageAnswers.push_back(MessageAnswer::Discard);
        h.readIni("PLUGIN = x\r\n", "other.ini");
        ShowOtherLines(h);
        QCOMPARE(Rows(panel), QStringList({"PLUGIN|x|1"}));
    }

    // A line added to a new file keeps the tree's name for it and the nodes the user opened.
    void aNewFileKeepsItsNameAndOpenNodes() {
        Harness h;
        h.startQuietly();
        h.w().newIni();
        TreeView& tv = h.w().treeView();
        tv.expand(tv.indexForKey("teams"));
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();
        panel.newKey->setText("SCRIPT");
        panel.newValue->setText("a.amx");
        QVERIFY(panel.addRow());
        QCOMPARE(h.tree.node(1).text, std::string(UntitledName));
        QVERIFY(tv.isExpanded(tv.indexForKey("teams")));
    }

    // A cell's editor cuts nothing: a value past Qt's 32,767 characters loses only what the
    // user takes out.
    void aLongValueIsEditedWhole() {
        Harness h;
        h.startQuietly();
        const std::string value(40003, 'v');
        const std::string path = h.readIni(QByteArray::fromStdString("SCRIPT = " + value + "\r\n"));
        ShowOtherLines(h);
        QTableView& table = *h.w().otherLinesPanel().table;
        table.setCurrentIndex(table.model()->index(0, 1));
        QTest::keyClick(&table, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : table.viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        QVERIFY2(editor, "F2 opened no editor");
        QCOMPARE(editor->text().size(), 40003);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The server would cut the line and refuse the file: the save asks first.
        h.dialogs.messageAnswers.push_back(MessageAnswer::Save);
        QVERIFY(h.w().saveFile());
        QCOMPARE(ContentOf(path),
                 QByteArray::fromStdString("SCRIPT = " + value.substr(1) + "\r\n"));
    }

    void aKeyThatBecomesAPanelsKeyShowsThereAndTheNodeStays() {
        Harness h;
        h.startQuietly();
        h.readIni("MaxPlayers = 16\r\nMaxPlayerz = 30\r\nvehicl = 130 1 2 3 0 1 1\r\n");
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();
        QCOMPARE(Rows(panel), QStringList({"MaxPlayerz|30|2", "vehicl|130 1 2 3 0 1 1|3"}));

        // The later occurrence is the one the reader ends with: the panel shows 30, and the
        // earlier line is now one no panel shows.
        EditCell(panel, 0, 0, "MaxPlayers");
        QCOMPARE(h.w().generalPanel().maxPlayers->text(), QString("30"));
        QCOMPARE(Rows(panel), QStringList({"MaxPlayers|16|1", "vehicl|130 1 2 3 0 1 1|3"}));
        QCOMPARE(panel.model().rows()[0].why, OtherLine::Why::Repeated);
        QVERIFY(panel.isVisible());
        QCOMPARE(h.w().treeView().selectedKey(), std::string("otherlines"));

        // A vehicle line now: the tree and the map have it.
        EditCell(panel, 1, 0, "vehicle");
        QVERIFY(h.tree.positionOf("vehicle01") > 0);
        QCOMPARE(h.model.Vehicles, std::vector<std::string>{"130 1 2 3 0 1 1"});
        QCOMPARE(Rows(panel), QStringList({"MaxPlayers|16|1"}));

        h.w().undo();
        QCOMPARE(h.tree.positionOf("vehicle01"), 0);
        h.w().undo();
        QCOMPARE(h.w().generalPanel().maxPlayers->text(), QString("16"));
        QCOMPARE(Rows(panel), QStringList({"MaxPlayerz|30|2", "vehicl|130 1 2 3 0 1 1|3"}));
    }

    void deleteTakesEverySelectedLineAsOneStep() {
        Harness h;
        h.startQuietly();
        h.readIni(Ini);
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();
        panel.table->clearSelection();
        AddRowToSelection(panel, 0);
        AddRowToSelection(panel, 3);
        QTest::mouseClick(panel.deleteButton, Qt::LeftButton);
        QCOMPARE(Bytes(h), QByteArray(Ini)
                               .replace("Hostname = Old Host\r\n", "")
                               .replace("rconpassword = letmein\r\n", ""));
        QCOMPARE(h.document.undoName(), std::string("Delete 2 lines"));
        QCOMPARE(Rows(panel), QStringList({"SCRIPT|a.amx|3", "garbage||4"}));
        h.w().undo();
        QCOMPARE(Bytes(h), Ini);
        QCOMPARE(Rows(panel).size(), 4);
    }

    void aWorldBoundsLineMadeByAKeyEditShowsOnTheMap() {
        Harness h;
        h.startQuietly();
        h.readIni("WorldBoundz = 900 -900 700 -700\r\nMaxPlayers = 8\r\n");
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();
        EditCell(panel, 0, 0, "WorldBounds");
        QCOMPARE(h.map.editor().WorldBounds, std::string("WorldBounds = 900 -900 700 -700"));
        QCOMPARE(h.model.General.WorldBoundsText, std::string("900 -900 700 -700"));
        QVERIFY(Rows(panel).isEmpty());
        QCOMPARE(h.w().toolBar().secondary(), QString("0 lines no panel shows"));
        h.w().undo();
        QCOMPARE(Rows(panel), QStringList({"WorldBoundz|900 -900 700 -700|1"}));
        QCOMPARE(h.w().toolBar().secondary(), QString("1 line no panel shows"));
    }

    void refusalsSayWhyAndWriteNothing() {
        Harness h;
        h.startQuietly();
        h.readIni(Ini);
        ShowOtherLines(h);
        OtherLinesPanel& panel = h.w().otherLinesPanel();

        EditCell(panel, 0, 1, "a ; b");
        QCOMPARE(panel.status->text(),
                 QString("Not written: a value cannot hold \";\": the reader ends it there."));
        EditCell(panel, 1, 0, "");
        QCOMPARE(panel.status->text(), QString("Not written: a key cannot be empty."));
        TypeInto(panel.newKey, "Name");
        panel.newValue->setText(QString::fromUtf8("caf\u00e9 \u20ac")); // QTest types ASCII only
        QTest::mouseClick(panel.addButton, Qt::LeftButton);
        QVERIFY(panel.status->text().contains("8-bit"));
        QCOMPARE(panel.newKey->text(), QString("Name")); // kept to be mended
        QCOMPARE(Bytes(h), Ini);
        QVERIFY(!h.document.canUndo());
        QCOMPARE(Rows(panel).at(0), QString("Hostname|Old Host|3"));

        // The next edit that is taken clears the message.
        panel.newValue->setText(QString::fromUtf8("caf\u00e9"));
        QTest::mouseClick(panel.addButton, Qt::LeftButton);
        QVERIFY(panel.status->text().isEmpty());
        QCOMPARE(Bytes(h), QByteArray(Ini).replace("rconpassword = letmein\r\n",
                                                   "rconpassword = letmein\r\nName = caf\xe9\r\n"));
        // Delete with nothing selected does nothing.
        panel.table->clearSelection();
        QVERIFY(!panel.deleteSelected());
    }
};

QTEST_MAIN(TestOtherLines)
#include "test_otherlines.moc"
