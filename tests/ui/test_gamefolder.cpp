// The game-folder prompt: its box shows the whole default; it comes at the first start and
// again only when the kept folder lost the game; "Edit without the game" is kept like a
// folder; without the game what needs it is off. Settings are a file of the test's own.

#include "fixture.h"

#include "ui/app/gamefolder.h"
#include "ui/general/generalpanel.h"
#include "ui/widgets/qtdialogs.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

const std::string kPrompt = "Insert your GTA Path. Do NOT include the / at the end. ";

// One start-up of a fresh program over `settings`, its prompt answered in turn by `answers`
// (Cancel after them). The defaults the prompts offered, in order; "" for a start that asked
// nothing.
struct Start {
    std::vector<std::string> defaults;
    std::string gamePath;
    bool withoutGame = false;
};
Start StartWith(QSettings* settings, std::vector<GameFolderAnswer> answers, bool noGame = false) {
    Harness h(std::nullopt, settings, false, noGame);
    h.placeCatalogues();
    for (auto& answer : answers)
        h.dialogs.gameFolderAnswers.push_back(answer);
    h.w().startUp();
    Start start;
    for (const auto& call : h.dialogs.calls)
        if (call.kind == ScriptedDialogs::Kind::GameFolder) {
            if (call.text != kPrompt || call.title != "Quillmark")
                start.defaults.push_back("unexpected prompt: " + call.title + ": " + call.text);
            else
                start.defaults.push_back(call.defaultAnswer);
        }
    start.gamePath = h.w().GamePath();
    start.withoutGame = h.w().withoutGame();
    return start;
}

GameFolderAnswer Folder(const std::string& folder) {
    return {GameFolderChoice::Folder, folder};
}
const GameFolderAnswer kWithout{GameFolderChoice::WithoutGame, {}};

using Defaults = std::vector<std::string>;

int CountGameFolderCalls(const ScriptedDialogs& dialogs) {
    int n = 0;
    for (const auto& call : dialogs.calls)
        n += call.kind == ScriptedDialogs::Kind::GameFolder;
    return n;
}

} // namespace

