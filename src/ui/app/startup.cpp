// Start-up: the game folder, the catalogues, the compact window and the map beside it.

#include "ui/app/mainwindow.h"

#include "core/edit/catalogue.h"
#include "core/edit/serverdocument.h"
#include "core/edit/windowgrowth.h"
#include "core/gamelink/gamelink.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/platform/datafolder.h"
#include "core/platform/dialogs.h"
#include "core/text/textfile.h"
#include "ui/app/debuglog.h"
#include "ui/app/gamefolder.h"
#include "ui/app/problemslist.h"
#include "ui/app/windowplacer.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/weaponpanel.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/map/mapwindow.h"
#include "ui/widgets/afterpaint.h"
#include "ui/widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace brindle {

std::string DefaultGamePath() {
#ifdef _WIN32
    return "C:\\Program Files\\Rockstar Games\\Grand Theft Auto Vice City";
#else
    // Most Linux players run the game under Wine, in the default prefix.
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") +
           "/.wine/drive_c/Program Files/Rockstar Games/Grand Theft Auto Vice City";
#endif
}

std::string MainWindow::programFile(const char* name) const {
    return JoinPath(DataFolderFor(m_ctx.programFolder, name, FileExists), name);
}

void MainWindow::startUp(std::optional<std::string> file) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The main window shows at its design size until start-up has made it compact: it is not
    // drawn then, but at the end of start-up, or before a catalogue warning.
    if (m_ctx.gameDir) {
        // Given on the command line: taken as typed, checked as an answer would be.
        if (!HoldsGame(*m_ctx.gameDir))
            m_ctx.dialogs.messageBox("Could not detect GTA-VC.EXE in that path. Try again.",
                                     "Quillmark", MessageIcon::Critical, MessageButtons::Ok);
        setGameFolder(*m_ctx.gameDir);
    } else if (m_ctx.noGame || RememberedWithoutGame(m_ctx.settings)) {
        setGameFolder({});
    } else if (const std::string kept = RememberedGameFolder(m_ctx.settings, {}); HoldsGame(kept)) {
        setGameFolder(kept);
    } else {
        QGuiApplication::restoreOverrideCursor(); // nobody types under an hourglass
        // Cancelled, this run goes without the game and the next start asks again.
        if (!askForGameFolder(kept.empty() ? DefaultGamePath() : kept))
            setGameFolder({});
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (m_ctx.gameLink)
        m_ctx.gameLink->RecoverKeptLibrary();

    // Placed before it is mapped: a window manager takes the place a program gives a new
    // window, while a move just after the mapping may be lost. Beside the map at the main
    // window's working size, so growing does not cover it.
    PlaceBeforeShowing(*this, m_ctx.map, WorkingSize(), m_ctx.showMe.width());
    setUpdatesEnabled(false);
    show();
    setSizeTwips(Geometry::CompactWidth, Geometry::CompactHeight);
    AddFixedNodes(m_ctx.tree);
    loadCatalogues();
    m_startedUp = true;
    if (workViewBuilt())
        lookAsStartedUp();
    QGuiApplication::restoreOverrideCursor();

    if (m_work.log)
        m_work.log->flush();
    // Read before the first paint, which then shows it: one paint, not an empty window and
    // then the file. What can wait (the other windows, the log below the compact window, the
    // settings' write, the server's check) waits for it.
    if (file) {
        m_holdUntilShown = true;
        m_problemsCheck->setHeld(true);
        ParseINI(*file);
    }
    setUpdatesEnabled(true);
    update(); // drawn now, also when a warning turned drawing on already
    raise();
    activateWindow();
    AfterNextPaint(*this, [this] { afterStartUpPaint(); });
}

namespace {
void ShowWithoutActivating(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, false);
}
} // namespace

QSize MainWindow::WorkingSize() {
    return {Px(Geometry::CappedWidth), Px(Geometry::CappedHeight)};
}

void MainWindow::afterStartUpPaint() {
    // The other windows show once the main window has been drawn: making their windows held
    // back that paint. Neither takes the keyboard from the window that has it by now.
    QWidget* active = QApplication::activeWindow();
    // ShowMeWindow shows, undrawn, until the docking timer's first tick hides it; it draws from
    // that tick on. A tick that came first has placed it already.
    if (!m_dockTicked) {
        m_ctx.showMe.setUpdatesEnabled(false);
        ShowWithoutActivating(m_ctx.showMe);
    }
    // Where start-up placed it, and again from the real frames once the window manager has
    // framed it. The main window ends in front and active, as when it was hidden and shown
    // again after the map, but stays mapped: a window manager takes a hidden window down and
    // frames it anew.
    ShowWithoutActivating(m_ctx.map);
    PlaceMapBesideWhenShown(*this, m_ctx.map, WorkingSize(), m_ctx.showMe.width());
    raise();
    if (active)
        active->activateWindow();
    m_holdUntilShown = false;
    if (workViewBuilt() && !m_work.log)
        buildLog();
    for (const std::string& path : std::exchange(m_heldRecent, {}))
        rememberFile(path);
    m_problemsCheck->setHeld(false);
}

