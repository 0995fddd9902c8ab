// Saving what was edited, the questions before edits would be lost, and undo from the menu:
// the window over the edit funnel, on real files.

#include "fixture.h"

#include "core/edit/serverdocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Only the MaxPlayers value differs between this text and Edited, so comparing whole files byte
// for byte also proves that a save leaves the comment line, the CRLF endings and the other values
// alone.
const QByteArray Original =
    "; my server\r\nMaxPlayers = 24\r\nListenPort = 5192\r\n" + ServerNeeds();
// What Original becomes once EditedFile's edit is saved. The 32 here and the 32 set in EditedFile
// must change together.
const QByteArray Edited = "; my server\r\nMaxPlayers = 32\r\nListenPort = 5192\r\n" + ServerNeeds();

// A read file with one edit in it.
struct EditedFile {
    // The value goes straight into the document, not through a panel's control. The third argument
    // is the label that the Undo and Redo menu texts carry.
    EditedFile() {
        h.startQuietly();
        path = h.readIni(Original);
        QVERIFY(h.document.isOpen());
        QVERIFY(h.document.setGeneral("maxplayers", "32", "Maximum players"));
    }
    Harness h;
    std::string path;
};

} // namespace

// Every test builds its own Harness, directly or inside EditedFile, so no document or dialog
// script passes from one to the next. Dialogs are scripted: answers are queued before the action
// that asks, and the calls made are recorded for checking afterwards.
class TestSaving : public QObject {
    Q_OBJECT

  private slots:
    void readingOpensTheDocumentUnmodifiedWithTheFileInTheTitle() {
        Harness h;
        h.startQuietly();
        QAction* save = MenuItem(h.w(), "&File", "&Save");
        QAction* undo = MenuItem(h.w(), "&Edit", "&Undo");
        QVERIFY(save && undo);
        QVERIFY(!save->isEnabled());
        QVERIFY(!undo->isEnabled());
        // The accented letter checks that a name outside ASCII reaches the title intact.
        h.readIni(Original, "café.ini");
        QVERIFY(h.document.isOpen());
        // Reading must not normalise anything: the document gives back exactly the bytes of the
        // file.
        QCOMPARE(QByteArray::fromStdString(h.document.ini().bytes()), Original);
        QVERIFY(!h.w().isWindowModified());
        // windowTitle() returns the raw text, in which [*] is Qt's placeholder for the modified
        // mark, so it is there even though nothing has been edited.
        QCOMPARE(h.w().windowTitle(), QString("café.ini[*] - Torvane Brindle - dev test"));
        QVERIFY(save->isEnabled());
        QVERIFY(!undo->isEnabled());
        QVERIFY(MenuItem(h.w(), "&Edit", "&Redo"));
    }

