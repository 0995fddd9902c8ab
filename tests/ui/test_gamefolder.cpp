// The game-folder prompt: its box shows the whole default, and the folder last accepted
// there is the next start's default, kept in a settings file of the test's own.

#include "fixture.h"

#include "app/gamefolder.h"
#include "platform/qtdialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

const std::string kPrompt = "Insert your GTA Path. Do NOT include the \\ at the end. ";

// One start-up of a fresh program whose prompt is answered with `answer` (Cancel when empty);
// the prompt's default as offered.
std::string StartWith(QSettings* settings, const std::string& answer) {
    Harness h(std::nullopt, settings);
    ScriptedDialogs& dialogs = h.dialogs;
    dialogs.inputAnswers.push_back(answer);
    h.w().startUp();
    for (const auto& call : dialogs.calls)
        if (call.kind == ScriptedDialogs::Kind::Input) {
            if (call.text != kPrompt || call.title != "Quillmark")
                return "unexpected prompt: " + call.title + ": " + call.text;
            return call.defaultAnswer;
        }
    return "no prompt";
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
        const auto dialog =
            MakePathPrompt(nullptr, QString::fromStdString(kPrompt), "Quillmark", path);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* box = dialog->findChild<QLineEdit*>();
        QVERIFY(box);
        QCOMPARE(dialog->windowTitle(), QString("Quillmark"));
        QCOMPARE(dialog->labelText(), QString::fromStdString(kPrompt));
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

    void lastAcceptedFolderIsTheNextDefault() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.conf"), QSettings::IniFormat);
        const std::string usual = DefaultGamePath();
        const std::string mine = Std(dir.filePath("My Games/Vice City"));
        const std::string other = Std(dir.filePath("elsewhere \xC3\xA9"));

        QCOMPARE(StartWith(&settings, mine), usual);
        QCOMPARE(StartWith(&settings, ""), mine); // asked again; Cancel keeps it
        QCOMPARE(StartWith(&settings, other), mine);
        QCOMPARE(StartWith(&settings, other), other); // the newest accepted one

        // Kept on disk, byte for byte, for the next run of the program.
        QSettings reread(dir.filePath("brindle.conf"), QSettings::IniFormat);
        QCOMPARE(RememberedGameFolder(&reread, usual), other);
    }

    void withoutStoreTheUsualFolderEveryTime() {
        QCOMPARE(StartWith(nullptr, "/somewhere/else"), DefaultGamePath());
        QCOMPARE(StartWith(nullptr, "/somewhere/else"), DefaultGamePath());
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
