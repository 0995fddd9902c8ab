// Start-up: the game-folder prompt and its check, the catalogue warnings and loading, and
// the compact window the user sees before any INI is read.

#include "fixture.h"

#include "core/ini/servercheck.h"
#include "core/ini/treebuild.h"
#include "core/platform/datafolder.h"
#include "ui/app/problemslist.h"
#include "ui/app/windowplacer.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace brindle;
using namespace brindle::testing;

Q_DECLARE_METATYPE(brindle::testing::CatalogueFile)

namespace {

// Calls back at each event of one type that reaches the object it watches.
struct EventWatch : QObject {
    EventWatch(QEvent::Type type, std::function<void()> then)
        : m_type(type), m_then(std::move(then)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type)
            m_then();
        return false;
    }
    QEvent::Type m_type;
    std::function<void()> m_then;
};

// The separator the hint names is the one of this system.
const std::string kPrompt = "Insert your GTA Path. Do NOT include the / at the end. ";
const std::string kExeMessage = "Could not detect GTA-VC.EXE in that path. Try again.";

// A catalogue found nowhere is named where it was looked for last: the installed data folder.
std::string CatalogueWarning(const std::string& programFolder, const char* name) {
    return "WARNING: " + DataFolders(programFolder).back() + "/" + name + "\r\n" +
           "is not found, this program will not function properly without it!";
}

int CountCalls(const ScriptedDialogs& dialogs, ScriptedDialogs::Kind kind) {
    int n = 0;
    for (const auto& call : dialogs.calls)
        n += call.kind == kind ? 1 : 0;
    return n;
}

// Catalogue lines as the program should keep them: headings and blank lines gone.
std::vector<std::string> KeptLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> kept;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.contains("**") || line.trimmed().isEmpty())
            continue;
        kept.push_back(line.toStdString());
    }
    return kept;
}

