// The three class-item panels in the real main window: what choosing Model ID, Weapons and
// Spawn location shows (the file's class line, writing nothing), and what the user's clicks,
// typing and drags on those panels (and on the docked coordinate window) change.

#include "fixture.h"
#include "ui/widgets/qtext.h"

#include "core/edit/classline.h"
#include "core/text/textutil.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/tree/toolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Token 0 is the team, 1 the model, 2 to 4 are x, y and z, and from 6 on weapon and rounds
// alternate. So here weapon 22 has 100 rounds and the other two slots hold 0 and 0.
const std::string kMain = "0 12 1.5 2.5 3.5 0 22 100 0 0 0 0";         // class 0a
// A full line whose position, weapons and rounds differ from its neighbours'. Tests show it first,
// so that a value left behind in a box is noticed when the next class appears.
const std::string kOther = "0 7 100.5 -200.25 10 0 24 50 25 20 26 30"; // class 1a
// Stops after x: y, z and all the weapon tokens are absent, which is not the same as being 0.
const std::string kShort = "0 12 5.5";                                 // class 2a
// Spelled so that a rewrite would show: turning "22.0" into 22 or "00" into 0 changes the text
// though not the number.
const std::string kOddWeapons = "0 23 1 2 3 0 22.0 100 00 0 0.0 0";    // class 3a
// The number 999 stands in both catalogue fields, the model and the first weapon, to reach the
// case where no list entry matches.
const std::string kNoModel = "0 999 1 2 3 0 999 100 0 0 0 0";          // class 4a

// Teams 1 to 15 hold one class each, every one at its own spot so that each view moves the
// marker (a coordinate box whose text does not change raises nothing).
std::string TeamLine(int team) {
    // Team 3 gives "3 12 30 -30 5 0 22 100 0 0 0 0": x is ten times the team and y its negative.
    // markerTakesTeamColour works out the expected marker from the same rule, so change both
    // together.
    const std::string t = std::to_string(team);
    return t + " 12 " + std::to_string(10 * team) + " -" + std::to_string(10 * team) +
           " 5 0 22 100 0 0 0 0";
}

// The order of the class lines matters: a class's number is its place among its team's lines, so
// the first five become 0a to 4a. A new team 0 line belongs after them, or the keys used in the
// tests point at other classes.
QByteArray PanelsIni() {
    std::string text = "[general]\r\n"
                       "MaxPlayers = 24\r\n"
                       "ListenPort = 5192\r\n"
                       "NeedPassword = false\r\n"
                       "GameName = \"Class Panels\"\r\n"
                       "WorldBounds = 1200 -1100 900 -950\r\n"
                       "[classes]\r\n";
    for (const std::string& line : {kMain, kOther, kShort, kOddWeapons, kNoModel})
        text += "class = " + line + "\r\n";
    // Starts at 1 because team 0 already has its five lines. Each of these teams gets one class,
    // reached as class 0 under the team's letter.
    for (int team = 1; team < TeamCount; ++team)
        text += "class = " + TeamLine(team) + "\r\n";
    return QByteArray::fromStdString(text);
}

// The tokens of a line without the empty one a trailing blank leaves behind.
std::vector<std::string> Tokens(const std::string& line) {
    // Only empty tokens at the end go. One in the middle stays, since it would mean two blanks in
    // a row and shift the tokens after it, which the comparisons must notice.
    std::vector<std::string> tokens = Split(line, " ");
    while (!tokens.empty() && tokens.back().empty())
        tokens.pop_back();
    return tokens;
}

// The brackets make an empty token visible in a failure message: "22", "" and "0" become [22] []
// [0], where plain joining would hide the gap.
QString Joined(const std::vector<std::string>& tokens) {
    QStringList out;
    for (const std::string& t : tokens)
        out << QString::fromStdString("[" + t + "]");
    return out.join(' ');
}

