// Inputs the window cannot read and names that are not ASCII: one message and nothing lost
// for an INI or catalogue that is no regular file or too large; file and folder names kept
// byte for byte from the dialogs to the file system and shown decoded.

#include "fixture.h"

#include "core/platform/datafolder.h"
#include "core/text/pathtext.h"
#include "core/text/textfile.h"
#include "ui/tree/toolbar.h"
#include "ui/widgets/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Everything a read leaves that the user could see, as one text.
QString Visible(const Harness& h) {
    QStringList out;
    for (const TreeNode& n : h.tree.nodes())
        out << QString::fromStdString(n.key + "|" + n.text);
    out << QString::fromStdString(h.model.General.MaxPlayers + "|" + h.model.iniText);
    out << QString::number(h.model.Classes.size()) << QString::number(h.model.VehicleCount);
    out << QString::fromStdString(h.log());
    out << (h.w().helpShown() ? "help" : "no help") << h.w().toolBar().caption();
    return out.join("\n");
}

// The folder's path in the file-name encoding.
std::string Bytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Answers the next modal dialog once it is up, as a user would.
void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

} // namespace

class TestInputs : public QObject {
    Q_OBJECT

  private slots:
    void unreadableIniIsOneMessageAndChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readFirst");
        QTest::addColumn<QString>("reason");
        const char* kinds[][2] = {
            {"missing", "No such file or directory"}, {"folder", "not a regular file"},
            {"fifo", "not a regular file"},           {"device", "not a regular file"},
            {"65 MiB", "too large for a server INI"},
        };
        for (const auto& [kind, reason] : kinds)
            for (bool readFirst : {false, true})
                QTest::addRow("%s, %s", kind, readFirst ? "after a read" : "first read")
                    << QString(kind) << readFirst << QString(reason);
    }

    void unreadableIniIsOneMessageAndChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(bool, readFirst);
        QFETCH(QString, reason);
        Harness h;
        h.startQuietly();
        if (readFirst)
            h.readIni(SmallIni());
        std::string path = Std(h.iniDir.filePath("bad.ini"));
        if (kind == "folder")
            QVERIFY(QDir(h.iniDir.path()).mkdir("bad.ini"));
        else if (kind == "fifo") // nobody writes to it: a blocking open would never return
            QVERIFY2(::mkfifo(path.c_str(), 0600) == 0, std::strerror(errno));
        else if (kind == "device")
            path = "/dev/zero";
        else if (kind == "65 MiB")
            QVERIFY(
                QFile::resize(QString::fromStdString(h.writeIni("", "bad.ini")), 65 * 1024 * 1024));
        const QString before = Visible(h);
        const std::size_t calls = h.dialogs.calls.size();

        h.w().ParseINI(path);

        QCOMPARE(h.dialogs.calls.size(), calls + 1);
        const auto& message = h.dialogs.calls.back();
        QCOMPARE(int(message.kind), int(ScriptedDialogs::Kind::Message));
        QCOMPARE(QString::fromStdString(message.text),
                 "Cannot read " + QString::fromStdString(path) + ":\r\n" + reason + ".");
        QCOMPARE(message.title, std::string("Brindle"));
        QCOMPARE(int(message.icon), int(MessageIcon::Critical));
        QCOMPARE(int(message.buttons), int(MessageButtons::Ok));
        QCOMPARE(Visible(h), before);
    }

    // A catalogue that is there but cannot be read gets one warning with the reason (not
    // one per weapon list); a FIFO is no file at all, and start-up never waits on it.
    void unreadableCatalogueIsOneWarning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("what");
        QTest::newRow("peds too large")
            << "peds.txt" << false << "cannot be read (too large for a catalogue)";
        QTest::newRow("weapons too large")
            << "weapons.txt" << false << "cannot be read (too large for a catalogue)";
        QTest::newRow("peds a FIFO") << "peds.txt" << true << "is not found";
        QTest::newRow("weapons a FIFO") << "weapons.txt" << true << "is not found";
    }

    void unreadableCatalogueIsOneWarning() {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        QFETCH(QString, what);
        Harness h;
        h.placeCatalogues();
        const QString path = h.programFile(name);
        QVERIFY(QFile::remove(path));
        if (fifo)
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            QVERIFY(WriteFile(path, "1 - A\r\n") && QFile::resize(path, MaxTextFileSize + 1));
        h.dialogs.answerGameFolder(h.game.path());

        h.w().startUp();

        const auto messages = h.dialogs.messages();
        QVERIFY2(messages.size() == 1, qPrintable(Describe(messages)));
        // A FIFO is no catalogue, so the installed data folder was looked in last.
        const QString named =
            fifo ? QString::fromStdString(DataFolders(h.folder()).back()) + "/" + name : path;
        QCOMPARE(QString::fromStdString(messages[0].text),
                 "WARNING: " + named + "\r\n" + what +
                     ", this program will not function properly without it!");
        QCOMPARE(messages[0].title, std::string("Brindle"));
        QCOMPARE(int(messages[0].icon), int(MessageIcon::Critical));
        const bool peds = name == "peds.txt";
        QCOMPARE(h.w().pedList().empty(), peds);
        for (const auto& list : h.w().weaponLists())
            QCOMPARE(list.empty(), !peds);
        QVERIFY(h.w().isVisible());
    }

    // The root caption is the file's name as the file system decodes it; the captions below
    // it are INI text and stay Latin-1.
    void fileNamesShowDecoded_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.ini") << QString::fromUtf8("café.ini");
        QTest::newRow("beyond Latin-1")
            << QByteArray("\xD1\x81\xD0\xB5\xD1\x80\xD0\xB2.ini") << QString::fromUtf8("серв.ini");
        QTest::newRow("not UTF-8")
            << QByteArray("caf\xE9.ini") << QString::fromUtf8("caf\xEF\xBF\xBD.ini");
    }

    void fileNamesShowDecoded() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        Harness h;
        h.startQuietly();
        const std::string path = Bytes(h.iniDir.path()) + "/" + name.toStdString();
        // Qt cannot name a file that is not UTF-8, so its temporary folder cannot remove it.
        struct Remove {
            const std::string& path;
            ~Remove() { ::unlink(path.c_str()); }
        } remove{path};
        {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            QVERIFY(file);
            const QByteArray ini = SmallIni() + "gamename = Caf\xE9\r\n";
            QCOMPARE(std::fwrite(ini.constData(), 1, std::size_t(ini.size()), file),
                     std::size_t(ini.size()));
            std::fclose(file);
        }

        h.w().ParseINI(path);

        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.messages())));
        QCOMPARE(h.tree.node(1).text, name.toStdString()); // the bytes, kept
        QCOMPARE(h.w().treeView().indexOf(1).data().toString(), shown);
        // The dump's decoding agrees with the window's.
        QCOMPARE(QString::fromStdString(FileNameForShow(name.toStdString())), shown);
        QCOMPARE(h.model.General.GameName, std::string("Caf\xE9"));
        QCOMPARE(h.w().treeView().indexOf(h.tree.positionOf("general")).data().toString(),
                 QString("General Config"));
    }

    // The window and the dump must show one name for one file: the core's decoding and Qt's
    // agree byte for byte, also on what is not UTF-8.
    void coreDecodesNamesLikeQt() {
        const QByteArray cases[] = {
            "plain.ini",        "caf\xC3\xA9",  "caf\xE9.ini", "\xE2\x82",         "\xE2\x82x",
            "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF",    "\xF4\x90\x80\x80", "\xFF\xFE",
            "a\xE2\x82\xAC",    "\xF0\x9F\x98", "\xC2",        "\xEF\xBF\xBD\x80", "\xE0\x9F\x80",
            "\xF0\x8F\xBF\xBF",
        };
        for (const QByteArray& bytes : cases)
            QCOMPARE(QString::fromStdString(FileNameForShow(bytes.toStdString())),
                     QFile::decodeName(bytes));
    }

    // The game folder typed at the prompt reaches the file system as typed: a folder with
    // letters beyond ASCII is found like any other, and a default that holds them shows.
    void promptKeepsTheFolderName() {
        QTemporaryDir root;
        const QString folder = root.filePath(QString::fromUtf8("Jeux Vidéo Ωμέγα"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteFile(folder + "/gta-vc.exe", "MZ"));
        QtDialogs dialogs;
        QString shownDefault;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box);
            shownDefault = box->textValue();
            box->setTextValue(folder);
            box->accept();
        });

        const std::string answer = dialogs.inputPath("prompt", "title", Bytes(root.path() + "/É"));

        QCOMPARE(shownDefault, root.path() + QString::fromUtf8("/É"));
        QCOMPARE(answer, Bytes(folder));
        QVERIFY(FileExists(answer + "/gta-vc.exe"));
    }

    void openDialogKeepsTheFileName() {
        QTemporaryDir root;
        const QString file = root.filePath(QString::fromUtf8("Ωμέγα server.ini"));
        QVERIFY(WriteFile(file, SmallIni()));
        QtDialogs dialogs;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QFileDialog*>(modal);
            QVERIFY(box);
            box->setDirectory(root.path());
            box->selectFile(file);
            static_cast<QDialog*>(box)->accept(); // the file dialog's own accept is protected
        });

        const std::string chosen = dialogs.openFile("title", "INI", "*.ini", {});

        QCOMPARE(chosen, Bytes(file));
        std::string bytes, error;
        QVERIFY2(ReadWholeFile(chosen, bytes, error), error.c_str());
    }
};

QTEST_MAIN(TestInputs)
#include "test_inputs.moc"
