#pragma once

// One fresh program per test: model, tree, scripted dialogs, a fixed clock and the three
// windows, around a program folder the test fills with the catalogues it wants.

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/servermodel.h"
#include "fakes/fixedclock.h"
#include "fakes/scripteddialogs.h"
#include "ui/app/debuglog.h"
#include "ui/app/mainwindow.h"
#include "ui/app/program.h"
#include "ui/classes/showmewindow.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/imagelist.h"
#include "ui/tree/treeview.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brindle::testing {

enum class CatalogueFile { Present, Missing, Empty };

// Opens the ancestors of a node in the view (each expansion selects, which raises no click)
// and scrolls to it; the rectangle of its row, invalid when the key is unknown.
inline QRect ShowInTree(TreeView& tv, const std::string& key) {
    const QModelIndex index = tv.indexForKey(key);
    if (!index.isValid())
        return {};
    QList<QModelIndex> ancestors;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ancestors.prepend(p);
    for (const QModelIndex& p : ancestors)
        tv.expand(p);
    tv.scrollTo(index);
    return tv.visualRect(index);
}

struct ExpectedNode {
    std::string key;
    std::string parent;
    std::string text;
    int image;
};

// The tree holds exactly these nodes, in order.
inline void VerifyNodes(const ConfigTree& tree, const std::vector<ExpectedNode>& expected) {
    QStringList actual, wanted;
    for (const TreeNode& n : tree.nodes())
        actual << QString::fromStdString(n.key + "<" + tree.parentKey(n) + "|" + n.text + "|" +
                                         std::to_string(n.image));
    for (const ExpectedNode& e : expected)
        wanted << QString::fromStdString(e.key + "<" + e.parent + "|" + e.text + "|" +
                                         std::to_string(e.image));
    QCOMPARE(actual.join("\n"), wanted.join("\n"));
}

// The view shows exactly the data's nodes, under the same parents, in order of adding
// among siblings, with a picture where the node has one.
inline void VerifyViewMirrorsTree(const TreeView& tv, const ConfigTree& tree) {
    const QAbstractItemModel& model = *tv.model();
    int shown = 0;
    QList<QModelIndex> pending = {QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        int previous = 0;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const int position = ConfigTreeModel::positionOf(index);
            QVERIFY(position >= 1 && position <= tree.count());
            QVERIFY2(position > previous, "siblings out of order");
            previous = position;
            const TreeNode& node = tree.node(position);
            QCOMPARE(index.data().toString(), node.parent == 0 ? QString::fromStdString(node.text)
                                                               : ShownCaption(node.key, node.text));
            QCOMPARE(ConfigTreeModel::positionOf(parent), tree.positionOf(tree.parentKey(node)));
            // Each node its list picture; the Vehicles node, which has none, our car; each vehicle
            // a car of its own.
            const QPixmap expected = IsVehicleKey(node.key) ? VehiclePicture()
                                     : node.image != 0      ? ImageListPicture(node.image)
                                     : node.key == "cars"   ? VehiclesPicture()
                                                            : QPixmap();
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            QCOMPARE(icon.isNull(), expected.isNull());
            if (!expected.isNull())
                QVERIFY(
                    icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
                    expected.toImage().convertToFormat(QImage::Format_ARGB32));
            QCOMPARE(tv.indexOf(position), index);
            ++shown;
            pending.append(index);
        }
    }
    QCOMPARE(shown, tree.count());
}

// The seven nodes every tree starts with, the root named after the file.
inline std::vector<ExpectedNode> FixedNodes(const std::string& fileName) {
    return {
        {"main", "", fileName, 1},
        {"general", "main", "General Config", 2},
        {"general2", "general", "Other options", 2},
        {"worldbounds", "main", "World Boundaries", 40},
        {"teams", "main", "Teams", 3},
        {"cars", "main", "Vehicles", 0},
        {"otherlines", "main", "Other lines", 2},
    };
}

// Every message box and prompt so far, "title: text", for failure messages.
inline QString Describe(const std::vector<ScriptedDialogs::Call>& calls) {
    QStringList out;
    for (const auto& call : calls)
        out << QString::fromStdString(call.title + ": " + call.text);
    return out.join(" | ");
}

// Replaces a box's text key by key, as the user does after selecting what is there.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

inline QString AssetPath(const QString& name) {
    return QStringLiteral(BRINDLE_ASSETS) + "/" + name;
}

inline std::string Std(const QString& text) {
    return text.toStdString();
}

// Writes bytes to a file, creating its folder; false when that fails.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// A file's bytes as they are on disk; "<none>" when it cannot be read.
inline QByteArray ContentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A game folder: gta-vc.exe present with content, present but empty, or absent.
class GameFolder {
  public:
    explicit GameFolder(CatalogueFile exe = CatalogueFile::Present) {
        if (exe == CatalogueFile::Present)
            WriteFile(m_dir.filePath("gta-vc.exe"), QByteArray("MZ fake game"));
        else if (exe == CatalogueFile::Empty)
            WriteFile(m_dir.filePath("gta-vc.exe"), QByteArray());
    }
    std::string path() const { return Std(m_dir.path()); }

  private:
    QTemporaryDir m_dir;
};

class Harness {
  public:
    // Without a game folder the prompt is asked (and answered by `dialogs`).
    // With `settings`, start-up remembers the game folder there.
    explicit Harness(std::optional<std::string> gameDir = std::nullopt,
                     QSettings* settings = nullptr, bool mapAfterMainWindow = false,
                     bool noGame = false)
        : program(ProgramSeams{dialogs, clock, folder(), std::move(gameDir), nullptr, settings,
                               true, mapAfterMainWindow, noGame}) {}

    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    std::string folder() const { return Std(programDir.path()); }
    QString programFile(const QString& name) const { return programDir.filePath(name); }