// Restores an environment variable when the test ends, pass or fail.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_value = qgetenv(name);
    }
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void promptComesFirstWithTextTitleAndDefault() {
        EnvGuard home("HOME");
        QTemporaryDir fakeHome;
        qputenv("HOME", fakeHome.path().toLocal8Bit());

        Harness h;
        h.placeCatalogues();
        h.dialogs.answerGameFolder(h.game.path());
        h.w().startUp();

        QVERIFY(!h.dialogs.calls.empty());
        const auto& first = h.dialogs.calls.front();
        QCOMPARE(int(first.kind), int(ScriptedDialogs::Kind::GameFolder));
        QCOMPARE(first.text, kPrompt);
        QCOMPARE(first.title, std::string("Quillmark"));
        // The game's usual folder inside the default Wine prefix, with the home expanded.
        QCOMPARE(first.defaultAnswer,
                 Std(fakeHome.path()) +
                     "/.wine/drive_c/Program Files/Rockstar Games/Grand Theft Auto Vice City");
        QCOMPARE(CountCalls(h.dialogs, ScriptedDialogs::Kind::GameFolder), 1);
        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.messages())));
        QCOMPARE(h.w().GamePath(), h.game.path());
    }

    void gameFolderCheck_data() {
        QTest::addColumn<CatalogueFile>("exe");
        QTest::addColumn<bool>("exeIsFolder");
        QTest::addColumn<bool>("trailingSeparator");
        QTest::addColumn<bool>("viaGameDir");
        QTest::addColumn<bool>("expectMessage");

        using C = CatalogueFile;
        QTest::newRow("prompt, exe present") << C::Present << false << false << false << false;
        QTest::newRow("prompt, exe missing") << C::Missing << false << false << false << true;
        QTest::newRow("prompt, exe empty") << C::Empty << false << false << false << true;
        QTest::newRow("prompt, exe is a folder") << C::Missing << true << false << false << true;
        QTest::newRow("prompt, trailing separator, exe present")
            << C::Present << false << true << false << false;
        QTest::newRow("prompt, trailing separator, exe missing")
            << C::Missing << false << true << false << true;
        QTest::newRow("game dir, exe present") << C::Present << false << false << true << false;
        QTest::newRow("game dir, exe missing") << C::Missing << false << false << true << true;
        QTest::newRow("game dir, exe empty") << C::Empty << false << false << true << true;
        QTest::newRow("game dir, trailing separator, exe missing")
            << C::Missing << false << true << true << true;
    }

    void gameFolderCheck() {
        QFETCH(CatalogueFile, exe);
        QFETCH(bool, exeIsFolder);
        QFETCH(bool, trailingSeparator);
        QFETCH(bool, viaGameDir);
        QFETCH(bool, expectMessage);

        GameFolder game(exe);
        if (exeIsFolder)
            QVERIFY(QDir(QString::fromStdString(game.path())).mkdir("gta-vc.exe"));
        const std::string answer = game.path() + (trailingSeparator ? "/" : "");

        Harness h(viaGameDir ? std::optional<std::string>(answer) : std::nullopt);
        h.placeCatalogues();
        if (!viaGameDir)
            h.dialogs.answerGameFolder(answer);
        h.w().startUp();

        // A wrong answer is asked again with the answer as the default; then cancelled here.
        const int prompts = viaGameDir ? 0 : expectMessage ? 2 : 1;
        QCOMPARE(CountCalls(h.dialogs, ScriptedDialogs::Kind::GameFolder), prompts);
        const auto messages = h.dialogs.messages();
        if (expectMessage) {
            QVERIFY2(messages.size() == 1, qPrintable(Describe(messages)));
            QCOMPARE(messages[0].text, kExeMessage);
            QCOMPARE(messages[0].title, std::string("Quillmark"));
            QCOMPARE(int(messages[0].icon), int(MessageIcon::Critical));
            QCOMPARE(int(messages[0].buttons), int(MessageButtons::Ok));
            if (!viaGameDir) { // the check follows the answer, never precedes it
                const auto& calls = h.dialogs.calls;
                QCOMPARE(int(calls[0].kind), int(ScriptedDialogs::Kind::GameFolder));
                QCOMPARE(int(calls[1].kind), int(ScriptedDialogs::Kind::Message));
                QCOMPARE(int(calls[2].kind), int(ScriptedDialogs::Kind::GameFolder));
                QCOMPARE(calls[2].defaultAnswer, answer);
            }
        } else {
            QVERIFY2(messages.empty(), qPrintable(Describe(messages)));
        }
        // --game-dir goes on with the text as typed, separator and all; a prompt only with a
        // folder that holds the game, else without the game.
        const bool hasGame = viaGameDir || !expectMessage;
        QCOMPARE(h.w().GamePath(), hasGame ? answer : std::string());
        QCOMPARE(h.w().withoutGame(), !hasGame);
        QVERIFY(h.w().isVisible());
        QCOMPARE(h.tree.count(), FixedNodeCount);
    }

    void cancelledPromptStartsWithoutTheGameQuietly() {
        Harness h;
        h.placeCatalogues();
        h.w().startUp(); // no answer queued: the prompt is cancelled

        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.messages())));
        QCOMPARE(h.w().GamePath(), std::string());
        QVERIFY(h.w().withoutGame());
        QVERIFY(h.w().isVisible());
        QVERIFY(!h.w().pedList().empty());
    }

    void catalogueWarnings_data() {
        QTest::addColumn<CatalogueFile>("peds");
        QTest::addColumn<CatalogueFile>("weapons");
        const std::pair<CatalogueFile, const char*> states[] = {
            {CatalogueFile::Present, "present"},
            {CatalogueFile::Missing, "missing"},
            {CatalogueFile::Empty, "empty"},
        };
        for (const auto& [peds, pedsName] : states)
            for (const auto& [weapons, weaponsName] : states)
                QTest::addRow("peds %s, weapons %s", pedsName, weaponsName) << peds << weapons;
    }

    void catalogueWarnings() {
        QFETCH(CatalogueFile, peds);
        QFETCH(CatalogueFile, weapons);

        Harness h;
        h.placeCatalogue("peds.txt", peds);
        h.placeCatalogue("weapons.txt", weapons);
        h.dialogs.answerGameFolder(h.game.path());
        // Start-up does not draw the main window before it is compact, but a warning has it
        // drawn behind it.
        std::vector<bool> drawnBehindWarning;
        h.dialogs.onCall = [&](const ScriptedDialogs::Call& call) {
            if (call.kind == ScriptedDialogs::Kind::Message && h.w().isVisible())
                drawnBehindWarning.push_back(h.w().updatesEnabled());
        };
        h.w().startUp();
        h.dialogs.onCall = nullptr; // it holds a local that goes before the harness
        QCOMPARE(drawnBehindWarning, std::vector<bool>(h.dialogs.messages().size(), true));
        QVERIFY(h.w().updatesEnabled());

        std::vector<std::string> expected;
        if (peds != CatalogueFile::Present)
            expected.push_back(CatalogueWarning(h.folder(), "peds.txt"));
        if (weapons != CatalogueFile::Present)
            expected.push_back(CatalogueWarning(h.folder(), "weapons.txt"));

        const auto messages = h.dialogs.messages();
        QVERIFY2(messages.size() == expected.size(), qPrintable(Describe(messages)));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(messages[i].text, expected[i]);
            QCOMPARE(messages[i].title, std::string("Brindle"));
            QCOMPARE(int(messages[i].icon), int(MessageIcon::Critical));
            QCOMPARE(int(messages[i].buttons), int(MessageButtons::Ok));
        }

        const bool pedsLoaded = peds == CatalogueFile::Present;
        const bool weaponsLoaded = weapons == CatalogueFile::Present;
        QCOMPARE(h.w().pedList().empty(), !pedsLoaded);
        for (const auto& list : h.w().weaponLists())
            QCOMPARE(list.empty(), !weaponsLoaded);

        const std::string pedsLine = "Loading " + h.folder() + "/peds.txt...";
        const std::string weaponsLine = "Loading " + h.folder() + "/weapons.txt...";
        QCOMPARE(h.log().find(pedsLine) != std::string::npos, pedsLoaded);
        QCOMPARE(h.log().find(weaponsLine) != std::string::npos, weaponsLoaded);

        // Start-up finished either way; the map shows once the main window has been drawn.
        QVERIFY(h.w().isVisible());
        QTRY_VERIFY(h.map.isVisible());
        QCOMPARE(h.w().toolBar().caption(), QString("General"));
    }

    void cataloguesAreLoggedLoadedAndCleaned() {
        Harness h;
        QVERIFY(WriteFile(h.programFile("peds.txt"), "** Player **\r\n"
                                                     "0 - Player (PLAYER)\r\n"
                                                     "\r\n"
                                                     "7 - Generic Male\r\n"
                                                     "   \r\n"
                                                     "** Police **\r\n"
                                                     "1 - Police Officer (COP)\r\n"));
        QVERIFY(WriteFile(h.programFile("weapons.txt"), "** Melee **\r\n"
                                                        "0 - Fist\r\n"
                                                        "1 - Brass Knuckles\r\n"
                                                        "** Pistols **\r\n"
                                                        "17 - Colt 45\r\n"));
        h.dialogs.answerGameFolder(h.game.path());
        h.w().startUp();

        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.messages())));
        const std::vector<std::string> peds = {"0 - Player (PLAYER)", "7 - Generic Male",
                                               "1 - Police Officer (COP)"};
        const std::vector<std::string> weapons = {"0 - Fist", "1 - Brass Knuckles", "17 - Colt 45"};
        QCOMPARE(h.w().pedList(), peds);
        // Three independent reads: each drop-down holds the catalogue once.
        for (const auto& list : h.w().weaponLists())
            QCOMPARE(list, weapons);

        // Start-up logs exactly the two loads, peds first, in the log's line format.
        QCOMPARE(h.log(), "@12:00:00: Loading " + h.folder() + "/peds.txt...\r\n" +
                              "@12:00:00: Loading " + h.folder() + "/weapons.txt...\r\n");
    }

    // The first screen shows none of the working view, so start-up does not build it; built
    // before start-up or after it, the view ends the same: what start-up sets on it, the
    // catalogues' entries and every line logged so far, in order.
    void workingViewLooksTheSameWhenBuiltBeforeOrAfterStartUp_data() {
        QTest::addColumn<bool>("builtFirst");
        QTest::newRow("built after start-up") << false;
        QTest::newRow("built before start-up") << true;
    }
    void workingViewLooksTheSameWhenBuiltBeforeOrAfterStartUp() {
        QFETCH(bool, builtFirst);
        Harness h;
        if (builtFirst)
            h.w().treeView();
        h.startQuietly();
        QCOMPARE(h.w().workViewBuilt(), builtFirst);

        MainWindow& w = h.w();
        QCOMPARE(w.toolBar().caption(), QString("General"));
        QCOMPARE(w.toolBar().secondary(), QString("Configuration"));
        QCOMPARE(w.debugLogBox().width(), Px(9015));
        QVERIFY(!w.debugLogBox().isHidden());
        QVERIFY(SamePicture(w.generalPanel().Locked->pixmap(), LockPicture(false)));
        QCOMPARE(static_cast<std::size_t>(w.modelPanel().lstPeds->count()), w.pedList().size());
        QCOMPARE(static_cast<std::size_t>(w.weaponPanel().weapon[0]->count()),
                 w.weaponLists()[0].size());
        const std::string loads = "@12:00:00: Loading " + h.folder() + "/peds.txt...\r\n" +
                                  "@12:00:00: Loading " + h.folder() + "/weapons.txt...\r\n";
        QCOMPARE(h.log(), loads);
        h.readIni(SmallIni());
        QVERIFY(h.log().rfind(loads, 0) == 0);
        QVERIFY(h.log().find(": Correcting useless whitespaces..") > loads.size());
    }

    void shippedCataloguesLoadWithoutHeadings() {
        Harness h;
        h.startQuietly();

        const std::vector<std::string> peds = KeptLines(AssetPath("peds.txt"));
        const std::vector<std::string> weapons = KeptLines(AssetPath("weapons.txt"));
        QVERIFY(peds.size() > 10);
        QVERIFY(weapons.size() > 10);
        QCOMPARE(h.w().pedList(), peds);
        for (const auto& list : h.w().weaponLists())
            QCOMPARE(list, weapons);
    }

    void compactLayoutAfterStartUp() {
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();

        QCOMPARE(w.windowTitle(), QString("Torvane Brindle - dev test"));
        QCOMPARE(w.widthTwips(), 8175);
        QCOMPARE(w.heightTwips(), 1410);
        QCOMPARE(w.size(), QSize(Px(8175), Px(1410)));

        QVERIFY(w.helpShown());
        auto* help = w.findChild<QLabel*>("lblHelp");
        auto* help2 = w.findChild<QLabel*>("lblHelp2");
        QVERIFY(help && help2);
        QVERIFY(help->isVisible());
        QVERIFY(help2->isVisible());
        QCOMPARE(help->text(),
                 QString("Please load your Server INI by clicking File and selecting Load."));
        QCOMPARE(help2->text(), QString("Additionally, you may create an INI from scratch by "
                                        "clicking File and selecting New."));

        QVERIFY(w.treeView().isHidden());
        QVERIFY(w.toolBar().isHidden());
        for (int i = 0; i < 5; ++i)
            QVERIFY2(w.panel(i).isHidden(), qPrintable(QString("panel %1").arg(i)));

        // The tool bar is ready for the first panel, though hidden.
        QCOMPARE(w.toolBar().caption(), QString("General"));
        QCOMPARE(w.toolBar().image(), 2);
        QCOMPARE(w.toolBar().secondary(), QString("Configuration"));

        QCOMPARE(w.debugLogBox().width(), Px(9015));
        QVERIFY(!w.expWidthTimer().isActive());
        QVERIFY(!w.expHeightTimer().isActive());
        const auto& general = w.generalPanel();
        for (const auto& timer : general.slideTimers())
            QVERIFY(!timer.isActive());
        for (const auto& timer : general.passwordTimers())
            QVERIFY(!timer.isActive());

        // The class-line positions and team colours the panels and the map use.
        QCOMPARE(ClassField.ModelId, 1);
        QCOMPARE(ClassField.PosZ, 4);
        QCOMPARE(ClassField.Weapons[2].WeaponId, 10);
        QCOMPARE(ClassField.Weapons[2].Rounds, 11);
        QCOMPARE(TeamColours[0], Bgr(90, 121, 165));
        QCOMPARE(TeamColours[13], Bgr(82, 207, 148));
    }

    void fixedTreeNodes() {
        Harness h;
        h.startQuietly();

        VerifyNodes(h.tree, FixedNodes("Vanilla.ini"));
        // The view mirrors the data: one root, same captions and parents, pictures where set.
        QCOMPARE(h.w().treeView().model()->rowCount(), 1);
        VerifyViewMirrorsTree(h.w().treeView(), h.tree);
    }

    // Once the main window has been drawn: making the map's window would hold that back.
    void mapWindowShownAfterStartUp() {
        Harness h;
        QVERIFY(!h.map.isVisible());
        h.startQuietly();
        QVERIFY(h.w().isVisible());
        QVERIFY(!h.map.isVisible());
        QTRY_VERIFY(h.map.isVisible());
        QCOMPARE(h.map.windowTitle(), QString("World Boundaries"));
        // Beside the main window, not on top of it; the main window, shown first, ends active.
        QVERIFY(!h.map.frameGeometry().intersects(h.w().frameGeometry()));
        QTRY_VERIFY(h.w().isActiveWindow());
    }

    // Placed before it is shown, where a window manager takes a program's place as given:
    // with room for both, the main window centred and moved as little as makes room for the
    // map beside it; without, where it was.
    void placedBeforeShowing() {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        for (const bool room : {true, false}) {
            QWidget main, map;
            const QSize size(work.width() / (room ? 3 : 2) + 10, work.height() / 2);
            main.resize(size);
            map.resize(size);
            main.move(work.topLeft() + QPoint(7, 9));
            PlaceBeforeShowing(main, map, size);
            if (!room) {
                QCOMPARE(main.pos(), work.topLeft() + QPoint(7, 9));
                continue;
            }
            QVERIFY(!QRect(main.pos(), size).intersects(QRect(map.pos(), size)));
            QVERIFY(work.contains(QRect(main.pos(), size)));
            QVERIFY(work.contains(QRect(map.pos(), size)));
            // As near the middle as leaves the map its room.
            const int middle = work.x() + (work.width() - size.width()) / 2;
            QVERIFY2(std::abs(main.x() - middle) <= size.width() / 2 + 10,
                     qPrintable(QString::number(main.x())));
        }
    }

    // The program's own start-up: the map window shows as before, but makes its controls and
    // draws only after the main window has been drawn.
    void mapWindowMakesItsControlsAfterTheMainWindowIsDrawn_data() {
        QTest::addColumn<bool>("warned");
        QTest::newRow("catalogues read") << false;
        QTest::newRow("a catalogue warning") << true; // it had the main window drawn before
    }
    void mapWindowMakesItsControlsAfterTheMainWindowIsDrawn() {
        QFETCH(bool, warned);
        Harness h(std::nullopt, nullptr, true);
        h.placeCatalogues();
        if (warned)
            h.placeCatalogue("peds.txt", CatalogueFile::Missing);
        h.dialogs.answerGameFolder(h.game.path());
        std::optional<bool> builtWhenShown;
        EventWatch watch(QEvent::Show, [&] { builtWhenShown = h.map.controlsBuilt(); });
        h.map.installEventFilter(&watch);
        h.program.startUp();
        QCOMPARE(h.dialogs.messages().size(), std::size_t(warned ? 1 : 0));
        QVERIFY(!h.map.isVisible());
        QVERIFY(!h.map.controlsBuilt());
        QVERIFY(!h.map.updatesEnabled());
        // The main window's paint lets it go, not the long wait kept for a main window that
        // never paints: turns of the event loop that wait for nothing are enough.
        for (int turn = 0; turn < 20 && !h.map.controlsBuilt(); ++turn)
            QCoreApplication::processEvents();
        QVERIFY(h.map.controlsBuilt());
        QVERIFY(h.map.updatesEnabled());
        QTRY_VERIFY(h.map.isVisible());
        QCOMPARE(builtWhenShown, std::optional<bool>(true)); // whole when first seen
        h.map.removeEventFilter(&watch);
        QVERIFY(h.map.valueBox(0)->isVisible());
        QVERIFY(h.map.renderIngame()->isVisible());
        QCOMPARE(h.map.statusText(), QString("Drag a square on the map to form world boundaries."));
        // A file read in between makes none; made after the main window's paint, the box
        // shows the file's.
        Harness read(std::nullopt, nullptr, true);
        read.placeCatalogues();
        read.dialogs.answerGameFolder(read.game.path());
        read.program.startUp();
        read.readIni(SmallIni());
        QVERIFY(!read.map.controlsBuilt());
        QTRY_VERIFY(read.map.controlsBuilt());
        QCOMPARE(read.map.valueBox(0)->text(), QString("1200"));
        QVERIFY(read.map.updatesEnabled());
        QVERIFY(read.map.valueBox(0)->isVisible());
        QVERIFY(read.map.debugText().startsWith("Idle\n"));
    }

    // A file from the command line is read before the main window is first drawn, so that
    // paint shows it; the recent files' write, the server's check and the map's controls come
    // after that paint.
    void fileFromTheCommandLineIsShownByTheFirstPaint() {
        QTemporaryDir settingsDir;
        QSettings settings{settingsDir.filePath("brindle.conf"), QSettings::IniFormat};
        Harness h(std::nullopt, &settings, true);
        h.placeCatalogues();
        h.dialogs.inputAnswers.push_back(h.game.path());
        const std::string path = h.writeIni(SmallIni());
        int paintsBeforeRead = 0, paintsWithFile = 0;
        std::optional<bool> checkedAtFirstPaint;
        EventWatch watch(QEvent::Paint, [&] {
            if (!h.document.isOpen()) {
                ++paintsBeforeRead;
                return;
            }
            if (paintsWithFile++ == 0) // the status bar's count, which each check sets
                checkedAtFirstPaint = !h.w().findChild<QLabel*>("problemCount")->text().isEmpty();
        });
        h.w().installEventFilter(&watch);
        std::optional<bool> mapMadeAtRead;
        const DocumentSubscription opened = h.document.addObserver([&](const DocumentChange& c) {
            if (c.kind == DocumentChange::Kind::Whole)
                mapMadeAtRead = h.map.controlsBuilt();
        });
        h.program.startUp(path);
        QVERIFY(h.document.isOpen());
        QCOMPARE(Q(h.document.path()), Q(path));
        QVERIFY(h.tree.positionOf("class0a") > 0);
        QCOMPARE(mapMadeAtRead, std::optional<bool>(false));
        // Held until the paint: neither written nor checked yet.
        QVERIFY(h.w().recentFiles().empty());
        QVERIFY(h.w().problemsList().findings().empty());
        QTRY_VERIFY(paintsWithFile > 0);
        QCOMPARE(paintsBeforeRead, 0);
        QCOMPARE(checkedAtFirstPaint, std::optional<bool>(false));
        QTRY_VERIFY(h.map.controlsBuilt());
        QCOMPARE(h.map.valueBox(0)->text(), QString("1200"));
        QTRY_VERIFY(!h.w().recentFiles().empty());
        QCOMPARE(Q(h.w().recentFiles().front()), QFileInfo(Q(path)).absoluteFilePath());
        // and on disk at the next turn, as any change of the settings is
        QTRY_VERIFY(QFile(settingsDir.filePath("brindle.conf")).size() > 0);
        QTRY_COMPARE(h.w().problemsList().findings(), CheckServerIni(h.document.ini().bytes()));
        QVERIFY(!h.w().problemsList().findings().empty());
        // The log, out of sight below the compact window at that paint, holds the read's
        // lines in order, next to the tree for the keyboard.
        const QString log = h.w().debugLogBox().toPlainText();
        QVERIFY(log.indexOf("Loading ") < log.indexOf("This parsing method is complete."));
        QVERIFY(log.indexOf("Loading ") >= 0);
        QWidget* next = h.w().treeView().nextInFocusChain();
        while (h.w().treeView().isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, static_cast<QWidget*>(&h.w().debugLogBox()));
        h.w().removeEventFilter(&watch);

        // A file that cannot be read says so over a drawn window, and nothing is open.
        Harness missing(std::nullopt, &settings, true);
        missing.placeCatalogues();
        missing.dialogs.inputAnswers.push_back(missing.game.path());
        std::optional<bool> drawnBehind;
        missing.dialogs.onCall = [&](const ScriptedDialogs::Call& call) {
            if (call.kind == ScriptedDialogs::Kind::Message)
                drawnBehind = missing.w().updatesEnabled();
        };
        missing.program.startUp(Std(missing.iniDir.filePath("none.ini")));
        missing.dialogs.onCall = nullptr;
        QCOMPARE(missing.dialogs.messages().size(), std::size_t(1));
        QVERIFY(missing.dialogs.messages().front().text.rfind("Cannot read ", 0) == 0);
        QCOMPARE(drawnBehind, std::optional<bool>(true));
        QVERIFY(!missing.document.isOpen());
        QTRY_VERIFY(missing.map.controlsBuilt());
        QCOMPARE(missing.w().recentFiles().size(), std::size_t(1)); // the first one only
    }

    // ShowMeWindow shows once the main window has been drawn and goes at the docking timer's
    // first tick; it is not drawn for that moment, and draws again from that tick on, hidden
    // or shown. The main window stays the active one.
    void form1ShowsUndrawnUntilTheDockingTimersFirstTick() {
        Harness h;
        h.w().dockShowMeTimer().stop(); // ticked here
        h.startQuietly();
        QVERIFY(!h.showMe.isVisible()); // its window would hold back the main window's paint
        QTRY_VERIFY(h.showMe.isVisible());
        QVERIFY(!h.showMe.updatesEnabled());
        QVERIFY(!h.showMe.controlsBuilt());
        QTRY_VERIFY(h.w().isActiveWindow());
        h.w().dockShowMeTick();
        QVERIFY(h.showMe.updatesEnabled());
        QVERIFY(h.showMe.isHidden());
        h.readIni(SmallIni());
        h.w().ShowNodePanel("stat_position0a");
        h.w().dockShowMeTick();
        QVERIFY(h.showMe.isVisible());
        QVERIFY(h.showMe.updatesEnabled());
        QVERIFY(h.showMe.controlsBuilt());

        // A tick before the main window's paint has placed it: it is not shown again.
        Harness ticked;
        ticked.w().dockShowMeTimer().stop();
        ticked.startQuietly();
        ticked.w().dockShowMeTick();
        QTest::qWait(600); // past the main window's paint, or the wait kept for none
        QVERIFY(ticked.showMe.isHidden());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
