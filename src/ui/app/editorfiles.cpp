// A desktop editor's files: a new INI from a template, the recent files, the folder the
// dialogs start in, Save As's extension, and files dropped on a window.

#include "ui/app/mainwindow.h"

#include "core/edit/serverdocument.h"
#include "core/ini/inireader.h"
#include "core/platform/dialogs.h"
#include "core/text/textutil.h"
#include "ui/app/debuglog.h"
#include "ui/app/windowhosts.h"
#include "ui/classes/showmewindow.h"
#include "ui/map/mapwindow.h"
#include "ui/widgets/qtext.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

namespace brindle {

namespace {
// Keeps the recent files and last folder in the settings, makes the text of a new INI, and brings
// files in from the menu or from a drop. A recent item and a dropped file both end in openFile,
// which asks about unsaved edits before it parses. newIni asks the same question but feeds its
// text straight to the parser, with m_untitled set and an empty path in the document. Without a
// settings object the lists are empty and nothing is remembered.
constexpr const char* kRecentKey = "files/recent";
constexpr const char* kFolderKey = "files/lastFolder";
constexpr int kRecentCount = 8;
} // namespace

// The password goes between the quotes as it is, without escaping. newAdminPassword draws only
// letters and digits, so no quote or semicolon can cut the value short.
std::string NewIniText(const std::string& adminPassword) {
    // Every key the server needs, with values it starts with; the file ends in an empty line,
    // so the line the server reads twice at the end is no class or vehicle.
    return "; A new server INI made by Brindle: change what you need, then save it.\r\n"
           "[general]\r\n"
           "GameName = \"Torvane Server\"\r\n"
           "MaxPlayers = 16\r\n"
           "ListenPort = 5192\r\n"
           "NeedPassword = false\r\n"
           "AdminPassword = \"" +
           adminPassword +
           "\"\r\n"
           "GameMode = \"Deathmatch\"\r\n"
           "GameModeVersion = 1.0\r\n"
           "FriendlyFire = false\r\n"
           "ShowOnRadar = true\r\n"
           "Teams = 0\r\n"
           "PlayerPos = -1653.5 208.9 14.5\r\n"
           "CamPos = -1640.5 215.0 18.0\r\n"
           "CamLook = -1653.5 208.9 14.5\r\n"
           "WorldBounds = 1550 -2350 1950 -1950\r\n"
           "RconPort = 5193\r\n"
           "RconMaxUsers = 4\r\n"
           "ReportToMasterServer = false\r\n"
           "\r\n"
           "[classes]\r\n"
           "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
           "class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n"
           "\r\n"
           "[vehicles]\r\n"
           "vehicle = 130 -1640.0 220.0 10.5 0 -1 -1\r\n"
           "\r\n";
}

// Twelve characters from the system's random source. The alphabet leaves out look-alikes such as
// l, I, O, 0 and 1. sizeof counts the closing zero of the array, hence the minus one: 55
// characters remain and bounded gives an index from 0 to 54.
std::string MainWindow::newAdminPassword() const {
    // Not a word anyone could guess: the remote console opens with it.
    static const char letters[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return password;
}

// Nothing is touched until mayDropEdits agrees. The document and the parser get the same bytes, so
// the tree and the model describe exactly the text that is being edited.
void MainWindow::newIni() {
    if (!mayDropEdits())
        return;
    work();
    const std::string bytes = NewIniText(newAdminPassword());
    m_untitled = true;
    if (m_ctx.document)
        m_ctx.document->open({}, bytes, FileStamp{});
    ParseINIText(UntitledName, bytes, m_ctx.model, m_ctx.tree, *m_parseHost);
    // The parse queued its log lines for the next turn of the event loop; this shows them at once.
    debugLogBox().flush();
    m_ctx.map.refreshMarkers();
    updateTitleAndActions();
}

std::string MainWindow::documentName() const {
    if (m_untitled || !m_ctx.document || m_ctx.document->path().empty())
        return UntitledName;
    return FileNameFromPath(m_ctx.document->path());
}

std::vector<std::string> MainWindow::recentFiles() const {
    std::vector<std::string> out;
    if (!m_ctx.settings)
        return out;
    for (const QVariant& item : m_ctx.settings->value(kRecentKey).toList())
        out.push_back(item.toByteArray().toStdString());
    return out;
}

// While m_holdUntilShown is set the path is only queued in m_heldRecent and the settings stay as
// they are.
void MainWindow::rememberFile(const std::string& path) {
    if (!m_ctx.settings || path.empty())
        return;
    if (m_holdUntilShown) {
        m_heldRecent.push_back(path);
        return;
    }
    // Absolute, so the list names the same file from wherever the program starts.
    const std::string absolute = PathS(QFileInfo(PathQ(path)).absoluteFilePath());
    // The new path goes first, then the old ones without a second copy of it, up to kRecentCount.
    // With eight kept files, opening the third moves it to the front and keeps all eight; opening
    // a ninth file drops the last.
    QVariantList list{QByteArray::fromStdString(absolute)};
    for (const std::string& kept : recentFiles())
        if (kept != absolute && list.size() < kRecentCount)
            list.push_back(QByteArray::fromStdString(kept));
    m_ctx.settings->setValue(kRecentKey, list);
    m_ctx.settings->setValue(kFolderKey,
                             QByteArray::fromStdString(PathS(QFileInfo(PathQ(absolute)).path())));
}

std::string MainWindow::lastFolder() const {
    return m_ctx.settings ? m_ctx.settings->value(kFolderKey).toByteArray().toStdString()
                          : std::string();
}

// Rebuilt from the settings at each call, since files may have been opened since the last one.
// clear() also deletes the old items, which belong to the menu, and their connections go with
// them.
void MainWindow::fillRecentMenu(QMenu* menu) {
    menu->clear();
    const std::vector<std::string> files = recentFiles();
    int number = 1;
    for (const std::string& path : files) {
        // The number after the ampersand is the item's access key, 1 to 8. The slot below holds
        // its own copy of the path, because the list ends with this function.
        QAction* item = menu->addAction(QString("&%1 %2").arg(number++).arg(PathQ(path)));
        connect(item, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    if (files.empty()) {
        menu->addAction("(none yet)")->setEnabled(false);
        return;
    }
    menu->addSeparator();
    connect(menu->addAction("&Clear the list"), &QAction::triggered, this, [this] {
        // Only the list goes; the folder the dialogs start in is stored under its own key and
        // stays.
        if (m_ctx.settings)
            m_ctx.settings->remove(kRecentKey);
    });
}

void MainWindow::openFile(const std::string& path) {
    if (!mayDropEdits())
        return;
    ParseINI(path);
}

// Adds .ini only where there is no extension: "server" becomes "server.ini", while "server.txt"
// stays as typed.
std::string MainWindow::withIniExtension(const std::string& path) const {
    const QFileInfo info(PathQ(path));
    if (!info.suffix().isEmpty())
        return path;
    return path + ".ini";
}

void MainWindow::acceptDrops(QWidget& window) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

// Serves several watched objects, so a branch that cares about one compares the watched pointer
// first. Returning true ends the event here; a drag or drop without a local file falls through to
// the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (helpLinkEvent(watched, event))
        return true;
    if (watched == this && event->type() == QEvent::WindowActivate)
        checkFileOnDisk();
    else if (watched == centralWidget() && event->type() == QEvent::Resize && diskBarShown())
        placeDiskBar(); // a hidden bar is placed when it shows
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // Safe for both event types, since QDragEnterEvent derives from QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<std::string> path = droppedFile(drop->mimeData())) {
            drop->acceptProposedAction();
            // After the drop returns: the source waits on it, and a question may come now.
            QMetaObject::invokeMethod(
                this, [this, file = *path] { openFile(file); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The first local file wins: of three dropped files one is opened, and a dragged web link gives
// nothing, so the drop is not accepted.
std::optional<std::string> MainWindow::droppedFile(const QMimeData* data) const {
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return PathS(url.toLocalFile());
    return std::nullopt;
}

} // namespace brindle
