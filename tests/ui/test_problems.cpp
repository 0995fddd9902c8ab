// The Problems list over the document: it follows reads, edits, undo and redo; Enter and a
// double-click lead to what a finding is about; the status bar counts; a save the server
// would refuse asks first, on real files.

#include "fixture.h"

#include "core/edit/serverdocument.h"
#include "core/ini/servercheck.h"
#include "ui/app/problemslist.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"

#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>

using namespace brindle;
using namespace brindle::testing;

namespace {

// SmallIni with one text replaced: the way each case brings in its problem.
QByteArray SmallIniWith(const QByteArray& from, const QByteArray& to) {
    // A local copy, so the replacement leaves the fixture's own text as it was for the next case.
    QByteArray text = SmallIni();
    // The first match is the one replaced, so `from` has to be long enough to pick out the
    // intended line. A text that isn't there aborts the whole run: a case that silently changed
    // nothing would test the wrong file.
    const qsizetype at = text.indexOf(from);
    if (at < 0)
        qFatal("SmallIni has no %s", from.constData());
    return text.replace(at, from.size(), to);
}

// The row of the first finding with `code`; -1 for none.
int RowOf(const ProblemsList& list, const std::string& code) {
    // Goes by the rows on show, not by findings(), so the result can be passed straight to
    // topLevelItem() and findingAt(). findingAt() gives a pointer, tested before it is read.
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        if (list.findingAt(row) && list.findingAt(row)->code == code)
            return row;
    return -1;
}

// Codes in the order of findings(), repeats kept. Serves for contains() checks and, joined, as the
// failure text when an expected row is missing.
QStringList Codes(const ProblemsList& list) {
    QStringList out;
    for (const CheckFinding& f : list.findings())
        out << QString::fromStdString(f.code);
    return out;
}

// A started harness with short ways to the list and the count label. Checks run late, so a test
// changes the document, calls settle() and only then reads the list or the label.
struct Window {
    Window() { h.startQuietly(); }
    ProblemsList& list() { return h.w().problemsList(); }
    // Found by object name, so the label in the status bar must keep the name "problemCount".
    QLabel& counts() { return *h.w().statusBar()->findChild<QLabel*>("problemCount"); }
    // What the user sees after the change: the check runs at the end of the turn.
    void settle() { QCoreApplication::processEvents(); }
    Harness h;
};

// The two passwords are swapped through SmallIniWith, so GoodPassword must match the fixture's
// line character for character, quotes included.
const QByteArray BadPassword = "AdminPassword = invalid";
const QByteArray GoodPassword = "AdminPassword = \"opensesame\"";

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Tests that need a window build their own, so no document, scripted answer or
// selection carries over from one to the next.
class TestProblems : public QObject {
    Q_OBJECT

  private slots:
    void firstSentenceSkipsFullStopsInQuotes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("first");
        QTest::newRow("two sentences") << "The server stops. Fix it."
                                       << "The server stops.";
        // The stops after "3" and "value" are inside the quotes and don't count. The first one
        // outside follows "add =", so the sentence ends there and "Then." is dropped.
        QTest::newRow("quoted stops")
            << "It says \"Parse error on line 3. No value.\": add =. Then."
            << "It says \"Parse error on line 3. No value.\": add =.";
        // The stop in 1.5 has a digit after it, not a space, so the sentence runs on to "small."
        QTest::newRow("a decimal") << "Bounds 1.5 are small. Grow them."
                                   << "Bounds 1.5 are small.";
        QTest::newRow("one sentence") << "Only this."
                                      << "Only this.";
        // With no full stop to cut at, the whole text comes back unchanged.
        QTest::newRow("no full stop") << "No stop at all"
                                      << "No stop at all";
    }
    void firstSentenceSkipsFullStopsInQuotes() {
        QFETCH(QString, message);
        QFETCH(QString, first);
        QCOMPARE(FirstSentence(message.toStdString()), first);
    }

