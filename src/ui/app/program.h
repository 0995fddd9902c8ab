#pragma once

// One running editor, built in one place for the program, the UI tests and the benchmarks: the
// model and tree, the map and ShowMe windows, the document, the game link where there is a way
// to reach a game, and the main window over them. Declared so that the main window goes first
// and the game link before the windows it speaks to.

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/servermodel.h"
#include "ui/app/mainwindow.h"
#include "ui/classes/showmewindow.h"
#include "ui/map/mapwindow.h"

#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace brindle {

class Clock;
class Dialogs;
class GameLink;
class GameOs;
class QtGameLinkHost;

// What a program is built over: the seams a test replaces, and what the command line gives.
struct ProgramSeams {
    Dialogs& dialogs;
    Clock& clock;
    // Where the catalogues and the hook library are looked for first.
    std::string programFolder;
    // From --game-dir: taken as the prompt's answer.
    std::optional<std::string> gameDir;
    // The operating system's side of the game link; without one there is no game link.
    GameOs* gameOs = nullptr;
    // Where the game folder last accepted at the prompt is kept; without one it is not.
    QSettings* settings = nullptr;
    // Without a document the window only reads (what the reading benchmarks measure).
    bool editable = true;
    // The map window makes its controls and draws only once the main window has been drawn
    // at the end of startUp (the program's own start); otherwise it is made whole at once.
    bool mapAfterMainWindow = false;
    // From --no-game.
    bool noGame = false;
};

class Program {
  public:
    explicit Program(const ProgramSeams& seams);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    MainWindow& window() const { return *m_window; }
    // The main window's start-up with the file to read (from the command line), shown at its
    // first paint; with mapAfterMainWindow the map window, shown as before, makes its controls
    // and draws after that paint. A program built with mapAfterMainWindow starts through here,
    // not through its window's startUp.
    void startUp(std::optional<std::string> file = std::nullopt);
    GameLink* gameLink() const { return m_link.get(); }

    ServerModel model;
    ConfigTree tree;
    MapWindow map;
    ShowMeWindow showMe;
    ServerDocument document;

  private:
    bool m_mapAfterMainWindow = false;
    std::unique_ptr<QtGameLinkHost> m_host;
    std::unique_ptr<GameLink> m_link;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace brindle
