// A desktop editor's files: a new INI from the template, Save As's extension, the recent
// files and the folder the dialogs start in, files dropped on a window, and Quit; on real
// files in folders of the test's own.

#include "fixture.h"

#include "core/edit/generalchecks.h"
#include "core/ini/inidocument.h"
#include "core/text/textutil.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// A program over a settings file of its own, started with a game.
struct Editor {
    // The declaration order matters: members are built top down and destroyed bottom up. The
    // folder must exist before the settings file is named in it, and the harness, which is given
    // the address of settings, must be gone before settings is.
    QTemporaryDir settingsDir;
    QSettings settings{settingsDir.filePath("brindle.conf"), QSettings::IniFormat};
    Harness h{std::nullopt, &settings};
    Editor() { h.startQuietly(); }

    // Walks the recorded dialog calls from the newest back and stops at the first of the wanted
    // kind, so calls of other kinds made later don't hide it. Returns nullptr when there is none
    // of that kind. The result points into the list itself, so read it before another dialog is
    // recorded.
    const ScriptedDialogs::Call* last(ScriptedDialogs::Kind kind) const {
        for (auto it = h.dialogs.calls.rbegin(); it != h.dialogs.calls.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
};

// Drops the file on a window as a file manager does; the read follows the drop.
void DropFile(QWidget& window, const std::string& path) {
    // Both events keep only a pointer to this data, so it has to live until the drop has been
    // delivered.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // Drop events start out ignored in Qt, so an accepted one proves that the window's handler
    // agreed. The enter goes first, as in a real drag, where a window that refuses it gets no
    // drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    QVERIFY(drop.isAccepted());
    // Turns the event loop so that a read queued by the drop is done before the caller looks at
    // the document.
    QCoreApplication::processEvents();
}

} // namespace

// Tests that need a window build their own Editor, so settings, files and scripted answers don't
// leak from one to the next. An answer must be queued before the action that raises its dialog,
// because the scripted dialogs take the place of a user and the action runs straight through.
class TestFiles : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test and sends Qt's standard paths to test locations, away from
    // the settings of the user running the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The template holds every key the server needs, with values the server starts with
    // and the checks pass; a new admin password each time, never the sample's "invalid".
    void newIniHoldsWhatTheServerNeeds() {
        const IniDocument ini(NewIniText("s3cret"));
        for (const char* key : {"adminpassword", "playerpos", "campos", "camlook", "worldbounds",
                                "maxplayers", "listenport", "rconport"})
            QVERIFY2(ini.general(key) && !ini.general(key)->empty(), key);
        QVERIFY(FailedGeneralChecks(ini).empty());
        // maxX minX maxY minY, each maximum above its minimum.
        const std::vector<std::string> bounds = ClassTokens(*ini.general("worldbounds"));
        // The count is checked before the indexing below: a failed QCOMPARE leaves the test at
        // once, so bounds[3] is not read from a shorter list.
        QCOMPARE(bounds.size(), std::size_t(4));
        QVERIFY(Val(bounds[0]) > Val(bounds[1]) && Val(bounds[2]) > Val(bounds[3]));
        QVERIFY(ini.general("listenport") != ini.general("rconport"));
        QVERIFY(ini.classCount() >= 1);
        // The server reads the last line twice: it must not be a class or vehicle line.
        const std::string text = NewIniText("x");
        // Two CRLFs at the end mean that the final line is blank. The size is tested first because
        // size() - 4 is unsigned: for a shorter text it would wrap round and substr would throw.
        QVERIFY(text.size() > 4 && text.substr(text.size() - 4) == "\r\n\r\n");
    }