class TestGameFolder : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Nothing here may reach the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    void boxShowsTheWholeDefault_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("usual folder") << QString::fromStdString(DefaultGamePath());
        QTest::newRow("Windows folder")
            << "C:\\Program Files\\Rockstar Games\\Grand Theft Auto Vice City";
        QTest::newRow("short") << "/games/vc";
    }

    void boxShowsTheWholeDefault() {
        QFETCH(QString, path);
        GameFolderPrompt prompt(nullptr, QString::fromStdString(kPrompt), "Quillmark", path);
        QDialog* dialog = &prompt;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QLineEdit* box = prompt.box();
        QCOMPARE(dialog->windowTitle(), QString("Quillmark"));
        QCOMPARE(dialog->findChild<QLabel*>()->text(), QString::fromStdString(kPrompt));
        QCOMPARE(box->text(), path);
        // With the caret at the end, the text is not scrolled: the caret stands past the
        // whole path, and inside the box.
        box->setCursorPosition(int(path.size()));
        const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(
            caret.center().x() >= box->fontMetrics().horizontalAdvance(path),
            qPrintable(
                QString("caret at %1 of a box %2 wide").arg(caret.center().x()).arg(box->width())));
        QVERIFY(box->rect().contains(caret.center()));
    }

    // The prompt comes at the first start and then only while the kept folder lacks the
    // game; a wrong folder is asked again at once, and kept as the next default.
    void askedOnlyWhileNoKeptFolderHoldsTheGame() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        const std::string usual = DefaultGamePath();
        GameFolder game;
        const std::string wrong = Std(dir.filePath("elsewhere \xC3\xA9"));

        Start first = StartWith(&settings, {Folder(wrong)});
        QCOMPARE(first.defaults, Defaults({usual, wrong})); // cancelled the second time
        QVERIFY(first.withoutGame);
        Start second = StartWith(&settings, {Folder(game.path())});
        QCOMPARE(second.defaults, Defaults({wrong}));
        QCOMPARE(second.gamePath, game.path());
        Start third = StartWith(&settings, {});
        QCOMPARE(third.defaults, Defaults());
        QCOMPARE(third.gamePath, game.path());
        QVERIFY(!third.withoutGame);

        // Kept on disk, byte for byte, for the next run of the program.
        QSettings reread(dir.filePath("brindle.conf"), QSettings::IniFormat);
        QCOMPARE(RememberedGameFolder(&reread, usual), game.path());
    }

    void keptFolderThatLostTheGameIsAskedAgain() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        std::string gone;
        {
            GameFolder game;
            gone = game.path();
            QCOMPARE(StartWith(&settings, {Folder(gone)}).gamePath, gone);
        } // the folder goes
        const Start start = StartWith(&settings, {});
        QCOMPARE(start.defaults, Defaults({gone}));
        QVERIFY(start.withoutGame);
    }

    void withoutTheGameIsKeptLikeAFolder() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        const Start first = StartWith(&settings, {kWithout});
        QCOMPARE(first.defaults.size(), std::size_t(1));
        QVERIFY(first.withoutGame);
        QCOMPARE(first.gamePath, std::string());
        const Start second = StartWith(&settings, {});
        QCOMPARE(second.defaults, Defaults());
        QVERIFY(second.withoutGame);
    }

    void noGameAsksAndKeepsNothing() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        const Start start = StartWith(&settings, {}, true);
        QCOMPARE(start.defaults, Defaults());
        QVERIFY(start.withoutGame);
        QVERIFY(settings.allKeys().isEmpty());
        // The next start without --no-game asks as a first start does.
        QCOMPARE(StartWith(&settings, {}).defaults, Defaults({DefaultGamePath()}));
    }

    void withoutStoreTheUsualFolderEveryTime() {
        QCOMPARE(StartWith(nullptr, {Folder("/somewhere/else")}).defaults.front(),
                 DefaultGamePath());
        QCOMPARE(StartWith(nullptr, {Folder("/somewhere/else")}).defaults.front(),
                 DefaultGamePath());
    }

    // Without the game, what needs it is off and says why and where to choose it; File, Game
    // Folder... turns it on, and Cancel there changes nothing.
    void gameControlsFollowTheChoice() {
        Harness h(std::nullopt, nullptr, false, true);
        h.placeCatalogues();
        h.w().startUp();
        h.readIni(SmallIni());
        QCheckBox* showMe = h.map.renderIngame();
        QCheckBox* camera = h.w().generalPanel().ShowMeCam;
        QAction* launch = MenuItem(h.w(), "&Debug", "Launch Game (Worldboundaries)");
        QAction* folderItem = MenuItem(h.w(), "&File", "&Game Folder...");
        QVERIFY(launch && folderItem);
        const auto offWithReason = [&](bool off) {
            for (QWidget* box : {static_cast<QWidget*>(showMe), static_cast<QWidget*>(camera)}) {
                QCOMPARE(box->isEnabled(), !off);
                QCOMPARE(box->toolTip().contains("File, Game Folder..."), off);
            }
            QCOMPARE(launch->isEnabled(), !off);
            QCOMPARE(launch->toolTip().contains("File, Game Folder..."), off);
        };
        offWithReason(true);
        QVERIFY2(h.dialogs.calls.empty(), qPrintable(Describe(h.dialogs.calls)));

        folderItem->trigger(); // cancelled
        QCOMPARE(CountGameFolderCalls(h.dialogs), 1);
        offWithReason(true);

        h.dialogs.answerGameFolder(h.game.path());
        folderItem->trigger();
        QCOMPARE(h.w().GamePath(), h.game.path());
        offWithReason(false);

        h.dialogs.answerWithoutGame();
        folderItem->trigger();
        offWithReason(true);
        QCOMPARE(h.w().GamePath(), std::string());
    }

    // The real prompt: the hint, the default, Browse... and the three choices.
    void promptOffersBrowseAndWithoutTheGame() {
        GameFolderPrompt prompt(nullptr, QString::fromStdString(kPrompt), "Quillmark", "/games/vc");
        QCOMPARE(prompt.windowTitle(), QString("Quillmark"));
        QCOMPARE(prompt.box()->text(), QString("/games/vc"));
        QCOMPARE(prompt.browseButton()->text(), QString::fromUtf8("&Browse\u2026"));
        QCOMPARE(prompt.withoutGameButton()->text(), QString("Edit &without the game"));
        QVERIFY(prompt.findChild<QLabel*>()->text() == QString::fromStdString(kPrompt));

        QTimer::singleShot(0, prompt.withoutGameButton(), &QPushButton::click);
        QCOMPARE(prompt.exec(), int(QDialog::Accepted));
        QCOMPARE(int(prompt.choice()), int(GameFolderChoice::WithoutGame));

        GameFolderPrompt typed(nullptr, "p", "t", "/x");
        QTimer::singleShot(0, &typed, [&typed] {
            TypeInto(typed.box(), "/games/other");
            QTest::keyClick(typed.box(), Qt::Key_Return);
        });
        QCOMPARE(typed.exec(), int(QDialog::Accepted));
        QCOMPARE(int(typed.choice()), int(GameFolderChoice::Folder));
        QCOMPARE(typed.box()->text(), QString("/games/other"));

        GameFolderPrompt cancelled(nullptr, "p", "t", "/x");
        QTimer::singleShot(0, &cancelled, [&cancelled] { cancelled.reject(); });
        QCOMPARE(cancelled.exec(), int(QDialog::Rejected));
        QCOMPARE(int(cancelled.choice()), int(GameFolderChoice::Cancel));
    }

    void bytesThatAreNoTextComeBackUnchanged() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        const std::string latin1 = "/games/caf\xE9 \xFF";
        RememberGameFolder(&settings, latin1);
        QCOMPARE(RememberedGameFolder(&settings, "fallback"), latin1);
        RememberGameFolder(&settings, "");
        QCOMPARE(RememberedGameFolder(&settings, "fallback"), latin1);
    }
};

QTEST_MAIN(TestGameFolder)
#include "test_gamefolder.moc"
