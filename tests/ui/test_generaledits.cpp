// The General Config and Other options panels as editors of the file: typing and clicking
// become named steps with the right bytes, a read or an undo fills the controls without one,
// focus leaving a box ends its step, and values the file cannot hold stay out of it.

#include "fixture.h"

#include "core/edit/generalchecks.h"
#include "core/edit/serverdocument.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Every key the two panels show; the last line has no line end.
const QByteArray Ini = "[general]\r\n"
                       "MaxPlayers = 32\r\n"
                       "ListenPort = 5192\r\n"
                       "NeedPassword = true\r\n"
                       "Password = \"hunter2\"\r\n"
                       "AdminPassword = \"changeme\"; the console's too\r\n"
                       "GameName = \"Brindle Test\"\r\n"
                       "GameMode = \"dm\"\r\n"
                       "GameModeVersion = 1.0\r\n"
                       "PlayerPos = 1.5 2.5 3.5\r\n"
                       "CamPos = 10 20 30\r\n"
                       "CamLook = -1 -2 -3\r\n"
                       "Teams = 2\r\n"
                       "FriendlyFire = true\r\n"
                       "ShowOnRadar = false\r\n"
                       "RconPort = 5193\r\n"
                       "RconMaxUsers = 4\r\n"
                       "ReportToMasterServer = true";

// The whole file as bytes, so that a comparison also catches a changed line end, comment or
// neighbouring key, not just a wrong value.
QByteArray Bytes(const Harness& h) {
    return QByteArray::fromStdString(h.document.ini().bytes());
}

// The window shown and active with a file read, as a user has it.
void Open(Harness& h, const QByteArray& ini, int panel = 0) {
    // Has to return void: QVERIFY expands to a plain return when it fails. The file is read before
    // the window shows, so the controls are already filled when the first key or click arrives.
    h.startQuietly();
    h.readIni(ini);
    h.w().show();
    // Keyboard focus belongs to the active window. Without this wait, setFocus() and the
    // hasFocus() checks in the tests could run before the window has it.
    QVERIFY(QTest::qWaitForWindowActive(&h.w()));
    // 0 is the panel with the general boxes, 1 the one with the remote console, friendly fire,
    // radar and master list controls.
    h.w().ShowPanel(panel);
}

// Finds a control by its object name, which is how the data tables name it. Gives null when there
// is none, so callers check the result before use; the warning then tells which name was missing.
template <typename T> T* Find(const Harness& h, const QString& name) {
    T* found = h.w().findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Types key by key at the cursor; a character beyond ASCII comes as the text of a key.
void Type(QLineEdit* box, const QString& text) {
    // Leaves focus and cursor alone, so a test can call this after Retype() to go on with the same
    // typing: "4" and then "0" make "40".
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(box, QString(c));
            continue;
        }
        // keyClicks() works from ASCII characters only. A line edit inserts the text an event
        // carries, whatever its key code, so an unknown key with the character as its text types
        // it.
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces what the box holds, as the user does after selecting it.
void Retype(QLineEdit* box, const QString& text) {
    // Moving the focus here also takes it from the box used before, which ends that box's step.
    // The order matters: focus, then select, so that the first key replaces the old text.
    box->setFocus();
    box->selectAll();
    // With no text Type() sends no key at all, so the selection has to be deleted by a key of its
    // own.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    Type(box, text);
}

// Counts by undoing, so it leaves the document at the start of its history. Compare the edited
// bytes before calling this; a later count in the same test starts again from the file as read.
int StepsToUndo(Harness& h) {
    int steps = 0;
    while (h.document.undo())
        ++steps;
    return steps;
}

// The option button a fresh read of the bytes leaves checked, of `option` and its partner.
QString ReadBackChoice(const QByteArray& bytes, PanelControl option) {
    // Uses a model, tree and host of its own, so the answer depends on the bytes alone and not on
    // what the window shows. The result is the button's name as the tables write it, or "none"
    // when the read checks neither of the pair.
    ServerModel model;
    ConfigTree tree;
    RecordingHost host;
    ParseINIText("server.ini", bytes.toStdString(), model, tree, host);
    for (PanelControl p : {option, Partner(option)})
        if (host.panel(p).checked)
            return Info(p).name;
    return "none";
}

} // namespace

