// The menu items of a desktop editor beside the original menus: added to the menus
// buildMenus made, found by their captions, so the two stay apart.

#include "app/mainwindow.h"

#include "app/debuglog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace brindle {

// The caption must match exactly, "&" included. buildEditorMenus uses the result unchecked, so
// buildMenus must already have made "&File" and "&Debug".
QMenu* MainWindow::barMenu(const QString& caption) const {
    for (QAction* top : menuBar()->actions())
        if (top->text() == caption && top->menu())
            return top->menu();
    return nullptr;
}

namespace {
constexpr const char* kDebugShownKey = "view/debugOutput";
} // namespace

bool MainWindow::debugOutputShown() const {
    // Shown is the default, both without a settings store and when nothing has been kept yet.
    return !m_ctx.settings || m_ctx.settings->value(kDebugShownKey, true).toBool();
}

void MainWindow::setDebugOutputShown(bool shown) {
    if (m_ctx.settings) {
        m_ctx.settings->setValue(kDebugShownKey, shown);
        m_ctx.settings->sync();
    }
    // Reads m_work directly because work() would build the whole view just to hide its log. Before
    // the view exists, only the setting changes.
    if (workViewBuilt())
        m_work.log->setVisible(shown);
}

void MainWindow::buildEditorMenus() {
    QMenu* file = barMenu("&File");
    QAction* debugOutput = &action("mnuDebug");
    action("mnuLoad").setShortcut(QKeySequence::Open);
    action("mnuNew").setShortcut(QKeySequence::New);

    auto* recent = new QMenu("Open &Recent", file);
    recent->setObjectName("mnuRecent");
    recent->menuAction()->setObjectName("mnuRecent");
    // Refilled at each opening, so the list follows files opened since; the call below gives it
    // entries before the first opening.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    fillRecentMenu(recent);
    // If mnuLoad is the last item, value() gives null for the position past the end, and
    // insertMenu then appends.
    QAction* afterLoad = file->actions().value(file->actions().indexOf(&action("mnuLoad")) + 1);
    file->insertMenu(afterLoad, recent);

    auto* gameFolder = new QAction("&Game Folder...", file);
    gameFolder->setObjectName("mnuGameFolder");
    gameFolder->setToolTip("The folder that holds gta-vc.exe, or none: edit without the game");
    connect(gameFolder, &QAction::triggered, this, &MainWindow::chooseGameFolder);
    file->insertAction(debugOutput, gameFolder);

    file->addSeparator();
    QAction* quit = file->addAction("&Quit");
    quit->setObjectName("mnuQuit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quit closes the window instead of ending the application, so closeEvent runs as it does for
    // the window's own close button.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    debugOutput->setCheckable(true);
    debugOutput->setChecked(debugOutputShown());

    // Tooltips of disabled game items say why they are off.
    barMenu("&Debug")->setToolTipsVisible(true);
}

} // namespace brindle