    void countsSayErrorsWarningsAndNotes_data() {
        QTest::addColumn<QString>("severities"); // e error, w warning, n note
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << ""
                              << "No problems";
        QTest::newRow("one error") << "e"
                                   << "1 error";
        // The warning stands between the errors to show that the count goes by severity, not by
        // runs of neighbours.
        QTest::newRow("errors and a warning") << "ewe"
                                              << "2 errors, 1 warning";
        QTest::newRow("warnings") << "ww"
                                  << "2 warnings";
        // Notes don't count as problems: the text still opens with "No problems" and adds them
        // after it.
        QTest::newRow("notes alone") << "nn"
                                     << "No problems, 2 notes";
        // The note comes first in the input but last in the text: the order is errors, warnings,
        // notes, whatever order the findings have.
        QTest::newRow("all three") << "nwe"
                                   << "1 error, 1 warning, 1 note";
    }
    void countsSayErrorsWarningsAndNotes() {
        QFETCH(QString, severities);
        QFETCH(QString, text);
        std::vector<CheckFinding> findings;
        // One finding per letter; a letter other than e or w becomes a note. The remaining fields
        // are filler, the same in each finding, so severity alone can make the text differ.
        for (QChar c : severities)
            findings.push_back({1,
                                c == 'e'   ? CheckSeverity::Error
                                : c == 'w' ? CheckSeverity::Warning
                                           : CheckSeverity::Note,
                                "x", "m", ""});
        QCOMPARE(ProblemCounts(findings), text);
    }

    // Drawn for the ratio asked, not scaled up; the three marks differ and keep their colour.
    void severityIconsAreDrawnAtTheRatioAsked() {
        QList<QImage> images;
        for (CheckSeverity s :
             {CheckSeverity::Error, CheckSeverity::Warning, CheckSeverity::Note}) {
            const QPixmap picture = SeverityIcon(s).pixmap(QSize(16, 16), 1.5);
            // QPixmap::size() counts device pixels: 16 x 1.5 = 24. The ratio is checked as well,
            // since a 24-pixel picture with a ratio of 1 would be laid out too large.
            QCOMPARE(picture.size(), QSize(24, 24));
            QCOMPARE(picture.devicePixelRatio(), 1.5);
            // One fixed format with alpha, so the corner can be read for transparency and the
            // images compared like with like.
            const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // a corner stays clear
            images << image;
        }
        // All three pairs are compared, because two marks can each differ from the third and still
        // be the same as each other.
        QVERIFY(images[0] != images[1] && images[1] != images[2] && images[0] != images[2]);
        // Beside the cross, the error mark is red; the note's, blue.
        const QColor error = images[0].pixelColor(12, 4);
        const QColor note = images[2].pixelColor(5, 12);
        // Loose bounds rather than exact colours, so a change of shade passes but a mark that lost
        // its hue does not. The name of the colour found is printed on failure.
        QVERIFY2(error.red() > 150 && error.blue() < 100, qPrintable(error.name()));
        QVERIFY2(note.blue() > 150 && note.red() < 100, qPrintable(note.name()));
    }