// Each test builds its own Harness, works the controls with key and mouse events, and then looks
// at three things: the bytes of the document, what the controls show, and how many steps can be
// undone. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class TestGeneralEdits : public QObject {
    Q_OBJECT

  private slots:
    void typingInABoxIsOneNamedStepWithTheValueAsTyped_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("step");
        struct Case {
            int panel;
            const char* box;
            const char* typed;
            const char* before;
            const char* after;
            const char* step;
        };
        // `before` and `after` are the parts of the file that should differ; the rest must stay as
        // it was. The admin password rows include the ";" to show that the comment after the value
        // stays in place. Clearing a box keeps the key with an empty value, but clearing the last
        // coordinate shortens the row: "-1 -2 -3" becomes "-1 -2".
        const Case cases[] = {
            {0, "maxPlayers", "40", "MaxPlayers = 32", "MaxPlayers = 40", "Maximum players"},
            {0, "maxPlayers", "", "MaxPlayers = 32", "MaxPlayers = ", "Maximum players"},
            {0, "listenPort", "7777", "ListenPort = 5192", "ListenPort = 7777", "Listen port"},
            {0, "txtPass", "swordfish", "Password = \"hunter2\"", "Password = \"swordfish\"",
             "Password"},
            {0, "txtAdminPass", "s3cret", "AdminPassword = \"changeme\";",
             "AdminPassword = \"s3cret\";", "Admin password"},
            {0, "txtServerName", "My Server \xe9t\xe9", "GameName = \"Brindle Test\"",
             "GameName = \"My Server \xe9t\xe9\"", "Server name"},
            {0, "charSelY", "-7.25", "PlayerPos = 1.5 2.5 3.5", "PlayerPos = 1.5 -7.25 3.5",
             "Character select position"},
            {0, "camPosZ", "31", "CamPos = 10 20 30", "CamPos = 10 20 31", "Camera position"},
            {0, "camLookX", "5", "CamLook = -1 -2 -3", "CamLook = 5 -2 -3", "Camera look"},
            {0, "camLookZ", "", "CamLook = -1 -2 -3", "CamLook = -1 -2", "Camera look"},
            {1, "Text1", "6000", "RconPort = 5193", "RconPort = 6000", "Remote console port"},
            {1, "Text2", "12", "RconMaxUsers = 4", "RconMaxUsers = 12", "Remote console users"},
        };
        // The typed text is widened from Latin-1, so the byte E9 in the table is typed as one
        // character and expected in the file as that same single byte.
        for (const Case& c : cases)
            QTest::addRow("%s <- '%s'", c.box, c.typed)
                << c.panel << c.box << QString::fromLatin1(c.typed) << QByteArray(c.before)
                << QByteArray(c.after) << c.step;
    }
    void typingInABoxIsOneNamedStepWithTheValueAsTyped() {
        QFETCH(int, panel);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, step);
        Harness h;
        Open(h, Ini, panel);
        QLineEdit* edit = Find<QLineEdit>(h, box);
        QVERIFY(edit && edit->isEnabled());
        // Types key by key, so "40" passes through "4" on its way. The count at the end shows that
        // these keys together made a single step.
        Retype(edit, typed);
        QCOMPARE(edit->text(), typed);
        QByteArray expected = Ini;
        // replace() does nothing when it finds no match. Without this check a row with a mistyped
        // `before` would compare against the unedited file.
        QVERIFY(expected.contains(before));
        expected.replace(before, after);
        QCOMPARE(Bytes(h), expected);
        QCOMPARE(QString::fromStdString(h.document.undoName()), step);
        QCOMPARE(h.w().action("mnuUndo").text(), "&Undo " + step);
        QVERIFY(h.w().isWindowModified());
        // Undoes everything, which the next line relies on: after that one step the file must be
        // back byte for byte.
        QCOMPARE(StepsToUndo(h), 1);
        QCOMPARE(Bytes(h), Ini);
    }

    // Covers the way from file to controls: a first read, then a second file over it, where both
    // the values and the chosen buttons have to change.
    void theReadFillsEveryControlWithoutAStep() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        OptionsPanel& o = h.w().optionsPanel();
        QCOMPARE(g.maxPlayers->text(), QString("32"));
        QCOMPARE(g.serverNameBox->text(), QString("Brindle Test"));
        QCOMPARE(g.camLook[2]->text(), QString("-3"));
        QVERIFY(g.needPasswordYes->isChecked() && g.teamsOption->isChecked());
        // FriendlyFire = true: players of a team can harm each other, Yes.
        QVERIFY(o.friendlyFireYes->isChecked() && o.radarNo->isChecked() &&
                o.masterListYes->isChecked());
        // Filling a control from code can raise the same signals as a user's edit. An empty undo
        // list and an unmodified document show that none of them came back as a change to the
        // file.
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.document.isModified());
        // A second file read over the first fills everything anew, again without a step.
        h.readIni(
            "MaxPlayers = 8\r\nNeedPassword = false\r\nTeams = -1\r\nFriendlyFire = false\r\n",
            "other.ini");
        QCOMPARE(g.maxPlayers->text(), QString("8"));
        QVERIFY(g.needPasswordNo->isChecked() && g.freeForAllOption->isChecked() &&
                o.friendlyFireNo->isChecked());
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.w().isWindowModified());
        // This file has only four keys, so the empty result also shows that a key left out counts
        // as no failed check.
        QVERIFY(FailedGeneralChecks(h.document.ini()).empty());
    }

    void optionButtonsWriteAValueThatReadsBackToTheSameChoice_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("steps");
        struct Case {
            int panel;
            const char* clicks;
            const char* before;
            const char* after;
            int steps;
        };
        // Clicking a button that is already checked makes 0 steps. Going to the partner and back
        // makes 2, even though the bytes end up as they began, because each click that changes the
        // choice is a step of its own.
        const Case cases[] = {
            {0, "PWFalse", "NeedPassword = true", "NeedPassword = false", 1},
            {0, "PWFalse PWTrue", "NeedPassword = true", "NeedPassword = true", 2},
            {0, "PWTrue", "NeedPassword = true", "NeedPassword = true", 0},
            {0, "optFFA", "Teams = 2", "Teams = -1", 1},
            // Teams after FFA takes back the number the file had.
            {0, "optFFA optTeams", "Teams = 2", "Teams = 2", 2},
            {0, "optTeams", "Teams = 2", "Teams = 2", 0},
            // "Can players of the same team harm eachother?" Yes is "true", No is "false".
            {1, "optFFNo", "FriendlyFire = true", "FriendlyFire = false", 1},
            {1, "optFFNo optFFYes", "FriendlyFire = true", "FriendlyFire = true", 2},
            {1, "optFFYes", "FriendlyFire = true", "FriendlyFire = true", 0},
            {1, "optSORyes", "ShowOnRadar = false", "ShowOnRadar = true", 1},
            {1, "optSORyes optSORno", "ShowOnRadar = false", "ShowOnRadar = false", 2},
            // The last value, without a line end: the read's added blank must not matter.
            {1, "optMasterNo", "ReportToMasterServer = true", "ReportToMasterServer = false", 1},
            {1, "optMasterNo optMasterYes", "ReportToMasterServer = true",
             "ReportToMasterServer = true", 2},
        };
        // `clicks` holds object names with a blank between them, clicked from left to right:
        // "optFFA optTeams" is two clicks.
        for (const Case& c : cases)
            QTest::addRow("%s", c.clicks) << c.panel << QString(c.clicks).split(' ')
                                          << QByteArray(c.before) << QByteArray(c.after) << c.steps;
    }
    void optionButtonsWriteAValueThatReadsBackToTheSameChoice() {
        QFETCH(int, panel);
        QFETCH(QStringList, clicks);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, steps);
        Harness h;
        Open(h, Ini, panel);
        for (const QString& name : clicks) {
            QRadioButton* button = Find<QRadioButton>(h, name);
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(button->isChecked());
        }
        QByteArray expected = Ini;
        expected.replace(before, after);
        QCOMPARE(Bytes(h), expected);
        // Count stands for "not found" until the loop meets the control whose name equals the last
        // button clicked. ReadBackChoice() needs the enum value, while the table has only the
        // name.
        PanelControl last = PanelControl::Count;
        for (std::size_t i = 0; i < PanelControlCount; ++i)
            if (clicks.last() == Info(static_cast<PanelControl>(i)).name)
                last = static_cast<PanelControl>(i);
        // Has to come before StepsToUndo(), which takes the edited bytes away. A fresh read must
        // choose the button the user clicked last, not merely give the expected text.
        QCOMPARE(ReadBackChoice(Bytes(h), last), clicks.last());
        QCOMPARE(StepsToUndo(h), steps);
    }

    void teamsAfterFreeForAllWritesTheFilesLastNumberOrZero() {
        struct Case {
            QByteArray ini;
            QByteArray afterTeams;
        };
        // A file with 3 goes to -1 and back to 3. A file that holds -1 has no number to take back,
        // so it gets 0. A file without the key gets a new line for it at its end.
        const Case cases[] = {
            {"Teams = 3\r\n", "Teams = 3\r\n"},
            {"Teams = -1\r\n", "Teams = 0\r\n"},
            {"GameName = x\r\n", "GameName = x\r\nTeams = 0\r\n"},
        };
        for (const Case& c : cases) {
            Harness h;
            Open(h, c.ini);
            GeneralPanel& g = h.w().generalPanel();
            // Clicking a checked radio button changes nothing, so the panel is put on free for all
            // first when it opened on teams.
            if (g.teamsOption->isChecked())
                QTest::mouseClick(g.freeForAllOption, Qt::LeftButton);
            QTest::mouseClick(g.teamsOption, Qt::LeftButton);
            QCOMPARE(Bytes(h), c.afterTeams);
            QCOMPARE(ReadBackChoice(Bytes(h), PanelControl::teamsOption), QString("optTeams"));
        }
        // A number the file took on in this session counts too, undone or not.
        Harness h;
        // The file goes from -1 to 5 by a direct edit, to -1 by the click, and by two undos back
        // to the -1 it was read with. Clicking Teams then writes 5, not the 0 a freshly read -1
        // gives, so the number is remembered even though its step is undone.
        Open(h, "Teams = -1\r\n");
        QVERIFY(h.document.setGeneral("teams", "5", "Gameplay"));
        QVERIFY(h.w().generalPanel().teamsOption->isChecked());
        QTest::mouseClick(h.w().generalPanel().freeForAllOption, Qt::LeftButton);
        QVERIFY(h.document.undo());
        QVERIFY(h.document.undo());
        QVERIFY(h.w().generalPanel().freeForAllOption->isChecked());
        QTest::mouseClick(h.w().generalPanel().teamsOption, Qt::LeftButton);
        QCOMPARE(Bytes(h), QByteArray("Teams = 5\r\n"));
    }

    void undoAndRedoShowTheFilesValueWithoutAStep() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        // 51 is one above the highest number allowed, so the mark beside the box appears. The
        // value is still written: a failed check does not keep it out of the file.
        Retype(g.maxPlayers, "51");
        QVERIFY(g.invMaxPlayers->isVisibleTo(&g));
        // With the edit above and the two clicks below this makes four steps: maximum players,
        // camera position, password switch and gameplay. The undos that follow take them back in
        // the opposite order.
        Retype(g.camPos[0], "99");
        QTest::mouseClick(g.needPasswordNo, Qt::LeftButton);
        QVERIFY(g.passwordBox->isHidden());
        QTest::mouseClick(g.freeForAllOption, Qt::LeftButton);
        QCOMPARE(h.document.undoName(), std::string("Gameplay"));

        h.w().undo();
        QVERIFY(g.teamsOption->isChecked());
        h.w().undo();
        QVERIFY(g.needPasswordYes->isChecked());
        QVERIFY2(!g.passwordBox->isHidden(), "the password row opens again");
        h.w().undo();
        // The three camera boxes share one key, so undoing a change to the first one shows the
        // whole row again; the second box must still hold its own number.
        QCOMPARE(g.camPos[0]->text(), QString("10"));
        QCOMPARE(g.camPos[1]->text(), QString("20"));
        h.w().undo();
        QCOMPARE(g.maxPlayers->text(), QString("32"));
        QVERIFY2(!g.invMaxPlayers->isVisibleTo(&g), "the check runs on the shown value");
        QCOMPARE(Bytes(h), Ini);
        QVERIFY(!h.document.canUndo());
        QVERIFY(!h.w().isWindowModified());

        // Showing the file's value made no step: all four are there to redo.
        h.w().redo();
        // Redo goes in the order the edits were made: maximum players first, then camera position,
        // password switch and gameplay.
        QCOMPARE(g.maxPlayers->text(), QString("51"));
        h.w().redo();
        h.w().redo();
        h.w().redo();
        QVERIFY(g.freeForAllOption->isChecked() && g.needPasswordNo->isChecked());
        QCOMPARE(g.camPos[0]->text(), QString("99"));
        QVERIFY(!h.document.canRedo());
        // Asks the document instead of the panel: the redone 51 is in the file, and it is the one
        // check that fails.
        QCOMPARE(
            FailedGeneralChecks(h.document.ini()),
            std::vector<std::string>{"Maximum players must be a number from 1 to 50, not '51'"});
    }

    void undoToAValueThatNamesNoButtonShowsWhatShowedBefore() {
        // No key for the master list (the panel keeps Yes), and a password switch the read
        // does not understand (it says so, and keeps False).
        Harness h;
        Open(h, "NeedPassword = maybe\r\nGameName = x\r\n");
        // The read has already told about "maybe". The count is kept so that the end of the test
        // can show that undoing back to that value does not tell it a second time.
        const std::size_t calls = h.dialogs.calls.size();
        QVERIFY(calls > 0);
        QCOMPARE(h.dialogs.calls.back().text, std::string("maybe"));
        GeneralPanel& g = h.w().generalPanel();
        OptionsPanel& o = h.w().optionsPanel();
        QVERIFY(g.needPasswordNo->isChecked());
        // Writes "true" over the "maybe" that matched neither button. The click on the master list
        // below adds a key the file did not have, so one undo has to restore an odd value and the
        // other has to remove a line.
        QTest::mouseClick(g.needPasswordYes, Qt::LeftButton);
        h.w().ShowPanel(1);
        QVERIFY(o.masterListYes->isChecked());
        QTest::mouseClick(o.masterListNo, Qt::LeftButton);
        QCOMPARE(Bytes(h), QByteArray("NeedPassword = true\r\nGameName = x\r\n"
                                      "ReportToMasterServer = false\r\n"));
        h.w().undo();
        // The key is gone from the file again, so no value says which button to check; the panel
        // returns to the Yes it showed before the click.
        QVERIFY(o.masterListYes->isChecked());
        h.w().undo();
        QVERIFY(g.needPasswordNo->isChecked());
        QCOMPARE(h.dialogs.calls.size(), calls); // no message again
        QCOMPARE(Bytes(h), QByteArray("NeedPassword = maybe\r\nGameName = x\r\n"));
    }

    void ctrlZInABoxUndoesTheFilesStepNotTheBoxsOwnText() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        Retype(g.listenPort, "7777");
        QVERIFY(g.listenPort->hasFocus());
        // A line edit has an undo of its own on this key. The file's bytes and the box's text must
        // both return to 5192 in one go, which shows that the key reached the document's undo.
        QTest::keyClick(g.listenPort, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(h), Ini);
        QCOMPARE(g.listenPort->text(), QString("5192"));
        // The step is still there to redo, so the old text came back as an undo and not as a new
        // edit typed into the file.
        QVERIFY(h.document.canRedo());
        QTest::keyClick(g.listenPort, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(g.listenPort->text(), QString("7777"));
        QVERIFY(!h.document.canRedo());
        QCOMPARE(StepsToUndo(h), 1);
    }

    void typingStaysOneStepUntilAnotherControlIsUsed() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        // The focus stays in the box between the two calls, so "4" and the "0" after it join into
        // one step with the value 40.
        Retype(g.maxPlayers, "4");
        Type(g.maxPlayers, "0");
        QCOMPARE(h.document.ini().general("maxplayers"), std::optional<std::string>("40"));
        // The count also takes the file back to how it was read, so the next part starts from
        // PlayerPos = 1.5 2.5 3.5.
        QCOMPARE(StepsToUndo(h), 1);

        // Another box of the same row, a box elsewhere, then back: each its own step.
        Retype(g.charSel[0], "7");
        Retype(g.charSel[1], "8");
        Retype(g.serverNameBox, "A");
        Retype(g.charSel[1], "9");
        QCOMPARE(h.document.ini().general("playerpos"), std::optional<std::string>("7 9 3.5"));
        QCOMPARE(StepsToUndo(h), 4);

        // A click on an option ends the typing even where it takes no focus.
        Retype(g.maxPlayers, "1");
        // Without a focus policy the click leaves the cursor in the number box. No focus is lost,
        // so the click itself has to end the typing step.
        g.freeForAllOption->setFocusPolicy(Qt::NoFocus);
        QTest::mouseClick(g.freeForAllOption, Qt::LeftButton);
        QVERIFY(g.maxPlayers->hasFocus());
        // Goes on right after the "1" and makes 12. There are three steps: the "1", the option,
        // and the "2" that would have joined the first if the click had not come between.
        Type(g.maxPlayers, "2");
        QCOMPARE(h.document.ini().general("maxplayers"), std::optional<std::string>("12"));
        QCOMPARE(StepsToUndo(h), 3);
    }

    void aValueTheFileCannotHoldIsNotWrittenAndToldOnce_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("untold");
        struct Case {
            const char* box;
            const char* typed;
            const char* kept;
            const char* told;
            const char* untold = nullptr; // what the log must not show
        };
        // The keys arrive one by one, so the file keeps the last value it could hold. For "Ab;cd"
        // that is "Ab": the text still contains the ";" when "c" and "d" follow, so those are
        // refused too, yet the log gets one message.
        const Case cases[] = {
            {"txtServerName", "Ab;cd", "GameName = \"Ab\"",
             "Server name is not written to the file: a value cannot hold \";\""},
            {"txtServerName", "Ab\"cd", "GameName = \"Ab\"",
             "Server name is not written to the file: a double quote is dropped"},
            // A password's refusal names no character of it.
            {"txtAdminPass", "p=q", "AdminPassword = \"p\";",
             "Admin password is not written to the file: the password holds a character the "
             "file cannot hold.",
             "\"=\""},
            {"txtPass", "hunter\u01422", "Password = \"hunter\"",
             "Password is not written to the file: the password holds a character the file "
             "cannot hold.",
             "U+0142"},
            {"txtPass", "hun\"ter", "Password = \"hun\"",
             "Password is not written to the file: the password holds a character the file "
             "cannot hold.",
             "quote"},
            {"maxPlayers", "1[", "MaxPlayers = 1",
             "Maximum players is not written to the file: a value cannot hold \"[\""},
            {"txtServerName", "A\u0142b", "GameName = \"A\"",
             "Server name is not written to the file: U+0142 is not a character"},
        };
        // This table is read as UTF-8, unlike the one for plain typing, because U+0142 lies
        // outside Latin-1.
        for (const Case& c : cases)
            QTest::addRow("%s <- %s", c.box, c.typed)
                << c.box << QString::fromUtf8(c.typed) << QByteArray(c.kept) << c.told
                << QString(c.untold ? c.untold : "");
    }
    void aValueTheFileCannotHoldIsNotWrittenAndToldOnce() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QByteArray, kept);
        QFETCH(QString, told);
        QFETCH(QString, untold);
        Harness h;
        Open(h, Ini);
        QLineEdit* edit = Find<QLineEdit>(h, box);
        QVERIFY(edit);
        Retype(edit, typed);
        QCOMPARE(edit->text(), typed); // left as typed
        QVERIFY2(Bytes(h).contains(kept), Bytes(h).constData());
        // Latin-1 gives every byte a character, so no byte of the log is lost in the conversion
        // before the searches below.
        const QString log = QString::fromLatin1(QByteArray::fromStdString(h.log()));
        QCOMPARE(log.count(" is not written to the file"), 1);
        QVERIFY2(log.contains(told), qPrintable(log));
        if (!untold.isEmpty())
            QVERIFY2(!log.contains(untold), qPrintable(log));
        // Only the keys before the refused character changed the file, and they make one step. The
        // refused ones add none.
        QCOMPARE(StepsToUndo(h), 1);
    }

    // Typing never gives the server a problem: a line it would cut, a value of blanks only.
    void anEditTheServerWouldNotTakeIsNotWrittenAndToldOnce() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        // The text before the value, `GameName = "`, takes 12 characters, and the closing quote
        // and line end take 3. With 240 x that makes 255; the 241st would make 256, so it and the
        // four after it are refused.
        Retype(g.serverNameBox, QString(245, 'x'));
        QCOMPARE(g.serverNameBox->text(), QString(245, 'x')); // left as typed
        // GameName = "..." and its CR LF: 240 x make 255 characters, the most read whole.
        QVERIFY2(Bytes(h).contains("GameName = \"" + QByteArray(240, 'x') + "\"\r\n"),
                 Bytes(h).constData());
        QString log = QString::fromLatin1(QByteArray::fromStdString(h.log()));
        // Five keys in a row are refused for the same reason, and the log tells it once.
        QCOMPARE(log.count("Server name is not written to the file: the line would be 256 "
                           "characters or longer"),
                 1);

        // The first blank replaces the selected text, so the box holds blanks only from then on.
        // Nothing is written, and the file keeps the 240 x from before.
        Retype(g.serverNameBox, "  ");
        QVERIFY(Bytes(h).contains("GameName = \"" + QByteArray(240, 'x') + "\"\r\n"));
        log = QString::fromLatin1(QByteArray::fromStdString(h.log()));
        QVERIFY2(log.contains("Server name is not written to the file: a value of blanks only"),
                 qPrintable(log));
        // One character that is not blank makes the value acceptable, and the two blanks before it
        // go into the file with it.
        Type(g.serverNameBox, "a");
        QVERIFY2(Bytes(h).contains("GameName = \"  a\"\r\n"), Bytes(h).constData());
    }

    void aRowWithAGapIsNotWrittenUntilItIsFilledAgain() {
        Harness h;
        Open(h, Ini);
        GeneralPanel& g = h.w().generalPanel();
        // Writing the row without X would leave "-2 -3", and -2 would be read as X. A gap at the
        // end moves no other number, which is why clearing Z is written and this is not.
        Retype(g.camLook[0], "");
        QCOMPARE(h.document.ini().general("camlook"), std::optional<std::string>("-1 -2 -3"));
        QVERIFY(QString::fromStdString(h.log()).contains(
            "Camera look is not written to the file: X is empty"));
        Type(g.camLook[0], "4");
        QCOMPARE(h.document.ini().general("camlook"), std::optional<std::string>("4 -2 -3"));
        // Blanks have no place in a coordinate: they would shift the numbers after it.
        Type(g.camLook[0], " 5");
        QCOMPARE(g.camLook[0]->text(), QString("45"));
        QCOMPARE(h.document.ini().general("camlook"), std::optional<std::string>("45 -2 -3"));
        // The focus never left the box and clearing it wrote nothing, so the "4" and the "5" are
        // one step back to the row as read.
        QCOMPARE(StepsToUndo(h), 1);
    }
};

QTEST_MAIN(TestGeneralEdits)
#include "test_generaledits.moc"