    void createNewIniOpensTheTemplateUnsavedUntilSaveAs() {
        Editor e;
        QAction* item = MenuItem(e.h.w(), "&File", "&Create New INI");
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QKeySequence::New));
        item->trigger();
        QVERIFY(e.h.document.isOpen());
        QVERIFY(e.h.w().untitled());
        QCOMPARE(e.h.w().windowTitle(), QString("Untitled.ini[*] - Torvane Brindle - dev test"));
        QCOMPARE(e.h.tree.node(e.h.tree.positionOf("main")).text, std::string("Untitled.ini"));
        QVERIFY(e.h.tree.positionOf("vehicle01") > 0);
        const std::optional<std::string> admin = e.h.document.ini().general("adminpassword");
        QVERIFY(admin && admin->size() >= 10 && *admin != "\"invalid\"");

        // Save has no place yet: it is Save As, which a cancel leaves unsaved.
        QVERIFY(!e.h.w().saveFile());
        QCOMPARE(int(e.h.dialogs.calls.back().kind), int(ScriptedDialogs::Kind::SaveFile));
        QVERIFY(e.h.w().untitled());

        // The name is typed without an extension, so the checks below can tell the file that was
        // written, fresh.ini, from the bare name, which must not appear on disk.
        const std::string typed = Std(e.h.iniDir.filePath("fresh"));
        e.h.dialogs.saveFileAnswers.push_back(typed);
        QVERIFY(e.h.w().saveFile());
        QVERIFY(!e.h.w().untitled());
        QCOMPARE(e.h.document.path(), typed + ".ini");
        QCOMPARE(ContentOf(typed + ".ini"), QByteArray::fromStdString(e.h.document.ini().bytes()));
        QCOMPARE(ContentOf(typed), QByteArray("<none>"));
        QCOMPARE(e.h.w().windowTitle(), QString("fresh.ini[*] - Torvane Brindle - dev test"));
        QCOMPARE(e.h.tree.node(e.h.tree.positionOf("main")).text, std::string("fresh.ini"));
        // A save puts its file at the top of the recent list just as a read does; this file has
        // only been written so far.
        QCOMPARE(e.h.w().recentFiles().front(), typed + ".ini");
    }

    void saveAsAddsTheExtensionOnlyWhenNoneIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        // A filler for rows where no question is expected: the test queues the answer only when
        // existing is true, so this value is not used there.
        const int none = int(MessageAnswer::Ok);
        QTest::newRow("no extension") << "copy"
                                      << "copy.ini" << false << none << true;
        QTest::newRow("ini") << "copy.ini"
                             << "copy.ini" << false << none << true;
        QTest::newRow("other extension") << "copy.cfg"
                                         << "copy.cfg" << false << none << true;
        QTest::newRow("copy.ini exists, replace")
            << "copy"
            << "copy.ini" << true << int(MessageAnswer::Yes) << true;
        QTest::newRow("copy.ini exists, keep")
            << "copy"
            << "copy.ini" << true << int(MessageAnswer::No) << false;
    }

    // Each row saves under the typed name and then looks at the name that should have been
    // written. The existing file is placed under the written name, not the typed one: for "copy"
    // the question must be about copy.ini, so it has to be asked after the extension is added.
    void saveAsAddsTheExtensionOnlyWhenNoneIsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, existing);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        Editor e;
        e.h.readIni(SmallIni());
        QTemporaryDir target;
        if (existing)
            QVERIFY(WriteFile(target.filePath(written), "theirs"));
        e.h.dialogs.saveFileAnswers.push_back(Std(target.filePath(typed)));
        if (existing)
            e.h.dialogs.messageAnswers.push_back(MessageAnswer(answer));
        const std::size_t before = e.h.dialogs.messages().size();

        QCOMPARE(e.h.w().saveFileAs(), saved);

        // Exactly one more message where the target existed, and none otherwise: an unneeded
        // question fails the row as surely as a missing one.
        QCOMPARE(e.h.dialogs.messages().size(), before + (existing ? 1 : 0));
        // After a No the file must still hold "theirs", so the refusal has to come before anything
        // is written.
        QCOMPARE(ContentOf(Std(target.filePath(written))), saved ? SmallIni() : "theirs");
        if (typed != written)
            QCOMPARE(ContentOf(Std(target.filePath(typed))), QByteArray("<none>"));
    }

    // The last eight files read or saved, newest first, each once; the dialogs start in the
    // folder of the last one; kept for the next run.
    void recentFilesAndTheLastFolder() {
        Editor e;
        QTemporaryDir other;
        std::vector<std::string> paths;
        // Nine files for a list of eight, f0 to f8, with the odd ones in the other folder and the
        // even ones in the harness's own. After the loop the list runs from f8 down to f1, and f0
        // has fallen off the end.
        for (int i = 0; i < 9; ++i) {
            const QString name = QString("f%1.ini").arg(i);
            paths.push_back(Std((i % 2 ? other.filePath(name) : e.h.iniDir.filePath(name))));
            QVERIFY(WriteFile(QString::fromStdString(paths.back()), SmallIni()));
            e.h.w().ParseINI(paths.back());
        }
        e.h.w().ParseINI(paths[3]); // again: to the top, not twice
        // f3 moves from the middle to the front and the rest keep their order: 3, 8, 7, 6, 5, 4,
        // 2, 1. Had it been added a second time, f1 would have been pushed out.
        std::vector<std::string> expected = {paths[3], paths[8], paths[7], paths[6],
                                             paths[5], paths[4], paths[2], paths[1]};
        QCOMPARE(e.h.w().recentFiles(), expected);
        // f3 is odd, so it lies in the other folder, while f8, read just before it, does not. The
        // folder therefore follows a repeated read too.
        QCOMPARE(e.h.w().lastFolder(), Std(other.path()));

        e.h.w().loadIni(); // cancelled
        QCOMPARE(e.last(ScriptedDialogs::Kind::OpenFile)->folder, Std(other.path()));

        // The menu lists them as kept; an entry reads its file.
        QMenu* recent = e.h.w().findChild<QMenu*>("mnuRecent");
        QVERIFY(recent);
        // Emitting the signal stands in for opening the menu, so its entries are brought up to
        // date without a popup that would wait for input.
        emit recent->aboutToShow();
        const QList<QAction*> items = recent->actions();
        QVERIFY(items.size() >= 8);
        // Entries are numbered from 1, so index 1 carries "&2", with the digit as its access key,
        // and names the second newest file, f8.
        QCOMPARE(items[1]->text(), "&2 " + QString::fromStdString(paths[8]));
        items[1]->trigger();
        QCOMPARE(e.h.document.path(), paths[8]);

        // A second QSettings on the same file stands for the next run. Within one process Qt lets
        // such objects see each other's changes at once, so no sync is needed first. f8 is
        // expected in front because it was just picked from the menu.
        QSettings reread(e.settingsDir.filePath("brindle.conf"), QSettings::IniFormat);
        Harness next(std::nullopt, &reread);
        QCOMPARE(next.w().recentFiles().front(), paths[8]);
    }

    // A file dropped on any window is read as Load INI reads it, unsaved edits asked about.
    void aDroppedFileOpensAfterTheQuestion_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        for (int window = 0; window < 3; ++window) {
            // The order here must match the windows array in the test below, since the row passes
            // only the index.
            const char* names[] = {"main", "map", "ShowMe"};
            QTest::addRow("%s, Discard", names[window])
                << window << int(MessageAnswer::Discard) << true;
            QTest::addRow("%s, Cancel", names[window])
                << window << int(MessageAnswer::Cancel) << false;
        }
    }

    void aDroppedFileOpensAfterTheQuestion() {
        QFETCH(int, window);
        QFETCH(int, answer);
        QFETCH(bool, opens);
        Editor e;
        const std::string first = e.h.readIni(SmallIni());
        // This edit is what makes the drop ask: it leaves the document modified, and its 30
        // differs from the 12 in the dropped file, so the final value shows which document
        // survived.
        QVERIFY(e.h.document.setGeneral("maxplayers", "30", "Maximum players"));
        const std::string dropped = e.h.writeIni("MaxPlayers = 12\r\n", "dropped.ini");
        e.h.dialogs.messageAnswers.push_back(MessageAnswer(answer));
        QWidget* windows[] = {&e.h.w(), &e.h.map, &e.h.showMe};

        DropFile(*windows[window], dropped);

        const auto messages = e.h.dialogs.messages();
        QVERIFY(!messages.empty());
        QCOMPARE(int(messages.back().buttons), int(MessageButtons::SaveDiscardCancel));
        // Discard ends with the dropped path and 12; Cancel with the first path and 30. Checking
        // both catches a path that changes without its contents, or the reverse.
        QCOMPARE(e.h.document.path(), opens ? dropped : first);
        QCOMPARE(*e.h.document.ini().general("maxplayers"), std::string(opens ? "12" : "30"));
    }

    void lineEndsAreNamed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("CRLF") << QByteArray("a = 1\r\nb = 2\r\n") << "CRLF";
        QTest::newRow("LF") << QByteArray("a = 1\nb = 2\n") << "LF";
        QTest::newRow("CR") << QByteArray("a = 1\rb = 2\r") << "CR";
        QTest::newRow("CRLF and LF") << QByteArray("a = 1\r\nb = 2\n") << "mixed";
        // LF followed by CR is two separate line ends, not a reversed pair, so the text counts as
        // mixed.
        QTest::newRow("LF then CR") << QByteArray("a = 1\n\rb") << "mixed";
        // The last CR has no byte after it to show whether it is half of a CRLF. It must still be
        // counted as a CR of its own, which makes this text mixed rather than CRLF.
        QTest::newRow("CR at the very end") << QByteArray("a = 1\r\nb\r") << "mixed";
        QTest::newRow("one line") << QByteArray("a = 1") << "none";
        QTest::newRow("empty") << QByteArray() << "none";
    }

    void lineEndsAreNamed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(LineEndsOf(bytes.toStdString())), name);
    }

    // Hidden until a file is open; then saved or not, the file's line ends, and a slot for
    // the problem count; it lies below the log at the working size.
    void statusBarFollowsTheFile() {
        Editor e;
        QStatusBar* bar = e.h.w().statusBar();
        auto* saved = bar->findChild<QLabel*>("savedState");
        auto* ends = bar->findChild<QLabel*>("lineEnds");
        auto* problems = bar->findChild<QLabel*>("problemCount");
        QVERIFY(saved && ends && problems);
        // isHidden reads the widget's own hide flag and works while the window is not on screen.
        // isVisible would be false for a child of an unshown window, whatever the bar's state.
        QVERIFY(bar->isHidden());

        // ServerNeeds is given LF as well, because a single CRLF among these lines would turn the
        // label to mixed.
        e.h.readIni("MaxPlayers = 20\nListenPort = 5192\n" + ServerNeeds("\n"), "lf.ini");
        QVERIFY(!bar->isHidden());
        QCOMPARE(saved->text(), QString("Saved"));
        QCOMPARE(ends->text(), QString("Line ends: LF"));
        QVERIFY(e.h.document.setGeneral("maxplayers", "30", "Maximum players"));
        QCOMPARE(saved->text(), QString("Unsaved changes"));
        // Undoing back to the contents on disk counts as saved again, so the label follows the
        // document's modified state and not merely the fact that an edit was made. The redo and
        // save below then move the saved point to the edited text.
        QVERIFY(e.h.document.undo());
        QCOMPARE(saved->text(), QString("Saved"));
        QVERIFY(e.h.document.redo());
        QVERIFY(e.h.w().saveFile());
        QCOMPARE(saved->text(), QString("Saved"));

        e.h.readIni(SmallIni());
        QCOMPARE(ends->text(), QString("Line ends: CRLF"));
        e.h.w().newIni();
        QCOMPARE(saved->text(), QString("New file, not saved yet"));

        QVERIFY(problems->isHidden());
        e.h.w().setProblemCount(3);
        QCOMPARE(problems->text(), QString("3 problems"));
        QVERIFY(!problems->isHidden());
        e.h.w().setProblemCount(std::nullopt);
        QVERIFY(problems->isHidden());

        e.h.w().setSizeTwips(9511, 9301);
        e.h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.h.w()));
        const DebugLog& log = e.h.w().debugLogBox();
        // The log's bottom edge is mapped into the window's coordinates, the same ones the bar's
        // geometry uses. A y equal to the height lies one pixel below the log's last row, so
        // touching the bar's top is allowed and only an overlap fails.
        const int logBottom = log.mapTo(&e.h.w(), QPoint(0, log.height())).y();
        QVERIFY2(logBottom <= bar->geometry().top(),
                 qPrintable(QString("log to %1, bar from %2").arg(logBottom).arg(bar->y())));
    }

    // Without edits, the bar's Reload is one click; the watch shows the bar by itself.
    void changedOnDiskReloadsInOneClick() {
        Editor e;
        const std::string path = e.h.readIni(SmallIni());
        QVERIFY(!e.h.w().diskBarShown());
        const QByteArray theirs = "MaxPlayers = 12\r\n" + ServerNeeds();
        QVERIFY(WriteFile(QString::fromStdString(path), theirs));
        // Polls while the event loop runs, because the file watch reports on its own time. Nothing
        // here calls checkFileOnDisk, so the bar can only come from the watch.
        QTRY_VERIFY(e.h.w().diskBarShown());
        auto* reload = e.h.w().findChild<QPushButton*>("diskReload");
        QVERIFY(reload && !reload->isHidden());
        // Counts calls of every kind, not just messages, so a file dialog would fail the one-click
        // promise too.
        const std::size_t before = e.h.dialogs.calls.size();
        reload->click();
        QCOMPARE(e.h.dialogs.calls.size(), before);
        QCOMPARE(e.h.document.ini().bytes(), theirs.toStdString());
        QVERIFY(!e.h.w().diskBarShown());
        // Our own save changes the file too: no bar for that.
        QVERIFY(e.h.document.setGeneral("maxplayers", "14", "Maximum players"));
        QVERIFY(e.h.w().saveFile());
        // Gives a late watch notice about our own save time to arrive before the check, so that
        // both the watch and the direct check are seen to leave the bar hidden.
        QTest::qWait(50);
        e.h.w().checkFileOnDisk();
        QVERIFY(!e.h.w().diskBarShown());
    }

    // With edits, Reload asks first; Keep mine hides the bar for this change, not the next.
    void changedOnDiskWithEditsAsksOrKeeps() {
        Editor e;
        const std::string path = e.h.readIni(SmallIni());
        QVERIFY(e.h.document.setGeneral("maxplayers", "30", "Maximum players"));
        // Taken after the edit, so the comparisons below prove that neither the declined reload
        // nor Keep mine touches the unsaved text.
        const std::string mine = e.h.document.ini().bytes();
        QVERIFY(WriteFile(QString::fromStdString(path), "MaxPlayers = 12\r\n"));
        e.h.w().checkFileOnDisk();
        QVERIFY(e.h.w().diskBarShown());
        QVERIFY(e.h.w().findChild<QLabel*>("diskChangedText")->text().contains("lose your edits"));

        e.h.dialogs.messageAnswers.push_back(MessageAnswer::No);
        e.h.w().findChild<QPushButton*>("diskReload")->click();
        QCOMPARE(int(e.h.dialogs.messages().back().buttons), int(MessageButtons::YesNo));
        QCOMPARE(e.h.document.ini().bytes(), mine);
        // Declining the reload settles nothing: the bar stays, so the user can still choose either
        // button.
        QVERIFY(e.h.w().diskBarShown());

        e.h.w().findChild<QPushButton*>("diskKeepMine")->click();
        QVERIFY(!e.h.w().diskBarShown());
        e.h.w().checkFileOnDisk(); // the window activated again: the same change
        QVERIFY(!e.h.w().diskBarShown());
        QCOMPARE(e.h.document.ini().bytes(), mine);

        // Different contents make this a new change, so the earlier Keep mine no longer covers it
        // and the bar must return.
        QVERIFY(WriteFile(QString::fromStdString(path), "MaxPlayers = 10\r\nListenPort = 1\r\n"));
        e.h.w().checkFileOnDisk();
        QVERIFY(e.h.w().diskBarShown());
        e.h.dialogs.messageAnswers.push_back(MessageAnswer::Yes);
        e.h.w().findChild<QPushButton*>("diskReload")->click();
        QCOMPARE(e.h.document.ini().bytes(), std::string("MaxPlayers = 10\r\nListenPort = 1\r\n"));
        // The reloaded text is what the disk holds, so the document counts as unmodified even
        // though it had edits before.
        QVERIFY(!e.h.document.isModified());
    }

    void fileGoneFromDiskOffersOnlyKeepMine() {
        Editor e;
        const std::string path = e.h.readIni(SmallIni());
        QVERIFY(QFile::remove(QString::fromStdString(path)));
        e.h.w().checkFileOnDisk();
        QVERIFY(e.h.w().diskBarShown());
        // With no file there is nothing to reload, so only Keep mine is offered. Once pressed, it
        // also covers the next check that finds the file still missing.
        QVERIFY(e.h.w().findChild<QPushButton*>("diskReload")->isHidden());
        e.h.w().findChild<QPushButton*>("diskKeepMine")->click();
        e.h.w().checkFileOnDisk();
        QVERIFY(!e.h.w().diskBarShown());
        QVERIFY(e.h.w().findChild<QLabel*>("diskChangedText")->text().contains("Save As"));
        // Save As puts it back, and the bar stays away.
        e.h.dialogs.saveFileAnswers.push_back(path);
        // No message answer is queued: the path is free again, so no replace question is due. If
        // the save fails, the messages shown are printed as the reason.
        QVERIFY2(e.h.w().saveFileAs(), qPrintable(Describe(e.h.dialogs.messages())));
        QCOMPARE(ContentOf(path), SmallIni());
        e.h.w().checkFileOnDisk();
        QVERIFY(!e.h.w().diskBarShown());
    }

    void quitClosesAfterTheQuestion() {
        Editor e;
        QAction* quit = MenuItem(e.h.w(), "&File", "&Quit");
        QVERIFY(quit);
        QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(MenuItem(e.h.w(), "&File", "&Load INI")->shortcut(),
                 QKeySequence(QKeySequence::Open));
        e.h.readIni(SmallIni());
        QVERIFY(e.h.document.setGeneral("maxplayers", "30", "Maximum players"));
        // The window has to be on screen, or the visibility checks below could not tell a
        // cancelled quit from a completed one.
        e.h.w().show();
        e.h.dialogs.messageAnswers.push_back(MessageAnswer::Cancel);
        quit->trigger();
        QVERIFY(e.h.w().isVisible());
        e.h.dialogs.messageAnswers.push_back(MessageAnswer::Discard);
        quit->trigger();
        QVERIFY(!e.h.w().isVisible());
        // By default Qt ends the program when its last visible window closes, so a map left open
        // would keep it running after Quit.
        QVERIFY(!e.h.map.isVisible());
    }
};

// Supplies a main that creates the QApplication widgets need before any test runs. The moc include
// after it is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
