// What each setting holds and what the server does with it: tooltips on every general
// setting and class field, and the help page the orange "Help" link (and F1) opens.

#include "ui/app/mainwindow.h"

#include "core/platform/datafolder.h"
#include "core/text/textfile.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/weaponpanel.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/widgets/qtext.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace brindle {

namespace {

// Puts explanatory tooltips on the controls of the general, options, class and weapon panels and
// opens the help page. The fixed texts sit in tables that pair an object name with a tip, and
// ApplyTips looks the controls up by that name. Each add function works on a panel that already
// exists, because it searches the panel's children. addFieldTips also makes the orange label a
// link: it installs the window as event filter, and helpLinkEvent turns a left click on it into
// showHelp.
struct Tip {
    const char* name; // the control's object name
    const char* text;
};

// The general panel: captions and boxes alike, so the tip shows wherever the mouse rests.
constexpr Tip GeneralTips[] = {
    {"Label1", "MaxPlayers: how many players may join. The server uses at most 32 (more reads "
               "as 32); 0 or less lets nobody connect; without the line it takes 32."},
    {"maxPlayers", "MaxPlayers: how many players may join. The server uses at most 32 (more "
                   "reads as 32); 0 or less lets nobody connect; without the line it takes 32."},
    {"Label2", "ListenPort: the port players connect to, 1 to 65535. Without the line the server "
               "takes 8192; the same port as the remote console's leaves the console off."},
    {"listenPort", "ListenPort: the port players connect to, 1 to 65535. Without the line the "
                   "server takes 8192; the same port as the remote console's leaves the console "
                   "off."},
    {"Label3", "NeedPassword: whether players must type the password to join. The server reads "
               "only true (any case) as on."},
    {"PWTrue", "NeedPassword = true: players must type the password. With no Password line "
               "the server stays open."},
    {"PWFalse", "NeedPassword = false: anyone may join; the Password line is not read."},
    {"Label4", "Password: what players type to join, read only while NeedPassword is true. "
               "Every \" is dropped; a ; ends the value even inside quotes."},
    {"txtPass", "Password: what players type to join, read only while NeedPassword is true. "
                "Every \" is dropped; a ; ends the value even inside quotes."},
    {"lblAdminPass", "AdminPassword: the administrator's and the remote console's password. "
                     "The server refuses to start without one, or with the sample's invalid."},
    {"txtAdminPass", "AdminPassword: the administrator's and the remote console's password. "
                     "The server refuses to start without one, or with the sample's invalid."},
    {"Label7", "GameName: the server's name for the server list. This server release does not "
               "read it."},
    {"txtServerName", "GameName: the server's name for the server list. This server release "
                      "does not read it."},
    {"txtGameMode", "GameMode: the name of the game mode. This server release does not read "
                    "it."},
    {"txtModeVersion", "GameModeVersion: the game mode's version. This server release does not "
                       "read it."},
    {"Label5", "PlayerPos: x y z where a joining player stands to choose a class. The server "
               "needs it: without the line it stops at start without a message."},
    {"charSelX", "PlayerPos x: where a joining player stands to choose a class."},
    {"charSelY", "PlayerPos y: where a joining player stands to choose a class."},
    {"charSelZ", "PlayerPos z (height): where a joining player stands to choose a class."},
    {"Label11", "CamPos: x y z of the camera while a player chooses a class. The server needs "
                "it: without the line it stops at start without a message."},
    {"camPosX", "CamPos x: the camera's place while a player chooses a class."},
    {"camPosY", "CamPos y: the camera's place while a player chooses a class."},
    {"camPosZ", "CamPos z (height): the camera's place while a player chooses a class."},
    {"Label12", "CamLook: the x y z point the class-choosing camera looks at. The server needs "
                "it: without the line it stops at start without a message."},
    {"camLookX", "CamLook x: the point the class-choosing camera looks at."},
    {"camLookY", "CamLook y: the point the class-choosing camera looks at."},
    {"camLookZ", "CamLook z: the point the class-choosing camera looks at."},
    {"Label14", "Teams: team play (0 or more) or free-for-all (below 0). This server release "
                "does not read it; the classes' team numbers decide."},
    {"optTeams", "Teams = 0 or more: team play. This server release does not read the line."},
    {"optFFA", "Teams below 0: every player for themselves. This server release does not read "
               "the line."},
};

// A tip on a frame also shows over the controls inside it that have no tip of their own, because
// Qt passes an unanswered tooltip event up to the parent.
constexpr Tip OptionsTips[] = {
    {"Frame4", "ReportToMasterServer: whether the server lists itself on the master server. "
               "This server release does not read it."},
    {"Frame6", "ShowOnRadar: whether players see each other on the radar. On only when the "
               "value is true (any case); 1, yes or a missing line mean off."},
    {"Frame7", "FriendlyFire: whether players of one team can hurt each other. On only when "
               "the value is true (any case); a missing line means off."},
    {"Label23", "RconPort: the remote console's port, 1 to 65535; without the line 8190. It must "
                "differ from ListenPort, or the console stays off."},
    {"Text1", "RconPort: the remote console's port, 1 to 65535; without the line 8190. It must "
              "differ from ListenPort, or the console stays off."},
    {"Label24", "RconMaxUsers: how many may use the remote console at once; without the line, "
                "or at 0 or less, 8."},
    {"Text2", "RconMaxUsers: how many may use the remote console at once; without the line, or "
              "at 0 or less, 8."},
};

// Keeping the low 8 bits means the number wraps at 256: 257 is taken as 1 and 300 as 44.
constexpr const char* ModelTip =
    "The class's skin: the second number of its class line. The server keeps its low 8 bits "
    "(256 is 0).";
// Slot n, counted from 0, has its weapon in field 7 + 2n and its rounds in the field after it. In
// the line "0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0" slot 0 is weapon 17 with 150 rounds, slot
// 1 is weapon 25 with 50, and slot 2 is empty.
constexpr const char* WeaponTip =
    "A weapon of the class: its number in the class line (fields 7, 9 and 11). -1 or 0 is an "
    "empty slot; a decimal or a word stops the server's reading of the line there.";
// Shared by the three rounds boxes, so it names the fields of all the slots, as the weapon tip
// does.
constexpr const char* RoundsTip =
    "The rounds the class starts with for this weapon: a whole number (fields 8, 10 and 12); a "
    "decimal stops the server's reading of the line there.";
// In the order of the spawn panel's coordinate boxes: addCoordTips pairs them by index alone, so a
// change of order on either side puts a tip on the wrong box.
constexpr const char* CoordTips[] = {
    "Spawn x: where the class appears (the third number of its class line).",
    "Spawn y: where the class appears (the fourth number of its class line).",
    "Spawn z (height): where the class appears (the fifth number of its class line).",
};

// Walks the range from begin up to, but not including, end. findChild searches the whole depth of
// the panel and gives null for an unknown name, which is skipped without a message: after renaming
// a control, rename it in the table too or its tip is gone.
void ApplyTips(QWidget& panel, const Tip* begin, const Tip* end) {
    for (const Tip* tip = begin; tip != end; ++tip)
        if (auto* widget = panel.findChild<QWidget*>(tip->name))
            widget->setToolTip(QString::fromUtf8(tip->text));
}

} // namespace