    void listFollowsReadEditUndoRedo() {
        Window w;
        // Set up before the first read so that the check this read causes is counted too.
        QSignalSpy checks(&w.list(), &ProblemsList::checked);
        w.h.readIni(SmallIni());
        w.settle();
        QVERIFY(!Codes(w.list()).contains("admin-password-invalid"));
        // The expected findings are worked out afresh from the document's current bytes, so this
        // also catches a list left over from an earlier state.
        QCOMPARE(w.list().findings(), CheckServerIni(w.h.document.ini().bytes()));
        QCOMPARE(w.list().topLevelItemCount(), int(w.list().findings().size()));
        // Looks for the word "error" alone, so warnings or notes in the fixture would not upset
        // it.
        QVERIFY(!w.counts().text().contains("error"));

        QVERIFY(w.h.document.setGeneral("adminpassword", "invalid", "Admin password"));
        w.settle();
        QVERIFY(Codes(w.list()).contains("admin-password-invalid"));
        // Only the start is compared, since counts of warnings or notes may follow the errors.
        QVERIFY2(w.counts().text().startsWith("1 error"), qPrintable(w.counts().text()));
        QVERIFY(w.h.document.undo());
        w.settle();
        QVERIFY(!Codes(w.list()).contains("admin-password-invalid"));
        QVERIFY(!w.counts().text().contains("error"));
        QVERIFY(w.h.document.redo());
        w.settle();
        QVERIFY(Codes(w.list()).contains("admin-password-invalid"));

        // Another file read replaces every row.
        w.h.readIni(SmallIniWith("RconPort = 5193", "RconPort = 5192"), "other.ini");
        w.settle();
        QCOMPARE(w.list().findings(), CheckServerIni(w.h.document.ini().bytes()));
        // The clash comes from the new file's RconPort, while the password finding belonged to the
        // edited document and must be gone with it.
        QVERIFY(Codes(w.list()).contains("port-clash"));
        QVERIFY(!Codes(w.list()).contains("admin-password-invalid"));
        // Five settled changes: read, edit, undo, redo and the second read. More checks than that
        // are allowed; fewer would mean a change went unnoticed.
        QVERIFY(checks.count() >= 5);
    }

    // A drag or a rebuild tells of many changes in one turn: one check for them all.
    void aBurstOfChangesIsCheckedOnce() {
        Window w;
        w.h.readIni(SmallIni());
        w.settle();
        // Made after the read has settled, so its check isn't in the count.
        QSignalSpy checks(&w.list(), &ProblemsList::checked);
        for (const char* bounds : {"1200 -1100 900 -950", "1100 -1100 900 -950", "-5 5 900 -950"})
            QVERIFY(w.h.document.setWorldBounds(bounds));
        // Still zero here: the changes have only asked for a check, which waits for the event loop
        // to run.
        QCOMPARE(checks.count(), 0);
        w.settle();
        QCOMPARE(checks.count(), 1);
        // The third value is the one out of order, with -5 before 5 where the first two put the
        // larger number first. Finding it shows that the single check saw the last state, not the
        // first.
        QVERIFY(Codes(w.list()).contains("bounds-order"));
    }

    void rowsShowSeverityLineFirstSentenceAndTheWholeMessage() {
        Window w;
        w.h.readIni(SmallIniWith(GoodPassword, BadPassword));
        w.settle();
        const int row = RowOf(w.list(), "admin-password-invalid");
        QVERIFY(row >= 0);
        const CheckFinding& f = *w.list().findingAt(row);
        const QTreeWidgetItem& item = *w.list().topLevelItem(row);
        QCOMPARE(item.text(ProblemsList::SeverityColumn), QString("Error"));
        QVERIFY(!item.icon(ProblemsList::SeverityColumn).isNull());
        QCOMPARE(item.text(ProblemsList::LineColumn), QString::number(f.line));
        const QByteArray text = SmallIniWith(GoodPassword, BadPassword);
        // The line is worked out apart from the checker: the newlines before the match, plus one,
        // as lines count from 1. A match on the first line has none before it and gives 1.
        QCOMPARE(f.line, text.left(text.indexOf(BadPassword)).count('\n') + 1);
        QCOMPARE(item.text(ProblemsList::MessageColumn), FirstSentence(f.message));
        // Strictly shorter, so the case also proves that this message has more than one sentence
        // and that the row cut it.
        QVERIFY(item.text(ProblemsList::MessageColumn).size() < int(f.message.size()));
        for (int column = 0; column < 3; ++column)
            QCOMPARE(item.toolTip(column), QString::fromStdString(f.message));
    }