    // Copies the shipped catalogue, writes an empty one, or leaves it out.
    void placeCatalogue(const QString& name, CatalogueFile how) {
        const QString target = programFile(name);
        QFile::remove(target);
        if (how == CatalogueFile::Present)
            QVERIFY2(QFile::copy(AssetPath(name), target), qPrintable(name));
        else if (how == CatalogueFile::Empty)
            QVERIFY(WriteFile(target, QByteArray()));
    }
    void placeCatalogues() {
        placeCatalogue("peds.txt", CatalogueFile::Present);
        placeCatalogue("weapons.txt", CatalogueFile::Present);
    }

    // Start-up with both catalogues and a good game folder: no message box at all.
    void startQuietly() {
        placeCatalogues();
        dialogs.answerGameFolder(game.path());
        w().startUp();
    }

    // Writes an INI into a folder of its own and reads it as File, Load INI does.
    std::string readIni(const QByteArray& text, const QString& name = "server.ini") {
        const std::string path = writeIni(text, name);
        w().ParseINI(path);
        return path;
    }
    std::string writeIni(const QByteArray& text, const QString& name = "server.ini") {
        const QString path = iniDir.filePath(name);
        if (!WriteFile(path, text))
            qWarning("could not write %s", qPrintable(path));
        return Std(path);
    }

    const std::string& log() const { return w().debugLogBox().rawText(); }

    MainWindow& w() const { return program.window(); }

    QTemporaryDir programDir;
    QTemporaryDir iniDir;
    GameFolder game;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Program program;
    ServerModel& model = program.model;
    ConfigTree& tree = program.tree;
    MapWindow& map = program.map;
    ShowMeWindow& showMe = program.showMe;
    ServerDocument& document = program.document;
};

// A small INI with two teams (four classes in the first), two vehicles and a world box.
// An item of the menu bar found as a user finds it, by the captions on the way ("&File",
// "&Load INI"; "&About" alone for an item of the bar itself); null when there is none.
inline QAction* MenuItem(const MainWindow& w, const QString& menu, const QString& item = {}) {
    for (QAction* top : w.menuBar()->actions()) {
        if (top->text() != menu)
            continue;
        if (item.isEmpty())
            return top;
        if (!top->menu())
            return nullptr;
        for (QAction* action : top->menu()->actions())
            if (action->text() == item)
                return action;
    }
    return nullptr;
}

// The keys without which the server will not start, after a test's own lines: a save of the
// file asks nothing about the server.
inline QByteArray ServerNeeds(const QByteArray& lineEnd = "\r\n") {
    QByteArray lines;
    for (const char* line : {"AdminPassword = opensesame", "PlayerPos = 1 2 3", "CamPos = 4 5 6",
                             "CamLook = 1 2 3", "WorldBounds = 100 -100 100 -100"})
        lines += QByteArray(line) + lineEnd;
    return lines;
}

inline QByteArray SmallIni() {
    return "[general]\r\n"
           "MaxPlayers = 24\r\n"
           "ListenPort = 5192\r\n"
           "NeedPassword = false\r\n"
           "AdminPassword = \"opensesame\"\r\n"
           "GameName = \"Node Test\"\r\n"
           "PlayerPos = -1653.5 208.9 14.5\r\n"
           "CamPos = -1650.5 205.5 16.5\r\n"
           "CamLook = -1653.5 208.9 14.5\r\n"
           "WorldBounds = 1200 -1100 900 -950\r\n"
           "RconPort = 5193\r\n"
           "RconMaxUsers = 4\r\n"
           "[classes]\r\n"
           "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
           "class = 0 24 -380.0 -540.0 17.2 0 18 100 0 0 0 0\r\n"
           "class = 0 25 1.0 2.0 3.0 0 0 0 0 0 0 0\r\n"
           "class = 0 26 -431.25 1144.5 11.071 0 22 60 26 30 12 4\r\n"
           "class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n"
           "[vehicles]\r\n"
           "vehicle = 130 -100.0 20.0 10.0 0 1 1\r\n"
           "vehicle = 145 -110.0 25.0 10.0 90 2 2\r\n";
}

// Two pictures with the same pixels, whatever their formats.
inline bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

// A picture as the catalogue's picture folder holds them.
inline bool WriteModelPicture(const Harness& h, int model) {
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QDir().mkpath(h.programFile("images"));
    return image.save(h.programFile(QString("images/%1.jpg").arg(model)), "JPG");
}

// The first row of a list whose text starts with `prefix`, or -1.
inline int RowStartingWith(QListWidget* list, const QString& prefix) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().startsWith(prefix))
            return row;
    return -1;
}

// A mouse event as the platform would deliver it, with the buttons held after it.
inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Makes the node current in the tree, as a click on it would, and checks it took.
inline void Select(Harness& h, const std::string& key) {
    TreeView& tv = h.w().treeView();
    QVERIFY2(ShowInTree(tv, key).isValid(), key.c_str());
    tv.setCurrentIndex(tv.indexForKey(key));
    QCOMPARE(tv.selectedKey(), key);
}

// Runs an item of the tree's pop-up menu by its object name.
inline void Trigger(Harness& h, const char* action) {
    auto* found = h.w().contextMenu().findChild<QAction*>(action);
    QVERIFY2(found, action);
    found->trigger();
}

} // namespace brindle::testing