    void anEditMarksTheWindowAndUndoNamesIt() {
        EditedFile f;
        QVERIFY(f.h.w().isWindowModified());
        QAction& undo = f.h.w().action("mnuUndo");
        QVERIFY(undo.isEnabled());
        QCOMPARE(undo.text(), QString("&Undo Maximum players"));
        undo.trigger();
        // The mark follows the distance from the saved state, not whether an edit ever happened,
        // so undoing the only edit clears it.
        QVERIFY2(!f.h.w().isWindowModified(), "back at the saved state");
        QCOMPARE(QByteArray::fromStdString(f.h.document.ini().bytes()), Original);
        QAction& redo = f.h.w().action("mnuRedo");
        QCOMPARE(redo.text(), QString("&Redo Maximum players"));
        // By keyboard, as a user would.
        f.h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.h.w()));
        // The edit is undone at this point. Ctrl+Y redoes it (modified), Ctrl+Z undoes it (clean),
        // and Ctrl+Shift+Z redoes it again, so both redo shortcuts are covered.
        QTest::keyClick(&f.h.w(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.h.w().isWindowModified());
        QTest::keyClick(&f.h.w(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f.h.w().isWindowModified());
        QTest::keyClick(&f.h.w(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.h.w().isWindowModified());
    }

    void saveWritesTheEditKeepsABackupAndClearsTheMark() {
        EditedFile f;
        QAction* save = MenuItem(f.h.w(), "&File", "&Save");
        QVERIFY(save);
        save->trigger();
        QCOMPARE(ContentOf(f.path), Edited);
        // The backup holds what the file contained just before this save, with MaxPlayers still
        // 24.
        QCOMPARE(ContentOf(f.path + ".bak"), Original);
        QVERIFY(!f.h.w().isWindowModified());
        QVERIFY2(f.h.dialogs.messages().empty(), "a save that works asks and says nothing");
    }

    void saveAsWritesTheNewFileAndMovesTheTitle() {
        EditedFile f;
        const std::string other = f.h.writeIni("", "other.ini");
        f.h.dialogs.saveFileAnswers.push_back(other);
        QAction* saveAs = MenuItem(f.h.w(), "&File", "Save &As...");
        QVERIFY(saveAs);
        saveAs->trigger();
        QCOMPARE(ContentOf(other), Edited);
        QCOMPARE(ContentOf(f.path), Original); // the file read is untouched
        // Save As leaves no backup beside its target, unlike the plain Save tested above.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(other + ".bak")));
        QVERIFY(f.h.w().windowTitle().startsWith("other.ini[*]"));
        QVERIFY(!f.h.w().isWindowModified());

        // Cancelled: nothing written.
        QVERIFY(f.h.document.setGeneral("maxplayers", "40", "Maximum players"));
        // The one queued file name was used up by the first Save As, so this dialog comes back
        // cancelled. The file keeps 32, not the 40 just set.
        QVERIFY(!f.h.w().saveFileAs());
        QCOMPARE(ContentOf(other), Edited);
    }

    void aFailedSaveSaysWhyAndKeepsTheEdits() {
        EditedFile f;
        // The file has to go first because rmdir removes only an empty folder. With the folder
        // gone, the save has nowhere to write.
        QVERIFY(QFile::remove(QString::fromStdString(f.path)));
        QVERIFY(QDir().rmdir(QFileInfo(QString::fromStdString(f.path)).absolutePath()));
        QVERIFY(!f.h.w().saveFile());
        const auto messages = f.h.dialogs.messages();
        QCOMPARE(messages.size(), std::size_t(1));
        QVERIFY2(messages[0].text.find("server.ini") != std::string::npos,
                 messages[0].text.c_str());
        QCOMPARE(int(messages[0].icon), int(MessageIcon::Critical));
        QVERIFY(f.h.w().isWindowModified());
        // The window's mark and the document's own state are checked separately, since a failed
        // save must clear neither.
        QVERIFY(f.h.document.isModified());
    }

    void aFileChangedOnDiskIsOverwrittenOnlyWhenTheUserAgrees() {
        EditedFile f;
        // Stands for another program's change made after the read: the file no longer matches what
        // the document was opened from.
        const QByteArray theirs = Original + "; theirs\r\n";
        QVERIFY(WriteFile(QString::fromStdString(f.path), theirs));
        f.h.dialogs.messageAnswers = {MessageAnswer::No};
        QVERIFY(!f.h.w().saveFile());
        QCOMPARE(ContentOf(f.path), theirs);
        QVERIFY(f.h.w().isWindowModified());

        f.h.dialogs.messageAnswers = {MessageAnswer::Yes};
        QVERIFY(f.h.w().saveFile());
        // Agreeing replaces the file and does not merge it: the added "; theirs" line is gone from
        // here and survives only in the backup.
        QCOMPARE(ContentOf(f.path), Edited);
        QCOMPARE(ContentOf(f.path + ".bak"), theirs); // what was there is kept
    }

    void aReadOnlyFileIsNotSavedOverAndSaveAsIsOffered() {
        EditedFile f;
        const QString path = QString::fromStdString(f.path);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Declined: nothing written, the edits stay.
        f.h.dialogs.messageAnswers = {MessageAnswer::No};
        QVERIFY(!f.h.w().saveFile());
        auto messages = f.h.dialogs.messages();
        QCOMPARE(messages.size(), std::size_t(1));
        QVERIFY2(messages[0].text.find("read-only") != std::string::npos &&
                     messages[0].text.find("server.ini") != std::string::npos,
                 messages[0].text.c_str());
        QCOMPARE(int(messages[0].icon), int(MessageIcon::Exclamation));
        QCOMPARE(ContentOf(f.path), Original);
        // Declining comes before any writing, so not even a backup may appear.
        QVERIFY(!QFileInfo::exists(path + ".bak"));
        QVERIFY(f.h.w().isWindowModified());

        // Accepted: the new name is asked for and the edits go there; the copy may be edited.
        const std::string other = Std(QFileInfo(path).absolutePath() + "/copy.ini");
        // Two dialogs follow each other here, first the read-only question and then the file name,
        // so both need an answer queued before saveFile() runs.
        f.h.dialogs.messageAnswers = {MessageAnswer::Yes};
        f.h.dialogs.saveFileAnswers.push_back(other);
        QVERIFY(f.h.w().saveFile());
        QCOMPARE(ContentOf(other), Edited);
        QCOMPARE(ContentOf(f.path), Original);
        QVERIFY(f.h.w().windowTitle().startsWith("copy.ini[*]"));
        QVERIFY(!f.h.w().isWindowModified());
        // The copy must be rw-r--r-- and not inherit the read-only mode of the file it came from.
        // The mask keeps the nine owner, group and other bits, because Qt also reports separate
        // bits for the current user.
        const QFile::Permissions copyMode = QFile::permissions(QString::fromStdString(other));
        QCOMPARE(copyMode & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    void valuesThatFailTheirChecksAreListedBeforeSaving_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save anyway") << int(MessageAnswer::Yes) << true;
        QTest::newRow("keep editing") << int(MessageAnswer::No) << false;
    }

    void valuesThatFailTheirChecksAreListedBeforeSaving() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        EditedFile f;
        // The document accepts both bad values, and the checks speak up only when saving. 51 is
        // one past the upper limit of 50, and abc is no number at all.
        QVERIFY(f.h.document.setGeneral("maxplayers", "51", "Maximum players"));
        QVERIFY(f.h.document.setGeneral("listenport", "abc", "Listen port"));
        f.h.dialogs.messageAnswers = {MessageAnswer(answer)};
        QCOMPARE(f.h.w().saveFile(), saved);
        const auto messages = f.h.dialogs.messages();
        // Both failures must arrive in a single question, not one message each.
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(int(messages[0].buttons), int(MessageButtons::YesNo));
        QVERIFY2(messages[0].text.find("Maximum players must be a number from 1 to 50, not '51'") !=
                     std::string::npos,
                 messages[0].text.c_str());
        QVERIFY2(
            messages[0].text.find("Listen port must be a port number from 1 to 65535, not 'abc'") !=
                std::string::npos,
            messages[0].text.c_str());
        // When saved is true the file must no longer equal Original, and when it is false it must
        // be untouched, so one comparison serves both rows.
        QCOMPARE(ContentOf(f.path) == Original, !saved);
        QCOMPARE(f.h.document.isModified(), !saved);
    }

    void closingWithEditsAsksSaveDiscardOrCancel_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("Save") << int(MessageAnswer::Save) << true << Edited;
        QTest::newRow("Discard") << int(MessageAnswer::Discard) << true << Original;
        QTest::newRow("Cancel") << int(MessageAnswer::Cancel) << false << Original;
    }

    // Closing either window and loading another file must all ask the same question. Each way gets
    // a fresh EditedFile, because a Save or Discard would leave nothing to ask about the next
    // time.
    void closingWithEditsAsksSaveDiscardOrCancel() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, onDisk);
        for (const char* which : {"main window", "map window", "load another"}) {
            EditedFile f;
            f.h.dialogs.messageAnswers = {MessageAnswer(answer)};
            // Calls recorded during start-up and reading come before this index, so the entry at
            // this position is the first dialog the action itself raised.
            const std::size_t before = f.h.dialogs.calls.size();
            bool went = false;
            if (std::string(which) == "main window") {
                // A close event starts out accepted and a window that refuses to close ignores it,
                // so isAccepted() tells whether the close went through.
                QCloseEvent event;
                QCoreApplication::sendEvent(&f.h.w(), &event);
                went = event.isAccepted();
            } else if (std::string(which) == "map window") {
                QCloseEvent event;
                QCoreApplication::sendEvent(&f.h.map, &event);
                went = event.isAccepted();
                // The program's quit then closes the main window: it asks nothing again.
                if (went) {
                    QCloseEvent mainClose;
                    QCoreApplication::sendEvent(&f.h.w(), &mainClose);
                    QVERIFY(mainClose.isAccepted());
                    // Counts from before the map window's close, so the total covers both closes:
                    // one question from the first and none from the second.
                    int questions = 0;
                    for (std::size_t i = before; i < f.h.dialogs.calls.size(); ++i)
                        questions +=
                            f.h.dialogs.calls[i].buttons == MessageButtons::SaveDiscardCancel;
                    QCOMPARE(questions, 1);
                }
            } else {
                // After Save or Discard the last call is the open dialog. After Cancel it is still
                // the question, so went stays false.
                f.h.w().loadIni();
                // Going on means the open dialog came (and was cancelled).
                went = f.h.dialogs.calls.back().kind == ScriptedDialogs::Kind::OpenFile;
            }
            QVERIFY2(f.h.dialogs.calls.size() > before, which);
            const auto& question = f.h.dialogs.calls[before];
            QCOMPARE(int(question.buttons), int(MessageButtons::SaveDiscardCancel));
            QVERIFY2(question.text.find("server.ini") != std::string::npos, which);
            QVERIFY2(went == closes, which);
            QVERIFY2(ContentOf(f.path) == onDisk, which);
            if (!closes)
                QVERIFY2(f.h.document.isModified(), "Cancel keeps the edits");
        }
    }

    // The counterpart of the test above: with no edits, closing the map window is accepted and no
    // dialog of any kind is raised.
    void nothingToLoseAsksNothing() {
        Harness h;
        h.startQuietly();
        h.readIni(Original);
        const std::size_t before = h.dialogs.calls.size();
        QCloseEvent event;
        QCoreApplication::sendEvent(&h.map, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(h.dialogs.calls.size(), before);
    }
};

// Supplies main(), which creates the application object the windows need and runs the private
// slots. The moc include below is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestSaving)
#include "test_saving.moc"