    void enterOrADoubleClickLeadsToTheFinding_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("code");
        // "box NAME PANEL": the panel shows with the box focused; "panel N": the panel
        // shows; "node KEY": the tree's node; "map": the World Boundaries map.
        QTest::addColumn<QString>("leadsTo");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("general key, Enter")
            << GoodPassword << BadPassword << "admin-password-invalid"
            << "box txtAdminPass 0" << false;
        QTest::newRow("general key, double-click")
            << GoodPassword << BadPassword << "admin-password-invalid"
            << "box txtAdminPass 0" << true;
        QTest::newRow("more options box")
            << QByteArray("RconPort = 5193") << QByteArray("RconPort = 5192") << "port-clash"
            << "box Text1 1" << false;
        QTest::newRow("option pair")
            << QByteArray("RconMaxUsers = 4") << QByteArray("RconMaxUsers = 4\r\nShowOnRadar = 1")
            << "yes-no-not-true"
            << "box optSORyes 1" << true;
        // Cuts the class line after its third coordinate, dropping the seven numbers that follow,
        // and leads to that class's own node.
        QTest::newRow("class") << QByteArray("class = 0 25 1.0 2.0 3.0 0 0 0 0 0 0 0")
                               << QByteArray("class = 0 25 1.0 2.0 3.0") << "class-line-short"
                               << "node class2a" << false;
        // Both texts are the same, so the file stays as it is: SmallIni already gives this
        // finding. The replacement merely makes sure the vehicle line is still there.
        QTest::newRow("vehicle") << QByteArray("vehicle = 145 -110.0 25.0 10.0 90 2 2\r\n")
                                 << QByteArray("vehicle = 145 -110.0 25.0 10.0 90 2 2\r\n")
                                 << "last-line-twice"
                                 << "node vehicle02" << true;
        const QByteArray all = SmallIni();
        const qsizetype classes = all.indexOf("class =");
        // Takes out everything from the first "class =" up to the [vehicles] heading, so the class
        // lines must stand before that section. With no class left to point to, the finding leads
        // to their parent node.
        QTest::newRow("no class: Teams")
            << all.mid(classes, all.indexOf("[vehicles]") - classes) << QByteArray() << "no-classes"
            << "node teams" << false;
        // A key no box shows opens General Config; the list keeps the keyboard.
        QTest::newRow("key without a box")
            << QByteArray("RconMaxUsers = 4") << QByteArray("RconMaxUsers = 4\r\nHostname = x")
            << "key-not-read"
            << "panel 0" << false;
        // The first two numbers change places, 1200 -1100 becoming -1100 1200, which puts the
        // smaller one first.
        QTest::newRow("world bounds")
            << QByteArray("WorldBounds = 1200 -1100 900 -950")
            << QByteArray("WorldBounds = -1100 1200 900 -950") << "bounds-order"
            << "map" << false;
    }
    void enterOrADoubleClickLeadsToTheFinding() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, code);
        QFETCH(QString, leadsTo);
        QFETCH(bool, doubleClick);
        Window w;
        w.h.readIni(SmallIniWith(from, to));
        w.h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.h.w()));
        // Hidden at the start so that the world bounds case can tell that the finding opened it.
        w.h.map.hide();
        // Opened by its menu item, as the user opens it.
        w.h.w().action("mnuProblems").trigger();
        QVERIFY(w.h.w().problemsDock().isVisible());
        w.settle();
        const int row = RowOf(w.list(), code.toStdString());
        // On failure, prints the codes that were found instead.
        QVERIFY2(row >= 0, qPrintable(Codes(w.list()).join(" ")));
        // Start elsewhere so the lead is seen to be taken.
        w.h.w().treeView().selectPosition(w.h.tree.positionOf("teams"));
        QTreeWidgetItem* item = w.list().topLevelItem(row);
        w.list().setCurrentItem(item);
        if (doubleClick) {
            // The first click presses the row; the view takes the second as the double-click.
            const QPoint at = w.list().visualItemRect(item).center();
            // visualItemRect() is in viewport coordinates, so both mouse events go to the viewport
            // and not to the list itself.
            QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w.list().viewport(), Qt::LeftButton, {}, at);
        } else
            QTest::keyClick(&w.list(), Qt::Key_Return);

        // For "box txtAdminPass 0" the parts are the kind, the object name and the panel number;
        // "panel 0" and "node teams" have their one value in parts[1].
        const QStringList parts = leadsTo.split(' ');
        if (parts[0] == "box") {
            QWidget& panel = w.h.w().panel(parts[2].toInt());
            QVERIFY(panel.isVisible());
            // The window's focusWidget() rather than the application's: it names the child that
            // holds the focus within this window even when the window system has not made it
            // active.
            QWidget* focused = w.h.w().focusWidget();
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), parts[1]);
            // The name alone could match a box on another panel, so the box must also sit inside
            // the expected one.
            QVERIFY(panel.isAncestorOf(focused));
        } else if (parts[0] == "panel") {
            QVERIFY(w.h.w().panel(parts[1].toInt()).isVisible());
            QCOMPARE(QString::fromStdString(w.h.w().treeView().selectedKey()), QString("general"));
        } else if (parts[0] == "node") {
            QCOMPARE(QString::fromStdString(w.h.w().treeView().selectedKey()), parts[1]);
            // The finding itself has to name the node, so a right selection can't come from some
            // other route.
            QCOMPARE(QString::fromStdString(w.list().findingAt(row)->node), parts[1]);
        } else {
            QCOMPARE(QString::fromStdString(w.h.w().treeView().selectedKey()),
                     QString("worldbounds"));
            QVERIFY(w.h.map.isVisible());
        }
    }

    void saveWithAnErrorAsksAndCancelWritesNothing_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("answer");
        QTest::newRow("Save, Cancel") << false << int(MessageAnswer::Cancel);
        QTest::newRow("Save, Save") << false << int(MessageAnswer::Save);
        QTest::newRow("Save As, Cancel") << true << int(MessageAnswer::Cancel);
        QTest::newRow("Save As, Save") << true << int(MessageAnswer::Save);
    }
    void saveWithAnErrorAsksAndCancelWritesNothing() {
        QFETCH(bool, saveAs);
        QFETCH(int, answer);
        Window w;
        const std::string path = w.h.readIni(SmallIni());
        // Written and then removed, just to get a usable path for the copy. If the file exists
        // later, the save made it.
        const std::string other = w.h.writeIni("placeholder", "copy.ini");
        QFile::remove(QString::fromStdString(other));
        // An error the user brought in, and a value that fails its panel check too: one
        // question covers both.
        QVERIFY(w.h.document.setGeneral("adminpassword", "invalid", "Admin password"));
        QVERIFY(w.h.document.setGeneral("maxplayers", "500", "Maximum players"));
        const std::string edited = w.h.document.ini().bytes();
        // The question should quote the first error in checker order. With no error at all this is
        // an empty finding, and the comparison of its code fails at once.
        const CheckFinding first = [&] {
            for (const CheckFinding& f : CheckServerIni(edited))
                if (f.severity == CheckSeverity::Error)
                    return f;
            return CheckFinding{};
        }();
        QCOMPARE(first.code, std::string("admin-password-invalid"));
        // Answers are queued before the save, because the dialogs are answered from the script
        // while the call runs. The file name is queued in all four cases, though a save that is
        // cancelled or keeps its name must not ask for it.
        w.h.dialogs.messageAnswers.push_back(static_cast<MessageAnswer>(answer));
        w.h.dialogs.saveFileAnswers.push_back(other);
        // Index of the next call to come, so calls made during start-up or reading don't matter.
        const std::size_t before = w.h.dialogs.calls.size();

        const bool saved = saveAs ? w.h.w().saveFileAs() : w.h.w().saveFile();

        const bool yes = answer == int(MessageAnswer::Save);
        QCOMPARE(saved, yes);
        const auto& calls = w.h.dialogs.calls;
        QVERIFY(calls.size() > before);
        const ScriptedDialogs::Call& question = calls[before];
        QCOMPARE(int(question.kind), int(ScriptedDialogs::Kind::Message));
        QCOMPARE(question.text,
                 "The server will not start with this file: " + std::to_string(first.line) + ": " +
                     first.message + " Save anyway?");
        QCOMPARE(int(question.buttons), int(MessageButtons::SaveCancel));
        // Asked before the name, and nothing more about the values.
        const std::size_t expectedCalls = before + 1 + (saveAs && yes ? 1 : 0);
        QVERIFY2(calls.size() == expectedCalls, qPrintable(Describe(calls)));
        const QByteArray written = QByteArray::fromStdString(edited);
        QCOMPARE(ContentOf(path), saveAs || !yes ? SmallIni() : written);
        QCOMPARE(ContentOf(other), saveAs && yes ? written : QByteArray("<none>"));
        // A cancelled save must leave the document modified, or the edits would look as if they
        // had been written.
        QCOMPARE(w.h.document.isModified(), !yes);
    }

    // Warnings and notes start the server: no question; the panel checks still ask alone.
    void warningsAloneDoNotAsk() {
        Window w;
        const std::string path = w.h.readIni(SmallIni());
        // Swapped bounds are a warning to the checker, not an error, and the lines below confirm
        // that before the save relies on it.
        QVERIFY(w.h.document.setWorldBounds("-1100 1200 900 -950"));
        const std::size_t before = w.h.dialogs.calls.size();
        const std::vector<CheckFinding> findings = CheckServerIni(w.h.document.ini().bytes());
        QVERIFY(!HasError(findings));
        QVERIFY(std::any_of(findings.begin(), findings.end(), [](const CheckFinding& f) {
            return f.severity == CheckSeverity::Warning;
        }));
        QVERIFY2(w.h.w().saveFile(), qPrintable(Describe(w.h.dialogs.calls)));
        QVERIFY2(w.h.dialogs.calls.size() == before, qPrintable(Describe(w.h.dialogs.calls)));
        QCOMPARE(ContentOf(path), QByteArray::fromStdString(w.h.document.ini().bytes()));

        // 500 fails the panel's own check, so this time one question comes, from that check and
        // not from the server's.
        QVERIFY(w.h.document.setGeneral("maxplayers", "500", "Maximum players"));
        QVERIFY(!w.h.w().saveFile()); // the scripted answer is No
        QCOMPARE(w.h.dialogs.calls.size(), before + 1);
        QVERIFY(w.h.dialogs.calls.back().text.find("fail their checks") != std::string::npos);
    }

    // The count opens the list; the item takes the keyboard to an open list and closes it
    // only from there.
    void theCountAndTheMenuItemShowTheList() {
        Window w;
        w.h.readIni(SmallIniWith(GoodPassword, BadPassword));
        w.h.map.hide();
        w.h.w().show();
        w.h.w().activateWindow();
        // Keyboard focus and shortcuts need an active window, so being exposed isn't enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w.h.w()));
        w.settle();
        QDockWidget& dock = w.h.w().problemsDock();
        QAction& item = w.h.w().action("mnuProblems");
        QVERIFY(dock.isHidden());
        QVERIFY(!item.isChecked());
        // The count is there while the list is closed, since it is one of the ways to open it.
        QVERIFY(!w.counts().isHidden());
        QCOMPARE(w.counts().text(), ProblemCounts(w.list().findings()));
        QTest::mouseClick(&w.counts(), Qt::LeftButton);
        QVERIFY(dock.isVisible());
        QVERIFY(item.isChecked());
        // Focus can arrive some events later, so this polls instead of looking once.
        QTRY_VERIFY(w.list().hasFocus());

        // Moves the keyboard away while the list stays open. The shortcut must then bring it back
        // to the list, not close the dock.
        w.h.w().treeView().setFocus();
        QTRY_VERIFY(w.h.w().treeView().hasFocus());
        QCOMPARE(item.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
        QTest::keyClick(&w.h.w().treeView(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(dock.isVisible());
        QTRY_VERIFY(w.list().hasFocus());
        // The same item now closes the list, because this time the keyboard is in it; the next
        // trigger opens it again.
        item.trigger();
        QVERIFY(dock.isHidden());
        QVERIFY(!item.isChecked());
        item.trigger();
        QVERIFY(dock.isVisible());
        QVERIFY(item.isChecked());
    }
};

// Supplies main() with the application object and runs the slots. The moc file is included after
// it because a class with Q_OBJECT declared in a .cpp file has no header for its generated code to
// include.
QTEST_MAIN(TestProblems)
#include "test_problems.moc"
