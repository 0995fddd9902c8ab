#include "ui/app/mainwindow.h"

#include "core/edit/classline.h"
#include "core/edit/generalchecks.h"
#include "core/edit/serverdocument.h"
#include "core/edit/structureedits.h"
#include "core/edit/windowgrowth.h"
#include "core/gamelink/gamelink.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/platform/dialogs.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"
#include "ui/app/debuglog.h"
#include "ui/app/windowhosts.h"
#include "ui/app/windowplacer.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/spawnpanel.h"
#include "ui/general/generaledits.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/general/otherlinespanel.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/imagelist.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/vehicles/vehiclepanel.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

namespace brindle {

MainWindow::MainWindow(MainWindowContext context)
    : m_ctx(std::move(context)),
      m_parseHost(std::make_unique<WindowParseHost>(*this, m_ctx.map, m_ctx.dialogs, m_ctx.clock)),
      m_panelHost(std::make_unique<WindowPanelHost>(*this, m_ctx.map, m_ctx.programFolder)) {
    setObjectName("frmMain");
    setWindowTitle("Torvane Brindle - dev test");
    setWindowIcon(QIcon(ImageListPicture(Picture::Globe)));
    // The layout is measured for a small sans face; Arial metrics keep the captions in place.
    QFont font("Arial");
    font.setPointSizeF(8);
    QApplication::setFont(font);
    buildMenuBar();
    buildTreeMenu();
    buildEditorMenus();
    buildWidgets();
    buildStatusBar();
    buildProblems();
    buildDiskBar();
    if (m_ctx.document)
        m_structure = std::make_unique<StructureEdits>(m_ctx.model, *m_ctx.document, m_ctx.dialogs);
    m_expWidth.setInterval(10);
    m_expHeight.setInterval(10);
    m_dockShowMe.setInterval(30);
    connect(&m_expWidth, &QTimer::timeout, this, &MainWindow::expWidthTick);
    connect(&m_expHeight, &QTimer::timeout, this, &MainWindow::expHeightTick);
    connect(&m_dockShowMe, &QTimer::timeout, this, &MainWindow::dockShowMeTick);
    m_dockShowMe.start();
    m_FindGTA.setInterval(100);
    connect(&m_FindGTA, &QTimer::timeout, this, &MainWindow::FindGTATick);
    if (m_ctx.gameLink)
        m_FindGTA.start();

    connect(&m_ctx.map, &MapWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(&m_ctx.map),
                            static_cast<QWidget*>(&m_ctx.showMe)})
        acceptDrops(*window);
    if (m_ctx.document) {
        m_subscription =
            m_ctx.document->addObserver([this](const DocumentChange& c) { documentChanged(c); });
        // Closing the map ends the program: unsaved edits are asked about first.
        // The program's quit closes the main window next: the answer holds for it too.
        m_ctx.map.setCloseGuard([this] {
            if (!mayDropEdits())
                return false;
            m_closeAnswered = true;
            return true;
        });
        m_ctx.map.setDocument(*m_ctx.document);
    }
    m_ctx.map.setModel(m_ctx.model);
    // A new vehicle stands where the user is looking on the map.
    setNewVehiclePlace([this] {
        const MapView& view = m_ctx.map.view();
        const double middle = MapRegion::LargePicture / 2.0;
        // Zoomed out past the map, the middle may be open sea far off: the map's edge then.
        const auto right = static_cast<float>(MapRegion::Left + MapRegion::Size);
        const auto bottom = static_cast<float>(MapRegion::Top - MapRegion::Size);
        return WorldPoint{
            std::clamp(view.worldX(middle), static_cast<float>(MapRegion::Left), right),
            std::clamp(view.worldY(middle), bottom, static_cast<float>(MapRegion::Top))};
    });
    // A marker clicked on the map is the node clicked in the tree.
    // Its ancestors open, so the highlight is on it, not on a closed node above it.
    connect(&m_ctx.map, &MapWindow::markerChosen, this,
            [this](const QString& key) { selectNode(S(key)); });
    updateTitleAndActions();

