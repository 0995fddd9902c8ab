// The menu items of a desktop editor beside the original menus: added to the menus
// buildMenus made, found by their captions, so the two stay apart.

#include "app/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace brindle {

QMenu* MainWindow::barMenu(const QString& caption) const {
    for (QAction* top : menuBar()->actions())
        if (top->text() == caption && top->menu())
            return top->menu();
    return nullptr;
}

void MainWindow::buildEditorMenus() {
    QMenu* file = barMenu("&File");
    QAction* debugOutput = &action("mnuDebug");
    auto* gameFolder = new QAction("&Game Folder...", file);
    gameFolder->setObjectName("mnuGameFolder");
    gameFolder->setToolTip("The folder that holds gta-vc.exe, or none: edit without the game");
    connect(gameFolder, &QAction::triggered, this, &MainWindow::chooseGameFolder);
    file->insertAction(debugOutput, gameFolder);

    // Tooltips of disabled game items say why they are off.
    barMenu("&Debug")->setToolTipsVisible(true);
}

} // namespace brindle