bool MainWindow::askForGameFolder(std::string suggested) {
    for (;;) {
        const GameFolderAnswer answer =
            m_ctx.dialogs.gameFolder(GameFolderPromptText(), "Quillmark", suggested);
        switch (answer.choice) {
        case GameFolderChoice::Cancel:
            return false;
        case GameFolderChoice::WithoutGame:
            RememberWithoutGame(m_ctx.settings);
            setGameFolder({});
            return true;
        case GameFolderChoice::Folder:
            break;
        }
        // Kept even when wrong: it is the next prompt's default, and a start asks again.
        RememberGameFolder(m_ctx.settings, answer.folder);
        if (HoldsGame(answer.folder)) {
            setGameFolder(answer.folder);
            return true;
        }
        m_ctx.dialogs.messageBox("Could not detect GTA-VC.EXE in that path. Try again.",
                                 "Quillmark", MessageIcon::Critical, MessageButtons::Ok);
        suggested = answer.folder;
    }
}

void MainWindow::chooseGameFolder() {
    askForGameFolder(m_gamePath.empty() ? RememberedGameFolder(m_ctx.settings, DefaultGamePath())
                                        : m_gamePath);
}

void MainWindow::setGameFolder(const std::string& folder) {
    m_gamePath = folder;
    m_withoutGame = folder.empty();
    if (m_ctx.gameLink)
        m_ctx.gameLink->setGamePath(m_gamePath);
    showGameAvailability();
}

QString MainWindow::withoutGameReason() const {
    return m_withoutGame ? QString("Needs the game, and no game folder is chosen: choose the "
                                   "folder that holds gta-vc.exe in File, Game Folder...")
                         : QString();
}

void MainWindow::showGameAvailability() {
    const bool game = !m_withoutGame;
    const QString why = withoutGameReason();
    for (const char* name : {"mnuBounds", "mnuPoint"}) {
        QAction& item = action(name);
        item.setEnabled(game);
        item.setToolTip(game ? item.text() : why);
    }
    m_ctx.map.setGameAvailable(game, why);
    if (workViewBuilt()) {
        m_work.general->ShowMeCam->setEnabled(game);
        m_work.general->ShowMeCam->setToolTip(
            game ? QString("While ticked and the game runs, the camera boxes place the game's "
                           "camera, so you see the class-choosing view as you type.")
                 : why);
        if (!game)
            m_work.general->ShowMeCam->setChecked(false);
    }
}

void MainWindow::loadCatalogues() {
    const std::string warningTail = ", this program will not function properly without it!";
    auto warn = [this, &warningTail](const std::string& path, const std::string& what) {
        setUpdatesEnabled(true); // not a blank window behind the message
        m_ctx.dialogs.messageBox("WARNING: " + ShownPath(path) + "\r\n" + what + warningTail,
                                 std::string(AppTitle), MessageIcon::Critical, MessageButtons::Ok);
    };

    const std::string peds = programFile("peds.txt");
    if (FileExists(peds)) {
        debugLog("Loading " + ShownPath(peds) + "...");
        std::string reason;
        if (!LoadCatalogue(peds, m_pedList, &reason))
            warn(peds, "cannot be read (" + reason + ")");
        FixList(m_pedList);
        if (m_work.model)
            m_work.model->setEntries(m_pedList);
    } else {
        warn(peds, "is not found");
    }

    const std::string weapons = programFile("weapons.txt");
    if (FileExists(weapons)) {
        debugLog("Loading " + ShownPath(weapons) + "...");
        std::string reason;
        bool read = true;
        for (auto& list : m_weaponLists)
            read = LoadCatalogue(weapons, list, &reason) && read;
        if (!read) // one warning for the three lists
            warn(weapons, "cannot be read (" + reason + ")");
        for (auto& list : m_weaponLists)
            FixList(list);
        if (m_work.weapons)
            m_work.weapons->setEntries(m_weaponLists[0]);
    } else {
        warn(weapons, "is not found");
    }
}

} // namespace brindle