    // The design size; the cap trims it at once, start-up then makes the window compact.
    setSizeTwips(Geometry::DesignWidth, Geometry::DesignHeight);
}

MainWindow::~MainWindow() {
    // The map outlives this window: its close asks nobody once the window is gone.
    m_ctx.map.setCloseGuard({});
}

void MainWindow::buildMenuBar() {
    auto add = [](QMenu* menu, const QString& text, const char* name) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        return action;
    };
    QMenu* file = menuBar()->addMenu("&File");
    connect(add(file, "&Load INI", "mnuLoad"), &QAction::triggered, this, &MainWindow::loadIni);
    QAction* save = add(file, "&Save", "mnuSave");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::saveFile);
    QAction* saveAs = add(file, "Save &As...", "mnuSaveAs");
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &MainWindow::saveFileAs);
    connect(add(file, "&Create New INI", "mnuNew"), &QAction::triggered, this, &MainWindow::newIni);
    file->addSeparator();
    connect(add(file, "&Debug Output", "mnuDebug"), &QAction::triggered, this,
            &MainWindow::showDebugOutput);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    QAction* undo = add(edit, "&Undo", "mnuUndo");
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, &MainWindow::undo);
    QAction* redo = add(edit, "&Redo", "mnuRedo");
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, this, &MainWindow::redo);

    QMenu* debug = menuBar()->addMenu("&Debug");
    debug->setObjectName("mnuDebugShow");
    add(debug, "Parse all information!", "ParseAll");
    connect(add(debug, "Launch Game (Worldboundaries)", "mnuBounds"), &QAction::triggered, this,
            &MainWindow::launchFromMenu);
    add(debug, "Launch Game (Pointcamera)", "mnuPoint");
    connect(add(debug, "Confine Boundaries Window", "mnuConfine"), &QAction::triggered, this,
            [this] { BringBack(m_ctx.map); });

    QAction* about = menuBar()->addAction("&About");
    about->setObjectName("mnuAbout");
    connect(about, &QAction::triggered, this, [this] {
        m_ctx.dialogs.messageBox(
            "Brindle " BRINDLE_VERSION ", an editor for the server INI of a Torvane server.\r\n\r\n"
            "Brindle reads a server INI and shows it as a tree you can edit: the general "
            "settings, the world boundaries on a map, and each class's model, spawn point and "
            "weapons. File, Save writes it back: only what you edit changes, every other byte "
            "stays as it was, and the previous file is kept as a .bak beside it.",
            std::string(AppTitle), MessageIcon::None, MessageButtons::Ok);
    });
}

void MainWindow::buildTreeMenu() {
    // The tree's context menu: each entry is one step of the document on the selected node.
    m_mnuNewItem = new QMenu("&New", this);
    m_mnuNewItem->setObjectName("mnuNewItem");
    using Edit = std::function<bool(StructureEdits&, const std::string&)>;
    auto entry = [this](QMenu* menu, const QString& text, const char* name, Edit edit) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, edit = std::move(edit)] { runStructureEdit(edit); });
    };
    QMenu* create = m_mnuNewItem->addMenu("&Create New");
    entry(create, "&Team", "mnuNewTeam",
          [](StructureEdits& s, const std::string& key) { return s.newTeam(key); });
    create->addSeparator();
    entry(create, "&Class", "mnuNewClass",
          [](StructureEdits& s, const std::string& key) { return s.newClass(key); });
    entry(create, "&Vehicle", "mnuNewVehicle",
          [](StructureEdits& s, const std::string&) { return s.newVehicle(); });
    QMenu* remove = m_mnuNewItem->addMenu("&Delete");
    entry(remove, "Selected Item", "mnuDeleteSelected",
          [](StructureEdits& s, const std::string& key) { return s.deleteSelected(key); });
    // Opened on a group node ("Teams", "Vehicles") there is no item of its own to delete.
    connect(m_mnuNewItem, &QMenu::aboutToShow, this, [this] {
        action("mnuDeleteSelected").setEnabled(NamesALine(work().tree->selectedKey()));
    });
    remove->addSeparator();
    entry(remove, "A team", "mnuDeleteTeam",
          [](StructureEdits& s, const std::string& key) { return s.deleteTeam(key); });
    entry(remove, "A class", "mnuDeleteClass",
          [](StructureEdits& s, const std::string& key) { return s.deleteClass(key); });
    entry(remove, "A vehicle", "mnuDeleteVehicle",
          [this](StructureEdits& s, const std::string& key) {
              return s.deleteVehicle(key, vehiclePanel().vehicle());
          });
}