// QImage's equality also compares the pixel format, so both sides are brought to one format before
// their pixels are compared.
QImage Normalised(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// JPG is lossy, so the saved pixels need not equal the colour asked for. Tests therefore compare a
// label with the file read back through PictureFile, not with the colour.
bool WritePicture(const Harness& h, const QString& relative, const QColor& colour) {
    QImage image(40, 48, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save does not create folders, so the picture's folder has to exist first.
    QDir().mkpath(QFileInfo(h.programFile(relative)).absolutePath());
    return image.save(h.programFile(relative), "JPG");
}

QPixmap PictureFile(const Harness& h, const QString& relative) {
    return QPixmap(h.programFile(relative));
}

// Puts the whole text in with one Ctrl+V, a different way into the box than TypeInto's typing.
// Selecting everything first makes the paste replace the old value. The clipboard's former content
// is lost.
void PasteInto(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The table keeps red in the lowest byte and blue in the third, the reverse of QColor's usual hex
// notation: 0x0000FF comes out as pure red. The table is indexed without a check, so the team must
// have an entry.
QColor MarkerColourOf(int team) {
    const BgrColour c = TeamColours[static_cast<std::size_t>(team)];
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The colour painted at the middle of the 9 x 5 marker, as the map shows it.
QColor MarkerFill(SpawnPanel& panel) {
    // Reads a pixel from the rendered widget, so it proves what was painted and not just what the
    // panel reports. The marker position is its top left corner; 4 columns and 2 rows further is
    // the centre of 9 by 5.
    const QImage shown = panel.MAPVC->grab().toImage();
    return shown.pixelColor(panel.markerPosition() + QPoint(4, 2));
}

// Empty when ShowMeWindow shows with its outer left edge on the main window's outer right edge (or,
// where that would leave the screen, its outer right edge on it), the same outer top and the
// same outer height (title bars and borders included, as the user sees the two windows).
QString DockProblem(const QWidget& showMe, const QWidget& main) {
    const QRect frame = main.frameGeometry();
    const QRect form = showMe.frameGeometry();
    if (!showMe.isVisible())
        return "Form1 hidden";
    // QRect::right() is the last column inside the rectangle, not the one after it. All the sums
    // below depend on that.
    const int screenRight = main.screen()->availableGeometry().right();
    // With the main frame's right at 1000 and a form 200 wide, the form takes columns 1001 to 1200
    // and needs a screen right of at least 1200. Otherwise it starts at 801 and ends at 1000,
    // flush with the main window's own edge.
    const int left = frame.right() + form.width() <= screenRight ? frame.right() + 1
                                                                 : frame.right() + 1 - form.width();
    if (form.topLeft() == QPoint(left, frame.y()) && form.height() == frame.height())
        return {};
    auto text = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Both rectangles go into the text so that a failed check shows how far apart the windows
    // were.
    return "main " + text(frame) + ", Form1 " + text(form);
}

// A started window with the shipped catalogues (plus one model entry without a number) and
// the panels' INI read.
struct Loaded {
    // The harness owns the windows, document and model that the helpers below return, so
    // references taken from them are good only as long as this Loaded lives.
    Harness h;
    // The order counts: the catalogues are placed and extended, and the game folder's answer is
    // set, before startUp runs. The INI is read last, into a window that has already started.
    Loaded() {
        h.placeCatalogues();
        QFile peds(h.programFile("peds.txt"));
        if (peds.open(QIODevice::Append))
            peds.write("Mystery Man\r\n");
        peds.close();
        h.dialogs.answerGameFolder(h.game.path());
        h.w().startUp();
        h.readIni(PanelsIni());
    }
    MainWindow& w() { return h.w(); }
    // The class line the file holds for a slot.
    std::string line(int team, int cls) {
        // Reads the document, not the model's slot, so a test sees what reached the file. A slot
        // without a source line, or a source without a class line, gives an empty string, and
        // taking a token of that by index would be out of range.
        const std::optional<std::size_t> source = ClassSourceOf(h.model, team, cls);
        return source ? h.document.ini().classLine(*source).value_or("") : std::string();
    }
    // Found by object name, so renaming the label makes this null and the tests that use it crash
    // instead of failing a comparison.
    QLabel* pedImg() { return w().toolBar().findChild<QLabel*>("PedImg"); }
    ShowMeWindow& showMe() { return h.showMe; }
};

} // namespace

// Each test makes its own Loaded, so an edit in one cannot reach the next. A slot ending in _data
// supplies rows to the slot of the same name, which Qt Test then runs once for each row.
class TestClassPanels : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this first and skips the tests if it fails, so a missing catalogue is reported
    // once and not as a failure in test after test.
    void initTestCase() { QVERIFY(QFile::exists(AssetPath("peds.txt"))); }

    // ---- Model ID ----------------------------------------------------------------------

    void modelItemSelectsShowsAndWritesModel() {
        Loaded l;
        // Only model 12 gets a picture, and it is on disk before the panel is shown. Model 7 can
        // then serve as the one without.
        QVERIFY(WritePicture(l.h, "images/12.jpg", QColor(40, 90, 160)));
        l.w().ShowNodePanel("stat_modelid0a");
        ModelPanel& panel = l.w().modelPanel();

        QVERIFY(l.w().panel(2).isVisible());
        QVERIFY(panel.lstPeds->currentItem());
        QVERIFY2(panel.lstPeds->currentItem()->text().startsWith("12 -"),
                 qPrintable(panel.lstPeds->currentItem()->text()));
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 12"));
        // Selecting the matching row while the panel fills must not count as the user's choice;
        // the file's line is still the original.
        QCOMPARE(Q(l.line(0, 0)), Q(kMain));
        QCOMPARE(l.w().toolBar().caption(), QString("Model ID"));
        QCOMPARE(l.w().toolBar().secondary(), QString("Modifying Class 0 under Team 0"));

        // One picture must appear in three places: the model list's panel, the toolbar and the
        // spawn panel. The last of these is updated although its panel is not the one showing.
        const QImage twelve = Normalised(PictureFile(l.h, "images/12.jpg"));
        QCOMPARE(Normalised(panel.picPed->pixmap()), twelve);
        QCOMPARE(Normalised(l.pedImg()->pixmap()), twelve);
        QCOMPARE(Normalised(l.w().spawnPanel().imgPedCoords->pixmap()), twelve);

        // The user picks model 7, which has no picture: the caption and the line follow,
        // and no picture of model 12 stands under the new number.
        const int seven = RowStartingWith(panel.lstPeds, "7 -");
        QVERIFY(seven >= 0);
        panel.lstPeds->setCurrentRow(seven);
        // The caption pads the number to two digits while the file gets the plain 7, so the token
        // is not taken from the caption's text.
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 07"));
        QCOMPARE(Q(l.line(0, 0)), QString("0 7 1.5 2.5 3.5 0 22 100 0 0 0 0"));
        QVERIFY(panel.picPed->pixmap().isNull());
        QVERIFY(panel.pictureNote->text().contains("no picture"));
        QVERIFY(l.pedImg()->pixmap().isNull());
    }

    void modelClickWithMouseWritesEntryNumber() {
        Loaded l;
        l.w().ShowNodePanel("stat_modelid0a");
        QListWidget* list = l.w().modelPanel().lstPeds;
        const int row = RowStartingWith(list, "23 -");
        QVERIFY(row >= 0);
        // visualItemRect is relative to the viewport. Without scrolling, a row further down would
        // have its centre outside the visible part and the click would miss it.
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        QVERIFY(rect.isValid());
        // Item views receive the mouse on their viewport, so the click goes there and not to the
        // list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(l.w().modelPanel().pedIDStatus->text(), QString("Pedestrian: 23"));
        QCOMPARE(Q(Tokens(l.line(0, 0))[1]), QString("23"));
    }

    void modelEntryWithoutNumberChangesNothing() {
        Loaded l;
        l.w().ShowNodePanel("stat_modelid0a");
        ModelPanel& panel = l.w().modelPanel();
        const std::string before = l.line(0, 0);
        // Mystery Man is the entry Loaded appends to peds.txt. A result below 0 means that it
        // never reached the list, and the rest of the test would prove nothing.
        const int mystery = RowStartingWith(panel.lstPeds, "Mystery Man");
        QVERIFY(mystery >= 0);
        panel.lstPeds->setCurrentRow(mystery);
        // There is no number to write, so neither the token nor the caption moves: both stay at 12
        // although another row is now current.
        QCOMPARE(Q(l.line(0, 0)), Q(before));
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 12"));

        // The picker goes on working.
        panel.lstPeds->setCurrentRow(RowStartingWith(panel.lstPeds, "7 -"));
        QCOMPARE(Q(Tokens(l.line(0, 0))[1]), QString("7"));
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 07"));
    }

    void modelWithoutEntrySelectsNoneAndLeavesLine() {
        Loaded l;
        l.w().ShowNodePanel("stat_modelid0a");
        ModelPanel& panel = l.w().modelPanel();
        // Makes sure a row is selected beforehand; the -1 below then shows that the selection was
        // cleared, not that there never was one.
        QVERIFY(panel.lstPeds->currentRow() >= 0);
        l.w().ShowNodePanel("stat_modelid4a");
        QCOMPARE(panel.lstPeds->currentRow(), -1);
        // The caption still names the number from the file, so the user can see which model is
        // missing from the list.
        QCOMPARE(panel.pedIDStatus->text(), QString("Pedestrian: 999"));
        QVERIFY(panel.pictureNote->text().contains("not in the catalogue"));
        QCOMPARE(Q(l.line(0, 4)), Q(kNoModel));
        QCOMPARE(l.w().toolBar().secondary(), QString("Modifying Class 4 under Team 0"));
    }

    void missingModelPictureClearsBothInDispatch() {
        Loaded l;
        QVERIFY(WritePicture(l.h, "images/12.jpg", QColor(40, 90, 160)));
        l.w().ShowNodePanel("stat_modelid0a");
        // Both pictures must be there first, or finding them gone after the next class would say
        // nothing.
        QVERIFY(l.w().toolBar().hasPedPicture());
        QVERIFY(!l.w().spawnPanel().imgPedCoords->pixmap().isNull());

        // Class 1a plays model 7, which has no picture.
        l.w().ShowNodePanel("stat_modelid1a");
        QVERIFY(!l.w().toolBar().hasPedPicture());
        QVERIFY(l.w().spawnPanel().imgPedCoords->pixmap().isNull());
        // The model list's own picture says there is none rather than keep model 12's.
        QVERIFY(l.w().modelPanel().picPed->pixmap().isNull());
        QVERIFY(l.w().modelPanel().pictureNote->text().contains("no picture"));
        QCOMPARE(l.w().modelPanel().pedIDStatus->text(), QString("Pedestrian: 07"));
    }

    // ---- Weapons -----------------------------------------------------------------------

    void weaponsItemFillsSlotsAndSummary() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        QVERIFY(l.w().panel(4).isVisible());
        QCOMPARE(l.w().toolBar().caption(), QString("Weapons"));
        // Slot i is filled from tokens 6 + 2i and 7 + 2i. For this class that gives 22 and 100,
        // then 0 and 0 twice. The weapon box shows the list entry beginning with that number.
        const char* weapons[] = {"22 -", "0 -", "0 -"};
        const char* rounds[] = {"100", "0", "0"};
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<std::size_t>(i);
            QVERIFY2(panel.weapon[k]->currentText().startsWith(weapons[i]),
                     qPrintable(panel.weapon[k]->currentText()));
            QCOMPARE(panel.rounds[k]->text(), QString(rounds[i]));
        }
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 100 0 0 0 0"));
        QCOMPARE(Joined(Tokens(l.line(0, 0))), Joined(Tokens(kMain)));
    }

    void weaponsFillingWritesNothing() {
        Loaded l;
        // Every value of class 1a differs from 3a's, so each step of filling 3a changes the
        // summary; the file's line stays as written ("22.0", "00" and "0.0" included).
        l.w().ShowNodePanel("stat_weapon1a");
        WeaponPanel& panel = l.w().weaponPanel();
        // The list collects the file's line at each change of the summary, that is, while the
        // boxes are still being filled. Looking only at the end would miss a value written and
        // then put back.
        QStringList seen;
        connect(panel.weapentry, &QLineEdit::textChanged, this,
                [&] { seen << QString::fromStdString(l.line(0, 3)); });
        const QByteArray before = QByteArray::fromStdString(l.h.document.ini().bytes());

        l.w().ShowNodePanel("stat_weapon3a");

        // Without this check the loop below would pass on an empty list, for instance if the
        // summary stopped changing step by step.
        QVERIFY(seen.size() >= 3);
        for (const QString& line : seen)
            QCOMPARE(line, Q(kOddWeapons));
        QCOMPARE(QByteArray::fromStdString(l.h.document.ini().bytes()), before);
        QVERIFY(!l.h.document.isModified());
        // The summary is built from what the boxes show, so "22.0" reads 22 and "00" reads 0 here,
        // while the file keeps its own spelling.
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 100 0 0 0 0"));
    }

    void weaponPictureMissingClearsSlotAndKeepsTheLine() {
        Loaded l;
        for (int weapon : {22, 24, 25, 26})
            QVERIFY(WritePicture(l.h, QString("images/weapons/%1.jpg").arg(weapon),
                                 QColor(weapon * 5, 80, 120)));
        l.w().ShowNodePanel("stat_weapon1a");
        WeaponPanel& panel = l.w().weaponPanel();
        // Each weapon has a picture of its own shade (red is 120, 125 and 130 for these three), so
        // pictures shown in the wrong slots fail the comparison.
        const int shown[] = {24, 25, 26};
        for (std::size_t k = 0; k < 3; ++k)
            QCOMPARE(Normalised(panel.weapDisplay[k]->pixmap()),
                     Normalised(PictureFile(l.h, QString("images/weapons/%1.jpg").arg(shown[k]))));

        // Class 3a: 22 has a picture, 0 has none.
        l.w().ShowNodePanel("stat_weapon3a");
        // Slot 0 must change from weapon 24's picture to 22's, and the other two must lose theirs.
        // Together they cover replacing a picture and clearing one.
        QCOMPARE(Normalised(panel.weapDisplay[0]->pixmap()),
                 Normalised(PictureFile(l.h, "images/weapons/22.jpg")));
        QVERIFY(panel.weapDisplay[1]->pixmap().isNull());
        QVERIFY(panel.weapDisplay[2]->pixmap().isNull());
        QCOMPARE(Q(l.line(0, 3)), Q(kOddWeapons)); // "00" and "0.0" as written
    }

    void weaponWithoutEntryShowsNoneAndKeepsToken() {
        Loaded l;
        QVERIFY(WritePicture(l.h, "images/weapons/24.jpg", QColor(200, 80, 40)));
        l.w().ShowNodePanel("stat_weapon1a");
        WeaponPanel& panel = l.w().weaponPanel();
        // Class 4a's first weapon is 999, which no entry carries: class 1a's 24 must not stay.
        l.w().ShowNodePanel("stat_weapon4a");
        // An index of -1 is an empty choice. Falling back to some entry would show a weapon the
        // file does not name, and might write it.
        QCOMPARE(panel.weapon[0]->currentIndex(), -1);
        QVERIFY(panel.weapDisplay[0]->pixmap().isNull());
        QCOMPARE(panel.weapDisplay[0]->text(), QString("not in the catalogue"));
        // The token survives although the box has nothing to show for it, and the summary takes
        // its 999 from the file's number, not from the empty box.
        QCOMPARE(Q(Tokens(l.line(0, 4))[6]), QString("999"));
        QCOMPARE(panel.summary(), QString("Weapon Entry: 999 100 0 0 0 0"));
    }

    void typingRoundsWritesTokenAndSummary_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("summary");
        QTest::newRow("250 into the second box") << 1 << "250"
                                                 << "Weapon Entry: 22 100 0 250 0 0";
        // Two blanks follow the 22 because the summary puts in the emptied box's text as it is, so
        // here the summary and the file's line differ for a while.
        QTest::newRow("first box emptied") << 0 << ""
                                           << "Weapon Entry: 22  0 0 0 0";
        QTest::newRow("second box emptied") << 1 << ""
                                            << "Weapon Entry: 22 100 0  0 0";
        // The box takes text that is not a number, and it is written as it stands.
        QTest::newRow("third box text") << 2 << "lots"
                                        << "Weapon Entry: 22 100 0 0 0 lots";
    }

    void typingRoundsWritesTokenAndSummary() {
        QFETCH(int, slot);
        QFETCH(QString, typed);
        QFETCH(QString, summary);
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        TypeInto(panel.rounds[static_cast<std::size_t>(slot)], typed);

        // An emptied box keeps the file's token: a file token is one word.
        std::vector<std::string> expected = Tokens(kMain);
        // Rounds sit at every second token from 7: slot 1 is token 9 and slot 2 is token 11. For
        // an emptied box the expected line stays equal to kMain, though the summary already shows
        // the gap.
        if (!typed.isEmpty())
            expected[static_cast<std::size_t>(7 + 2 * slot)] = typed.toStdString();
        QCOMPARE(Joined(Tokens(l.line(0, 0))), Joined(expected));
        QCOMPARE(panel.summary(), summary);
    }

    void choosingWeaponFromListWrites() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        QComboBox* third = panel.weapon[2];
        const int before = third->currentIndex();
        QTest::keyClick(third, Qt::Key_Down); // the next entry, as the user chooses it
        QCOMPARE(third->currentIndex(), before + 1);
        const std::int32_t chosen = IdFromListEntry(third->currentText().toStdString());
        // The third slot held 0 before, so an entry numbered 0 would leave the line as it was and
        // the next check could pass without a write.
        QVERIFY(chosen != 0);
        // Token 10 is the third weapon. Only the number at the front of the entry is stored, not
        // its name.
        QCOMPARE(Q(Tokens(l.line(0, 0))[10]), QString::number(chosen));
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 100 0 0 %1 0").arg(chosen));
    }

    // ---- Blanks never reach a token ----------------------------------------------------

    void blanksAreDropped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("stored");
        // Blanks separate the tokens of a class line. Storing "1 2 0" as typed would turn one
        // token into three and push the third weapon and its rounds out of place.
        QTest::newRow("rounds typed") << "rounds1" << false << "1 2 0" << 9 << "120";
        QTest::newRow("rounds pasted") << "rounds1" << true << " 3 4 " << 9 << "34";
        // Once the blanks are gone nothing is left, so this row ends like an emptied box: the box
        // is empty and the file keeps its 100.
        QTest::newRow("rounds blanks only") << "rounds0" << true << "   " << 7 << "";
        QTest::newRow("x typed") << "coord0" << false << "-1 375" << 2 << "-1375";
        QTest::newRow("y pasted") << "coord1" << true << "9 7 5" << 3 << "975";
        // A tab counts as a blank too, so it is not enough to drop the space character.
        QTest::newRow("z pasted with tab") << "coord2" << true << "1\t0" << 4 << "10";
    }

    void blanksAreDropped() {
        QFETCH(QString, box);
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, stored);
        Loaded l;
        const bool rounds = box.startsWith("rounds");
        l.w().ShowNodePanel(rounds ? "stat_weapon0a" : "stat_position0a");
        // Boxes are looked up by object name, rounds in the weapon panel and coordinates in the
        // separate coordinate window, so the names in the data rows must match the widgets' names.
        QLineEdit* edit = rounds ? l.w().weaponPanel().findChild<QLineEdit*>(box)
                                 : l.showMe().findChild<QLineEdit*>(box);
        QVERIFY(edit);
        if (pasted)
            PasteInto(edit, text);
        else
            TypeInto(edit, text);
        // The box itself loses the blanks, not just the written token, so what the user sees
        // agrees with the file.
        QCOMPARE(edit->text(), stored);
        // The token holds the text without blanks and every other token stays in place.
        std::vector<std::string> expected = Tokens(kMain);
        if (!stored.isEmpty())
            expected[static_cast<std::size_t>(position)] = stored.toStdString();
        QCOMPARE(Joined(Tokens(l.line(0, 0))), Joined(expected));
    }

    // ---- Spawn location ----------------------------------------------------------------

    void spawnItemFillsBoxesAndPlacesMarker() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        QVERIFY(l.w().panel(3).isVisible());
        QCOMPARE(l.w().toolBar().caption(), QString("Coords"));
        QCOMPARE(l.showMe().coords()[0]->text(), QString("100.5"));
        QCOMPARE(l.showMe().coords()[1]->text(), QString("-200.25"));
        QCOMPARE(l.showMe().coords()[2]->text(), QString("10"));
        // The small map has 9.75 world units to a pixel and shows the world's origin at pixel
        // (241, 200). x 100.5 is about 10 pixels to the right, 251; y -200.25 is about 21 down,
        // 221, because rows grow as y falls.
        QCOMPARE(panel.markerPosition(), QPoint(251, 221));
        // The pin is drawn 5 pixels left of the marker and 42 above it, so (251, 221) puts it at
        // (246, 179).
        QCOMPARE(panel.pinPosition(), QPoint(246, 179));
        QCOMPARE(Joined(Tokens(l.line(0, 1))), Joined(Tokens(kOther)));
        QCOMPARE(panel.markerColour(), MarkerColourOf(0));
    }

    void releaseOnMapSetsXAndY() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        // Sends a release with no press before it: the release alone is enough to set the point.
        QTest::mouseRelease(panel.MAPVC, Qt::LeftButton, {}, QPoint(100, 100));
        // Pixel 100 is 141 columns left of 241: -0.25 - 141 x 9.75 = -1375. It is also 100 rows
        // above row 200, which gives y = 975. z has no place on the map and keeps its 10.
        QCOMPARE(l.showMe().coords()[0]->text(), QString("-1375"));
        QCOMPARE(l.showMe().coords()[1]->text(), QString("975"));
        QCOMPARE(l.showMe().coords()[2]->text(), QString("10"));
        const std::vector<std::string> tokens = Tokens(l.line(0, 1));
        QCOMPARE(Q(tokens[2]), QString("-1375"));
        QCOMPARE(Q(tokens[3]), QString("975"));
        QCOMPARE(Q(tokens[4]), QString("10"));
        QCOMPARE(panel.markerPosition(), QPoint(100, 100));
        QCOMPARE(panel.pinPosition(), QPoint(95, 58));
    }

    void dragOnMap_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("movesDuringDrag");
        // Only the left button held alone moves the point during the drag. With left and right
        // together nothing changes until the release.
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
    }

    // Zoomed in, a click sets the world point under it and the marker stands on that pixel;
    // the middle button pans without setting anything; Fit shows the whole map again, and is
    // there only while the map is zoomed, so the corner it covers takes clicks otherwise.
    void zoomedSpawnMapWorksThroughItsView() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        SpawnMap* map = panel.MAPVC;
        auto* fit = map->findChild<QToolButton*>("fitSpawnMap");
        // Hidden at zoom 1, so childAt finds no child at the corner and a click there reaches the
        // map. The same test point finds the button once the map is zoomed.
        QVERIFY(fit->isHidden());
        const QPoint corner(10, map->height() - 10);
        QVERIFY(map->childAt(corner) == nullptr);
        // An angle delta of 240 is two steps of an ordinary wheel, and two steps bring the zoom to
        // 2.
        QWheelEvent wheel(QPointF(100, 100), map->mapToGlobal(QPointF(100, 100)), {}, {0, 240},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(map, &wheel);
        QVERIFY(std::abs(map->view().zoom() - 2) < 1e-9);
        QVERIFY(!fit->isHidden());
        QVERIFY(map->childAt(corner) == fit);
        // The expected world point is taken from the zoomed view before the click, so the test
        // does not depend on how the view works it out.
        const float x = map->view().worldX(150), y = map->view().worldY(120);
        // Guards the test itself: if the zoomed and the whole map gave the same x at column 150, a
        // click that ignored the zoom would pass too.
        QVERIFY(x != MapView(MapRegion::SmallPicture).worldX(150));
        SendMouse(map, QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton, Qt::LeftButton);
        SendMouse(map, QEvent::MouseButtonRelease, QPoint(150, 120), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(l.showMe().coords()[0]->text(), Q(FormatFloat(x)));
        QCOMPARE(l.showMe().coords()[1]->text(), Q(FormatFloat(y)));
        QCOMPARE(Q(Tokens(l.line(0, 1))[2]), Q(FormatFloat(x)));
        QCOMPARE(panel.markerPosition(), QPoint(150, 120));

        // The drag goes 30 right and 10 down, which takes the marker from (150, 120) to (180,
        // 130). The line must stay as it is, since panning changes the view and not the spawn
        // point.
        const std::string before = l.line(0, 1);
        SendMouse(map, QEvent::MouseButtonPress, QPoint(200, 200), Qt::MiddleButton,
                  Qt::MiddleButton);
        SendMouse(map, QEvent::MouseMove, QPoint(230, 210), Qt::NoButton, Qt::MiddleButton);
        SendMouse(map, QEvent::MouseButtonRelease, QPoint(230, 210), Qt::MiddleButton,
                  Qt::NoButton);
        QCOMPARE(Q(l.line(0, 1)), Q(before));
        QCOMPARE(panel.markerPosition(), QPoint(180, 130)); // the marker moved with the map

        fit->click();
        QVERIFY(!map->view().zoomed());
        QVERIFY(fit->isHidden());
        // After Fit the expected pixel comes from the world point and not from the earlier clicks:
        // the same x and y now fall on another pixel of the whole map.
        std::int32_t px = 0, py = 0;
        CoordToPixel(x, y, true, px, py);
        QCOMPARE(panel.markerPosition(), QPoint(px, py));
    }

    // The world point under the mouse shows on the map, zoomed or not, and goes when the
    // mouse leaves; moving over the map sets nothing.
    void spawnMapShowsTheCoordinatesUnderTheMouse() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnMap* map = l.w().spawnPanel().MAPVC;
        // Before the mouse has moved over the map there is no point to name, so the text is empty,
        // as it is again after the mouse leaves.
        QCOMPARE(map->mouseWorldText(), QString());
        const std::string before = l.line(0, 1);
        for (const double zoom : {1.0, 4.0}) {
            // The second round shifts the view by 40 and 60 as well as zooming, so a text that
            // took in the zoom but not the shift would be wrong.
            map->navigation().setView(zoom, zoom > 1 ? 40 : 0, zoom > 1 ? 60 : 0);
            // No button is held, so this is plain hovering; the line compared after the loop shows
            // that it wrote nothing.
            SendMouse(map, QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::NoButton);
            QCOMPARE(map->mouseWorldText(), QString("x %1  y %2")
                                                .arg(Q(FormatFloat(map->view().worldX(150))),
                                                     Q(FormatFloat(map->view().worldY(120)))));
        }
        QCOMPARE(Q(l.line(0, 1)), Q(before));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(map, &leave);
        QCOMPARE(map->mouseWorldText(), QString());
    }

    void dragOnMap() {
        QFETCH(int, held);
        QFETCH(bool, movesDuringDrag);
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        SpawnPanel& panel = l.w().spawnPanel();
        QWidget* map = panel.MAPVC;
        const auto buttons = Qt::MouseButtons(held);
        // The button that goes down is the left one when it is among those held, otherwise the
        // only one held. An event names a single button next to the full set, so the row with two
        // has to pick one.
        const Qt::MouseButton first =
            buttons & Qt::LeftButton ? Qt::LeftButton : Qt::MouseButton(held);
        const std::string before = l.line(0, 1);

        SendMouse(map, QEvent::MouseButtonPress, QPoint(20, 30), first, buttons);
        // A move names no button of its own; the buttons held travel in the set. The map can tell
        // a left drag from the others only by that set.
        SendMouse(map, QEvent::MouseMove, QPoint(60, 80), Qt::NoButton, buttons);
        SendMouse(map, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, buttons);
        if (movesDuringDrag) {
            QCOMPARE(l.showMe().coords()[0]->text(), QString("-1375"));
            QCOMPARE(panel.markerPosition(), QPoint(100, 100));
        } else {
            QCOMPARE(l.showMe().coords()[0]->text(), QString("100.5"));
            QCOMPARE(l.showMe().coords()[1]->text(), QString("-200.25"));
            QCOMPARE(panel.markerPosition(), QPoint(251, 221));
            QCOMPARE(Q(l.line(0, 1)), Q(before));
        }
        // A release lists the buttons still down afterwards, so the released one is taken out of
        // the set. In the row with both buttons the right one is still held here.
        SendMouse(map, QEvent::MouseButtonRelease, QPoint(241, 200), first, buttons & ~first);
        if (first == Qt::MiddleButton) {
            // The middle button pans the map: no spawn point is set.
            QCOMPARE(l.showMe().coords()[0]->text(), QString("100.5"));
            QCOMPARE(Q(l.line(0, 1)), Q(before));
            return;
        }
        // The release sets x and y whatever other button.
        QCOMPARE(l.showMe().coords()[0]->text(), QString("-0.25"));
        QCOMPARE(l.showMe().coords()[1]->text(), QString("0"));
        QCOMPARE(Q(Tokens(l.line(0, 1))[2]), QString("-0.25"));
        QCOMPARE(panel.markerPosition(), QPoint(241, 200));
    }

    void typingCoordinatesMovesMarker_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QPoint>("marker");
        QTest::newRow("zero and zero") << "0"
                                       << "0" << QPoint(241, 200);
        QTest::newRow("map corner") << "-1375"
                                    << "975" << QPoint(100, 100);
        // If either value cannot be read as a number, the marker goes to the corner (0, 0) in both
        // directions, even though the other value is good.
        QTest::newRow("x not a number") << "abc"
                                        << "0" << QPoint(0, 0);
        QTest::newRow("y emptied") << "0"
                                   << "" << QPoint(0, 0);
    }

    void typingCoordinatesMovesMarker() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QPoint, marker);
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        // The boxes are filled one after the other, so the marker is first placed with the new x
        // and the old y. Only the position after both counts.
        TypeInto(l.showMe().coords()[0], x);
        TypeInto(l.showMe().coords()[1], y);
        SpawnPanel& panel = l.w().spawnPanel();
        QCOMPARE(panel.markerPosition(), marker);
        // The pin keeps its distance even at the corner: a marker at (0, 0) puts it at (-5, -42),
        // outside the picture.
        QCOMPARE(panel.pinPosition(), marker - QPoint(5, 42));
        // Written as typed, whether a number or not; an emptied box keeps the file's token.
        const std::vector<std::string> tokens = Split(l.line(0, 1), " ");
        QCOMPARE(QString::fromStdString(tokens[2]), x);
        QCOMPARE(QString::fromStdString(tokens[3]), y.isEmpty() ? QString("-200.25") : y);
        QCOMPARE(Q(tokens[4]), QString("10"));
        QCOMPARE(Q(tokens[6]), QString("24"));
    }

    void markerTakesTeamColour() {
        Loaded l;
        SpawnPanel& panel = l.w().spawnPanel();
        // A kept colour only shows against colours that differ.
        for (int a = 0; a < 14; ++a)
            for (int b = a + 1; b < 14; ++b)
                QVERIFY(MarkerColourOf(a) != MarkerColourOf(b));

        for (int team = 0; team < 14; ++team) {
            // The digit in the key is the class and the letter is the team, so team 0 is "a". This
            // goes through class 0 of each of the first 14 teams.
            const std::string key = "stat_position0" + IndexToLetter(team);
            l.w().ShowNodePanel(key);
            QVERIFY2(panel.markerColour() == MarkerColourOf(team), key.c_str());
            // The colour the panel reports and the one it paints are checked separately, since the
            // first could be right while the map was not repainted.
            QVERIFY2(MarkerFill(panel) == MarkerColourOf(team), key.c_str());
        }
        // Teams 14 and 15 have no colour of their own: the marker keeps the last one, and
        // still moves and writes.
        const std::pair<int, int> keptAfter[] = {{13, 14}, {5, 15}, {2, 14}};
        for (const auto& [coloured, team] : keptAfter) {
            l.w().ShowNodePanel("stat_position0" + IndexToLetter(coloured));
            l.w().ShowNodePanel("stat_position0" + IndexToLetter(team));
            QCOMPARE(panel.markerColour(), MarkerColourOf(coloured));
            QCOMPARE(MarkerFill(panel), MarkerColourOf(coloured));
            // Team 14 stands at x 140 and y -140 by TeamLine's rule. The marker must get there,
            // although its colour stays that of the team shown before.
            const Pixel p =
                SpawnMarkerPosition(std::to_string(10 * team), "-" + std::to_string(10 * team));
            QCOMPARE(panel.markerPosition(), QPoint(p.x, p.y));
            // The edits must now belong to the colourless team, or the next value typed would land
            // in the line of the team whose colour is still showing.
            QCOMPARE(l.h.w().classEdits().selection().team, team);
        }
        // The last pair ended on team 14, so the z typed here must go to that team's line, as its
        // token 4.
        TypeInto(l.showMe().coords()[2], "77");
        QCOMPARE(Q(Tokens(l.line(14, 0))[4]), QString("77"));
    }

    void form1DocksWhileSpawnPanelShows() {
        Loaded l;
        MainWindow& w = l.w();
        ShowMeWindow& showMe = l.showMe();

        w.ShowNodePanel("stat_position0a");
        // The test calls the tick itself after each change, so it need not wait for the window to
        // be placed.
        w.dockShowMeTick();
        QVERIFY2(DockProblem(showMe, w).isEmpty(), qPrintable(DockProblem(showMe, w)));

        w.move(w.pos() + QPoint(37, 21));
        w.dockShowMeTick();
        QVERIFY2(DockProblem(showMe, w).isEmpty(), qPrintable(DockProblem(showMe, w)));
        // Narrowed, there is room outside it.
        w.resize(300, w.height());
        // Lets the pending resize be handled first, so that the tick works with the narrowed
        // frame.
        QCoreApplication::processEvents();
        w.dockShowMeTick();
        // DockProblem accepts either side of the edge, depending on the room left. This line
        // insists on the outer one, which the narrowed window has space for.
        QCOMPARE(showMe.frameGeometry().left(), w.frameGeometry().right() + 1);
        QVERIFY2(DockProblem(showMe, w).isEmpty(), qPrintable(DockProblem(showMe, w)));

        w.ShowNodePanel("stat_weapon0a");
        w.dockShowMeTick();
        QVERIFY(!showMe.isVisible());
        // A second tick must not bring the window back while another panel shows.
        w.dockShowMeTick();
        QVERIFY(!showMe.isVisible());
        // Hidden, it gives its window back once the hide is over.
        QTRY_VERIFY(!showMe.windowHandle());

        // Made anew where it belongs, showing the class's position.
        w.ShowNodePanel("stat_position1a");
        w.dockShowMeTick();
        // The window handle was given up while hidden, so its return shows that the native window
        // was made again; the next line checks that the new one is docked.
        QVERIFY(showMe.windowHandle());
        QVERIFY2(DockProblem(showMe, w).isEmpty(), qPrintable(DockProblem(showMe, w)));
        // Box i shows token 2 + i of class 1a. The boxes last held class 0a's values, so a window
        // that came back with its old text would fail.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(showMe.coords()[static_cast<std::size_t>(i)]->text(),
                     Q(Tokens(l.line(0, 1))[static_cast<std::size_t>(2 + i)]));
        w.ShowNodePanel("general");
        w.dockShowMeTick();
        QVERIFY(!showMe.isVisible());
    }

    // ---- Short class lines -------------------------------------------------------------

    void shortLineViewingWritesNoMissingToken_data() {
        QTest::addColumn<QString>("before"); // a full class shown first in the same panel
        QTest::addColumn<QString>("key");
        // The class shown first has all its tokens. If the boxes were not emptied for the short
        // line, class 1a's y or rounds could be written into it.
        QTest::newRow("spawn location") << "stat_position1a"
                                        << "stat_position2a";
        QTest::newRow("weapons") << "stat_weapon1a"
                                 << "stat_weapon2a";
        QTest::newRow("model id") << "stat_modelid1a"
                                  << "stat_modelid2a";
    }

    void shortLineViewingWritesNoMissingToken() {
        QFETCH(QString, before);
        QFETCH(QString, key);
        Loaded l;
        // Only the second class is checked afterwards; the first is there to fill the boxes. The
        // line must still be [0] [12] [5.5], without zeros added for the missing tokens.
        l.w().ShowNodePanel(before.toStdString());
        l.w().ShowNodePanel(key.toStdString());
        // Present tokens may be written back as they are; nothing is added or taken over
        // from the class shown before.
        QCOMPARE(Joined(Tokens(l.line(0, 2))), Joined(Tokens(kShort)));
    }

    void shortLineShowsEmptyFields() {
        Loaded l;
        l.w().ShowNodePanel("stat_position1a");
        l.w().ShowNodePanel("stat_position2a");
        QCOMPARE(l.showMe().coords()[0]->text(), QString("5.5"));
        // Empty and not "0": a zero would claim a value the file lacks, and "-200.25" would be
        // left over from class 1a.
        QCOMPARE(l.showMe().coords()[1]->text(), QString());
        QCOMPARE(l.showMe().coords()[2]->text(), QString());

        l.w().ShowNodePanel("stat_weapon1a");
        l.w().ShowNodePanel("stat_weapon2a");
        WeaponPanel& panel = l.w().weaponPanel();
        for (std::size_t k = 0; k < 3; ++k) {
            // A missing weapon token selects no entry. That differs from a token of 0, which
            // selects the entry numbered 0.
            QCOMPARE(panel.weapon[k]->currentIndex(), -1);
            QCOMPARE(panel.rounds[k]->text(), QString());
            QVERIFY(panel.weapDisplay[k]->pixmap().isNull());
        }
    }

    void shortLineEditPadsWithZeroTokens() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon2a");
        TypeInto(l.w().weaponPanel().rounds[2], "30");
        // Rounds 3 is token 11, but the line has only tokens 0 to 2. Tokens 3 to 10 are therefore
        // filled with eight zeros; without them the 30 would be read as y.
        QCOMPARE(Joined(Tokens(l.line(0, 2))),
                 Joined({"0", "12", "5.5", "0", "0", "0", "0", "0", "0", "0", "0", "30"}));
    }

    // ---- One source: the file ----------------------------------------------------------

    // An emptied box writes nothing (a file token is one word); the next time the class shows,
    // the box, the summary and the class line all say what the file holds.
    void emptiedRoundsShowTheFileAgain() {
        Loaded l;
        QByteArray ini = PanelsIni();
        // 150 is neither the 50 of class 1a nor the 100 of the usual line, so the value that
        // returns to the box can only come from this file.
        ini.replace(QByteArray::fromStdString(kMain), "0 12 1.5 2.5 3.5 0 22 150 0 0 0 0");
        // Reads a second INI into a window that already holds one, so the checks below also rely
        // on the new read replacing the first.
        l.h.readIni(ini);
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        QCOMPARE(panel.rounds[0]->text(), QString("150"));
        const QByteArray bytes = QByteArray::fromStdString(l.h.document.ini().bytes());

        TypeInto(panel.rounds[0], "");
        QCOMPARE(panel.rounds[0]->text(), QString());
        QCOMPARE(QByteArray::fromStdString(l.h.document.ini().bytes()), bytes);

        // Another class in between puts a 50 in the box, which means that the 150 has to be
        // fetched again and cannot simply have stayed there.
        l.w().ShowNodePanel("stat_weapon1a");
        QCOMPARE(panel.rounds[0]->text(), QString("50"));
        l.w().ShowNodePanel("stat_weapon0a");
        QCOMPARE(panel.rounds[0]->text(), QString("150"));
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 150 0 0 0 0"));
        // The box, the summary and the class line are three displays of one value. Once the class
        // is shown again all three must agree with the file, including the one that was empty.
        QCOMPARE(panel.classLine->line(), QString("class = 0 12 1.5 2.5 3.5 0 22 150 0 0 0 0"));
        QCOMPARE(QByteArray::fromStdString(l.h.document.ini().bytes()), bytes);
    }

    // Showing a class, by any of its three panels, any number of times, changes neither the
    // file nor what the read placed.
    void showingAClassWritesNothing() {
        Loaded l;
        const std::string bytes = l.h.document.ini().bytes();
        // These are copies, taken so that a later change in the model can be seen against them.
        const auto placed = l.h.model.ClassSlots;
        const auto sources = l.h.model.ClassSource;
        // The list holds pointers to the live fields, so comparing it with itself later would
        // prove nothing. The strings are copied out below for that reason.
        const auto general = GeneralConfigFields(l.h.model.General);
        std::vector<std::string> generalBefore;
        for (const std::string* field : general)
            generalBefore.push_back(*field);
        const char* keys[] = {"stat_modelid3a", "stat_weapon3a", "stat_position2a",
                              "stat_weapon2a"};
        // Sixteen rounds of the four keys. The last show is number 63, and 63 % 4 = 3 picks
        // stat_weapon2a; the checks at the end need the short class to be the one showing, so a
        // new count or order of keys must keep that.
        for (int show = 0; show < 64; ++show)
            l.w().ShowNodePanel(keys[show % 4]);
        QCOMPARE(Q(l.h.document.ini().bytes()), Q(bytes));
        QVERIFY(!l.h.document.isModified());
        QVERIFY(!l.h.document.canUndo());
        QVERIFY(l.h.model.ClassSlots == placed);
        QVERIFY(l.h.model.ClassSource == sources);
        for (std::size_t i = 0; i < general.size(); ++i)
            QCOMPARE(Q(*general[i]), Q(generalBefore[i]));
        // The short line shows as short: the boxes it has no token for are empty.
        QCOMPARE(l.w().weaponPanel().rounds[0]->text(), QString());
        QCOMPARE(l.w().weaponPanel().classLine->line(), Q("class = " + kShort));
    }

    // Undo of an edit shows the file's value again in the open panel and its class line.
    void undoShowsTheFilesValue() {
        Loaded l;
        l.w().ShowNodePanel("stat_weapon0a");
        WeaponPanel& panel = l.w().weaponPanel();
        TypeInto(panel.rounds[0], "250");
        QCOMPARE(Q(l.line(0, 0)), QString("0 12 1.5 2.5 3.5 0 22 250 0 0 0 0"));
        // Goes through the main window's own undo, so the way back to the open panel is tested as
        // well. Token 7 returns to 100 without the panel being chosen again.
        l.w().undo();
        QCOMPARE(panel.rounds[0]->text(), QString("100"));
        QCOMPARE(panel.classLine->line(), Q("class = " + kMain));
        l.w().redo();
        QCOMPARE(panel.rounds[0]->text(), QString("250"));
        // Redo must refill the box and the summary from the file just as undo does, though nothing
        // was typed this time.
        QCOMPARE(panel.summary(), QString("Weapon Entry: 22 250 0 0 0 0"));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestClassPanels)
#include "test_classpanels.moc"
