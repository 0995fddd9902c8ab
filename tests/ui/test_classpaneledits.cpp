// What the user does to a class in its panels reaches the file: each choice, typed box or
// click on the small map is one named step of the document that changes only that token's
// bytes; showing a class is never a step; undo and redo bring the panels and the class line
// back; the class line shows and copies as it now stands.

#include "fixture.h"
#include "ui/widgets/qtext.h"

#include "core/edit/serverdocument.h"
#include "core/text/textutil.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/tree/toolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Class #0 .. #3 of team 0, then class #0 of team 1 (a line ending in a bare LF).
const std::string kMain = "0 12 1.5 2.5 3.5 0 22 100 0 0 0 0";
const std::string kOther = "0 7 100.5 -200.25 10 0 24 50 25 20 26 30";
const std::string kShort = "0 12 5.5";
// Tokens the panels show in another spelling ("23.0" as 23, "22.0" as 22, "00" as 0).
const std::string kOdd = "0 23.0 1 2 3 0 22.0 100 00 0 0.0 0";
const std::string kTeamOne = "1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0";

std::string Ini() {
    return "[general]\r\n"
           "MaxPlayers = 24\r\n"
           "WorldBounds = 1200 -1100 900 -950\r\n"
           "; the classes, as the server reads them\r\n"
           "[classes]\r\n"
           "class = " +
           kMain + "\r\nclass = " + kOther + "\r\nclass = " + kShort + "\r\nclass = " + kOdd +
           "\r\nclass = " + kTeamOne + "\n";
}

// The file's bytes with one class line's value replaced.
std::string WithLine(const std::string& line, const std::string& now) {
    std::string bytes = Ini();
    const std::size_t at = bytes.find("class = " + line + "\r");
    const std::size_t atLf = bytes.find("class = " + line + "\n");
    const std::size_t where = at != std::string::npos ? at : atLf;
    if (where == std::string::npos)
        return "no such line: " + line;
    return bytes.replace(where + 8, line.size(), now);
}

// A line with one token replaced.
std::string WithToken(const std::string& line, std::size_t position, const std::string& token) {
    std::vector<std::string> tokens = Split(line, " ");
    tokens.at(position) = token;
    std::string joined;
    for (const std::string& t : tokens)
        joined += (joined.empty() ? "" : " ") + t;
    return joined;
}

enum class Gesture { NextWeapon2, TypeRounds1, ChooseModel7, TypeX, ClickSmallMap, EmptyRounds1 };

struct Loaded {
    Harness h;
    Loaded() {
        h.startQuietly();
        h.readIni(QByteArray::fromStdString(Ini()));
    }
    MainWindow& w() { return h.w(); }
    QString bytes() const { return Q(h.document.ini().bytes()); }
    int steps() {
        int n = 0;
        while (h.document.canUndo() && h.document.undo())
            ++n;
        for (int i = 0; i < n; ++i)
            h.document.redo();
        return n;
    }
    ClassLineBox* lineOf(int panel) { return w().panel(panel).findChild<ClassLineBox*>(); }

    // Does what the user does; the token written, for the expected line.
    std::string perform(Gesture gesture) {
        WeaponPanel& weapons = w().weaponPanel();
        switch (gesture) {
        case Gesture::NextWeapon2:
            QTest::keyClick(weapons.weapon[1], Qt::Key_Down);
            return std::to_string(IdFromListEntry(weapons.weapon[1]->currentText().toStdString()));
        case Gesture::TypeRounds1:
            TypeInto(weapons.rounds[0], "250");
            return "250";
        case Gesture::EmptyRounds1:
            TypeInto(weapons.rounds[0], "");
            return "";
        case Gesture::ChooseModel7: {
            QListWidget* list = w().modelPanel().lstPeds;
            list->setCurrentRow(RowStartingWith(list, "7 -"));
            return "7";
        }
        case Gesture::TypeX:
            TypeInto(h.showMe.coords()[0], "-1375");
            return "-1375";
        case Gesture::ClickSmallMap:
            QTest::mouseClick(w().spawnPanel().MAPVC, Qt::LeftButton, {}, QPoint(100, 100));
            return "-1375 975";
        }
        return {};
    }
};

} // namespace

