#pragma once

// The main window: start-up, menus, the tree with its panels, the debug log, and the growth
// from the compact start-up strip to the working size.

#include "config/configtree.h"
#include "config/parsehost.h"
#include "config/servermodel.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tree/nodedispatch.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QSettings;

namespace brindle {

class Dialogs;
class DebugLog;
class TreeView;
class ToolBar;
class GeneralPanel;
class OptionsPanel;
class MapWindow;
class Form1;
class ModelPanel;
class GameLink;
class WeaponPanel;
class SpawnPanel;
class StructureEdits;
class VehiclePanel;
class BoundsPanel;
class WorkLayout;
struct WorldPoint;
class ClassEdits;
class ServerDocument;
struct DocumentChange;

// What the main window is given from outside: the seams and the two other windows.
struct MainWindowContext {
    ServerModel& model;
    ConfigTree& tree;
    Dialogs& dialogs;
    Clock& clock;
    std::string programFolder;
    MapWindow& map;
    Form1& form1;
    // From --game-dir: taken as the prompt's answer, the prompt is not shown.
    std::optional<std::string> gameDir;
    // The running game, when the program has a way to reach one.
    GameLink* gameLink = nullptr;
    // The file being edited; without one the window only reads.
    ServerDocument* document = nullptr;
    // Keeps the game folder last accepted at the prompt; without one the prompt offers the
    // usual folder every time.
    QSettings* settings = nullptr;
};

std::string DefaultGamePath();

// Messages and the log are 8-bit text; a path in them is shown decoded as the file system
// names it (characters beyond Latin-1 become "?").
std::string ShownPath(const std::string& path);

class MainWindow : public QMainWindow, public ParseHost, public PanelHost {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowContext context);
    ~MainWindow() override;

    // The window's load: asks for the game folder, loads the catalogues, shows the map.
    void startUp();

    // File, Load INI; and the same read for a path given on the command line.
    void loadIni();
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
    void FreeStuffTick();
    void ClassCalcsTick();
    void FindGTATick();
    void launchFromMenu();
    bool FormExpandWidth();
    bool FormExpandHeight();

    void ExpandForm();
    void ShowPanel(int index);
    void ShowNodePanel(const std::string& key);
    void showDebugOutput();

    int widthTwips() const { return m_widthTw; }
    int heightTwips() const { return m_heightTw; }
    void setSizeTwips(int width, int height);

    const std::string& GamePath() const { return m_gamePath; }
    const std::vector<std::string>& pedList() const { return m_pedList; }
    const std::array<std::vector<std::string>, 3>& weaponLists() const { return m_weaponLists; }
    // The working view (tree, tool bar, panels, log) is built at its first use: the first
    // screen shows none of it.
    DebugLog& debugLogBox() const { return *work().log; }
    TreeView& treeView() const { return *work().tree; }
    ToolBar& toolBar() const { return *work().toolbar; }
    GeneralPanel& generalPanel() const { return *work().general; }
    OptionsPanel& optionsPanel() const { return *work().options; }
    ModelPanel& modelPanel() const { return *work().model; }
    SpawnPanel& spawnPanel() const { return *work().spawn; }
    WeaponPanel& weaponPanel() const { return *work().weapons; }
    VehiclePanel& vehiclePanel() const { return *work().vehicles; }
    BoundsPanel& boundsPanel() const { return *work().bounds; }
    QWidget& panel(int index) const { return *work().display[static_cast<std::size_t>(index)]; }
    bool workViewBuilt() const { return m_work.tree != nullptr; }
    // Where the parts stand: their design places, or the whole window when maximised.
    WorkLayout& workLayout() const { return *work().layout; }
    // Where "Create New, Vehicle" puts the vehicle: the centre of what the map shows.
    void setNewVehiclePlace(std::function<WorldPoint()> place);
    QMenu& contextMenu() const { return *m_mnuNewItem; }
    QAction& action(const char* name) const;
    const QTimer& expWidthTimer() const { return m_expWidth; }
    const QTimer& expHeightTimer() const { return m_expHeight; }
    const QTimer& classCalcsTimer() const { return m_ClassCalcs; }
    const QTimer& findGTATimer() const { return m_FindGTA; }
    bool helpShown() const;

    // ParseHost
    std::string timeOfDay() override;
    void debugLog(const std::string& message) override;
    void expandForm() override { ExpandForm(); }
    void arrangeTests(const std::string& worldBounds) override;
    void setPanelText(PanelControl control, const std::string& text) override;
    void selectOption(PanelControl control) override;
    void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override;
    void enableClassCalcs() override { m_ClassCalcs.start(); }
    void letEventsRun() override;

    // PanelHost
    void setModifying(std::int32_t team, std::int32_t cls) override;
    bool loadModelPicture(std::int32_t modelNumber) override;
    void showPanel(int index) override { ShowPanel(index); }
    void setToolBar(const std::string& caption, int image, const std::string& secondary) override;
    void arrangeTestsAndShowMap(const std::string& worldBounds) override;
    void selectModelEntry(std::optional<std::int32_t> modelNumber) override;
    void selectWeapon(std::optional<std::int32_t> weaponNumber, int slot) override;
    void setRoundsText(int slot, const std::optional<std::string>& text) override;
    void setCoordText(int index, const std::optional<std::string>& text) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void documentChanged(const DocumentChange& change);
    // The tree and the model read anew from the document after lines came or went, as a read
    // builds them, without the read's log, panels and animation.
    void rebuildFromDocument(const DocumentChange& change);
    void selectNode(const std::string& key);
    // The pop-up menu's entries run on the selected node.
    void runStructureEdit(const std::function<bool(StructureEdits&, const std::string&)>& edit);
    void updateTitleAndActions();
    bool saveWith(int status, const std::string& error);
    // Values that fail their checks are listed; true when there are none or the user still
    // wants them saved.
    bool mayWriteFailedValues();
    void buildMenus();
    void buildWidgets();
    void loadCatalogues();
    void applySize();
    // A catalogue beside the program, else in the installed data folder.
    std::string programFile(const char* name) const;

    MainWindowContext m_ctx;
    std::string m_gamePath;
    bool m_closeAnswered = false; // the user already answered the question of this close
    int m_widthTw = 0;
    int m_heightTw = 0;
    bool m_applyingSize = false;

    std::vector<std::string> m_pedList;
    std::array<std::vector<std::string>, 3> m_weaponLists;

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
        std::array<QWidget*, 5> display{};
        WorkLayout* layout = nullptr;
        BoundsPanel* bounds = nullptr;
    };
    const WorkView& work() const;
    void buildWorkView();
    // What start-up sets on the working view, for a view built before or after it.
    void lookAsStartedUp();
    WorkView m_work;
    bool m_startedUp = false;
    // Log lines written before the log was built: time and message.
    std::vector<std::pair<std::string, std::string>> m_earlyLog;
    std::unique_ptr<StructureEdits> m_structure;
    QMenu* m_mnuNewItem = nullptr;

    QTimer m_expWidth;
    QTimer m_expHeight;
    QTimer m_FreeStuff;
    QTimer m_ClassCalcs;
    QTimer m_FindGTA;
};

} // namespace brindle
