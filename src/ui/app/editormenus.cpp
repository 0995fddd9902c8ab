// The menu items of a desktop editor beside the original menus: added to the menus
// buildMenus made, found by their captions, so the two stay apart.

#include "ui/app/mainwindow.h"

#include "core/edit/serverdocument.h"
#include "core/edit/structureedits.h"
#include "core/ini/treebuild.h"
#include "ui/app/debuglog.h"
#include "ui/tree/treeview.h"
#include "ui/vehicles/vehiclepanel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace brindle {

// Adds the recent files, game folder, quit, help and structure edit items to menus that already
// exist, and keeps their enabled state in step with the selection. Menus are found by exact
// caption, ampersand included, so a changed caption gives null here, and the builders use the
// result unchecked. An Edit item hands a small function to runStructureEdit, which supplies the
// edits object and node key. updateEditActions then greys out what the selected node cannot take;
// it runs when the Edit menu opens and when the tree's current node changes.
QMenu* MainWindow::barMenu(const QString& caption) const {
    for (QAction* top : menuBar()->actions())
        if (top->text() == caption && top->menu())
            return top->menu();
    return nullptr;
}

namespace {
constexpr const char* kDebugShownKey = "view/debugOutput";
} // namespace

// Shown unless the user has said otherwise: a missing settings object and a missing value both
// count as true.
bool MainWindow::debugOutputShown() const {
    return !m_ctx.settings || m_ctx.settings->value(kDebugShownKey, true).toBool();
}

void MainWindow::setDebugOutputShown(bool shown) {
    if (m_ctx.settings) {
        m_ctx.settings->setValue(kDebugShownKey, shown);
        // Written out now rather than at some later moment, so the choice outlives a program that
        // ends abruptly.
        m_ctx.settings->sync();
    }
    // The log may not be built yet; then only the stored choice changes.
    if (m_work.log)
        m_work.log->setVisible(shown);
}

// Runs after the File, Edit and Debug menus and their named actions are made, since it looks them
// up and uses them at once.
void MainWindow::buildEditorMenus() {
    QMenu* file = barMenu("&File");
    QAction* debugOutput = &action("mnuDebug");
    action("mnuLoad").setShortcut(QKeySequence::Open);
    action("mnuNew").setShortcut(QKeySequence::New);

    auto* recent = new QMenu("Open &Recent", file);
    recent->setObjectName("mnuRecent");
    // A submenu and the action that stands for it in its parent are two objects, so the name is
    // set on both.
    recent->menuAction()->setObjectName("mnuRecent");
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    fillRecentMenu(recent);
    // The place just after Load. If Load is the last item, value() gives null and insertMenu
    // appends instead.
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
    connect(quit, &QAction::triggered, this, &QWidget::close);

    buildEditMenuItems();

    debugOutput->setCheckable(true);
    debugOutput->setChecked(debugOutputShown());

    // F1: the help page, as the orange link opens it.
    auto* help = new QAction("Help", this);
    help->setObjectName("mnuHelp");
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &MainWindow::showHelp);
    // The action sits in no menu; adding it to the window is what makes its shortcut work.
    addAction(help);

    // Tooltips of disabled game items say why they are off.
    barMenu("&Debug")->setToolTipsVisible(true);
}

void MainWindow::buildEditMenuItems() {
    QMenu* edit = barMenu("&Edit");
    edit->addSeparator();
    using Edit = std::function<bool(StructureEdits&, const std::string&)>;
    // Makes one item and ties it to its edit. The function is moved into the connection, which
    // keeps it for as long as the action lives.
    auto item = [this, edit](const QString& text, const char* name, const QKeySequence& keys,
                             Edit run) {
        QAction* action = edit->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this,
                [this, run = std::move(run)] { runStructureEdit(run); });
        return action;
    };
    item("Add &Class", "mnuAddClass", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [](StructureEdits& s, const std::string& key) { return s.newClass(key); });
    item("Add &Vehicle", "mnuAddVehicle", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
         [](StructureEdits& s, const std::string&) { return s.newVehicle(); });
    item("Add &Team", "mnuAddTeam", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
         [](StructureEdits& s, const std::string& key) { return s.newTeam(key); });
    // Insert adds what the selected node holds: a class to a team or beside a class, a team
    // to Teams, a vehicle to Vehicles or beside one.
    QAction* insert = item("&Insert into Selected", "mnuInsert", QKeySequence(Qt::Key_Insert),
                           [](StructureEdits& s, const std::string& key) {
                               if (key == "teams")
                                   return s.newTeam(key);
                               if (key == "cars" || VehicleOfKey(key))
                                   return s.newVehicle();
                               // What is left is a class or a team, because updateEditActions
                               // disables Insert on other nodes. Both take a new class.
                               return s.newClass(key);
                           });
    edit->addSeparator();
    item("D&uplicate", "mnuDuplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
         [](StructureEdits& s, const std::string& key) { return s.duplicate(key); });
    QAction* remove =
        item("&Delete", "mnuDelete", QKeySequence(QKeySequence::Delete),
             [](StructureEdits& s, const std::string& key) { return s.deleteSelected(key); });
    // Insert and Delete are keys of the boxes too: they act on the tree only while it has
    // the keyboard (added to the tree when it is built).
    for (QAction* treeOnly : {insert, remove})
        treeOnly->setShortcutContext(Qt::WidgetShortcut);
    // Opening or closing a document can change what is possible without a new selection, so the
    // state is worked out again as the menu opens.
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);
    updateEditActions();
}

void MainWindow::updateEditActions() {
    const bool open = m_structure && m_ctx.document && m_ctx.document->isOpen();
    // Before the work view is built there is no tree to ask; the empty key stands for no
    // selection.
    const std::string key = workViewBuilt() ? m_work.tree->selectedKey() : std::string();
    const bool cls = ClassifyNodeKey(key).Kind == 1;
    const bool vehicle = VehicleOfKey(key).has_value();
    const bool team = TeamOfKey(key).has_value();
    action("mnuAddClass").setEnabled(open);
    action("mnuAddVehicle").setEnabled(open);
    action("mnuAddTeam").setEnabled(open);
    action("mnuInsert")
        .setEnabled(open && (cls || vehicle || team || key == "teams" || key == "cars"));
    // Narrower than Insert: a team node can receive a class but cannot itself be duplicated.
    action("mnuDuplicate").setEnabled(open && (cls || vehicle));
    action("mnuDelete").setEnabled(open && NamesALine(key));
}

// Call it once the tree and the Edit items both exist. A shortcut with widget context fires only
// for a widget that holds the action, so without addAction here Insert and Delete would do nothing
// from the tree.
void MainWindow::wireEditorTree() {
    TreeView& tree = *m_work.tree;
    for (const char* name : {"mnuInsert", "mnuDelete"})
        tree.addAction(&action(name));
    // Connected to the selection model, not to the tree: selectPosition blocks the tree's own
    // signals, but the model is a separate object and still reports the change.
    connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::updateEditActions);
}

} // namespace brindle