void MainWindow::setNewVehiclePlace(std::function<WorldPoint()> place) {
    if (m_structure)
        m_structure->setNewVehiclePlace(std::move(place));
}

void MainWindow::runStructureEdit(
    const std::function<bool(StructureEdits&, const std::string&)>& edit) {
    if (!m_structure || !m_ctx.document->isOpen())
        return;
    edit(*m_structure, work().tree->selectedKey());
}

QAction& MainWindow::action(const char* name) const {
    auto* found = findChild<QAction*>(name);
    Q_ASSERT(found);
    return *found;
}

bool MainWindow::helpShown() const {
    return !m_lblHelp->isHidden();
}

std::string ShownPath(const std::string& path) {
    return S(PathQ(path));
}

void MainWindow::loadIni() {
    if (!mayDropEdits())
        return;
    std::string path = m_ctx.dialogs.openFile("Please select your server INI.",
                                              "Torvane Server INI(*.ini)", "*.ini", lastFolder());
    if (!path.empty())
        ParseINI(path);
}

void MainWindow::ParseINI(const std::string& fileName) {
    std::string bytes, reason;
    FileStamp stamp;
    if (!ReadFileForEdit(fileName, bytes, stamp, reason)) {
        // What was loaded stays; the message names the file as the file system does.
        setUpdatesEnabled(true); // not a blank window behind the message at start-up
        m_ctx.dialogs.messageBox("Cannot read " + ShownPath(fileName) + ":\r\n" + reason + ".",
                                 std::string(AppTitle), MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    // The panels' edits first, so they see the file opened; then the document, so that what
    // the read fills in is shown, not edited.
    work();
    m_untitled = false;
    rememberFile(fileName);
    if (m_ctx.document)
        m_ctx.document->open(fileName, bytes, stamp);
    // The file's WorldBounds line, when it has one, places the box during the read.
    m_ctx.map.noBoundsLine();
    ParseINIText(fileName, bytes, m_ctx.model, m_ctx.tree, *m_parseHost);
    if (m_work.log)
        m_work.log->flush();
    m_ctx.map.refreshMarkers();
}

bool MainWindow::saveWith(int status, const std::string& error) {
    switch (static_cast<SaveStatus>(status)) {
    case SaveStatus::Saved:
        // A warning from a save that stands: the backup that could not be updated.
        debugLog("Saved " + ShownPath(m_ctx.document->path()) + "." +
                 (error.empty() ? "" : " " + error + "."));
        return true;
    case SaveStatus::ChangedOnDisk: {
        const MessageAnswer answer = m_ctx.dialogs.messageBox(
            ShownPath(m_ctx.document->path()) +
                " was changed on disk since it was read. Overwrite it with your edits? (What is "
                "there now is kept as its .bak.)",
            std::string(AppTitle), MessageIcon::Exclamation, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return false;
        std::string again;
        return saveWith(static_cast<int>(m_ctx.document->save(again, true)), again);
    }
    case SaveStatus::ReadOnly: {
        const MessageAnswer answer = m_ctx.dialogs.messageBox(
            ShownPath(m_ctx.document->path()) +
                " is read-only: it was not saved. Save your edits as another file?",
            std::string(AppTitle), MessageIcon::Exclamation, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return false;
        // The values were already let through: only the new name is asked.
        const std::string path = m_ctx.dialogs.saveFile(
            "Save the server INI as", "Torvane Server INI(*.ini)", "*.ini", m_ctx.document->path());
        std::string again;
        return !path.empty() &&
               saveWith(static_cast<int>(m_ctx.document->saveAs(path, again)), again);
    }
    case SaveStatus::Failed:
        break;
    }
    m_ctx.dialogs.messageBox(error + ". The file is unchanged; your edits are still here.",
                             std::string(AppTitle), MessageIcon::Critical, MessageButtons::Ok);
    return false;
}

bool MainWindow::mayWriteFailedValues() {
    // A file the server will not start with is the graver question; its answer stands for both.
    if (const std::optional<bool> answer = mayWriteServerErrors())
        return *answer;
    const std::vector<std::string> failed = FailedGeneralChecks(m_ctx.document->ini());
    if (failed.empty())
        return true;
    std::string text = "These values fail their checks:\r\n";
    for (const std::string& line : failed)
        text += "\r\n" + line;
    text += "\r\n\r\nSave anyway?";
    return m_ctx.dialogs.messageBox(text, std::string(AppTitle), MessageIcon::Exclamation,
                                    MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool MainWindow::saveFile() {
    if (m_untitled)
        return saveFileAs(); // a new file has no place yet
    if (!m_ctx.document || !m_ctx.document->isOpen() || !mayWriteFailedValues())
        return false;
    std::string error;
    return saveWith(static_cast<int>(m_ctx.document->save(error)), error);
}

bool MainWindow::saveFileAs() {
    if (!m_ctx.document || !m_ctx.document->isOpen() || !mayWriteFailedValues())
        return false;
    const std::string suggested =
        m_untitled ? (lastFolder().empty() ? std::string(UntitledName)
                                           : JoinPath(lastFolder(), UntitledName))
                   : m_ctx.document->path();
    const std::string chosen = m_ctx.dialogs.saveFile(
        "Save the server INI as", "Torvane Server INI(*.ini)", "*.ini", suggested);
    if (chosen.empty())
        return false;
    // A name typed without an extension is an INI; the dialog asked only about the name typed.
    const std::string path = withIniExtension(chosen);
    if (path != chosen && FileExists(path) &&
        m_ctx.dialogs.messageBox(ShownPath(path) + " already exists. Replace it?",
                                 std::string(AppTitle), MessageIcon::Exclamation,
                                 MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    std::string error;
    if (!saveWith(static_cast<int>(m_ctx.document->saveAs(path, error)), error))
        return false;
    m_untitled = false;
    rememberFile(path);
    updateTitleAndActions();
    // The tree's root names the file.
    if (const int root = m_ctx.tree.positionOf("main"); root > 0)
        m_ctx.tree.setText(root, FileNameFromPath(path));
    return true;
}

bool MainWindow::mayDropEdits() {
    if (m_closeAnswered || !m_ctx.document || !m_ctx.document->isModified())
        return true;
    const MessageAnswer answer = m_ctx.dialogs.messageBox(
        "Save your changes to " + ShownPath(documentName()) + "?", std::string(AppTitle),
        MessageIcon::Exclamation, MessageButtons::SaveDiscardCancel);
    if (answer == MessageAnswer::Save)
        return saveFile();
    return answer == MessageAnswer::Discard;
}

void MainWindow::undo() {
    if (m_ctx.document)
        m_ctx.document->undo();
}

void MainWindow::redo() {
    if (m_ctx.document)
        m_ctx.document->redo();
}

void MainWindow::documentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::Kind::Vehicle) {
        // The node names the model.
        const std::optional<std::string> line =
            m_ctx.document->ini().vehicleLine(change.vehicleIndex);
        if (line) {
            const std::string first = line->substr(0, line->find(' '));
            const int position = m_ctx.tree.positionOf(
                "vehicle" + FormatZeroHash(static_cast<std::int64_t>(change.vehicleIndex + 1)));
            if (position > 0)
                m_ctx.tree.setText(position, VehicleModelName(RoundToInt32Or0(Val(first))));
        }
    } else if (change.kind == DocumentChange::Kind::Lines) {
        rebuildFromDocument(change);
    } else if (change.kind == DocumentChange::Kind::Entries) {
        rebuildAfterEntries();
    }
    if (change.kind == DocumentChange::Kind::Whole || change.kind == DocumentChange::Kind::Saved)
        watchDocumentFile(); // another file, or this one as now written
    // Only a new file or lines that came or went can change how lines end: a value cannot hold
    // a line end, and the status bar would otherwise read the whole file at every keystroke.
    if (change.kind == DocumentChange::Kind::Whole || change.kind == DocumentChange::Kind::Lines ||
        change.kind == DocumentChange::Kind::Entries)
        m_lineEndsStale = true;
    updateTitleAndActions();
}

void MainWindow::rebuildAfterEntries() {
    const std::string shown = workViewBuilt() ? work().tree->selectedKey() : std::string();
    readTreeQuietly();
    debugLog("Edited the lines no panel shows; the tree is built anew.");
    if (shown == "otherlines" && m_work.otherLines && m_work.otherLines->isVisible()) {
        // Shown again rather than hidden and shown, which would take the keyboard's focus
        // out of the table or the boxes the user is typing in.
        work().tree->selectPosition(m_ctx.tree.positionOf(shown));
        return; // the table reads the file itself when it is told of the change
    }
    selectNode(m_ctx.tree.positionOf(shown) > 0 ? shown : std::string("otherlines"));
}

void MainWindow::readTreeQuietly() {
    // Read anew as a read builds it, without the read's log, fills and animation; the nodes the
    // user had open open again, and a new file keeps its name.
    RecordingHost quiet;
    const std::vector<std::string> open = work().tree->expandedKeys();
    ParseINIText(m_untitled ? std::string(UntitledName) : m_ctx.document->path(),
                 m_ctx.document->ini().bytes(), m_ctx.model, m_ctx.tree, quiet);
    work().tree->expandKeys(open);
}

void MainWindow::rebuildFromDocument(const DocumentChange& change) {
    readTreeQuietly();
    debugLog(std::string(change.removed ? "Removed" : "Added") + " a " + change.key +
             " line; the tree is built anew.");
    selectNode(KeyAfterLines(m_ctx.model, m_ctx.tree, m_ctx.document->ini(), change));
}

void MainWindow::selectNode(const std::string& key) {
    TreeView& tv = *work().tree;
    const QModelIndex index = tv.indexForKey(key);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tv.expand(parent);
    tv.selectPosition(m_ctx.tree.positionOf(key));
    tv.scrollTo(index);
    work().toolbar->show();
    ShowNodePanel(key);
}

void MainWindow::updateTitleAndActions() {
    const bool open = m_ctx.document && m_ctx.document->isOpen();
    // The caption stays the program's; the file and Qt's modified mark come before it.
    setWindowTitle(open ? PathQ(documentName()) + "[*] - Torvane Brindle - dev test"
                        : QString("Torvane Brindle - dev test"));
    setWindowModified(open && m_ctx.document->isModified());
    updateStatusBar();
    updateEditActions();
    action("mnuSave").setEnabled(open);
    action("mnuSaveAs").setEnabled(open);
    QAction& undo = action("mnuUndo");
    QAction& redo = action("mnuRedo");
    undo.setEnabled(open && m_ctx.document->canUndo());
    redo.setEnabled(open && m_ctx.document->canRedo());
    undo.setText(undo.isEnabled() ? "&Undo " + Q(m_ctx.document->undoName()) : "&Undo");
    redo.setText(redo.isEnabled() ? "&Redo " + Q(m_ctx.document->redoName()) : "&Redo");
}

void MainWindow::showDebugOutput() {
    // A log in view goes; one out of view (hidden, or below a compact window) comes.
    QAction& item = action("mnuDebug");
    const bool inView =
        m_work.log && !m_work.log->isHidden() &&
        rect().contains(QRect(m_work.log->mapTo(this, QPoint(0, 0)), m_work.log->size()));
    setDebugOutputShown(!inView);
    item.setChecked(!inView);
    if (inView)
        return;
    // The log sits below the tree and is wider than the compact window: grow to show it.
    setSizeTwips(std::max(m_widthTw, Geometry::CappedWidth),
                 std::max(m_heightTw, Geometry::CappedHeight));
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The whole window shows the log already: only back from the task bar.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    } else {
        showNormal();
    }
    raise();
    activateWindow();
    DebugLog& log = debugLogBox();
    log.flush();
    log.setFocus();
    log.moveCursor(QTextCursor::End);
    log.ensureCursorVisible();
}

void MainWindow::setSizeTwips(int width, int height) {
    m_widthTw = CapWidth(width);
    m_heightTw = CapHeight(height);
    applySize();
}

void MainWindow::applySize() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return; // a maximised or minimised window refuses sizes; ignored
    m_applyingSize = true;
    resize(Px(m_widthTw), Px(m_heightTw));
    m_applyingSize = false;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_applyingSize ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    // While the window grows, the window system's word on a size is the late echo of one asked
    // for before (the design size it was mapped at, the compact one): taken for the user's, it
    // would stop the growth or shrink the window back to compact.
    if (event->spontaneous() && (m_expWidth.isActive() || m_expHeight.isActive()))
        return;
    // A size the user dragged to: keep it in twips, then cap it.
    const QSize size = event->size();
    if (Px(m_widthTw) != size.width())
        m_widthTw = Twips(size.width());
    if (Px(m_heightTw) != size.height())
        m_heightTw = Twips(size.height());
    int cappedW = CapWidth(m_widthTw);
    int cappedH = CapHeight(m_heightTw);
    if (cappedW != m_widthTw || cappedH != m_heightTw)
        setSizeTwips(cappedW, cappedH);
}

bool MainWindow::FormExpandWidth() {
    setSizeTwips(m_widthTw + Geometry::GrowthStep, m_heightTw);
    KeepOnItsScreen(*this, QSize(Px(m_widthTw), Px(m_heightTw)));
    return WidthGoesOn(m_widthTw);
}

bool MainWindow::FormExpandHeight() {
    setSizeTwips(m_widthTw, m_heightTw + Geometry::GrowthStep);
    KeepOnItsScreen(*this, QSize(Px(m_widthTw), Px(m_heightTw)));
    return HeightGoesOn(m_heightTw);
}

void MainWindow::expWidthTick() {
    if (!FormExpandWidth())
        m_expWidth.stop();
}

void MainWindow::expHeightTick() {
    if (!FormExpandHeight())
        m_expHeight.stop();
}

void MainWindow::dockShowMeTick() {
    m_dockTicked = true;
    m_ctx.showMe.setUpdatesEnabled(true);
    DockForm1(
        m_ctx.showMe, *this, m_work.spawn && m_work.spawn->isVisible(),
        [this](const QRect& frame, const QSize& form) { return DockedPlace(*this, frame, form); });
}

void MainWindow::FindGTATick() {
    if (m_ctx.gameLink)
        m_ctx.gameLink->FindGTATick();
}

void MainWindow::launchFromMenu() {
    std::string parameters =
        m_ctx.dialogs.inputBox("Insert parameters.", "LAUNCHGAME()", DefaultLaunchParameters);
    if (m_ctx.gameLink)
        m_ctx.gameLink->LaunchGame(parameters);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayDropEdits()) {
        event->ignore();
        return;
    }
    m_closeAnswered = true; // the map's close below asks nothing again
    // Closing the map window ends the program; it goes first, as the map owns the hook.
    m_ctx.map.close();
    event->accept();
}

} // namespace brindle