// The loop stops at the shorter of the two lists, the boxes there are or the three tips, so
// neither is read past its end.
void MainWindow::addCoordTips() {
    // Before the spawn panel keeps each box's tip to give back after a red state.
    for (std::size_t i = 0; i < m_ctx.showMe.coords().size() && i < 3; ++i)
        m_ctx.showMe.coords()[i]->setToolTip(CoordTips[i]);
}

// The tip goes on the list as a whole, not on its rows; a panel without a list of this name is
// left alone.
void MainWindow::addModelTips(ModelPanel& panel) {
    if (auto* list = panel.findChild<QWidget*>("lstPeds"))
        list->setToolTip(ModelTip);
}

// Takes the panel as an argument, so it can run as soon as that panel exists, whatever else has
// been built.
void MainWindow::addOptionsTips(OptionsPanel& panel) {
    ApplyTips(panel, std::begin(OptionsTips), std::end(OptionsTips));
}

// The boxes are found by numbered names, weapon0 to weapon2 and rounds0 to rounds2. Each is looked
// up on its own, so a missing one does not cost the others their tips.
void MainWindow::addWeaponTips(WeaponPanel& panel) {
    for (int slot = 0; slot < 3; ++slot) {
        if (auto* weapon = panel.findChild<QWidget*>(QString("weapon%1").arg(slot)))
            weapon->setToolTip(WeaponTip);
        if (auto* rounds = panel.findChild<QWidget*>(QString("rounds%1").arg(slot)))
            rounds->setToolTip(RoundsTip);
    }
}

// Needs the general panel built: m_work.general is used without a check.
void MainWindow::addFieldTips() {
    ApplyTips(*m_work.general, std::begin(GeneralTips), std::end(GeneralTips));
    // The orange link opens the help page.
    if (auto* link = m_work.general->findChild<QLabel*>("Label21")) {
        // Kept so that helpLinkEvent can tell this label's events from those of the other objects
        // the window filters.
        m_helpLink = link;
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip("Open the help page of this panel (F1)");
        // A plain QLabel has no clicked signal, so the window watches the label's mouse events
        // instead.
        link->installEventFilter(this);
    }
}

// eventFilter calls this first for every event it sees, so the cheap type test leads. It also
// guards the cast below: only a mouse button event may be read as a QMouseEvent. True means the
// click was used and goes no further.
bool MainWindow::helpLinkEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || !m_helpLink || watched != m_helpLink)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    showHelp();
    return true;
}

// FileExists is handed over as the test for choosing the folder. The result is a path to try, not
// a promise: showHelp checks it again before loading.
std::string MainWindow::helpPagePath() const {
    return JoinPath(DataFolderFor(m_ctx.programFolder, "help/general.html", FileExists),
                    "help/general.html");
}

// The dialog is built at the first call and reused after that, so its size and place last while
// the program runs. The page is looked up at each call, so a help file that appears later is still
// found.
void MainWindow::showHelp() {
    if (!m_help) {
        m_help = new QDialog(this);
        m_help->setObjectName("helpDialog");
        m_help->setWindowTitle("Brindle Help");
        auto* layout = new QVBoxLayout(m_help);
        auto* browser = new QTextBrowser(m_help);
        browser->setObjectName("helpText");
        // Without this the browser would try to load a web link as a page of its own; now the
        // desktop opens it.
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_help);
        // Close carries the reject role, so this is the signal it sends. Hiding keeps the dialog
        // alive for the next call.
        connect(buttons, &QDialogButtonBox::rejected, m_help, &QDialog::hide);
        layout->addWidget(buttons);
        m_help->resize(560, 600);
    }
    // Found by name, because on a later call the block that created it does not run.
    auto* browser = m_help->findChild<QTextBrowser*>("helpText");
    const std::string page = helpPagePath();
    if (FileExists(page))
        browser->setSource(QUrl::fromLocalFile(PathQ(page)));
    else
        browser->setPlainText("The help page " + PathQ(page) +
                              " is not installed. The README holds the same text.");
    // show() does nothing for a dialog that is already open, so it is also raised and given the
    // keyboard in case it lies behind another window.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

} // namespace brindle
