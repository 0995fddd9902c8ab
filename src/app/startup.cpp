// Start-up: the game folder, the catalogues, the compact window and the map beside it.

#include "app/mainwindow.h"

#include "app/debuglog.h"
#include "app/gamefolder.h"
#include "app/windowplacer.h"
#include "catalogue/catalogue.h"
#include "catalogue/modelpanel.h"
#include "catalogue/weaponpanel.h"
#include "config/recordinghost.h"
#include "config/serverdocument.h"
#include "config/textfile.h"
#include "config/treebuild.h"
#include "gamelink/gamelink.h"
#include "map/form1.h"
#include "map/mapwindow.h"
#include "platform/datafolder.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "tree/optionspanel.h"
#include "tree/windowgrowth.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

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

void MainWindow::startUp() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Form1 shows only until the docking timer's first tick hides it, and the main window
    // shows at its design size until start-up has made it compact: neither is drawn then.
    // Form1 draws from that tick on, the main window at the end of start-up, or before a
    // catalogue warning.
    m_ctx.form1.setUpdatesEnabled(false);
    m_ctx.form1.show();

    std::string answer;
    if (m_ctx.gameDir) {
        answer = *m_ctx.gameDir;
    } else {
        QGuiApplication::restoreOverrideCursor(); // nobody types under an hourglass
        answer = m_ctx.dialogs.inputPath("Insert your GTA Path. Do NOT include the \\ at the end. ",
                                         "Quillmark",
                                         RememberedGameFolder(m_ctx.settings, DefaultGamePath()));
        RememberGameFolder(m_ctx.settings, answer);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!FileExists(answer + PathSeparator + "gta-vc.exe"))
        m_ctx.dialogs.messageBox("Could not detect GTA-VC.EXE in that path. Try again.",
                                 "Quillmark", MessageIcon::Critical, MessageButtons::Ok);
    m_gamePath = answer;
    if (m_ctx.gameLink) {
        m_ctx.gameLink->setGamePath(m_gamePath);
        m_ctx.gameLink->RecoverKeptLibrary();
    }

    setUpdatesEnabled(false);
    show();
    QCoreApplication::processEvents();
    setSizeTwips(Geometry::CompactWidth, Geometry::CompactHeight);
    SetupTreeView(m_ctx.tree);
    loadCatalogues();
    m_startedUp = true;
    if (workViewBuilt())
        lookAsStartedUp();
    QGuiApplication::restoreOverrideCursor();
    m_ctx.model.ClassField = InitClassFields();
    m_ctx.model.TeamColours = InitTeamColours();

    if (workViewBuilt())
        m_work.log->flush();
    // Beside the main window at its working size, so growing does not cover it; again from
    // the real frames once the window manager has placed the main window. The main window
    // ends in front and active, as when it was hidden and shown again after the map, but
    // stays mapped: a window manager takes a hidden window down and frames it anew.
    const QSize working(Px(Geometry::CappedWidth), Px(Geometry::CappedHeight));
    // Right of where ShowMe docks, where the screen has room for that.
    const int showMe = m_ctx.form1.width();
    PlaceMapBeside(*this, m_ctx.map, working, showMe);
    m_ctx.map.show();
    PlaceMapBesideWhenShown(*this, m_ctx.map, working, showMe);
    setUpdatesEnabled(true);
    update(); // drawn now, also when a warning turned drawing on already
    raise();
    activateWindow();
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
        QCoreApplication::processEvents();
        FixList(m_pedList);
        if (workViewBuilt())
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
        QCoreApplication::processEvents();
        for (auto& list : m_weaponLists)
            FixList(list);
        if (workViewBuilt())
            m_work.weapons->setEntries(m_weaponLists[0]);
    } else {
        warn(weapons, "is not found");
    }
}

} // namespace brindle