class TestClassEdits : public QObject {
    Q_OBJECT

  private slots:
    // ---- One gesture, one named step, one token's bytes --------------------------------

    void gestureIsOneNamedStep_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<QString>("line"); // the class line before
        QTest::addColumn<int>("position"); // the token the gesture sets
        QTest::addColumn<QString>("name"); // the step's name; empty for no step
        QTest::newRow("weapon chosen") << "stat_weapon3a" << int(Gesture::NextWeapon2) << Q(kOdd)
                                       << 8 << "Weapon 2 of Class #03, Team 0";
        QTest::newRow("rounds typed") << "stat_weapon0b" << int(Gesture::TypeRounds1) << Q(kTeamOne)
                                      << 7 << "Rounds 1 of Class #0, Team 01";
        QTest::newRow("model chosen") << "stat_modelid3a" << int(Gesture::ChooseModel7) << Q(kOdd)
                                      << 1 << "Model of Class #03, Team 0";
        QTest::newRow("x typed") << "stat_position1a" << int(Gesture::TypeX) << Q(kOther) << 2
                                 << "Spawn position of Class #01, Team 0";
        QTest::newRow("small map clicked")
            << "stat_position1a" << int(Gesture::ClickSmallMap) << Q(kOther) << 2
            << "Spawn position of Class #01, Team 0";
        // A token of the file is one word: an emptied box leaves the file as it is.
        QTest::newRow("rounds emptied")
            << "stat_weapon0a" << int(Gesture::EmptyRounds1) << Q(kMain) << 7 << "";
    }

    void gestureIsOneNamedStep() {
        QFETCH(QString, key);
        QFETCH(int, gesture);
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(QString, name);
        Loaded l;
        l.w().ShowNodePanel(key.toStdString());
        QVERIFY(!l.h.document.canUndo());

        const std::string written = l.perform(Gesture(gesture));
        if (name.isEmpty()) {
            QVERIFY(!l.h.document.canUndo());
            QCOMPARE(l.bytes(), Q(Ini()));
            return;
        }
        // Every other byte stays: the other tokens as the file spells them, the line ends.
        std::string now = WithToken(line.toStdString(), static_cast<std::size_t>(position),
                                    written.substr(0, written.find(' ')));
        if (written.find(' ') != std::string::npos)
            now = WithToken(now, static_cast<std::size_t>(position) + 1,
                            written.substr(written.find(' ') + 1));
        QVERIFY(now != line.toStdString());
        QCOMPARE(l.bytes(), Q(WithLine(line.toStdString(), now)));
        QCOMPARE(l.steps(), 1);
        QCOMPARE(Q(l.h.document.undoName()), name);
        QVERIFY(l.h.document.isModified());

        QVERIFY(l.h.document.undo());
        QCOMPARE(l.bytes(), Q(Ini()));
        QVERIFY(!l.h.document.isModified());
    }

    // Typing in one box is one step until another box is used or the focus leaves it.
    void typingMergesUntilAnotherBox() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        l.w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.w()));
        WeaponPanel& panel = l.w().weaponPanel();

        TypeInto(panel.rounds[1], "250");
        TypeInto(panel.rounds[2], "7");
        QCOMPARE(Q(l.h.document.undoName()), QString("Rounds 3 of Class #0, Team 0"));
        QTest::keyClicks(panel.rounds[2], "5"); // the same box, still typing
        // Back in the box after the tree had the focus: a step of its own.
        l.w().treeView().setFocus();
        panel.rounds[2]->setFocus();
        QTest::keyClicks(panel.rounds[2], "1");
        QCOMPARE(l.bytes(), Q(WithLine(kMain, "0 12 1.5 2.5 3.5 0 22 100 0 250 0 751")));
        QCOMPARE(l.steps(), 3);
        QVERIFY(l.h.document.undo());
        QCOMPARE(panel.rounds[2]->text(), QString("75"));
        QVERIFY(l.h.document.undo());
        QCOMPARE(panel.rounds[2]->text(), QString("0"));
        QCOMPARE(panel.rounds[1]->text(), QString("250"));
    }

    // ---- Showing is not an edit -------------------------------------------------------

    // The class edits own the class the panels edit and tell each change of it once: a second
    // item of the same class and any other node leave it.
    void selectionIsToldWhenItChanges() {
        Loaded l;
        ClassEdits& edits = l.w().classEdits();
        QSignalSpy told(&edits, &ClassEdits::selectionChanged);
        l.w().ShowNodePanel("stat_weapon2a");
        l.w().ShowNodePanel("stat_modelid2a");
        l.w().ShowNodePanel("general");
        l.w().ShowNodePanel("worldbounds");
        QCOMPARE(edits.selection(), (ClassSelection{0, 2}));
        l.w().ShowNodePanel("stat_position0b");
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], (QList<QVariant>{0, 2}));
        QCOMPARE(told[1], (QList<QVariant>{1, 0}));
        QCOMPARE(edits.selection(), (ClassSelection{1, 0}));
        QCOMPARE(l.w().toolBar().secondary(), QString("Modifying Class 0 under Team 1"));
    }

    void showingAClassIsNoStep() {
        Loaded l;
        for (const char* panel : {"stat_weapon", "stat_position", "stat_modelid"})
            for (const char* cls : {"1a", "2a", "3a", "0b", "0a", "2a"}) {
                const std::string key = std::string(panel) + cls;
                l.w().ShowNodePanel(key);
                QVERIFY2(!l.h.document.canUndo(), key.c_str());
                QVERIFY2(!l.h.document.isModified(), key.c_str());
                QCOMPARE(l.bytes(), Q(Ini()));
            }
        // Nor is anything else written: the read's lines stay as the file has them.
        QCOMPARE(Q(l.h.model.ClassSlots[0][3]), Q(kOdd));
        QCOMPARE(Q(l.h.model.ClassSlots[0][2]), Q(kShort));
    }

    // An edit of a short line pads it in the file as in the slot; only that line changes.
    void shortLineEditPadsTheFileLine() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon2a");
        TypeInto(l.w().weaponPanel().rounds[2], "30");
        QCOMPARE(l.bytes(), Q(WithLine(kShort, "0 12 5.5 0 0 0 0 0 0 0 0 30")));
        QCOMPARE(l.steps(), 1);
    }

    // ---- Undo and redo show what the file holds ---------------------------------------

    void undoRefreshesWeaponsAndLine() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        ClassLineBox* line = l.lineOf(4);
        QVERIFY(line);
        QCOMPARE(line->line(), Q("class = " + kMain));

        QTest::keyClick(panel.weapon[2], Qt::Key_Down);
        const QString chosen = panel.weapon[2]->currentText();
        const std::string number = std::to_string(IdFromListEntry(chosen.toStdString()));
        TypeInto(panel.rounds[2], "30");
        const std::string edited = "0 12 1.5 2.5 3.5 0 22 100 0 0 " + number + " 30";
        QCOMPARE(line->line(), Q("class = " + edited));

        QVERIFY(l.h.document.undo());
        QCOMPARE(panel.rounds[2]->text(), QString("0"));
        QCOMPARE(panel.weapon[2]->currentText(), chosen);
        QCOMPARE(line->line(), Q("class = 0 12 1.5 2.5 3.5 0 22 100 0 0 " + number + " 0"));
        QVERIFY(l.h.document.undo());
        QVERIFY2(panel.weapon[2]->currentText().startsWith("0 -"),
                 qPrintable(panel.weapon[2]->currentText()));
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 100 0 0 0 0"));
        QCOMPARE(line->line(), Q("class = " + kMain));
        // Showing the undone class wrote nothing.
        QVERIFY(!l.h.document.canUndo());
        QVERIFY(l.h.document.canRedo());

        QVERIFY(l.h.document.redo());
        QVERIFY(l.h.document.redo());
        QCOMPARE(panel.weapon[2]->currentText(), chosen);
        QCOMPARE(panel.rounds[2]->text(), QString("30"));
        QCOMPARE(line->line(), Q("class = " + edited));
        QCOMPARE(l.bytes(), Q(WithLine(kMain, edited)));
    }

    void undoRefreshesModelAndSpawn() {
        Loaded l;
        l.w().ShowNodePanel("stat_modelid0a");
        ModelPanel& model = l.w().modelPanel();
        l.perform(Gesture::ChooseModel7);
        QCOMPARE(model.pedIDStatus->text(), QString("Pedestrian: 07"));
        QVERIFY(l.h.document.undo());
        QVERIFY(model.lstPeds->currentItem()->text().startsWith("12 -"));
        QCOMPARE(model.pedIDStatus->text(), QString("Pedestrian: 12"));
        QCOMPARE(l.lineOf(2)->line(), Q("class = " + kMain));

        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& spawn = l.w().spawnPanel();
        l.perform(Gesture::ClickSmallMap);
        QCOMPARE(spawn.markerPosition(), QPoint(100, 100));
        QVERIFY(l.h.document.undo());
        QCOMPARE(l.h.showMe.coords()[0]->text(), QString("100.5"));
        QCOMPARE(l.h.showMe.coords()[1]->text(), QString("-200.25"));
        QCOMPARE(spawn.markerPosition(), QPoint(251, 221));
        QCOMPARE(l.lineOf(3)->line(), Q("class = " + kOther));
        QCOMPARE(l.bytes(), Q(Ini()));
    }

    // Undo while another panel shows leaves that panel; the class shows the file's line when
    // it is chosen again.
    void undoElsewhereReachesTheSlot() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0b");
        TypeInto(l.w().weaponPanel().rounds[0], "250");
        l.w().ShowNodePanel("general");
        QVERIFY(l.h.document.undo());
        QVERIFY(l.w().panel(0).isVisible());
        QVERIFY(!l.w().panel(4).isVisible());
        QCOMPARE(Q(l.h.model.ClassSlots[1][0]), Q(kTeamOne));
        l.w().ShowNodePanel("stat_weapon0b");
        QCOMPARE(l.w().weaponPanel().rounds[0]->text(), QString("60"));
    }

    // ---- The class line: shown, copied, in its place ----------------------------------

    void eachPanelShowsAndCopiesTheLine_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::newRow("model") << 2 << "stat_modelid3a" << Q("class = " + kOdd);
        QTest::newRow("spawn position") << 3 << "stat_position2a" << Q("class = " + kShort);
        QTest::newRow("weapons") << 4 << "stat_weapon0b" << Q("class = " + kTeamOne);
    }

    void eachPanelShowsAndCopiesTheLine() {
        QFETCH(int, panel);
        QFETCH(QString, key);
        QFETCH(QString, line);
        Loaded l;
        l.w().ShowNodePanel(key.toStdString());
        ClassLineBox* box = l.lineOf(panel);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->line(), line);
        QVERIFY(box->lineEdit()->isReadOnly());
        QGuiApplication::clipboard()->setText("something else");
        QTest::mouseClick(box->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), line);

        // Inside the panel's frame, over none of the panel's other controls.
        QWidget& shown = l.w().panel(panel);
        QVERIFY(shown.contentsRect().contains(box->geometry()));
        for (QWidget* other : shown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == box || other->isHidden())
                continue;
            const QRect seen = other->geometry() & shown.rect();
            QVERIFY2(!seen.intersects(box->geometry()), qPrintable(other->objectName()));
        }
    }

    // ---- A slot with no line of its own -----------------------------------------------

    void slotWithoutFileLineSaysSoOnce() {
        Loaded l;
        l.h.model.ClassSource[0][0] = -1;
        l.w().ShowNodePanel("stat_weapon0a");
        TypeInto(l.w().weaponPanel().rounds[0], "5");
        TypeInto(l.w().weaponPanel().rounds[1], "6");
        QVERIFY(!l.h.document.canUndo());
        QCOMPARE(l.bytes(), Q(Ini()));
        const QString told = "Class #0, Team 0 has no class line of its own in the file";
        QCOMPARE(Q(l.h.log()).count(told), 1);
        // The box keeps what was typed; nothing keeps a copy of it.
        QCOMPARE(l.w().weaponPanel().rounds[1]->text(), QString("6"));
        QCOMPARE(Q(Split(l.h.model.ClassSlots[0][0], " ")[9]), QString("0"));
    }
};

QTEST_MAIN(TestClassEdits)
#include "test_classpaneledits.moc"
