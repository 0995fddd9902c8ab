#pragma once

// The main window: start-up, menus, the tree with its panels, the debug log, and the growth
// from the compact start-up strip to the working size.

#include "core/edit/nodedispatch.h"
#include "core/edit/safesave.h"
#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/parsehost.h"
#include "core/ini/servermodel.h"
#include "core/platform/clock.h"
#include "core/platform/paths.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QSettings;
class QMimeData;
class QDialog;
class QFrame;
class QPushButton;
class QFileSystemWatcher;
class QDockWidget;

namespace brindle {

class Dialogs;
class DebugLog;
class TreeView;
class ToolBar;
class GeneralPanel;
class GeneralEdits;
class OptionsPanel;
class MapWindow;
class ShowMeWindow;
class ModelPanel;
class GameLink;
class WeaponPanel;
class SpawnPanel;
class StructureEdits;
class VehiclePanel;
class SummaryPanel;
class BoundsPanel;
class WorkLayout;
class OtherLinesPanel;
class ProblemsCheck;
class ProblemsList;
struct CheckFinding;
struct WorldPoint;
class ClassEdits;
class WindowParseHost;
class WindowPanelHost;

// What the main window is given from outside: the seams and the two other windows.
struct MainWindowContext {
    ServerModel& model;
    ConfigTree& tree;
    Dialogs& dialogs;
    Clock& clock;
    std::string programFolder;
    MapWindow& map;
    ShowMeWindow& showMe;
    // From --game-dir: taken as the prompt's answer, the prompt is not shown.
    std::optional<std::string> gameDir;
    // The running game, when the program has a way to reach one.
    GameLink* gameLink = nullptr;
    // The file being edited; without one the window only reads.
    ServerDocument* document = nullptr;
    // Keeps the game folder last accepted at the prompt; without one the prompt offers the
    // usual folder every time.
    QSettings* settings = nullptr;
    // From --no-game: this run goes without the game, nothing is asked or kept.
    bool noGame = false;
};

std::string DefaultGamePath();

// The name a new file goes by until it is saved.
inline constexpr const char* UntitledName = "Untitled.ini";
// A new server INI: every key the server needs, with values it starts with.
std::string NewIniText(const std::string& adminPassword);
// How a file's lines end: "CRLF", "LF", "CR", "mixed", or "none" without a line end.
std::string LineEndsOf(std::string_view bytes);

// Messages and the log are 8-bit text; a path in them is shown decoded as the file system
// names it (characters beyond Latin-1 become "?").
std::string ShownPath(const std::string& path);

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowContext context);
    ~MainWindow() override;

    // The window's load: asks for the game folder, loads the catalogues, shows the map.
    // With a file (from the command line) the file is read before the window is first drawn.
    void startUp(std::optional<std::string> file = std::nullopt);

    // File, Load INI; and the same read for a path given on the command line.
    void loadIni();
    // File, Create New INI: the template, unsaved until Save As.
    void newIni();
    // A recent or dropped file: asks about unsaved edits first, then reads it.
    void openFile(const std::string& path);
    // The last files read or saved, newest first, at most eight.
    std::vector<std::string> recentFiles() const;
    // Where the open and save dialogs start: the folder of the last file read or saved.
    std::string lastFolder() const;
    // The file's name as the title shows it; a new file's until it is saved.
    std::string documentName() const;
    bool untitled() const { return m_untitled; }
    // The help page shipped beside the data, in a window of its own (the orange link, F1).
    void showHelp();
    QDialog* helpWindow() const { return m_help; }
    // The file changed on disk: the bar offering Reload or Keep mine. Checked when the watch
    // tells of a change and when the window is activated.
    void checkFileOnDisk();
    bool diskBarShown() const;
    // The status bar's count of the server's problems with the file; none hides it.
    void setProblemCount(std::optional<int> count);
    // What the server would make of the file, a finding a row, in a dock at the bottom shown
    // when asked (File, Problems); its counts are the status bar's.
    ProblemsList& problemsList() const;
    QDockWidget& problemsDock() const;
    // Where a finding points: a general key's panel with its box focused, the node of a class
    // or vehicle, the map for the world bounds.
    void goToFinding(const CheckFinding& finding);
    void ParseINI(const std::string& fileName);

    // File, Save and Save As; false when nothing was written (cancelled or failed: the
    // message is shown, the edits stay).
    bool saveFile();
    bool saveFileAs();
    // Before unsaved edits would be lost: asks Save / Discard / Cancel. True when the caller
    // may go on (saved, discarded, or nothing to lose).
    bool mayDropEdits();
    void undo();
    void redo();

    // One tick of each timer, public so tests drive them.
    void expWidthTick();
    void expHeightTick();
    void dockShowMeTick();
    void FindGTATick();
    void launchFromMenu();
    bool FormExpandWidth();
    bool FormExpandHeight();

    void ExpandForm();
    void ShowPanel(int index);
    void ShowNodePanel(const std::string& key);
    // File, Debug Output: brings the log into view, or hides it when it is in view; kept for
    // the next start (shown at first).
    void showDebugOutput();
    bool debugOutputShown() const;

    int widthTwips() const { return m_widthTw; }
    int heightTwips() const { return m_heightTw; }
    void setSizeTwips(int width, int height);

    const std::string& GamePath() const { return m_gamePath; }
    // No game folder was chosen: what needs the game is off, its tooltip says why.
    bool withoutGame() const { return m_withoutGame; }
    QString withoutGameReason() const;
    // File, Game Folder...: the start-up prompt again; Cancel changes nothing.
    void chooseGameFolder();
    const std::vector<std::string>& pedList() const { return m_pedList; }
    const std::array<std::vector<std::string>, 3>& weaponLists() const { return m_weaponLists; }
    // The working view (tree, tool bar, panels, log) is built at its first use: the first
    // screen shows none of it.
    DebugLog& debugLogBox() const { return madeAtFirstUse(m_work.log, &MainWindow::buildLog); }
    TreeView& treeView() const { return *work().tree; }
    ToolBar& toolBar() const { return *work().toolbar; }
    GeneralPanel& generalPanel() const { return *work().general; }
    // The other panels are made at their first use: most starts show only General Config.
    OptionsPanel& optionsPanel() const {
        return madeAtFirstUse(m_work.options, &MainWindow::buildOptionsPanel);
    }
    ModelPanel& modelPanel() const {
        return madeAtFirstUse(m_work.model, &MainWindow::buildModelPanel);
    }
    SpawnPanel& spawnPanel() const {
        return madeAtFirstUse(m_work.spawn, &MainWindow::buildSpawnPanel);
    }
    WeaponPanel& weaponPanel() const {
        return madeAtFirstUse(m_work.weapons, &MainWindow::buildWeaponPanel);
    }
    VehiclePanel& vehiclePanel() const {
        return madeAtFirstUse(m_work.vehicles, &MainWindow::buildVehiclePanel);
    }
    // The class panels' edits and the class they edit.
    ClassEdits& classEdits() const { return *work().classEdits; }
    OtherLinesPanel& otherLinesPanel() const {
        return madeAtFirstUse(m_work.otherLines, &MainWindow::buildOtherLinesPanel);
    }
    BoundsPanel& boundsPanel() const {
        return madeAtFirstUse(m_work.bounds, &MainWindow::buildBoundsPanel);
    }
    // General, options, model, spawn, weapons.
    QWidget& panel(int index) const;
    // A read's fill of a box (its text) or an option (no text) of the general panels.
    void fillControl(PanelControl control, const std::optional<std::string>& text);
    bool workViewBuilt() const { return m_work.tree != nullptr; }
    // Where the parts stand: their design places, or the whole window when maximised.
    WorkLayout& workLayout() const { return *work().layout; }
    // Where "Create New, Vehicle" puts the vehicle: the centre of what the map shows.
    void setNewVehiclePlace(std::function<WorldPoint()> place);
    QMenu& contextMenu() const { return *m_mnuNewItem; }
    QAction& action(const char* name) const;
    const QTimer& expWidthTimer() const { return m_expWidth; }
    const QTimer& expHeightTimer() const { return m_expHeight; }
    const QTimer& findGTATimer() const { return m_FindGTA; }
    // Stopped by a test that ticks it itself.
    QTimer& dockShowMeTimer() { return m_dockShowMe; }
    bool helpShown() const;
    // The summary of the Teams, a team or a class node; null before one was shown.
    SummaryPanel* summaryPanel() const { return m_summary; }

    // Log lines before the log is built are kept and shown when it is.
    void debugLog(const std::string& message);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped on any of the three windows.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void documentChanged(const DocumentChange& change);
    // The tree and the model read anew from the document after lines came or went, as a read
    // builds them, without the read's log, panels and animation.
    void rebuildFromDocument(const DocumentChange& change);
    void readTreeQuietly();
    // The same after the Other lines table edited any line: the node shown stays shown.
    void rebuildAfterEntries();
    void showOtherLinesHeading();
    void selectNode(const std::string& key);
    // The pop-up menu's entries run on the selected node.
    void runStructureEdit(const std::function<bool(StructureEdits&, const std::string&)>& edit);
    void updateTitleAndActions();
    bool saveWith(int status, const std::string& error);
    // Values that fail their checks are listed; true when there are none or the user still
    // wants them saved.
    bool mayWriteFailedValues();
    void buildMenuBar();
    // The pop-up menu of the tree, not on the bar.
    void buildTreeMenu();
    // The editor's own items (File, Edit), kept out of buildMenus.
    void buildEditorMenus();
    QMenu* barMenu(const QString& caption) const;
    void fillRecentMenu(QMenu* menu);
    void setDebugOutputShown(bool shown);
    void buildStatusBar();
    void buildProblems();
    void buildProblemsDock();
    // Empty when the server would start; else whether the user saves all the same.
    std::optional<bool> mayWriteServerErrors();
    void buildDiskBar();
    void placeDiskBar();
    void watchDocumentFile();
    void reloadFromDisk();
    void buildEditMenuItems();
    void addCoordTips();
    void addFieldTips();
    void addModelTips(ModelPanel& panel);
    void addOptionsTips(OptionsPanel& panel);
    void addWeaponTips(WeaponPanel& panel);
    // True when the event was a click on the help link, which opened the help.
    bool helpLinkEvent(QObject* watched, QEvent* event);
    std::string helpPagePath() const;
    // The Teams, a team and a class node: their classes in a table under their own heading.
    void showSummary(const std::string& key);
    void updateEditActions();
    // The Edit items that act on the tree: added to it, and following its selection.
    void wireEditorTree();
    void updateStatusBar();
    void rememberFile(const std::string& path);
    std::string withIniExtension(const std::string& path) const;
    std::string newAdminPassword() const;
    void acceptDrops(QWidget& window);
    std::optional<std::string> droppedFile(const QMimeData* data) const;
    void buildWidgets();
    void loadCatalogues();
    // Asks until a folder that holds the game is given or the game is declined (true), or the
    // prompt is cancelled (false).
    bool askForGameFolder(std::string suggested);
    void setGameFolder(const std::string& folder);
    void showGameAvailability();
    void applySize();
    // A catalogue beside the program, else in the installed data folder.
    std::string programFile(const char* name) const;

    MainWindowContext m_ctx;
    std::string m_gamePath;
    bool m_withoutGame = false;
    bool m_untitled = false;      // a new file not saved yet
    bool m_closeAnswered = false; // the user already answered the question of this close
    int m_widthTw = 0;
    int m_heightTw = 0;
    bool m_applyingSize = false;

    std::vector<std::string> m_pedList;
    std::array<std::vector<std::string>, 3> m_weaponLists;

    SummaryPanel* m_summary = nullptr;
    QDialog* m_help = nullptr;
    QObject* m_helpLink = nullptr; // the orange "Help" label
    QFrame* m_diskBar = nullptr;
    QLabel* m_diskText = nullptr;
    QPushButton* m_diskReload = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    FileStamp m_seenDiskStamp;
    std::optional<FileStamp> m_keptDiskStamp; // the change "Keep mine" answered
    QLabel* m_savedState = nullptr;
    QLabel* m_lineEnds = nullptr;
    bool m_lineEndsStale = true; // read again at the status bar's next update
    QLabel* m_problemCount = nullptr;
    ProblemsCheck* m_problemsCheck = nullptr;
    ProblemsList* m_problems = nullptr; // with its dock, made when first asked for
    QDockWidget* m_problemsDock = nullptr;
    QLabel* m_picHelp = nullptr;
    QLabel* m_lblHelp = nullptr;
    QLabel* m_lblHelp2 = nullptr;
    struct WorkView {
        TreeView* tree = nullptr;
        ToolBar* toolbar = nullptr;
        GeneralPanel* general = nullptr;
        OptionsPanel* options = nullptr;
        ModelPanel* model = nullptr;
        SpawnPanel* spawn = nullptr;
        WeaponPanel* weapons = nullptr;
        VehiclePanel* vehicles = nullptr;
        ClassEdits* classEdits = nullptr;
        DebugLog* log = nullptr;
        WorkLayout* layout = nullptr;
        BoundsPanel* bounds = nullptr;
        OtherLinesPanel* otherLines = nullptr;
        QWidget* stage = nullptr; // what the panels' area scrolls
        QWidget* panelArea = nullptr;
    };
    const WorkView& work() const;
    void buildWorkView();
    // What start-up sets on the working view, for a view built before or after it.
    void lookAsStartedUp();
    // General, options, model, spawn or weapons when made; null before.
    QWidget* madePanel(int index) const;
    // The panel in `slot`, made by `build` at the first use.
    template <typename Panel>
    Panel& madeAtFirstUse(Panel* const& slot, void (MainWindow::*build)()) const {
        work();
        if (!slot)
            (const_cast<MainWindow*>(this)->*build)();
        return *slot;
    }
    enum class Look { Panel, Desktop };
    // A panel made after the view: placed, laid out and styled as the first ones were.
    void adoptPanel(QWidget& panel, const QRect& place, Look look = Look::Panel);
    void buildOptionsPanel();
    void buildModelPanel();
    void buildSpawnPanel();
    void buildWeaponPanel();
    void buildVehiclePanel();
    void buildOtherLinesPanel();
    void buildBoundsPanel();
    void buildLog();
    WorkView m_work;
    GeneralEdits* m_generalEdits = nullptr;
    // What the reads filled in the options panel while it was not made: a box's text, or
    // the option chosen (no text). Given to it when it is made.
    struct HeldFill {
        PanelControl control;
        std::optional<std::string> text;
    };
    std::vector<HeldFill> m_optionsFills;
    bool m_startedUp = false;
    // From a start-up with a file until its first paint: the recent files' write and the
    // server's check wait, so that the paint shows the file as soon as it can.
    bool m_holdUntilShown = false;
    std::vector<std::string> m_heldRecent;
    bool m_dockTicked = false;
    // After start-up's first paint: ShowMeWindow's first showing and what was held.
    void afterStartUpPaint();
    // The main window's working size: what the map is placed beside.
    static QSize WorkingSize();
    // Log lines written before the log was built: time and message.
    std::vector<std::pair<std::string, std::string>> m_earlyLog;
    std::unique_ptr<StructureEdits> m_structure;
    QMenu* m_mnuNewItem = nullptr;

    QTimer m_expWidth;
    QTimer m_expHeight;
    QTimer m_dockShowMe;
    QTimer m_FindGTA;
    // What the core asks of this window when it reads a file or shows a node.
    std::unique_ptr<WindowParseHost> m_parseHost;
    std::unique_ptr<WindowPanelHost> m_panelHost;
    // Last, so it goes first: no change reaches a half-destroyed window.
    DocumentSubscription m_subscription;
};

} // namespace brindle
